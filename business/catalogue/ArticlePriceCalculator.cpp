#include "business/catalogue/ArticlePriceCalculator.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/ErFieldComposite.h"
#include "data/PriceRounding.h"
#include "data/Rounding.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"

namespace {

// Field types of the bound fields.
enum { kDouble = 2, kByte = 14, kInt16 = 15, kUInt16 = 16, kFloat = 23, kInt32 = 1 };

struct Binding {
  const char* name;
  int slot;
  int count;  // 1: the name alone, else the name followed by 0..count-1
};

const Binding kBindings[] = {
    {"Operande", 0, 4},          {"PxAchat", 10, 1},           {"PxRevient", 11, 1},
    {"FraisApproche", 12, 1},    {"Coeff", 13, 5},             {"PxVenteHT", 18, 5},
    {"Arrondi", 23, 5},          {"CodeTVA", 28, 5},           {"PxVenteTTC", 33, 5},
    {"Marge", 38, 5},            {"PourcMarge", 43, 5},        {"PoidsUnite", 48, 1},
    {"PoidsNet", 49, 1},         {"Colisage", 50, 1},          {"NouveauPrixAchat", 51, 1},
    {"NouveauPrixRevient", 52, 1}, {"NouveauPxVenteHT", 53, 5}, {"NouveauCoeff", 58, 5},
    {"NouvelleMarge", 63, 5},    {"NouveauFraisApproch", 68, 1}, {"NouveauPourcMarge", 69, 5},
    {"NouveauCodeTVA", 74, 5},   {"TVAAchat", 79, 1},          {"CodeTPF", 80, 1},
    {"CalculTPF", 81, 1},        {"PxAchatTTC", 82, 1},        {"PxRevientTTC", 83, 1},
    {"NouveauPxAchatTTC", 84, 1}, {"NouveauPxRevientTTC", 85, 1}, {"NouveauPxVenteTTC", 86, 5},
    {"MethodeArrondi", 91, 5},   {"bCalculTTCAchatCoef", 96, 1}, {"bOldArrondi", 97, 1},
    {"UnitePoids", 98, 1},
};

const EAppServices::Decimals& Decimals() { return EAppServices::CurrentDecimals(); }

double Rounded(double value, int decimals) {
  RoundToDecimals(value, decimals);
  return value;
}

}  // namespace

ArticlePriceCalculator::ArticlePriceCalculator() = default;

ArticlePriceCalculator::ArticlePriceCalculator(EDataTable& article) : m_ownFields(new ErFieldComposite) {
  if (article.GetRubric() && m_ownFields->BuildFromDico(article.GetRubric(),
                                                        article.GetBuffer(), 0))
    BindFields(*m_ownFields);
}

ArticlePriceCalculator::~ArticlePriceCalculator() = default;

void ArticlePriceCalculator::BindFields(const ErFieldComposite& fields) {
  // The slot of each name, folded as names compare (without regard to
  // case): one pass over the fields, the first of a name taking its slot.
  const unsigned char* upper = Chaine::UpperTable();
  auto fold = [upper](const char* text, size_t size, std::string& out) {
    out.resize(size);
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>(upper[static_cast<unsigned char>(text[i])]);
  };
  static const std::unordered_map<std::string, int> kSlots = [&] {
    std::unordered_map<std::string, int> slots;
    std::string folded;
    auto add = [&](const std::string& name, int slot) {
      fold(name.data(), name.size(), folded);
      slots.emplace(folded, slot);
    };
    for (const Binding& b : kBindings)
      for (int k = 0; k < b.count; ++k) add(b.count > 1 ? b.name + std::to_string(k) : std::string(b.name), b.slot + k);
    for (int k = 0; k < 6; ++k) add("Operateur" + std::to_string(k), sOperateur + k);
    return slots;
  }();
  for (Slot& slot : m_slots) slot = Slot();
  bool taken[kNbSlots] = {};
  std::string folded;
  for (int i = 0; i < fields.GetSize(); ++i) {
    ErField& field = fields.GetAt(i);
    const Chaine& name = field.GetFieldName();
    fold(name.GetString(), static_cast<size_t>(name.GetLength()), folded);
    const auto found = kSlots.find(folded);
    if (found == kSlots.end() || taken[found->second]) continue;
    taken[found->second] = true;
    m_slots[found->second] = {field.GetDataPtr(), field.GetType()};
  }
  for (int& operateur : m_operateurs) operateur = 0;
  m_bound = true;
  RelireOperateurs();
}

