// The receipts of the till on a serial ticket printer at the far end of a
// pseudo-terminal, named by a link as a stable serial name is: a printer
// absent at the first receipt and plugged in before the second; a line
// that hangs up in the middle of a receipt and comes back behind the same
// name; a printer that holds its line back with XOFF while the cashier
// goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "data/EAppServices.h"
#include "device/CDeviceFactory.h"
#include "device/DeviceKey.h"
#include "device/ports/CPortCOM.h"
#include "device/ports/CPrintQueue.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "register/till/CListeTickets.h"
#include "register/till/CPrintTicketDlg.h"
#include "tests/device/SerialSimulator.h"
#include "tests/device/TemplateFiles.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/register/ticket/TicketFixture.h"

namespace imprimante_serie_test {

namespace fs = std::filesystem;

constexpr int64_t kImprimanteSerie = kDeviceKindSerial | kDeviceClassPosPrinter;

// The printer's driver: the receipt station selected by "@", the buffer
// emptied by "#", the paper cut by "%".
const char kCodes[] = "SelectTicket=64\nVidangeBuffer=35\nCoupure=37\n";

class ImprimanteSerie : public TicketTest {
 protected:
  void SetUp() override {
    TicketTest::SetUp();
    EnsureQt();
    SpecialZelkPath::Set(SpecialZelkPath::kSystemTemplates, modeles / "Modeles");
    Modele("recu ${Piece.NumeroPiece}");
    lien = (modeles.path / "imprimante").string();
    banc.AddLine(lien);
    banc.WriteDriver("recus.ini", kCodes);
    banc.SetDriver(kImprimanteSerie, lien, "recus.ini");
    fabrique().Clean();
    fabrique().SetRetryInterval(std::chrono::milliseconds(100));
  }
  void TearDown() override {
    CPrintQueue::Get().Drain();
    fabrique().Clean();
    fabrique().SetRetryInterval(CDeviceFactory::kRetryInterval);
    CPortCOM::SetWriteTimeoutMs(0);
    SpecialZelkPath::Reset();
    TicketTest::TearDown();
  }
  static CDeviceFactory& fabrique() { return *CDeviceFactory::GetFactory().Get(); }
  // The receipt's template "Recu": `texte` in the first part the receipt
  // plays, then the cut.
  void Modele(const std::string& texte) {
    std::string plan = "{Ticket\r\n";
    for (int n = 0; n <= 40; ++n) plan += ">S" + std::to_string(n) + "\r\n";
    WriteFile(modeles / "Modeles/Caisse.msv", plan + "}\r\n");
    WriteFile(modeles / "Modeles/Ticket # Recu.krd",
              TemplateText("Ticket", "Recu", "[S0]\r\n*" + texte + "${#Coupure#}\r\n"));
  }

