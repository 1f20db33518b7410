// The X and Z of the till: what the report selects and adds up, its rows,
// the closing moment, the declaration, and the closing writes with their
// all-or-nothing rule.
#include "register/till/XZCaisse.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "business/company/CComptaTables.h"
#include "business/company/CIDCaisse.h"
#include "business/documents/CModeRegl.h"
#include "dict/IDCaisse.h"
#include "dict/Ligne.h"
#include "dict/ModeRegl.h"
#include "dict/Paiement.h"
#include "dict/TypeMvtCaisse.h"
#include "dict/Ventilation.h"
#include "framework/ketrine/DRubricTable.h"
#include "tests/fixtures/Engine.h"
#include "tests/register/till/TillDossier.h"

namespace xz_caisse_test {

const bool kZone = (setenv("TZ", "Europe/Paris", 1), tzset(), true);

using T = TillDossier;
namespace V = dict::Ventilation;

struct Rangee {
  int16_t genre;
  std::string code, libelle;
  int32_t lignes, reglements;
  double netHT, brutTTC, netTTC;
};

class XZCaisseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kZone);
    ASSERT_TRUE(dossier.IsReady());
    {
      GDataTable banques(1161);  // the bank a remittance group names
      banques.InitBuffer();
      std::strcpy(reinterpret_cast<char*>(T::Record(banques)), "BNP");
      ASSERT_GE(banques.Insert(), 0);
    }
    Mode("XES", "Espèces", 4);  // modes of the test's own, beside the dossier's
    Mode("XCB", "Carte bleue", 3, "BNP");
    Mode("XCH", "Chèque", 0);
    Mode("BA1", "Bon maison", 15);
    Mode("BA2", "Bon partenaire", 15);
  }
  static void Mode(const char* code, const char* libelle, uint8_t nature, const char* groupe = "") {
    CModeRegl modes;
    char cle[CModeRegl::kTailleCode] = {};
    std::strcpy(cle, code);
    const long existant = modes.GetEqual(0, cle, sizeof cle);  // the dossier's own modes are kept
    if (existant < 0) modes.InitBuffer();
    uint8_t* r = T::Record(modes);
    std::strcpy(reinterpret_cast<char*>(r + CModeRegl::kCode), code);
    std::strcpy(reinterpret_cast<char*>(r + CModeRegl::kLibelle), libelle);
    std::strcpy(reinterpret_cast<char*>(r + dict::ModeRegl::CodeBanque.offset), groupe);
    r[CModeRegl::kNature] = nature;
    ASSERT_GE(existant < 0 ? modes.Insert() : modes.Update(existant), 0) << code << " " << modes.IsError();
  }
  // A ticket of register `caisse` dated by `quand`, due `total`, with one
  // article line per amount (net HT = TTC / 1.2, VAT code 1 at 20 %).
  static long Ticket(int32_t numero, const ETimeStamp& quand, double total, std::vector<double> lignes = {},
                     double rendu = 0, const char* caisse = "001") {
    return T::TicketVendu(numero, quand, total, lignes, rendu, caisse);
  }
  static long Paiement(int32_t ticket, const char* mode, uint8_t nature, double montant, const ETimeStamp& quand,
                       const char* caisse = "001", uint8_t nonCompte = 0) {
    const long pos = T::AjouterPaiement({.caisse = caisse, .nature = nature, .montant = montant, .quand = quand,
                                          .numeroPiece = ticket});
    GDataTable paiements(CPaiement::kTableId);
    EXPECT_GE(paiements.RePos(pos), 0);
    uint8_t* p = T::Record(paiements);
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeModeRegl), mode);
    p[dict::Paiement::Remboursement.offset] = nonCompte;
    EXPECT_GE(paiements.Update(pos), 0);
    return pos;
  }
  std::vector<Rangee> Rangees(int16_t genre) {
    std::vector<Rangee> rangees;
    ventilation.SetKeyRange(1, &genre, 2, &genre, 2);
    for (long pos = ventilation.GetFirst(1); pos >= 0; pos = ventilation.GetNext()) {
      const uint8_t* r = T::Record(ventilation);
      rangees.push_back({genre, reinterpret_cast<const char*>(r + V::Code.offset),
                         reinterpret_cast<const char*>(r + V::Libelle.offset),
                         RecordGet<int32_t>(r, V::NumeroLignes.offset), RecordGet<int32_t>(r, V::NumeroRegls.offset),
                         RecordGet<double>(r, V::TaxeHTMontantNet.offset),
                         RecordGet<double>(r, V::TaxeTTCMontantBrut.offset),
                         RecordGet<double>(r, V::TaxeTTCMontantNet.offset)});
    }
    return rangees;
  }
  const Rangee* Par(const std::vector<Rangee>& rangees, const std::string& libelle) {
    for (const Rangee& r : rangees)
      if (r.libelle == libelle) return &r;
    return nullptr;
  }
  OptionsXZ Z(const ETimeStamp& maintenant, int jour = 10) {
    OptionsXZ o;
    o.Date = EDate(2026, 3, jour);
    o.Cloture = true;
    o.Maintenant = maintenant;
    return o;
  }
  static int Compter(int table, const std::function<bool(const uint8_t*)>& critere) {
    GDataTable t(table);
    const int cle = table == CMvtCaisse::kTableId ? CMvtCaisse::kCleNumero : 0;
    int n = 0;
    for (long pos = t.GetFirst(cle); pos >= 0; pos = t.GetNext()) n += critere(T::Record(t)) ? 1 : 0;
    return n;
  }
  static int TicketsClos() {
    return Compter(CPiece::kTableId, [](const uint8_t* r) { return r[dict::Piece::ClosTicket.offset] == 1; });
  }
  static int PaiementsClos() {
    return Compter(CPaiement::kTableId,
                   [](const uint8_t* r) { return !RecordGet<ETimeStamp>(r, dict::Paiement::Horodatage.offset).IsNull(); });
  }
  static int MouvementsClos() {
    return Compter(CMvtCaisse::kTableId,
                   [](const uint8_t* r) { return !RecordGet<ETimeStamp>(r, CMvtCaisse::kHorodatageCloture).IsNull(); });
  }

  TillDossier dossier;
  CVentilation ventilation;
  SXZCaisse xz;
  const ETimeStamp matin = T::Local(2026, 3, 10, 9, 0, 0);
  const ETimeStamp midi = T::Local(2026, 3, 10, 12, 0, 0);
  const ETimeStamp soir = T::Local(2026, 3, 10, 19, 0, 0);
};

