#include "business/documents/LineAmountCalculator.h"

#include <cstring>

#include "data/EAppServices.h"
#include "data/Rounding.h"

const int LineAmountCalculator::kOffsets[kNbSlots] = {
    -1,   22,   448,  120,  132,  140,  303,  465,  389,  1186, 1194, 1154, 148,  1178, 124,  1231, 1074,
    1273, 1281, 1321, 1329, 1223, 380,  344,  1297, 1313, 1066, 1305, 1082, 1090, 328,  336,  352,  319,
    376,  434,  1349, 1337, 496,  311,  360,  315,  368,  413,  417,  502,  510,  518,  526,  156,  157,
    1146, 1162, 1170, 1390, 1485, 1130, 1138, 1249, 1257, 1265, 323,  457,  1098, 473,  484,  656,  1406,
    1398, 1414, 1422, 788,  1501, 1493, 1509, 1517, 739,  776,  412,  750,  787};

LineAmountCalculator::LineAmountCalculator(uint8_t* ligne, const uint8_t* piece)
    : m_piece(piece), m_ligne(ligne), m_slots(std::make_unique<void*[]>(kNbSlots)) {
  for (int s = 0; s < kNbSlots; ++s)
    m_slots[s] = !ligne ? nullptr : kOffsets[s] < 0 ? static_cast<void*>(ligne) : ligne + kOffsets[s];
}

LineAmountCalculator::~LineAmountCalculator() = default;

void* LineAmountCalculator::Slot(int slot) const { return slot >= 0 && slot < kNbSlots ? m_slots[slot] : nullptr; }

double LineAmountCalculator::Get(int slot) const {
  double value = 0;
  if (void* p = Slot(slot)) std::memcpy(&value, p, sizeof value);
  return value;
}

void LineAmountCalculator::Set(int slot, double value) {
  if (void* p = Slot(slot)) std::memcpy(p, &value, sizeof value);
}

void LineAmountCalculator::CalcRemisesPied() {
  if (!m_ligne) return;
  double net = Get(sMontantHT);
  Set(sMontantHTNet, net);
  const auto* flag = static_cast<const uint8_t*>(Slot(sNonRemisable));
  if (*flag) {
    Set(sRemisePied1, 0);
    Set(sRemisePied2, 0);
    return;
  }
  double taux1 = 0, taux2 = 0;
  if (m_piece) {
    std::memcpy(&taux1, m_piece + kPieceTauxRemise, sizeof taux1);
    std::memcpy(&taux2, m_piece + kPieceTauxRemiseSupp, sizeof taux2);
  }
  const bool arrondi = !*static_cast<const uint8_t*>(Slot(sPasArrondiPied));
  const int decimales = EAppServices::CurrentDecimals().unitPrices;
  double remise1 = net * taux1 / 100;
  if (arrondi) RoundToDecimals(remise1, decimales);
  Set(sRemisePied1, remise1);
  net -= remise1;
  double remise2 = taux2 * net / 100;
  if (arrondi) RoundToDecimals(remise2, decimales);
  Set(sRemisePied2, remise2);
  Set(sMontantHTNet, net - remise2);
}

void LineAmountCalculator::CalcPrixNet() { Set(sPxUnitHT, Get(sFraisApproche) + Get(sPxAchat)); }

double LineAmountCalculator::CalcMontantLigne() {
  const double montant = Get(sQuantite) * Get(sPxUnitHT);
  Set(sMontantBrutHT, montant);
  return montant;
}
