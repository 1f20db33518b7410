// The register's screen settings: the button editor's layouts and
// results, the screen settings sheet's writes, and the function-key pad
// editor's lists and the layout it writes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "business/documents/CModeRegl.h"
#include "data/EAppServices.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "register/screen/TouchesFonctions.h"
#include "register/screen/pads/CButtonFormDivers.h"
#include "register/settings/CFichierBoutons.h"
#include "register/settings/CParamBtnsXML.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/settings/screen/CCouleurBouton.h"
#include "register/settings/screen/CParamBtnDlg.h"
#include "register/settings/screen/CParamCouleurs.h"
#include "register/settings/screen/CParamDivers.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/touch/TactileControls.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/business/company/OffscreenApp.h"
#include "tests/fixtures/QtWindows.h"

namespace ScreenSettingsEditorsTest {

namespace fs = std::filesystem;
namespace tf = touches_fonctions;

template <class W>
W* Ctl(QWidget* parent, int id) {
  return parent->findChild<W*>(QStringLiteral("ctl%1").arg(id));
}

// A settings store of its own and a dossier for the payment modes.
class ScreenSettingsEditors : public ::testing::Test {
 protected:
  void SetUp() override {
    OffscreenApp();
    char name[] = "/tmp/screen-editors-XXXXXX";
    m_folder = mkdtemp(name);
    setenv("TRALON_SETTINGS_ROOT", m_folder.c_str(), 1);
  }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    unsetenv("TRALON_SETTINGS_ROOT");
    fs::remove_all(m_folder);
  }
  std::string File(const char* name, const std::string& bytes) {
    const std::string path = m_folder + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Runs `step` on the modal dialog that `open` shows.
  template <class D>
  static void OnModal(const std::function<void(D&)>& step, const std::function<void()>& open) {
    bool seen = false;
    OnModalOf(open, [&](QWidget* modal) {
      if (auto* dialog = qobject_cast<D*>(modal)) {
        seen = true;
        step(*dialog);
      }
    });
    EXPECT_TRUE(seen);
  }
  std::string m_folder;
  CompanyDossier m_dossier;
};

// --- the button editor -----------------------------------------------------------------

screen_store::LogFont Police(int32_t height, const char* face) {
  screen_store::LogFont f;
  f.height = height;
  f.weight = 400;
  std::strncpy(f.faceName, face, sizeof f.faceName - 1);
  return f;
}

TEST_F(ScreenSettingsEditors, ButtonEditorLayoutsFollowTheCaller) {
  const screen_store::LogFont police = Police(-13, "Verdana");
  // From a pane page: the font part, the preview at the pane's size, no combo.
  CParamBtnDlg page(&police, nullptr);
  page.m_compact = true;
  page.m_largeur = 120;
  page.m_hauteur = 45;
  page.show();
  EXPECT_TRUE(Ctl<QFontComboBox>(&page, CParamBtnDlg::IDC_FACE)->isVisible());
  EXPECT_TRUE(Ctl<QListWidget>(&page, CParamBtnDlg::IDC_TAILLE)->isVisible());
  EXPECT_EQ(page.GetApercu()->GetButtonSize(), QSize(120, 45));
  EXPECT_FALSE(Ctl<QComboBox>(&page, CParamBtnDlg::IDC_LIEN)->isVisible());
  EXPECT_FALSE(Ctl<QGroupBox>(&page, CParamBtnDlg::IDC_GROUPE_IMAGE)->isVisible());
  const QGroupBox* lien = Ctl<QGroupBox>(&page, CParamBtnDlg::IDC_GROUPE_LIEN);
  ASSERT_TRUE(lien->isVisible());
  EXPECT_TRUE(lien->geometry().contains(page.GetApercu()->geometry()));

  // The numeric pad's display: the same without the link group is shorter
  // by that group.
  CParamBtnDlg afficheur(&police, nullptr);
  afficheur.m_compact = afficheur.m_sansLien = true;
  afficheur.m_largeur = 120;
  afficheur.m_hauteur = 45;
  afficheur.show();
  EXPECT_FALSE(Ctl<QGroupBox>(&afficheur, CParamBtnDlg::IDC_GROUPE_LIEN)->isVisible());
  const int perdu = page.height() - afficheur.height();
  EXPECT_GE(perdu, lien->height());
  EXPECT_LE(perdu, lien->height() + 12);

  // The plain layout: the combo under the title, the preview under it.
  CParamBtnDlg lie(&police, nullptr);
  lie.m_titre = "Famille";
  lie.m_largeur = 120;
  lie.m_hauteur = 45;
  lie.show();
  EXPECT_TRUE(Ctl<QComboBox>(&lie, CParamBtnDlg::IDC_LIEN)->isVisible());
  EXPECT_EQ(Ctl<QLabel>(&lie, CParamBtnDlg::IDC_LIB_LIEN)->text(), QStringLiteral("Famille :"));
  EXPECT_GT(lie.height(), page.height());
}

TEST_F(ScreenSettingsEditors, ButtonEditorSizeStaysWhenHiddenAndFollowsTheListOtherwise) {
  const screen_store::LogFont police = Police(-17, "Verdana");
  for (const bool cacher : {true, false}) {
    CParamBtnDlg dlg(&police, nullptr);
    dlg.m_masquerTaille = cacher;
    dlg.show();
    auto* tailles = Ctl<QListWidget>(&dlg, CParamBtnDlg::IDC_TAILLE);
    EXPECT_EQ(tailles->isVisible(), !cacher);
    EXPECT_EQ(tailles->currentItem()->text(), QStringLiteral("13"));  // 17 pixels are 13 points
    Ctl<QListWidget>(&dlg, CParamBtnDlg::IDC_STYLE)->setCurrentRow(2);  // bold
    if (!cacher) tailles->setCurrentItem(tailles->findItems(QStringLiteral("24"), Qt::MatchExactly).value(0));
    dlg.accept();
    EXPECT_EQ(dlg.m_police.weight, 700);
    EXPECT_EQ(dlg.m_police.height, cacher ? -17 : -32) << cacher;
    EXPECT_STREQ(dlg.m_police.faceName, "Verdana");
  }
  // A face this system lacks stays as stored unless another is picked.
  const screen_store::LogFont absente = Police(-13, "Face Absente");
  CParamBtnDlg dlg(&absente, nullptr);
  dlg.show();
  dlg.accept();
  EXPECT_STREQ(dlg.m_police.faceName, "Face Absente");
  EXPECT_EQ(dlg.m_police.height, -13);
}

TEST_F(ScreenSettingsEditors, ButtonEditorPictureChoices) {
  const std::string image = File("image.bmp", std::string());
  QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(image), "BMP");
  struct Case {
    bool affichee;
    std::string fichier;
    int radio;
    bool edit;
  } cases[] = {
      {false, image, CParamBtnDlg::IDC_AUCUNE_IMAGE, false},
      {true, "", CParamBtnDlg::IDC_IMAGE_DEFAUT, false},
      {true, image, CParamBtnDlg::IDC_IMAGE_SUIVANTE, true},
      {true, m_folder + "/deleted.bmp", CParamBtnDlg::IDC_IMAGE_DEFAUT, false},
  };
  for (const Case& c : cases) {
    CParamBtnDlg dlg(nullptr, nullptr);
    dlg.m_groupeImage = true;
    dlg.m_imageAffichee = c.affichee;
    dlg.m_fichierImage = c.fichier.c_str();
    dlg.show();
    EXPECT_TRUE(Ctl<QRadioButton>(&dlg, c.radio)->isChecked()) << c.fichier;
    EXPECT_EQ(Ctl<QLineEdit>(&dlg, CParamBtnDlg::IDC_FICHIER)->isEnabled(), c.edit) << c.fichier;
    EXPECT_EQ(Ctl<QCheckBox>(&dlg, CParamBtnDlg::IDC_MASQUER_TEXTE)->isEnabled(), c.affichee);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_imageAffichee, c.affichee);
    // Only "Image suivante" keeps a file.
    EXPECT_STREQ(dlg.m_fichierImage, c.edit ? c.fichier.c_str() : "");
  }
  // A file that is no picture is refused, the dialog left open.
  EMessageRecorder messages;
  CParamBtnDlg dlg(nullptr, nullptr);
  dlg.m_groupeImage = true;
  dlg.m_fichierImage = image.c_str();
  dlg.show();
  Ctl<QLineEdit>(&dlg, CParamBtnDlg::IDC_FICHIER)->setText(QString::fromStdString(File("faux.bmp", "not a picture")));
  dlg.accept();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_STREQ(dlg.m_fichierImage, image.c_str());
}

