// The data list: one row per record, columns through links, sorting by
// each column on the typed values, check boxes and shared row icons.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPixmap>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "data/GDataTable.h"
#include "dict/ArbreRepartition.h"
#include "dict/CombiGammes.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/ui/VariantRecords.h"
#include "ui/controls/EDataListCtrl.h"

namespace {

class DataList : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dossier.IsReady()); }

  static std::vector<std::string> Column(const EDataListCtrl& list, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.topLevelItemCount(); ++row) texts.push_back(list.GetCellText(row, column).GetString());
    return texts;
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  CatalogueDossier m_dossier;
};

// Each column sorts on its own values, numbers as numbers; the same header
// again reverses the order, another header sorts ascending.
TEST_F(DataList, SortsByEachColumn) {
  GDataTable trees(static_cast<int>(dict::ArbreRepartition::kTableId));
  ASSERT_GE(variant_records::AddTree("A", "zeta", 10), 0);
  ASSERT_GE(variant_records::AddTree("B", "alpha", 9), 0);
  ASSERT_GE(variant_records::AddTree("C", "mid", 100), 0);
  EDataListCtrl list;
  list.resize(400, 200);
  list.show();
  list.SetFields(&trees, "Code,Libelle,MasqueGamme");
  ASSERT_EQ(list.columnCount(), 3);
  ASSERT_EQ(list.Fill(), 0);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  EXPECT_TRUE(list.IsFilled());
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"A", "B", "C"}));
  const struct {
    int column;
    bool descending;
    std::vector<std::string> codes;
  } clicks[] = {
      {2, false, {"B", "A", "C"}},  // 9, 10, 100
      {2, true, {"C", "A", "B"}},
      {1, false, {"B", "C", "A"}},  // alpha, mid, zeta
      {1, true, {"A", "C", "B"}},
      {0, false, {"A", "B", "C"}},
      {0, true, {"C", "B", "A"}},
  };
  for (const auto& click : clicks) {
    QHeaderView* header = list.header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(click.column) + header->sectionSize(click.column) / 2,
                             header->height() / 2));
    EXPECT_EQ(list.GetSortColumn(), click.column);
    EXPECT_EQ(list.IsDescending(), click.descending);
    EXPECT_EQ(Column(list, 0), click.codes) << click.column;
  }
  list.SortByFieldName("MasqueGamme");
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"B", "A", "C"}));
  EXPECT_EQ(list.FindRow(list.GetRowPosition(2)), 2);
  EXPECT_EQ(list.FindRow(12345), -1);
}

// Fields reached through links, with '>' and with the byte 0xBB; text from
// '[' on is ignored; a name that gives no field makes no column.
TEST_F(DataList, FieldsThroughLinks) {
  ASSERT_GE(variant_records::AddValue(dict::Gamme1::kTableId, "S", "Small"), 0);
  ASSERT_GE(variant_records::AddValue(dict::Gamme2::kTableId, "R", "Rouge"), 0);
  ASSERT_GE(variant_records::AddCombi({"T1", "S", "R", ""}), 0);
  GDataTable combis(static_cast<int>(dict::CombiGammes::kTableId));
  EDataListCtrl list;
  list.SetFields(&combis, std::vector<Chaine>{"CodeProprietaire", "gamme1.Libelle[axe 1]", "Gamme2\xBBLibelle",
                                              "Gamme2>Libelle", "Inconnu"});
  ASSERT_EQ(list.columnCount(), 4);
  ASSERT_EQ(list.Fill(), 0);
  ASSERT_EQ(list.topLevelItemCount(), 1);
  EXPECT_EQ(list.GetCellText(0, 1), Chaine("Small"));
  EXPECT_EQ(list.GetCellText(0, 2), Chaine("Rouge"));
  EXPECT_EQ(list.GetCellText(0, 3), Chaine("Rouge"));
}

// Check boxes from the check field or all ticked; rows with the same icon
// share one image; a list without fields is emptied and answers 1.
TEST_F(DataList, ChecksIconsAndNoFields) {
  GDataTable trees(static_cast<int>(dict::ArbreRepartition::kTableId));
  ASSERT_GE(variant_records::AddTree("A", "a", 0), 0);
  ASSERT_GE(variant_records::AddTree("B", "b", 1), 0);
  ASSERT_GE(variant_records::AddTree("C", "c", 1), 0);
  EDataListCtrl list;
  const uint32_t ids[] = {dict::ArbreRepartition::Code.id, 0};
  list.SetFields(&trees, ids);
  list.SetCheckField("MasqueGamme");
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::red);
  list.SetDefaultIcon(QIcon(pixmap));
  ASSERT_EQ(list.Fill(), 0);
  const std::set<long> ticked = list.GetCheckedPositions();
  EXPECT_EQ(ticked, (std::set<long>{list.GetRowPosition(1), list.GetRowPosition(2)}));
  EXPECT_EQ(list.GetImageCount(), 1);
  EXPECT_EQ(list.GetRowImage(0), list.GetRowImage(2));
  list.SetAllChecked(true);
  EXPECT_EQ(list.GetCheckedPositions().size(), 3u);
  list.SetCheckedPositions({list.GetRowPosition(0)});
  EXPECT_EQ(list.GetCheckedPositions(), (std::set<long>{list.GetRowPosition(0)}));
  list.SetSelectedPositions({list.GetRowPosition(1), list.GetRowPosition(2)});
  EXPECT_EQ(list.GetSelectedPositions(), (std::set<long>{list.GetRowPosition(1), list.GetRowPosition(2)}));

  list.SetFields(&trees, Chaine(""));
  EXPECT_EQ(list.Fill(), 1);
  EXPECT_EQ(list.topLevelItemCount(), 0);
  EXPECT_FALSE(list.IsFilled());
}

}  // namespace
