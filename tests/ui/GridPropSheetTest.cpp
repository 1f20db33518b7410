// The display properties of an editable grid: styles, background, columns.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/ErBufferFactory.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/quenti/QuentiFolders.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/framework/orvasse/Dossier.h"
#include "ui/controls/GDragListBox.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/grid/EPropEGridMotif.h"
#include "ui/grid/EPropFields.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/layout/GLayoutStyle.h"

namespace {

class GridSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    static ErBuffer* keep = CreateErBuffer(0, 4, 0);  // field types, for the dictionary's fields
    (void)keep;
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
    EGridPropSheet::SetColourChooser([this](QWidget*, uint32_t& colour) {
      if (!m_colour) return false;
      colour = m_colour;
      return true;
    });
  }
  void TearDown() override {
    EGridPropSheet::SetColourChooser(nullptr);
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }
  // A grid over records of memory: no data table.
  void OpenMemoryGrid() {
    ASSERT_TRUE(m_grid.Init(&m_window, &m_msg, m_rows, 8, 2));
    ASSERT_TRUE(m_grid.AddCol(1, "Code", EFieldDesc{0, 0, 8, 0}, 60));
  }
  static QWidget* Control(QWidget* parent, int id) {
    return parent->findChild<QWidget*>(QStringLiteral("ctl%1").arg(id));
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;  // before the windows below
  std::string m_root = "/tmp/gridsheet-test-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
  uint32_t m_colour = 0;  // what the colour dialog answers; 0: cancel
  char m_rows[16] = "ABC\0\0\0\0\0DEF";
  EGridWnd m_window;
  EGridMsg m_msg;
  EGrid m_grid;
};

// Without a data table the sheet has only the styles and the patterns;
// nothing is written until a page changed, and a second apply writes
// nothing again.
TEST_F(GridSheet, StylesAreWrittenOnlyAfterAChange) {
  OpenMemoryGrid();
  GLayoutSettings layout(Chaine("Grilles/Essai"));
  EGridPropSheet sheet(&layout, &m_grid);
  sheet.show();
  ASSERT_EQ(sheet.GetTabs()->count(), 2);
  EXPECT_EQ(sheet.GetFieldsPage(), nullptr);
  EPropColorsFonts* styles = sheet.GetStylesPage();
  ASSERT_TRUE(styles->IsCreated());
  EXPECT_FALSE(sheet.IsApplyEnabled());
  sheet.Apply();
  GridStyleDef stored;
  EXPECT_FALSE(layout.ReadStyle(GLayoutSettings::kindHeader, stored));

  // The border controls belong to the two title parts.
  auto* border = static_cast<QComboBox*>(Control(styles, EPropColorsFonts::IDC_BORDER));
  QWidget* borderColour = Control(styles, EPropColorsFonts::IDC_BORDER_COLOR);
  for (int kind = 0; kind < GLayoutSettings::kindCount; ++kind) {
    styles->Select(kind);
    EXPECT_EQ(border->isEnabled(), kind < 2) << kind;
    if (kind >= 2) {
      EXPECT_FALSE(borderColour->isEnabled()) << kind;
    }
  }
  styles->Select(GLayoutSettings::kindHeader);
  styles->OnBorderStyle(0);  // "Normale"
  EXPECT_FALSE(borderColour->isEnabled());
  EXPECT_EQ(styles->GetStyle(0).bordersStyle, EPropColorsFonts::kBorderNormal);
  styles->OnBorderStyle(1);
  EXPECT_TRUE(borderColour->isEnabled());

  // A cancelled colour dialog changes nothing; a chosen colour does.
  styles->Select(GLayoutSettings::kindLineOdd);
  const uint32_t before = styles->GetStyle(GLayoutSettings::kindLineOdd).backColor;
  styles->OnColour(EPropColorsFonts::IDC_BACK);
  EXPECT_EQ(styles->GetStyle(GLayoutSettings::kindLineOdd).backColor, before);
  m_colour = 0x00123456;
  styles->OnColour(EPropColorsFonts::IDC_BACK);
  EXPECT_TRUE(sheet.IsApplyEnabled());
  sheet.Apply();
  EXPECT_FALSE(sheet.IsApplyEnabled());
  ASSERT_TRUE(layout.ReadStyle(GLayoutSettings::kindLineOdd, stored));
  EXPECT_EQ(stored.backColor, 0x00123456u);
  ASSERT_TRUE(layout.ReadStyle(GLayoutSettings::kindHeader, stored));
  EXPECT_EQ(stored.bordersStyle, EPropColorsFonts::kBorderButton);
  EXPECT_EQ(GridColorRef(m_grid.GetStyle(EGrid::zoneLines, EGrid::styleLineOdd)->GetBackColor()), 0x00123456u);
  // The patterns page was never shown: it wrote nothing.
  uint32_t back = 0, pattern = 0;
  int hatch = 0;
  EXPECT_FALSE(layout.ReadBrush(back, pattern, hatch));
  layout.DeleteValue("StyleLineOdd");
  sheet.Apply();
  EXPECT_FALSE(layout.ReadStyle(GLayoutSettings::kindLineOdd, stored));

  // A font chosen: the part takes it and keeps its text colour.
  EGridPropSheet::SetFontChooser([](QWidget*, ELogFont& font, uint32_t&) {
    font.faceName = "Arial";
    font.height = -14;
    return true;
  });
  styles->Select(GLayoutSettings::kindCurrentLine);
  const uint32_t text = styles->GetStyle(GLayoutSettings::kindCurrentLine).textColor;
  styles->OnFont();
  EGridPropSheet::SetFontChooser(nullptr);
  EXPECT_EQ(std::string(styles->GetStyle(GLayoutSettings::kindCurrentLine).font.faceName.GetString()), "Arial");
  EXPECT_EQ(styles->GetStyle(GLayoutSettings::kindCurrentLine).textColor, text);
  sheet.Apply();
  ASSERT_TRUE(layout.ReadStyle(GLayoutSettings::kindCurrentLine, stored));
  EXPECT_EQ(stored.font.height, -14);
}

