// The screen settings sheet's button pane pages, numeric pad page and
// ticket page, and its named themes: what each page shows and writes, the
// names a theme may take, saving, deleting and applying a theme.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/EAppServices.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "register/payment/CPaveNum.h"
#include "register/screen/pads/CBandeau.h"
#include "register/settings/CFichierBoutons.h"
#include "register/settings/CParamBtnsXML.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/settings/ScreenThemes.h"
#include "register/settings/screen/CCouleurBouton.h"
#include "register/settings/screen/CParamBtnDlg.h"
#include "register/settings/screen/CParamCouleurs.h"
#include "register/settings/screen/CParamCouleursBoutons.h"
#include "register/settings/screen/CParamCouleursTheme.h"
#include "register/touch/CHoverButtonEx.h"
#include "tests/business/company/OffscreenApp.h"
#include "tests/fixtures/QtWindows.h"

namespace ScreenSettingsPagesTest {

namespace fs = std::filesystem;

template <class W>
W* Ctl(QWidget* parent, int id) {
  return parent->findChild<W*>(QStringLiteral("ctl%1").arg(id));
}

// The tabs of the sheet.
enum { kPaveNum = 1, kTicket = 2, kFonctions = 4, kRayons = 5, kFamilles = 6, kArticles = 7, kDialogues = 8, kThemes = 9 };

std::string Lire(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A settings store and a program folder of their own, the themes folder
// in it (not made).
class ScreenSettingsPages : public ::testing::Test {
 protected:
  void SetUp() override {
    OffscreenApp();
    char name[] = "/tmp/screen-pages-XXXXXX";
    m_folder = mkdtemp(name);
    setenv("TRALON_SETTINGS_ROOT", m_folder.c_str(), 1);
    SpecialZelkPath::Set(12, Chaine(m_folder.c_str()));
    SpecialZelkPath::AddRule("Themes", 12, "Themes");
    m_themes = m_folder + "/Themes";
    m_ecranBoutons = m_folder + "/affichage001.xml";
    m_boutons.Load(m_ecranBoutons.c_str());
  }
  void TearDown() override {
    SpecialZelkPath::Reset();
    unsetenv("TRALON_SETTINGS_ROOT");
    fs::remove_all(m_folder);
  }
  // Runs `step` on the modal dialog of kind D that `open` shows.
  template <class D>
  static void OnModal(const std::function<void(D&)>& step, const std::function<void()>& open) {
    bool seen = false;
    OnModalOf(open, [&](QWidget* modal) {
      if (auto* dialog = qobject_cast<D*>(modal)) {
        seen = true;
        step(*dialog);
      } else {
        modal->close();
      }
    });
    EXPECT_TRUE(seen);
  }
  // The text of the framework's message box that `open` shows, closed.
  static QString Avertissement(const std::function<void()>& open) {
    QString texte;
    OnModal<QMessageBox>(
        [&](QMessageBox& box) {
          texte = box.text();
          box.accept();
        },
        open);
    return texte;
  }
  // What the theme page reaches of a sales screen: its button file.
  SEcranTheme Ecran() {
    SEcranTheme ecran;
    ecran.enregistrerBoutons = [this](const Chaine& path) { return m_boutons.Save(true, path); };
    ecran.chargerBoutons = [this](const Chaine& path) {
      m_boutons.Load(path);
      ++m_recharges;
    };
    ecran.fichierBoutons = m_ecranBoutons.c_str();
    ecran.lireImage = [] { return CBandeau::GetFichierImage(true); };
    ecran.copierImageTheme = [](const Chaine& path) { return CBandeau::SetFichierImage(path, 2); };
    return ecran;
  }
  // A pad of one button of that code in the screen's button document.
  void Bouton(const char* code) {
    CParamBtnsXML pad;
    pad.ReadFromElement(m_boutons.HolderDivers());
    SBoutonCaisse b;
    b.code = code;
    pad.AddBouton()->WriteElement(b);
  }
  // Saves the screen's look as the theme `nom` from the page.
  static void Enregistrer(CParamCouleursTheme& page, const char* nom) {
    OnModal<CParamCouleursThemeEnreg>(
        [&](CParamCouleursThemeEnreg& dlg) {
          dlg.GetCombo()->setEditText(ToQString(Chaine(nom)));
          dlg.accept();
        },
        [&] { page.OnEnregistrerSous(); });
  }
  static void Choisir(CParamCouleursTheme& page, const char* nom) {
    page.GetCombo()->setCurrentIndex(page.GetCombo()->findText(ToQString(Chaine(nom))));
    page.OnSelEndOkTheme();
  }
  std::string m_folder, m_themes, m_ecranBoutons;
  CFichierBoutons m_boutons;
  int m_recharges = 0;
};

// --- the button panes ---------------------------------------------------------------

TEST_F(ScreenSettingsPages, EachPaneShowsAndWritesWhatItsOptionsAllow) {
  struct Case {
    int tab;
    const char* pane;
    bool navigation, taille, affichage;
  } cases[] = {
      {kFonctions, "Fonctions de caisse", false, true, false}, {kRayons, "Rayons", true, true, false},
      {kFamilles, "Familles d'articles", true, true, false},   {kArticles, "Articles", true, true, true},
      {kDialogues, "Boîtes de dialogue", false, false, false},
  };
  CParamCouleurs sheet(Chaine("Paramétrage Ecran"), nullptr);
  sheet.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pane);
    EXPECT_EQ(sheet.GetTabs()->tabText(c.tab), ToQString(Chaine(c.pane)));
    sheet.GetTabs()->setCurrentIndex(c.tab);
    auto* page = static_cast<CParamCouleursListeBtns*>(sheet.GetPage(c.tab));
    EXPECT_EQ(page->GetNavigation()->isVisible(), c.navigation);
    EXPECT_EQ(page->GetLargeur()->isVisible(), c.taille);
    EXPECT_EQ(page->GetCheck(CParamCouleursListeBtns::IDC_AFFICHER_IMAGE)->isVisible(), c.affichage);
    EXPECT_EQ(page->GetCheck(CParamCouleursListeBtns::IDC_TRIER)->isVisible(), c.affichage);
    // A fresh workstation: 70 by 40, orange with black captions.
    EXPECT_EQ(page->GetApercu()->GetButtonSize(), QSize(70, 40));
    EXPECT_EQ(page->GetApercu()->GetFaceColor(), screen_store::kOrange);
    EXPECT_EQ(page->GetApercu()->GetTextColor(), 0u);
    EXPECT_EQ(page->GetApercu()->text(), ToQString(Chaine(c.pane)));
    if (c.affichage) {
      for (int id : {CParamCouleursListeBtns::IDC_AFFICHER_IMAGE, CParamCouleursListeBtns::IDC_MASQUER_TEXTE,
                     CParamCouleursListeBtns::IDC_TRANSPARENTE, CParamCouleursListeBtns::IDC_AFFICHER_CODE,
                     CParamCouleursListeBtns::IDC_TRIER})
        EXPECT_FALSE(page->GetCheck(id)->isChecked()) << id;
      EXPECT_FALSE(page->GetCheck(CParamCouleursListeBtns::IDC_MASQUER_TEXTE)->isEnabled());
      EXPECT_FALSE(page->GetCheck(CParamCouleursListeBtns::IDC_TRANSPARENTE)->isEnabled());
      page->GetCheck(CParamCouleursListeBtns::IDC_AFFICHER_IMAGE)->click();
      EXPECT_TRUE(page->GetCheck(CParamCouleursListeBtns::IDC_MASQUER_TEXTE)->isEnabled());
    }
    page->GetNavigation()->ChoisirCouleur(0x0000FF);
    page->GetFond1()->ChoisirCouleur(0x00FF00);
    if (c.taille) {
      page->GetLargeur()->selectAll();
      QTest::keyClicks(page->GetLargeur(), "120");
      EXPECT_EQ(page->GetApercu()->GetButtonSize(), QSize(120, 40));
    }
  }
  sheet.accept();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pane);
    const ERegKey cle = screen_store::PaneKey(c.pane);
    EXPECT_EQ(cle["Couleur Fond 1"].Get(0u), 0x00FF00u);
    EXPECT_EQ(cle["Couleur Bouton Navigation"].Exist(), c.navigation);
    EXPECT_EQ(cle["Bouton Largeur"].Get(0u), c.taille ? 120u : 0u);
    EXPECT_EQ(cle["Bouton Hauteur"].Exist(), c.taille);
    EXPECT_EQ(cle["Bouton Couleur"].Get(0u), screen_store::kOrange);
    EXPECT_EQ(cle["Afficher Image"].Exist(), c.affichage);
    if (c.affichage) {
      EXPECT_EQ(cle["Afficher Image"].Get(0u), 1u);
      EXPECT_EQ(cle["Tri Design Article"].Get(9u), 0u);
    }
  }
}

