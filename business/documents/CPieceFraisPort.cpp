// Shipping costs, weights and rates of a document: header values that
// follow from the lines and the settings without being totals.
#include <cstring>
#include <utility>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CFraisPort.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Paiement.h"
#include "framework/lunaro/EField.h"
#include "framework/lunaro/EFieldSet.h"

namespace {

// Payment record of a down payment (the payments table).
constexpr int kPaiementMontant = dict::Paiement::Montant.offset;
constexpr int kPaiementTVAAcompte = dict::Paiement::TVAAcompte.offset;
constexpr int kPaiementHTAcompte = dict::Paiement::HTAcompte.offset;

// Company rate entries: the flag after the rate (VAT not cumulated, second
// tax per unit).
constexpr int kDrapeauTaux = CSociete::kTauxParKg;
constexpr int kNbCodes = CSociete::kNbTaux;

// Header amounts that a running total adds rounded, then as they are.
constexpr const char* kMontantsArrondis[] = {
    "TotalHTBrut", "MontantRemiseSupp", "TotalHTNet",     "TotalTaxes",       "NetAPayer",     "ResteAPayer",
    "TotalTVA",    "TotalTVASurTPF",    "TotalTPF",       "TotalTTCBrut",     "MontantDeduit", "Ajustement",
    "TotalMarge",  "MontantEscompte",   "MontantRemise",  "MontantRemiseTTC", "FraisPortHT",   "TotalHTNetPort",
    "TVAPort",     "TotalRemisesHT",    "TotalRemisesTTC", "Double3722"};
constexpr const char* kMontantsBruts[] = {"PoidsTotal",     "PoidsNetTotal", "PoidsUniteTotal",  "QuantiteTotale",
                                          "TotalDEEE",      "TotalEcoMobilier", "TotalReglBas"};

double FacteurPieceFraisPort(uint8_t unite) {
  switch (unite) {
    case CPiece::upKilogramme:
      return 1000;
    case CPiece::upTonne:
      return 1000000;
    case CPiece::upMilligramme:
      return 0.001;
    default:
      return 1;
  }
}

// The offset of a header field found by its name in the dictionary; -1
// when the dictionary has no such field.
int Offset(EDataTable& table, const char* nom) {
  EField& champ = table.Fields()[nom];
  if (!champ.IsBound()) return -1;
  return static_cast<int>(static_cast<const uint8_t*>(champ.GetData()) - static_cast<const uint8_t*>(table.GetBuffer()));
}

const uint8_t* Entree(const uint8_t* societe, int table, int code) {
  return societe + table + CSociete::kTailleTaux * code;
}

}  // namespace

double CPiece::ConvertirPoids(double poids, uint8_t de, uint8_t vers) {
  return de == vers ? poids : poids * FacteurPieceFraisPort(de) / FacteurPieceFraisPort(vers);
}

CFraisPort& CPiece::GetFraisPort() {
  if (!m_fraisPort) m_fraisPort = std::make_unique<CFraisPort>();
  return *m_fraisPort;
}

