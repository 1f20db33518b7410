// The reception of received documents by its two roads: the file the user
// picks, and the waiting messages he ticks, each message leaving the
// mailbox only once all its documents went in.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "business/documents/CPiece.h"
#include "business/documents/PartyEffects.h"
#include "business/parties/CClient.h"
#include "data/GDataTable.h"
#include "dict/Client.h"
#include "business/parties/RegisterPartyEffects.h"
#include "exchange/GZephalManager.h"
#include "exchange/pieces/ExportPieces.h"
#include "exchange/pieces/ImportPieces.h"
#include "exchange/ui/CListeMailsImportDlg.h"
#include "exchange/ui/CReceptionPiecesXML.h"
#include "framework/crandel/EStatsLog.h"
#include "framework/embrel/EPopupControlManager.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/stelmo/EFileNameEdit.h"
#include "framework/zephal/ZephalManager.h"
#include "tests/exchange/pieces/PiecesDossier.h"
#include "tests/fixtures/ExchangeMail.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/SmtpListener.h"

namespace reception_pieces_test {

namespace fs = std::filesystem;
using namespace pieces_dossier;

// A file of one document of `type` for the customer `client`.
std::string UnePiece(int type, const char* client) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zelk_Zephal><Pieces><Piece><TypePiece>") +
         std::to_string(type) + "</TypePiece><PrefixePiece>DE</PrefixePiece><NumeroPiece>5</NumeroPiece>" +
         "<DatePiece>2026-11-30</DatePiece><CodeTiers>" + client + "</CodeTiers><NomTiers>Nom " + client +
         "</NomTiers><Type>" + std::to_string(type) + "</Type></Piece></Pieces></Zelk_Zephal>\n";
}

bool ClientExiste(const char* code) {
  CClient clients;
  char cle[CClient::kCodeSize] = {};
  std::strncpy(cle, code, sizeof cle - 1);
  return clients.GetEqual(0, cle, sizeof cle) >= 0;
}

class ReceptionPiecesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    m_logs = fs::path(m_dossier.Folder()) / "logs";
    fs::create_directories(m_logs);
    SpecialZelkPath::Set(exchange_pieces::kDossierLogs, Chaine(m_logs.string().c_str()));
    RegisterPartyEffects();
    m_reception.generees = [this](QWidget*, const Chaine&, const std::vector<long>& positions) {
      m_generees.push_back(positions.size());
    };
  }
  void TearDown() override {
    SpecialZelkPath::Reset();
    PartyEffects::SetMajCumulsClient({});
  }

  PiecesDossier m_dossier;
  fs::path m_logs;
  ReceptionPieces m_reception;
  std::vector<size_t> m_generees;  // the documents each end showed
};

TEST_F(ReceptionPiecesTest, TheFileDialogCancelledChangesNothingAndAFileChosenIsImported) {
  ERegValue dernier(ERegKey("Zephal"), "LastImportXML");
  dernier.Set(Chaine("/nulle/part/Pieces.xml"));
  OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_FALSE(CReceptionPiecesXML::Commande(nullptr, m_reception));
  EXPECT_EQ(dernier.Get(Chaine()), Chaine("/nulle/part/Pieces.xml"));
  EXPECT_TRUE(m_generees.empty());

  const std::string path = (fs::path(m_dossier.Folder()) / "Recu.xml").string();
  std::ofstream(path, std::ios::binary) << UnePiece(21, "C7");
  bool importerActif = true;
  OnNextModal([&](QWidget* modal) {
    auto* edit = modal->findChild<EFileNameEdit*>("ctl26473");
    QPushButton* importer = nullptr;
    for (QPushButton* b : modal->findChildren<QPushButton*>())
      if (b->text() == u"&Importer"_qs) importer = b;
    importerActif = importer->isEnabled();  // the remembered file does not exist
    edit->GetEdit()->setText(QString::fromStdString(path));
    importer->click();
  });
  EXPECT_TRUE(CReceptionPiecesXML::Commande(nullptr, m_reception));
  EXPECT_FALSE(importerActif);
  EXPECT_EQ(dernier.Get(Chaine()), Chaine(fs::absolute(path).string().c_str()));
  EXPECT_TRUE(ClientExiste("C7"));
  EXPECT_EQ(m_generees, std::vector<size_t>{1});
}

