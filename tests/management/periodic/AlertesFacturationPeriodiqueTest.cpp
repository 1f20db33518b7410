// The alerts of periodic invoicing: one pending alert per customer entry
// whose alert date has come (two customers sharing one template each get
// theirs), none for a later date, a dormant or a missing customer; a moved
// next date closes the alert of the former one, a preparation's too; the
// alert dialog's buttons, its removal and the print choice, and the
// closing of the checked alerts after OK.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <string>
#include <tuple>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFactPeriode.h"
#include "business/parties/CStatut.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "management/periodic/CAlerteFacturationPeriodiqueDlg.h"
#include "management/periodic/CFacturationPeriodique.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/management/editor/EditorFixture.h"

namespace alertes_facturation_periodique_test {
namespace {

using F = CFactPeriode;
uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

EDate Aujourdhui() {
  EDate d;
  d.Today();
  return d;
}

class AlertesFacturationPeriodiqueTest : public EditorFixture {
 protected:
  static void Client(const char* code, int16_t statut = CStatut::statutClient) {
    CClient clients;
    ASSERT_GE(PartiesDossier::AddClient(clients, code, "", "", statut), 0);
  }
  // A monthly entry of customer `code` with alerts `jours` days before
  // its next date `prochaine`, of template (20, prefix, number); `ouverte`
  // its alert-raised flag as stored.
  static long Entree(const char* code, EDate prochaine, uint16_t jours, const char* prefixe = "M", int32_t numero = 1,
                     bool ouverte = false) {
    CFactPeriode t;
    t.InitBuffer();
    uint8_t* r = R(t);
    r[F::kGenreTiers] = F::genreClient;
    RecordPutText(r, F::kCodeTiers, F::kCodeTiersSize, code);
    r[F::kPeriodicite] = F::mensuelle;
    RecordPut(r, F::kDateDebut, Aujourdhui() - 200);
    RecordPut(r, F::kDateFin, Aujourdhui() + 400);
    r[F::kRang] = F::kRangJourFixe;
    r[F::kJourFixe] = 15;
    r[F::kTypePiece] = TypePiece::kDevis;
    RecordPutText(r, F::kPrefixePiece, 4, prefixe);
    RecordPut<int32_t>(r, F::kNumeroPiece, numero);
    r[dict::FactPeriode::Alertes.offset] = 1;
    r[F::kAlerteSurProchaine] = 1;
    RecordPut<uint16_t>(r, F::kJoursAlerte, jours);
    const long pos = t.Insert();
    EXPECT_GE(pos, 0);
    RecordPut(r, F::kDateProchaine, prochaine);
    t.CalculerDateAlerte();
    r[F::kAlerteOuverte] = ouverte ? 1 : 0;
    EXPECT_GE(t.GDataTable::Update(pos), 0);
    return pos;
  }
  // Every alert: customer, template prefix, date, done, in key order.
  static std::vector<std::tuple<std::string, std::string, EDate, int>> Alertes() {
    CFAlerte a;
    std::vector<std::tuple<std::string, std::string, EDate, int>> out;
    for (long p = a.GetFirst(0); p >= 0; p = a.GetNext())
      out.emplace_back(parties::Texte(R(a), CFAlerte::kCodeClient, 11).GetString(),
                       parties::Texte(R(a), CFAlerte::kPrefixePiece, 4).GetString(),
                       RecordGet<EDate>(R(a), CFAlerte::kDateAlerte), R(a)[CFAlerte::kFaite]);
    return out;
  }
  static std::vector<std::string> EnAttente() {
    std::vector<std::string> out;
    for (const auto& [code, prefixe, date, faite] : Alertes())
      if (!faite) out.push_back(code + "/" + prefixe);
    return out;
  }
  static uint8_t Ouverte(long pos) {
    CFactPeriode t;
    EXPECT_EQ(t.RePos(pos), pos);
    return R(t)[F::kAlerteOuverte];
  }
  static void Verifier() {
    CVerificationAlertes v(Aujourdhui());
    ASSERT_TRUE(v.Executer());
    EXPECT_EQ(v.GetEchecs(), 0);
  }
};

// Two customers whose entries share one template (copied from their
// family) and whose flags are already set each get their alert; a second
// run the same day gives the same pending alerts, not twice as many; an
// alert date after today, a dormant and a missing customer get none.
TEST_F(AlertesFacturationPeriodiqueTest, EachDueEntryGetsOneAlertOfItsOwn) {
  const EDate today = Aujourdhui();
  Client("K1");
  Client("K2");
  Client("K3", CStatut::statutInactif);
  const long k1 = Entree("K1", today + 10, 30, "M", 1, true);
  const long k2 = Entree("K2", today + 10, 30, "M", 1, true);
  Entree("K1", today + 60, 30, "N", 2);  // alert in 30 days
  Entree("K3", today + 10, 30, "M", 1);  // dormant
  Entree("K9", today + 10, 30, "M", 1);  // no such customer
  // Due exactly today: raised.
  const long jour = Entree("K2", today + 30, 30, "P", 3);

  Verifier();
  EXPECT_EQ(EnAttente(), (std::vector<std::string>{"K1/M", "K2/M", "K2/P"}));
  EXPECT_EQ(Ouverte(k1), 1);
  EXPECT_EQ(Ouverte(k2), 1);
  EXPECT_EQ(Ouverte(jour), 1);
  EXPECT_TRUE(CVerificationAlertes::AlertesEnAttente());

  Verifier();
  EXPECT_EQ(EnAttente(), (std::vector<std::string>{"K1/M", "K2/M", "K2/P"}));
  EXPECT_EQ(Alertes().size(), 3u);
}

// The check goes in steps: each step checks at most its number of entries
// and the last one says it is over, with the same alerts as one run.
TEST_F(AlertesFacturationPeriodiqueTest, TheCheckGoesInBoundedSteps) {
  const EDate today = Aujourdhui();
  for (const char* code : {"K1", "K2", "K3", "K4", "K5"}) {
    Client(code);
    Entree(code, today + 5, 30);
  }
  CVerificationAlertes v(today);
  ASSERT_TRUE(v.Commencer());
  EXPECT_TRUE(v.Etape(2));
  EXPECT_EQ(v.GetLevees(), 2);
  EXPECT_TRUE(v.Etape(2));
  EXPECT_EQ(v.GetLevees(), 4);
  EXPECT_FALSE(v.Etape(2));
  EXPECT_TRUE(v.IsTerminee());
  EXPECT_EQ(v.GetLevees(), 5);
  EXPECT_EQ(EnAttente().size(), 5u);
}

// A moved next date closes the alert of the former date: far enough, no
// alert is left pending; still due, the alert of the new date is raised
// in its place. A customer's other entry keeps its alert.
TEST_F(AlertesFacturationPeriodiqueTest, AMovedNextDateClosesTheFormerAlert) {
  const EDate today = Aujourdhui();
  Client("K1");
  Client("K2");
  const struct {
    const char* what;
    int jours;  // the new next date, from today
    std::vector<std::string> pending;
    uint8_t ouverte;
  } cases[] = {
      {"moved past the alert window", 100, {"K2/M"}, 0},
      {"moved within it", 5, {"K1/M", "K2/M"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      CFAlerte a;
      if (a.GetFirst(0) >= 0) a.DeleteLoop();
      CFactPeriode t;
      if (t.GetFirst(0) >= 0) t.DeleteLoop();
    }
    const long pos = Entree("K1", today + 10, 30);
    Entree("K2", today + 10, 30);
    Verifier();
    ASSERT_EQ(EnAttente(), (std::vector<std::string>{"K1/M", "K2/M"}));
    const EDate ancienne = std::get<2>(Alertes()[0]);

    CFactPeriode t;
    ASSERT_EQ(t.RePos(pos), pos);
    RecordPut(R(t), F::kDateProchaine, today + c.jours);
    EXPECT_TRUE(t.CalculerDateAlerte());
    ASSERT_GE(t.Update(pos), 0);
    EXPECT_EQ(EnAttente(), c.pending);
    EXPECT_EQ(Ouverte(pos), c.ouverte);
    // The alert of the former date is kept, done.
    int anciennes = 0;
    for (const auto& [code, prefixe, date, faite] : Alertes())
      if (code == "K1" && date == ancienne) {
        ++anciennes;
        EXPECT_EQ(faite, 1);
      }
    EXPECT_EQ(anciennes, 1);
  }
}

// The preparation that moves a due entry on closes the alert of its
// former next date, in the entry's transaction, and raises the alert of
// the new date when that has come.
TEST_F(AlertesFacturationPeriodiqueTest, APreparationClosesTheAlertOfTheDateItQueued) {
  const EDate today = Aujourdhui();
  Client("K1");
  const long pos = Entree("K1", today, 30);
  Verifier();
  ASSERT_EQ(EnAttente(), (std::vector<std::string>{"K1/M"}));
  const EDate ancienne = std::get<2>(Alertes()[0]);

  CFacturationPeriodique f;
  EXPECT_GT(f.PrepareDueInvoices(nullptr, today, Chaine(), Chaine(), false), 0);
  EXPECT_FALSE(CFAlerte().IsInTransaction());
  CFactPeriode t;
  ASSERT_EQ(t.RePos(pos), pos);
  const EDate nouvelle = RecordGet<EDate>(R(t), F::kDateAlerte);
  ASSERT_GT(RecordGet<EDate>(R(t), F::kDateProchaine), today);
  ASSERT_NE(nouvelle, ancienne);
  int anciennes = 0, nouvelles = 0;
  for (const auto& [code, prefixe, date, faite] : Alertes()) {
    if (date == ancienne) {
      ++anciennes;
      EXPECT_EQ(faite, 1);
    } else if (date == nouvelle) {
      ++nouvelles;
      EXPECT_EQ(faite, 0);
    }
  }
  EXPECT_EQ(anciennes, 1);
  EXPECT_EQ(nouvelles, nouvelle > today ? 0 : 1);
  EXPECT_EQ(Ouverte(pos), nouvelle > today ? 0 : 1);
}

// Unchecking both boxes of "Imprimer les alertes" disables its OK; OK
// keeps both choices for the next time.
TEST_F(AlertesFacturationPeriodiqueTest, ThePrintChoiceNeedsOneBoxAndIsKept) {
  {
    CChoixPrintAlerteDlg choix;
    choix.show();
    EXPECT_TRUE(choix.GetClients()->isChecked());
    EXPECT_TRUE(choix.GetCourrier()->isChecked());
    EXPECT_TRUE(choix.GetOK()->isEnabled());
    choix.GetClients()->click();
    EXPECT_TRUE(choix.GetOK()->isEnabled());
    choix.GetCourrier()->click();
    EXPECT_FALSE(choix.GetOK()->isEnabled());
    choix.GetCourrier()->click();
    choix.GetOK()->click();
    EXPECT_EQ(choix.result(), QDialog::Accepted);
  }
  CChoixPrintAlerteDlg again;
  again.show();
  EXPECT_FALSE(again.GetClients()->isChecked());
  EXPECT_TRUE(again.GetCourrier()->isChecked());
}

// The dialog lists the pending alerts checked; unchecking every row
// disables OK and "&Désélectionner tout" and writes the flag; "&Supprimer"
// answered Yes closes the highlighted alert, its entry's flag kept set;
// OK closes the checked alerts and gives their customers once each.
TEST_F(AlertesFacturationPeriodiqueTest, TheDialogChecksRemovesAndClosesAlerts) {
  const EDate today = Aujourdhui();
  Client("K1");
  Client("K2");
  Entree("K1", today + 10, 30, "M", 1);
  Entree("K1", today + 10, 30, "N", 2);
  const long k2 = Entree("K2", today + 10, 30, "M", 1);
  Verifier();

  CAlerteFacturationPeriodiqueDlg d;
  d.show();
  ASSERT_EQ(d.GetListe()->count(), 3);
  EXPECT_FALSE(d.GetTout()->isEnabled());
  EXPECT_TRUE(d.GetOK()->isEnabled());
  d.OnRien();
  EXPECT_FALSE(d.GetOK()->isEnabled());
  EXPECT_FALSE(d.GetRien()->isEnabled());
  EXPECT_TRUE(d.GetTout()->isEnabled());
  {
    CFAlerte a;
    for (long p = a.GetFirst(0); p >= 0; p = a.GetNext()) EXPECT_EQ(R(a)[CFAlerte::kCoche], 0);
  }
  d.OnTout();
  EXPECT_TRUE(d.GetOK()->isEnabled());

  // K2's row: the last one in key order (prefix M, then customer).
  int rangK2 = -1;
  for (int i = 0; i < d.GetListe()->count(); ++i) {
    const long pos = static_cast<long>(d.GetListe()->item(i)->data(Qt::UserRole).toLongLong());
    CFAlerte a;
    ASSERT_EQ(a.RePos(pos), pos);
    if (parties::Texte(R(a), CFAlerte::kCodeClient, 11) == Chaine("K2")) rangK2 = i;
  }
  ASSERT_GE(rangK2, 0);
  {
    EMessageRecorder no;
    no.QueueAnswer(EAppServices::kIdNo);
    d.GetListe()->item(rangK2)->setSelected(true);
    EXPECT_TRUE(d.GetSupprimer()->isEnabled());
    d.OnSupprimer();
    EXPECT_EQ(d.GetListe()->count(), 3);
  }
  {
    EMessageRecorder yes;
    yes.QueueAnswer(EAppServices::kIdYes);
    d.GetListe()->item(rangK2)->setSelected(true);
    d.OnSupprimer();
    ASSERT_EQ(yes.Messages().size(), 1u);
  }
  EXPECT_EQ(d.GetListe()->count(), 2);
  EXPECT_EQ(EnAttente(), (std::vector<std::string>{"K1/M", "K1/N"}));
  EXPECT_EQ(Ouverte(k2), 1);

  d.m_choix = [](CChoixPrintAlerteDlg& choix) {
    choix.show();
    choix.GetClients()->click();  // off: letters only
    choix.GetOK()->click();
    return choix.result();
  };
  d.GetOK()->click();
  ASSERT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.m_imprimerClients);
  EXPECT_TRUE(d.m_imprimerCourrier);
  ASSERT_EQ(d.GetCochees().size(), 2u);
  const std::vector<int32_t> clients = CAlerteFacturationPeriodiqueDlg::CloturerAlertes(d.GetCochees());
  ASSERT_EQ(clients.size(), 1u);
  CClient fiches;
  ASSERT_EQ(fiches.RePos(clients[0]), clients[0]);
  EXPECT_EQ(parties::Texte(R(fiches), CClient::kCode, CClient::kCodeSize), Chaine("K1"));
  EXPECT_TRUE(EnAttente().empty());
  EXPECT_FALSE(CVerificationAlertes::AlertesEnAttente());
}

// With the filter switch on, the alerts of a dormant or a missing
// customer are purged as they are read; the others stay.
TEST_F(AlertesFacturationPeriodiqueTest, ThePurgeLeavesOutDormantAndMissingCustomers) {
  const EDate today = Aujourdhui();
  Client("K1");
  Client("K2");
  Entree("K1", today + 10, 30);
  Entree("K2", today + 10, 30);
  Verifier();
  {
    CClient clients;
    char key[CClient::kCodeSize] = "K2";
    const long pos = clients.GetEqual(0, key, CClient::kCodeSize);
    ASSERT_GE(pos, 0);
    RecordPut<int16_t>(R(clients), CClient::kStatut, CStatut::statutInactif);
    ASSERT_GE(clients.Update(pos), 0);
  }
  CFAlerte a;
  int contexte = 0;
  a.SetFilter(&contexte, 1);
  std::vector<std::string> vus;
  for (long p = a.GetFirst(0); p >= 0; p = a.GetNext())
    vus.push_back(parties::Texte(R(a), CFAlerte::kCodeClient, 11).GetString());
  EXPECT_EQ(vus, std::vector<std::string>{"K1"});
  EXPECT_EQ(EnAttente(), std::vector<std::string>{"K1/M"});
}

}  // namespace
}  // namespace alertes_facturation_periodique_test