TEST_F(ScreenSettingsPages, ASizeOutOfRangeGivesTheRangeMessageAndKeepsThePreview) {
  CParamCouleurs sheet(Chaine("Paramétrage Ecran"), nullptr, kFonctions);
  sheet.show();
  auto* page = static_cast<CParamCouleursListeBtns*>(sheet.GetPage(kFonctions));
  QLineEdit* largeur = page->GetLargeur();
  largeur->selectAll();
  QTest::keyClicks(largeur, "20");
  ASSERT_EQ(page->GetApercu()->GetButtonSize(), QSize(20, 40));
  const QPoint centre = page->GetApercu()->geometry().center();
  // 201: refused while typing, the preview at its last size.
  EXPECT_TRUE(Avertissement([&] { QTest::keyClick(largeur, '1'); }).contains(QStringLiteral("1 et 200")));
  EXPECT_EQ(page->GetApercu()->GetButtonSize(), QSize(20, 40));
  // Refused again on validation: nothing written, the sheet open on it.
  sheet.GetTabs()->setCurrentIndex(0);
  EXPECT_FALSE(Avertissement([&] { sheet.accept(); }).isEmpty());
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(sheet.GetTabs()->currentIndex(), kFonctions);
  EXPECT_FALSE(screen_store::PaneKey("Fonctions de caisse").Exist());
  // 200 is taken, about the same centre; 101 is too high.
  QTest::keyClick(largeur, Qt::Key_Backspace);
  QTest::keyClick(largeur, '0');
  EXPECT_EQ(page->GetApercu()->GetButtonSize(), QSize(200, 40));
  EXPECT_LE((page->GetApercu()->geometry().center() - centre).manhattanLength(), 1);
  page->GetHauteur()->selectAll();
  EXPECT_TRUE(Avertissement([&] { QTest::keyClicks(page->GetHauteur(), "101"); }).contains(QStringLiteral("1 et 100")));
  EXPECT_EQ(page->GetApercu()->GetButtonSize(), QSize(200, 10));
  QTest::keyClick(page->GetHauteur(), Qt::Key_Backspace);
  sheet.accept();
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_EQ(screen_store::PaneKey("Fonctions de caisse")["Bouton Largeur"].Get(0u), 200u);
  EXPECT_EQ(screen_store::PaneKey("Fonctions de caisse")["Bouton Hauteur"].Get(0u), 10u);
}