double CPiece::CalcFraisPort() {
  uint8_t* r = Record();
  if (r[kCodeFraisPort] == 0) return RecordGet<double>(r, kFraisPortHT);
  CFraisPort& port = GetFraisPort();
  port.GetEqual(0, r + kCodeFraisPort, kTailleCodeFraisPort);
  if (!m_fraisPortARecalculer || port.GetCurrent() < 0) return RecordGet<double>(r, kFraisPortHT);
  const auto* f = static_cast<const uint8_t*>(port.GetBuffer());
  const int decimales = totaux::DecimalesMontant();
  const double baseHT = RecordGet<double>(r, kTotalHTBrut) - m_cumuls.CumulHTExclu;
  double paliers[CFraisPort::kNbPaliers], valeurs[CFraisPort::kNbPaliers];
  for (int k = 0; k < CFraisPort::kNbPaliers; ++k) {
    paliers[k] = RecordGet<double>(f, CFraisPort::kPaliers + 8 * k);
    valeurs[k] = RecordGet<double>(f, CFraisPort::kValeurs + 8 * k);
  }
  const uint8_t regle = f[CFraisPort::kTypeCalcul];
  switch (regle) {
    case CFraisPort::tcPourcentage:
      RecordPut<double>(r, kFraisPortHT, baseHT * RecordGet<double>(f, CFraisPort::kPourcentage) / 100);
      break;
    case CFraisPort::tcPaliersHT:
    case CFraisPort::tcPaliersHTPourcent: {
      // Thresholds and amounts are kept in the company currency.
      const double taux = RecordGet<double>(r, kTauxDevise);
      const bool convertir = taux != 0 && IsEnDevise();
      for (int k = 0; k < CFraisPort::kNbPaliers; ++k) {
        if (convertir) {
          paliers[k] = totaux::Arrondi(paliers[k] * taux, decimales);
          valeurs[k] = totaux::Arrondi(valeurs[k] * taux, decimales);
        }
        paliers[k] = totaux::Arrondi(paliers[k], decimales);
      }
      const double base = totaux::Arrondi(baseHT, decimales);
      RecordPut<double>(r, kFraisPortHT,
                        CFraisPort::AppliquerPaliers(paliers, valeurs, base, regle == CFraisPort::tcPaliersHTPourcent,
                                                     base, decimales));
      break;
    }
    case CFraisPort::tcPaliersPoids:
    case CFraisPort::tcPaliersPoidsPourcent: {
      const uint8_t* societe = EAppServices::CurrentSocieteRecord();
      const bool vente = r[kTypePiece] >= TypePiece::kFactureAcompte;
      const bool poidsUnite =
          societe && societe[vente ? kSocietePortPoidsUniteVentes : kSocietePortPoidsUniteAchats] != 0;
      const double poids = ConvertirPoids(RecordGet<double>(r, poidsUnite ? kPoidsUniteTotal : kPoidsNetTotal),
                                          r[kUnitePoids], f[CFraisPort::kUnitePoids]);
      const int decimalesPoids = EAppServices::CurrentDecimals().weights;
      for (double& palier : paliers) palier = totaux::Arrondi(palier, decimalesPoids);
      RecordPut<double>(r, kFraisPortHT,
                        CFraisPort::AppliquerPaliers(paliers, valeurs, poids,
                                                     regle == CFraisPort::tcPaliersPoidsPourcent,
                                                     totaux::Arrondi(baseHT, decimales), decimales));
      break;
    }
    default:
      break;  // entered by hand: kept as it is
  }
  return RecordGet<double>(r, kFraisPortHT);
}

void CPiece::MajFraisPort() {
  CalcFraisPort();
  uint8_t* r = Record();
  CFraisPort& port = GetFraisPort();
  const auto* f = static_cast<const uint8_t*>(port.GetBuffer());
  std::memcpy(r + kCodeFraisPort, f + CFraisPort::kCode, kTailleCodeFraisPort);
  r[kCodeFraisPort + kTailleCodeFraisPort - 1] = 0;
  if (!m_fraisPortARecalculer) return;
  r[kPortExonere] = f[CFraisPort::kTVAFigee];
  if (f[CFraisPort::kSoumisTVA] == 0) {
    r[kCodeTVAPort] = 0;
  } else if (r[kAutoLiquidation]) {
    r[kCodeTVAPort] = 0;
    r[kCodeTVAPortSaisie] = f[CFraisPort::kCodeTVA];
  } else {
    r[kCodeTVAPort] = f[CFraisPort::kCodeTVA];
    r[kCodeTVAPortSaisie] = 0;
  }
}

double CPiece::CalcTVAPortSaisie() const {
  const uint8_t* r = Record();
  const uint8_t code = r[kCodeTVAPortSaisie];
  if (code >= kNbCodes) return 0;
  const double frais = RecordGet<double>(r, kFraisPortHT);
  return (frais - RecordGet<double>(r, kTauxEscompte) * frais / 100) * RecordGet<double>(r, kTauxTVA + 8 * code) / 100;
}