TEST_F(ScreenSettingsEditors, ButtonEditorCancelLeavesEveryResult) {
  const screen_store::LogFont police = Police(-13, "Verdana");
  CParamBtnDlg dlg(&police, nullptr);
  dlg.m_texte = "Texte";
  dlg.m_couleurFond = 0x112233;
  dlg.m_couleurTexte = 0x445566;
  dlg.m_groupeImage = true;
  dlg.m_imageAffichee = false;
  dlg.m_texteMasque = true;
  dlg.show();
  dlg.ChoisirCouleurFond(0x0000FF);
  Ctl<CCouleurBouton>(&dlg, CParamBtnDlg::IDC_COULEUR)->ChoisirCouleur(0x00FF00);
  Ctl<QListWidget>(&dlg, CParamBtnDlg::IDC_STYLE)->setCurrentRow(3);
  Ctl<QRadioButton>(&dlg, CParamBtnDlg::IDC_IMAGE_DEFAUT)->setChecked(true);
  Ctl<QCheckBox>(&dlg, CParamBtnDlg::IDC_MASQUER_TEXTE)->setChecked(false);
  dlg.reject();
  EXPECT_EQ(std::memcmp(&dlg.m_police, &police, sizeof police), 0);
  EXPECT_STREQ(dlg.m_texte, "Texte");
  EXPECT_EQ(dlg.m_couleurFond, 0x112233u);
  EXPECT_EQ(dlg.m_couleurTexte, 0x445566u);
  EXPECT_FALSE(dlg.m_imageAffichee);
  EXPECT_TRUE(dlg.m_texteMasque);
}

