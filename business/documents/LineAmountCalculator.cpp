#include "business/documents/LineAmountCalculator.h"

#include <cmath>
#include <cstring>

#include "base/Chaine.h"
#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CFormulaParser.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/documents/CReservArt.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/ErFieldComposite.h"
#include "data/Rounding.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"

const int LineAmountCalculator::kOffsets[kNbSlots] = {
    -1,   22,   448,  120,  132,  140,  303,  465,  389,  1186, 1194, 1154, 148,  1178, 124,  1231, 1074,
    1273, 1281, 1321, 1329, 1223, 380,  344,  1297, 1313, 1066, 1305, 1082, 1090, 328,  336,  352,  319,
    376,  434,  1349, 1337, 496,  311,  360,  315,  368,  413,  417,  502,  510,  518,  526,  156,  157,
    1146, 1162, 1170, 1390, 1485, 1130, 1138, 1249, 1257, 1265, 323,  457,  1098, 473,  484,  656,  1406,
    1398, 1414, 1422, 788,  1501, 1493, 1509, 1517, 739,  776,  412,  750,  787};
static_assert(LineAmountCalculator::sNumTarif == LineAmountCalculator::kNbSlots - 1);

namespace {

constexpr int kTailleNomTypePiece = dict::LigneComp::NomTypePiece.width;
constexpr int kTailleFormule = dict::Ligne::Formule.width;
// Till-receipt versions of the dictionary under which prices entered TTC
// give a rounded amount HT.
constexpr int32_t kVersionArrondiTicket = 5969, kVersionArrondiTicketAncienne = 5677;

}  // namespace

LineAmountCalculator::LineAmountCalculator(uint8_t* ligne, const uint8_t* piece)
    : m_piece(piece), m_ligne(ligne), m_slots(std::make_unique<void*[]>(kNbSlots)) {
  for (int s = 0; s < kNbSlots; ++s)
    m_slots[s] = !ligne ? nullptr : kOffsets[s] < 0 ? static_cast<void*>(ligne) : ligne + kOffsets[s];
}

LineAmountCalculator::~LineAmountCalculator() = default;

void* LineAmountCalculator::Slot(int slot) const { return slot >= 0 && slot < kNbSlots ? m_slots[slot] : nullptr; }

void LineAmountCalculator::LierChamps(const ErFieldComposite& champs) {
  static constexpr struct {
    uint32_t variable;
    int slot;
  } kLiens[] = {{18662, sPxUnitHT}, {18663, sPxUnitTTC}, {18674, sPxRevient}, {18664, sTauxRemise},
                {18661, sQuantite}, {18945, sPxNetTTC},  {18944, sPxNetHT},   {18665, sCodeTVA},
                {18705, sFraisApproche}, {18706, sPxAchat}};
  for (const auto& lien : kLiens) {
    const int index = champs.FindField(lien.variable);
    if (index >= 0) m_slots[lien.slot] = champs.GetAt(index).GetDataPtr();
  }
}

int LineAmountCalculator::DecimalesPrix() { return EAppServices::CurrentDecimals().unitPrices; }
int LineAmountCalculator::DecimalesMontant() { return EAppServices::CurrentDecimals().amounts; }

bool LineAmountCalculator::IsLigneTicketSansArrondi(uint8_t typePiece, uint8_t typeLigneTicket) {
  return typePiece == TypePiece::kTicketCaisse && (typeLigneTicket == 3 || typeLigneTicket == 4);
}

double LineAmountCalculator::Get(int slot) const {
  double value = 0;
  if (void* p = Slot(slot)) std::memcpy(&value, p, sizeof value);
  return value;
}

void LineAmountCalculator::Set(int slot, double value) {
  if (void* p = Slot(slot)) std::memcpy(p, &value, sizeof value);
}

float LineAmountCalculator::GetFloat(int slot) const {
  float value = 0;
  if (void* p = Slot(slot)) std::memcpy(&value, p, sizeof value);
  return value;
}

void LineAmountCalculator::SetFloat(int slot, float value) {
  if (void* p = Slot(slot)) std::memcpy(p, &value, sizeof value);
}

uint8_t LineAmountCalculator::GetByte(int slot) const {
  const void* p = Slot(slot);
  return p ? *static_cast<const uint8_t*>(p) : 0;
}