namespace {

// A double slot of the line calculator: its field may sit at any offset.
double SlotDouble(const LineAmountCalculator& calcul, int slot) {
  double valeur = 0;
  if (const void* champ = calcul.Slot(slot)) std::memcpy(&valeur, champ, sizeof valeur);
  return valeur;
}

double ChampPieceFraisPort(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }

void AjouterPieceFraisPort(uint8_t* r, int offset, double valeur) { RecordPut<double>(r, offset, ChampPieceFraisPort(r, offset) + valeur); }

// One line's share of the header values, added with `signe` 1 and removed
// with -1. Only positive quantities count; a removal never takes the total
// quantity off a header that holds none.
void CumulerLigneEntete(uint8_t* r, CLigne& lignes, int signe) {
  const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
  LineAmountCalculator& calcul = lignes.GetCalcul();
  calcul.CalcPoidsNetTotal();
  const uint8_t unite = l[CLigne::kUnitePoids];
  for (auto [entete, ligne] : {std::pair{CPiece::kPoidsNetTotal, CLigne::kPoidsNetTotal},
                               std::pair{CPiece::kPoidsUniteTotal, CLigne::kPoidsUniteTotal}})
    AjouterPieceFraisPort(r, entete, signe * CPiece::ConvertirPoids(ChampPieceFraisPort(l, ligne), unite, r[CPiece::kUnitePoids]));
  const double quantite = ChampPieceFraisPort(l, CLigne::kQuantite);
  if (quantite > 0 && (signe > 0 || ChampPieceFraisPort(r, CPiece::kQuantiteTotale) != 0))
    AjouterPieceFraisPort(r, CPiece::kQuantiteTotale, signe * quantite);
  AjouterPieceFraisPort(r, CPiece::kPoidsTotal, signe * calcul.CalcPoidsTotal());
  RecordPut<int32_t>(r, CPiece::kPointsFidelite,
                     RecordGet<int32_t>(r, CPiece::kPointsFidelite) + signe * calcul.CalcPointsFidelite());
  const float colis = RecordGet<float>(r, CPiece::kNbColis) + static_cast<float>(signe * calcul.CalcNbColis());
  if (RecordGet<int32_t>(r, CPiece::kModeDEEE) == 0)
    AjouterPieceFraisPort(r, CPiece::kTotalDEEE,
            signe * SlotDouble(calcul, LineAmountCalculator::sMontantDEEETotal));
  if (RecordGet<int32_t>(r, CPiece::kModeEcoMobilier) == 0)
    AjouterPieceFraisPort(r, CPiece::kTotalEcoMobilier,
            signe * SlotDouble(calcul, LineAmountCalculator::sEcoMobilierTotal));
  RecordPut<float>(r, CPiece::kNbColis, colis < 0 ? 0 : colis);
}

}  // namespace

void CPiece::AjouterLigneEntete(CLigne& lignes) { CumulerLigneEntete(Record(), lignes, 1); }

void CPiece::RetirerLigneEntete(CLigne& lignes) { CumulerLigneEntete(Record(), lignes, -1); }

namespace {

// The company's rates of codes 1-9 (code 0 never) with their flags, VAT
// then second tax; with `manquants`, only where the company has a rate and
// the header none.
void CopierTaux(uint8_t* r, const uint8_t* societe, bool manquants) {
  const struct {
    int societe, taux, drapeau;
  } tables[] = {{CSociete::kTableTVA, CPiece::kTauxTVA, CPiece::kTVANonCumulee},
                {CSociete::kTableTPF, CPiece::kTauxTPF, CPiece::kTPFUnitaire}};
  for (const auto& t : tables) {
    for (int i = 1; i < kNbCodes; ++i) {
      const uint8_t* entree = Entree(societe, t.societe, i);
      const double taux = RecordGet<double>(entree, CSociete::kTaux);
      if (manquants && (taux == 0 || RecordGet<double>(r, t.taux + 8 * i) != 0)) continue;
      RecordPut<double>(r, t.taux + 8 * i, taux);
      r[t.drapeau + i] = entree[kDrapeauTaux];
    }
  }
}

}  // namespace

