#include "reports/accounting/SPrintTransfert.h"

#include <cstring>

#include "dict/HistoTransfertsCompta.h"

namespace {
// The memory each work table may keep of its pages (KiB).
constexpr int kPrintTransfertCacheKio = 64 * 1024;
}  // namespace

SPrintTransfert::SPrintTransfert() : m_histo(std::make_shared<CHistoTransfertsCompta>()) {
  m_tableId = CTransfert::kTableId;
}

SPrintTransfert::SPrintTransfert(const uint8_t* record) : m_histo(std::make_shared<CHistoTransfertsCompta>(record)) {
  m_tableId = CTransfert::kTableId;
  std::memcpy(&m_debut, record + dict::HistoTransfertsCompta::DateDebTransfert.offset, sizeof m_debut);
  std::memcpy(&m_fin, record + dict::HistoTransfertsCompta::DateFinTransfert.offset, sizeof m_fin);
}

SPrintTransfert::~SPrintTransfert() {
  m_ecritures.reset();
  m_analytiques.reset();
  m_echeances.reset();
  m_reglements.reset();
  m_grilles.reset();
}

bool SPrintTransfert::CreerTablesTravail() {
  auto ecritures = std::make_unique<CTransfertCreateTemp>();
  auto analytiques = std::make_unique<CTransAnaCreateTemp>();
  auto echeances = std::make_unique<CTransEchCreateTemp>();
  auto reglements = std::make_unique<CTransRegCreateTemp>();
  if (ecritures->IsError() || analytiques->IsError() || echeances->IsError() || reglements->IsError()) return false;
  // A year of entries stays in memory: the pass looks each line's entry
  // up, then the checks, the export and the history read them all again.
  for (EDataTable* table : {static_cast<EDataTable*>(ecritures.get()), static_cast<EDataTable*>(analytiques.get()),
                            static_cast<EDataTable*>(echeances.get()), static_cast<EDataTable*>(reglements.get())})
    table->SetPrivateCache(kPrintTransfertCacheKio);
  SetTablesTravail(std::move(ecritures), std::move(echeances), std::move(reglements), std::move(analytiques));
  return true;
}

void SPrintTransfert::SetTablesTravail(std::unique_ptr<CTransfert> ecritures, std::unique_ptr<CTransEch> echeances,
                                       std::unique_ptr<CTransReg> reglements, std::unique_ptr<CTransAna> analytiques) {
  m_ecritures = std::move(ecritures);
  m_analytiques = std::move(analytiques);
  m_echeances = std::move(echeances);
  m_reglements = std::move(reglements);
}

CTransfertComptable::TablesTravail SPrintTransfert::TablesTravail() const {
  return {m_ecritures.get(), m_echeances.get(), m_reglements.get(), m_analytiques.get()};
}
