// The payments entry's controller over a dossier: the open tickets and
// their totals, "Régler" on each of its paths, what a failure leaves, the
// checks of "Règlements avancés", the undoing of settlement payments and
// the lock files.
#include "register/payment/CSaisieReglementsModele.h"

#include <gtest/gtest.h>

#include "base/ELockFile.h"
#include "data/CLockDossier.h"
#include "base/StringText.h"
#include "tests/register/payment/settlement/SettlementDossier.h"
#include "base/ELoc.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CRepresentant.h"
#include "data/SystemHelpers.h"
#include "dict/Paiement.h"
#include "register/till/STotauxCaisse.h"
#include "tests/fixtures/Engine.h"
#include <tuple>

namespace SaisieReglementsModeleTest {

using D = SettlementDossier;
using M = CSaisieReglementsModele;

// Fails the link of the settlement that reaches the given count.
class ModeleLienEchoue : public M {
 public:
  using M::M;
  long LierPaiementPiece(CEchLink& liens, const uint8_t* paiement, const char* prefixe, int32_t numero,
                         double montant) override {
    if (++m_liens == m_echec) return -1;
    return M::LierPaiementPiece(liens, paiement, prefixe, numero, montant);
  }
  int m_echec = 0;
  int m_liens = 0;
};

class SaisieReglementsTest : public ::testing::Test {
 protected:
  // The model over "C1" with the rows `lignes` of its tickets selected.
  template <class Modele = M>
  std::unique_ptr<Modele> Ouvrir(std::vector<int> lignes) {
    auto m = std::make_unique<Modele>(Chaine("C1"));
    m->Actualiser();
    m->SelectionnerTickets(lignes);
    return m;
  }
  bool Regler(M& m, const char* mode) {
    bool focus = false;
    return m.Regler(Chaine(mode), D::Jour(), Chaine("Reglt"), focus);
  }
  std::vector<std::string> Derniers() {
    std::vector<std::string> textes;
    for (const auto& m : dossier.Messages().Messages()) textes.push_back(m.content.GetString());
    return textes;
  }
  D dossier;
};

TEST_F(SaisieReglementsTest, ListsTheOpenTicketsOfTheCustomerWithTheirTotals) {
  D::Ouvert(1, 30);
  D::Ouvert(2, 12.5);
  D::Ouvert(3, 0);                 // paid
  D::Ouvert(4, 50, 6000, 0, "C2");  // another customer
  const long transforme = D::Ouvert(5, 40);
  {
    GDataTable pieces(CPiece::kTableId);
    ASSERT_GE(pieces.RePos(transforme), 0);
    D::Record(pieces)[CPiece::kTypeTransfert] = 23;
    ASSERT_GE(pieces.Update(transforme), 0);
  }
  M m(Chaine("C1"));
  m.Actualiser();
  ASSERT_EQ(m.GetTickets().size(), 2u);
  EXPECT_DOUBLE_EQ(m.GetTotalRestant(), 42.5);
  m.SelectionnerTickets({1});
  EXPECT_DOUBLE_EQ(m.GetTotalSelection(), 12.5);
  EXPECT_TRUE(m.IsAvanceAutorise());
  EXPECT_EQ(m.GetTitre(), Texte(M::kTitre) + " : C1 - Martin");
  EXPECT_EQ(M(Chaine()).GetTitre(), Texte(M::kTitre));
}

TEST_F(SaisieReglementsTest, AZeroTotalWritesOnePaymentPerTicketLinkedToIt) {
  const long vente = D::Ouvert(1, 30), retour = D::Ouvert(2, -30);
  auto m = Ouvrir({0, 1});
  EXPECT_DOUBLE_EQ(m->GetTotalSelection(), 0);
  ASSERT_TRUE(Regler(*m, "ESP"));
  const auto paiements = D::Paiements();
  ASSERT_EQ(paiements.size(), 2u);
  EXPECT_DOUBLE_EQ(paiements[0].montant, 30);
  EXPECT_DOUBLE_EQ(paiements[1].montant, -30);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(paiements[i].prefixe, "001");
    EXPECT_EQ(paiements[i].numeroPiece, static_cast<int32_t>(i + 1));
    EXPECT_EQ(paiements[i].nature, 4);
    EXPECT_EQ(paiements[i].remis, 1);
    EXPECT_EQ(paiements[i].caisse, "001");
  }
  const auto liens = D::Liens();
  ASSERT_EQ(liens.size(), 2u);
  EXPECT_EQ(liens[0].paiement, paiements[0].numero);
  EXPECT_EQ(liens[1].paiement, paiements[1].numero);
  for (long t : {vente, retour}) {
    EXPECT_DOUBLE_EQ(D::Reste(t), 0);
    EXPECT_EQ(D::EnCompte(t), 0);
  }
  EXPECT_DOUBLE_EQ(D::Solde(), 0);
}