// --- the screen settings sheet -----------------------------------------------------------

TEST_F(ScreenSettingsEditors, SheetWritesOnlyChangedPagesAndAlwaysTellsTheScreen) {
  {
    CParamCouleurs sheet(Chaine("Paramétrage Ecran"), nullptr);
    QSignalSpy recharge(&sheet, &CParamCouleurs::parametresModifies);
    sheet.GetTabs()->setCurrentIndex(1);
    sheet.GetTabs()->setCurrentIndex(0);
    sheet.show();
    EXPECT_FALSE(sheet.GetApplyButton()->isEnabled());
    sheet.accept();
    EXPECT_EQ(recharge.count(), 1);
    EXPECT_FALSE(screen_store::PaneKey("Bandeau").Exist());
    EXPECT_FALSE(screen_store::PaneKey("Clavier Visuel").Exist());
  }
  // A colour changed survives a change of tab, and is written by Apply only.
  CParamCouleurs sheet(Chaine("Paramétrage Ecran"), nullptr);
  QSignalSpy recharge(&sheet, &CParamCouleurs::parametresModifies);
  sheet.show();
  auto* bandeau = static_cast<CParamCouleursBandeau*>(sheet.GetPage(0));
  bandeau->GetCouleur()->ChoisirCouleur(0x123456);
  EXPECT_TRUE(sheet.GetApplyButton()->isEnabled());
  sheet.GetTabs()->setCurrentIndex(1);
  sheet.GetTabs()->setCurrentIndex(0);
  EXPECT_EQ(bandeau->GetCouleur()->GetCouleur(), 0x123456u);
  const ERegKey cle = screen_store::PaneKey("Bandeau");
  EXPECT_FALSE(cle["Couleur Fond 1"].Exist());
  sheet.Appliquer();
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(recharge.count(), 1);
  EXPECT_EQ(cle["Couleur Fond 1"].Get(0u), 0x123456u);
  EXPECT_FALSE(sheet.GetApplyButton()->isEnabled());
  // A second Apply without change writes nothing but tells all the same.
  cle["Couleur Fond 1"].Set(uint32_t(0x010101));
  sheet.Appliquer();
  EXPECT_EQ(cle["Couleur Fond 1"].Get(0u), 0x010101u);
  EXPECT_EQ(recharge.count(), 2);
  // Cancel writes nothing.
  bandeau->GetCouleur()->ChoisirCouleur(0x654321);
  sheet.reject();
  EXPECT_EQ(cle["Couleur Fond 1"].Get(0u), 0x010101u);
  EXPECT_EQ(recharge.count(), 2);
}