TEST_F(ReceptionPiecesTest, TickedMessagesAreImportedAndLeaveTheMailboxOnlyWhenAllTheirDocumentsWentIn) {
  const fs::path box = fs::path(m_dossier.Folder()) / "box";
  fs::create_directories(box);
  std::ofstream(box / "1.eml", std::ios::binary)
      << ExchangeMail("agence@example.org", {{"PIECES.xml", UnePiece(20, "C7")}}, "Agence Nord",
                      "Devis N° DE 5| Facture N° FC 2");
  // Two files of that name: only the first is read.
  std::ofstream(box / "2.eml", std::ios::binary)
      << ExchangeMail("agence@example.org", {{"Pieces.xml", UnePiece(20, "C8")}, {"pieces.XML", UnePiece(20, "C9")}},
                      "Agence Sud");
  // A document refused: the message stays.
  std::ofstream(box / "3.eml", std::ios::binary)
      << ExchangeMail("agence@example.org", {{"Pieces.xml", UnePiece(19, "C6")}}, "Agence Est");
  UseExchangeFolder(box.string(), "agence@example.org");
  EPopupControlManager popups;
  GZephalManager manager(popups, [] { return Chaine("Korvane"); });
  manager.LoadSettings();
  auto run = [&](const std::function<void(QWidget*)>& step) {
    EXPECT_TRUE(manager.ParseIncoming(true));
    OnNextModal(step);
    return CListeMailsImportDlg::ImporterMessages(manager, nullptr, m_reception);
  };
  auto cocher = [](QWidget* modal, std::vector<int> lignes) {
    auto* tree = modal->findChild<QTreeWidget*>("ctl26470");
    for (const int i : lignes) tree->topLevelItem(i)->setCheckState(0, Qt::Checked);
    static_cast<QDialog*>(modal)->accept();
  };
  // Cancelled, then none ticked: nothing imported, nothing deleted.
  int listes = 0, documents = 0;
  EXPECT_EQ(run([&](QWidget* modal) {
              auto* tree = modal->findChild<QTreeWidget*>("ctl26470");
              listes = tree->topLevelItemCount();
              documents = tree->topLevelItem(0)->childCount();
              static_cast<QDialog*>(modal)->reject();
            }),
            0);
  EXPECT_EQ(listes, 3);
  EXPECT_EQ(documents, 2);
  EXPECT_EQ(run([&](QWidget* modal) { cocher(modal, {}); }), 0);
  // The refused one alone: nothing created, no list of created documents.
  EXPECT_EQ(run([&](QWidget* modal) { cocher(modal, {2}); }), 0);
  for (const char* mail : {"1.eml", "2.eml", "3.eml"}) EXPECT_TRUE(fs::exists(box / mail)) << mail;
  EXPECT_TRUE(m_generees.empty());
  EXPECT_FALSE(ClientExiste("C7"));

  EXPECT_EQ(run([&](QWidget* modal) { cocher(modal, {0, 1, 2}); }), 2);
  EXPECT_FALSE(fs::exists(box / "1.eml"));
  EXPECT_FALSE(fs::exists(box / "2.eml"));
  EXPECT_TRUE(fs::exists(box / "3.eml"));
  EXPECT_TRUE(ClientExiste("C7"));
  EXPECT_TRUE(ClientExiste("C8"));
  EXPECT_FALSE(ClientExiste("C9"));
  EXPECT_EQ(m_generees, std::vector<size_t>{2});
}