void LineAmountCalculator::SetByte(int slot, uint8_t value) {
  if (void* p = Slot(slot)) *static_cast<uint8_t*>(p) = value;
}

int32_t LineAmountCalculator::GetInt(int slot) const {
  int32_t value = 0;
  if (void* p = Slot(slot)) std::memcpy(&value, p, sizeof value);
  return value;
}

void LineAmountCalculator::SetInt(int slot, int32_t value) {
  if (void* p = Slot(slot)) std::memcpy(p, &value, sizeof value);
}

double LineAmountCalculator::GetPiece(int offset) const {
  double value = 0;
  if (m_piece) std::memcpy(&value, m_piece + offset, sizeof value);
  return value;
}

uint8_t LineAmountCalculator::TypePiece() const { return GetByte(sLigne); }

// --- the complete calculation -------------------------------------------------

void LineAmountCalculator::CalcLigne(const double* tauxTVA, const double* tauxTPF, double, bool) {
  const uint8_t codeTVA = GetByte(sCodeTVA), codeTPF = GetByte(sCodeTPF);
  // The rates may be read in place in a record, where doubles are not
  // aligned.
  const auto taux = [](const double* rates, uint8_t code) {
    double rate = 0;
    if (rates && code < 10) std::memcpy(&rate, reinterpret_cast<const char*>(rates) + code * sizeof rate, sizeof rate);
    return rate;
  };
  const double tva = taux(tauxTVA, codeTVA);
  const double tpf = taux(tauxTPF, codeTPF);
  if (SaisieTTC()) {
    CalcPxNetTTC(tva, tpf, true);
    CalcPxHT(tva, tpf);
  } else {
    CalcPxTTC(tva, tpf);
  }
  CalcDEEE(tva);
  CalcEcoMobilier(tva);
  CalcMontantBrutHT();
  CalcMontantBrutTTC();
  CalcMontantHT();
  CalcMontantTTC();
  CalcPoidsTotal();
  CalcPointsFidelite();
  CalcPoidsNetTotal();
  CalcNbColis();
  const double quantite = Get(sQuantite);
  Set(sTaxesUnitaires, Get(sTPFUnitaire) + Get(sTVAUnitaire));
  Set(sCoutTotal, Get(sPxRevient) * quantite);
  Set(sMontantTVA, quantite * Get(sTVAUnitaire));
  Set(sMontantTPF, Get(sTPFUnitaire) * quantite);
  Set(sMontantDEEETotal, Get(sMontantDEEE) * quantite);
  Set(sTVADEEETotal, Get(sTVADEEE) * quantite);
  Set(sDEEEHTTotal, Get(sDEEEHT) * quantite);
  Set(sEcoMobilierTotal, Get(sMontantEcoMobilier) * quantite);
  Set(sTVAEcoMobilierTotal, Get(sTVAEcoMobilier) * quantite);
  Set(sEcoMobilierTTCTotal, Get(sEcoMobilierTTC) * quantite);
  Set(sMontantTaxes, Get(sMontantTPF) + Get(sMontantTVA));
  CalcMarges();
  SetNomTypePiece();
}

void LineAmountCalculator::CalcLigneDevise(const double* tauxTVA, const double* tauxTPF, double taux,
                                           bool convertir) {
  CalcRemiseLigne(taux, convertir);
  CalcLigne(tauxTVA, tauxTPF, taux, convertir);
  CalcMarges();
}

double LineAmountCalculator::TauxDevise(double taux) const {
  if (taux != 0) return taux;
  CDevises devises;
  char code[CDevises::kTailleCode] = {};
  std::strncpy(code, static_cast<const char*>(Slot(sCodeDevise)), CDevises::kTailleCode - 1);
  EDate date;
  std::memcpy(&date, Slot(sDatePiece), sizeof date);
  return devises.GetEqual(0, code, CDevises::kTailleCode) >= 0 ? devises.GetTauxADate(date) : 0;
}

void LineAmountCalculator::ConvertirMontants(bool convertir, double taux) {
  if (!convertir || !IsDeviseEtrangere()) return;
  taux = TauxDevise(taux);
  for (int s : {sMontantBrutHT, sMontantBrutTTC, sMontantHT, sMontantTTC}) {
    double value = Get(s);
    DivideRounded(value, value, taux, DecimalesMontant());
    Set(s, value);
  }
}