TEST_F(ScreenSettingsPages, ThePreviewOpensTheCompactEditorWhoseCancelChangesNothing) {
  CParamCouleurs sheet(Chaine("Paramétrage Ecran"), nullptr, kRayons);
  auto* page = static_cast<CParamCouleursListeBtns*>(sheet.GetPage(kRayons));
  const screen_store::LogFont avant = page->GetApercu()->GetFont();
  OnModal<CParamBtnDlg>(
      [](CParamBtnDlg& editeur) {
        EXPECT_EQ(editeur.windowTitle(), QStringLiteral("Rayons"));
        EXPECT_EQ(editeur.GetApercu()->GetButtonSize(), QSize(70, 40));
        EXPECT_FALSE(Ctl<QComboBox>(&editeur, CParamBtnDlg::IDC_LIEN)->isVisible());
        EXPECT_FALSE(Ctl<QGroupBox>(&editeur, CParamBtnDlg::IDC_GROUPE_IMAGE)->isVisible());
        editeur.ChoisirCouleurFond(0x0000FF);
        editeur.reject();
      },
      [&] { page->GetApercu()->click(); });
  EXPECT_EQ(page->GetApercu()->GetFaceColor(), screen_store::kOrange);
  const screen_store::LogFont apres = page->GetApercu()->GetFont();
  EXPECT_EQ(std::memcmp(&avant, &apres, sizeof avant), 0);
  EXPECT_FALSE(page->IsModified());
  EXPECT_FALSE(sheet.GetApplyButton()->isEnabled());
  OnModal<CParamBtnDlg>(
      [](CParamBtnDlg& editeur) {
        editeur.ChoisirCouleurFond(0x0000FF);
        editeur.accept();
      },
      [&] { page->OnApercu(); });
  EXPECT_EQ(page->GetApercu()->GetFaceColor(), 0x0000FFu);
  EXPECT_TRUE(page->IsModified());
  sheet.accept();
  EXPECT_EQ(screen_store::PaneKey("Rayons")["Bouton Couleur"].Get(0u), 0x0000FFu);
}

// --- the numeric pad --------------------------------------------------------------