// From one dossier to another: the orders sent by message from the first
// arrive in the second under its own numbers, their customer created once,
// and the message leaves the second's mailbox.
TEST(ReceptionPiecesEntreDossiers, SentOrdersArriveUnderTheReceiversNumbersWithTheirCustomerMadeOnce) {
  EnsureQt();
  std::string mail;
  {
    PiecesDossier envoi;
    ASSERT_TRUE(envoi.IsReady());
    EDate date;
    date.Set(2026, 12, 31);
    const Identite premiere{21, "CC", 12}, seconde{21, "CC", 13};
    const long p1 = envoi.Piece(premiere, date), p2 = envoi.Piece(seconde, date);
    envoi.Ligne(premiere, 1, 1, "Chaise");
    envoi.Ligne(seconde, 1, 1, "Table");
    const fs::path out = fs::path(envoi.Folder()) / "out";
    fs::create_directories(out / "box");
    EStatsLog stats(Chaine((out / "stats.log").string().c_str()));
    ZephalMsg message;
    message.Recipient().Set("Agence", "agence@example.org", "", "", "Korvane", "Agence Nord");
    message.SetSubject("Commandes");
    SmtpListener server(0);
    UseExchangeFolder((out / "box").string(), "", server.Port());
    ZephalManager envoyeur;
    envoyeur.LoadSettings();
    ASSERT_EQ(SendPiecesByMessage({p1, p2}, message, &envoyeur, &stats, exchange_pieces::kCompteurFichier, nullptr), 2);
    mail = server.Data();
    EXPECT_TRUE(PiecesDossier::Envoye(p1));
    EXPECT_TRUE(PiecesDossier::Envoye(p2));
  }
  PiecesDossier reception;
  ASSERT_TRUE(reception.IsReady());
  const fs::path logs = fs::path(reception.Folder()) / "logs", box = fs::path(reception.Folder()) / "box";
  fs::create_directories(logs);
  fs::create_directories(box);
  SpecialZelkPath::Set(exchange_pieces::kDossierLogs, Chaine(logs.string().c_str()));
  RegisterPartyEffects();
  std::ofstream(box / "1.eml", std::ios::binary) << mail;
  UseExchangeFolder(box.string(), "siege@example.org");
  EPopupControlManager popups;
  GZephalManager manager(popups, [] { return Chaine("Korvane"); });
  manager.LoadSettings();
  ASSERT_TRUE(manager.ParseIncoming(true));
  auto clients = [] {
    int n = 0;
    CClient lecture;
    for (long p = lecture.GetFirst(0); p >= 0; p = lecture.GetNext())
      if (Chaine(reinterpret_cast<const char*>(static_cast<const uint8_t*>(lecture.GetBuffer()) +
                                               dict::Client::Nom.offset)) == Chaine("Dupont & Fils"))
        ++n;
    return n;
  };
  ASSERT_EQ(clients(), 0);
  ReceptionPieces road;
  std::vector<size_t> generees;
  road.generees = [&](QWidget*, const Chaine&, const std::vector<long>& positions) {
    generees.push_back(positions.size());
  };
  OnNextModal([](QWidget* modal) {
    modal->findChild<QTreeWidget*>("ctl26470")->topLevelItem(0)->setCheckState(0, Qt::Checked);
    static_cast<QDialog*>(modal)->accept();
  });
  EXPECT_EQ(CListeMailsImportDlg::ImporterMessages(manager, nullptr, road), 1);
  EXPECT_FALSE(fs::exists(box / "1.eml"));
  EXPECT_EQ(generees, std::vector<size_t>{2});
  // The customer, made once.
  EXPECT_EQ(clients(), 1);
  // The orders, numbered by this dossier: its first two.
  std::vector<int32_t> numeros;
  GDataTable pieces(dict::Piece::kTableId);
  for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
    if (r[0] == 21) numeros.push_back(RecordGet<int32_t>(r, CPiece::kNumeroPiece));
  }
  EXPECT_EQ(numeros, (std::vector<int32_t>{1, 2}));
  SpecialZelkPath::Reset();
  PartyEffects::SetMajCumulsClient({});
}

TEST(ReceptionPiecesImages, EachAnnouncedDocumentKindHasAPictureOfTheFour) {
  EXPECT_EQ(CListeMailsImportDlg::ImageDocument("Devis N° DE 5"), CListeMailsImportDlg::kImageDevis);
  EXPECT_EQ(CListeMailsImportDlg::ImageDocument("Commande Client N° CC 5"), CListeMailsImportDlg::kImageCommande);
  EXPECT_EQ(CListeMailsImportDlg::ImageDocument("Bon de livraison N° BL 5"), CListeMailsImportDlg::kImageLivraison);
  EXPECT_EQ(CListeMailsImportDlg::ImageDocument("Facture N° FC 5"), CListeMailsImportDlg::kImageFacture);
  EXPECT_EQ(CListeMailsImportDlg::ImageDocument("Facture d'acompte N° AC 5"), CListeMailsImportDlg::kImageFacture);
  EXPECT_EQ(CListeMailsImportDlg::ImageDocument("Ticket N° 5"), CListeMailsImportDlg::kImageDevis);
}

}  // namespace reception_pieces_test