TEST_F(ScreenSettingsEditors, BannerPictureEmptiedIsRemoved) {
  const std::string image = File("bandeau.bmp", std::string());
  QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(image), "BMP");
  const ERegKey cle = screen_store::PaneKey("Bandeau");
  ASSERT_TRUE(cle["Fichier image"].Set(Chaine(image.c_str())));
  std::vector<Chaine> ecrits;
  SImageBandeau regles;
  regles.lire = [&] { return cle["Fichier image"].Get(Chaine()); };
  regles.ecrire = [&](const Chaine& path) {
    ecrits.push_back(path);
    if (path.IsEmpty()) return cle.Delete("Fichier image");
    return cle["Fichier image"].Set(path);
  };
  CParamCouleurs sheet(Chaine("Paramétrage Ecran"), nullptr, 0, regles);
  auto* bandeau = static_cast<CParamCouleursBandeau*>(sheet.GetPage(0));
  EXPECT_EQ(bandeau->GetFichier()->text(), QString::fromStdString(image));
  EXPECT_EQ(bandeau->GetPosition()->currentIndex(), 1);
  bandeau->GetFichier()->clear();
  sheet.accept();
  ASSERT_EQ(ecrits.size(), 1u);  // the screen's own rules decide
  EXPECT_TRUE(ecrits[0].IsEmpty());
  EXPECT_FALSE(cle["Fichier image"].Exist());
  EXPECT_EQ(cle["Position"].Get(9u), 1u);
}

TEST_F(ScreenSettingsEditors, KeyboardColourChangesTheTestZoneAtOnce) {
  const ERegKey cle = screen_store::PaneKey("Clavier Visuel");
  ASSERT_TRUE(cle["Bouton Couleur"].Set(uint32_t(0x0000AA)));
  CParamCouleurs sheet(Chaine("Paramétrage Ecran"), nullptr, 3);
  auto* clavier = static_cast<CParamCouleursClavierVisuel*>(sheet.GetPage(3));
  EXPECT_TRUE(clavier->GetTest()->force);
  EXPECT_FALSE(clavier->GetTest()->GetKeyboardLook());
  clavier->GetCouleur()->ChoisirCouleur(0x00FF00);
  const OskLook* look = clavier->GetTest()->GetKeyboardLook();
  ASSERT_TRUE(look);
  EXPECT_EQ(look->background, 0x00FF00u);
  EXPECT_EQ(look->key, 0x0000AAu);
  EXPECT_FALSE(cle["Couleur Fond 1"].Exist());
  // "Police": the keys' look in the compact editor, tried at once too.
  OnModal<CParamBtnDlg>(
      [](CParamBtnDlg& editeur) {
        EXPECT_EQ(editeur.windowTitle(), QStringLiteral("Clavier Visuel"));
        EXPECT_FALSE(Ctl<QComboBox>(&editeur, CParamBtnDlg::IDC_LIEN)->isVisible());
        EXPECT_FALSE(Ctl<QGroupBox>(&editeur, CParamBtnDlg::IDC_GROUPE_IMAGE)->isVisible());
        editeur.ChoisirCouleurFond(0x0000FF);
        editeur.accept();
      },
      [&] { clavier->OnPolice(); });
  EXPECT_EQ(clavier->GetApercu()->GetFaceColor(), 0x0000FFu);
  EXPECT_EQ(clavier->GetTest()->GetKeyboardLook()->key, 0x0000FFu);
  sheet.accept();
  EXPECT_EQ(cle["Couleur Fond 1"].Get(0u), 0x00FF00u);
  EXPECT_EQ(cle["Bouton Couleur"].Get(0u), 0x0000FFu);
}