void ArticlePriceCalculator::DeplacerEnregistrement(const void* from, void* to, size_t size) {
  const auto* debut = static_cast<const char*>(from);
  for (Slot& slot : m_slots) {
    const auto* p = static_cast<const char*>(slot.data);
    if (p && p >= debut && p < debut + size) slot.data = static_cast<char*>(to) + (p - debut);
  }
  RelireOperateurs();
}

void ArticlePriceCalculator::RelireOperateurs() {
  for (int k = 0; k < 6; ++k) m_operateurs[k] = m_slots[sOperateur + k].data ? static_cast<int>(Get(sOperateur + k)) : 0;
}

double ArticlePriceCalculator::Get(int slot) const {
  const Slot& s = m_slots[slot];
  if (!s.data) return 0;
  switch (s.type) {
    case kDouble: { double v; std::memcpy(&v, s.data, sizeof v); return v; }
    case kFloat: { float v; std::memcpy(&v, s.data, sizeof v); return v; }
    case kInt16: { int16_t v; std::memcpy(&v, s.data, sizeof v); return v; }
    case kUInt16: { uint16_t v; std::memcpy(&v, s.data, sizeof v); return v; }
    case kInt32: { int32_t v; std::memcpy(&v, s.data, sizeof v); return v; }
    case kByte: return *static_cast<const uint8_t*>(s.data);
    default: return 0;
  }
}

void ArticlePriceCalculator::Set(int slot, double value) {
  const Slot& s = m_slots[slot];
  if (!s.data) return;
  switch (s.type) {
    case kDouble: std::memcpy(s.data, &value, sizeof value); break;
    case kFloat: { const float v = static_cast<float>(value); std::memcpy(s.data, &v, sizeof v); break; }
    case kInt16: { const int16_t v = static_cast<int16_t>(value); std::memcpy(s.data, &v, sizeof v); break; }
    case kUInt16: { const uint16_t v = static_cast<uint16_t>(value); std::memcpy(s.data, &v, sizeof v); break; }
    case kInt32: { const int32_t v = static_cast<int32_t>(value); std::memcpy(s.data, &v, sizeof v); break; }
    case kByte: *static_cast<uint8_t*>(s.data) = static_cast<uint8_t>(value); break;
    default: break;
  }
}

int ArticlePriceCalculator::Code(int slot) {
  const double code = Get(slot);
  if (code > 9 || code < 0) {
    Set(slot, 0);
    return 0;
  }
  return static_cast<int>(code);
}

void ArticlePriceCalculator::Taux(int i, bool pending, double& vat, double& tax) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int codeTVA = Code(CodeTVA(i, pending));
  const int codeTPF = Code(sCodeTPF);
  vat = CSociete::GetTaux(societe, 0, codeTVA);
  tax = static_cast<int>(Get(sCalculTPF)) != tpfAucune ? CSociete::GetTaux(societe, 1, codeTPF) : 0;
}

void ArticlePriceCalculator::ApplyOperateur(double& value, double operand, int op) {
  switch (op) {
    case 0: value += operand; break;
    case 1: value -= operand; break;
    case 2: value *= operand; break;
    case 3:
      if (operand != 0) value /= operand;
      break;
    default: break;
  }
}

bool ArticlePriceCalculator::CalcPrixRevient(double purchase, double& cost, double& landed) {
  if (!m_bound) return false;
  landed = 0;
  cost = purchase;
  ApplyOperateur(cost, Get(sOperande + 0), m_operateurs[0]);
  double t = Get(sPoidsUnite);
  ApplyOperateur(t, Get(sOperande + 1), m_operateurs[2]);
  ApplyOperateur(cost, t, m_operateurs[1]);
  t = Get(sColisage);
  ApplyOperateur(t, Get(sOperande + 2), m_operateurs[4]);
  ApplyOperateur(cost, t, m_operateurs[3]);
  ApplyOperateur(cost, Get(sOperande + 3), m_operateurs[5]);
  if (cost != 0) {
    landed = Rounded(cost - purchase, Decimals().amounts);
    return landed >= 0;
  }
  return purchase == 0;
}

