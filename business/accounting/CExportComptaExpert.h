#pragma once
// CExportComptaExpert: the writer of an accounting package's import file,
// fed by the export of a transfer's work tables: its header values, then
// the accounts, the journals and the entries, one record at a time, and
// its end, which completes and closes the file. One class per package
// derives from it; a factory creates the writer of a writer kind. Until a
// package's writer is installed, the factory creates none (error 1).
// User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

// An account of the chart, all bytes zero before filling.
struct CompteExport {
  char numero[16];
  char libelle[61];
  char type;  // 'C' customer, 'F' supplier, 'G' general
};

// A journal, all bytes zero before filling.
struct JournalExport {
  int32_t type;  // 0 purchases, 1 sales, 2 bank or cash, 3 miscellaneous, 4 opening, 5 other
  char code[9];
  char libelle[41];
  char compte[18];
};

// An entry, all bytes zero before filling.
struct EcritureExport {
  char journal[12];
  int32_t typeJournal;
  char libelleJournal[41];
  EDate date;
  char compte[16];
  char piece[16];
  char libelle[67];
  double debit;
  double credit;
  char nomCompte[41];
  char devise[23];
  double quantite;
  double quantite2;
  EDate echeance;  // zero when the entry has no due date
  uint8_t decimalesMontant;
  uint8_t decimalesQuantite;
  char texte[10];
};

class CExportComptaExpert {
 public:
  // Why the factory gave no writer, or why a record was refused.
  enum Erreur {
    kAucune = 0,
    kWriterInconnu = 1,  // unknown writer kind, or no writer for it
    kNomFichier = 2,     // the file name does not have the form the package requires
    kOuverture = 3,      // the file cannot be opened for writing
  };
  // Header values, by number.
  enum Option {
    kOptionNomDossier = 1,
    kOptionDebutExercice = 2,
    kOptionFinExercice = 3,
    kOptionLongueurComptes = 4,
    kOptionDecimalesPrix = 5,
    kOptionDevise = 6,
    kOptionTexte1 = 7,
    kOptionTexte2 = 8,
  };

  virtual ~CExportComptaExpert() = default;

  // Sets a header value from its text; false, nothing stored, for an
  // unknown number.
  virtual bool FixerOption(int option, const Chaine& valeur) = 0;
  // One record each; false when the package refuses it (the writer keeps
  // why), which does not stop the export.
  virtual bool EcrireCompte(const CompteExport& compte) = 0;
  virtual bool EcrireJournal(const JournalExport& journal) = 0;
  virtual bool EcrireEcriture(const EcritureExport& ecriture) = 0;
  // Writes what remains and closes the file: false when the file could
  // not be written whole.
  virtual bool Terminer() = 0;
};

// What creates the writer of a kind on a file for a period: null with the
// reason in `erreur` when it cannot.
using FabriqueExportCompta = std::function<std::unique_ptr<CExportComptaExpert>(
    int kind, const Chaine& chemin, const EDate& debut, const EDate& fin, int& erreur)>;

// The writer of `kind` on `chemin` for the period; null with the reason in
// `erreur` (kWriterInconnu while no writer is installed).
std::unique_ptr<CExportComptaExpert> OuvrirExportCompta(int kind, const Chaine& chemin, const EDate& debut,
                                                        const EDate& fin, int& erreur);
// Installs the factory of the writers (empty: none); the previous one.
FabriqueExportCompta SetFabriqueExportCompta(FabriqueExportCompta fabrique);