TEST_F(SaisieReglementsTest, ARefundStartsWithTheFirstCashModeAndRefusesAnyOtherKind) {
  const long retour = D::Ouvert(1, -20);
  // The first cash mode in key order ("AAA" before it is a transfer).
  const Chaine premier = M::ModeEspeces();
  EXPECT_LE(premier.Compare(Chaine("ESP")), 0);
  EXPECT_NE(premier, Chaine("AAA"));
  {
    CModeRegl modes;
    ASSERT_GE(modes.GetEqual(0, premier.GetString(), premier.GetLength()), 0);
    EXPECT_EQ(D::Record(modes)[CModeRegl::kNature], 4);
  }
  auto m = Ouvrir({0});
  for (const char* mode : {"CHQ", "CB", "AAA"}) {
    EXPECT_FALSE(Regler(*m, mode)) << mode;
  }
  ASSERT_EQ(Derniers().size(), 3u);
  EXPECT_EQ(Derniers()[0], Texte(M::kMsgRemboursement).GetString());
  EXPECT_TRUE(D::Paiements().empty());
  bool focus = false;
  EXPECT_FALSE(m->Regler(Chaine(), D::Jour(), Chaine(), focus));
  EXPECT_TRUE(focus);
  ASSERT_TRUE(Regler(*m, "ESQ"));
  EXPECT_DOUBLE_EQ(D::Reste(retour), 0);
  EXPECT_DOUBLE_EQ(D::Solde(), -20);
}

TEST_F(SaisieReglementsTest, OneTicketNamesItTwoNameThisTill) {
  D::Ouvert(7, 25);
  D::Ouvert(8, 15);
  auto un = Ouvrir({0});
  ASSERT_TRUE(Regler(*un, "CHQ"));
  auto deux = Ouvrir({0, 1});  // ticket 8 and ... only 8 is left open
  ASSERT_EQ(deux->GetTickets().size(), 1u);
  const long t9 = D::Ouvert(9, 5);
  deux = Ouvrir({0, 1});
  EXPECT_DOUBLE_EQ(deux->GetTotalSelection(), 20);
  ASSERT_TRUE(Regler(*deux, "CB"));
  const auto paiements = D::Paiements();
  ASSERT_EQ(paiements.size(), 2u);
  EXPECT_EQ(paiements[0].numeroPiece, 7);
  EXPECT_EQ(paiements[0].remis, 0);
  EXPECT_EQ(paiements[0].caisse, "");
  EXPECT_EQ(paiements[0].commentaire, "Reglt");
  EXPECT_EQ(paiements[1].prefixe, "001");
  EXPECT_EQ(paiements[1].numeroPiece, 0);
  EXPECT_DOUBLE_EQ(paiements[1].montant, 20);
  EXPECT_GT(paiements[1].numero, paiements[0].numero);
  const auto liens = D::Liens();
  ASSERT_EQ(liens.size(), 3u);
  EXPECT_EQ(liens[1].numero, 8);
  EXPECT_DOUBLE_EQ(liens[1].montant, 15);
  EXPECT_EQ(liens[2].numero, 9);
  EXPECT_DOUBLE_EQ(liens[2].montant, 5);
  EXPECT_DOUBLE_EQ(D::Reste(t9), 0);
  EXPECT_DOUBLE_EQ(D::Solde(), 45);
}

