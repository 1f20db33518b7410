// The look of the back office: the style chosen from the installed colour
// tables, the skin and the system's colours, the main frame painted with
// it, the skin kept from one start to the next, and the colour filters
// tried live.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>

#include "base/Path.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "management/app/CApparencesFilters.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "tests/management/app/AppFolders.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/CSkinManager.h"
#include "ui/CThemePaint.h"
#include "ui/GStatusBar.h"

namespace {

namespace fs = std::filesystem;

const QColor kBlueBars(0xc4, 0xd9, 0xf1);
const QColor kSilverBars(0xdd, 0xe0, 0xe5);
const QColor kSkinWindow(0x40, 0x60, 0x20);

// A system palette whose highlight gives scheme 1 (blue), 3 (grey) or 2.
QPalette SystemPalette(int scheme) {
  QPalette palette = QGuiApplication::palette();
  const QColor highlight = scheme == 1 ? QColor(48, 140, 198) : scheme == 3 ? QColor(150, 150, 152) : QColor(120, 160, 40);
  palette.setColor(QPalette::Highlight, highlight);
  palette.setColor(QPalette::Window, QColor(239, 239, 239));
  return palette;
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

class Look : public AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    ResetSkins();
  }
  void TearDown() override {
    ResetSkins();
    QApplication::setPalette(QPalette());
    AppFolders::TearDown();
  }
  // What a new process starts with: no skin, no filter.
  static void ResetSkins() {
    CSkinManager& skins = CSkinManager::Instance();
    skins.LoadSkin(Chaine(), Chaine());
    skins.RemoveColorFilters();
    skins.SetSystemPalette(QGuiApplication::palette());
  }
  std::unique_ptr<CTralonApp> Start() {
    auto app = std::make_unique<CTralonApp>();
    EXPECT_TRUE(app->InitInstance());
    return app;
  }
  // The colour tables of the Office look, in the "Styles" folder.
  static void InstallStyles(bool blue, bool silver) {
    const fs::path folder = SpecialZelkPath::GetRulePath("Styles").GetString();
    ASSERT_FALSE(folder.empty());
    if (blue) WriteFile(folder / "Office2007Blue.ini", "[OFFICE2007BLUE_INI]\nWindow=#c4d9f1\nButton=#c4d9f1\n");
    if (silver)
      WriteFile(folder / "Office2007Silver.ini", "[OFFICE2007SILVER_INI]\nWindow=#dde0e5\nButton=#dde0e5\n");
  }
  // A theme folder with an Office skin variant.
  std::string MakeSkin() {
    const std::string folder = m_root + "/skins/Office2007Green";
    WriteFile(folder + "/Themes.ini", "[Themes]\nGreen=Green.ini\n");
    WriteFile(folder + "/Green.ini", "[Skin]\nWindow=64,96,32\nStyle=Fusion\n");
    return folder;
  }
  static ERegValue ThemesValue(const char* name) { return ERegValue(ERegKey("Settings\\Themes"), name); }
};

TEST(ColourTable, ReadsRolesAndPassesOverWhatIsNoColour) {
  const CColourTable table = ReadColourTable(
      "[Other]\nWindow=#000000\n[Skin]\nwindow=#102030\nButton= 1, 2, 3 \nBase=300,0,0\nText=nothing\nNope=#ffffff\n"
      "Window=#ffffff\nStyle=Fusion\n",
      "Skin");
  ASSERT_EQ(table.colours.size(), 2u);
  EXPECT_EQ(table.colours.at(QPalette::Window), QColor(0x10, 0x20, 0x30));  // the first one wins
  EXPECT_EQ(table.colours.at(QPalette::Button), QColor(1, 2, 3));
  EXPECT_EQ(table.style, Chaine("Fusion"));
  EXPECT_TRUE(ReadColourTable("", "Skin").IsEmpty());
  EXPECT_FALSE(LoadColourTable("/nonexistent/table.ini", "Skin"));
}