bool ArticlePriceCalculator::CalcPrixRevientCourant(bool pending) {
  if (!m_bound) return false;
  double cost = Get(Revient(pending));
  double landed = Get(Frais(pending));
  const bool ok = CalcPrixRevient(Get(Achat(pending)), cost, landed);
  Set(Revient(pending), cost);
  Set(Frais(pending), landed);
  return ok;
}

void ArticlePriceCalculator::CalcPrixAchatTTC(bool pending) {
  if (!m_bound) return;
  const double r = CSociete::GetTaux(EAppServices::CurrentSocieteRecord(), 0, Code(sTVAAchat));
  const double cost = Get(Revient(pending));
  const double purchase = Get(Achat(pending));
  Set(pending ? sNouveauPxRevientTTC : sPxRevientTTC, cost + r * cost / 100);
  Set(pending ? sNouveauPxAchatTTC : sPxAchatTTC, purchase + r * purchase / 100);
}

void ArticlePriceCalculator::CalcCoeff(int i, bool pending) {
  if (!Usable(i)) return;
  const double cost = Get(Revient(pending));
  if (cost == 0) return;
  const double price = Get(sCalculTTCAchatCoef) != 0 ? Get(TTC(i, pending)) : Get(HT(i, pending));
  Set(Coeff(i, pending), price / cost);
}

void ArticlePriceCalculator::CopyRevientToAchat(bool pending) {
  if (m_bound) Set(Achat(pending), Get(Revient(pending)));
}

void ArticlePriceCalculator::CalcRevientFromCoeff(bool pending) {
  if (!m_bound) return;
  Set(Revient(pending), 0);
  const bool ttc = Get(sCalculTTCAchatCoef) != 0;
  for (int i = 0; i < kNbTarifs; ++i) {
    const double coeff = Get(Coeff(i, pending));
    const double price = ttc ? Get(TTC(i, pending)) : Get(HT(i, pending));
    if (coeff != 0 && price != 0) {
      Set(Revient(pending), price / coeff);
      break;
    }
  }
  CopyRevientToAchat(pending);
}

void ArticlePriceCalculator::CalcMarge(int i, bool pending) {
  if (!Usable(i)) return;
  const double ht = Get(HT(i, pending));
  const double cost = Get(Revient(pending));
  if (ht == 0 || cost == 0) {
    Set(Marge(i, pending), 0);
    Set(PourcMarge(i, pending), 0);
    return;
  }
  Set(Marge(i, pending), ht - cost);
  Set(PourcMarge(i, pending), Rounded((1 - cost / ht) * 100, Decimals().rates));
}

double ArticlePriceCalculator::ConvertPoidsEnKg(double weight, int unit) {
  switch (unit) {
    case 0: weight /= 1000; break;
    case 2: weight *= 1000; break;
    case 3: weight /= 1000000; break;
    default: break;
  }
  return Rounded(weight, Decimals().weights);
}

double ArticlePriceCalculator::CalcTPFPoids(double rate) {
  if (!m_bound) return 0;
  const double weight = static_cast<int>(Get(sCalculTPF)) == tpfPoidsUnite ? Get(sPoidsUnite) : Get(sPoidsNet);
  return Rounded(ConvertPoidsEnKg(weight, static_cast<int>(Get(sUnitePoids))) * rate / 100, Decimals().unitPrices);
}

void ArticlePriceCalculator::CalcPxVenteTTC(int i, bool pending) {
  if (!Usable(i)) return;
  double v = 0;
  double t = 0;
  Taux(i, pending, v, t);
  const double ht = Get(HT(i, pending));
  double ttc = ht;
  switch (static_cast<int>(Get(sCalculTPF))) {
    case tpfSurHT:
      ttc = ht + t * ht / 100;
      ttc = ttc + v * ttc / 100;
      break;
    case tpfPoidsUnite:
    case tpfPoidsNet:
      ttc = ht + CalcTPFPoids(t);
      ttc = ttc + ttc * v / 100;
      break;
    default: ttc = ht + t * ht / 100 + v * ht / 100; break;
  }
  Set(TTC(i, pending), ttc);
}