// The failing link and the path: every table is as it was.
TEST_F(SaisieReglementsTest, AFailedLinkLeavesEveryTableAsItWas) {
  D::Ouvert(1, 30);
  D::Ouvert(2, -30);
  D::Ouvert(3, 12);
  struct Cas {
    std::vector<int> lignes;
    const char* mode;
  };
  for (const Cas& c : {Cas{{0, 1}, "ESP"}, Cas{{0, 2}, "CHQ"}}) {
    const auto pieces = D::Contenu(CPiece::kTableId, CPiece::kTailleRecord);
    const auto clients = D::Contenu(CClient::kTableId, 200);
    auto m = Ouvrir<ModeleLienEchoue>(c.lignes);
    m->m_echec = 2;
    EXPECT_FALSE(Regler(*m, c.mode)) << c.mode;
    EXPECT_TRUE(D::Paiements().empty()) << c.mode;
    EXPECT_TRUE(D::Liens().empty()) << c.mode;
    EXPECT_EQ(D::Contenu(CPiece::kTableId, CPiece::kTailleRecord), pieces) << c.mode;
    EXPECT_EQ(D::Contenu(CClient::kTableId, 200), clients) << c.mode;
    EXPECT_EQ(Derniers().back(), Texte(M::kMsgEchec).GetString());
    // Nothing stays locked: the settlement goes through afterwards.
    auto encore = Ouvrir(c.lignes);
    EXPECT_TRUE(Regler(*encore, c.mode)) << c.mode;
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    auto annule = Ouvrir({});
    std::vector<int> tous;
    for (size_t i = 0; i < annule->GetPaiements().size(); ++i) tous.push_back(static_cast<int>(i));
    EXPECT_EQ(annule->Supprimer(tous), static_cast<int>(tous.size()));
  }
}

TEST_F(SaisieReglementsTest, AdvancedSettlementNeedsPositiveTicketsOfARecentBuild) {
  D::Ouvert(1, 30);
  D::Ouvert(2, -10);
  D::Ouvert(3, 20, 5960);
  D::Ouvert(4, 5, 5961);
  struct Cas {
    std::vector<int> lignes;
    bool autorise;
    M::Avance avance;
  };
  for (const Cas& c : {Cas{{0, 3}, true, M::Avance::ouvrir}, Cas{{0, 1}, false, M::Avance::regler},
                       Cas{{0, 2}, false, M::Avance::version}, Cas{{1}, false, M::Avance::rien}}) {
    auto m = Ouvrir(c.lignes);
    EXPECT_EQ(m->IsAvanceAutorise(), c.autorise);
    EXPECT_EQ(m->VerifierAvance(), c.avance);
  }
  ASSERT_EQ(Derniers().size(), 1u);
  EXPECT_EQ(Derniers()[0], Texte(M::kMsgVersion).GetString());
  // Checked again when it runs: a ticket turned old meanwhile.
  auto m = Ouvrir({0, 3});
  GDataTable pieces(CPiece::kTableId);
  const long pos = m->GetTickets()[3].position;
  ASSERT_GE(pieces.RePos(pos), 0);
  RecordPut<int32_t>(D::Record(pieces), CPiece::kVersion, 100);
  ASSERT_GE(pieces.Update(pos), 0);
  EXPECT_EQ(m->VerifierAvance(), M::Avance::version);
}

TEST_F(SaisieReglementsTest, UndoingAPaymentRestoresTheNegativeLinkFirst) {
  const long plus = D::Ouvert(1, 40), moins = D::Ouvert(2, -30);
  auto m = Ouvrir({0, 1});
  ASSERT_TRUE(Regler(*m, "ESP"));  // one payment of 10
  ASSERT_EQ(D::Paiements().size(), 1u);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  auto s = Ouvrir({});
  ASSERT_EQ(s->GetPaiements().size(), 1u);
  EXPECT_EQ(s->Supprimer({0}), 1);
  EXPECT_DOUBLE_EQ(D::Reste(plus), 40);
  EXPECT_DOUBLE_EQ(D::Reste(moins), -30);
  EXPECT_EQ(D::EnCompte(plus), 1);
  EXPECT_EQ(D::EnCompte(moins), 1);
  EXPECT_TRUE(D::Paiements().empty());
  EXPECT_TRUE(D::Liens().empty());
  EXPECT_DOUBLE_EQ(D::Solde(), 0);
  EXPECT_EQ(s->GetTickets().size(), 2u);
}