// The background: the horizontal pattern comes back as itself; a picture
// chosen then removed leaves no picture.
TEST_F(GridSheet, PatternAndPictureGoToTheLayoutAndTheGrid) {
  OpenMemoryGrid();
  GLayoutSettings layout(Chaine("Grilles/Motif"));
  const std::string picture = m_root + "/fond.bmp";
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(picture), "BMP"));
  {
    EGridPropSheet sheet(&layout, &m_grid);
    EPropEGridMotif* patterns = sheet.GetPatternsPage();
    EXPECT_FALSE(patterns->IsCreated());
    sheet.GetTabs()->setCurrentWidget(patterns);
    patterns->EnsureCreated();
    auto* combo = static_cast<QComboBox*>(Control(patterns, EPropEGridMotif::IDC_PATTERN));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_FALSE(Control(patterns, EPropEGridMotif::IDC_PATTERN_COLOR)->isEnabled());
    patterns->OnPattern(3);
    EXPECT_TRUE(Control(patterns, EPropEGridMotif::IDC_PATTERN_COLOR)->isEnabled());
    m_colour = 0x000000FF;
    patterns->OnPatternColour();
    EXPECT_FALSE(patterns->SetPicture(Chaine((m_root + "/absent.bmp").c_str())));
    ASSERT_TRUE(patterns->SetPicture(Chaine(picture.c_str())));
    sheet.accept();
  }
  uint32_t back = 0, pattern = 0;
  int hatch = 0;
  ASSERT_TRUE(layout.ReadBrush(back, pattern, hatch));
  EXPECT_EQ(hatch, EPropEGridMotif::kHatchHorizontal);
  EXPECT_EQ(pattern, 0x000000FFu);
  const EStyle* background = m_grid.GetStyle(EGrid::zoneGrid, 0);
  EXPECT_EQ(background->GetBrush().style(), Qt::HorPattern);
  EXPECT_FALSE(background->GetPicture().isNull());
  Chaine path;
  int flag = 0;
  ASSERT_TRUE(layout.ReadBitmap(path, flag));
  EXPECT_EQ(std::string(path.GetString()), picture);
  {
    // Opened again: on "Horizontal", with the picture; removed, then OK.
    EGridPropSheet sheet(&layout, &m_grid);
    EPropEGridMotif* patterns = sheet.GetPatternsPage();
    patterns->EnsureCreated();
    EXPECT_EQ(static_cast<QComboBox*>(Control(patterns, EPropEGridMotif::IDC_PATTERN))->currentIndex(), 3);
    EXPECT_FALSE(patterns->GetPicture().isNull());
    patterns->OnRemovePicture();
    sheet.accept();
  }
  ASSERT_TRUE(layout.ReadBitmap(path, flag));
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_TRUE(m_grid.GetStyle(EGrid::zoneGrid, 0)->GetPicture().isNull());
}

