// The allocation window and the choice of a due date on a real X server,
// at the screen size TRALON_TOUCH_SCREEN names: each fits the screen with
// its texts whole, and a person allocates by keys, clicks and a drag.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

#include "business/company/CSociete.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CClient.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "management/payments/CAffectPaiementDlg.h"
#include "management/payments/CAffectReglDlg.h"
#include "management/payments/CGenererEcartDlg.h"
#include "management/payments/CReglementsClientView.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"
#include "tests/management/payments/PaymentsWindowsFixture.h"
#include "ui/layout/GGridWnd.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace payments_screen_test {

class PaymentsAtScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    m_size = accounting_screen::OpenScreen();
    if (m_size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
    ASSERT_TRUE(dossier.IsReady());
  }
  static QPushButton* Button(QWidget* dialog, int id) {
    return dialog->findChild<QPushButton*>(QStringLiteral("ctl%1").arg(id));
  }

  QString m_size;
  PaymentsWindowsDossier dossier;
};

// Two due dates chosen with the mouse and Shift+Down and allocated by
// "&Pointer": the payment is settled by both; then a due date
// dragged from the left list onto the right one is allocated to another
// payment.
TEST_F(PaymentsAtScreen, DueDatesAreAllocatedByKeysClicksAndADrag) {
  const long e1 = dossier.Facture(1, 60, EDate(2026, 12, 5)), e2 = dossier.Facture(2, 40, EDate(2026, 12, 6));
  const long e3 = dossier.Facture(3, 25, EDate(2026, 12, 7));
  const long p = dossier.Paiement(100), q = dossier.Paiement(25);
  ASSERT_GE(e3, 0);
  {
    CAffectPaiementCliDlg window(Chaine("C1"), Chaine("Dupont"), Chaine("EUR"), p, nullptr);
    accounting_screen::WhenShown<CAffectPaiementCliDlg>(m_size, [&](CAffectPaiementCliDlg& w) {
      EXPECT_TRUE(w.windowTitle().startsWith(u"Affectation du paiement Client... CHQ"_qs)) << w.windowTitle().toStdString();
      CGridCtrl* gauche = w.GetGauche();
      ASSERT_EQ(gauche->model()->rowCount(), 3);
      ASSERT_TRUE(e2e::ClickCell(gauche, 0, 0));
      e2e::PressKey(Qt::Key_Down, Qt::ShiftModifier);
      EXPECT_TRUE(e2e::WaitFor([&] { return w.GetPointer()->isEnabled(); }, 3000));
      // "&Pointer" shares its letter with "&Période": clicked.
      ASSERT_TRUE(e2e::ClickAt(w.GetPointer()));
      EXPECT_TRUE(e2e::WaitFor([&] { return w.GetDroite()->model()->rowCount() == 2; }, 3000));
      EXPECT_EQ(gauche->model()->rowCount(), 1);
      ASSERT_TRUE(e2e::ClickAt(Button(&w, 2)));
    });
    window.exec();
  }
  EXPECT_DOUBLE_EQ(PaymentsWindowsDossier::Regle(e1), 60);
  EXPECT_DOUBLE_EQ(PaymentsWindowsDossier::Regle(e2), 40);
  EXPECT_DOUBLE_EQ(PaymentsWindowsDossier::Affecte(p), 100);

  CAffectPaiementCliDlg window(Chaine("C1"), Chaine("Dupont"), Chaine("EUR"), q, nullptr);
  accounting_screen::WhenShown<CAffectPaiementCliDlg>(m_size, [&](CAffectPaiementCliDlg& w) {
    CGridCtrl* gauche = w.GetGauche();
    CGridCtrl* droite = w.GetDroite();
    ASSERT_EQ(gauche->model()->rowCount(), 1);
    ASSERT_TRUE(e2e::ClickCell(gauche, 0, 0));
    const QRect cellule = gauche->visualRect(gauche->model()->index(0, 0));
    ASSERT_TRUE(e2e::DragAt(gauche->viewport(), cellule.center(), droite->viewport(), droite->viewport()->rect().center()));
    EXPECT_TRUE(e2e::WaitFor([&] { return droite->model()->rowCount() == 1; }, 3000));
    ASSERT_TRUE(e2e::ClickAt(Button(&w, 2)));
  });
  window.exec();
  EXPECT_DOUBLE_EQ(PaymentsWindowsDossier::Regle(e3), 25);
  EXPECT_DOUBLE_EQ(PaymentsWindowsDossier::Affecte(q), 25);
}