TEST_F(ScreenSettingsPages, PadDisplayColoursGoToBothLevelsAndThePadFollows) {
  CParamCouleurs sheet(Chaine("Paramétrage Ecran"), nullptr, kPaveNum);
  auto* page = static_cast<CParamCouleursPaveNum*>(sheet.GetPage(kPaveNum));
  // Fresh: orange keys in black Verdana, the display's own colours, in
  // the system's font.
  EXPECT_STREQ(page->GetChiffre()->GetFont().faceName, "Verdana");
  EXPECT_EQ(page->GetFonction()->GetFaceColor(), screen_store::kOrange);
  EXPECT_EQ(page->GetAfficheur()->GetCadre(), 0x1F61E9u);
  EXPECT_EQ(page->GetAfficheur()->GetFond(), 0x3EA7F7u);
  EXPECT_EQ(page->GetAfficheur()->GetTexte(), 0x80u);
  EXPECT_EQ(page->GetAfficheur()->GetTexteAffiche(), QStringLiteral("123.45"));
  EXPECT_EQ(QString::fromLatin1(page->GetAfficheur()->GetLogFont().faceName), QApplication::font().family());

  page->GetAfficheurFond()->ChoisirCouleur(0x123456);
  EXPECT_EQ(page->GetAfficheur()->GetFond(), 0x123456u);
  sheet.accept();
  const ERegKey pave = screen_store::PaneKey("Pavé numérique");
  EXPECT_EQ(pave["Couleur Afficheur Fond"].Get(0u), 0x123456u);
  EXPECT_EQ(pave.SubKey("Afficheur")["Couleur Afficheur Fond"].Get(0u), 0x123456u);
  EXPECT_EQ(pave.SubKey("Afficheur")["Couleur Afficheur Cadre"].Get(0u), 0x1F61E9u);
  // The sales screen's pad reads the display's own key.
  pave["Couleur Afficheur Fond"].Set(uint32_t(0x654321));
  CPaveNum pad(nullptr);
  EXPECT_EQ(pad.GetCouleursAfficheur().fond, 0x123456u);
}

TEST_F(ScreenSettingsPages, PadEditorsNeverOfferTheSizeAndAnEmptyFaceShowsTheSystemFont) {
  screen_store::LogFont vide;
  vide.height = -20;
  ASSERT_TRUE(screen_store::WriteFont(screen_store::PaneKey("Pavé numérique", "Afficheur"), "Bouton Police", vide));
  CParamCouleurs sheet(Chaine("Paramétrage Ecran"), nullptr, kPaveNum);
  auto* page = static_cast<CParamCouleursPaveNum*>(sheet.GetPage(kPaveNum));
  EXPECT_EQ(QString::fromLatin1(page->GetAfficheur()->GetLogFont().faceName), QApplication::font().family());
  const std::function<void()> ouvrir[] = {[&] { page->GetChiffre()->click(); }, [&] { page->GetFonction()->click(); },
                                          [&] { page->OnAfficheur(); }};
  for (const auto& open : ouvrir) {
    OnModal<CParamBtnDlg>(
        [](CParamBtnDlg& editeur) {
          EXPECT_EQ(editeur.windowTitle(), QStringLiteral("Pavé numérique"));
          EXPECT_FALSE(Ctl<QListWidget>(&editeur, CParamBtnDlg::IDC_TAILLE)->isVisible());
          Ctl<CCouleurBouton>(&editeur, CParamBtnDlg::IDC_COULEUR)->ChoisirCouleur(0x00AA00);
          editeur.accept();
        },
        open);
  }
  EXPECT_EQ(page->GetChiffre()->GetTextColor(), 0x00AA00u);
  EXPECT_EQ(page->GetAfficheur()->GetTexte(), 0x00AA00u);
  sheet.accept();
  EXPECT_EQ(screen_store::PaneKey("Pavé numérique", "Fonctions")["Bouton Couleur Police"].Get(0u), 0x00AA00u);
  EXPECT_EQ(screen_store::PaneKey("Pavé numérique", "Afficheur")["Bouton Couleur Police"].Get(0u), 0x00AA00u);
}

// --- the ticket -------------------------------------------------------------------