TEST_F(SaisieReglementsTest, UndoingSharesThePaymentAndRemovesOnlyTheChangeASettlementKept) {
  // 100 over links of 60 and 60: the second ticket gets 40 back.
  const long a = D::Ouvert(1, 0), b = D::Ouvert(2, 0);
  const long kept = D::Ouvert(3, 0, 6000, 20);      // surplus of 20 kept by a settlement
  const long vente = D::Ouvert(4, -10, 6000, 5);    // a refund ticket with the sale's own change
  M m(Chaine("C1"));
  CPaiement paiements;
  CEchLink liens;
  SPaiementSaisi saisi{"CHQ", 0, D::Jour(), "x", 100};
  ASSERT_GE(m.EcrirePaiement(paiements, saisi), 0);
  const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
  ASSERT_GE(m.LierPaiementPiece(liens, p, "001", 1, 60), 0);
  ASSERT_GE(m.LierPaiementPiece(liens, p, "001", 2, 60), 0);
  ASSERT_TRUE(m.AnnulerLiensPaiement(liens, p, 100));
  EXPECT_DOUBLE_EQ(D::Reste(a), 60);
  EXPECT_DOUBLE_EQ(D::Reste(b), 40);
  saisi.montant = 50;
  ASSERT_GE(m.EcrirePaiement(paiements, saisi), 0);
  ASSERT_GE(m.LierPaiementPiece(liens, p, "001", 3, 50), 0);
  ASSERT_TRUE(m.AnnulerLiensPaiement(liens, p, 50));
  EXPECT_DOUBLE_EQ(D::Reste(kept), 30);
  EXPECT_DOUBLE_EQ(D::Rendu(kept), 0);
  saisi.montant = -4;
  ASSERT_GE(m.EcrirePaiement(paiements, saisi), 0);
  ASSERT_GE(m.LierPaiementPiece(liens, p, "001", 4, -4), 0);
  ASSERT_TRUE(m.AnnulerLiensPaiement(liens, p, -4));
  EXPECT_DOUBLE_EQ(D::Reste(vente), -14);
  EXPECT_DOUBLE_EQ(D::Rendu(vente), 5);
}

TEST_F(SaisieReglementsTest, DeletionSkipsRemittedPaymentsAndStopsAtAClosedTicket) {
  for (int n = 1; n <= 4; ++n) D::Ouvert(n, 10 * n);
  const char* modes[] = {"CHQ", "ESP", "CB", "CHQ"};
  for (int i = 0; i < 4; ++i) {
    auto m = Ouvrir({0});
    ASSERT_TRUE(Regler(*m, modes[i]));
  }
  auto paiements = D::Paiements();
  GDataTable table(CPaiement::kTableId);
  // The first cheque was remitted to the bank; a remitted cash payment may go.
  for (int i : {0, 1}) {
    ASSERT_GE(table.RePos(paiements[i].position), 0);
    D::Record(table)[CPaiement::kRemisEnBanque] = 1;
    ASSERT_GE(table.Update(paiements[i].position), 0);
  }
  // The ticket of the card payment went into a Z.
  GDataTable pieces(CPiece::kTableId);
  CPiece lecture;
  ASSERT_GE(lecture.GetPiece(24, "001", 3), 0);
  const long clos = lecture.GetCurrent();
  ASSERT_GE(pieces.RePos(clos), 0);
  D::Record(pieces)[dict::Piece::ClosTicket.offset] = 1;
  ASSERT_GE(pieces.Update(clos), 0);

  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  auto s = Ouvrir({});
  ASSERT_EQ(s->GetPaiements().size(), 4u);
  EXPECT_EQ(s->Supprimer({0, 1, 2, 3}), 1);
  const auto textes = Derniers();
  ASSERT_EQ(textes.size(), 3u);  // confirmation, remitted, closed
  EXPECT_NE(textes[1].find("remis en banque"), std::string::npos);
  EXPECT_NE(textes[2].find("clôturé"), std::string::npos);
  paiements = D::Paiements();
  ASSERT_EQ(paiements.size(), 3u);  // the cash payment went; the fourth stayed
  EXPECT_EQ(paiements[0].mode, "CHQ");
  EXPECT_EQ(paiements[1].mode, "CB");
  EXPECT_EQ(paiements[2].mode, "CHQ");
  EXPECT_EQ(s->GetTickets().size(), 1u);
  EXPECT_DOUBLE_EQ(D::Solde(), 10 + 30 + 40);

  // Not confirmed: nothing goes.
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_EQ(s->Supprimer({2}), 0);
  EXPECT_EQ(D::Paiements().size(), 3u);
}