double LineAmountCalculator::CalcRemiseLigne(double taux, bool convertir) {
  const int prix = DecimalesPrix();
  if (convertir && IsDeviseEtrangere()) {
    taux = TauxDevise(taux);
    for (int s : {sPxUnitHT, sPxUnitTTC, sPxRevient, sPxAchat, sFraisApproche, sPxValorisation, sMontantLivre,
                  sMontantRestant}) {
      double value = Get(s);
      DivideRounded(value, value, taux, prix);
      Set(s, value);
    }
  }
  const double r = Get(sTauxRemise), quantite = Get(sQuantite);
  const double remiseHT = r * Get(sPxUnitHT) / 100;
  Set(sRemiseUnitHT, remiseHT);
  Set(sRemiseCumuleeHT, remiseHT);
  Set(sRemiseHT, quantite * remiseHT);
  const double remiseTTC = r * Get(sPxUnitTTC) / 100;
  Set(sRemiseUnitTTC, remiseTTC);
  Set(sRemiseCumuleeTTC, remiseTTC);
  Set(sRemiseTTC, quantite * remiseTTC);
  Set(sPxNetTTC, Get(sPxUnitTTC) - remiseTTC);
  if (SaisieTTC()) {
    if (IsLigneTicketSansArrondi(TypePiece(), GetByte(sTypeLigneTicket))) {
      CalcMontantHT();
      return Get(sPxNetHT);
    }
    Set(sPxNetTTC, totaux::Arrondi(Get(sPxNetTTC), prix));
  } else {
    Set(sPxNetHT, totaux::Arrondi(Get(sPxUnitHT) - remiseHT, prix));
  }
  CalcMontantHT();
  return Get(sPxNetHT);
}

double LineAmountCalculator::CalcTPFPoids(double tpf) const {
  const uint8_t kind = GetByte(sCalculTPF);
  const double poids = kind == tpfPoidsNet ? GetFloat(sPoidsNetUnitaire) : GetFloat(sPoidsUnite);
  return totaux::Arrondi(ArticlePriceCalculator::ConvertPoidsEnKg(poids, GetByte(sUnitePoids)) * tpf / 100,
                 DecimalesMontant());
}

void LineAmountCalculator::CalcPxTTC(double tva, double tpf) {
  const double ht = Get(sPxUnitHT);
  double ttc = ht;
  switch (GetByte(sCalculTPF)) {
    case tpfPoidsNet:
    case tpfPoidsUnite:
      Set(sTPFUnitaire, CalcTPFPoids(tpf));
      ttc += Get(sTPFUnitaire);
      Set(sTVAUnitaire, ttc * tva / 100);
      ttc += Get(sTVAUnitaire);
      break;
    case tpfSurHT:
      Set(sTPFUnitaire, ht * tpf / 100);
      ttc += Get(sTPFUnitaire);
      Set(sTVAUnitaire, ttc * tva / 100);
      ttc += Get(sTVAUnitaire);
      break;
    default:
      Set(sTVAUnitaire, ht * tva / 100);
      if (GetByte(sCalculTPF) == tpfParallele) Set(sTPFUnitaire, ht * tpf / 100);
      ttc += Get(sTPFUnitaire) + Get(sTVAUnitaire);
      break;
  }
  Set(sPxUnitTTC, ttc);
  CalcPxNetTTC(tva, tpf, false);
}

