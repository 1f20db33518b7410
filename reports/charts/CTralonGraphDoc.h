#pragma once
// CTralonGraphDoc: the document of a chart window: the record charted (an
// article, a customer, an article family, a supplier, a customer family or
// a supplier family, by its table), and its figures month by month over
// the last twelve months, from the statistics of its table.
#include <QDate>
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "reports/charts/GraphSeries.h"

// The monthly statistics of a record.
class IChartStatistics {
 public:
  virtual ~IChartStatistics() = default;
  // The figures of `record` (of table `kind`) from `from` to `to`; false
  // when they cannot be computed.
  virtual bool Compute(int kind, const uint8_t* record, const EDate& from, const EDate& to,
                       graph::MonthlyFigures& figures) = 0;
};

class CTralonGraphDoc {
 public:
  // Takes the record of table `kind` and computes its figures from the
  // same day eleven months before `today` to `today`; a failure leaves
  // every figure empty. False for a table that is not charted.
  bool OnNewDocument(int kind, const uint8_t* record, int size, IChartStatistics* statistics, const QDate& today);

  int GetKind() const { return m_kind; }
  const graph::MonthlyFigures& GetFigures() const { return m_figures; }
  // The record's code and its name (designation, label or company name).
  Chaine GetCode() const;
  Chaine GetName() const;

 private:
  int m_kind = 0;
  std::vector<uint8_t> m_record;
  graph::MonthlyFigures m_figures;
};
