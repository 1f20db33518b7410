// The usage snapshot of the open dossier.
#include <QTimer>
#include <cstring>

#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "management/app/CTralonApp.h"
#include "management/app/CTralonLogSnapshot.h"
#include "management/app/TralonSchema.h"

std::unique_ptr<EStatsLogSnapshot> CTralonApp::AllocSnapshot(EStatsLog& log, const std::vector<uint8_t>& identity) {
  if (!m_schema) return nullptr;
  log.ResetDB(identity);
  return std::make_unique<CTralonLogSnapshot>(log, m_schema->GetPathFile(), m_schema->GetDico());
}

void CTralonApp::StartUsageSnapshot(uint64_t dossierKey) {
  // The dossier's key, then eight zero bytes.
  std::vector<uint8_t> identity(16, 0);
  std::memcpy(identity.data(), &dossierKey, sizeof dossierKey);
  m_snapshot = AllocSnapshot(m_statsLog, identity);
  if (!m_snapshot) return;
  // Not while the opening's own work goes on; a snapshot replaced or gone
  // by then is not started.
  QTimer::singleShot(kSnapshotDelayMs, m_queued.get(), [this, snapshot = m_snapshot.get()] {
    if (m_snapshot.get() == snapshot) snapshot->Start();
  });
}