// Defaults change the grid's heights at once; Cancel gives them back and
// writes nothing.
TEST_F(GridSheet, CancelLeavesLayoutAndGridAsTheyWere) {
  OpenMemoryGrid();
  m_grid.SetHeightLines(30);
  m_grid.SetLengthTitle(EGrid::titleHeader, 25);
  GLayoutSettings layout(Chaine("Grilles/Annuler"));
  EGridPropSheet sheet(&layout, &m_grid);
  sheet.GetStylesPage()->OnDefaults();
  EXPECT_EQ(m_grid.GetHeightLines(), EGrid::kDefaultLineHeight);
  EXPECT_EQ(m_grid.GetLengthTitle(EGrid::titleHeader), EGrid::kDefaultTitleLength);
  EXPECT_TRUE(sheet.IsApplyEnabled());
  sheet.reject();
  EXPECT_EQ(m_grid.GetHeightLines(), 30);
  EXPECT_EQ(m_grid.GetLengthTitle(EGrid::titleHeader), 25);
  GridStyleDef stored;
  for (int kind = 0; kind < GLayoutSettings::kindCount; ++kind) EXPECT_FALSE(layout.ReadStyle(kind, stored));
}

// --- the columns page, on the line table of the test dictionary -----------

enum : uint32_t { fFamily = 301, fNumber = 302, fQty = 303, fPrice = 304, fTotal = 308, fLabel = 202,
                  fCode = 201, linkFamily = 309, tFamily = 200 };

class ColumnsSheet : public GridSheet {
 protected:
  void SetUp() override {
    GridSheet::SetUp();
    ASSERT_TRUE(m_dossier.IsOpen());
    m_lines = std::make_unique<EDataTable>(300, m_dossier.Schema());
    ASSERT_TRUE(m_tgrid.Init(&m_twindow, &m_msg, m_lines.get()));
    ASSERT_TRUE(m_tgrid.AddCol(fPrice, "", 60));
    ASSERT_TRUE(m_tgrid.AddCol(fQty, "", 70));
  }
  std::vector<uint32_t> GridColumns() {
    std::vector<uint32_t> ids;
    for (int place = 0; place < m_tgrid.GetNbCols(); ++place) ids.push_back(m_tgrid.GetColId(place));
    return ids;
  }
  static std::vector<std::string> Texts(const QTreeWidgetItem* node) {
    std::vector<std::string> texts;
    for (int i = 0; i < node->childCount(); ++i) texts.push_back(node->child(i)->text(0).toStdString());
    return texts;
  }

  TestFolder m_folder;
  Dossier m_dossier{m_folder.Path()};
  std::unique_ptr<EDataTable> m_lines;
  EGridWnd m_twindow;  // after the table it shows
  EGrid m_tgrid;
};

TEST_F(ColumnsSheet, TheTreeOffersFieldsAndLinkedFieldsButNotTheExcluded) {
  GLayoutSettings layout(Chaine("Grilles/Lignes"));
  const std::vector<uint32_t> fields = {fNumber};
  const std::vector<uint32_t> tables = {tFamily};
  for (const bool excludeTable : {false, true}) {
    EGridPropSheet sheet(&layout, &m_tgrid);
    ASSERT_EQ(sheet.GetTabs()->count(), 3);
    sheet.SetRubricList(&fields);
    if (excludeTable) sheet.SetTableList(&tables);
    sheet.show();
    EPropFields* page = sheet.GetFieldsPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsCreated());
    QTreeWidget* tree = page->GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    const QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0).toStdString(), "Lignes");
    // Number is excluded, Total is calculated; the link node comes last,
    // without the link's key field (the family's code).
    std::vector<std::string> expected = {"Family", "Qty", "Price", "Since", "At", "Count"};
    if (!excludeTable) expected.push_back("ToFamily");
    EXPECT_EQ(Texts(root), expected) << excludeTable;
    if (!excludeTable) {
      EXPECT_EQ(Texts(root->child(root->childCount() - 1)), std::vector<std::string>{QStringLiteral("Libellé").toStdString()});
      EXPECT_EQ(page->FindItem(fCode, linkFamily), nullptr);
    }
    // The grid's present columns are the list, and chosen in the tree.
    EXPECT_EQ(page->GetList()->GetList()->count(), 2);
    EXPECT_EQ(EPropFields::ImageOf(page->FindItem(fPrice, 0)), EPropFields::imageChosen);
    EXPECT_EQ(EPropFields::ImageOf(page->FindItem(fFamily, 0)), EPropFields::imageField);
    // The list's own Delete: the field is offered again, the page changed.
    EXPECT_FALSE(sheet.IsApplyEnabled());
    page->GetList()->GetList()->setCurrentRow(0);
    page->GetList()->OnDelete();
    QCoreApplication::processEvents();
    EXPECT_EQ(EPropFields::ImageOf(page->FindItem(fPrice, 0)), EPropFields::imageField);
    EXPECT_EQ(page->GetColumns().size(), 1u);
    EXPECT_TRUE(sheet.IsApplyEnabled());
    sheet.reject();
  }
}

