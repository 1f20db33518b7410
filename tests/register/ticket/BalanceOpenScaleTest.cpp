// The sale ticket weighing and showing its articles through the link with
// the scale program, against a fake scale on the loopback address: the
// price of the ticket's price level, the label, and the command of an
// article priced per 100 g.
#include "register/ticket/CLienBalanceOpenScale.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "tests/fixtures/QtWindows.h"
#include "tests/register/payment/FakePeers.h"
#include "tests/register/ticket/TicketFixture.h"

namespace balance_open_scale_test {

namespace {

namespace L = dict::Ligne;
using scale_fields::Amount;
using scale_fields::Text;

class BalanceOpenScale : public TicketTest {
 protected:
  void SetUp() override {
    TicketTest::SetUp();
    EnsureQt();
    // The scale listens once the application exists.
    balance = std::make_unique<FakeScale>();
    balance->answer = [](const QByteArray& commande) -> QByteArray {
      if (commande.startsWith("EPLCMD019") || commande.startsWith("EPLCMD020")) return "ABCDEFG000.35OK000\r\n";
      return "OK\r\n";
    };
    ASSERT_TRUE(dossierBalance.isValid());
    SettingsFile::Touch(dossierBalance.filePath(QStringLiteral("bal.exe")));
    SettingsFile::Touch(dossierBalance.filePath(QStringLiteral("porttcp.cfg")), QByteArray::number(balance->Port()));
    {
      namespace N = register_settings;
      CRegisterSettings::Writer w(settings);
      ASSERT_TRUE(w.Set(N::kOpenScale, N::kActif, "1"));
      ASSERT_TRUE(w.Set(N::kOpenScale, N::kChemin, FromQString(dossierBalance.path())));
      ASSERT_TRUE(w.Set(N::kOpenScale, N::kUpScale, "0"));
      ASSERT_TRUE(w.Commit());
    }
    programmes.running = true;
    host.fabriqueBalance = [this] {
      auto lien = std::make_unique<CLienBalanceOpenScale>(settings, true, &horloge, &programmes);
      lien->GetLien().SetTimeout(400);
      return lien;
    };
    // Price level i sells at 1 + i.
    for (const char* code : {"TOMATES", "SALADE"})
      AjouterArticle(code, 1, [code](uint8_t* a) {
        for (int i = 0; i < CArticle::kNbTarifs; ++i) {
          RecordPut<double>(a, CArticle::kPxVenteTTC + 8 * i, 1 + i);
          RecordPut<double>(a, CArticle::kPxVenteHT + 8 * i, 1 + i);
        }
        RecordPutText(a, CArticle::kDesignation, dict::Article::Designation.width,
                      std::strcmp(code, "TOMATES") == 0 ? "Tomates grappe extra" : "Salade");
        a[dict::Article::OptionFamille2.offset] = std::strcmp(code, "TOMATES") == 0;
      });
  }
  // The weighings the scale was sent.
  std::vector<QByteArray> Pesees() const {
    std::vector<QByteArray> commandes;
    for (const QByteArray& ligne : balance->received)
      if (ligne.startsWith("EPLCMD019") || ligne.startsWith("EPLCMD020")) commandes.push_back(ligne);
    return commandes;
  }

  std::unique_ptr<FakeScale> balance;
  QTemporaryDir dossierBalance;
  FakeClock horloge;
  FakePrograms programmes;
};

TEST_F(BalanceOpenScale, TheTicketWeighsAtItsPriceLevelAndShowsItsLines) {
  struct Cas {
    uint8_t tarif;
    bool centGrammes;
    QByteArray commande;
  };
  for (const Cas& c : {Cas{2, false, "EPLCMD019" + Amount(3, 6)}, Cas{0, true, "EPLCMD020" + Amount(1, 6)},
                       Cas{4, false, "EPLCMD019" + Amount(5, 6)}}) {
    SCOPED_TRACE(c.commande.toStdString());
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strcpy(cle, "TOMATES");
    ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
    R::Record(articles)[dict::Article::OptionFamille3.offset] = c.centGrammes;
    ASSERT_GE(articles.Update(), 0);

    CTicket ticket(&host, &settings, &caisse);
    ticket.InitBalance();
    ASSERT_NE(ticket.GetBalance(), nullptr);
    ticket.DemarrerTicket();
    ASSERT_TRUE(ticket.IsTicketEnCours());
    ticket.ChangerTarif(c.tarif, 1, true, false);
    balance->received.clear();
    ASSERT_NE(ticket.AjouterArticle("TOMATES", 0, false, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(Pesees(),
              (std::vector<QByteArray>{c.commande + Text("Tomates grappe extra", 16) + "000000\r\n"}));
    const auto lignes = Lignes(ticket);
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_DOUBLE_EQ(D(lignes[0], L::QteSaisie.offset), 0.35);
    ticket.NouveauTicket(false, false);
  }

  // An article not weighed is shown on the scale; a new sale clears it.
  CTicket ticket(&host, &settings, &caisse);
  ticket.InitBalance();
  ticket.DemarrerTicket();
    ASSERT_TRUE(ticket.IsTicketEnCours());
  ticket.ChangerTarif(1, 1, true, false);
  balance->received.clear();
  ASSERT_NE(ticket.AjouterArticle("SALADE", 0, false, 0, 0, 0, 0), nullptr);
  ticket.NouveauTicket(false, false);
  EXPECT_EQ(balance->received,
            (std::vector<QByteArray>{"EPLCMD021" + scale_fields::Count(1) + Amount(2, 6) + Text("Salade", 16) + "0\r\n",
                                     "EPLCMD016\r\n"}));
}

// Without the company's scale option the link is not used: no link, no
// message, nothing sent.
TEST_F(BalanceOpenScale, WithoutTheCompanyOptionTheTicketHasNoLink) {
  host.fabriqueBalance = [this] { return std::make_unique<CLienBalanceOpenScale>(settings, false, &horloge, &programmes); };
  CTicket ticket(&host, &settings, &caisse);
  ticket.InitBalance();
  EXPECT_EQ(ticket.GetBalance(), nullptr);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(balance->received.empty());
}

}  // namespace

}  // namespace balance_open_scale_test