void ArticlePriceCalculator::CalcPxVenteHTFromTTC(int i, bool recomputeCoeff, bool pending) {
  if (!Usable(i)) return;
  double v = 0;
  double t = 0;
  Taux(i, pending, v, t);
  const double ttc = Get(TTC(i, pending));
  double ht = 0;
  switch (static_cast<int>(Get(sCalculTPF))) {
    case tpfSurHT: ht = ttc / (1 + v / 100) / (1 + t / 100); break;
    case tpfPoidsUnite:
    case tpfPoidsNet: ht = ttc / (1 + v / 100) - CalcTPFPoids(t); break;
    default: ht = ttc / (1 + v / 100 + t / 100); break;
  }
  Set(HT(i, pending), ht);
  if (recomputeCoeff) CalcCoeff(i, pending);
}

void ArticlePriceCalculator::CalcPxVenteFromPourcMarge(int i, bool pending) {
  if (!Usable(i)) return;
  const double rate = Get(PourcMarge(i, pending));
  if (rate != 100) {
    Set(HT(i, pending), Get(Revient(pending)) / (1 - rate / 100));
    CalcCoeff(i, pending);
  } else {
    Set(Revient(pending), 0);
    CopyRevientToAchat(pending);
  }
}

void ArticlePriceCalculator::CalcRevientFromPourcMarge(int i, bool onlyIfZero, bool pending) {
  if (!Usable(i)) return;
  if (onlyIfZero && Get(Revient(pending)) != 0) return;
  Set(Revient(pending), (1 - Get(PourcMarge(i, pending)) / 100) * Get(HT(i, pending)));
  CopyRevientToAchat(pending);
}

void ArticlePriceCalculator::CalcFromMarge(int i, bool pending) {
  if (!Usable(i)) return;
  const double margin = Get(Marge(i, pending));
  if (margin >= 0) {
    Set(HT(i, pending), margin + Get(Revient(pending)));
  } else {
    Set(Revient(pending), Get(HT(i, pending)) - margin);
    CopyRevientToAchat(pending);
  }
  CalcCoeff(i, pending);
}

void ArticlePriceCalculator::CalcRevientFromMarge(int i, bool pending) {
  if (!Usable(i)) return;
  const double margin = Get(Marge(i, pending));
  double ht = Get(HT(i, pending));
  if (ht == 0)
    ht = margin;
  else if (ht < margin)
    ht += margin;
  Set(HT(i, pending), ht);
  Set(Revient(pending), ht - margin);
  CopyRevientToAchat(pending);
}

void ArticlePriceCalculator::ArrondirPxVente(int i, int, bool pending) {
  if (!Usable(i)) return;
  const bool former = Get(sOldArrondi) != 0;
  const int method = static_cast<int>(Get(sMethodeArrondi + i));
  if (Get(sArrondi + i) != 0) {
    double ttc = Get(TTC(i, pending));
    ArrondirPrix(former, method, ttc, nullptr);
    Set(TTC(i, pending), ttc);
    CalcPxVenteHTFromTTC(i, false, pending);
  } else {
    double ht = Get(HT(i, pending));
    ArrondirPrix(former, method, ht, nullptr);
    Set(HT(i, pending), ht);
    CalcPxVenteTTC(i, pending);
  }
  CalcMarge(i, pending);
}

void ArticlePriceCalculator::CalcTarifFromCoeff(int i, bool recomputeCoeffFirst, bool pending, int mode) {
  if (!Usable(i)) return;
  if (recomputeCoeffFirst) CalcCoeff(i, pending);
  const bool ttcCoeff = Get(sCalculTTCAchatCoef) != 0;
  if (ttcCoeff && Get(TTC(i, pending)) == 0 && Get(Revient(pending)) == 0) CalcPxVenteTTC(i, pending);
  const int target = ttcCoeff ? TTC(i, pending) : HT(i, pending);
  const double cost = Get(Revient(pending));
  if (Get(Coeff(i, pending)) == 0 && cost != 0 && Get(target) != 0) CalcCoeff(i, pending);
  const double coeff = Get(Coeff(i, pending));
  if (coeff != 0 && cost != 0) Set(target, coeff * cost);
  CalcMarge(i, pending);
  const bool fromTTC = mode == 0 ? ttcCoeff : mode == 1;
  const bool recompute = mode != 0;
  if (fromTTC) {
    CalcPxVenteHTFromTTC(i, recompute, pending);
  } else {
    CalcPxVenteTTC(i, pending);
    if (recompute) CalcCoeff(i, pending);
  }
  ArrondirPxVente(i, 0, pending);
}
