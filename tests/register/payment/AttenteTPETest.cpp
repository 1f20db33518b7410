// The terminal wait dialog over the serial payment terminal, which talks to
// a terminal simulated at the far end of a pseudo-terminal and answering
// each payment from a script (result, delay): acceptance and the closing
// 200 ms later, a cancel asked during the call before or after the
// terminal may have taken the payment, OK and Enter refused while the
// terminal works, a failure for sure then a retry, an uncertain failure
// confirmed by hand, and the dialog without terminal; and the outcome of
// a cancel by what the terminal returned.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "data/EAppServices.h"
#include "device/CDeviceFactory.h"
#include "device/serial/CCOMCreditAuthorizationTerminal.h"
#include "register/payment/CAttenteTPEDlg.h"
#include "register/touch/CHoverButtonEx.h"
#include "tests/device/FakeDevices.h"
#include "tests/device/SerialSimulator.h"
#include "tests/fixtures/QtWindows.h"

namespace AttenteTPETest {

// A terminal answer whose third byte is the result state.
std::string Reponse(char etat) { return AnswerFrame(std::string("00") + etat + std::string(22, 'x') + "\x03"); }

// How many payment requests (ENQ then STX and 28 bytes) the terminal got.
int Demandes(const std::string& recu) {
  int n = 0;
  for (size_t i = 0; i + 1 < recu.size(); ++i)
    if (recu[i] == '\x05' && recu[i + 1] == '\x02') ++n;
  return n;
}

class AttenteTPE : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_FALSE(sim.Slave().empty());
    PrepareTerminal(bench, sim.Slave(), 2000);
  }
  CCOMCreditAuthorizationTerminal* Terminal() {
    if (!m_terminal) m_terminal.reset(OpenTerminal(bench, sim.Slave()));
    return m_terminal.get();
  }
  static CHoverButtonEx* Bouton(CAttenteTPEDlg& dlg, int id) {
    return dlg.findChild<CHoverButtonEx*>(QStringLiteral("ctl%1").arg(id));
  }
  // The buttons' enabled states: OK, Annuler, Réessayer.
  static std::string Boutons(CAttenteTPEDlg& dlg) {
    std::string s;
    for (int id : {1, 2, 4}) s += Bouton(dlg, id)->isEnabled() ? '1' : '0';
    return s;
  }

  SerialBench bench;
  SerialSimulator sim;
  EMessageRecorder recorder;
  std::unique_ptr<CCOMCreditAuthorizationTerminal> m_terminal;
};

TEST_F(AttenteTPE, AcceptedPaymentClosesWithOkAbout200msAfterTheAcceptedText) {
  TerminalScript script{true, true, Reponse('0')};
  script.delayMs = 150;
  sim.Start(TerminalResponder(script));
  ASSERT_NE(Terminal(), nullptr);
  CAttenteTPEDlg dlg(42.30, 3, Terminal());
  QElapsedTimer montre;
  qint64 accepte = -1;
  std::string pendant;
  QObject::connect(&dlg.GetTransaction(), &CTransactionTPE::debut, &dlg, [&] {
    pendant = Boutons(dlg);
    EXPECT_EQ(dlg.GetMessage(), "Transaction C.B. en cours...");
  });
  QObject::connect(&dlg.GetTransaction(), &CTransactionTPE::fin, &dlg, [&] {
    accepte = montre.elapsed();
    EXPECT_EQ(dlg.GetMessageLabel()->text(), QStringLiteral("Transaction acceptée"));
    EXPECT_EQ(Boutons(dlg), "100");
    // The terminal took the payment: Escape no longer cancels it.
    QTimer::singleShot(20, &dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Escape); });
  });
  // OK before the terminal was even asked: nothing is taken yet.
  bool ouvert = false;
  QTimer::singleShot(0, &dlg, [&] {
    QTest::mouseClick(Bouton(dlg, 1), Qt::LeftButton);
    ouvert = dlg.isVisible();
  });
  montre.start();
  EXPECT_EQ(dlg.exec(), CAttenteTPEDlg::kIdOk);
  EXPECT_TRUE(ouvert);
  const qint64 ferme = montre.elapsed();
  EXPECT_EQ(pendant, "000");
  ASSERT_GE(accepte, 0);
  EXPECT_GE(ferme - accepte, 190);
  EXPECT_LT(ferme - accepte, 1000);
  EXPECT_EQ(dlg.GetTransaction().GetNbAppels(), 1);
  EXPECT_EQ(Demandes(sim.Received()), 1);
}

