#pragma once
// The export of a transfer's work tables through the writer of an
// accounting package: the header values the package needs, the chart of
// accounts, the journals, then every entry, and the writer's end, which
// completes the file. User-interface thread.
#include <cstdint>
#include <functional>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

class CDossier;
class QWidget;
class SPrintTransfert;

// What the transfer hands the export.
struct ContexteTransfert {
  EDate debut;
  EDate fin;
  // The linked accounting dossier's record in `dossier`; -1 when none.
  long positionDossier = -1;
  CDossier* dossier = nullptr;
  // Whose work tables are exported.
  SPrintTransfert* provider = nullptr;
  // What the transfer dialog collects for the CEGID packages.
  Chaine texte1;
  Chaine texte2;
  int32_t numero = 0;
  // A batch run's log: the export's messages go there in place of a
  // window, one line each.
  std::function<void(const Chaine&)> journal;
};

namespace transfert_export {
enum : unsigned {
  kExport = 4809,               // "Export"
  kNomFichierSisco = 6373,      // the file name the CEGID Sisco package requires
  kNomFichierPGI = 6945,        // the same for the CEGID PGI package
  kWriterAbsent = 47970,        // the writer could not be created (the file's path)
  kFichierIncomplet = 47971,    // the writer could not complete the file (its path)
};
// The packages whose file name the writer checks.
enum : int { kPackageSisco = 5, kPackageCoalaExpert = 9, kPackagePGI = 10 };
}  // namespace transfert_export

// The writer kind of a package (the number the transfer dialog gives).
int GetExportKind(int package);

// The journal type of `code` by the company's journal codes (`societe`, a
// company record; null: none): 0 purchases, 1 sales, 2 cash or bank, 3
// miscellaneous operations, 5 a payment journal, 0 for any other code.
int32_t TypeJournal(const uint8_t* societe, const Chaine& code);

// Feeds the writer of `package` on `chemin` with the work tables of the
// context's provider. False, told to the user over `parent`, when the
// writer could not be created (a file name the package refuses, or no
// writer: nothing is written) or could not complete its file: the
// transfer is then not to be recorded as done.
bool ExportTransferTables(const ContexteTransfert& contexte, const Chaine& chemin, int package,
                          QWidget* parent = nullptr);