TEST_F(ScreenSettingsEditors, ScreenSettingsNeedTheirRight) {
  EMessageRecorder messages;
  EWistral::SetCurrentUser("VEND", {1, 2, 3});
  bool recharge = false;
  QWidget ecran;
  EXPECT_FALSE(CParamCouleurs::Ouvrir(&ecran, {}, [&] { recharge = true; }));
  CFichierBoutons fichier;
  fichier.Load(Chaine((m_folder + "/affichage001.xml").c_str()));
  EXPECT_EQ(CParamDivers::Ouvrir(fichier, &ecran), 0);
  EXPECT_EQ(messages.Messages().size(), 2u);
  EXPECT_FALSE(recharge);
  EXPECT_EQ(fichier.HolderDivers().Size(), 0);
}

// --- the function-key pad editor ---------------------------------------------------------

class FunctionKeys : public ScreenSettingsEditors {
 protected:
  void SetUp() override {
    ScreenSettingsEditors::SetUp();
    m_fichier.Load(Chaine((m_folder + "/affichage001.xml").c_str()));
  }
  std::vector<int> Ids(QListWidget* liste) {
    std::vector<int> ids;
    for (int i = 0; i < liste->count(); ++i) ids.push_back(liste->item(i)->data(Qt::UserRole).toInt());
    return ids;
  }
  std::vector<int> Selection(QListWidget* liste) {
    std::vector<int> rows;
    for (int i = 0; i < liste->count(); ++i)
      if (liste->item(i)->isSelected()) rows.push_back(i);
    return rows;
  }
  static void Choisir(QListWidget* liste, const std::vector<int>& rows) {
    liste->clearSelection();
    for (int r : rows) liste->item(r)->setSelected(true);
  }
  static int Ligne(QListWidget* liste, int id) {
    for (int i = 0; i < liste->count(); ++i)
      if (liste->item(i)->data(Qt::UserRole).toInt() == id) return i;
    return -1;
  }
  // The array's codes, which must be the list's ids in order.
  static std::vector<Chaine> Codes(const CParamDivers& dlg) {
    std::vector<Chaine> codes;
    for (const SBoutonCaisse& b : dlg.GetTableau()) codes.push_back(b.code);
    return codes;
  }
  void ExpectLockstep(const CParamDivers& dlg) {
    const std::vector<Chaine> codes = Codes(dlg);
    ASSERT_EQ(int(codes.size()), dlg.GetBoutons()->count());
    for (int i = 0; i < int(codes.size()); ++i)
      EXPECT_EQ(ToQString(codes[size_t(i)]).toInt(), dlg.GetBoutons()->item(i)->data(Qt::UserRole).toInt()) << i;
  }
  // Writes a pad of those codes.
  void Pad(const std::vector<const char*>& codes) {
    CParamBtnsXML pad;
    pad.ReadFromElement(m_fichier.HolderDivers());
    for (const char* code : codes) {
      SBoutonCaisse b;
      b.code = code;
      pad.AddBouton()->WriteElement(b);
    }
  }
  std::vector<std::string> Stored() {
    CParamBtnsXML pad;
    pad.ReadFromElement(m_fichier.HolderDivers());
    std::vector<std::string> codes;
    for (int i = 0; i < pad.GetNbBoutons("Bouton"); ++i) {
      SBoutonCaisse b;
      pad.GetBouton("Bouton", i)->ReadElement(b);
      codes.emplace_back(b.code.GetString());
    }
    return codes;
  }
  CFichierBoutons m_fichier;
};

