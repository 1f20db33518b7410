#pragma once
// The sales representatives' commissions: for each representative in the
// range and order chosen, the commissions his formulas earn on the lines of
// invoices and register tickets of the sales period, formula by formula,
// his total and the grand total. In the documents' own currencies the
// totals break at each change of currency, a new page between them.
//
// The report only reads: the documents are taken as stored, their rate
// found in the currency table when they hold none, and each line is
// recomputed in memory in the currency asked; nothing is written back.
//
// Sections: 0 representative heading, 1 a commission of a formula not
// scoped on the article family, 2 one scoped on it, 3 a representative's
// total, 4 the grand total.
#include <cstdint>
#include <memory>

#include "base/Chaine.h"
#include "business/documents/CLigne.h"
#include "business/parties/CRepresentant.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

#pragma pack(push, 1)
// The options of the report, as the structure "CommissionsCommerci" lays
// them out: the sales period, the representatives page's criteria, the
// payment period.
struct ComRepOptions {
  sDate ventesDebut, ventesFin;
  RepresentantFilter representant;
  sDate encaissementDebut, encaissementFin;
};
#pragma pack(pop)

namespace comrep {

inline constexpr char kReportName[] = "CommissionsCommerci";

}  // namespace comrep

class SPrintComRep;

// The document lines of the commissions: those of the currency range
// (by the currency's label) when one is set, of the sales period when its
// start is valid, of the representative printed.
class CLignePrintCommissions : public CLigne {
 public:
  explicit CLignePrintCommissions(const SPrintComRep* provider) : m_provider(provider) {}
  bool IsInFilter() override;
  // The representative whose lines are read (7 bytes).
  void SetRepresentant(const uint8_t* code);

 private:
  const SPrintComRep* m_provider;
  char m_representant[CRepresentant::kCodeSize] = {};
};

class SPrintComRep : public SPrintOption {
 public:
  enum { sectionRepresentant = 0, sectionLigne = 1, sectionLigneFamille = 2, sectionTotal = 3, sectionTotalGeneral = 4 };
  enum { kStringDialogTitle = 4838, kStringTitle = 4839 };

  SPrintComRep();
  ~SPrintComRep() override;

  ComRepOptions m_options{};
  // The representatives page was shown: its criteria filter them.
  bool m_representantPage = false;
  // Amounts in the company currency, else in each document's.
  bool m_deviseLocale = true;
  // The currencies page's range, by label (empty: every currency).
  Chaine m_deviseDe, m_deviseA;

  EDate GetVentesDebut() const { return EDate(m_options.ventesDebut); }
  EDate GetVentesFin() const { return EDate(m_options.ventesFin); }

  static int Callback(SReport* handle);

 private:
  friend class CLignePrintCommissions;
  int Play(SReport* handle);
  // Whether the currency `code` (9 bytes) lies in the range by its label.
  bool DeviseRetenue(const uint8_t* code) const;

  struct Cache;
  std::unique_ptr<Cache> m_cache;
};
