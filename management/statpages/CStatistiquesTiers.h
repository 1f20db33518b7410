#pragma once
// The statistics of customers, customer families and supplier families as
// the statistics pages of their record views read them: the twelve months
// of the period (slot 0 the first), the figures before it ("Report") and up
// to its end (the total).
// User-interface thread.
#include <cstdint>
#include <memory>

#include "business/parties/CStatCli.h"
#include "business/parties/CStatTiers.h"
#include "management/statpages/IStatistiquesFiche.h"

// The customers' statistics; the record is a customer's.
class CStatistiquesClient : public IStatistiquesFiche {
 public:
  void InitBuffer() override;
  bool CalcStats(const uint8_t* record, const Chaine& depot, const EDate& start, const EDate& end) override;
  bool CalcStatsAllDepots(const uint8_t* record, const EDate& start, const EDate& end) override {
    return CalcStats(record, Chaine(), start, end);
  }
  void CalcPMP() override {}
  const SStatFiche& GetRecord() const override { return m_record; }

 private:
  CStatCli m_stats;
  SStatFiche m_record;
};

// The statistics of one table of parties' figures (families, suppliers);
// the record is the party's, its code at `codeOffset`.
class CStatistiquesTable : public IStatistiquesFiche {
 public:
  void InitBuffer() override;
  bool CalcStats(const uint8_t* record, const Chaine& depot, const EDate& start, const EDate& end) override;
  bool CalcStatsAllDepots(const uint8_t* record, const EDate& start, const EDate& end) override {
    return CalcStats(record, Chaine(), start, end);
  }
  void CalcPMP() override {}
  const SStatFiche& GetRecord() const override { return m_record; }

 protected:
  CStatistiquesTable(std::unique_ptr<CStatTiers> table, int codeOffset);

 private:
  std::unique_ptr<CStatTiers> m_table;
  int m_codeOffset;
  SStatFiche m_record;
};

// The families' statistics; the record is a family's, its code first.
class CStatistiquesFamille : public CStatistiquesTable {
 public:
  // Customer families, else supplier families (their purchases as the
  // turnover).
  explicit CStatistiquesFamille(bool clients);
};

// The suppliers' statistics, their purchases as the turnover; the record
// is a supplier's.
class CStatistiquesFournisseur : public CStatistiquesTable {
 public:
  CStatistiquesFournisseur();
};
