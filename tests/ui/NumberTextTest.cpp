// Numbers as lists, footers and edits show them in a French dossier: the
// decimals of the field's category (or its own without one) after the
// French decimal separator, the record keeping every digit.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTest>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "dict/Article.h"
#include "dict/Infos.h"
#include "dict/Piece.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/controls/EEdit.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/FrenchFormats.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/ECurrencyStatic.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/layout/CListeIni.h"

namespace {

struct NoOwner : IGridOwner {
  Kind GetGridOwnerKind() const override { return ownerView; }
  void OnGridCommand(int) override {}
  void OnGridMessage(int, long, long) override {}
  void OnGridKey(int) override {}
  void OnGridClose() override {}
};

template <class T>
void Put(void* record, const DFieldLayout& field, T value) {
  static_assert(sizeof(T) == 4 || sizeof(T) == 8);
  std::memcpy(static_cast<char*>(record) + field.offset, &value, sizeof value);
}

double DoubleAt(const void* record, const DFieldLayout& field) {
  double value;
  std::memcpy(&value, static_cast<const char*>(record) + field.offset, sizeof value);
  return value;
}

class NumberText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
    CListeIni::SetFolder(m_root.c_str());
    ASSERT_NE(ESchema::GetCurrent(), nullptr);
    m_dico = ESchema::GetCurrent()->GetDico();
    ASSERT_NE(m_dico, nullptr);
    for (const char* category : {"Prix", "Montant", "Quantit\xE9"})
      m_saved.push_back(m_dico->GetPrecision(Chaine(category), 0));
    ASSERT_TRUE(m_dico->SetPrecision("Prix", 2));
    ASSERT_TRUE(m_dico->SetPrecision("Montant", 2));
    ASSERT_TRUE(m_dico->SetPrecision("Quantit\xE9", 3));
  }
  void TearDown() override {
    int i = 0;
    for (const char* category : {"Prix", "Montant", "Quantit\xE9"}) m_dico->SetPrecision(Chaine(category), m_saved[i++]);
    CListeIni::SetFolder(Chaine());
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }
  // An article of code `code`, sale price `price` and default quantity
  // `quantity`, stored as given (as an imported catalogue may hold it).
  void AddArticle(const char* code, double price, float quantity) {
    EDataTable plain(dict::Article::kTableId, nullptr);
    plain.InitBuffer();
    void* r = plain.GetBuffer();
    std::strcpy(static_cast<char*>(r) + dict::Article::CodeArt.offset, code);
    Put(r, dict::Article::PxVenteHT0, price);
    Put(r, dict::Article::QteDefaut, quantity);
    ASSERT_GE(plain.Insert(), 0);
  }
  static std::string Cell(CGridData& data, int row, int column) {
    return data.data(data.index(row, column), Qt::DisplayRole).toString().toStdString();
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  CatalogueDossier m_dossier;
  FrenchFormats m_french;
  std::string m_root = "/tmp/number-text-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
  DDicoHandler* m_dico = nullptr;
  std::vector<int> m_saved;
  CArticle m_articles;
};