TEST_F(ScreenSettingsPages, TicketColoursAreWrittenAllSixOnceOneIsChosen) {
  const ERegKey ticket = screen_store::PaneKey("Ticket");
  {
    CParamCouleurs sheet(Chaine("Paramétrage Ecran"), nullptr, kTicket);
    auto* page = static_cast<CParamCouleursTicket*>(sheet.GetPage(kTicket));
    for (const CParamCouleursTicket::SCouleur& c : CParamCouleursTicket::kCouleurs)
      EXPECT_EQ(page->GetCouleur(c.id)->GetCouleur(), c.defaut) << c.valeur;
    EXPECT_EQ(page->GetCouleur(CParamCouleursTicket::IDC_LIGNE)->GetCouleur(), 0x0986E6u);
    sheet.accept();
    EXPECT_FALSE(ticket.Exist());
  }
  CParamCouleurs sheet(Chaine("Paramétrage Ecran"), nullptr, kTicket);
  auto* page = static_cast<CParamCouleursTicket*>(sheet.GetPage(kTicket));
  page->GetCouleur(CParamCouleursTicket::IDC_ENTETE2)->ChoisirCouleur(0x0000FF);
  ticket["Couleur ligne"].Set(uint32_t(0x111111));
  sheet.GetTabs()->setCurrentIndex(0);
  sheet.GetTabs()->setCurrentIndex(kTicket);
  EXPECT_EQ(page->GetCouleur(CParamCouleursTicket::IDC_ENTETE2)->GetCouleur(), 0x0000FFu);
  EXPECT_EQ(page->GetCouleur(CParamCouleursTicket::IDC_LIGNE)->GetCouleur(), 0x0986E6u);
  sheet.accept();
  EXPECT_EQ(ticket["Couleur En-tête 2"].Get(0u), 0x0000FFu);
  for (const CParamCouleursTicket::SCouleur& c : CParamCouleursTicket::kCouleurs)
    if (c.id != CParamCouleursTicket::IDC_ENTETE2) { EXPECT_EQ(ticket[c.valeur].Get(1u), c.defaut) << c.valeur; }
}

// --- theme names ------------------------------------------------------------------

TEST_F(ScreenSettingsPages, ThemeNamesOutsideTheRulesAreRefused) {
  ASSERT_TRUE(screen_themes::CreerDossier(m_themes.c_str()));
  const Chaine dossier(m_themes.c_str());
  const std::string long64(64, 'a'), long65(65, 'a');
  struct Case {
    std::string nom;
    bool valide;
  } cases[] = {{"", false},          {"../x", false},    {"a/b", false},       {long65, false}, {"a\\b", false},
               {".", false},         {"..", false},      {"a\x01" "b", false}, {"CON", false},  {"nul.txt", false},
               {"COM1", false},      {long64, true},     {"Soir d'été", true}, {"..x", true},   {"console", true}};
  for (const Case& c : cases) {
    const Chaine nom(c.nom.c_str());
    EXPECT_EQ(screen_themes::NomValide(nom), c.valide) << c.nom;
    EXPECT_EQ(!screen_themes::FichierTheme(dossier, nom).IsEmpty(), c.valide) << c.nom;
    EXPECT_EQ(!screen_themes::FichierBoutons(dossier, nom).IsEmpty(), c.valide) << c.nom;
  }
  // A link of the folder that leads out of it names no theme.
  fs::create_symlink(m_folder + "/dehors.theme", m_themes + "/lien.theme");
  EXPECT_TRUE(screen_themes::FichierTheme(dossier, "lien").IsEmpty());
  EXPECT_FALSE(screen_themes::FichierBoutons(dossier, "lien").IsEmpty());

  // The dialog refuses them and keeps its place; nothing is written anywhere.
  CParamCouleursTheme page(Ecran());
  for (const std::string& nom : {std::string(), std::string("../x"), std::string("a/b"), long65}) {
    EMessageRecorder messages;
    OnModal<CParamCouleursThemeEnreg>(
        [&](CParamCouleursThemeEnreg& dlg) {
          dlg.GetCombo()->setEditText(QString::fromStdString(nom));
          dlg.accept();
          EXPECT_TRUE(dlg.isVisible()) << nom;
          dlg.reject();
        },
        [&] { page.OnEnregistrerSous(); });
    EXPECT_EQ(messages.Messages().size(), 1u) << nom;
  }
  EXPECT_FALSE(fs::exists(m_folder + "/x.theme"));
  EXPECT_FALSE(fs::exists(m_folder + "/boutons ../x.xml"));
  size_t fichiers = 0;
  for (auto it = fs::recursive_directory_iterator(m_folder); it != fs::recursive_directory_iterator(); ++it)
    if (it->path().extension() == ".theme" || it->path().extension() == ".xml") ++fichiers;
  EXPECT_EQ(fichiers, 1u);  // the link alone
}

