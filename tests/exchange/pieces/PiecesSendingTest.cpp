// Sending documents to another installation: by message through the
// exchange manager, or into a file; what each way flags and counts, and
// what a refusal leaves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/pieces/ExportPieces.h"
#include "exchange/ui/CEnvoiZephalDlg.h"
#include "framework/crandel/EStatsLog.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/QuentiFolders.h"
#include "framework/zephal/ZephalManager.h"
#include "tests/exchange/pieces/PiecesDossier.h"
#include "tests/fixtures/ExchangeMail.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/SmtpListener.h"

namespace pieces_sending_test {

namespace fs = std::filesystem;
using namespace pieces_dossier;

constexpr Identite kDevis{20, "DE", 3};
constexpr Identite kCommande{21, "CC", 12};

class PiecesSending : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    m_out = fs::path(m_dossier.Folder()) / "out";
    fs::create_directories(m_out / "box");
    m_stats = std::make_unique<EStatsLog>(Chaine((m_out / "stats.log").string().c_str()));
    ERegKey("Zephal").Delete("Name");
    ERegKey("Zephal").Delete("Adress");
    EDate date;
    date.Set(2026, 12, 31);
    m_devis = m_dossier.Piece(kDevis, date);
    m_commande = m_dossier.Piece(kCommande, date);
    m_dossier.Paiement(kCommande, 1, 50, 4);
    m_message.Recipient().Set("Siège", "siege@example.org", "", "", "Korvane", "Dupont SARL");
    m_message.SetSubject("Devis");
  }
  // The counters the log holds, "counter amount" each.
  std::vector<std::string> Counters() {
    std::vector<std::string> counters;
    std::istringstream lines(ReadFile((m_out / "stats.log").string()));
    for (std::string line; std::getline(lines, line);) {
      const size_t event = line.find("\t-21\t");
      if (event == std::string::npos) continue;
      std::string rest = line.substr(event + 5);
      std::replace(rest.begin(), rest.end(), '\t', ' ');
      counters.push_back(rest);
    }
    return counters;
  }
  // The private folders of the sendings left in the temporary folder.
  static int Leftovers() {
    int n = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(ToNativePath(GetTempAppDirectory()), error))
      if (entry.path().filename().string().rfind("pieces-", 0) == 0) ++n;
    return n;
  }
  int Send(int refusal, std::vector<long> positions = {}) {
    if (positions.empty()) positions = {m_devis, m_commande};
    SmtpListener server(refusal);
    UseExchangeFolder((m_out / "box").string(), "", server.Port());
    ZephalManager manager;
    manager.LoadSettings();
    const int n = SendPiecesByMessage(positions, m_message, &manager, m_stats.get(),
                                      exchange_pieces::kCompteurFichier, nullptr);
    m_mail = n == 0 ? std::string() : server.Data();  // no connection when nothing went
    return n;
  }

  PiecesDossier m_dossier;
  fs::path m_out;
  std::unique_ptr<EStatsLog> m_stats;
  ZephalMsg m_message;
  long m_devis = -1, m_commande = -1;
  std::string m_mail;
};

TEST_F(PiecesSending, ARefusedMessageFlagsNothingAndSays6389) {
  const int before = Leftovers();
  m_dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_EQ(Send(550), -1);
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 2u) << "the down-payment question, then the refusal";
  EXPECT_EQ(m_dossier.Messages().Messages()[1].content, Chaine("Erreur lors de l'envoi"));
  EXPECT_FALSE(PiecesDossier::Envoye(m_devis));
  EXPECT_FALSE(PiecesDossier::Envoye(m_commande));
  EXPECT_EQ(Counters(), (std::vector<std::string>{"2011 1"}));
  EXPECT_EQ(Leftovers(), before) << "the private folder went";
}

TEST_F(PiecesSending, ASentMessageFlagsOnlyTheDocumentsItCarries) {
  const int before = Leftovers();
  m_dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_EQ(Send(0), 1);
  EXPECT_NE(m_mail.find("Pieces.xml"), std::string::npos);
  EXPECT_TRUE(PiecesDossier::Envoye(m_devis));
  EXPECT_FALSE(PiecesDossier::Envoye(m_commande)) << "left out at the down-payment question";
  EXPECT_EQ(Counters(), (std::vector<std::string>{"2012 1"}));
  EXPECT_EQ(Leftovers(), before);
  // The event still names every selected document.
  const Chaine event = EnvoiPiecesEvenement("Siège", "siege@example.org", "Devis", {m_devis, m_commande});
  EXPECT_EQ(event, Chaine("A : Siège\n E-Mail : siege@example.org\n Type : Devis\nPréfixe : DE,  Numéro : 3\n"
                          "Préfixe : CC,  Numéro : 12\n"));
}