// A list's cells: prices and quantities with their category's decimals,
// rounded, after a comma; the dossier's decimals as they are set.
TEST_F(NumberText, ListCellsShowTheCategorysDecimals) {
  AddArticle("A1", 1.137441, 2.5f);
  AddArticle("A2", 10, 0);
  AddArticle("A3", -3.744076, 12.3456f);
  // The records as they are held, without the catalogue's reading rules.
  EDataTable held(dict::Article::kTableId, nullptr);
  NoOwner owner;
  CGridCtrl grid(nullptr, &owner);
  CGridData& data = *grid.GetDataSource();
  data.SetData(&held);
  ASSERT_TRUE(data.AddColumn(dict::Article::CodeArt.id, nullptr, 60, 0));
  ASSERT_TRUE(data.AddColumn(dict::Article::PxVenteHT0.id, nullptr, 80, 0));
  ASSERT_TRUE(data.AddColumn(dict::Article::QteDefaut.id, nullptr, 80, 0));
  grid.SetUp();
  data.Refresh(-1, true);
  ASSERT_EQ(data.rowCount(), 3);
  const std::vector<std::vector<std::string>> expected = {
      {"A1", "1,14", "2,500"}, {"A2", "10,00", "0,000"}, {"A3", "-3,74", "12,346"}};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) EXPECT_EQ(Cell(data, row, column), expected[row][column]) << row;

  // The dossier's decimals as they are when the list is laid out.
  ASSERT_TRUE(m_dico->SetPrecision("Prix", 4));
  CGridCtrl again(nullptr, &owner);
  again.GetDataSource()->SetData(&held);
  ASSERT_TRUE(again.GetDataSource()->AddColumn(dict::Article::PxVenteHT0.id, nullptr, 80, 0));
  again.SetUp();
  again.GetDataSource()->Refresh(-1, true);
  EXPECT_EQ(Cell(*again.GetDataSource(), 0, 0), "1,1374");
}

// A footer's total bound by the record layout takes its category's
// decimals too; a field without a category keeps its own, and one that has
// neither shows every digit it holds.
TEST_F(NumberText, FooterLabelsAndFieldsWithoutCategory) {
  std::vector<char> piece(dict::Piece::kSize, 0);
  Put(piece.data(), dict::Piece::TotalHTNet, 10.0);
  ECurrencyStatic total(1, nullptr);
  total.Bind(FieldDesc(dict::Piece::TotalHTNet));
  EControl::SetOrigin(&total, piece.data());
  EXPECT_EQ(total.text().toStdString(), "10,00");
  Put(piece.data(), dict::Piece::TotalHTNet, 1234.567);
  total.UpdateFromRecord();
  EXPECT_EQ(total.text().toStdString(), "1234,57");

  std::vector<char> infos(dict::Infos::kSize, 0);
  Put(infos.data(), dict::Infos::Capital, 1500.0);
  EXPECT_EQ(ReadFieldText(FieldDesc(dict::Infos::Capital), infos.data()), Chaine("1500,00"));
  EXPECT_EQ(ReadFieldText({2, 0, 8, 0}, infos.data() + dict::Infos::Capital.offset), Chaine("1500"));
  Put(infos.data(), dict::Infos::Capital, 2.125);
  EXPECT_EQ(ReadFieldText({2, 0, 8, 0}, infos.data() + dict::Infos::Capital.offset), Chaine("2.125"));
}

// An edit shows the price rounded and stores what is typed in full; left
// untouched it changes nothing of the record.
TEST_F(NumberText, AnEditStoresTheFullValueTyped) {
  const DVariable* price = m_articles.GetRubric()->FindVariable(dict::Article::PxVenteHT0.id);
  ASSERT_NE(price, nullptr);
  std::vector<char> record(dict::Article::kSize, 0);
  Put(record.data(), dict::Article::PxVenteHT0, 1.137441);
  EEdit edit(1, nullptr);
  ASSERT_TRUE(edit.Bind(*price));
  EControl::SetOrigin(&edit, record.data());
  EXPECT_EQ(edit.text().toStdString(), "1,14");
  EXPECT_EQ(DoubleAt(record.data(), dict::Article::PxVenteHT0), 1.137441);
  edit.selectAll();
  QTest::keyClicks(&edit, "2,34567");
  EXPECT_EQ(DoubleAt(record.data(), dict::Article::PxVenteHT0), 2.34567);
  edit.UpdateFromRecord();
  EXPECT_EQ(edit.text().toStdString(), "2,35");
  edit.selectAll();
  QTest::keyClicks(&edit, "7.5");
  EXPECT_EQ(DoubleAt(record.data(), dict::Article::PxVenteHT0), 7.5);
}

}  // namespace