TEST(ColourFilters, TintAndShiftEveryColour) {
  const QColor grey(128, 128, 128);
  struct Case {
    const char* what;
    CColorFilter filter;
    QColor from, expected;
  };
  const QColor red = QColor::fromHsl(0, 255, 128).toRgb();
  const Case cases[] = {
      {"luminosity 100: the tint itself", CColorFilter::MakeColorize(0, 255, 1.0), grey, red},
      {"luminosity 0: the colour itself", CColorFilter::MakeColorize(0, 255, 0.0), grey, grey},
      {"half way", CColorFilter::MakeColorize(0, 255, 0.5), grey,
       QColor((128 + red.red() + 1) / 2, (128 + red.green() + 1) / 2, (128 + red.blue() + 1) / 2)},
      {"shift within the range", CColorFilter::MakeShiftRGB(10, -20, 0), grey, QColor(138, 108, 128)},
      {"shift kept within 0 and 255", CColorFilter::MakeShiftRGB(100, -100, 0), QColor(200, 50, 7),
       QColor(255, 0, 7)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.filter.Apply(c.from), c.expected) << c.what;
}

TEST_F(Look, StyleAndThemeValuesFollowTheTablesTheSkinAndTheSystem) {
  auto app = Start();
  CSkinManager& skins = CSkinManager::Instance();
  struct Case {
    const char* what;
    bool blue, silver;
    int scheme;
    bool officeSkin;
    int style;
  };
  const Case cases[] = {
      {"nothing installed", false, false, 1, false, 0},
      {"one table only", true, false, 1, true, 0},
      {"both, blue system", true, true, 1, false, 2},
      {"both, grey system", true, true, 3, false, 2},
      {"both, other system, no skin", true, true, 2, false, 0},
      {"both, other system, Office skin", true, true, 2, true, 2},
  };
  const std::string skin = MakeSkin();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(SpecialZelkPath::GetRulePath("Styles").GetString());
    InstallStyles(c.blue, c.silver);
    skins.SetSystemPalette(SystemPalette(c.scheme));
    ASSERT_TRUE(c.officeSkin ? skins.LoadSkin(skin.c_str(), "Green.ini") : skins.LoadSkin(Chaine(), Chaine()));
    EXPECT_EQ(app->GetLookStyle(), c.style);
    const bool office = c.style == 2;
    EXPECT_EQ(app->GetThemeStyle(0), office ? 6 : 2);
    EXPECT_EQ(app->GetThemeStyle(1), office ? 10 : 2);
    EXPECT_EQ(app->GetThemeStyle(2), office ? 4 : 2);
    EXPECT_EQ(app->GetThemeStyle(4), 1);
    EXPECT_EQ(app->GetThemeStyle(3), 0);
    const auto tabs = app->CreateTabPaintManager(0);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->appearance, 3);
    EXPECT_EQ(tabs->colorSet, office ? 32 : 0);
    EXPECT_EQ(tabs->appearanceMargins, QMargins(2, 6, 2, 0));
    EXPECT_EQ(app->CreateTabPaintManager(1)->appearance, office ? 10 : 3);
    EXPECT_EQ(app->CreateTabPaintManager(2) != nullptr, office);
    EXPECT_EQ(app->CreateTabPaintManager(3) != nullptr, office);
    EXPECT_FALSE(app->CreateTabPaintManager(4));
  }
  // A name that leaves the folder is no library.
  EXPECT_EQ(app->LoadStyleLibrary("../Office2007Blue.ini"), nullptr);
  app->CloseAllFiles();
}