// Undoing a settlement payment takes the right to delete invoices; it
// goes with its event, and the till's cash leaves it.
TEST_F(SaisieReglementsTest, UndoingAPaymentTakesTheRightToDeleteInvoicesAndLeavesItsEvent) {
  const long ticket = D::Ouvert(1, 30);
  {
    auto m = Ouvrir({0});
    ASSERT_TRUE(Regler(*m, "ESP"));
  }
  const auto especes = [] {
    STotauxCaisse totaux;
    totaux.Calculer(D::Local(2026, 3, 5, 23, 59, 59), "001");
    return totaux.Especes;
  };
  ASSERT_DOUBLE_EQ(especes(), 30);
  const int32_t numero = D::Paiements().at(0).numero;
  {
    D::Connecte caissier("CAISSE", {CRepresentant::kDroitVenteCaisse});
    auto s = Ouvrir({});
    EXPECT_EQ(s->Supprimer({0}), 0);
    // Refused at once, the right named; nothing asked, nothing changed.
    ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
    EXPECT_EQ(std::string(dossier.Messages().Messages()[0].instruction.GetString()),
              "Vous n'avez pas le droit d'utiliser cette fonctionnalité !");
    EXPECT_EQ(Derniers(), std::vector<std::string>{"Droit nécessaire : n° 124 (suppression : Factures)"});
    EXPECT_EQ(D::Paiements().size(), 1u);
    EXPECT_DOUBLE_EQ(D::Reste(ticket), 0);
    EXPECT_DOUBLE_EQ(especes(), 30);
    EXPECT_TRUE(D::Suppressions().empty());
  }
  dossier.Messages().Clear();
  // Dates as a French till writes them.
  struct Remettre {
    const uint32_t lcid = ELoc::GetFormatLCID();
    ~Remettre() { ELoc::SetFormatLCID(lcid); }
  } remettre;
  ASSERT_TRUE(ELoc::SetFormatLCID(0x040C));
  D::Connecte gerant("GERANT", {TypePiece::DroitSuppression(TypePiece::kFacture)});
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  auto s = Ouvrir({});
  EXPECT_EQ(s->Supprimer({0}), 1);
  Chaine paiement;
  paiement.Format("Paiement N° %ld du 05/03/2026, montant 30.00", static_cast<long>(numero));
  EXPECT_EQ(Derniers(), std::vector<std::string>{std::string("Confirmez-vous la suppression ?\n") + paiement.GetString()});
  EXPECT_TRUE(D::Paiements().empty());
  EXPECT_DOUBLE_EQ(D::Reste(ticket), 30);
  EXPECT_DOUBLE_EQ(especes(), 0);
  const std::vector<D::Evenement> evenements = D::Suppressions();
  ASSERT_EQ(evenements.size(), 1u);
  EXPECT_EQ(evenements[0].utilisateur, "GERANT");
  EXPECT_NE(evenements[0].quand, 0);
  EXPECT_EQ(evenements[0].details, std::string("Caisse 001, client C1, ") + paiement.GetString());
}

// A payment a Z counted stays; one whose event cannot be written stays
// with its links, its ticket's amount due and the customer's balance.
TEST_F(SaisieReglementsTest, APaymentInAZOrWithoutItsEventStaysWhole) {
  const long ticket = D::Ouvert(1, 30);
  {
    auto m = Ouvrir({0});
    ASSERT_TRUE(Regler(*m, "CHQ"));
  }
  const auto avant = std::tuple{D::Contenu(CPaiement::kTableId, CPaiement::kTailleRecord), D::Liens().size(),
                                D::Reste(ticket), D::Solde()};
  const auto inchange = [&] {
    EXPECT_EQ(std::tuple(D::Contenu(CPaiement::kTableId, CPaiement::kTailleRecord), D::Liens().size(),
                         D::Reste(ticket), D::Solde()),
              avant);
    EXPECT_TRUE(D::Suppressions().empty());
  };
  GDataTable paiements(CPaiement::kTableId);
  const long position = D::Paiements().at(0).position;
  const auto clore = [&](const ETimeStamp& quand) {
    ASSERT_GE(paiements.RePos(position), 0);
    RecordPut<ETimeStamp>(D::Record(paiements), dict::Paiement::Horodatage.offset, quand);
    ASSERT_GE(paiements.Update(position), 0);
  };
  clore(D::Local(2026, 3, 5, 20, 0, 0));
  const auto contenu = D::Contenu(CPaiement::kTableId, CPaiement::kTailleRecord);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  auto s = Ouvrir({});
  EXPECT_EQ(s->Supprimer({0}), 0);
  ASSERT_EQ(Derniers().size(), 2u);
  EXPECT_NE(Derniers()[1].find("est compris dans une clôture de caisse"), std::string::npos) << Derniers()[1];
  EXPECT_EQ(D::Contenu(CPaiement::kTableId, CPaiement::kTailleRecord), contenu);
  EXPECT_DOUBLE_EQ(D::Reste(ticket), 0);

  clore(ETimeStamp());
  ASSERT_TRUE(AddEventToLog("ESS", "essai", "", false));
  ASSERT_TRUE(DossierSql(dossier.Folder(), "CREATE UNIQUE INDEX essai_refus ON \"EventLog\"(length(rec))"));
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_EQ(s->Supprimer({0}), 0);
  EXPECT_EQ(Derniers().back(), "Le règlement n'a pas pu être enregistré : rien n'a été modifié.");
  inchange();
  EXPECT_FALSE(paiements.IsInTransaction());
  ASSERT_TRUE(DossierSql(dossier.Folder(), "DROP INDEX essai_refus"));
}