  // The printer plugged in behind the link (none: unplugged).
  void Brancher(SerialSimulator* imprimante) {
    fs::remove(lien);
    if (imprimante) fs::create_symlink(imprimante->Slave(), lien);
  }
  // A stored ticket of number `numero`; its position.
  long Ticket(int32_t numero) {
    CPiece pieces;
    R::NouvellePiece(pieces, 24, "007", numero);
    const long pos = pieces.Insert();
    EXPECT_GE(pos, 0);
    return pos;
  }
  // The sale's receipt of the ticket at `pos`, as the end of a sale prints
  // it; the messages it gave once its print ended.
  std::vector<std::string> Recu(long pos) {
    EMessageRecorder messages;
    CTicket ticket(&hote, &settings, &caisse);
    ticket.m_OptionImpression.m_imprimanteTicket = DeviceKey(kImprimanteSerie, lien.c_str());
    ticket.m_OptionImpression.m_modeleTicketSpec = "Recu";
    CPiece pieces;
    EXPECT_TRUE(pieces.RePosPiece(pos));
    SPrintTicket requete;
    requete.piece = &pieces;
    ticket.ImprimerTicketSpec(requete);
    CPrintQueue::Get().Drain();
    std::vector<std::string> textes;
    for (const ERecordedMessage& m : messages.Messages())
      textes.push_back(std::string(m.instruction.GetString()) + m.content.GetString());
    return textes;
  }
  // The ticket at `pos` printed again from the ticket list, on the
  // ticket printer.
  void Reimprimer(long pos) {
    CListeTickets::SImpression impression;
    impression.pause = [] {};
    impression.executerDialogue = [this](CPrintTicketDlg& dialogue) {
      dialogue.OnInitDialog();
      if (!dialogue.GetImprimanteTicketBox()->isChecked()) dialogue.GetImprimanteTicketBox()->click();
      EXPECT_TRUE(dialogue.ApplyOptions());
      dialogue.m_imprimanteTicket = DeviceKey(kImprimanteSerie, lien.c_str());
      return int(CPrintTicketDlg::IDC_IMPRIMER);
    };
    int imprimes = 0;
    CListeTickets::Imprimer({pos}, false, &settings, impression, nullptr, &imprimes);
    EXPECT_EQ(imprimes, 1);
  }
  // The bytes of the receipt of ticket `numero`, as the printer gets them.
  static std::string Octets(int32_t numero) { return "@recu " + std::to_string(numero) + "%#"; }
  static void AttendreEssai(const DeviceKey& cle) {
    QElapsedTimer attente;
    attente.start();
    while (!fabrique().IsRetryDue(cle) && attente.elapsed() < 2000) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  RecordingHost hote;
  TemplateFolder modeles;
  SerialBench banc;
  std::string lien;
};

TEST_F(ImprimanteSerie, APrinterAbsentAtTheFirstReceiptPrintsTheNextOneAndTheFirstAgainOncePluggedIn) {
  const long premier = Ticket(1), second = Ticket(2);
  const DeviceKey cle(kImprimanteSerie, lien.c_str());
  // Unplugged: the receipt says it did not print, on which printer and
  // port, and what to check; the printer is remembered as failed.
  std::vector<std::string> messages = Recu(premier);
  ASSERT_EQ(messages.size(), 1u);
  for (const std::string& texte : {std::string("n'a pas été imprimé"), "Imprimante POS sur le port « " + lien + " »",
                                   std::string("Vérifiez"), std::string("réimprimez le ticket")})
    EXPECT_NE(messages[0].find(texte), std::string::npos) << texte << " not in " << messages[0];
  EXPECT_TRUE(fabrique().IsKeyFailed(cle));
  // Asked again at once: not tried again, and still told.
  messages = Recu(premier);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("sera de nouveau essayé"), std::string::npos) << messages[0];