TEST_F(XZCaisseTest, NothingSinceTheLastClosingHasNothingToPrintAndACashEntryAloneHasNoSalesRows) {
  {
    CCalculXZCaisse calcul(Z(soir));
    calcul.Calculer(xz, ventilation);
    EXPECT_TRUE(calcul.RienAImprimer(ventilation));
  }
  ASSERT_GE(T::Mouvement("001", T::kInit, 50, matin), 0);
  {
    CCalculXZCaisse calcul(Z(soir));
    calcul.Calculer(xz, ventilation);
    EXPECT_TRUE(calcul.RienAImprimer(ventilation)) << "a float alone is nothing to report";
  }
  ASSERT_GE(T::Mouvement("001", T::kEntree, 20, midi), 0);
  CCalculXZCaisse calcul(Z(soir));
  xz.Effacer();
  calcul.Calculer(xz, ventilation);
  EXPECT_FALSE(calcul.RienAImprimer(ventilation));
  for (int16_t genre = 0; genre <= 5; ++genre) EXPECT_TRUE(Rangees(genre).empty()) << genre;
  EXPECT_EQ(xz.TotalCalcule(0), 20) << "the float is added at print time";
  EXPECT_EQ(xz.NbTicketsVente() + xz.NbTicketsSansVente(), 0);
}

TEST_F(XZCaisseTest, TheClosingMomentIsNowTodayAndTheDaysLastHundredthForAnEarlierDay) {
  const ETimeStamp maintenant = T::Local(2026, 3, 10, 18, 30, 0);
  EXPECT_EQ(CCalculXZCaisse(Z(maintenant)).HorodatageCloture(), maintenant);
  EXPECT_EQ(CCalculXZCaisse(Z(maintenant, 9)).HorodatageCloture(), T::Local(2026, 3, 9, 23, 59, 59, 990));
  OptionsXZ reimpression = Z(maintenant, 9);
  reimpression.Reimpression = true;
  reimpression.Declaration = reimpression.Centraliser = true;
  reimpression.HorodatageReimprime = T::Local(2026, 3, 9, 20, 0, 0);
  const CCalculXZCaisse calcul(reimpression);
  EXPECT_EQ(calcul.HorodatageCloture(), reimpression.HorodatageReimprime);
  EXPECT_FALSE(calcul.Options().Cloture || calcul.Options().Declaration || calcul.Options().Centraliser);
}

