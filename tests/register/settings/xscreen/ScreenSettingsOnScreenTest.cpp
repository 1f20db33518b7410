// The register's screen settings on a real X server at the register's
// screen sizes (tools/x-screens.sh), driven by clicks and keys: the sheet
// fits the screen, its tabs lead to the keyboard page whose test zone takes
// the focus, and OK closes it; the button editor fits, its picture choices
// enable the file edit, and Annuler closes it; the function-key editor
// fits, a function clicked and "Ajouter" clicked puts it on the pad. The
// button pane, numeric pad and themes pages: reached by their tabs, a size
// typed out of range brings the range message, which Return closes, and a
// theme saved through "Enregistrer sous..." by its name typed and Return.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QComboBox>
#include <QCheckBox>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "register/settings/CFichierBoutons.h"
#include "register/settings/screen/CParamBtnDlg.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "register/settings/screen/CParamCouleurs.h"
#include "register/settings/screen/CParamCouleursBoutons.h"
#include "register/settings/screen/CParamCouleursTheme.h"
#include "register/settings/screen/CParamDivers.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/touch/TactileControls.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/register/touch/xscreen/OnScreen.h"

namespace ScreenSettingsOnScreenTest {

void Clic(QWidget* widget, QPoint at) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  QTest::qWait(80);
}
void Clic(QWidget* widget) { Clic(widget, widget->rect().center()); }

// Whether `w` is shown and wholly inside `area`.
bool Dedans(const QRect& area, QWidget* w) {
  return w && w->isVisible() && area.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
}

template <class W>
W* Ctl(QWidget* parent, int id) {
  return parent->findChild<W*>(QStringLiteral("ctl%1").arg(id));
}

void Montrer(QWidget& w) {
  w.show();
  if (!QTest::qWaitForWindowExposed(&w, 2000)) w.activateWindow();
  QTest::qWait(100);
}