void CPiece::CopierTauxTVA() {
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord()) CopierTaux(Record(), societe, false);
}

void CPiece::InitTauxTVA() {
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord()) CopierTaux(Record(), societe, true);
}

bool CPiece::CompleterTauxTVA() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return true;
  uint8_t* r = Record();
  const auto taux = [r](int i) { return RecordGet<double>(r, kTauxTVA + 8 * i); };
  // The company rates missing from the document, found before any is placed.
  bool manquant[kNbCodes] = {};
  for (int q = 1; q < kNbCodes; ++q) {
    const double societeTaux = CSociete::GetTaux(societe, 0, q);
    manquant[q] = true;
    for (int i = 1; i < kNbCodes && manquant[q]; ++i) manquant[q] = taux(i) != societeTaux;
  }
  bool complet = true;
  for (int q = 1; q < kNbCodes; ++q) {
    if (!manquant[q]) continue;
    if (taux(q) == 0)
      RecordPut<double>(r, kTauxTVA + 8 * q, CSociete::GetTaux(societe, 0, q));
    else
      complet = false;
  }
  return complet;
}

void CPiece::CalcTotalRemises() {
  uint8_t* r = Record();
  double ht = CalcRemise(true, true) + CalcRemiseSupp();
  double ttc = CalcRemiseTTC(false);
  SetKeyRangeLignes();
  CLigne& lignes = *m_lignes;
  for (long pos = lignes.GetFirst(CLigne::kCleLigne); pos >= 0; pos = lignes.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (RecordGet<double>(l, CLigne::kTauxRemise) == 0) continue;
    lignes.GetCalcul().CalcRemiseLigne(RecordGet<double>(r, kTauxDevise), false);
    ht += RecordGet<double>(l, LineAmountCalculator::kOffsets[LineAmountCalculator::sRemiseHT]);
    ttc += RecordGet<double>(l, LineAmountCalculator::kOffsets[LineAmountCalculator::sRemiseTTC]);
  }
  const int decimales = totaux::DecimalesMontant();
  RecordPut<double>(r, kTotalRemisesHT, totaux::Arrondi(ht, decimales));
  RecordPut<double>(r, kTotalRemisesTTC, totaux::Arrondi(ttc, decimales));
}

double CPiece::CalcNetHorsEscompte() { return CalcTotalHTNet() - CalcEscompte(); }

void CPiece::CumulerPiece(uint8_t* somme, uint8_t* piece) {
  const int decimales = totaux::DecimalesMontant();
  for (const char* nom : kMontantsArrondis) {
    const int o = Offset(*this, nom);
    if (o < 0) continue;
    const double montant = totaux::Arrondi(RecordGet<double>(piece, o), decimales);
    RecordPut<double>(piece, o, montant);
    RecordPut<double>(somme, o, RecordGet<double>(somme, o) + montant);
  }
  for (const char* nom : kMontantsBruts) {
    const int o = Offset(*this, nom);
    if (o >= 0) RecordPut<double>(somme, o, RecordGet<double>(somme, o) + RecordGet<double>(piece, o));
  }
  RecordPut<float>(somme, kNbColis, RecordGet<float>(somme, kNbColis) + RecordGet<float>(piece, kNbColis));
}

void CPiece::CumulerAcompte(uint8_t* somme, const uint8_t* paiement) {
  const auto ajouter = [&](int o, int paiementOffset) {
    if (o >= 0) RecordPut<double>(somme, o, RecordGet<double>(somme, o) + RecordGet<double>(paiement, paiementOffset));
  };
  ajouter(kTotalHTBrut, kPaiementHTAcompte);
  ajouter(Offset(*this, "TotalTaxes"), kPaiementTVAAcompte);
  ajouter(Offset(*this, "TotalTVA"), kPaiementTVAAcompte);
  ajouter(Offset(*this, "NetAPayer"), kPaiementMontant);
}
