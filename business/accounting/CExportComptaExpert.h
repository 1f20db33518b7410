#pragma once
// CExportComptaExpert: the writer of an accounting package's import file,
// fed by the export of a transfer's work tables: its header values, then
// the accounts, the journals and the entries, one record at a time, and
// its end, which completes and closes the file. One class per package
// derives from it; a factory creates the writer of a writer kind. The
// program installs the packages' writers at its start; until then the
// factory creates none (error 1).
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
  // Why the factory gave no writer, or why a record was refused; the last
  // one is kept for the process (DerniereErreurExportCompta).
  enum Erreur {
    kAucune = 0,
    kWriterInconnu = 1,      // unknown writer kind, or no writer for it
    kNomFichier = 2,         // the file name does not have the form the package requires
    kOuverture = 3,          // the file cannot be opened for writing
    kCompteHorsSection = 4,  // an account before the header or after the accounts
    kJournalHorsSection = 5, // a journal outside the journals
    kEcritureHorsSection = 6,  // an entry before the entries could start
    kSansComptes = 7,        // the package takes no accounts
    kSansJournaux = 8,       // the package takes no journals
    kEcritureFichier = 9,    // the file could not be written
  };
  // Header values, by number.
  enum Option {
    kOptionNomDossier = 1,
    kOptionDebutExercice = 2,
    kOptionFinExercice = 3,
    kOptionLongueurComptes = 4,
    kOptionDecimalesPrix = 5,
    kOptionDevise = 6,
    kOptionTexte1 = 7,  // the target dossier's customer account root
    kOptionTexte2 = 8,  // its supplier account root
  };

  virtual ~CExportComptaExpert() = default;

  // Sets a header value from its text, then lets the writer write its
  // header once all it needs is there (Debuter); false, nothing stored, for
  // an unknown number.
  virtual bool FixerOption(int option, const Chaine& valeur);
  // One record each; false when the package refuses it (the reason is the
  // last error), which does not stop the export. By default a package
  // takes no accounts (error 7) and no journals (error 8).
  virtual bool EcrireCompte(const CompteExport& compte);
  virtual bool EcrireJournal(const JournalExport& journal);
  virtual bool EcrireEcriture(const EcritureExport& ecriture) = 0;
  // Writes what remains and closes the file: false when the file could
  // not be written whole (nothing is then left under its name).
  virtual bool Terminer() = 0;
  // Why the file could not be written, for the user; empty when it could.
  virtual Chaine RaisonEchec() const { return Chaine(); }

  // The period and the header values.
  void FixerExercice(const EDate& debut, const EDate& fin);
  const EDate& DebutExercice() const { return m_debut; }
  const EDate& FinExercice() const { return m_fin; }
  const Chaine& NomDossier() const { return m_nomDossier; }
  int32_t LongueurComptes() const { return m_longueurComptes; }
  int32_t DecimalesPrix() const { return m_decimalesPrix; }
  const char* Devise() const { return m_devise; }
  const Chaine& RacineClients() const { return m_racineClients; }
  const Chaine& RacineFournisseurs() const { return m_racineFournisseurs; }

 protected:
  // Writes the header once all the values it needs are set; called after
  // the writer is made and after every option. Nothing by default.
  virtual void Debuter() {}

 private:
  EDate m_debut;
  EDate m_fin;
  Chaine m_nomDossier;
  int32_t m_longueurComptes = 0;
  int32_t m_decimalesPrix = -1;
  char m_devise[10] = {};
  Chaine m_racineClients;
  Chaine m_racineFournisseurs;

  friend std::unique_ptr<CExportComptaExpert> OuvrirExportCompta(int, const Chaine&, const EDate&, const EDate&,
                                                                 int&);
};

// What creates the writer of a kind on a file for a period: null with the
// reason in `erreur` when it cannot.
using FabriqueExportCompta = std::function<std::unique_ptr<CExportComptaExpert>(
    int kind, const Chaine& chemin, const EDate& debut, const EDate& fin, int& erreur)>;

// The writer of `kind` on `chemin` for the period (an invalid start is 1
// January, an invalid end 31 December, of this year), its header begun;
// null with the reason in `erreur` and as the last error (kWriterInconnu
// while no writer is installed).
std::unique_ptr<CExportComptaExpert> OuvrirExportCompta(int kind, const Chaine& chemin, const EDate& debut,
                                                        const EDate& fin, int& erreur);
std::unique_ptr<CExportComptaExpert> OuvrirExportCompta(int kind, const Chaine& chemin, const EDate& debut,
                                                        const EDate& fin);
// Installs the factory of the writers (empty: none); the previous one.
FabriqueExportCompta SetFabriqueExportCompta(FabriqueExportCompta fabrique);

// The calls of the export on a writer.
bool FixerOptionExportCompta(CExportComptaExpert& writer, int option, const Chaine& valeur);
bool EcrireCompteExport(CExportComptaExpert& writer, const CompteExport& compte);
bool EcrireJournalExport(CExportComptaExpert& writer, const JournalExport& journal);
bool EcrireEcritureExport(CExportComptaExpert& writer, const EcritureExport& ecriture);
// Ends the file and deletes the writer: false when the file could not be
// written whole.
bool FermerExportCompta(std::unique_ptr<CExportComptaExpert> writer);
// The last error of the writers (Erreur), reset by every opening.
int DerniereErreurExportCompta();
void FixerDerniereErreurExportCompta(int erreur);