double LineAmountCalculator::CalcPxNetTTC(double tva, double tpf, bool saisieTTC) {
  const uint8_t kind = GetByte(sCalculTPF);
  if (saisieTTC) {
    const double taux = Get(sTauxRemise);
    Set(sRemiseUnitTTC, taux * Get(sPxUnitTTC) / 100);
    double net = Get(sPxUnitTTC) - Get(sRemiseUnitTTC);
    // The discount does not reach the weight tax.
    if (kind == tpfPoidsNet || kind == tpfPoidsUnite) net += CalcTPFPoids(tpf) * (taux / 100) * (tva / 100 + 1);
    Set(sPxNetTTC, net);
    if (IsLigneTicketSansArrondi(TypePiece(), GetByte(sTypeLigneTicket))) {
      CalcMontantTTC();
      return net;
    }
    Set(sPxNetTTC, totaux::Arrondi(net, DecimalesPrix()));
  } else {
    const double netHT = Get(sPxNetHT);
    double net = netHT;
    switch (kind) {
      case tpfPoidsNet:
      case tpfPoidsUnite:
        Set(sTPFUnitaire, CalcTPFPoids(tpf));
        net += Get(sTPFUnitaire);
        Set(sTVAUnitaire, net * tva / 100);
        net += Get(sTVAUnitaire);
        break;
      case tpfSurHT:
        // Here the second tax is taken on the amount including VAT.
        Set(sTVAUnitaire, netHT * tva / 100);
        net += Get(sTVAUnitaire);
        Set(sTPFUnitaire, net * tpf / 100);
        net += Get(sTPFUnitaire);
        break;
      default:
        Set(sTVAUnitaire, netHT * tva / 100);
        if (kind == tpfParallele) Set(sTPFUnitaire, netHT * tpf / 100);
        net += Get(sTPFUnitaire) + Get(sTVAUnitaire);
        break;
    }
    Set(sPxNetTTC, net);
  }
  CalcMontantTTC();
  return Get(sPxNetTTC);
}

void LineAmountCalculator::CalcPxHT(double tva, double tpf) {
  const double ttc = Get(sPxUnitTTC), netTTC = Get(sPxNetTTC);
  switch (GetByte(sCalculTPF)) {
    case tpfSurHT: {
      double ht = ttc / (tva / 100 + 1), netHT = netTTC / (tva / 100 + 1);
      const double tvaUnit = ttc - ht;
      double tpfUnit = ttc;
      if (tpf != 0) {
        ht /= tpf / 100 + 1;
        netHT /= tpf / 100 + 1;
        tpfUnit -= tvaUnit + ht;
      }
      Set(sPxUnitHT, ht);
      Set(sPxNetHT, netHT);
      Set(sTVAUnitaire, tvaUnit);
      Set(sTPFUnitaire, tpfUnit);
      break;
    }
    case tpfPoidsNet:
    case tpfPoidsUnite: {
      const double ht = ttc / (tva / 100 + 1), netHT = netTTC / (tva / 100 + 1);
      Set(sTVAUnitaire, ttc - ht);
      const double tpfUnit = CalcTPFPoids(tpf);
      Set(sTPFUnitaire, tpfUnit);
      Set(sPxUnitHT, ht - tpfUnit);
      Set(sPxNetHT, netHT - tpfUnit);
      break;
    }
    default: {
      const bool parallele = GetByte(sCalculTPF) == tpfParallele;
      const double g = tva / 100 + (parallele ? tpf / 100 : 0) + 1;
      const double ht = ttc / g;
      Set(sPxUnitHT, ht);
      Set(sPxNetHT, netTTC / g);
      Set(sTVAUnitaire, tva / 100 * ht);
      if (parallele) Set(sTPFUnitaire, tpf / 100 * ht);
      break;
    }
  }
}

double LineAmountCalculator::CalcMontantBrutHT() {
  Set(sMontantBrutHT, Get(sQuantite) * Get(sPxUnitHT));
  return Get(sMontantBrutHT);
}

double LineAmountCalculator::CalcMontantBrutTTC() {
  Set(sMontantBrutTTC, Get(sQuantite) * Get(sPxUnitTTC));
  return Get(sMontantBrutTTC);
}

void LineAmountCalculator::CalcMontantHT() {
  double montant = Get(sPxNetHT) * Get(sQuantite);
  bool arrondi = !SaisieTTC();
  if (!arrondi && m_piece && m_piece[CPiece::kTypePiece] == TypePiece::kTicketCaisse) {
    int32_t version = 0;
    std::memcpy(&version, m_piece + CPiece::kVersionCreation, sizeof version);
    arrondi = version >= kVersionArrondiTicket || version == kVersionArrondiTicketAncienne;
  }
  if (arrondi) RoundToDecimals(montant, DecimalesMontant());
  Set(sMontantHT, montant);
  if (!m_piece) return;
  CalcRemisesPiedHT();
  Set(sRemiseCumuleeHT, Get(sRemisePied1HT) + Get(sRemiseUnitHT) + Get(sRemisePied2HT));
}