// Adding, removing and ordering columns change nothing before OK; then the
// layout is rewritten, each field keeping its width, a new one with 0, a
// linked field with its link, and the grid rebuilt. The scratch file is
// the page's own, in the user's private folder, and goes with the page.
TEST_F(ColumnsSheet, OkRewritesTheColumnsCancelLeavesNothing) {
  GLayoutSettings layout(Chaine("Grilles/Lignes"));
  std::string scratch;
  for (const bool ok : {false, true}) {
    {
      EGridPropSheet sheet(&layout, &m_tgrid);
      sheet.show();
      EPropFields* page = sheet.GetFieldsPage();
      ASSERT_TRUE(page->IsCreated());
      scratch = page->GetScratchPath().GetString();
      ASSERT_FALSE(scratch.empty());
      ASSERT_TRUE(std::filesystem::exists(scratch));
      struct stat info {};
      ASSERT_EQ(stat(std::filesystem::path(scratch).parent_path().c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 077, 0u);
      EXPECT_EQ(info.st_uid, getuid());
      EXPECT_EQ(std::filesystem::path(scratch).parent_path().string() + "/",
                std::string(GetTempAppDirectory().GetString()));
      // The family's label through the link, then the family code.
      page->GetTree()->setCurrentItem(page->FindItem(fLabel, linkFamily));
      EXPECT_TRUE(page->OnAdd());
      EXPECT_FALSE(page->OnAdd());  // a column already
      page->GetTree()->setCurrentItem(page->FindItem(fFamily, 0));
      EXPECT_TRUE(page->OnAdd());
      // Price removed; quantity moved after the family's label.
      page->GetTree()->setCurrentItem(page->FindItem(fPrice, 0));
      page->OnRemove();
      EXPECT_EQ(EPropFields::ImageOf(page->FindItem(fPrice, 0)), EPropFields::imageField);
      page->GetList()->Drag().MoveItem(0, 2);
      std::vector<std::pair<uint32_t, uint32_t>> keys;
      for (const EPropFields::Column& c : page->GetColumns()) keys.push_back(c.Key());
      EXPECT_EQ(keys, (std::vector<std::pair<uint32_t, uint32_t>>{{fLabel, linkFamily}, {fQty, 0}, {fFamily, 0}}));
      EXPECT_TRUE(sheet.IsApplyEnabled());
      if (ok) sheet.accept();
      else sheet.reject();
      // Nothing stored before OK.
      if (!ok) {
        EXPECT_EQ(layout.GetColumnCount(), 0);
      }
    }
    EXPECT_FALSE(std::filesystem::exists(scratch));
    if (!ok) {
      EXPECT_EQ(GridColumns(), (std::vector<uint32_t>{fPrice, fQty}));
    }
  }
  ASSERT_EQ(layout.GetColumnCount(), 3);
  const struct {
    uint32_t field;
    int width, links;
  } expected[] = {{fLabel, 0, 1}, {fQty, 70, 0}, {fFamily, 0, 0}};
  for (int n = 1; n <= 3; ++n) {
    uint32_t field = 0, flags = 0;
    int width = -1, links = -1;
    ASSERT_TRUE(layout.ReadColumn(n, field, flags, width, links, false)) << n;
    EXPECT_EQ(field, expected[n - 1].field) << n;
    EXPECT_EQ(width, expected[n - 1].width) << n;
    EXPECT_EQ(links, expected[n - 1].links) << n;
  }
  std::vector<uint32_t> links;
  layout.ReadLinks(fLabel, links, 1);
  EXPECT_EQ(links, std::vector<uint32_t>{linkFamily});
  // The grid shows its own table's fields; the linked one is its owner's.
  EXPECT_EQ(GridColumns(), (std::vector<uint32_t>{fQty, fFamily}));

  // Opened again: the linked column is chosen in the tree under its link;
  // removing every column leaves none.
  {
    EGridPropSheet sheet(&layout, &m_tgrid);
    sheet.show();
    EPropFields* page = sheet.GetFieldsPage();
    EXPECT_EQ(EPropFields::ImageOf(page->FindItem(fLabel, linkFamily)), EPropFields::imageChosen);
    page->GetList()->GetList()->setCurrentRow(1);
    EXPECT_EQ(page->GetTree()->currentItem(), page->FindItem(fQty, 0));
    page->GetList()->GetList()->setCurrentRow(0);
    EXPECT_EQ(page->GetTree()->currentItem(), page->FindItem(fLabel, linkFamily));
    for (const auto& [field, link] : std::vector<std::pair<uint32_t, uint32_t>>{{fLabel, linkFamily}, {fQty, 0}, {fFamily, 0}}) {
      page->GetTree()->setCurrentItem(page->FindItem(field, link));
      page->OnRemove();
    }
    EXPECT_EQ(page->GetList()->GetList()->count(), 0);
    sheet.accept();
  }
  EXPECT_EQ(layout.GetColumnCount(), 0);
  EXPECT_EQ(m_tgrid.GetNbCols(), 0);
}

}  // namespace
