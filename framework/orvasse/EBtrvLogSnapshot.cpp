#include "framework/orvasse/EBtrvLogSnapshot.h"

#include <memory>
#include <vector>

#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"

EBtrvLogSnapshot::CTableCounter::CTableCounter(EStatsLogSnapshotThread* thread, const Chaine& folder,
                                               const DRubricTable& rubric)
    : m_thread(thread), m_folder(folder), m_file(rubric.GetFileName()), m_size(rubric.GetRecordSize()) {}

bool EBtrvLogSnapshot::CTableCounter::ForEachRecord(
    const std::function<bool(const uint8_t* record, int size)>& visit) const {
  const auto stopped = [this] { return m_thread && m_thread->MustStop(); };
  if (stopped()) return false;
  Chaine why;
  const std::unique_ptr<EDbDatabase> database = ESchema::OpenDatabase(m_folder, false, why);
  if (!database || !database->TableExists(m_file)) return !stopped();
  const std::unique_ptr<EDbTable> table = database->OpenTable(m_file, {}, false);
  if (!table) return !stopped();
  std::vector<uint8_t> record(static_cast<size_t>(m_size > 0 ? m_size : 1));
  int status = dbOk;
  for (int64_t pos = table->ReadAfter(-1, record.data(), m_size, status); pos >= 0;
       pos = table->ReadAfter(pos, record.data(), m_size, status)) {
    if (stopped() || !visit(record.data(), m_size)) return false;
  }
  return !stopped();
}