TEST_F(XZCaisseTest, RowsByFamilyVatAndModeTheUnpaidRestTheChangeAndTheSpecialPayments) {
  // Ticket 1: 30 paid 20 in cash with 5 of change, 10 by card; ticket 2: 50
  // paid 20 in part; ticket 3: no sale, gift vouchers of two modes and a
  // cheque given back that the counts leave out.
  Ticket(1, midi, 30, {10, 20}, 5);
  Paiement(1, "XES", 4, 25, midi);
  Paiement(1, "XCB", 3, 10, midi);
  Ticket(2, midi, 50, {50});
  Paiement(2, "XCH", 0, 20, midi);
  Paiement(2, "XCH", 0, 30, T::Local(2026, 3, 11, 9, 0, 0));  // after the chosen day
  Ticket(3, midi, 0);
  Paiement(3, "BA1", 15, 5, midi);
  Paiement(3, "BA2", 15, 7, midi);
  Paiement(3, "XCH", 0, -4, midi, "001", 1);
  Paiement(3, "XCH", 0, 9, midi, "001", 1);  // not counted

  CCalculXZCaisse calcul(Z(soir));
  calcul.Calculer(xz, ventilation);
  EXPECT_EQ(xz.NbTicketsVente(), 2);
  EXPECT_EQ(xz.NbTicketsSansVente(), 1);
  EXPECT_EQ(xz.QuantiteArticles(), 3);
  EXPECT_EQ(xz.QuantiteMoyenne(), 1.5);
  EXPECT_EQ(xz.PanierMoyenTTC(), 40);

  const auto vat = Rangees(5);
  ASSERT_EQ(vat.size(), 1u);
  EXPECT_EQ(vat[0].code, "1");
  EXPECT_EQ(vat[0].libelle, "20.00");
  EXPECT_EQ(vat[0].lignes, 3);
  EXPECT_DOUBLE_EQ(vat[0].netTTC, 80);
  ASSERT_EQ(Rangees(0).size(), 1u);  // the article is unknown: one row without a family
  EXPECT_EQ(Rangees(1).at(0).code, "V1");

  const auto modes = Rangees(3);
  const Rangee* especes = Par(modes, "Espèces");
  ASSERT_NE(especes, nullptr);
  EXPECT_EQ(especes->brutTTC, 25);
  const Rangee* rendu = Par(modes, "Rendu monnaie");
  ASSERT_NE(rendu, nullptr) << "its own row, though it carries the cash mode's code";
  EXPECT_EQ(rendu->code, "XCB") << "the mode of the ticket's last payment";
  EXPECT_EQ(rendu->brutTTC, -5);
  EXPECT_EQ(rendu->netTTC, 0);
  const Rangee* nonReglees = Par(modes, "Ventes non réglées");
  ASSERT_NE(nonReglees, nullptr);
  EXPECT_EQ(nonReglees->brutTTC, 30) << "the payment after the chosen day is not deducted";
  EXPECT_EQ(nonReglees->netTTC, 30);
  const Rangee* bons = Par(modes, "Bons d'achat ou chèques cadeau");
  ASSERT_NE(bons, nullptr);
  EXPECT_EQ(bons->reglements, 2);
  EXPECT_EQ(bons->netTTC, 12);
  const Rangee* restitues = Par(modes, "Chèques émis ou restitués");
  ASSERT_NE(restitues, nullptr);
  EXPECT_EQ(restitues->netTTC, -4);
  const Rangee* cheques = Par(modes, "Chèque");
  ASSERT_NE(cheques, nullptr);
  EXPECT_EQ(cheques->netTTC, 20) << "neither the uncounted one nor the later one";
  EXPECT_EQ(Par(modes, "Carte bleue")->netTTC, 10);
}

// 10.00 paid 1.63 and 8.37 leaves a rest of a rounding error (1.8e-15) in
// doubles: at the amounts' precision the ticket is paid.
TEST_F(XZCaisseTest, PaymentsThatAddUpToTheTicketLeaveNoUnpaidSale) {
  Ticket(1, midi, 10, {10});
  Paiement(1, "XES", 4, 1.63, midi);
  Paiement(1, "XCB", 3, 8.37, midi);
  CCalculXZCaisse calcul(Z(soir));
  calcul.Calculer(xz, ventilation);
  const auto modes = Rangees(3);
  EXPECT_EQ(Par(modes, "Ventes non réglées"), nullptr);
  ASSERT_NE(Par(modes, "Espèces"), nullptr);
  EXPECT_DOUBLE_EQ(Par(modes, "Espèces")->netTTC, 1.63);
}