TEST(ScreenSettingsOnScreen, SheetAndEditorsByClicks) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen onScreen(display);
  CompanyDossier dossier;
  const QRect ecran = QApplication::primaryScreen()->availableGeometry();

  // The sheet: inside the screen, the keyboard page by its tab, its test
  // zone focused by a click, OK.
  {
    CParamCouleurs sheet(Chaine("Paramétrage Ecran"), nullptr);
    Montrer(sheet);
    EXPECT_TRUE(Dedans(ecran, &sheet)) << sheet.frameGeometry().width() << "x" << sheet.frameGeometry().height();
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Paramétrage Ecran"));
    QTabBar* onglets = sheet.GetTabs()->tabBar();
    EXPECT_EQ(onglets->tabText(0), QStringLiteral("Bandeau"));
    Clic(onglets, onglets->tabRect(3).center());
    ASSERT_EQ(sheet.GetTabs()->currentIndex(), 3);
    auto* clavier = static_cast<CParamCouleursClavierVisuel*>(sheet.GetPage(3));
    EXPECT_TRUE(Dedans(ecran, clavier->GetApercu()));
    Clic(clavier->GetTest());
    EXPECT_TRUE(clavier->GetTest()->hasFocus());
    QTest::keyClicks(clavier->GetTest(), "abc");
    EXPECT_EQ(clavier->GetTest()->text(), QStringLiteral("abc"));
    // Nothing changed yet: Appliquer stays grey.
    EXPECT_FALSE(sheet.GetApplyButton()->isEnabled());
    Clic(onglets, onglets->tabRect(0).center());
    auto* bandeau = static_cast<CParamCouleursBandeau*>(sheet.GetPage(0));
    Clic(bandeau->GetPosition());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(80);
    EXPECT_TRUE(sheet.GetApplyButton()->isEnabled());
    Clic(sheet.findChild<QPushButton*>(QStringLiteral("ctl1")));
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
  }

  // The button editor with its link and picture groups.
  {
    CParamBtnDlg editeur(nullptr, nullptr);
    editeur.m_titre = editeur.m_texte = "Mode de règlement 1";
    editeur.m_groupeImage = true;
    editeur.m_largeur = 160;
    editeur.m_hauteur = 60;
    Montrer(editeur);
    EXPECT_TRUE(Dedans(ecran, &editeur)) << editeur.height();
    for (int id : {int(CParamBtnDlg::IDC_FACE), int(CParamBtnDlg::IDC_TAILLE), int(CParamBtnDlg::IDC_LIEN),
                   int(CParamBtnDlg::IDC_GROUPE_IMAGE), 1, 2})
      EXPECT_TRUE(Dedans(ecran, Ctl<QWidget>(&editeur, id))) << id;
    EXPECT_TRUE(Dedans(ecran, editeur.GetApercu()));
    EXPECT_EQ(editeur.GetApercu()->GetButtonSize(), QSize(160, 60));
    auto* fichier = Ctl<QLineEdit>(&editeur, CParamBtnDlg::IDC_FICHIER);
    EXPECT_FALSE(fichier->isEnabled());
    auto* suivante = Ctl<QRadioButton>(&editeur, CParamBtnDlg::IDC_IMAGE_SUIVANTE);
    Clic(suivante, QPoint(8, suivante->height() / 2));
    EXPECT_TRUE(suivante->isChecked());
    EXPECT_TRUE(fichier->isEnabled());
    auto* aucune = Ctl<QRadioButton>(&editeur, CParamBtnDlg::IDC_AUCUNE_IMAGE);
    Clic(aucune, QPoint(8, aucune->height() / 2));
    EXPECT_FALSE(fichier->isEnabled());
    Clic(Ctl<QWidget>(&editeur, 2));
    EXPECT_FALSE(editeur.isVisible());
    EXPECT_EQ(editeur.result(), QDialog::Rejected);
    EXPECT_TRUE(editeur.m_imageAffichee);
  }

  // The function-key editor: a function clicked, "Ajouter", Valider.
  {
    CFichierBoutons fichier;
    fichier.Load(Chaine((dossier.Folder() + "/affichage001.xml").c_str()));
    CParamDivers dlg(fichier, nullptr);
    Montrer(dlg);
    EXPECT_TRUE(Dedans(ecran, &dlg));
    for (int id : {int(CParamDivers::IDC_FONCTIONS), int(CParamDivers::IDC_BOUTONS), int(CParamDivers::IDC_AJOUTER),
                   int(CParamDivers::IDC_TOUT_BOUTONS), 1, 2})
      EXPECT_TRUE(Dedans(ecran, Ctl<QWidget>(&dlg, id))) << id;
    QListWidget* fonctions = dlg.GetFonctions();
    QListWidgetItem* formation = nullptr;
    for (int i = 0; i < fonctions->count(); ++i)
      if (fonctions->item(i)->data(Qt::UserRole).toInt() == 5526) formation = fonctions->item(i);
    ASSERT_TRUE(formation);
    fonctions->scrollToItem(formation);
    QTest::qWait(50);
    Clic(fonctions->viewport(), fonctions->visualItemRect(formation).center());
    auto* ajouter = Ctl<CHoverButtonEx>(&dlg, CParamDivers::IDC_AJOUTER);
    EXPECT_TRUE(ajouter->isEnabled());
    Clic(ajouter);
    EXPECT_EQ(dlg.GetBoutons()->count(), 36);
    EXPECT_FALSE(ajouter->isEnabled());
    Clic(Ctl<QWidget>(&dlg, 1));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(fichier.HolderDivers().Size(), 36);
  }
}

// Runs `step` on the modal window that shows while `act` runs; true when
// one showed.
bool SurModale(const std::function<void()>& act, const std::function<void(QWidget*)>& step) {
  bool vu = false;
  auto* minuteur = new QTimer;
  minuteur->setInterval(20);
  QObject::connect(minuteur, &QTimer::timeout, [&, minuteur] {
    QWidget* modale = QApplication::activeModalWidget();
    if (!modale || !modale->isVisible()) return;
    minuteur->stop();
    vu = true;
    QTest::qWait(100);
    step(modale);
  });
  minuteur->start();
  act();
  QTest::qWait(100);
  minuteur->stop();
  delete minuteur;
  return vu;
}

// The tab `index` of the sheet, by a click once it is in view (the
// arrows of the bar scroll it there when the tabs do not all fit).
void Onglet(CParamCouleurs& sheet, int index) {
  QTabBar* barre = sheet.GetTabs()->tabBar();
  for (int essai = 0; essai < 12 && !barre->rect().contains(barre->tabRect(index)); ++essai) {
    QTest::keyClick(barre, index > barre->currentIndex() ? Qt::Key_Right : Qt::Key_Left);
    QTest::qWait(50);
  }
  Clic(barre, barre->tabRect(index).center());
}