// --- themes -----------------------------------------------------------------------

TEST_F(ScreenSettingsPages, TheFolderIsMadeAndAThemeSavedIsListedInOrder) {
  ASSERT_FALSE(fs::exists(m_themes));
  CParamCouleurs sheet(Chaine("Paramétrage Ecran"), nullptr, kThemes, {}, Ecran());
  auto* page = static_cast<CParamCouleursTheme*>(sheet.GetPage(kThemes));
  EXPECT_EQ(sheet.GetTabs()->tabText(kThemes), QStringLiteral("Thèmes"));
  EXPECT_TRUE(fs::is_directory(m_themes));
  EXPECT_EQ(page->GetCombo()->count(), 0);
  EXPECT_FALSE(page->GetSupprimer()->isEnabled());
  // Validating without a choice changes nothing.
  screen_store::PaneKey("Ticket")["Couleur ligne"].Set(uint32_t(0x111111));
  sheet.Appliquer();
  EXPECT_EQ(screen_store::PaneKey("Ticket")["Couleur ligne"].Get(0u), 0x111111u);

  for (const char* nom : {"soir", "Matin", "midi"}) Enregistrer(*page, nom);
  EXPECT_EQ(page->GetCombo()->currentText(), QStringLiteral("midi"));
  EXPECT_TRUE(page->GetSupprimer()->isEnabled());
  EXPECT_FALSE(page->IsModified());
  QStringList noms;
  for (int i = 0; i < page->GetCombo()->count(); ++i) noms << page->GetCombo()->itemText(i);
  EXPECT_EQ(noms, (QStringList{"Matin", "midi", "soir"}));
  const std::vector<Chaine> liste = screen_themes::Lister(m_themes.c_str());
  ASSERT_EQ(liste.size(), 3u);
  EXPECT_STREQ(liste[0], "Matin");
  // The file holds the export text of both trees.
  const std::string texte = Lire(m_themes + "/soir.theme");
  EXPECT_EQ(texte, std::string(ERegKey("Ecran de Ventes").AsRegFile().GetString()) +
                       ERegKey("DockingPaneLayouts\\EditorLayout").AsRegFile().GetString());
  EXPECT_TRUE(fs::exists(m_themes + "/boutons soir.xml"));

  // A name taken: No keeps the dialog, Yes replaces.
  EMessageRecorder messages;
  messages.QueueAnswer(EAppServices::kTaskButtonNo);
  messages.QueueAnswer(EAppServices::kTaskButtonYes);
  screen_store::PaneKey("Ticket")["Couleur ligne"].Set(uint32_t(0x222222));
  OnModal<CParamCouleursThemeEnreg>(
      [&](CParamCouleursThemeEnreg& dlg) {
        dlg.GetCombo()->setEditText(QStringLiteral("soir"));
        dlg.accept();
        EXPECT_TRUE(dlg.isVisible());
        dlg.accept();
        EXPECT_FALSE(dlg.isVisible());
      },
      [&] { page->OnEnregistrerSous(); });
  EXPECT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(Lire(m_themes + "/soir.theme"), std::string(ERegKey("Ecran de Ventes").AsRegFile().GetString()) +
                                                ERegKey("DockingPaneLayouts\\EditorLayout").AsRegFile().GetString());
}

TEST_F(ScreenSettingsPages, ABannerPictureFromElsewhereIsCopiedAndNeverOverAnother) {
  ASSERT_TRUE(screen_themes::CreerDossier(m_themes.c_str()));
  fs::create_directories(m_folder + "/ailleurs");
  const std::string image = m_folder + "/ailleurs/logo.png";
  QImage rouge(8, 4, QImage::Format_RGB32);
  rouge.fill(Qt::red);
  rouge.save(QString::fromStdString(image), "PNG");
  // Another theme's picture of the same name.
  QImage bleu(3, 3, QImage::Format_RGB32);
  bleu.fill(Qt::blue);
  bleu.save(QString::fromStdString(m_themes + "/logo.png"), "PNG");
  const std::string autre = Lire(m_themes + "/logo.png");
  const ERegKey bandeau = screen_store::PaneKey("Bandeau");
  bandeau["Fichier image"].Set(Chaine(image.c_str()));

  CParamCouleursTheme page(Ecran());
  Enregistrer(page, "Vitrine");
  EXPECT_EQ(Lire(m_themes + "/logo.png"), autre);
  EXPECT_EQ(QImage(QString::fromStdString(m_themes + "/logo (1).png")).size(), QSize(8, 4));
  EXPECT_STREQ(bandeau["Fichier image"].Get(Chaine()), "logo (1).png");
  EXPECT_NE(Lire(m_themes + "/Vitrine.theme").find("logo (1).png"), std::string::npos);
  EXPECT_EQ(std::string(CBandeau::GetFichierImage(true).GetString()), m_themes + "/logo (1).png");

  // A picture that does not decode: no copy, no theme, the reason said.
  std::ofstream(m_folder + "/ailleurs/faux.png") << "not a picture";
  bandeau["Fichier image"].Set(Chaine((m_folder + "/ailleurs/faux.png").c_str()));
  EMessageRecorder messages;
  Enregistrer(page, "Faux");
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_FALSE(fs::exists(m_themes + "/Faux.theme"));
  EXPECT_FALSE(fs::exists(m_themes + "/faux.png"));
}

