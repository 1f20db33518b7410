// The serial payment terminal against a terminal simulated at the far end
// of a pseudo-terminal: the request frames, the dialogue, the answers and
// their faults, the waits, the cancellation and a second click.
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "data/EAppServices.h"
#include "device/CDeviceFactory.h"
#include "device/serial/CCOMCreditAuthorizationTerminal.h"
#include "framework/qt/QtText.h"
#include "tests/device/SerialSimulator.h"
#include "tests/fixtures/QtWindows.h"

namespace {

using Terminal = CCOMCreditAuthorizationTerminal;

std::string Request(const std::string& body) {
  unsigned char check = 0;
  for (char c : body) check ^= static_cast<unsigned char>(c);
  return "\x02" + body + static_cast<char>(check);
}

// 26 answer bytes: two, the result character, 22 more, ETX; `xorZero`
// chooses the filler so that the XOR of the 26 is 0.
std::string Body(char result, bool xorZero = false, char last = '\x03') {
  std::string body = std::string("00") + result + std::string(22, 'x') + last;
  if (xorZero) {
    unsigned char x = 0;
    for (char c : body) x ^= static_cast<unsigned char>(c);
    body[3] = static_cast<char>(static_cast<unsigned char>(body[3]) ^ x);
  }
  return body;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

TEST(PaymentRequestTest, FramesCarryRegisterAmountInCentsKindAndCheck) {
  struct Case {
    double amount;
    uint16_t reg;
    char kind;
    const char* body;  // positions 2 to 28
    int check;         // -1: not written down
  } cases[] = {
      {45.67, 3, '0', "0300004567010978          \x03", 0x07},
      {0.05, 1, '1', "0100000005011978          \x03", 0x01},
      {12.5, 7, '0', "0700001250010978          \x03", -1},
      {-3.10, 12, '1', "1200000310011978          \x03", -1},  // the absolute value
      {1.005, 123, '0', "2300000101010978          \x03", -1},  // last two digits; rounded, not cut
      {0.29, 1, '0', "0100000029010978          \x03", -1},    // 0.29 x 100 is 28.999... as a double
      {999999.99, 1, '0', "0199999999010978          \x03", -1},
      {19.99, 1, '2', "0100001999012978          \x03", -1},
  };
  for (const Case& c : cases) {
    std::string frame;
    ASSERT_TRUE(Terminal::BuildRequest(c.amount, c.reg, c.kind, frame)) << c.amount;
    EXPECT_EQ(frame, Request(c.body)) << c.amount;
    ASSERT_EQ(frame.size(), 29u);
    if (c.check >= 0) {
      EXPECT_EQ(static_cast<unsigned char>(frame[28]), c.check) << c.amount;
    }
  }
  for (double tooLarge : {1000000.00, -1000000.00, 1e300, std::nan("")}) {
    std::string frame = "unchanged";
    EXPECT_FALSE(Terminal::BuildRequest(tooLarge, 1, '0', frame)) << tooLarge;
    EXPECT_EQ(frame, "unchanged");
  }
}

TEST(PaymentRequestTest, TheRegisterDecidesOnTheReturnedValue) {
  // 11 may have been taken: never failed for sure, whatever the state says.
  for (int32_t result : {0, 1, 2, 3, 9, 11, 13}) EXPECT_FALSE(CCreditAuthorizationTerminal::PaymentFailedForSure(result)) << result;
  for (int32_t result : {4, 5, 6, 7, 8, 12}) EXPECT_TRUE(CCreditAuthorizationTerminal::PaymentFailedForSure(result)) << result;
}

class PaymentTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_FALSE(sim.Slave().empty());
    PrepareTerminal(bench, sim.Slave(), 3000);
  }
  // The terminal as the register gets it: from the factory, opened.
  std::unique_ptr<Terminal> Open() {
    std::unique_ptr<Terminal> terminal(OpenTerminal(bench, sim.Slave()));
    EXPECT_NE(terminal, nullptr);
    return terminal;
  }
  // What the register sent since `from`, once it has been quiet a moment.
  std::string SentSince(size_t from) {
    QTest::qWait(60);
    return sim.Received().substr(from);
  }

  SerialBench bench;
  SerialSimulator sim;
  EMessageRecorder recorder;
};

TEST_F(PaymentTerminalTest, OpenReadsThePortSettings) {
  bench.SetPortVariable(sim.Slave(), "TIMEOUT_PH2_ATTENTE_UTIL", "1234");
  auto terminal = Open();
  ASSERT_NE(terminal, nullptr);
  EXPECT_EQ(terminal->GetTimeouts().ack, 400);
  EXPECT_EQ(terminal->GetTimeouts().drain, 100);
  EXPECT_EQ(terminal->GetTimeouts().customer, 1234);
  EXPECT_TRUE(terminal->IsRegisterReturn());
  EXPECT_STREQ(terminal->GetResultMessage(), "???");
  bench.SetPortVariable(sim.Slave(), "RETOUR_CAISSE", "0");
  EXPECT_TRUE(terminal->Open(&bench.store));
  EXPECT_FALSE(terminal->IsRegisterReturn());

  // A time-out the settings lack keeps its default; a port that does not
  // open leaves state 10.
  Terminal absent("/dev/ttyAbsent");
  EXPECT_FALSE(absent.Open(&bench.store));
  EXPECT_EQ(absent.GetTimeouts().ack, Terminal::kDefaultTimeoutMs);
  EXPECT_EQ(absent.GetTimeouts().customer, Terminal::kDefaultCustomerTimeoutMs);
  EXPECT_STREQ(absent.GetResultMessage(), "Echec à l'initialisation du terminal de paiement. ");
}