// A payment of 150.00 with three open due dates of 150.00: the choice
// lists them with their documents and dates; "Annuler" chooses none.
TEST_F(PaymentsAtScreen, TheChoiceOfADueDateListsTheCandidatesAndCancelChoosesNone) {
  std::vector<long> candidats;
  for (int n = 1; n <= 3; ++n) candidats.push_back(dossier.Facture(n, 150, EDate(2026, 11, n)));
  const long p = dossier.Paiement(150);
  CPaiement paiements;
  ASSERT_GE(paiements.RePos(p), 0);
  CAffectReglDlg choix(static_cast<const uint8_t*>(paiements.GetBuffer()), candidats, Chaine("Règlements Clients"),
                       nullptr);
  accounting_screen::WhenShown<CAffectReglDlg>(m_size, [&](CAffectReglDlg& d) {
    EXPECT_EQ(d.windowTitle(), u"Affectation CHQ : 150.000000"_qs);
    ASSERT_EQ(d.GetListe()->count(), 3);
    EXPECT_TRUE(d.GetListe()->item(0)->text().contains(u"Facture N° F   1 du "_qs)) << d.GetListe()->item(0)->text().toStdString();
    EXPECT_TRUE(d.GetListe()->item(2)->text().startsWith(u"150.00  "_qs)) << d.GetListe()->item(2)->text().toStdString();
    ASSERT_TRUE(e2e::ClickAt(Button(&d, 2)));
  });
  EXPECT_EQ(choix.exec(), QDialog::Rejected);
  EXPECT_EQ(choix.GetResultat(), -1);
  EXPECT_DOUBLE_EQ(PaymentsWindowsDossier::Affecte(p), 0);
}

// The write-off of differences typed by keys: a maximum of 0 is refused
// and keeps the dialog; a run that finds no customer in range says so and
// stores the thresholds.
TEST_F(PaymentsAtScreen, TheDifferenceGenerationIsTypedAndSaysWhenNothingIsInRange) {
  CModeRegl modes;
  modes.InitBuffer();
  auto* m = static_cast<uint8_t*>(modes.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(m + CModeRegl::kCode), "ZZE");
  std::strcpy(reinterpret_cast<char*>(m + CModeRegl::kLibelle), "Ecart");
  m[CModeRegl::kNature] = 13;
  ASSERT_GE(modes.Insert(), 0);
  CGenererEcartDlg dialogue(nullptr);
  accounting_screen::WhenShown<CGenererEcartDlg>(m_size, [&](CGenererEcartDlg& d) {
    auto* maximal = d.findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(COptionEcart::IDC_MAXIMAL));
    auto* minimal = d.findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(COptionEcart::IDC_MINIMAL));
    ASSERT_TRUE(maximal && minimal);
    ASSERT_TRUE(e2e::ClickAt(maximal));
    e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
    e2e::TypeKeys(u"0"_qs);
    ASSERT_TRUE(e2e::ClickAt(Button(&d, 1)));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(std::string(d.GetMessage().GetString()), "Veuillez saisir le montant d'écart maximal...");
    ASSERT_TRUE(e2e::ClickAt(minimal));
    e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
    e2e::TypeKeys(u"-0,10"_qs);
    ASSERT_TRUE(e2e::ClickAt(maximal));
    e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
    e2e::TypeKeys(u"0,10"_qs);
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    ASSERT_TRUE(e2e::ClickAt(Button(&d, 1)));
  });
  EXPECT_EQ(dialogue.exec(), QDialog::Accepted);
  EXPECT_EQ(std::string(dialogue.GetMessage().GetString()), "Aucun écart constaté !");
  CSociete societe;
  ASSERT_GE(societe.GetEqual(0, &CSociete::kNumero, sizeof CSociete::kNumero), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(societe.GetBuffer()), CSociete::kEcartMaximal), 0.10);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(societe.GetBuffer()), CSociete::kEcartMinimal), -0.10);
}

