#pragma once
// What the benchmarks of the list grids share: every cell of the rows a
// grid shows read as the view draws them, and the console report followed
// by our time over SQLite's for each pair of benchmarks named "<ours>X"
// and "Sqlite_X".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"

namespace bench {

// The rows on screen of `grid`, each cell read; their number.
inline int ReadGridScreen(CGridCtrl* grid) {
  CGridData* data = grid->GetDataSource();
  const int first = grid->rowAt(0);
  int last = grid->rowAt(grid->viewport()->height() - 1);
  if (last < 0) last = data->rowCount() - 1;
  for (int row = first; row >= 0 && row <= last; ++row)
    for (int column = 0; column < data->columnCount(); ++column)
      benchmark::DoNotOptimize(data->data(data->index(row, column), Qt::DisplayRole));
  return first < 0 ? 0 : last - first + 1;
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::string ours) : m_ours(std::move(ours)) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && run.iterations > 0)
        m_times[run.benchmark_name()] =
            run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
  }
  void PrintRatios() const {
    std::printf("\nours / SQLite (real time, microseconds):\n");
    for (const auto& [name, time] : m_times) {
      if (name.rfind(m_ours, 0) != 0) continue;
      const auto plain = m_times.find("Sqlite_" + name.substr(m_ours.size()));
      if (plain == m_times.end() || plain->second <= 0) continue;
      std::printf("  %-28s %14.3f us  %14.3f us  x%.1f\n", name.c_str(), time, plain->second, time / plain->second);
    }
  }

 private:
  std::string m_ours;
  std::map<std::string, double> m_times;  // microseconds
};

}  // namespace bench