TEST_F(PaymentTerminalTest, AuthorisationRunsTheWholeDialogue) {
  sim.Start(TerminalResponder({true, true, AnswerFrame(Body('1'))}));
  auto terminal = Open();
  ASSERT_NE(terminal, nullptr);
  EXPECT_EQ(terminal->AuthorizeSales(45.67, 3, nullptr, nullptr), 1);
  EXPECT_STREQ(terminal->GetResultMessage(), "Transaction autorisée");
  EXPECT_TRUE(terminal->IsResultFromTerminal());
  // ENQ, the request, EOT; ACK to the terminal's ENQ, ACK to its answer; the
  // terminal closes with EOT, so the register sends none.
  const std::string request = Request("0300004567010978          \x03");
  EXPECT_EQ(static_cast<unsigned char>(request[28]), 0x07);
  EXPECT_EQ(SentSince(0), "\x05" + request + "\x04\x06\x06");
}

TEST_F(PaymentTerminalTest, AnswersAreCheckedByteForByte) {
  auto terminal = Open();
  ASSERT_NE(terminal, nullptr);
  struct Case {
    const char* what;
    std::string answer;
    int32_t state;
  } cases[] = {
      {"check 00 on a XOR of 0", AnswerFrame(Body('0', true), 0x00), 0},
      {"check 01 on a XOR of 0", AnswerFrame(Body('0', true), 0x01), 11},
      {"wrong check", AnswerFrame(Body('4'), static_cast<unsigned char>(AnswerFrame(Body('4')).back()) ^ 0x40), 11},
      {"26th byte not ETX", AnswerFrame(Body('1', false, 'x')), 11},
      {"25 bytes then silence", "\x02" + Body('1').substr(0, 25), 11},
      {"result A", AnswerFrame(Body('A')), 9},
      {"refused", AnswerFrame(Body('4')), 4},
      {"cancelled on the terminal", AnswerFrame(Body('6')), 6},
  };
  for (const Case& c : cases) {
    sim.Start(TerminalResponder({true, true, c.answer}));
    EXPECT_EQ(terminal->AuthorizeSales(10, 1, nullptr, nullptr), c.state) << c.what;
    EXPECT_EQ(terminal->IsResultFromTerminal(), c.state != 11) << c.what;
    if (c.state == 11) {
      EXPECT_STREQ(terminal->GetResultMessage(), "Erreur pendant la transaction: veuillez vérifier le paiement.");
      EXPECT_FALSE(CCreditAuthorizationTerminal::PaymentFailedForSure(c.state));
    }
  }
}

TEST_F(PaymentTerminalTest, NoAckToEnqGives12AndClosesWithoutARequest) {
  sim.Start(TerminalResponder({false, true, ""}));
  auto terminal = Open();
  ASSERT_NE(terminal, nullptr);
  EXPECT_EQ(terminal->AuthorizeSales(45.67, 3, nullptr, nullptr), 12);
  EXPECT_EQ(SentSince(0), "\x05\x04");
  EXPECT_TRUE(terminal->PaymentFailedForSure());

  // An amount beyond 8 digits sends nothing at all.
  const size_t before = sim.Received().size();
  EXPECT_EQ(terminal->AuthorizeSales(1000000.00, 3, nullptr, nullptr), 12);
  EXPECT_EQ(SentSince(before), "");
}

TEST_F(PaymentTerminalTest, UnacknowledgedRefundGives11) {
  sim.Start(TerminalResponder({true, false, ""}));
  auto terminal = Open();
  ASSERT_NE(terminal, nullptr);
  EXPECT_EQ(terminal->AuthorizeSales(-0.05, 1, nullptr, nullptr), 11);
  const std::string request = Request("0100000005011978          \x03");
  EXPECT_EQ(static_cast<unsigned char>(request[28]), 0x01);
  EXPECT_EQ(SentSince(0), "\x05" + request + "\x04");
}

TEST_F(PaymentTerminalTest, SilentTerminalEndsAtTheCustomerTimeOutWithoutSpinning) {
  bench.SetPortVariable(sim.Slave(), "TIMEOUT_PH2_ATTENTE_UTIL", "600");
  sim.Start(TerminalResponder({true, true, ""}));
  auto terminal = Open();
  ASSERT_NE(terminal, nullptr);
  const double cpu = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  const int32_t result = terminal->AuthorizeSales(20, 2, nullptr, nullptr);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double used = CpuSeconds() - cpu;
  EXPECT_EQ(result, 11);
  EXPECT_GE(wall, 0.6);
  EXPECT_LT(wall, 5.0);
  EXPECT_LT(used, wall * 0.25) << used << " s of processor for " << wall << " s";
  EXPECT_FALSE(CCreditAuthorizationTerminal::PaymentFailedForSure(result));
  EXPECT_FALSE(terminal->IsResultFromTerminal());
}

