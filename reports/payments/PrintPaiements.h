#pragma once
// The payment lists: one provider, one dialog and one set of sections for
// the back office's customer payments (origin 0), its supplier payments
// (origin 2) and their promissory notes, and the register's customer
// payments (origin 1).
//
// The back office's lists (PrintPaiementsClientsCbk, PrintPaiementsFournCbk):
// one line per payment (section 0), under it the due dates it settles
// (3 heading, 4 one due date, 5 end), a total at each change of the group
// of the sort (1: payment date, payment mode or party) and of the currency
// (2, the next currency on a new page) unless totals are in the company
// currency; the promissory notes (remitted supplier payments in euros by a
// mode of the promissory-note type) print their lines alone.
//
// The register's payments report: the register payments of the customers
// (origin 1), one line per payment with the tickets it pays under it,
// totals by customer and in all, through the report dialog and the report
// engine. Without a selection every customer's payments within the
// dialog's bounds; with one, those of the selected customers in the
// selection's order, the totals running across them.
// The payments come grouped by the dialog's sort: its first field after
// the origin (and after the customer that a selection fixes) when that is
// the payment date, the payment mode or the customer, the customer
// otherwise; within a group, in their customer's order of numbers.
// Sections: 0 a payment, 1 the total of a group (date, mode or customer), 2 the total of the
// report, 3 the heading of the tickets a payment pays, 4 one of those
// tickets (its "Reste a payer" holds what the payment gave it), 5 the end
// of those tickets. A payment none of whose tickets is found prints
// nothing but counts in the totals. User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/orvasse/EDate.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"
#include "reports/payments/ModeCriteria.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"

class CCondition;
class CDevises;
class COptionClient;
class COptionFournisseur;
class COptionModeRegl;
class COptionPaiement;
class COptionPrintDevises;

// What the dialog bounds the payments with (of the customers or of the
// suppliers).
struct SCriteresPaiements {
  EDate debut, fin;  // payment date; an empty date bounds nothing
  char clientDe[11] = {}, clientA[11] = {};
  char modeDe[7] = {}, modeA[7] = {};
  // The back office's mode page: labels and type as well.
  CriteresModes modes;
};

class SPrintPaiement : public SPrintOption {
 public:
  enum : uint8_t { kOrigineClients = 0, kOrigineCaisse = 1, kOrigineFournisseurs = 2 };
  enum : uint8_t { kNatureBillet = 9 };
  enum { kStringClients = 4879, kStringFournisseurs = 4880, kStringFamilleBillets = 4047, kStringBillets = 4048 };
  // The variables the payments are grouped by: a total after each.
  enum : uint32_t { kGroupeClient = 1945, kGroupeMode = 1948, kGroupeDate = 1949, kChampOrigine = 10536 };
  static constexpr const char* kFamille = "Paiements";
  static constexpr const char* kFamilleFournisseurs = "PaiementsFourn";
  static constexpr const char* kTitre = "Paiements";

  // The register's customer payments.
  SPrintPaiement();
  // The back office's payments of origin `origine` (customers or
  // suppliers), the promissory notes alone with `billets`.
  SPrintPaiement(uint8_t origine, bool billets);

  // The payment at hand passes the bounds (origin, period, party, mode;
  // in the back office the currencies and the promissory notes as well).
  bool Accepte(const uint8_t* paiement) const;
  SCriteresPaiements& Criteres() { return m_origine == kOrigineFournisseurs ? m_criteresFournisseurs : m_criteres; }
  const SCriteresPaiements& Criteres() const {
    return m_origine == kOrigineFournisseurs ? m_criteresFournisseurs : m_criteres;
  }

  SCriteresPaiements m_criteres, m_criteresFournisseurs;
  uint8_t m_origine = kOrigineCaisse;
  bool m_billets = false;
  // The back office's party page and mode page, as applied.
  bool m_pageTiers = false, m_pageModes = false;
  ClientFilter m_filtreClients;
  SupplierFilter m_filtreFournisseurs;
  std::shared_ptr<CCondition> m_conditionTiers;
  Chaine m_deviseDe, m_deviseA;  // currency labels; both empty: every one
  // The variable the payments are grouped by (see above): read in its
  // order, those of one value together, totalled each time it changes.
  uint32_t m_groupe = kGroupeClient;
};

class CPrintPaiements : public CPrintDlg {
 public:
  explicit CPrintPaiements(SPrintPaiement* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionPaiement* GetPagePaiement() const { return m_paiement; }
  COptionModeRegl* GetPageModes() const { return m_modes; }
  COptionClient* GetPageClients() const { return m_clients; }
  COptionFournisseur* GetPageFournisseurs() const { return m_fournisseurs; }
  COptionPrintDevises* GetPageDevises() const { return m_devises; }

 private:
  SPrintPaiement* m_provider;
  COptionPaiement* m_paiement = nullptr;
  COptionModeRegl* m_modes = nullptr;
  COptionClient* m_clients = nullptr;
  COptionFournisseur* m_fournisseurs = nullptr;
  COptionPrintDevises* m_devises = nullptr;
};

// What one report plays: the register's list, the back office's lists.
int ImprimerPaiementsCaisse(SReport* handle);
int PrintPaiementsClientsCbk(SReport* handle);
int PrintPaiementsFournCbk(SReport* handle);

// How the dialog is run: modally by default; tests answer in its place.
// The output command the dialog ended with.
using ExecuteurPaiements = std::function<int(CPrintPaiements& dialog)>;
// The payments of the customers at record positions `clients` (all of
// them when empty) through the dialog to the output it ends with: print,
// preview, PDF (to the temporary PDF of the title) or export. False when
// nothing was printed (cancelled, or a failure).
bool ImprimerPaiements(const std::vector<int32_t>& clients, QWidget* parent = nullptr,
                       const ExecuteurPaiements& executeur = {});

// The back office's lists of the parties at record positions `selection`
// (every party when empty) through the dialog to the output it ends with.
bool PrintPaiementsClients(const std::vector<int32_t>& selection, QWidget* parent = nullptr,
                           const ExecuteurPaiements& executeur = {});
bool PrintPaiementsFourn(const std::vector<int32_t>& selection, bool billets, QWidget* parent = nullptr,
                         const ExecuteurPaiements& executeur = {});

// "&Paiements" of "&Impressions": "&Clients...", "&Fournisseurs...",
// "Billets à ordre...".
enum { kCommandePaiementsClients = 20101, kCommandePaiementsFournisseurs = 20102, kCommandeBillets = 20157 };