TEST_F(SaisieReglementsTest, DetailsNameThePaymentAndEachTicket) {
  D::Ouvert(12, 30);
  D::Ouvert(13, 20);
  auto m = Ouvrir({0, 1});
  ASSERT_TRUE(Regler(*m, "CB"));
  m->Actualiser();
  Chaine message, detail;
  const std::string jour = EDate(D::Jour()).DateToString(EDate::formatFull).GetString();
  CPiece lecture;
  ASSERT_GE(lecture.GetPiece(24, "001", 12), 0);
  const std::string date =
      EDate(RecordGet<sDate>(D::Record(lecture), CPiece::kDatePiece)).DateToString(EDate::formatFull).GetString();
  ASSERT_TRUE(m->Details(0, message, detail));
  EXPECT_NE(std::string(message.GetString()).find("Paiement par Carte bancaire du " + jour + " de 50.00"), std::string::npos)
      << message.GetString();
  EXPECT_EQ(std::string(detail.GetString()).find("001 12 du " + date + " : 30.00"), 0u) << detail.GetString();
  EXPECT_NE(std::string(detail.GetString()).find("001 13 du " + date + " : 20.00"), std::string::npos);
  EXPECT_FALSE(m->Details(5, message, detail));
}

TEST_F(SaisieReglementsTest, TheLockFilesKeepTheEntryExclusive) {
  const Chaine chemin = M::CheminVerrou(M::kMotRemise);
  EXPECT_EQ(chemin, Chaine(dossier.Folder().c_str()) + "/RemiseBqFO.lck");
  EXPECT_FALSE(M::IsRemiseEnCours(nullptr));
  {
    auto remise = M::OuvrirVerrou(M::kMotRemise);  // a remittance runs
    ASSERT_TRUE(remise);
    EXPECT_TRUE(M::IsRemiseEnCours(nullptr));
    ASSERT_EQ(Derniers().size(), 1u);
    EXPECT_EQ(Derniers()[0], Texte(M::kMsgRemiseEnCours).GetString());
  }
  EXPECT_FALSE(M::IsRemiseEnCours(nullptr));
  M un(Chaine("C1")), deux(Chaine("C1"));
  EXPECT_TRUE(un.PrendreVerrou());
  EXPECT_FALSE(deux.PrendreVerrou());  // two opens in one process conflict too
  EXPECT_FALSE(M::OuvrirVerrou(M::kMotReglements));
}

TEST_F(SaisieReglementsTest, ATicketHeldByAnotherStationStopsTheSettlement) {
  D::Ouvert(1, 30);
  const long tenu = D::Ouvert(2, 20);
  auto m = Ouvrir({0, 1});
  {
    OtherStation autre(dossier.Folder(), [tenu] {
      GDataTable pieces(CPiece::kTableId);
      return pieces.MultipleLock(tenu, false) >= 0;
    });
    ASSERT_TRUE(autre.IsReady());
    EXPECT_FALSE(Regler(*m, "CHQ"));
    EXPECT_TRUE(D::Paiements().empty());
    EXPECT_DOUBLE_EQ(D::Reste(tenu), 20);
    EXPECT_DOUBLE_EQ(D::Solde(), 0);
    // The remittance runs on that station: the entry does not open.
    OtherStation remise(dossier.Folder(), [] {
      static std::unique_ptr<CLockDossier> fichier;
      fichier = M::OuvrirVerrou(M::kMotRemise);
      return fichier != nullptr;
    });
    ASSERT_TRUE(remise.IsReady());
    EXPECT_TRUE(M::IsRemiseEnCours(nullptr));
  }
  // Released: the first ticket was not left locked by the refusal.
  EXPECT_TRUE(Regler(*m, "CHQ"));
  EXPECT_DOUBLE_EQ(D::Reste(tenu), 0);
}

}  // namespace SaisieReglementsModeleTest