TEST_F(PaymentTerminalTest, CashierCancellingDuringTheCustomerWaitReturns11WithState6) {
  sim.Start(TerminalResponder({true, true, ""}));
  auto terminal = Open();
  ASSERT_NE(terminal, nullptr);
  bool cancel = false;
  QTimer::singleShot(150, [&] { cancel = true; });  // the waiting dialog's cancel button
  const int32_t result = terminal->AuthorizeSales(45.67, 3, nullptr, &cancel);
  EXPECT_EQ(result, 11);
  EXPECT_STREQ(terminal->GetResultMessage(), "Abandon par l’opérateur");
  // The state alone would call it failed; the returned value does not.
  EXPECT_TRUE(terminal->PaymentFailedForSure());
  EXPECT_FALSE(CCreditAuthorizationTerminal::PaymentFailedForSure(result));
  // The request, then the cancellation request of the same amount, then EOT.
  EXPECT_EQ(SentSince(0), "\x05" + Request("0300004567010978          \x03") + "\x04" + "\x04\x05" +
                              Request("0300004567012978          \x03") + "\x04" + "\x04");
}

TEST_F(PaymentTerminalTest, CancelledBeforeTheRequestSendsOnlyTheCancellation) {
  sim.Start(TerminalResponder({true, true, ""}));
  auto terminal = Open();
  ASSERT_NE(terminal, nullptr);
  bool cancel = true;
  EXPECT_EQ(terminal->AuthorizeSales(-8.2, 4, nullptr, &cancel), 6);
  EXPECT_STREQ(terminal->GetResultMessage(), "Abandon par l’opérateur");
  EXPECT_EQ(SentSince(0), "\x04\x05" + Request("0400000820012978          \x03") + "\x04\x04");
}

TEST_F(PaymentTerminalTest, TerminalWithoutResultIsAcceptedButNotFromTheTerminal) {
  bench.SetPortVariable(sim.Slave(), "RETOUR_CAISSE", "0");
  sim.Start(TerminalResponder({true, true, AnswerFrame(Body('4'))}));
  auto terminal = Open();
  ASSERT_NE(terminal, nullptr);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(terminal->AuthorizeSales(7.5, 1, nullptr, nullptr), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));  // no customer wait (3 s)
  EXPECT_FALSE(terminal->IsResultFromTerminal());
  EXPECT_STREQ(terminal->GetResultMessage(), "Transaction acceptée");
  // Nothing is read: the terminal's ENQ is never acknowledged.
  EXPECT_EQ(SentSince(0), "\x05" + Request("0100000750010978          \x03") + "\x04");

  // The configuration page's test: 1.23 on register 1, then the result text;
  // the terminal's ENQ left unread on the line is not taken for its ACK.
  sim.Start(TerminalResponder({true, true, ""}));
  const size_t before = sim.Received().size();
  terminal->Test();
  EXPECT_EQ(SentSince(before), "\x05" + Request("0100000123010978          \x03") + "\x04");
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_STREQ(recorder.Messages()[0].content, "Transaction acceptée");
}

TEST_F(PaymentTerminalTest, ClickOnPayWhileTheTerminalWaitsStartsNothing) {
  bench.SetPortVariable(sim.Slave(), "TIMEOUT_PH2_ATTENTE_UTIL", "500");
  sim.Start(TerminalResponder({true, true, ""}));
  auto terminal = Open();
  ASSERT_NE(terminal, nullptr);
  QPushButton pay(QStringLiteral("Payer"));
  pay.show();
  int clicks = 0;
  int32_t second = -1;
  QObject::connect(&pay, &QPushButton::clicked, [&] {
    ++clicks;
    second = terminal->AuthorizeSales(99.99, 3, &pay, nullptr);
  });
  QTimer::singleShot(150, [&] { QTest::mouseClick(&pay, Qt::LeftButton); });
  EXPECT_EQ(terminal->AuthorizeSales(45.67, 3, &pay, nullptr), 11);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(second, 12);
  EXPECT_STREQ(terminal->GetResultMessage(), "Erreur pendant la transaction: veuillez vérifier le paiement.");
  EXPECT_EQ(SentSince(0), "\x05" + Request("0300004567010978          \x03") + "\x04\x04");

  // Once the payment is over, the next one runs.
  const size_t before = sim.Received().size();
  sim.Start(TerminalResponder({false, true, ""}));
  EXPECT_EQ(terminal->AuthorizeSales(99.99, 3, &pay, nullptr), 12);
  EXPECT_EQ(SentSince(before), "\x05\x04");
}

}  // namespace
