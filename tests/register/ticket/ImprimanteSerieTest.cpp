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

#include "business/parties/RegisterPartyEffects.h"
#include "data/EAppServices.h"
#include "device/CDeviceFactory.h"
#include "device/DeviceKey.h"
#include "device/ports/CPortCOM.h"
#include "device/ports/CPrintQueue.h"
#include "dict/Piece.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "register/ticket/RecusEnAttente.h"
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
    RegisterPartyEffects();  // a sale updates its customer's figures
    AjouterArticle("PAIN", 1.20);
    // The receipts on the serial printer, with the template "Recu".
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(register_settings::kImpressions, register_settings::kImprimanteTicket,
                      DeviceKey(kImprimanteSerie, lien.c_str()).ToString()) &&
                w.SetBoolean(register_settings::kImpressions, register_settings::kImprimanteTicketSpecifique, true) &&
                w.Set(register_settings::kImpressions, register_settings::kModeleTicketSpecifique, "Recu") &&
                w.Commit());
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
  // A sale of a baguette paid in cash, saved as the sales screen saves it,
  // its receipt printed at its end: its stored ticket's position and
  // number, and the messages it gave once its receipt's print ended.
  struct SVente {
    long position = -1;
    int32_t numero = 0;
    std::vector<std::string> messages;
  };
  SVente Vendre(CTicket& ticket) {
    EMessageRecorder messages;
    SVente vente;
    EXPECT_NE(ticket.AjouterArticle("PAIN", 0, false, 0, 0, 1, 0), nullptr);
    EXPECT_GE(ticket.AjouterPaiement(4, "ESP", RecordGet<double>(R::Record(ticket.GetPiece()), dict::Piece::NetAPayer.offset)),
              0);
    vente.position = ticket.EnregistrerPiece(false, false, false);
    EXPECT_GE(vente.position, 0);
    CPrintQueue::Get().Drain();
    CPiece pieces;
    if (pieces.RePosPiece(vente.position)) vente.numero = RecordGet<int32_t>(R::Record(pieces), CPiece::kNumeroPiece);
    for (const ERecordedMessage& m : messages.Messages())
      vente.messages.push_back(std::string(m.instruction.GetString()) + m.content.GetString());
    return vente;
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

TEST_F(ImprimanteSerie, APrinterAbsentAtTheFirstSalePrintsTheSecondAndTheFirstAgainOncePluggedIn) {
  const DeviceKey cle(kImprimanteSerie, lien.c_str());
  // One ticket object for the sales, as the sales screen keeps it.
  CTicket ticket(&hote, &settings, &caisse);
  // Unplugged: the sale is stored, and its receipt says it did not print,
  // on which printer and port, and what to check.
  const SVente premiere = Vendre(ticket);
  ASSERT_GT(premiere.numero, 0);
  ASSERT_EQ(premiere.messages.size(), 1u);
  for (const std::string& texte : {std::string("n'a pas été imprimé"), "Imprimante POS sur le port « " + lien + " »",
                                   std::string("Vérifiez"), std::string("réimprimez le ticket")})
    EXPECT_NE(premiere.messages[0].find(texte), std::string::npos) << texte << " not in " << premiere.messages[0];
  EXPECT_TRUE(fabrique().IsKeyFailed(cle));
  // A receipt asked again at once: not tried again, and still told.
  const std::vector<std::string> encore = Recu(premiere.position);
  ASSERT_EQ(encore.size(), 1u);
  EXPECT_NE(encore[0].find("sera de nouveau essayé"), std::string::npos) << encore[0];

  // Plugged in: once the retry is due the next sale's receipt prints, and
  // the first one from the ticket list.
  SerialSimulator imprimante;
  imprimante.Start([](unsigned char) { return std::string(); });
  Brancher(&imprimante);
  AttendreEssai(cle);
  const SVente seconde = Vendre(ticket);
  EXPECT_TRUE(seconde.messages.empty());
  EXPECT_EQ(imprimante.WaitReceived(Octets(seconde.numero).size(), 2000), Octets(seconde.numero));
  Reimprimer(premiere.position);
  EXPECT_EQ(imprimante.WaitReceived(Octets(seconde.numero).size() + Octets(premiere.numero).size(), 2000),
            Octets(seconde.numero) + Octets(premiere.numero));
  EXPECT_FALSE(fabrique().IsKeyFailed(cle));
}

TEST_F(ImprimanteSerie, ALineThatHangsUpMidReceiptIsOpenedAgainAndTheNextReceiptPrintsWhole) {
  SerialSimulator avant;
  avant.Start([](unsigned char) { return std::string(); });
  Brancher(&avant);
  CTicket ticket(&hote, &settings, &caisse);
  const SVente premiere = Vendre(ticket);
  EXPECT_TRUE(premiere.messages.empty());
  EXPECT_EQ(avant.WaitReceived(Octets(premiere.numero).size(), 2000), Octets(premiere.numero));

  // A receipt too long for what the line holds, the printer reading no
  // more: the line hangs up while it is written.
  Modele(std::string(200000, 'x'));
  avant.Stop();
  std::thread coupure([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Brancher(nullptr);
    avant.HangUp();
  });
  const SVente coupee = Vendre(ticket);
  coupure.join();
  ASSERT_EQ(coupee.messages.size(), 1u);
  for (const char* texte : {"n'a pas été imprimé", "La ligne du port a été coupée et n'a pas pu être rouverte"})
    EXPECT_NE(coupee.messages[0].find(texte), std::string::npos) << texte << " not in " << coupee.messages[0];

  // The printer back behind the same name: the next sale's receipt reaches
  // it whole, from its first byte, and nothing of the one cut short.
  Modele("recu ${Piece.NumeroPiece}");
  SerialSimulator apres;
  apres.Start([](unsigned char) { return std::string(); });
  Brancher(&apres);
  const SVente suivante = Vendre(ticket);
  EXPECT_TRUE(suivante.messages.empty());
  EXPECT_EQ(apres.WaitReceived(Octets(suivante.numero).size(), 2000), Octets(suivante.numero));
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

// A sale's receipt still in the print queue when the program ends is
// offered at the next start: the receipts' journal answers its line when
// the queue has written it, not when the queue took it.
TEST_F(ImprimanteSerie, AReceiptWaitingInThePrintQueueStaysInTheJournalUntilItIsWritten) {
  banc.SetPortVariable(lien, "HandShake", "2");
  SerialSimulator imprimante;
  imprimante.Start([](unsigned char) { return std::string(); });
  Brancher(&imprimante);
  CTicket ticket(&hote, &settings, &caisse);
  ASSERT_NE(fabrique().GetDevice(DeviceKey(kImprimanteSerie, lien.c_str()), true, true, true, nullptr, false), nullptr);
  imprimante.Send("\x13");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  CJournalRecus journal(Chaine(dossier.Folder().c_str()), "007");
  ASSERT_NE(ticket.AjouterArticle("PAIN", 0, false, 0, 0, 1, 0), nullptr);
  ASSERT_GE(ticket.AjouterPaiement(4, "ESP", 1.20), 0);
  const long position = ticket.EnregistrerPiece(false, false, false);
  ASSERT_GE(position, 0);
  CPiece pieces;
  ASSERT_TRUE(pieces.RePosPiece(position));
  SRecuEnAttente attendu;
  std::memcpy(attendu.prefixe, "007", 3);
  attendu.numero = RecordGet<uint32_t>(R::Record(pieces), CPiece::kNumeroPiece);
  // Handed to the queue, held back by the printer: a stop now leaves it to
  // offer.
  EXPECT_FALSE(CPrintQueue::Get().IsIdle());
  EXPECT_EQ(journal.EnAttente(), std::vector<SRecuEnAttente>{attendu});
  // Written: nothing is left to offer.
  imprimante.Send("\x11");
  CPrintQueue::Get().Drain();
  EXPECT_EQ(imprimante.WaitReceived(Octets(static_cast<int32_t>(attendu.numero)).size(), 2000),
            Octets(static_cast<int32_t>(attendu.numero)));
  EXPECT_TRUE(journal.EnAttente().empty());
}

}  // namespace imprimante_serie_test
