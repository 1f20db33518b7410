#pragma once
// The forecast of the periodic invoices: "Aperçu des factures à générer"
// lists, for a period, every invoice the schedules will make with the
// amount it would have, grouped by customer, by customer family or by
// date, and by template document. The dialog's output command prepares
// the invoices due up to the period's end into a list in memory without
// moving any schedule, then prices them with the generation in simulation
// (rolled back: nothing is saved, no number is used); the report keeps the
// dates of the period only. User-interface thread.
#include <functional>
#include <memory>

#include "base/Chaine.h"
#include "business/parties/CClient.h"
#include "business/parties/CFactPeriode.h"
#include "business/parties/CFamCli.h"
#include "framework/orvasse/EDate.h"
#include "management/periodic/CFacturationPeriodique.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"

class CCondition;
class COptionPeriode;
class SPrintFactPeriodique;

// The record of the forecast's report: a list of invoices to generate on a
// temporary file (the forecast keeps its lines in memory and writes none
// there); with its period filter on, only the invoices dated within the
// provider's period (both ends included) are read.
class CFPeriodePrint : public CFPeriode {
 public:
  explicit CFPeriodePrint(const SPrintFactPeriodique* provider) : CFPeriode(true), m_provider(provider) {}
  bool IsInFilter() override;
  void SetFiltrePeriode(bool on) { m_filtrePeriode = on; }
  bool IsFiltrePeriode() const { return m_filtrePeriode; }

 private:
  const SPrintFactPeriodique* m_provider;
  bool m_filtrePeriode = false;
};

class SPrintFactPeriodique : public SPrintOption {
 public:
  static constexpr const char* kFamille = "FactPeriodGenerer";
  enum { kStringTitre = 7037 };  // "Aperçu des factures à générer"
  // The order of the forecast: its first field.
  enum Tri { triDate, triClient, triFamille };
  // The variables of the list a sort may start with.
  enum : uint32_t { kChampClient = 1001711, kChampFamille = 1001712, kChampDate = 1001714 };

  SPrintFactPeriodique();

  EDate m_debut, m_fin;
  // The criteria: customer range first, then the other ranges of the
  // customer page, the family range last (empty bounds bound nothing).
  ClientFilter m_criteres;
  // The criteria filter the customers (the customer page was applied, or
  // a customer or family range was preset).
  bool m_filtreActif = false;
  std::shared_ptr<CCondition> m_conditionClient;
  bool m_triClient = false, m_triFamille = false;
  Tri m_tri = triClient;
  // The forecast's lines (FPeriode records) in the list's key order, with
  // their amounts; every due date up to the period's end.
  CFacturationPeriodique::Prevision m_prevision;
  CFPeriodePrint m_liste{this};
  CClient m_clients;
  CFamCli m_familles;

  bool HasClientRange() const { return m_criteres.codeDe[0] || m_criteres.codeA[0]; }
  bool HasFamilleRange() const { return m_criteres.familleDe[0] || m_criteres.familleA[0]; }
  // The line `r` (an FPeriode record) is dated within the period.
  bool DansPeriode(const uint8_t* r) const;
  // Fills the lines afresh: the preparation up to the period's end (the
  // customer range when set, the schedules kept), then the simulation.
  // False when the preparation failed (no line is then left).
  bool CalculerPrevision();
};

// The customer page: the customer page of the reports, which shows the
// provider's preset customer (or family) in its two combos.
class COptionClientFactPeriodique : public COptionClient {
 public:
  explicit COptionClientFactPeriodique(SPrintFactPeriodique* provider, QWidget* parent = nullptr)
      : COptionClient(parent), m_provider(provider) {}
  void OnInitDialog() override;

 private:
  SPrintFactPeriodique* m_provider;
};

class CPrintListeFactPeriodique : public CPrintDlg {
 public:
  // `unTiers`: opened for one customer or one family.
  CPrintListeFactPeriodique(SPrintFactPeriodique* provider, bool unTiers, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  // The pages' criteria into the provider, the order, then the forecast.
  bool ApplyOptions() override;

  COptionPeriode* GetPeriodPage() const { return m_periode; }
  COptionClientFactPeriodique* GetCustomerPage() const { return m_client; }
  bool IsUnTiers() const { return m_unTiers; }

 private:
  SPrintFactPeriodique* m_provider;
  bool m_unTiers;
  COptionPeriode* m_periode = nullptr;
  COptionClientFactPeriodique* m_client = nullptr;
};

// The report's call-back: 0 when every section was played, nonzero when
// the report was cancelled or a section refused.
int FactPeriodiqueReportCallback(SReport* handle);

// How the dialog is run: modally by default; tests answer in its place
// (the output command it ended with).
using ExecuteurFactPeriodique = std::function<int(CPrintListeFactPeriodique& dialog)>;
// The forecast of every customer, of the customer `client` or of the
// family `famille` (the customer first when both are given), through the
// dialog to the output it ends with. Whether the report was run.
bool PrintFacturesAGenerer(const Chaine& client = Chaine(), const Chaine& famille = Chaine(), QWidget* parent = nullptr,
                           const ExecuteurFactPeriodique& executeur = {});

// "Liste des factures à générer..." of the menu, the same of the schedule
// window, and those of the customer and family lists.
enum {
  kCommandeFacturesAGenerer = 20586,
  kCommandeFacturesAGenererFiche = 20610,
  kCommandeFacturesAGenererClient = 20600,
  kCommandeFacturesAGenererFamille = 20601,
};