TEST_F(ScreenSettingsPages, AppliedThemeReplacesTheSettingsAndThePadsWhichAreKeptAsOld) {
  m_boutons.Load(m_ecranBoutons.c_str());
  Bouton("4569");
  ASSERT_TRUE(m_boutons.Save(true, m_ecranBoutons.c_str()));
  const ERegKey ticket = screen_store::PaneKey("Ticket");
  ticket["Couleur ligne"].Set(uint32_t(0x111111));
  ERegKey("DockingPaneLayouts\\EditorLayout")["State"].Set("disposition", 11);
  {
    CParamCouleursTheme page(Ecran());
    Enregistrer(page, "Jour");
  }
  const std::string boutonsJour = Lire(m_themes + "/boutons Jour.xml");
  ASSERT_NE(boutonsJour.find("4569"), std::string::npos);
  // The screen moves on: other colours, another layout, other buttons.
  ticket["Couleur ligne"].Set(uint32_t(0x222222));
  screen_store::PaneKey("Rayons")["Bouton Largeur"].Set(uint32_t(99));
  ERegKey("DockingPaneLayouts\\EditorLayout").Delete();
  Bouton("4563");
  ASSERT_TRUE(m_boutons.Save(true, m_ecranBoutons.c_str()));
  const std::string boutonsEcran = Lire(m_ecranBoutons);

  CParamCouleurs sheet(Chaine("Paramétrage Ecran"), nullptr, kTicket, {}, Ecran());
  // A colour of the ticket page chosen in the same validation: the theme wins.
  static_cast<CParamCouleursTicket*>(sheet.GetPage(kTicket))->GetCouleur(CParamCouleursTicket::IDC_LIGNE)->ChoisirCouleur(0x333333);
  sheet.GetTabs()->setCurrentIndex(kThemes);
  auto* page = static_cast<CParamCouleursTheme*>(sheet.GetPage(kThemes));
  Choisir(*page, "Jour");
  EXPECT_TRUE(page->GetSupprimer()->isEnabled());
  EXPECT_TRUE(sheet.GetApplyButton()->isEnabled());
  sheet.accept();
  EXPECT_EQ(ticket["Couleur ligne"].Get(0u), 0x111111u);
  EXPECT_FALSE(screen_store::PaneKey("Rayons")["Bouton Largeur"].Exist());
  EXPECT_TRUE(ERegKey("DockingPaneLayouts\\EditorLayout")["State"].Exist());
  EXPECT_EQ(Lire(m_ecranBoutons).find("4563"), std::string::npos);
  EXPECT_EQ(Lire(m_folder + "/affichage001.old"), boutonsEcran);
  EXPECT_EQ(m_recharges, 1);
  EXPECT_EQ(m_boutons.HolderDivers().Size(), 1);

  // A theme saved without a button file: the screen's file goes, kept as
  // ".old".
  fs::remove(m_themes + "/boutons Jour.xml");
  const std::string avant = Lire(m_ecranBoutons);
  CParamCouleursTheme encore(Ecran());
  EXPECT_TRUE(encore.AppliquerTheme("Jour"));
  EXPECT_FALSE(fs::exists(m_ecranBoutons));
  EXPECT_EQ(Lire(m_folder + "/affichage001.old"), avant);
}