TEST(ScreenSettingsOnScreen, PanePagesAndThemesByClicks) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen onScreen(display);
  const std::string programme = std::string(std::getenv("TRALON_SETTINGS_ROOT")) + "/programme";
  std::filesystem::create_directories(programme);
  SpecialZelkPath::Set(12, Chaine(programme.c_str()));
  SpecialZelkPath::AddRule("Themes", 12, "Themes");
  const QRect ecran = QApplication::primaryScreen()->availableGeometry();

  CParamCouleurs sheet(Chaine("Paramétrage Ecran"), nullptr);
  Montrer(sheet);
  EXPECT_TRUE(Dedans(ecran, &sheet));

  // "Articles": its preview and checks on the screen; 150 typed is taken,
  // 201 brings the range message and the preview keeps its width.
  Onglet(sheet, 7);
  ASSERT_EQ(sheet.GetTabs()->currentIndex(), 7);
  auto* articles = static_cast<CParamCouleursListeBtns*>(sheet.GetPage(7));
  EXPECT_EQ(sheet.GetTabs()->tabText(7), QStringLiteral("Articles"));
  EXPECT_TRUE(Dedans(ecran, articles->GetApercu()));
  QCheckBox* image = articles->GetCheck(CParamCouleursListeBtns::IDC_AFFICHER_IMAGE);
  QCheckBox* masquer = articles->GetCheck(CParamCouleursListeBtns::IDC_MASQUER_TEXTE);
  for (QWidget* w : std::initializer_list<QWidget*>{image, masquer, articles->GetCheck(CParamCouleursListeBtns::IDC_TRIER),
                                                    articles->GetLargeur(), articles->GetHauteur()})
    EXPECT_TRUE(Dedans(ecran, w)) << w->objectName().toStdString();
  EXPECT_FALSE(masquer->isEnabled());
  Clic(image, QPoint(8, image->height() / 2));
  EXPECT_TRUE(masquer->isEnabled());
  Clic(articles->GetLargeur());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), "150");
  EXPECT_EQ(articles->GetApercu()->GetButtonSize(), QSize(150, 40));
  EXPECT_TRUE(Dedans(ecran, articles->GetApercu()));
  Clic(articles->GetHauteur());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
  QString message;
  EXPECT_TRUE(SurModale([] { QTest::keyClick(QApplication::focusWidget(), '0'); },
                        [&](QWidget* modale) {
                          EXPECT_TRUE(Dedans(ecran, modale));
                          if (auto* box = qobject_cast<QMessageBox*>(modale)) message = box->text();
                          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                        }));
  EXPECT_TRUE(message.contains(QStringLiteral("1 et 100"))) << message.toStdString();
  EXPECT_EQ(articles->GetApercu()->GetButtonSize(), QSize(150, 40));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);

  // "Pavé Numérique": both keys and the display in view.
  Onglet(sheet, 1);
  auto* pave = static_cast<CParamCouleursPaveNum*>(sheet.GetPage(1));
  for (QWidget* w : std::initializer_list<QWidget*>{pave->GetChiffre(), pave->GetFonction(), pave->GetAfficheur()})
    EXPECT_TRUE(Dedans(ecran, w)) << w->objectName().toStdString();

  // "Thèmes": a theme saved by its name typed and Return, then chosen.
  Onglet(sheet, 9);
  ASSERT_EQ(sheet.GetTabs()->currentIndex(), 9);
  auto* themes = static_cast<CParamCouleursTheme*>(sheet.GetPage(9));
  EXPECT_FALSE(themes->GetSupprimer()->isEnabled());
  auto* enregistrer = Ctl<QPushButton>(themes, CParamCouleursTheme::IDC_ENREGISTRER);
  EXPECT_TRUE(Dedans(ecran, enregistrer));
  EXPECT_TRUE(SurModale([&] { Clic(enregistrer); },
                        [&](QWidget* modale) {
                          EXPECT_EQ(modale->windowTitle(), QStringLiteral("Enregistrer sous..."));
                          EXPECT_TRUE(Dedans(ecran, modale));
                          auto* nom = Ctl<QComboBox>(modale, CParamCouleursThemeEnreg::IDC_NOM);
                          Clic(nom);
                          QTest::keyClicks(QApplication::focusWidget(), "Soir");
                          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                        }));
  EXPECT_TRUE(std::filesystem::exists(programme + "/Themes/Soir.theme"));
  EXPECT_EQ(themes->GetCombo()->currentText(), QStringLiteral("Soir"));
  EXPECT_TRUE(themes->GetSupprimer()->isEnabled());
  Clic(sheet.findChild<QPushButton*>(QStringLiteral("ctl1")));
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  // The size typed was written with the articles page.
  EXPECT_EQ(screen_store::PaneKey("Articles")["Bouton Largeur"].Get(0u), 150u);
  SpecialZelkPath::Reset();
}

}  // namespace ScreenSettingsOnScreenTest