// Escape while the terminal is being asked, before it took anything: the
// dialog waits for the terminal, then closes with cancel at once.
TEST_F(AttenteTPE, CancelDuringTheCallWaitsForTheTerminalThenClosesWithoutFailureButtons) {
  sim.Start(TerminalResponder({false, true, ""}));  // the terminal does not answer the call
  ASSERT_NE(Terminal(), nullptr);
  CAttenteTPEDlg dlg(12.00, 1, Terminal());
  bool visibleApres = false;
  std::string boutonsFin;
  QTimer::singleShot(150, &dlg, [&] {
    ASSERT_TRUE(dlg.GetTransaction().IsEnCours());
    QTest::keyClick(&dlg, Qt::Key_Escape);
    visibleApres = dlg.isVisible();
    EXPECT_TRUE(dlg.GetTransaction().IsAnnulationDemandee());
  });
  QObject::connect(&dlg.GetTransaction(), &CTransactionTPE::fin, &dlg, [&] { boutonsFin = Boutons(dlg); });
  EXPECT_EQ(dlg.exec(), CAttenteTPEDlg::kIdCancel);
  EXPECT_TRUE(visibleApres);
  EXPECT_EQ(dlg.GetTransaction().GetEtat(), CTransactionTPE::Etat::annulee);
  // Closed as the call returned: the buttons were never given back.
  EXPECT_EQ(boutonsFin, "000");
}

// Escape while the customer keys the card in: the terminal may have taken
// the payment (11), so the dialog stays and tells the cashier to check it,
// who may then confirm it.
TEST_F(AttenteTPE, CancelWhileTheCustomerPaysLeavesThePaymentToCheck) {
  sim.Start(TerminalResponder({true, true, ""}));  // the customer never answers
  ASSERT_NE(Terminal(), nullptr);
  CAttenteTPEDlg dlg(12.00, 1, Terminal());
  QTimer::singleShot(300, &dlg, [&] {
    ASSERT_TRUE(dlg.GetTransaction().IsEnCours());
    QTest::keyClick(&dlg, Qt::Key_Escape);
  });
  QObject::connect(&dlg.GetTransaction(), &CTransactionTPE::fin, &dlg, [&](CTransactionTPE::Etat etat) {
    EXPECT_EQ(etat, CTransactionTPE::Etat::echecIncertain);
    EXPECT_EQ(dlg.GetTransaction().GetResultat(), 11);
    EXPECT_EQ(dlg.GetMessageLabel()->text(),
              QStringLiteral("Erreur pendant la transaction: veuillez vérifier le paiement."));
    QTimer::singleShot(0, &dlg, [&] {
      EXPECT_EQ(Boutons(dlg), "111");
      QTest::mouseClick(Bouton(dlg, 1), Qt::LeftButton);
    });
  });
  EXPECT_EQ(dlg.exec(), CAttenteTPEDlg::kIdOk);
}

// A cancel the cashier raises while the terminal works decides nothing by
// itself: what the terminal returned does. Its state reads the cancel in
// every case, as the serial terminal's does.
TEST(TransactionTPE, ACancelDuringTheCallEndsAsTheTerminalReturned) {
  EnsureQt();
  class TerminalAnnule : public FakeTerminal {
   public:
    using FakeTerminal::FakeTerminal;
    int32_t AuthorizeSales(double, uint16_t, QWidget*, bool*) override {
      if (pendant) pendant();
      m_resultState = kResultCancelledByOperator;
      return nextState;
    }
    std::function<void()> pendant;
  };
  const struct {
    int32_t retour;
    CTransactionTPE::Etat etat;
    const char* message;
  } cas[] = {
      {0, CTransactionTPE::Etat::acceptee, "Abandon par l’opérateur"},
      {11, CTransactionTPE::Etat::echecIncertain, "Erreur pendant la transaction: veuillez vérifier le paiement."},
      {12, CTransactionTPE::Etat::annulee, "Abandon par l’opérateur"},
      {6, CTransactionTPE::Etat::annulee, "Abandon par l’opérateur"},
      {4, CTransactionTPE::Etat::annulee, "Abandon par l’opérateur"},
      {9, CTransactionTPE::Etat::annulee, "Abandon par l’opérateur"},
  };
  for (const auto& c : cas) {
    TerminalAnnule terminal("TPE", 0);
    terminal.nextState = c.retour;
    QWidget owner;
    CTransactionTPE transaction(&terminal, &owner, nullptr, "Test");
    terminal.pendant = [&] { EXPECT_TRUE(transaction.DemanderAnnulation()); };
    std::vector<CTransactionTPE::Etat> fins;
    QObject::connect(&transaction, &CTransactionTPE::fin, [&](CTransactionTPE::Etat etat) { fins.push_back(etat); });
    ASSERT_TRUE(transaction.Demarrer(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fins.empty(); }, 2000)) << c.retour;
    EXPECT_EQ(fins, std::vector<CTransactionTPE::Etat>{c.etat}) << c.retour;
    EXPECT_TRUE(transaction.IsAnnulationDemandee()) << c.retour;
    EXPECT_EQ(transaction.GetMessage(), Chaine(c.message)) << c.retour;
    EXPECT_EQ(transaction.IsConfirmable(), c.etat != CTransactionTPE::Etat::echecCertain) << c.retour;
  }
}

