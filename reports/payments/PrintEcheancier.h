#pragma once
// The payment schedule: the due dates of the customers (sales documents)
// or of the suppliers (purchase documents) within a due-date period, one
// line per due date (section 0), a subtotal at each change of the group of
// the chosen sort (section 1: due date, party or payment mode) and a total
// per currency (section 2), each currency's lines on pages of their own
// unless amounts are in the company currency. A selection of parties
// prints in its own order. Nothing is written. User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "business/documents/CGEcheance.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"
#include "reports/payments/ModeCriteria.h"

class CCondition;
class COptionClient;
class COptionEcheancier;
class COptionFournisseur;
class COptionModeRegl;
class COptionPrintDevises;
class SPrintEcheancier;

// The criteria of one side that the due dates and the payment modes are
// bounded with; an empty bound bounds nothing.
struct CriteresEcheancier {
  uint8_t deviseLocale = 0;
  char codeDe[11] = {}, codeA[11] = {};
  EDate debut, fin;  // the due-date period
  CriteresModes modes;
};

// The schedule's due dates: those of the side, not settled, within the
// period and the party, payment-mode and currency bounds of the provider.
class CGEcheancier : public CGEcheance {
 public:
  void SetProvider(const SPrintEcheancier* provider) { m_provider = provider; }
  bool IsInFilter() override;

 private:
  const SPrintEcheancier* m_provider = nullptr;
  std::unique_ptr<class CDevises> m_devises;
};

class SPrintEcheancier : public SPrintOption {
 public:
  enum Side { kClients = 0, kFournisseurs = 2 };
  enum { kStringTitre = 4861 };
  // The grouping variables of the due dates.
  enum : uint32_t { kChampOrigine = 10535, kGroupeDate = 1777, kGroupeTiers = 1778, kGroupeMode = 1779, kChampDevise = 14666 };
  static constexpr const char* kFamilleClients = "Echéancier";
  static constexpr const char* kFamilleFournisseurs = "EchéancierFourn";

  explicit SPrintEcheancier(int side = kClients);
  CriteresEcheancier& Criteres() { return m_side == kFournisseurs ? m_fournisseurs : m_clients; }
  const CriteresEcheancier& Criteres() const { return m_side == kFournisseurs ? m_fournisseurs : m_clients; }

  CriteresEcheancier m_clients, m_fournisseurs;
  ClientFilter m_filtreClients;
  SupplierFilter m_filtreFournisseurs;
  std::shared_ptr<CCondition> m_conditionTiers;
  Chaine m_deviseDe, m_deviseA;  // currency labels
  bool m_pageClients = false, m_pageFournisseurs = false, m_pageModes = false;
  bool m_nonReglees = true;   // "&Non réglées"
  bool m_soldeNonNul = false;  // "Différent de &zéro"
  int m_side = kClients;
  uint32_t m_groupe = kGroupeDate;
  // The sort follows the party code after the side: a selection reads each
  // party's due dates on it.
  bool m_cleTiers = false;
};

class CPrintEcheancierDlg : public CPrintDlg {
 public:
  CPrintEcheancierDlg(SPrintEcheancier* provider, int side, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionEcheancier* GetGeneralPage() const { return m_general; }
  COptionModeRegl* GetModesPage() const { return m_modes; }
  COptionPrintDevises* GetCurrencyPage() const { return m_currencies; }
  COptionClient* GetCustomerPage() const { return m_customers; }
  COptionFournisseur* GetSupplierPage() const { return m_suppliers; }

 private:
  SPrintEcheancier* m_provider;
  int m_side;
  COptionEcheancier* m_general = nullptr;
  COptionModeRegl* m_modes = nullptr;
  COptionPrintDevises* m_currencies = nullptr;
  COptionClient* m_customers = nullptr;
  COptionFournisseur* m_suppliers = nullptr;
};

// The variable the due dates of the sort `index` are grouped by: the
// segment after the side, or the one after that when the index has more
// than two and the second is the currency or, with a selection, the party;
// the due date when that is none of date, party and payment mode.
uint32_t GroupeEcheancier(const EIxIndex& index, bool selection);

// The schedules' call-backs: 0 when every section was played.
int PrintEcheancierClients(SReport* handle);
int PrintEcheancierFournisseurs(SReport* handle);

// How the dialog is run: modally by default; tests answer in its place.
using ExecuteurEcheancier = std::function<int(CPrintEcheancierDlg& dialog)>;
// The schedule of one side, of the parties at record positions `selection`
// (every party when empty), through the dialog to the output it ends with.
void ImprimerEcheancierClients(const std::vector<int32_t>& selection, QWidget* parent = nullptr,
                               const ExecuteurEcheancier& executeur = {});
void ImprimerEcheancierFournisseurs(const std::vector<int32_t>& selection, QWidget* parent = nullptr,
                                    const ExecuteurEcheancier& executeur = {});

// "Echéancier" of "&Impressions": "&Clients..." and "&Fournisseurs...".
enum { kCommandeEcheancierClients = 20099, kCommandeEcheancierFournisseurs = 20100 };
