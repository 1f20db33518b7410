#pragma once
// The invoice statements: for each customer, its due dates still to pay of
// documents of the period, with one total per currency (each currency's
// lines on pages of their own unless amounts are in the company currency),
// every customer's statement in one composite output. Nothing is written.
#include <memory>

#include "reports/framework/COptionPeriode.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintTraites.h"
#include "reports/payments/PrintRelances.h"

class COptionClient;
class COptionPrintDevises;
class COptionTraites;
class CompositeDoc;

// The due dates of a statement: the criteria of the bills and the currency
// range.
class CGEcheanceReleve : public CEchancePrintRelance {};

class SPrintRelevesPeriodique : public SPrintTraites {
 public:
  enum { kStringTitre = 4882, kStringComposite = 4883, kStringFiltre = 5510 };
  static constexpr const char* kFamille = "RelevePeriodique";
  SPrintRelevesPeriodique();
  // The criteria of `run` a statement takes.
  void CopyCriteresFrom(const SPrintRelevesPeriodique& run);

  Chaine m_deviseDe, m_deviseA;
  long m_positionClient = -1;
};

class SPreparePrintRelevesPeriodique : public SPrintRelevesPeriodique {
 public:
  SPreparePrintRelevesPeriodique();
  ~SPreparePrintRelevesPeriodique() override;
  CompositeDoc* StartComposite(const Chaine& title);
  CompositeDoc* GetComposite() const { return m_composite.get(); }

 private:
  std::unique_ptr<CompositeDoc> m_composite;
};

class COptionPeriodeReleve : public COptionPeriode {
 public:
  enum { IDD = 4438 };
  explicit COptionPeriodeReleve(QWidget* parent = nullptr);
  void OnInitDialog() override;
};

class CPrintReleveDlg : public CPrintDlg {
 public:
  explicit CPrintReleveDlg(SPrintRelevesPeriodique* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool ApplyOptions() override;
  COptionPeriodeReleve* GetGeneralPage() const { return m_general; }
  COptionTraites* GetPiecesPage() const { return m_pieces; }
  COptionClient* GetCustomerPage() const { return m_customers; }
  COptionPrintDevises* GetCurrencyPage() const { return m_currencies; }

 private:
  SPrintRelevesPeriodique* m_provider;
  COptionPeriodeReleve* m_general = nullptr;
  COptionTraites* m_pieces = nullptr;
  COptionClient* m_customers = nullptr;
  COptionPrintDevises* m_currencies = nullptr;
};

int OnPrepareReleves(SReport* handle);
int PrintReleve(SReport* handle);

// "&Relevés de factures..." (6272).
enum { kCommandeReleves = 6272 };
void ImprimerReleves(QWidget* parent);