TEST_F(FunctionKeys, AnEmptyPadOpensWithTheBuiltInKeys) {
  CParamDivers dlg(m_fichier, nullptr);
  dlg.show();
  const std::vector<int> attendu(std::begin(tf::kTouchesDefaut), std::end(tf::kTouchesDefaut));
  EXPECT_EQ(Ids(dlg.GetBoutons()), attendu);
  EXPECT_EQ(dlg.GetBoutons()->item(0)->text(), QStringLiteral("Quitter"));
  ExpectLockstep(dlg);
  EXPECT_EQ(dlg.GetFonctions()->count(), 43);
  for (int id : CParamDivers::Fonctions()) EXPECT_TRUE(CButtonFormDivers::EstCommande(id)) << id;
  for (int i = 1; i < dlg.GetFonctions()->count(); ++i)
    EXPECT_LE(QString::localeAwareCompare(dlg.GetFonctions()->item(i - 1)->text(), dlg.GetFonctions()->item(i)->text()), 0);
  EXPECT_TRUE(Selection(dlg.GetBoutons()).empty());
  for (int id : {CParamDivers::IDC_AJOUTER, CParamDivers::IDC_SUPPRIMER, CParamDivers::IDC_MONTER,
                 CParamDivers::IDC_DESCENDRE, CParamDivers::IDC_PARAMETRER})
    EXPECT_FALSE(Ctl<CHoverButtonEx>(&dlg, id)->isEnabled()) << id;
  // Annuler leaves the section empty.
  dlg.reject();
  EXPECT_EQ(m_fichier.HolderDivers().Size(), 0);
}

TEST_F(FunctionKeys, SelectionsFollowEachOtherAndAFunctionIsAddedOnce) {
  CParamDivers dlg(m_fichier, nullptr);
  dlg.show();
  QListWidget* fonctions = dlg.GetFonctions();
  QListWidget* boutons = dlg.GetBoutons();
  auto* ajouter = Ctl<CHoverButtonEx>(&dlg, CParamDivers::IDC_AJOUTER);
  // A function on the pad selects its key; nothing to add.
  Choisir(fonctions, {Ligne(fonctions, tf::kClient)});
  EXPECT_EQ(Selection(boutons), std::vector<int>{Ligne(boutons, tf::kClient)});
  EXPECT_FALSE(ajouter->isEnabled());
  EXPECT_TRUE(Ctl<CHoverButtonEx>(&dlg, CParamDivers::IDC_SUPPRIMER)->isEnabled());
  // A key selects its function.
  Choisir(boutons, {Ligne(boutons, tf::kVendeur)});
  EXPECT_EQ(Selection(fonctions), std::vector<int>{Ligne(fonctions, tf::kVendeur)});
  // "Mode formation": one key at the end, then never again.
  Choisir(fonctions, {Ligne(fonctions, tf::kModeFormation), Ligne(fonctions, tf::kClient)});
  ASSERT_TRUE(ajouter->isEnabled());
  ajouter->click();
  ASSERT_EQ(boutons->count(), 36);
  EXPECT_EQ(Ids(boutons).back(), int(tf::kModeFormation));
  // The new key selected beside the one its neighbour function had.
  EXPECT_EQ(Selection(boutons), (std::vector<int>{Ligne(boutons, tf::kClient), 35}));
  ExpectLockstep(dlg);
  Choisir(fonctions, {Ligne(fonctions, tf::kModeFormation)});
  EXPECT_FALSE(ajouter->isEnabled());
  dlg.OnDblClkFonctions();
  EXPECT_EQ(boutons->count(), 36);
}

