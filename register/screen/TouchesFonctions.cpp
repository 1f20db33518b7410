#include "register/screen/TouchesFonctions.h"

#include <algorithm>
#include <utility>

namespace touches_fonctions {

namespace {

constexpr std::pair<int, int> kDroitsCommandes[] = {
    {kMettreEnAttente, 230}, {kRappelTicket, 230},     {kSupprimerLigne, 239},   {kRetourArticle, 229},
    {kAvoir, 229},           {kVendeur, 234},          {kEnCompte, 235},         {kAnnulerTicket, 253},
    {kOffrir, 216},          {kOuvertureTiroir, 228},  {kSousTotal, 238},        {kDesignation, 233},
    {kOptionsImpression, 231}, {kCommentaire, 233},    {kTarifs, 218},           {kReglements, 236},
    {kModeFormation, 241},   {kRegroupement, 237},     {kChequesCadeau, 232},    {kValidationTicket, 299},
    {kPrixUnitaire, 256},    {kAImprimer, 294},        {kTarif1, 218},           {kTarif2, 218},
    {kTarif3, 218},          {kTarif4, 218},           {kTarif5, 218},           {kVendreAbonnement, 301},
    {kUtiliserAbonnement, 300}, {kReservation, 307},   {kArticlesReserves, 308}, {kTicketTTC, 255},
};

// Shortcut actions 1 to 28; 26 runs nothing.
constexpr int kCommandesRaccourcis[28] = {
    kMettreEnAttente, kRappelTicket,   kSupprimerLigne,    kRetourArticle,     kAvoir,
    kVendeur,         kClient,         kRechercheArticle,  kEnCompte,          kAnnulerTicket,
    kOffrir,          kOuvertureTiroir, kSousTotal,        kDesignation,       kOptionsImpression,
    kCommentaire,     kTarifs,         kModeReglement1,    kModeReglement2,    kModeReglement3,
    kReglements,      kModeFormation,  kQuitter,           kRegroupement,      kChequesCadeau,
    0,                kVendreAbonnement, kUtiliserAbonnement,
};

}  // namespace

int DroitCommande(int commande) {
  for (const auto& [c, droit] : kDroitsCommandes)
    if (c == commande) return droit;
  return 0;
}

int CommandeRaccourci(int action) { return action >= 1 && action <= 28 ? kCommandesRaccourcis[action - 1] : 0; }

bool ActifEnParametrage(int commande) {
  return commande == kQuitter || commande == kVerrouiller || commande == kOuvertureTiroir || commande == kTare;
}

const SEtatTouche* SEtatTouches::Touche(int commande) const {
  const auto it = std::find_if(touches.begin(), touches.end(), [&](const SEtatTouche& t) { return t.commande == commande; });
  return it == touches.end() ? nullptr : &*it;
}

bool EtatModeReglement(const SModeTouche& mode, double valeur, bool autorise, const SEtatVente& vente) {
  if (!mode.connu || mode.bloqueFidelite) return false;
  bool ok;
  if (vente.resteDocument < 0)
    ok = mode.genre == 0 || mode.genre == 3 || mode.genre == 4;
  else if (valeur <= vente.resteDocument)
    ok = true;
  else if (vente.parametrage)
    ok = true;
  else if (mode.genre == 0)
    ok = vente.depassementGenre0;
  else if (mode.genre == 3)
    ok = vente.depassementGenre3;
  else
    ok = true;
  return autorise && ok;
}

SEtatTouches Calculer(const SEtatVente& v) {
  const auto droit = [&](int d) { return !v.droit || v.droit(d); };
  const bool E = v.ticketVide, L = v.parametrage, T = v.repris, F = v.formation;
  bool P = !E && (v.valeur == 0 || v.reste <= v.valeur) && !T;
  if (!P) P = L;
  const bool Q = (!E && v.reste != 0) || L || T;
  const bool A = (!E || L) && !T;
  const bool B = E || L || T;
  bool dim = v.dim, art = v.art, verrouillee = v.verrouillee, liee = v.liee;
  if (!A || L) {
    dim = A;
    art = verrouillee = liee = false;
  }
  const bool D = v.clientDefaut;

  SEtatTouches r;
  const auto poser = [&](int commande, bool actif, int coche = -1) { r.touches.push_back({commande, actif, coche}); };
  poser(kQuitter, B);
  poser(kRappelTicket, B && !F);
  if (droit(DroitCommande(kValidationTicket))) {
    poser(kValidationTicket, A && !F && (v.reste == 0 || L));
    if (v.reste == 0) P = false;
  } else {
    poser(kValidationTicket, false);
  }
  const int modes[] = {kModeReglement1, kModeReglement2, kModeReglement3};
  for (int i = 0; i < 3; ++i) poser(modes[i], EtatModeReglement(v.modes[i], v.valeur, P, v));
  poser(kReglements, Q);
  poser(kSaisieDimensions, dim);
  poser(kNumeroSerie, A);
  poser(kDesignation, A);
  poser(kOffrir, A && !liee);
  poser(kSupprimerLigne, A);
  poser(kAnnulerTicket, A || T);
  poser(kMettreEnAttente, A && !F);
  poser(kAvoir, A && !F && (v.reste < 0 || L));
  poser(kEnCompte, A && !F);
  poser(kRegroupement, A);
  poser(kSousTotal, (A && !v.sousTotalAffiche) || L);
  for (int c : {kCommentaire, kClient, kModeFormation, kRechercheArticle, kRetourArticle}) poser(c, !T);
  poser(kTarifs, droit(218) && !T);
  for (int c : {kVendeur, kChequesCadeau}) poser(c, !T);
  const bool prixUnitaire = droit(256) && !T;
  if (!prixUnitaire && v.prixUnitaire) {
    r.finPrixUnitaire = true;
    poser(kPrixUnitaire, false, 0);
  } else {
    poser(kPrixUnitaire, prixUnitaire);
  }
  poser(kAImprimer, droit(294) && !T);
  for (int c : {kTarif1, kTarif2, kTarif3, kTarif4, kTarif5}) poser(c, droit(218) && !T);
  poser(kVendreAbonnement, droit(301) && !D);
  poser(kUtiliserAbonnement, droit(300) && !D);
  poser(kReservation, droit(307) && !T && !D && !liee && art && !verrouillee);
  poser(kArticlesReserves, droit(308) && !T && !D);
  poser(kTare, v.balance);
  if (droit(255) && T) {
    r.finTicketTTC = v.ticketTTC;
    poser(kTicketTTC, false, v.ticketTTC ? 0 : -1);
  } else {
    poser(kTicketTTC, droit(255) && !T);
  }
  // The drawer opens in layout-edit mode too: its right holds there.
  poser(kOuvertureTiroir, droit(DroitCommande(kOuvertureTiroir)));
  // One check of the rights for every key.
  for (SEtatTouche& t : r.touches) {
    const int d = DroitCommande(t.commande);
    if (d != 0 && !L && !droit(d)) t.actif = false;
  }
  return r;
}

}  // namespace touches_fonctions
