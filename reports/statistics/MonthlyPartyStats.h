#pragma once
// What the monthly statistics of customers and suppliers share: the chart
// of the twelve months that end with the period, the rubric of the
// options structure, and the listing's play: for each party with activity
// its line (section 0) and its chart, then the total (section 1) once at
// least one party was printed.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "base/Chaine.h"

class CRunStructure;
class SPrintOption;
class TReportTralon;
namespace plandor {
struct ChartData;
}

namespace monthlystats {

enum { sectionParty = 0, sectionTotal = 1 };
enum { kStringTotalChart = 4796, kStringTotal = 4668 };
inline constexpr char kTotalChart[] = "Graphique Total";

// One series of a chart: the twelve doubles at `offset` of a statistics
// record, captioned by string `caption`.
struct Series {
  int offset;
  int caption;
  int stride = 8;      // bytes from one month to the next
  bool clamp = true;   // a figure below 0 shows 0
};
// Where a statistics record keeps its twelve month labels.
struct Labels {
  int offset;
  int width;
};

// The chart `title` of the twelve months of `stat`: the first series and,
// unless `firstOnly`, the others.
void FillChart(plandor::ChartData& chart, const Chaine& title, const uint8_t* stat, Labels labels,
               std::initializer_list<Series> series, bool firstOnly);

// Where an options block lays out the fields its structure names.
struct OptionsLayout {
  int start, end, over12, codeFrom, codeTo, nameFrom, nameTo;
  int codeWidth, nameWidth;
};
// Registers the structure `name` of `size` bytes over `options`, made in
// `structure`, which must outlive the report's plays.
void AddOptionsStructure(CRunStructure& structure, SPrintOption& provider, const char* name, void* options, int size,
                         const OptionsLayout& layout);

// The listing's play over the party and statistics buffers the report
// registered.
class PartyPlay {
 public:
  // Fills the named chart from the statistics buffer: `pie` when the
  // model draws it as a pie.
  using ChartFill = std::function<void(plandor::ChartData& chart, const Chaine& title, const uint8_t* stat, bool pie)>;

  PartyPlay(TReportTralon& report, std::vector<uint8_t>& party, std::vector<uint8_t>& stat, const char* partyChart,
            ChartFill fill);
  // Plays the party `record` titled `name` with its computed `figures`:
  // false, the walk to stop, when the report cannot start or the section
  // says 0.
  bool Print(const uint8_t* record, const uint8_t* figures, const Chaine& name);
  // The total `figures` once a party was printed and nothing failed, then
  // the end of the report: the callback's result, 0 when nothing printed.
  int Finish(const uint8_t* figures);
  int Printed() const { return m_printed; }

 private:
  bool Fill(const char* chart, const Chaine& title);
  TReportTralon& m_report;
  std::vector<uint8_t>& m_party;
  std::vector<uint8_t>& m_stat;
  const char* m_partyChart;
  ChartFill m_fill;
  int m_printed = 0;
  int m_result = 1;
};

}  // namespace monthlystats