TEST_F(AttenteTPE, OkAndEnterDuringTheCallDoNothingAndRetryAfterARefusalRunsASecondPayment) {
  TerminalScript refus{true, true, Reponse('4')};
  refus.delayMs = 400;
  TerminalScript accord{true, true, Reponse('0')};
  sim.Start(TerminalResponder(std::vector<TerminalScript>{refus, accord}));
  ASSERT_NE(Terminal(), nullptr);
  CAttenteTPEDlg dlg(42.30, 3, Terminal());
  bool ouvertApres = false;
  QTimer::singleShot(200, &dlg, [&] {
    ASSERT_TRUE(dlg.GetTransaction().IsEnCours());
    QTest::keyClick(&dlg, Qt::Key_Return);
    QTest::keyClick(&dlg, Qt::Key_Enter);
    QTest::mouseClick(Bouton(dlg, 1), Qt::LeftButton);
    dlg.OnRetry();  // the timer of a second payment is refused too
    ouvertApres = dlg.isVisible();
  });
  int fins = 0;
  QObject::connect(&dlg.GetTransaction(), &CTransactionTPE::fin, &dlg, [&](CTransactionTPE::Etat etat) {
    if (++fins > 1) return;
    EXPECT_EQ(etat, CTransactionTPE::Etat::echecCertain);
    EXPECT_EQ(dlg.GetMessageLabel()->text(), QStringLiteral("Transaction refusée"));
    // Refused for sure: no OK, by button or by Enter.
    QTimer::singleShot(0, &dlg, [&] {
      EXPECT_EQ(Boutons(dlg), "011");
      QTest::keyClick(&dlg, Qt::Key_Return);
      EXPECT_TRUE(dlg.isVisible());
      QElapsedTimer montre;
      montre.start();
      QTest::mouseClick(Bouton(dlg, 4), Qt::LeftButton);
      EXPECT_FALSE(Bouton(dlg, 4)->isEnabled());
      EXPECT_EQ(dlg.GetTransaction().GetEtat(), CTransactionTPE::Etat::demarrage);
    });
  });
  EXPECT_EQ(dlg.exec(), CAttenteTPEDlg::kIdOk);
  EXPECT_TRUE(ouvertApres);
  EXPECT_EQ(fins, 2);
  EXPECT_EQ(dlg.GetTransaction().GetNbAppels(), 2);
  EXPECT_EQ(Demandes(sim.Received()), 2);
}

TEST_F(AttenteTPE, UncertainFailureLetsTheCashierConfirmWithOk) {
  // The customer's time-out: the payment may have been taken (state 11).
  bench.SetPortVariable(sim.Slave(), "TIMEOUT_PH2_ATTENTE_UTIL", "300");
  sim.Start(TerminalResponder({true, true, ""}));
  ASSERT_NE(Terminal(), nullptr);
  CAttenteTPEDlg dlg(9.99, 2, Terminal());
  QObject::connect(&dlg.GetTransaction(), &CTransactionTPE::fin, &dlg, [&](CTransactionTPE::Etat etat) {
    EXPECT_EQ(etat, CTransactionTPE::Etat::echecIncertain);
    EXPECT_EQ(dlg.GetTransaction().GetResultat(), 11);
    QTimer::singleShot(0, &dlg, [&] {
      EXPECT_EQ(Boutons(dlg), "111");
      QTest::mouseClick(Bouton(dlg, 1), Qt::LeftButton);
    });
  });
  EXPECT_EQ(dlg.exec(), CAttenteTPEDlg::kIdOk);
}

TEST_F(AttenteTPE, WithoutTerminalNothingStartsAndTheCashierAnswers) {
  for (int id : {CAttenteTPEDlg::kIdOk, CAttenteTPEDlg::kIdCancel}) {
    CAttenteTPEDlg dlg(5, 1, nullptr);
    QTimer::singleShot(120, &dlg, [&] {
      EXPECT_EQ(dlg.GetTransaction().GetEtat(), CTransactionTPE::Etat::attente);
      EXPECT_FALSE(Bouton(dlg, 4)->isVisible());
      QTest::mouseClick(Bouton(dlg, id), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.exec(), id);
    EXPECT_EQ(dlg.GetTransaction().GetNbAppels(), 0);
  }
}

}  // namespace AttenteTPETest
