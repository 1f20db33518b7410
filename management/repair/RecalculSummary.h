#pragma once
// The summary of a data recalculation: the errors it corrected, the size
// of the dossier, the time it took, kept in the settings store under
// "Recalcul\<company>\Recalcul N°nn" and printed by the batch run.
#include <chrono>
#include <vector>

#include "base/Chaine.h"
#include "framework/palvik/ERegKey.h"

// The errors corrected by one run, by the names the summary prints.
struct RecalculErrors {
  int tva = 0;            // tax-code bytes above 9 set to 0
  int qte = 0;            // lines deleted for their quantity or missing article
  int deee = 0;           // eco-tax amounts and codes cleared
  int frnCode = 0;        // articles whose main supplier was corrected
  int artComp = 0;        // articles unmarked as composed
  int misPieces = 0;      // documents with lines but no header
  int wrongDate = 0;      // invalid dates replaced
  int depots = 0;         // empty depots filled
  int devises = 0;        // empty currencies filled
  int codeArtMaster = 0;  // lines whose generic-article codes were corrected
};

// What the run walked.
struct RecalculSizes {
  int pieces = 0;
  int lignes = 0;
  int lignesArticles = 0;
  int articles = 0;
};

struct RecalculSummary {
  Chaine company;    // the dossier's company name; "Unknown" when empty
  Chaine program;    // the program's short name
  Chaine today;      // today's date as text
  std::chrono::steady_clock::duration elapsed{};
  RecalculSizes sizes;
  RecalculErrors errors;
  // The documents whose party no longer exists, by title and party code:
  // saved without their party's figures.
  std::vector<Chaine> tiersAbsents;
};

// The elapsed time as "hh:mm:ss", hours counted past 24.
Chaine RecalculElapsedText(std::chrono::steady_clock::duration elapsed);

// The company name made one key of a settings path: the path separators
// become '_', and an empty name is "Unknown".
Chaine RecalculCompanyKey(const Chaine& company);

// The four texts of the summary, in the order Identification, Durée,
// Taille, Erreurs; then, when documents had no party, a fifth naming them
// (the first twenty).
std::vector<Chaine> RecalculSummaryLines(const RecalculSummary& summary);

// The key of the next run under `companyKey`: the first of "Recalcul N°01"
// to "Recalcul N°99" that does not exist yet, else the plain "Recalcul",
// whose values each later run writes over.
ERegKey NextRecalculRunKey(const ERegKey& companyKey);

// Writes the summary under `root` ("Recalcul" of the program's settings
// unless a test gives another key); the key written.
ERegKey WriteRecalculSummary(const RecalculSummary& summary, const ERegKey* root = nullptr);