TEST_F(Look, TheFramePaintsItsBarsWithTheImageSetOfTheSystemScheme) {
  auto app = Start();
  CMainFrame& frame = *app->GetMainFrame();
  // Classic at first: nothing installed.
  EXPECT_EQ(frame.GetPaintTheme(), 2);
  EXPECT_EQ(frame.GetDockingTheme(), 2);
  EXPECT_TRUE(frame.GetImageLibrary().IsEmpty());

  CSkinManager& skins = CSkinManager::Instance();
  skins.SetSystemPalette(SystemPalette(1));
  InstallStyles(true, true);
  frame.ApplyTheme();
  EXPECT_EQ(frame.GetPaintTheme(), 6);
  EXPECT_EQ(frame.GetDockingTheme(), 10);
  EXPECT_EQ(frame.GetImageLibrary(), Chaine("Office2007Blue.ini"));
  EXPECT_EQ(frame.GetImageSection(), Chaine("OFFICE2007BLUE_INI"));
  EXPECT_EQ(frame.menuBar()->palette().color(QPalette::Window), kBlueBars);
  EXPECT_EQ(frame.GetTaskPane()->palette().color(QPalette::Window), kBlueBars);

  skins.SetSystemPalette(SystemPalette(3));
  frame.ApplyTheme();
  EXPECT_EQ(frame.GetImageLibrary(), Chaine("Office2007Silver.ini"));
  EXPECT_EQ(frame.GetStatusBar()->palette().color(QPalette::Window), kSilverBars);

  // Back to a system scheme of neither kind: the classic look, the bars
  // take the program's palette again.
  skins.SetSystemPalette(SystemPalette(2));
  frame.ApplyTheme();
  EXPECT_EQ(frame.GetPaintTheme(), 2);
  EXPECT_EQ(frame.menuBar()->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
  // Without a skin, nothing is written.
  EXPECT_FALSE(ThemesValue("ResourceFile").Exist());
  app->CloseAllFiles();
}

TEST_F(Look, TheSkinIsKeptAndLoadedAtTheNextStart) {
  const std::string skin = MakeSkin();
  {
    auto app = Start();
    CSkinManager& skins = CSkinManager::Instance();
    // A variant outside its theme's folder, or missing, is refused and
    // leaves the skin as it was.
    EXPECT_FALSE(skins.LoadSkin(skin.c_str(), "../Green.ini"));
    EXPECT_FALSE(skins.LoadSkin(skin.c_str(), "Missing.ini"));
    EXPECT_FALSE(skins.IsEnabled());
    ASSERT_TRUE(skins.LoadSkin(skin.c_str(), "Green.ini"));
    skins.RedrawAllControls();
    app->GetMainFrame()->ApplyTheme();
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), kSkinWindow);
    app->CloseAllFiles();
  }
  EXPECT_EQ(ThemesValue("ResourceFile").Get(Chaine()), Chaine(skin.c_str()));
  EXPECT_EQ(ThemesValue("IniFileName").Get(Chaine()), Chaine("Green.ini"));

  ResetSkins();
  QApplication::setPalette(QPalette());
  ASSERT_NE(QApplication::palette().color(QPalette::Window), kSkinWindow);
  auto app = Start();
  EXPECT_EQ(CSkinManager::Instance().GetResourcePath(), Chaine(skin.c_str()));
  EXPECT_EQ(CSkinManager::Instance().GetIniFileName(), Chaine("Green.ini"));
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), kSkinWindow);
  QCoreApplication::processEvents();
  EXPECT_EQ(app->GetMainFrame()->palette().color(QPalette::Window), kSkinWindow);
  app->CloseAllFiles();
}