TEST_F(FunctionKeys, MovesKeepTheSelectionAndTheArrayInStep) {
  CParamDivers dlg(m_fichier, nullptr);
  dlg.show();
  QListWidget* boutons = dlg.GetBoutons();
  auto* monter = Ctl<CHoverButtonEx>(&dlg, CParamDivers::IDC_MONTER);
  auto* descendre = Ctl<CHoverButtonEx>(&dlg, CParamDivers::IDC_DESCENDRE);
  Choisir(boutons, {0});
  EXPECT_FALSE(monter->isEnabled());
  EXPECT_TRUE(descendre->isEnabled());
  Choisir(boutons, {boutons->count() - 1});
  EXPECT_TRUE(monter->isEnabled());
  EXPECT_FALSE(descendre->isEnabled());
  EXPECT_TRUE(Ctl<CHoverButtonEx>(&dlg, CParamDivers::IDC_PARAMETRER)->isEnabled());

  const std::vector<int> avant = Ids(boutons);
  Choisir(boutons, {1, 3});
  EXPECT_FALSE(Ctl<CHoverButtonEx>(&dlg, CParamDivers::IDC_PARAMETRER)->isEnabled());
  descendre->click();
  EXPECT_EQ(Selection(boutons), (std::vector<int>{2, 4}));
  EXPECT_EQ(Ids(boutons)[2], avant[1]);
  EXPECT_EQ(Ids(boutons)[4], avant[3]);
  ExpectLockstep(dlg);
  monter->click();
  monter->click();
  EXPECT_EQ(Selection(boutons), (std::vector<int>{0, 2}));
  EXPECT_EQ(Ids(boutons)[0], avant[1]);
  ExpectLockstep(dlg);
  // Removing: the next key selected, the array with the list.
  Choisir(boutons, {0, 2});
  dlg.OnSupprimer();
  EXPECT_EQ(boutons->count(), 33);
  EXPECT_EQ(Selection(boutons), std::vector<int>{0});
  ExpectLockstep(dlg);
}

TEST_F(FunctionKeys, ValidationWarnsWithoutQuitterAndKeepsKeysThatAreNoNumber) {
  Pad({"4569", "4563", "abc", "4559", "5530"});
  {
    CParamDivers dlg(m_fichier, nullptr);
    dlg.show();
    ASSERT_EQ(dlg.GetBoutons()->count(), 5);
    EXPECT_EQ(dlg.GetBoutons()->item(2)->text(), QStringLiteral("abc"));
    // The key after "abc" moved above it: every key written, in order.
    Choisir(dlg.GetBoutons(), {3});
    dlg.OnMonter();
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Stored(), (std::vector<std::string>{"4569", "4563", "4559", "abc", "5530"}));

  // Without "Quitter": No keeps the dialog open and the section as it was.
  EMessageRecorder messages;
  messages.QueueAnswer(EAppServices::kTaskButtonNo);
  CParamDivers dlg(m_fichier, nullptr);
  dlg.show();
  Choisir(dlg.GetBoutons(), {0});
  dlg.OnSupprimer();
  dlg.accept();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].buttons, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo);
  const ERecordedMessage& question = messages.Messages()[0];
  EXPECT_NE((std::string(question.instruction.GetString()) + question.content.GetString()).find("\"Quitter\""),
            std::string::npos);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(Stored().size(), 5u);
  // Every key removed: no question, an empty section.
  dlg.OnToutSelectionnerBoutons();
  dlg.OnSupprimer();
  dlg.accept();
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(Stored().empty());
}

