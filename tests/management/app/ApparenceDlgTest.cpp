// The appearance dialog: the skins of the style folder, their colour
// schemes and sizes, each choice loaded at once.
#include "management/app/CApparenceDlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <filesystem>
#include <fstream>

#include "framework/quenti/SpecialZelkPath.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/management/app/AppFolders.h"
#include "ui/CSkinManager.h"

namespace {

class Apparence : public AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    CSkinManager::Instance().LoadSkin(Chaine(), Chaine());
    SpecialZelkPath::Set(0, Chaine(m_root.c_str()));
    SpecialZelkPath::AddRule("Styles", 0, "Styles");
    m_skin = m_root + "/Styles/Verre";
    std::filesystem::create_directories(m_skin);
    // Three variants: colour A in sizes 1 and 2, colour B in size 1.
    std::ofstream(m_skin + "/Themes.ini") << "[File.A1]\nColorSchemes=A\nSizes=1\n[File.A2]\nColorSchemes=A\nSizes=2\n"
                                             "[File.B1]\nColorSchemes=B\nSizes=1\n";
    for (const char* variant : {"A1", "A2", "B1"})
      std::ofstream(m_skin + "/" + variant + ".ini") << "[" << variant << "_INI]\nWindow=#102030\n";
    // A folder without "Themes.ini" is no skin.
    std::filesystem::create_directories(m_root + "/Styles/Vide");
    std::ofstream(m_root + "/Styles/Vide/Autre.ini") << "[X]\nWindow=#000000\n";
  }
  void TearDown() override {
    CSkinManager::Instance().LoadSkin(Chaine(), Chaine());
    AppFolders::TearDown();
  }

  static QStringList Items(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }
  static std::string Loaded() { return CSkinManager::Instance().GetIniFileName().GetString(); }

  std::string m_skin;
};

TEST_F(Apparence, ListsTheSkinsAndLoadsTheChosenVariant) {
  struct Seen {
    QStringList themes, colours, sizes;
    std::string first, none, chosen;
  } seen;
  OnNextModal([&](QWidget* dialog) {
    auto* themes = dialog->findChild<QComboBox*>(u"ctl1000"_qs);
    auto* colours = dialog->findChild<QComboBox*>(u"ctl1022"_qs);
    auto* sizes = dialog->findChild<QComboBox*>(u"ctl1023"_qs);
    seen.themes = Items(themes);
    themes->setCurrentIndex(0);
    seen.colours = Items(colours);
    seen.sizes = Items(sizes);
    seen.first = Loaded();
    // B in size 2 is no variant: nothing is loaded.
    colours->setCurrentIndex(1);
    sizes->setCurrentIndex(1);
    seen.none = Loaded();
    sizes->setCurrentIndex(0);
    seen.chosen = Loaded();
    dialog->close();
  });
  CApparenceDlg(nullptr, nullptr).exec();
  EXPECT_EQ(seen.themes, QStringList{u"Verre"_qs});
  EXPECT_EQ(seen.colours, (QStringList{u"A"_qs, u"B"_qs}));
  EXPECT_EQ(seen.sizes, (QStringList{u"1"_qs, u"2"_qs}));
  EXPECT_EQ(seen.first, "A1.ini");
  EXPECT_EQ(seen.none, "B1.ini") << "B with size 1 as the colour changed, then B with 2 matched nothing";
  EXPECT_EQ(seen.chosen, "B1.ini");
  EXPECT_EQ(std::string(CSkinManager::Instance().GetResourcePath().GetString()), m_skin);
}

TEST_F(Apparence, OpensOnTheLoadedSkinWithoutReloadingIt) {
  ASSERT_TRUE(CSkinManager::Instance().LoadSkin(Chaine(m_skin.c_str()), Chaine("A2.ini")));
  QString theme, colour, size;
  OnNextModal([&](QWidget* dialog) {
    theme = dialog->findChild<QComboBox*>(u"ctl1000"_qs)->currentText();
    colour = dialog->findChild<QComboBox*>(u"ctl1022"_qs)->currentText();
    size = dialog->findChild<QComboBox*>(u"ctl1023"_qs)->currentText();
    dialog->close();
  });
  CApparenceDlg(nullptr, nullptr).exec();
  EXPECT_EQ(theme, u"Verre"_qs);
  EXPECT_EQ(colour, u"A"_qs);
  EXPECT_EQ(size, u"2"_qs);
  EXPECT_EQ(Loaded(), "A2.ini");
}

}  // namespace
