#pragma once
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
#include <vector>

#include "framework/orvasse/EDate.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"

class COptionClient;
class COptionModeRegl;
class COptionPaiement;

// What the dialog bounds the payments with.
struct SCriteresPaiements {
  EDate debut, fin;  // payment date; an empty date bounds nothing
  char clientDe[11] = {}, clientA[11] = {};
  char modeDe[7] = {}, modeA[7] = {};
};

class SPrintPaiement : public SPrintOption {
 public:
  enum : uint8_t { kOrigineCaisse = 1 };
  // The variables the payments are grouped by: a total after each.
  enum : uint32_t { kGroupeClient = 1945, kGroupeMode = 1948, kGroupeDate = 1949, kChampOrigine = 10536 };
  static constexpr const char* kFamille = "Paiements";
  static constexpr const char* kTitre = "Paiements";

  SPrintPaiement();

  // The payment at hand passes the bounds (origin, period, customer, mode).
  bool Accepte(const uint8_t* paiement) const;

  SCriteresPaiements m_criteres;
  uint8_t m_origine = kOrigineCaisse;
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

 private:
  SPrintPaiement* m_provider;
  COptionPaiement* m_paiement = nullptr;
  COptionModeRegl* m_modes = nullptr;
  COptionClient* m_clients = nullptr;
};

// What one report plays.
int ImprimerPaiementsCaisse(SReport* handle);

// How the dialog is run: modally by default; tests answer in its place.
// The output command the dialog ended with.
using ExecuteurPaiements = std::function<int(CPrintPaiements& dialog)>;
// The payments of the customers at record positions `clients` (all of
// them when empty) through the dialog to the output it ends with: print,
// preview, PDF (to the temporary PDF of the title) or export. False when
// nothing was printed (cancelled, or a failure).
bool ImprimerPaiements(const std::vector<int32_t>& clients, QWidget* parent = nullptr,
                       const ExecuteurPaiements& executeur = {});