TEST_F(FunctionKeys, APaymentKeyKeepsItsModeAndShowsItsLabel) {
  ASSERT_TRUE(m_dossier.IsOpen());
  CModeRegl modes;
  modes.InitBuffer();
  std::strcpy(static_cast<char*>(modes.GetBuffer()) + CModeRegl::kCode, "CB");
  std::strcpy(static_cast<char*>(modes.GetBuffer()) + CModeRegl::kLibelle, "Carte bleue");
  ASSERT_GE(modes.Insert(), 0);
  const std::string image = File("touche.bmp", std::string());
  QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(image), "BMP");

  CParamDivers dlg(m_fichier, nullptr);
  dlg.show();
  const int ligne = Ligne(dlg.GetBoutons(), tf::kModeReglement1);
  dlg.SelectionnerBouton(ligne);
  OnModal<CParamBtnDlg>(
      [&](CParamBtnDlg& editeur) {
        EXPECT_EQ(editeur.windowTitle(), QStringLiteral("Mode de règlement 1"));
        auto* combo = Ctl<QComboBox>(&editeur, CParamBtnDlg::IDC_LIEN);
        EXPECT_TRUE(combo->isVisible());
        combo->setCurrentIndex(combo->findData(QStringLiteral("CB")));
        Ctl<QRadioButton>(&editeur, CParamBtnDlg::IDC_IMAGE_SUIVANTE)->setChecked(true);
        Ctl<QLineEdit>(&editeur, CParamBtnDlg::IDC_FICHIER)->setText(QString::fromStdString(image));
        editeur.accept();
      },
      [&] { dlg.OnParametrer(); });
  const SBoutonCaisse& b = dlg.GetTableau()[size_t(ligne)];
  EXPECT_STREQ(b.data, "CB");
  EXPECT_TRUE(b.pictureShown);
  EXPECT_STREQ(b.pictureFile, image.c_str());
  // The picture deleted since: the default picture, and no file kept.
  fs::remove(image);
  OnModal<CParamBtnDlg>(
      [&](CParamBtnDlg& editeur) {
        EXPECT_EQ(editeur.windowTitle(), QStringLiteral("Carte bleue"));
        EXPECT_TRUE(Ctl<QRadioButton>(&editeur, CParamBtnDlg::IDC_IMAGE_DEFAUT)->isChecked());
        EXPECT_FALSE(Ctl<QLineEdit>(&editeur, CParamBtnDlg::IDC_FICHIER)->isEnabled());
        editeur.accept();
      },
      [&] { dlg.OnParametrer(); });
  EXPECT_STREQ(dlg.GetTableau()[size_t(ligne)].pictureFile, "");
  EXPECT_TRUE(dlg.GetTableau()[size_t(ligne)].pictureShown);
  // A key that is no payment key has no mode to choose.
  dlg.SelectionnerBouton(Ligne(dlg.GetBoutons(), tf::kClient));
  OnModal<CParamBtnDlg>(
      [&](CParamBtnDlg& editeur) {
        EXPECT_FALSE(Ctl<QComboBox>(&editeur, CParamBtnDlg::IDC_LIEN)->isVisible());
        EXPECT_TRUE(Ctl<QRadioButton>(&editeur, CParamBtnDlg::IDC_AUCUNE_IMAGE)->isChecked());
        editeur.reject();
      },
      [&] { dlg.OnParametrer(); });
  dlg.accept();
  CParamBtnsXML pad;
  pad.ReadFromElement(m_fichier.HolderDivers());
  SBoutonCaisse lu;
  pad.GetBouton("Bouton", ligne)->ReadElement(lu);
  EXPECT_STREQ(lu.data, "CB");
  // The picture's folder is proposed next time.
  EXPECT_STREQ(screen_store::PaneKey("Fonctions de caisse")["CheminImage"].Get(Chaine()), (m_folder + "/").c_str());
}

}  // namespace ScreenSettingsEditorsTest