void LineAmountCalculator::CalcRemisesPiedHT() {
  if (!m_ligne) return;
  double net = Get(sMontantHT);
  Set(sMontantHTNet, net);
  if (GetByte(sNonRemisable)) {
    Set(sRemisePied1HT, 0);
    Set(sRemisePied2HT, 0);
    return;
  }
  const bool arrondi = !SaisieTTC();
  const int decimales = DecimalesMontant();
  double remise1 = net * GetPiece(kPieceTauxRemise) / 100;
  if (arrondi) RoundToDecimals(remise1, decimales);
  Set(sRemisePied1HT, remise1);
  net -= remise1;
  double remise2 = GetPiece(kPieceTauxRemiseSupp) * net / 100;
  if (arrondi) RoundToDecimals(remise2, decimales);
  Set(sRemisePied2HT, remise2);
  Set(sMontantHTNet, net - remise2);
}

double LineAmountCalculator::CalcMontantTTC() {
  const int decimales = DecimalesMontant();
  const double montant = totaux::Arrondi(Get(sPxNetTTC) * Get(sQuantite), decimales);
  Set(sMontantTTC, montant);
  if (m_piece) {
    double net = montant;
    if (GetByte(sNonRemisable)) {
      Set(sRemisePied1TTC, 0);
    } else {
      const double remise1 = totaux::Arrondi(montant * GetPiece(kPieceTauxRemise) / 100, decimales);
      Set(sRemisePied1TTC, remise1);
      net -= remise1;
      net -= totaux::Arrondi(net * GetPiece(kPieceTauxRemiseSupp) / 100, decimales);
    }
    Set(sMontantTTCNet, net);
    Set(sRemiseCumuleeTTC, Get(sRemisePied1TTC) + Get(sRemiseUnitTTC));
  }
  return montant;
}

// --- quantities, weights, packages, points ----------------------------------------

void LineAmountCalculator::CalcQuantite() { Set(sQuantite, Get(sCoefficient) * Get(sQteSaisie)); }

void LineAmountCalculator::CalcCoefficient() {
  const auto* texte = static_cast<const char*>(Slot(sFormule));
  if (!texte || !*texte) return;
  Chaine formule(std::string(texte, strnlen(texte, kTailleFormule)).c_str());
  CFormulaParser parser;
  parser.SetVariable(1, Get(sVariable1));
  parser.SetVariable(2, Get(sVariable2));
  parser.SetVariable(3, Get(sVariable3));
  int position = 0;
  Chaine erreur;
  const double valeur = parser.EvaluateFormula(formule, 1, position, erreur, false);
  Set(sCoefficient, totaux::Arrondi(valeur, EAppServices::CurrentDecimals().formulas));
}

double LineAmountCalculator::CalcPoidsTotal() {
  Set(sPoidsTotal, totaux::Arrondi(GetFloat(sPoidsUnitaire) * Get(sQuantite), 3));
  return Get(sPoidsTotal);
}

void LineAmountCalculator::CalcPoidsNetTotal() {
  Set(sPoidsNetTotal, totaux::Arrondi(GetFloat(sPoidsNetUnitaire) * Get(sQuantite), 3));
  Set(sPoidsUniteTotal, totaux::Arrondi(GetFloat(sPoidsUnite) * Get(sQuantite), 3));
}

int32_t LineAmountCalculator::CalcPointsFidelite() {
  const double quantite = std::trunc(Get(sQuantite));
  const int32_t entier = std::fabs(quantite) < 2e9 ? static_cast<int32_t>(quantite) : 0;
  SetInt(sPointsFidelite, entier * GetInt(sPointsUnitaires));
  return GetInt(sPointsFidelite);
}

double LineAmountCalculator::CalcNbColis() {
  const double colisage = totaux::Arrondi(GetFloat(sColisage), 2);
  double nombre = 0;
  if (colisage > 0) {
    const double q = totaux::Arrondi(Get(sQuantite) / colisage, 5);
    const double entier = std::trunc(q);
    const double fraction = q - entier;
    nombre = fraction == 0 ? entier : fraction > 0 ? entier + 1 : entier - 1;
  }
  SetFloat(sNbColis, static_cast<float>(nombre > 0 ? nombre : 0));
  return GetFloat(sNbColis);
}