TEST_F(XZCaisseTest, TwoRegistersCentralisedSumTheirTotalsCountCreditsOnceAndHaveNoRegisterId) {
  for (const char* numero : {"001", "002"}) {
    CIDCaisse caisses;
    caisses.InitBuffer();
    uint8_t* r = T::Record(caisses);
    std::strcpy(reinterpret_cast<char*>(r + CIDCaisse::kNumCaisse), numero);
    r[CIDCaisse::kActive] = 1;
    RecordPut<uint16_t>(r, CIDCaisse::kIDCaisse, numero[2] - '0');
    ASSERT_GE(caisses.Insert(), 0);
  }
  T::AjouterTicket({.caisse = "001", .numero = 90, .quand = T::Local(2026, 1, 5, 9, 0, 0), .reste = 8, .clos = 1});
  Ticket(1, midi, 10, {10});
  Paiement(1, "XES", 4, 10, midi);
  Ticket(1, midi, 4, {4}, 0, "002");
  Paiement(1, "XES", 4, 4, midi, "002");

  OptionsXZ seule = Z(soir);
  seule.Cloture = false;
  CCalculXZCaisse une(seule);
  une.Calculer(xz, ventilation);
  EXPECT_EQ(xz.IDCaisse(), 1);
  EXPECT_EQ(xz.TotalCalcule(0), 10);

  OptionsXZ toutes = seule;
  toutes.Centraliser = true;
  CCalculXZCaisse calcul(toutes);
  CVentilation autre;
  SXZCaisse centralise;
  calcul.Calculer(centralise, autre);
  EXPECT_EQ(calcul.Caisses(), (std::vector<Chaine>{"001", "002"}));
  EXPECT_EQ(centralise.IDCaisse(), 0);
  EXPECT_EQ(centralise.TotalCalcule(0), 14);
  EXPECT_EQ(centralise.TotalCalcule(6), 8) << "the dossier's credits, once";
  EXPECT_EQ(centralise.NbTicketsVente(), 2);
}