TEST_F(PiecesSending, NothingLeftToSendSendsNoMessage) {
  m_dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_EQ(Send(0, {m_commande}), 0);
  EXPECT_EQ(m_mail.find("Pieces.xml"), std::string::npos) << "no message";
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 2u);
  EXPECT_EQ(m_dossier.Messages().Messages()[1].content, Chaine("Il n'y a aucune pièce à envoyer"));
  EXPECT_FALSE(PiecesDossier::Envoye(m_commande));
  EXPECT_EQ(Counters(), (std::vector<std::string>{"2011 1"}));
}

TEST_F(PiecesSending, AFileFlagsOnceWrittenAndAnUnwritableOneFlagsNothing) {
  const std::string path = (m_out / "envoi.xml").string();
  m_dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_EQ(ExportPiecesToFile({m_devis, m_commande}, path.c_str(), m_stats.get(), nullptr), 2);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(PiecesDossier::Envoye(m_commande));

  const long autre = m_dossier.Piece({23, "FC", 1}, EDate());
  EXPECT_EQ(ExportPiecesToFile({autre}, (m_out / "absent" / "envoi.xml").string().c_str(), m_stats.get(), nullptr),
            0);
  EXPECT_FALSE(PiecesDossier::Envoye(autre));
  EXPECT_EQ(Counters(), (std::vector<std::string>{"2012 2", "2013 1"}));
  ASSERT_FALSE(m_dossier.Messages().Messages().empty());
  EXPECT_NE(std::string(m_dossier.Messages().Messages().back().content.GetString()).find("n'a pas pu être écrit"),
            std::string::npos);
}

// The recipient dialog: what it proposes, what it refuses, what it keeps.
class EnvoiDialog : public PiecesSending {
 protected:
  static QLineEdit* Edit(CEnvoiZephalDlg& dialog, int id) {
    return dialog.findChild<QLineEdit*>(QString("ctl%1").arg(id));
  }
};

TEST_F(EnvoiDialog, AnAddressIsNeededTheNameDefaultsToItAndIsProposedNextTime) {
  ERegValue(ERegKey("Zephal"), "Adress").Set(Chaine("SMTP:ancien@example.org"));
  {
    CEnvoiZephalDlg dialog(nullptr);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(Edit(dialog, CEnvoiZephalDlg::IDC_ADRESSE)->text(), u"ancien@example.org"_qs) << "without SMTP:";
    Edit(dialog, CEnvoiZephalDlg::IDC_NOM)->setText(u"Siège"_qs);
    Edit(dialog, CEnvoiZephalDlg::IDC_ADRESSE)->clear();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "no address: stays";
    ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
    EXPECT_EQ(m_dossier.Messages().Messages()[0].content, Chaine("Vous devez spécifier une adresse mail"));
    Edit(dialog, CEnvoiZephalDlg::IDC_NOM)->clear();
    Edit(dialog, CEnvoiZephalDlg::IDC_ADRESSE)->setText(u"siege@example.org; compta@example.org"_qs);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetMessage().Recipient().GetName(), Chaine("siege@example.org; compta@example.org"));
    EXPECT_EQ(dialog.GetMessage().Recipient().GetAddresses().size(), 2u);
  }
  ERegValue(ERegKey("Zephal"), "Adress").Set(Chaine("smtp:minuscule@example.org"));
  CEnvoiZephalDlg next(nullptr);
  next.show();
  QApplication::processEvents();
  EXPECT_EQ(Edit(next, CEnvoiZephalDlg::IDC_NOM)->text(), u"siege@example.org; compta@example.org"_qs);
  EXPECT_EQ(Edit(next, CEnvoiZephalDlg::IDC_ADRESSE)->text(), u"smtp:minuscule@example.org"_qs)
      << "only the capital prefix is dropped";
}

}  // namespace pieces_sending_test