// --- eco-taxes, margins, rates ------------------------------------------------------

void LineAmountCalculator::CalcDEEE(double tva) {
  // The electrical-waste eco-tax is held including VAT.
  const double montant = Get(sMontantDEEE);
  Set(sDEEEHT, montant / (tva / 100 + 1));
  Set(sTVADEEE, montant - Get(sDEEEHT));
}

void LineAmountCalculator::CalcEcoMobilier(double tva) {
  // The eco-furniture contribution is held excluding VAT.
  const double montant = Get(sMontantEcoMobilier);
  Set(sEcoMobilierTTC, (tva / 100 + 1) * montant);
  Set(sTVAEcoMobilier, Get(sEcoMobilierTTC) - montant);
}

void LineAmountCalculator::CalcMarges() {
  CalcMontantHT();
  const int prix = DecimalesPrix();
  Set(sPxRevient, totaux::Arrondi(Get(sPxRevient), prix));
  double m1 = Get(sMontantHT), m2 = Get(sMontantHTNet);
  if (TypePiece() == TypePiece::kTicketCaisse && GetByte(sTypeLigneTicket) == 3) {
    Set(sMargeNette, 0);
    Set(sMargeHT, 0);
    return;
  }
  // A till receipt's reservation line (kind 4) counts the amounts of its
  // reservation.
  const CReservArt::Montants reservation = CReservArt::MontantsReservation(m_ligne, false);
  m1 += reservation.ht;
  m2 += reservation.net;
  const double cout = Get(sQuantite) * Get(sPxRevient);
  Set(sMargeHT, totaux::Arrondi(m1 - cout, prix));
  Set(sMargeNette, totaux::Arrondi(m2 - cout, prix));
}

void LineAmountCalculator::CalcTauxRemise() {
  Set(sTauxRemise, 0);
  if (SaisieTTC()) {
    const double unitaire = totaux::Arrondi(Get(sPxUnitTTC), DecimalesPrix());
    Set(sPxUnitTTC, unitaire);
    if (unitaire != 0 && unitaire != Get(sPxNetTTC)) Set(sTauxRemise, (1 - Get(sPxNetTTC) / unitaire) * 100);
  } else {
    const double unitaire = totaux::Arrondi(Get(sPxUnitHT), DecimalesPrix());
    Set(sPxUnitHT, unitaire);
    if (unitaire != 0 && unitaire != Get(sPxNetHT)) Set(sTauxRemise, (1 - Get(sPxNetHT) / unitaire) * 100);
  }
}

void LineAmountCalculator::CalcTauxDepuisRemise() {
  if (SaisieTTC()) {
    if (Get(sPxUnitTTC) != 0) Set(sTauxRemise, Get(sRemiseUnitTTC) / Get(sPxUnitTTC) * 100);
  } else if (Get(sPxUnitHT) != 0) {
    Set(sTauxRemise, Get(sRemiseUnitHT) / Get(sPxUnitHT) * 100);
  }
}

void LineAmountCalculator::CalcPxUnitAchat() { Set(sPxUnitHT, Get(sFraisApproche) + Get(sPxAchat)); }

bool LineAmountCalculator::IsDeviseEtrangere() const {
  const auto* devise = static_cast<const char*>(Slot(sCodeDevise));
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!devise || !societe) return false;
  return std::strncmp(devise, reinterpret_cast<const char*>(societe + CSociete::kCodeDevise),
                      CSociete::kTailleCodeDevise) != 0;
}

void LineAmountCalculator::SetNomTypePiece() {
  const uint8_t type = TypePiece();
  if (type < TypePiece::kInventaire) return;
  const Chaine nom = TypePiece::GetNom(type);
  auto* champ = static_cast<char*>(Slot(sNomTypePiece));
  if (nom.IsEmpty() || !champ) return;
  std::memset(champ, 0, kTailleNomTypePiece);
  std::memcpy(champ, nom.GetString(), std::min(nom.GetLength(), kTailleNomTypePiece - 1));
}