TEST_F(XZCaisseTest, AConfirmedZClosesThePeriodBooksDifferencesAndTheNextFloat) {
  ASSERT_GE(T::Mouvement("001", T::kInit, 100, matin), 0);
  ASSERT_GE(T::Mouvement("001", T::kEntree, 15, midi), 0);
  // A paying movement type: its movements become payments at the closing.
  int32_t payant;
  {
    CTypeMvtCaisse types;
    types.InitBuffer();
    uint8_t* t = T::Record(types);
    std::strcpy(reinterpret_cast<char*>(t + CTypeMvtCaisse::kLibelle), "Apport banque");
    t[CTypeMvtCaisse::kGenre] = CTypeMvtCaisse::gEntree;
    t[dict::TypeMvtCaisse::Paiement.offset] = 1;
    ASSERT_GE(types.Insert(), 0);
    payant = RecordGet<int32_t>(t, CTypeMvtCaisse::kIdType);
  }
  ASSERT_GE(T::Mouvement("001", payant, 40, midi), 0);
  Ticket(1, midi, 30, {30});
  const long especes = Paiement(1, "XES", 4, 20, midi);
  const long carte = Paiement(1, "XCB", 3, 10, midi);
  Ticket(2, midi, 8, {8});
  const long tard = Paiement(2, "XES", 4, 8, T::Local(2026, 3, 11, 9, 0, 0));

  CCalculXZCaisse calcul(Z(soir));
  calcul.Calculer(xz, ventilation);
  const double theorique = 100 + calcul.Totaux()[0].Especes;
  DeclarationCaisses declaration;
  declaration.Theoriques["001"] = {theorique, 0, 10, 0, 0};
  declaration.Declares["001"] = {theorique, 0, 9.5, 0, 0};
  CCalculXZCaisse::AppliquerDeclaration(xz, declaration, calcul.Caisses());
  EXPECT_EQ(xz.Ecart(0), 0);
  EXPECT_EQ(xz.Ecart(2), -0.5);

  GroupesRemise groupes = NouveauxGroupesRemise();
  ASSERT_TRUE(EcrireClotureXZ(calcul, &declaration, "XES", groupes));
  EXPECT_EQ(TicketsClos(), 2);
  GDataTable paiements(CPaiement::kTableId);
  ASSERT_GE(paiements.RePos(especes), 0);
  EXPECT_EQ(RecordGet<ETimeStamp>(T::Record(paiements), dict::Paiement::Horodatage.offset), soir);
  EXPECT_EQ(T::Record(paiements)[CPaiement::kRemisEnBanque], 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(T::Record(paiements) + dict::Paiement::Code.offset), "001");
  ASSERT_GE(paiements.RePos(tard), 0);
  EXPECT_TRUE(RecordGet<ETimeStamp>(T::Record(paiements), dict::Paiement::Horodatage.offset).IsNull())
      << "dated after the day closed: left open";
  ASSERT_EQ(groupes.size(), 1u);
  EXPECT_EQ(groupes.begin()->first, "BNP");
  EXPECT_EQ(groupes.begin()->second, std::vector<long>{carte});

  // Movements: closed, the paying one with its payment; a card difference
  // one tick before the closing; the next float the declared cash.
  int ecarts = 0, fonds = 0, payes = 0;
  CMvtCaisse mouvements;
  for (long pos = mouvements.GetFirst(CMvtCaisse::kCleNumero); pos >= 0; pos = mouvements.GetNext()) {
    const uint8_t* m = T::Record(mouvements);
    const auto cloture = RecordGet<ETimeStamp>(m, CMvtCaisse::kHorodatageCloture);
    if (m[CMvtCaisse::kGenreType] == CTypeMvtCaisse::gEcart) {
      ++ecarts;
      EXPECT_EQ(RecordGet<double>(m, CMvtCaisse::kMontant), -0.5);
      EXPECT_EQ(RecordGet<ETimeStamp>(m, CMvtCaisse::kHorodatage), ETimeStamp(soir.GetValue() - 1));
      EXPECT_STREQ(reinterpret_cast<const char*>(m + CMvtCaisse::kLibelleType), "Carte bancaire");
    } else if (RecordGet<ETimeStamp>(m, CMvtCaisse::kHorodatage) == soir) {
      ++fonds;
      EXPECT_TRUE(cloture.IsNull()) << "the next period's float";
      EXPECT_EQ(RecordGet<double>(m, CMvtCaisse::kMontant), theorique);
    } else {
      EXPECT_EQ(cloture, soir);
    }
    if (RecordGet<int32_t>(m, CMvtCaisse::kIdType) == payant) payes += RecordGet<int32_t>(m, CMvtCaisse::kIdPaiement) != 0;
  }
  EXPECT_EQ(ecarts, 1);
  EXPECT_EQ(fonds, 1);
  EXPECT_EQ(payes, 1);
  EXPECT_EQ(Compter(CPaiement::kTableId, [](const uint8_t* p) { return p[CPaiement::kNature] == 17; }), 1);

  // The next Z reports the late payment as a later settlement, and closes it.
  CCalculXZCaisse suivant(Z(T::Local(2026, 3, 11, 19, 0, 0), 11));
  CVentilation autre;
  SXZCaisse second;
  suivant.Calculer(second, autre);
  autre.SetKeyRange(0, nullptr, 0, nullptr, 0);
  int16_t genre = 4;
  autre.SetKeyRange(1, &genre, 2, &genre, 2);
  ASSERT_GE(autre.GetFirst(1), 0);
  EXPECT_EQ(RecordGet<double>(T::Record(autre), V::TaxeTTCMontantNet.offset), 8);
  EXPECT_EQ(second.NbTicketsVente(), 0) << "the closed tickets are not reported again";
  GroupesRemise aucun = NouveauxGroupesRemise();
  ASSERT_TRUE(EcrireClotureXZ(suivant, nullptr, "XES", aucun));
  ASSERT_GE(paiements.RePos(tard), 0);
  EXPECT_FALSE(RecordGet<ETimeStamp>(T::Record(paiements), dict::Paiement::Horodatage.offset).IsNull());
}

TEST_F(XZCaisseTest, AReprintSelectsExactlyTheTicketsOfThatClosing) {
  Ticket(1, midi, 10, {10});
  Paiement(1, "XES", 4, 10, midi);
  CCalculXZCaisse premier(Z(soir));
  premier.Calculer(xz, ventilation);
  GroupesRemise groupes = NouveauxGroupesRemise();
  ASSERT_TRUE(EcrireClotureXZ(premier, nullptr, "XES", groupes));
  Ticket(2, T::Local(2026, 3, 11, 10, 0, 0), 99, {99});

  OptionsXZ o = Z(T::Local(2026, 3, 11, 19, 0, 0), 11);
  o.Reimpression = true;
  o.HorodatageReimprime = soir;
  CCalculXZCaisse reimpression(o);
  CVentilation autre;
  SXZCaisse copie;
  reimpression.Calculer(copie, autre);
  EXPECT_EQ(copie.NbTicketsVente(), 1);
  EXPECT_EQ(copie.PanierMoyenTTC(), 10);
  EXPECT_EQ(copie.Horodatage(), soir);
}

