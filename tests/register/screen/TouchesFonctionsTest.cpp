// The function keys' states computed from a picture of the sale.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "register/screen/TouchesFonctions.h"

namespace TouchesFonctionsTest {

using namespace touches_fonctions;

SEtatVente AvecLignes(double reste) {
  SEtatVente v;
  v.ticketVide = false;
  v.reste = v.resteDocument = reste;
  for (int i = 0; i < 3; ++i) v.modes[i] = {true, i == 0 ? 0 : i == 1 ? 3 : 1, false};
  return v;
}

bool Actif(const SEtatTouches& r, int commande) {
  const SEtatTouche* t = r.Touche(commande);
  EXPECT_NE(t, nullptr) << commande;
  return t && t->actif;
}

TEST(TouchesFonctions, StatesBySale) {
  SEtatVente vide;
  SEtatVente formation;
  formation.formation = true;
  SEtatVente apayer = AvecLignes(30);
  SEtatVente depasse = AvecLignes(30);
  depasse.valeur = 50;
  SEtatVente depasseAutorise = depasse;
  depasseAutorise.depassementGenre0 = true;
  SEtatVente rendu = AvecLignes(-12);
  rendu.modes[2].genre = 4;
  SEtatVente rendu2 = AvecLignes(-12);  // kind 1 on the third key
  SEtatVente repris = AvecLignes(30);
  repris.repris = true;
  SEtatVente parametrage;
  parametrage.parametrage = true;
  for (int i = 0; i < 3; ++i) parametrage.modes[i] = {true, 0, false};
  SEtatVente inconnu = AvecLignes(30);
  inconnu.modes[1].connu = false;
  SEtatVente fidelite = AvecLignes(30);
  fidelite.modes[0].bloqueFidelite = true;
  SEtatVente solde = AvecLignes(0);
  // Training: what a refund and a paid sale would enable, less the keys
  // that store or hold a sale.
  SEtatVente renduFormation = AvecLignes(-12);
  renduFormation.formation = true;
  SEtatVente soldeFormation = AvecLignes(0);
  soldeFormation.formation = true;

  struct Cas {
    const char* nom;
    const SEtatVente* vente;
    std::set<int> actifs, inactifs;
  };
  const Cas cas[] = {
      {"empty ticket", &vide, {kQuitter, kRappelTicket, kClient, kCommentaire},
       {kReglements, kSupprimerLigne, kAnnulerTicket, kAvoir, kModeReglement1, kModeReglement2, kModeReglement3,
        kDesignation, kSousTotal, kMettreEnAttente}},
      {"empty ticket in training", &formation, {kQuitter}, {kRappelTicket}},
      {"lines, nothing paid", &apayer,
       {kReglements, kModeReglement1, kModeReglement2, kModeReglement3, kSupprimerLigne, kAnnulerTicket,
        kMettreEnAttente, kSousTotal},
       {kQuitter, kRappelTicket, kAvoir}},
      {"keyed above the amount due", &depasse, {kModeReglement3}, {kModeReglement1, kModeReglement2}},
      {"keyed above, company allows kind 0", &depasseAutorise, {kModeReglement1, kModeReglement3}, {kModeReglement2}},
      {"refund", &rendu, {kAvoir, kModeReglement1, kModeReglement2, kModeReglement3}, {}},
      {"refund, kind 1", &rendu2, {kModeReglement1, kModeReglement2}, {kModeReglement3}},
      {"taken back", &repris, {kAnnulerTicket, kQuitter, kRappelTicket, kReglements},
       {kSupprimerLigne, kClient, kVendeur, kTarifs, kTarif1, kModeReglement1, kPrixUnitaire, kTicketTTC, kMettreEnAttente}},
      {"layout edit", &parametrage,
       {kQuitter, kAvoir, kSousTotal, kReglements, kSupprimerLigne, kOuvertureTiroir, kValidationTicket}, {}},
      {"unknown mode", &inconnu, {kModeReglement1}, {kModeReglement2}},
      {"loyalty programme not reached", &fidelite, {kModeReglement2}, {kModeReglement1}},
      {"nothing left to pay", &solde, {kValidationTicket}, {kModeReglement1, kReglements, kAvoir}},
      {"refund in training", &renduFormation, {kModeReglement1, kSupprimerLigne, kReglements},
       {kAvoir, kEnCompte, kMettreEnAttente}},
      {"nothing left to pay in training", &soldeFormation, {kSupprimerLigne}, {kValidationTicket}},
  };
  for (const Cas& c : cas) {
    const SEtatTouches r = Calculer(*c.vente);
    for (int k : c.actifs) EXPECT_TRUE(Actif(r, k)) << c.nom << ": " << k;
    for (int k : c.inactifs) EXPECT_FALSE(Actif(r, k)) << c.nom << ": " << k;
  }
}

TEST(TouchesFonctions, TakenBackUnchecksVatInclusiveAndUnitPrice) {
  SEtatVente v = AvecLignes(30);
  v.repris = true;
  v.ticketTTC = true;
  v.prixUnitaire = true;
  SEtatTouches r = Calculer(v);
  EXPECT_TRUE(r.finTicketTTC);
  EXPECT_EQ(r.Touche(kTicketTTC)->coche, 0);
  EXPECT_TRUE(r.finPrixUnitaire);
  EXPECT_EQ(r.Touche(kPrixUnitaire)->coche, 0);
  // Not taken back: both left as they are.
  v.repris = false;
  r = Calculer(v);
  EXPECT_FALSE(r.finTicketTTC);
  EXPECT_FALSE(r.finPrixUnitaire);
  EXPECT_EQ(r.Touche(kTicketTTC)->coche, -1);
  EXPECT_TRUE(r.Touche(kTicketTTC)->actif);
}

TEST(TouchesFonctions, RightsDisableTheirKeys) {
  SEtatVente v = AvecLignes(30);
  std::set<int> refuses;
  v.droit = [&](int d) { return refuses.count(d) == 0; };
  refuses = {239, 228, 236, 299};
  SEtatTouches r = Calculer(v);
  EXPECT_FALSE(Actif(r, kSupprimerLigne));
  EXPECT_FALSE(Actif(r, kOuvertureTiroir));
  EXPECT_FALSE(Actif(r, kReglements));
  EXPECT_FALSE(Actif(r, kValidationTicket));
  EXPECT_TRUE(Actif(r, kAnnulerTicket));
  // In layout-edit mode the keys stay for arranging, except the drawer,
  // which acts there.
  v.parametrage = true;
  r = Calculer(v);
  EXPECT_TRUE(Actif(r, kSupprimerLigne));
  EXPECT_FALSE(Actif(r, kOuvertureTiroir));
  refuses.clear();
  EXPECT_TRUE(Actif(Calculer(v), kOuvertureTiroir));
}

TEST(TouchesFonctions, LineFacts) {
  SEtatVente v = AvecLignes(30);
  v.clientDefaut = false;
  v.art = true;
  v.dim = true;
  SEtatTouches r = Calculer(v);
  EXPECT_TRUE(Actif(r, kReservation));
  EXPECT_TRUE(Actif(r, kSaisieDimensions));
  EXPECT_TRUE(Actif(r, kOffrir));
  v.liee = true;
  r = Calculer(v);
  EXPECT_FALSE(Actif(r, kReservation));
  EXPECT_FALSE(Actif(r, kOffrir));
  v.liee = false;
  v.verrouillee = true;
  EXPECT_FALSE(Actif(Calculer(v), kReservation));
  // A default customer: no reservation, no subscription.
  v.verrouillee = false;
  v.clientDefaut = true;
  r = Calculer(v);
  EXPECT_FALSE(Actif(r, kReservation));
  EXPECT_FALSE(Actif(r, kVendreAbonnement));
  // Line facts are not read in layout-edit mode: dimensions follow A.
  v.clientDefaut = false;
  v.parametrage = true;
  v.dim = false;
  r = Calculer(v);
  EXPECT_TRUE(Actif(r, kSaisieDimensions));
  EXPECT_FALSE(Actif(r, kReservation));
  // The sub-total key while the grid shows sub-totals.
  v = AvecLignes(30);
  v.sousTotalAffiche = true;
  EXPECT_FALSE(Actif(Calculer(v), kSousTotal));
}

TEST(TouchesFonctions, CommandsOfShortcutsAndTheirRights) {
  struct Cas {
    int action, commande, droit;
  };
  const Cas cas[] = {{1, kMettreEnAttente, 230}, {3, kSupprimerLigne, 239}, {7, kClient, 0}, {10, kAnnulerTicket, 253},
                     {12, kOuvertureTiroir, 228}, {22, kModeFormation, 241}, {23, kQuitter, 0},
                     {26, 0, 0}, {28, kUtiliserAbonnement, 300}, {0, 0, 0}, {29, 0, 0}};
  for (const Cas& c : cas) {
    EXPECT_EQ(CommandeRaccourci(c.action), c.commande) << c.action;
    EXPECT_EQ(DroitCommande(c.commande), c.droit) << c.action;
  }
  for (int c : {kQuitter, kVerrouiller, kOuvertureTiroir, kTare}) EXPECT_TRUE(ActifEnParametrage(c));
  EXPECT_FALSE(ActifEnParametrage(kSupprimerLigne));
}

}  // namespace TouchesFonctionsTest