TEST_F(ScreenSettingsPages, ADamagedThemeChangesNothingAndSaysWhich) {
  screen_store::LogFont police;
  std::strcpy(police.faceName, "Verdana");
  screen_store::WriteFont(screen_store::PaneKey("Rayons"), "Bouton Police", police);
  screen_store::PaneKey("Ticket")["Couleur ligne"].Set(uint32_t(0x111111));
  m_boutons.Load(m_ecranBoutons.c_str());
  Bouton("4569");
  ASSERT_TRUE(m_boutons.Save(true, m_ecranBoutons.c_str()));
  CParamCouleursTheme page(Ecran());
  Enregistrer(page, "Coupe");
  Enregistrer(page, "Boutons");
  // One theme cut in the middle of a value, the other's button file.
  const std::string theme = m_themes + "/Coupe.theme";
  const std::string texte = Lire(theme);
  const size_t coupe = texte.find("Bouton Police");
  ASSERT_NE(coupe, std::string::npos);
  std::ofstream(theme, std::ios::binary | std::ios::trunc) << texte.substr(0, coupe + 40);
  const std::string boutons = m_themes + "/boutons Boutons.xml";
  const std::string xml = Lire(boutons);
  std::ofstream(boutons, std::ios::binary | std::ios::trunc) << xml.substr(0, xml.size() / 2);

  screen_store::PaneKey("Ticket")["Couleur ligne"].Set(uint32_t(0x222222));
  const std::string magasin = Lire(ERegKey("Ecran de Ventes").GetStoreFile().GetString());
  const std::string ecran = Lire(m_ecranBoutons);
  for (const char* nom : {"Coupe", "Boutons"}) {
    SCOPED_TRACE(nom);
    EMessageRecorder messages;
    CParamCouleurs sheet(Chaine("Paramétrage Ecran"), nullptr, kThemes, {}, Ecran());
    auto* themes = static_cast<CParamCouleursTheme*>(sheet.GetPage(kThemes));
    Choisir(*themes, nom);
    sheet.accept();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(ToQString(messages.Messages()[0].instruction + messages.Messages()[0].content).indexOf(ToQString(Chaine(nom))), -1);
    EXPECT_EQ(screen_store::PaneKey("Ticket")["Couleur ligne"].Get(0u), 0x222222u);
    EXPECT_EQ(Lire(ERegKey("Ecran de Ventes").GetStoreFile().GetString()), magasin);
    EXPECT_EQ(Lire(m_ecranBoutons), ecran);
    EXPECT_FALSE(fs::exists(m_folder + "/affichage001.old"));
    EXPECT_EQ(m_recharges, 0);
  }
}

TEST_F(ScreenSettingsPages, DeletingRemovesTheThemeFileOnlyAndASaveOfThatNameReplacesItsButtons) {
  m_boutons.Load(m_ecranBoutons.c_str());
  Bouton("4569");
  CParamCouleurs sheet(Chaine("Paramétrage Ecran"), nullptr, kThemes, {}, Ecran());
  auto* page = static_cast<CParamCouleursTheme*>(sheet.GetPage(kThemes));
  Enregistrer(*page, "Hiver");
  Enregistrer(*page, "Été");
  Choisir(*page, "Hiver");
  EMessageRecorder messages;
  messages.QueueAnswer(EAppServices::kTaskButtonNo);
  page->OnSupprimer();
  EXPECT_TRUE(fs::exists(m_themes + "/Hiver.theme"));
  messages.QueueAnswer(EAppServices::kTaskButtonYes);
  page->GetSupprimer()->click();
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_NE(ToQString(messages.Messages()[1].instruction + messages.Messages()[1].content).indexOf(QStringLiteral("\"Hiver\"")), -1);
  EXPECT_FALSE(fs::exists(m_themes + "/Hiver.theme"));
  EXPECT_TRUE(fs::exists(m_themes + "/boutons Hiver.xml"));
  EXPECT_EQ(page->GetCombo()->count(), 1);
  EXPECT_EQ(page->GetCombo()->currentText(), QString());
  // Validating now applies nothing.
  screen_store::PaneKey("Ticket")["Couleur ligne"].Set(uint32_t(0x444444));
  sheet.Appliquer();
  EXPECT_EQ(screen_store::PaneKey("Ticket")["Couleur ligne"].Get(0u), 0x444444u);
  EXPECT_EQ(m_recharges, 0);

  // A new "Hiver": its own buttons, not the old ones.
  m_boutons.HolderDivers().RemoveAll();
  Bouton("4563");
  Enregistrer(*page, "Hiver");
  const std::string nouveaux = Lire(m_themes + "/boutons Hiver.xml");
  EXPECT_NE(nouveaux.find("4563"), std::string::npos);
  EXPECT_EQ(nouveaux.find("4569"), std::string::npos);
}

}  // namespace ScreenSettingsPagesTest
