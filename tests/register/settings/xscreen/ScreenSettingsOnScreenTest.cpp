// The register's screen settings on a real X server at the register's
// screen sizes (tools/x-screens.sh), driven by clicks and keys: the sheet
// fits the screen, its tabs lead to the keyboard page whose test zone takes
// the focus, and OK closes it; the button editor fits, its picture choices
// enable the file edit, and Annuler closes it; the function-key editor
// fits, a function clicked and "Ajouter" clicked puts it on the pad.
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
#include <filesystem>

#include "register/settings/CFichierBoutons.h"
#include "register/settings/screen/CParamBtnDlg.h"
#include "register/settings/screen/CParamCouleurs.h"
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

}  // namespace ScreenSettingsOnScreenTest