// The customer's payments window on a customer with many payments: its
// last rows show at once, its totals follow; "Tout p&ointer", chosen from
// the grid's menu (a right click, then the item's letter), allocates every
// payment and due date.
TEST_F(PaymentsAtScreen, ManyPaymentsOpenOnTheirLastRowsAndAreAllAllocatedFromTheMenu) {
  constexpr int kPaiements = 600;
  const long e = dossier.Facture(1, kPaiements, EDate(2026, 12, 31));
  for (int i = 0; i < kPaiements; ++i) {
    CPaiement paiements;
    ASSERT_GE(paiements.RePos(dossier.Paiement(1)), 0);
    RecordPut<EDate>(static_cast<uint8_t*>(paiements.GetBuffer()), CPaiement::kDatePaiement,
                     EDate(2026, 6, 1) + i % 30);
    ASSERT_GE(paiements.Update(), 0);
  }
  {
    ERegKey cle(Chaine("Règlements Clients"));
    cle["Date Début"].Set(Chaine("01/01/2026"));
    cle["Date Fin"].Set(Chaine("31/12/2026"));
    cle["Période"].Set(16u);  // "Personnalisée": the dates above
    cle["Filtre"].Set(1u);
  }
  CClient clients;
  char code[CClient::kCodeSize] = "C1";
  const long client = clients.GetEqual(0, code, sizeof code);
  ASSERT_GE(client, 0);
  QMdiArea zone;
  zone.resize(zone.screen()->availableGeometry().size() * 9 / 10);
  zone.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&zone, e2e::kTimeout));
  CFichiersDocTemplate fiches(
      CFichiersDocTemplate::IDR_FICHES, &zone,
      [](uint32_t) -> std::unique_ptr<GDataTable> { return std::make_unique<CClient>(); }, CViewFactory());
  CFichiersDoc* document = fiches.OpenFiche(
      CClient::kTableId, [] { return new CReglementsClientView; }, client);
  auto* vue = document ? document->FindView<CReglementsClientView>() : nullptr;
  ASSERT_TRUE(vue);
  QAbstractItemView* grille = vue->GetGridWindow();
  ASSERT_TRUE(grille);
  EXPECT_TRUE(vue->IsPasseEnCours());
  ASSERT_TRUE(e2e::WaitFor([&] { return !vue->IsPasseEnCours(); }, e2e::kTimeout));
  {
    CPaiementRegl paiements;
    paiements.SetReadLinks(false);
    paiements.SetFiltre(&vue->GetFiltre());
    paiements.Appliquer();
    int lignes = 0;
    for (long pos = paiements.GetFirst(); pos >= 0; pos = paiements.GetNext()) ++lignes;
    EXPECT_EQ(lignes, kPaiements);
  }
  ASSERT_EQ(grille->model()->rowCount(), kPaiements + 1);
  // The window opens on its new line, the last payments above it.
  const int nouvelle = grille->model()->rowCount() - 1;
  e2e::Settle();
  EXPECT_TRUE(grille->viewport()->rect().intersects(grille->visualRect(grille->model()->index(nouvelle, 0))));
  EXPECT_TRUE(grille->viewport()->rect().intersects(grille->visualRect(grille->model()->index(nouvelle - 1, 0))));
  EXPECT_NE(vue->GetTotal(CReglementsClientView::IDC_TOTAL_PAIEMENTS)->text(), u"…"_qs);
  ASSERT_TRUE(vue->GetAction(CReglementsClientView::ID_TOUT_POINTER)->isEnabled());
  ASSERT_TRUE(e2e::ClickCell(grille, nouvelle - 1, 1));
  // The menu's item by its letter, once the menu shows.
  bool vu = false;
  QTimer attente;
  attente.setInterval(20);
  QObject::connect(&attente, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return;
    attente.stop();
    vu = true;
    e2e::PressKey(Qt::Key_O);
  });
  attente.start();
  const QRect cellule = grille->visualRect(grille->model()->index(nouvelle - 1, 1));
  ASSERT_TRUE(e2e::ClickAt(grille->viewport(), cellule.center(), Qt::RightButton));
  EXPECT_TRUE(e2e::WaitFor([&] { return vu && !QApplication::activePopupWidget(); }, e2e::kTimeout));
  attente.stop();
  EXPECT_TRUE(e2e::WaitFor([&] { return !vue->IsPasseEnCours() && vue->GetTotaux().paiementsPointes == kPaiements; },
                           e2e::kTimeout));
  EXPECT_DOUBLE_EQ(PaymentsWindowsDossier::Regle(e), kPaiements);
  EXPECT_FALSE(vue->GetAction(CReglementsClientView::ID_TOUT_POINTER)->isEnabled());
  fiches.CloseAllDocuments(true);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace payments_screen_test
