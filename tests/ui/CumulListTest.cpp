// The check list of cumulative breakdowns, the label of a group value, and
// the print-model combo over the dossier's model library.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstring>
#include <filesystem>

#include "data/GDataTable.h"
#include "dict/Client.h"
#include "dict/Gamme2.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/framework/orvasse/Dossier.h"
#include "ui/controls/COptionsCumulListBox.h"
#include "ui/controls/CSmallCombos.h"
#include "ui/controls/GDragListBox.h"

namespace {

TEST(CumulList, TickedLinesComeInListOrderAndMoveWithTheirCheck) {
  EnsureQt();
  COptionsCumulListBox list(26135, nullptr);
  std::vector<SCumulChecked> checked;
  EXPECT_FALSE(list.GetCheckedOptions(checked));  // empty list
  EXPECT_TRUE(checked.empty());
  list.AddOption({21597, 19744});
  list.AddOption({22427, 20002});
  list.AddOption({9126, 1427});
  ASSERT_EQ(list.count(), 3);
  EXPECT_FALSE(list.GetCheckedOptions(checked));
  list.item(2)->setCheckState(Qt::Checked);
  list.item(0)->setCheckState(Qt::Checked);
  // The supplier line moved to the top, its check with it; up on the
  // first line and down on the last do nothing.
  list.setCurrentRow(2);
  list.MoveSelected(true);
  list.MoveSelected(true);
  list.MoveSelected(true);
  EXPECT_EQ(list.currentRow(), 0);
  list.setCurrentRow(2);
  list.MoveSelected(false);
  EXPECT_EQ(list.currentRow(), 2);
  ASSERT_TRUE(list.GetCheckedOptions(checked));
  ASSERT_EQ(checked.size(), 2u);
  EXPECT_EQ(checked[0].groupId, 9126);
  EXPECT_EQ(checked[0].tableId, 1427);
  EXPECT_EQ(checked[0].enabled, 1);
  EXPECT_EQ(checked[0].reserved, 0);
  EXPECT_EQ(checked[1].groupId, 21597);
  EXPECT_EQ(list.item(1)->checkState(), Qt::Checked);
  // A drag moves the check state as well.
  list.Drag().MoveItem(0, -1);
  EXPECT_EQ(list.GetOption(2)->groupId, 9126);
  EXPECT_EQ(list.item(2)->checkState(), Qt::Checked);
}

TEST(CumulList, TheLabelIsTheRecordsNameElseTheCode) {
  EnsureQt();
  EXPECT_EQ(std::string(GetCumulLabel(1190, Chaine()).GetString()), "Aucun");
  TestFolder folder;
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load(TRALON_DIC));
  ESchema schema;
  ASSERT_TRUE(schema.Open(&dico, folder.Path().c_str(), true));
  ESchema::SetCurrent(&schema);
  {
    GDataTable clients(dict::Client::kTableId);
    clients.InitBuffer();
    PutText(clients.GetBuffer(), dict::Client::Code.offset, dict::Client::Code.width, "C001");
    PutText(clients.GetBuffer(), dict::Client::Nom.offset, dict::Client::Nom.width, "Dupont");
    ASSERT_GE(clients.Insert(), 0);
    GDataTable ranges(dict::Gamme2::kTableId);
    ranges.InitBuffer();
    PutText(ranges.GetBuffer(), dict::Gamme2::Code.offset, dict::Gamme2::Code.width, "XL");
    PutText(ranges.GetBuffer(), dict::Gamme2::Libelle.offset, dict::Gamme2::Libelle.width, "Très grand");
    ASSERT_GE(ranges.Insert(), 0);
  }
  const struct {
    int table;
    const char* code;
    const char* label;
  } cases[] = {{1190, "C001", "Dupont"},
               {1190, "C002", "C002"},              // absent
               {1190, "C0010000000000", "C0010000000000"},  // longer than the code
               {20009, "XL", "Très grand"},
               {1427, "C001", "C001"},              // no such supplier
               {1116, "C001", "C001"}};             // a table without labels
  for (const auto& c : cases)
    EXPECT_EQ(std::string(GetCumulLabel(c.table, Chaine(c.code)).GetString()), std::string(Chaine(c.label).GetString()))
        << c.table << " " << c.code;
  ESchema::SetCurrent(nullptr);
}

// The combo lists the dossier's own models of the family, from the report
// engine's library, with their kinds and ids.
TEST(ModelCombo, TheDossiersModelsByFamily) {
  EnsureQt();
  TestFolder folder;
  const QDir models(QString::fromStdString(folder.Path() + "/Modeles"));
  ASSERT_TRUE(models.mkpath("."));
  auto write = [&](const char* file, const char* text) {
    QFile out(models.filePath(QString::fromUtf8(file)));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
  };
  write("a.xml", R"(<model family="FACTURE" name="Standard" muid="0x77"/>)");
  write("b.xml", R"(<model family="FACTURE" name="Etiquettes" kind="label" preview-only="1"/>)");
  write("c.xml", R"(<model family="DEVIS" name="Devis"/>)");
  ObjLib library(Chaine(folder.Path().c_str()), Chaine("FR"));
  CModelesCombo combo(&library, nullptr);
  combo.Fill(Chaine("FACTURE"), true);
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(1), "Etiquettes");
  EXPECT_EQ(combo.itemText(2), "Standard");
  combo.SelectByModelId(0x77);
  EXPECT_EQ(combo.currentIndex(), 2);
  combo.SelectByName(Chaine("Etiquettes"));
  ASSERT_NE(combo.GetSelectedModel(), nullptr);
  EXPECT_TRUE(combo.GetSelectedModel()->label);
  EXPECT_TRUE(combo.GetSelectedModel()->preview);
  EXPECT_EQ(combo.GetSelectedModelId(), library.GetMUID(Chaine("FACTURE"), Chaine("Etiquettes")));
  // A model added since is there at the next fill; a family without models
  // gives the empty entry alone.
  write("d.xml", R"(<model family="FACTURE" name="Neuf"/>)");
  combo.Fill(Chaine("FACTURE"), false);
  EXPECT_EQ(combo.count(), 3);
  combo.Fill(Chaine("AVOIR"), true);
  EXPECT_EQ(combo.count(), 1);
  combo.SelectByModelId(0x77);
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(combo.GetSelectedModelId(), 0u);
  // Without a library (no dossier open): no model.
  CModelesCombo none(static_cast<ObjLib*>(nullptr), nullptr);
  none.Fill(Chaine("FACTURE"), false);
  EXPECT_EQ(none.count(), 0);
}

}  // namespace
