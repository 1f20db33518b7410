// The bill split on a real X server at the register's screen sizes
// (tools/x-screens.sh), opened by touching the payment dialog's "Partage":
// it fits the screen with its controls inside it, its grids show the
// units with their captions whole, and touches on a unit, "Partage
// Produit", the page keys and "Annuler" do what a cashier expects; a
// table's bill is split between two payers and paid by touch alone, the
// second payer with several payments, and the payment dialog receives the
// payments.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "register/payment/CMultiReglementPartageNote.h"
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

  // The payment dialog over the ticket, in the middle of the screen.
  std::unique_ptr<CReglementsDlg> OuvrirReglements() {
    CReglementsDlg::Contexte contexte;
    contexte.settings = &settings;
    contexte.hote = &hote;
    contexte.terminal = [] { return nullptr; };
    contexte.scanner = [] { return nullptr; };
    auto reglements = std::make_unique<CReglementsDlg>(ticket->GetPiece(), contexte);
    reglements->GetModele().m_strDevise = "EUR";
    const QRect screen = ecran->App().primaryScreen()->availableGeometry();
    reglements->move(screen.center() - QPoint(reglements->width() / 2, reglements->height() / 2));
    reglements->open();
    return reglements;
  }
  // Its "Partage" touched, the split worked by `travailler`.
  static void Partager(CReglementsDlg& reglements, const std::function<void(CPartageNoteDlg*)>& travailler) {
    QTimer::singleShot(100, [&travailler] {
      auto* d = qobject_cast<CPartageNoteDlg*>(QApplication::activeModalWidget());
      if (!d) return;
      travailler(d);
      // A failed check leaves no dialog waiting.
      if (d->isVisible()) d->reject();
    });
    Toucher(reglements.Bouton(CReglementsDlg::IDC_PARTAGE));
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
  auto ouvert = OuvrirReglements();
  CReglementsDlg& reglements = *ouvert;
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
  Partager(reglements, travailler);
  EXPECT_TRUE(fait);
  // Cancelled: nothing came back to the payment dialog.
  EXPECT_TRUE(reglements.GetModele().GetReglements().empty());
  EXPECT_TRUE(reglements.isVisible());
  reglements.reject();
}

// The mode key of `code`, the pages of modes turned back with "<<" and
// then on with ">>" (touched) until it shows.
QWidget* ToucheMode(QWidget* dialogue, const CPagesModesPartage& modes, const char* code) {
  for (int page = 0; page < 6; ++page) {
    auto* precedente = dialogue->findChild<QWidget*>(QStringLiteral("ctl%1").arg(CPartageNoteDlg::IDC_PAGE_PRECEDENTE));
    if (!precedente || !precedente->isVisible()) break;
    QTest::mouseClick(precedente, Qt::LeftButton, {}, precedente->rect().center());
    QTest::qWait(30);
  }
  for (int page = 0; page < 6; ++page) {
    for (int id = CPagesModesPartage::kModeRegl1; id < CPagesModesPartage::kModeRegl1 + 4; ++id) {
      auto* touche = dialogue->findChild<QWidget*>(QStringLiteral("ctl%1").arg(id));
      if (touche && touche->isVisible() && modes.GetCodeTouche(id) == code) return touche;
    }
    auto* suivante = dialogue->findChild<QWidget*>(QStringLiteral("ctl%1").arg(CPartageNoteDlg::IDC_PAGE_SUIVANTE));
    if (!suivante || !suivante->isVisible()) break;
    QTest::mouseClick(suivante, Qt::LeftButton, {}, suivante->rect().center());
    QTest::qWait(30);
  }
  return nullptr;
}

TEST_F(PartageOnScreen, ATablesBillPaidByTwoPayersByTouch) {
  const QRect screen = ecran->App().primaryScreen()->availableGeometry();
  auto ouvert = OuvrirReglements();
  CReglementsDlg& reglements = *ouvert;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&reglements));

  bool multiVu = false, fait = false;
  // The second payer: a meal voucher of 5, the rest by card.
  auto multi = [&](CMultiReglementPartageNote* m) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    multiVu = true;
    EXPECT_TRUE(screen.contains(m->frameGeometry())) << ScreenSize();
    for (CHoverButtonEx* b : m->findChildren<CHoverButtonEx*>()) {
      if (b->isVisible()) {
        EXPECT_TRUE(m->ClientRect().contains(b->geometry())) << b->objectName().toStdString();
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width()) << b->objectName().toStdString();
      }
    }
    Toucher(m->Bouton(CPartageNoteModele::kChiffre0 + 5));
    Toucher(ToucheMode(m, m->GetModele(), "TR"));
    if (::testing::Test::HasFailure() || std::getenv("TRALON_KEEP_SHOTS")) {
      const QPoint at = m->mapToGlobal(QPoint(0, 0));
      ecran->App().primaryScreen()->grabWindow(0, at.x(), at.y(), m->width(), m->height()).save(
          QStringLiteral("/tmp/multi-reglements-%1.png").arg(QString::fromStdString(ScreenSize())));
    }
    EXPECT_FALSE(m->Bouton(1)->isEnabled());
    Toucher(ToucheMode(m, m->GetModele(), "CB"));
    Toucher(m->Bouton(1));
  };
  auto travailler = [&](CPartageNoteDlg* d) {
    d->move(screen.center() - QPoint(d->width() / 2, d->height() / 2));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    ASSERT_TRUE(QTest::qWaitFor([d] { return d->GetUnites()->isVisible(); }, 2000));
    QTest::qWait(100);
    CPartageNoteModele& modele = d->GetModele();
    ASSERT_EQ(modele.Unites().GetSize(), 3);
    // The first payer takes two units and pays them in cash.
    ToucherUnite(*d, 0);
    ToucherUnite(*d, 1);
    Toucher(ToucheMode(d, modele, "ESP"));
    ASSERT_EQ(modele.Parties().GetSize(), 1);
    EXPECT_EQ(modele.Unites().GetSize(), 1);
    EXPECT_FALSE(d->Bouton(1)->isEnabled());
    // The second takes what is left in several payments.
    QTimer::singleShot(100, [&] {
      if (auto* m = qobject_cast<CMultiReglementPartageNote*>(QApplication::activeModalWidget())) {
        multi(m);
        if (m->isVisible()) m->reject();
      }
    });
    Toucher(d->Bouton(CPartageNoteDlg::IDC_MULTI_REGLEMENTS));
    EXPECT_TRUE(multiVu);
    EXPECT_EQ(modele.Unites().GetSize(), 0);
    ASSERT_EQ(modele.Parties().GetSize(), 2);
    EXPECT_EQ(std::string(modele.Parties().Get(1)->GetCellule(0).GetString()), "Personne 2");
    Toucher(d->Bouton(1));
    fait = true;
  };
  Partager(reglements, travailler);
  EXPECT_TRUE(fait);
  // The payment dialog has the three payments, and nothing left to pay.
  const auto& paiements = reglements.GetModele().GetReglements();
  ASSERT_EQ(paiements.size(), 3u);
  double total = 0;
  for (const auto& p : paiements) total += p.m_dMontant;
  EXPECT_DOUBLE_EQ(total, 30);
  EXPECT_DOUBLE_EQ(reglements.GetModele().GetResteAPayer(), 0);
  reglements.reject();
}

}  // namespace PartageOnScreenTest