TEST_F(Look, ColourFiltersAreTriedLiveAndStayAfterTheDialog) {
  auto app = Start();
  CMainFrame& frame = *app->GetMainFrame();
  CSkinManager& skins = CSkinManager::Instance();
  skins.SetSystemPalette(SystemPalette(1));
  InstallStyles(true, true);
  frame.ApplyTheme();
  const QColor window = QApplication::palette().color(QPalette::Window);

  struct Seen {
    bool colorize = true, shift = true;
    int luminosity = -1;
    bool colorizedByHue = false;
    size_t filtersAfterHue = 0;
    QColor tinted, barsTinted;
    size_t filtersAfterUncheck = 9;
    bool shiftOnAfterRed = false;
  } seen;
  OnNextModal([&](QWidget* dialog) {
    auto* colorize = dialog->findChild<QCheckBox*>(u"ctl28149"_qs);
    auto* shift = dialog->findChild<QCheckBox*>(u"ctl28145"_qs);
    seen.colorize = colorize->isChecked();
    seen.shift = shift->isChecked();
    seen.luminosity = dialog->findChild<QSlider*>(u"ctl28156"_qs)->value();
    // Moving the hue turns "Colorer" on and tints at once.
    dialog->findChild<QSlider*>(u"ctl28157"_qs)->setValue(170);
    seen.colorizedByHue = colorize->isChecked();
    seen.filtersAfterHue = skins.GetColorFilters().size();
    seen.tinted = QApplication::palette().color(QPalette::Window);
    seen.barsTinted = frame.menuBar()->palette().color(QPalette::Window);
    // Both boxes off: no filter left.
    colorize->click();
    seen.filtersAfterUncheck = skins.GetColorFilters().size();
    dialog->findChild<QSlider*>(u"ctl28160"_qs)->setValue(-100);
    seen.shiftOnAfterRed = shift->isChecked();
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"ctl2"_qs), Qt::LeftButton);
  });
  CApparencesFilters dialog(&frame);
  dialog.exec();
  EXPECT_FALSE(seen.colorize);
  EXPECT_FALSE(seen.shift);
  EXPECT_EQ(seen.luminosity, 100);
  EXPECT_TRUE(seen.colorizedByHue);
  EXPECT_EQ(seen.filtersAfterHue, 1u);
  EXPECT_EQ(seen.tinted, CColorFilter::MakeColorize(170, 50, 1.0).Apply(window));
  EXPECT_EQ(seen.barsTinted, CColorFilter::MakeColorize(170, 50, 1.0).Apply(kBlueBars));
  EXPECT_EQ(seen.filtersAfterUncheck, 0u);
  EXPECT_TRUE(seen.shiftOnAfterRed);
  // Annuler keeps the filters last applied: the red shift.
  ASSERT_EQ(skins.GetColorFilters().size(), 1u);
  EXPECT_EQ(skins.GetColorFilters()[0], CColorFilter::MakeShiftRGB(-100, 0, 0));
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), CColorFilter::MakeShiftRGB(-100, 0, 0).Apply(window));

  // Opened again with a filter in force, "Colorer" starts checked.
  bool colorizeAtOpening = false;
  OnNextModal([&](QWidget* dialog) {
    colorizeAtOpening = dialog->findChild<QCheckBox*>(u"ctl28149"_qs)->isChecked();
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"ctl1"_qs), Qt::LeftButton);
  });
  CApparencesFilters again(&frame);
  again.exec();
  EXPECT_TRUE(colorizeAtOpening);
  app->CloseAllFiles();
}

// The document tabs' margins are for the area's own tab bar: the pages of
// a window it holds keep tabs wide enough for their whole titles.
TEST_F(Look, TheDocumentTabsLookLeavesTheTabsOfTheWindowsWhole) {
  auto app = Start();
  CMainFrame& frame = *app->GetMainFrame();
  frame.ApplyTheme();
  const auto pages = [](QWidget* parent) {
    auto* tabs = new QTabWidget(parent);
    for (const char* title : {"Généralités", "Infos.", "TVA / TPF"}) tabs->addTab(new QWidget, QString::fromUtf8(title));
    return tabs;
  };
  QWidget alone;
  QTabWidget* plain = pages(&alone);
  alone.show();
  QMdiSubWindow* window = frame.GetMdiArea()->addSubWindow(pages(nullptr));
  window->show();
  QCoreApplication::processEvents();
  auto* held = qobject_cast<QTabWidget*>(window->widget());
  ASSERT_TRUE(held);
  for (int i = 0; i < plain->count(); ++i) {
    SCOPED_TRACE(plain->tabText(i).toStdString());
    EXPECT_EQ(held->tabBar()->tabRect(i).width(), plain->tabBar()->tabRect(i).width());
  }
  // The area's own tabs still take the look.
  EXPECT_TRUE(frame.GetMdiArea()->styleSheet().contains(u"margin: 6px 2px 0px 2px"_qs));
  window->close();
  app->CloseAllFiles();
}

}  // namespace
