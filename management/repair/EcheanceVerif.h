#pragma once
// The verdict of the due-date repair on one document: its due dates,
// payments and links go in as plain values; what to write, keep or delete
// and the lines of the two logs come out. Nothing here reads or writes
// the dossier: the run applies what the verdict says, in one transaction
// per document.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"

// One due date of the document, in the order of the due-date table.
struct EcheanceVerif {
  int32_t record = 0;    // position of the due-date record
  int32_t pointage = 0;  // pointage number; pointed when not 0
  double amount = 0;     // rounded
  double paid = 0;       // rounded
  uint32_t date = 0;     // the due date, as a comparable number
  Chaine mode;
  double is = 0;  // position
  int32_t ip = 0; // number
  bool retained = false;
  bool dropped = false;
  double allocated = 0;
  bool modified = false;  // one of the three codes changed
  Chaine payCurrency, docCurrency;
};

// One payment of the document, in the order of the payment table.
struct PaiementVerif {
  int32_t pointage = 0;
  double amount = 0;  // rounded
  Chaine mode;
  double is = 0;
  int32_t ip = 0;
  Chaine payCurrency, docCurrency;
};

// One link of the document (link table, key 1 on the document).
struct LienVerif {
  int32_t record = 0;
  int32_t payIp = 0;
  double payIs = 0;
  int32_t echIp = 0;
  double echIs = 0;
  double amount = 0;
};

struct DocumentVerif {
  Chaine caption;   // the document's title
  Chaine dateText;  // the document date as text
  double total = 0;     // net total, rounded
  double stillDue = 0;  // amount still due of the header, rounded
  Chaine currency;      // the document's currency code
  Chaine mode;          // the document's payment-mode code
  int decimals = 2;     // the dossier's decimals for amounts
  std::vector<EcheanceVerif> echeances;
  std::vector<PaiementVerif> paiements;
  std::vector<LienVerif> liens;
};

struct VerdictEcheances {
  enum Issue {
    issueNoDueDate,     // counted only
    issueSingle,        // one due date: never changed
    issueRegenerated,   // due dates to regenerate from the payments
    issueAccepted,      // due dates kept, codes completed
    issueRepaired,      // full check: success
    issueFailed,        // full check: failure, nothing deleted
  };
  Issue issue = issueNoDueDate;
  // The due dates with their flags and completed codes; those with
  // `modified` are written back, and on success those not retained are
  // deleted.
  std::vector<EcheanceVerif> echeances;
  // The merged amount of the first due date (amount and converted amount)
  // when `merged`.
  bool merged = false;
  double mergedAmount = 0;
  std::vector<int32_t> liensSupprimes;  // records of the links to delete
  int liensConserves = 0;
  int paiementsDepointes = 0;
  Chaine verdict;  // the verdict text of the full check, tab ended
  Chaine remarks;
  int corrigees = 0;   // due dates written back (codes or merge)
  int supprimees = 0;  // due dates to delete
  Chaine summaryLine;  // the summary log's line; empty when none
  Chaine detailLines;  // the detail log's lines; empty when none
};

// Amounts equal within the tolerance: less than a hundredth apart.
bool EcheanceMontantsEgaux(double a, double b);

VerdictEcheances JugerEcheances(const DocumentVerif& document);

// The document line of both logs (without line end).
Chaine EcheanceLignePiece(const DocumentVerif& document);
