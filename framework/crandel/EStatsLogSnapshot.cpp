#include "framework/crandel/EStatsLogSnapshot.h"

#include "framework/crandel/EStatsLog.h"

EStatsLogSnapshot::~EStatsLogSnapshot() { Stop(); }

void EStatsLogSnapshot::AddCounter(std::shared_ptr<IStatsLogSnapCounter> counter) {
  if (counter) m_counters.push_back(std::move(counter));
}

void EStatsLogSnapshot::SetValue(const Chaine& name, uint64_t value) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_values[name.GetString()] = value;
}

std::map<std::string, uint64_t> EStatsLogSnapshot::GetValues() const {
  const std::lock_guard<std::mutex> lock(m_mutex);
  return m_values;
}

bool EStatsLogSnapshot::Run() {
  if (!m_thread) m_thread = std::make_shared<EStatsLogSnapshotThread>();
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_values.clear();
  }
  m_counters.clear();
  AddCounters();
  bool done = true;
  for (const auto& counter : m_counters)
    if (done) done = counter->RunTo(*this) && !m_thread->MustStop();
  m_counters.clear();
  if (!done) return false;
  for (const auto& [name, value] : GetValues())
    m_log.LogValue(Chaine(name.c_str()), value);
  return true;
}

void EStatsLogSnapshot::Start() {
  Stop();
  m_thread = std::make_shared<EStatsLogSnapshotThread>();
  m_worker = std::thread([this] { Run(); });
}

void EStatsLogSnapshot::Stop() {
  if (m_thread) m_thread->RequestStop();
  if (m_worker.joinable()) m_worker.join();
}
