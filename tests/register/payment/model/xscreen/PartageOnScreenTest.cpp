// The bill split on a real X server at the register's screen sizes
// (tools/x-screens.sh), opened by touching the payment dialog's "Partage":
// it fits the screen with its controls inside it, its grids show the
// units with their captions whole, and touches on a unit, "Partage
// Produit", the page keys and "Annuler" do what a cashier expects.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "register/payment/CPartageNoteDlg.h"
#include "register/payment/CReglementsDlg.h"
#include "tests/register/payment/model/PaymentFixture.h"
#include "tests/register/touch/xscreen/OnScreen.h"

namespace PartageOnScreenTest {

class PartageOnScreen : public PaymentTest {
 protected:
  static void SetUpTestSuite() {
    if (!ScreenDisplay().empty()) ecran = new OnScreen(ScreenDisplay());
  }
  static void TearDownTestSuite() {
    delete ecran;
    ecran = nullptr;
  }
  void SetUp() override {
    if (!ecran) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
    PaymentTest::SetUp();
    ASSERT_NE(ticket->AjouterArticle("A10", 0, false, 0, 0, 2, 0), nullptr);
    AjouterMode("CV", "Chèque vacances", CModeRegl::natChequeVacances);
    AjouterMode("VIR", "Virement", CModeRegl::natVirement);
  }
  void TearDown() override { CPartageNoteDlg::SetNombrePartage({}); }
  static void Toucher(QWidget* bouton) {
    ASSERT_NE(bouton, nullptr);
    ASSERT_TRUE(bouton->isVisible() && bouton->isEnabled()) << bouton->objectName().toStdString();
    QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->rect().center());
    QTest::qWait(30);
  }
  static void ToucherUnite(CPartageNoteDlg& d, int ligne) {
    QTreeView* grille = d.GetUnites();
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualRect(grille->model()->index(ligne, 0)).center());
    QTest::qWait(30);
  }
  static void VerifierAspect(CPartageNoteDlg& d) {
    const QRect screen = ecran->App().primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(d.frameGeometry())) << ScreenSize();
    for (QWidget* enfant : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (enfant->isVisible()) {
        EXPECT_TRUE(d.ClientRect().contains(enfant->geometry())) << enfant->objectName().toStdString();
      }
    }
    for (CHoverButtonEx* bouton : d.findChildren<CHoverButtonEx*>()) {
      if (bouton->isVisible()) {
        EXPECT_GE(bouton->height(), 30) << bouton->objectName().toStdString();
        EXPECT_LE(bouton->fontMetrics().horizontalAdvance(bouton->text()), bouton->width())
            << bouton->objectName().toStdString();
      }
    }
    // Each unit's label and amount whole in its cell, pictures' room kept.
    QTreeView* grille = d.GetUnites();
    for (int c = 0; c < 2; ++c) {
      const QModelIndex i = grille->model()->index(0, c);
      const QRect cellule = CXTPReportPartagePaintManager::RectangleTexte(grille->visualRect(i));
      EXPECT_LE(grille->fontMetrics().horizontalAdvance(i.data().toString()), cellule.width()) << c;
      EXPECT_LE(cellule.top() + grille->fontMetrics().height(), grille->visualRect(i).bottom() + 1) << c;
    }
    EXPECT_GE(grille->visualRect(grille->model()->index(0, 0)).height(), 32);
    EXPECT_FALSE(d.GetParties()->header()->isHidden());
    if (::testing::Test::HasFailure() || std::getenv("TRALON_KEEP_SHOTS")) {
      const QPoint at = d.mapToGlobal(QPoint(0, 0));
      ecran->App().primaryScreen()->grabWindow(0, at.x(), at.y(), d.width(), d.height()).save(
          QStringLiteral("/tmp/partage-%1.png").arg(QString::fromStdString(ScreenSize())));
    }
  }

  static OnScreen* ecran;
};
OnScreen* PartageOnScreen::ecran = nullptr;

TEST_F(PartageOnScreen, TheSplitOpenedAndWorkedByTouch) {
  const QRect screen = ecran->App().primaryScreen()->availableGeometry();
  int demandes = 0;
  CPartageNoteDlg::SetNombrePartage([&demandes](uint8_t, const Chaine&, QWidget*, int& nombre) {
    ++demandes;
    nombre = 2;
    return true;
  });
  CReglementsDlg::Contexte contexte;
  contexte.settings = &settings;
  contexte.hote = &hote;
  contexte.terminal = [] { return nullptr; };
  contexte.scanner = [] { return nullptr; };
  CReglementsDlg reglements(ticket->GetPiece(), contexte);
  reglements.GetModele().m_strDevise = "EUR";
  reglements.move(screen.center() - QPoint(reglements.width() / 2, reglements.height() / 2));
  reglements.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&reglements));

  bool fait = false;
  auto travailler = [&](CPartageNoteDlg* d) {
    d->move(screen.center() - QPoint(d->width() / 2, d->height() / 2));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    ASSERT_TRUE(QTest::qWaitFor([d] { return d->GetUnites()->isVisible(); }, 2000));
    QTest::qWait(200);
    VerifierAspect(*d);
    CPartageListe& unites = d->GetModele().Unites();
    ASSERT_EQ(unites.GetSize(), 3);
    EXPECT_FALSE(d->Bouton(CPartageNoteDlg::IDC_PARTAGE_PRODUIT)->isEnabled());
    EXPECT_FALSE(d->Bouton(1)->isEnabled());
    // A unit touched is marked and may be shared.
    ToucherUnite(*d, 1);
    EXPECT_TRUE(unites.Get(1)->m_bMarque);
    Toucher(d->Bouton(CPartageNoteDlg::IDC_PARTAGE_PRODUIT));
    EXPECT_EQ(demandes, 1);
    ASSERT_EQ(unites.GetSize(), 4);
    EXPECT_DOUBLE_EQ(unites.Get(2)->GetMontant(), 5);
    // The second page of modes and back.
    Toucher(d->Bouton(CPartageNoteDlg::IDC_PAGE_SUIVANTE));
    EXPECT_TRUE(d->Bouton(CPartageNoteDlg::IDC_PAGE_PRECEDENTE)->isVisible());
    EXPECT_FALSE(d->Bouton(CPartageNoteDlg::IDC_PAGE_SUIVANTE)->isVisible());
    Toucher(d->Bouton(CPartageNoteDlg::IDC_PAGE_PRECEDENTE));
    EXPECT_TRUE(d->Bouton(CPartageNoteDlg::IDC_PAGE_SUIVANTE)->isVisible());
    Toucher(d->Bouton(2));
    fait = true;
  };
  QTimer::singleShot(100, [&] {
    auto* d = qobject_cast<CPartageNoteDlg*>(QApplication::activeModalWidget());
    if (!d) return;
    travailler(d);
    // A failed check leaves no dialog waiting.
    if (d->isVisible()) d->reject();
  });
  Toucher(reglements.Bouton(CReglementsDlg::IDC_PARTAGE));
  EXPECT_TRUE(fait);
  // Cancelled: nothing came back to the payment dialog.
  EXPECT_TRUE(reglements.GetModele().GetReglements().empty());
  EXPECT_TRUE(reglements.isVisible());
  reglements.reject();
}

}  // namespace PartageOnScreenTest