TEST_F(XZCaisseTest, AWriteFailingInTheMiddleOfTheClosingLeavesTheWholePeriodOpen) {
  ASSERT_GE(T::Mouvement("001", T::kEntree, 15, matin), 0);
  ASSERT_GE(T::Mouvement("001", T::kEntree, 25, midi), 0);
  Ticket(1, midi, 10, {10});
  Paiement(1, "XES", 4, 10, midi);
  CCalculXZCaisse calcul(Z(soir));
  calcul.Calculer(xz, ventilation);
  // The second movement closed breaks an index: tickets and payments are
  // written by then.
  CMvtCaisse mouvements;
  const std::string table = mouvements.GetRubric()->GetName().GetString();
  ASSERT_TRUE(DossierSql(dossier.Folder(), "CREATE UNIQUE INDEX essai_refus ON \"" + table +
                                               "\"(length(rec)) WHERE substr(rec, 102, 8) <> zeroblob(8)"));
  const int mouvementsAvant = Compter(CMvtCaisse::kTableId, [](const uint8_t*) { return true; });
  dossier.Messages().Clear();
  GroupesRemise groupes = NouveauxGroupesRemise();
  EXPECT_FALSE(EcrireClotureXZ(calcul, nullptr, "XES", groupes));
  EXPECT_EQ(TicketsClos(), 0);
  EXPECT_EQ(PaiementsClos(), 0);
  EXPECT_EQ(MouvementsClos(), 0);
  EXPECT_EQ(Compter(CMvtCaisse::kTableId, [](const uint8_t*) { return true; }), mouvementsAvant) << "no float";
  EXPECT_FALSE(GDataTable(CPiece::kTableId).IsInTransaction());
  ASSERT_FALSE(dossier.Messages().Messages().empty());
  Chaine echec;
  echec.LoadString(64874);
  bool dit = false;
  for (const auto& m : dossier.Messages().Messages()) dit = dit || m.instruction == echec || m.content == echec;
  EXPECT_TRUE(dit);
  ASSERT_TRUE(DossierSql(dossier.Folder(), "DROP INDEX essai_refus"));
  EXPECT_TRUE(EcrireClotureXZ(calcul, nullptr, "XES", groupes)) << "and can be made again";
  EXPECT_EQ(TicketsClos(), 1);
}

TEST_F(XZCaisseTest, AHeldTicketStopsTheZOfItsRegisterOnly) {
  EXPECT_FALSE(PiecesEnAttenteXZ());
  CPieceFO attente;
  T::NouvellePiece(attente, 24, "002", 1);
  ASSERT_GE(attente.Insert(), 0);
  EXPECT_FALSE(PiecesEnAttenteXZ());
  T::NouvellePiece(attente, 24, "001", 7);
  ASSERT_GE(attente.Insert(), 0);
  EXPECT_TRUE(PiecesEnAttenteXZ());
}

TEST_F(XZCaisseTest, TheCardRemittanceMarksItsPaymentsAndTakesTheMarksBackWhenNotCompleted) {
  Ticket(1, midi, 10, {10});
  const long carte = Paiement(1, "XCB", 3, 10, midi);
  GroupesRemise groupes = NouveauxGroupesRemise();
  groupes["bnp"].push_back(carte);
  auto marque = [&] {
    GDataTable paiements(CPaiement::kTableId);
    EXPECT_GE(paiements.RePos(carte), 0);
    return T::Record(paiements)[dict::Paiement::TickDialogValidation.offset];
  };
  EXPECT_FALSE(RemettreCartesXZ(groupes, {})) << "no remittance printing: nothing asked";
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  bool vu = false;
  EXPECT_FALSE(RemettreCartesXZ(groupes, [&](const GroupesRemise&, QWidget*) { return vu = marque() == 1, false; }));
  EXPECT_TRUE(vu) << "marked while printed";
  EXPECT_EQ(marque(), 0);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(RemettreCartesXZ(groupes, [](const GroupesRemise&, QWidget*) { return true; }));
  EXPECT_EQ(marque(), 1);
}

}  // namespace xz_caisse_test