  // Plugged in: once the retry is due the next receipt prints, and the
  // first one from the ticket list.
  SerialSimulator imprimante;
  imprimante.Start([](unsigned char) { return std::string(); });
  Brancher(&imprimante);
  AttendreEssai(cle);
  EXPECT_TRUE(Recu(second).empty());
  EXPECT_EQ(imprimante.WaitReceived(Octets(2).size(), 2000), Octets(2));
  Reimprimer(premier);
  EXPECT_EQ(imprimante.WaitReceived(Octets(2).size() + Octets(1).size(), 2000), Octets(2) + Octets(1));
  EXPECT_FALSE(fabrique().IsKeyFailed(cle));
}

TEST_F(ImprimanteSerie, ALineThatHangsUpMidReceiptIsOpenedAgainAndTheNextReceiptPrintsWhole) {
  SerialSimulator avant;
  avant.Start([](unsigned char) { return std::string(); });
  Brancher(&avant);
  EXPECT_TRUE(Recu(Ticket(1)).empty());
  EXPECT_EQ(avant.WaitReceived(Octets(1).size(), 2000), Octets(1));

  // A receipt too long for what the line holds, the printer reading no
  // more: the line hangs up while it is written.
  Modele(std::string(200000, 'x'));
  avant.Stop();
  std::thread coupure([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Brancher(nullptr);
    avant.HangUp();
  });
  const std::vector<std::string> messages = Recu(Ticket(2));
  coupure.join();
  ASSERT_EQ(messages.size(), 1u);
  for (const char* texte : {"n'a pas été imprimé", "La ligne du port a été coupée et n'a pas pu être rouverte"})
    EXPECT_NE(messages[0].find(texte), std::string::npos) << texte << " not in " << messages[0];

  // The printer back behind the same name: the next receipt reaches it
  // whole, from its first byte, and nothing of the one cut short.
  Modele("recu ${Piece.NumeroPiece}");
  SerialSimulator apres;
  apres.Start([](unsigned char) { return std::string(); });
  Brancher(&apres);
  EXPECT_TRUE(Recu(Ticket(3)).empty());
  EXPECT_EQ(apres.WaitReceived(Octets(3).size(), 2000), Octets(3));
}

TEST_F(ImprimanteSerie, APrinterHoldingXoffKeepsNoWindowWaitingAndItsReceiptsComeInOrder) {
  banc.SetPortVariable(lien, "HandShake", "2");
  SerialSimulator imprimante;
  imprimante.Start([](unsigned char) { return std::string(); });
  Brancher(&imprimante);
  const long premier = Ticket(1), second = Ticket(2);
  // Opened while the line is free, then held back by the printer.
  CTicket ticket(&hote, &settings, &caisse);
  ticket.m_OptionImpression.m_imprimanteTicket = DeviceKey(kImprimanteSerie, lien.c_str());
  ticket.m_OptionImpression.m_modeleTicketSpec = "Recu";
  ASSERT_NE(fabrique().GetDevice(ticket.m_OptionImpression.m_imprimanteTicket, true, true, true, nullptr, false), nullptr);
  imprimante.Send("\x13");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the XOFF reaches the line
  EMessageRecorder messages;
  QElapsedTimer fenetre;
  fenetre.start();
  for (long pos : {premier, second}) {
    CPiece pieces;
    ASSERT_TRUE(pieces.RePosPiece(pos));
    SPrintTicket requete;
    requete.piece = &pieces;
    ticket.ImprimerTicketSpec(requete);
  }
  // Both receipts handed over while the printer holds them: the window
  // thread did not wait for them.
  EXPECT_LT(fenetre.elapsed(), CPortCOM::kWriteTimeoutMs / 5);
  EXPECT_FALSE(CPrintQueue::Get().IsIdle());
  EXPECT_EQ(imprimante.Received().find("recu"), std::string::npos);
  // XON: the two come out, the first first.
  imprimante.Send("\x11");
  CPrintQueue::Get().Drain();
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_NE(imprimante.WaitReceived(2 * Octets(1).size(), 2000).find(Octets(1) + Octets(2)), std::string::npos)
      << imprimante.Received();

  // Held back past the write bound: the receipt that did not print says
  // so when it ends, with the printer's state.
  CPortCOM::SetWriteTimeoutMs(300);
  imprimante.Send("\x13");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  {
    CPiece pieces;
    ASSERT_TRUE(pieces.RePosPiece(premier));
    SPrintTicket requete;
    requete.piece = &pieces;
    ticket.ImprimerTicketSpec(requete);
  }
  EXPECT_TRUE(messages.Messages().empty());
  CPrintQueue::Get().Drain();
  ASSERT_EQ(messages.Messages().size(), 1u);
  const std::string texte = std::string(messages.Messages()[0].instruction.GetString()) +
                            messages.Messages()[0].content.GetString();
  for (const char* partie : {"n'a pas été imprimé", "n'a pas pris les données", "XOFF"})
    EXPECT_NE(texte.find(partie), std::string::npos) << partie << " not in " << texte;
  imprimante.Send("\x11");
}

}  // namespace imprimante_serie_test
