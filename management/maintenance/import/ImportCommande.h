#pragma once
// What every configurable import command shares: the exclusive use of the
// dossier's data for the run, and the messages of the import wizards'
// checks (a question the user may answer No to, an error that stops).
//
// An import command takes ImportExclusif first; when it is refused the
// command ends there, told so, with no table, wizard or event made. The
// use is given back when the guard goes, whatever the outcome.
#include "base/Chaine.h"
#include "data/ImportDestinationTable.h"

class EDicoLoader;
class QWidget;

class ImportExclusif {
 public:
  // Asks for the exclusive use of the dossier's data (null loader: no
  // dossier, refused) and tells the user when another station holds it.
  explicit ImportExclusif(EDicoLoader* loader, QWidget* parent = nullptr);
  ~ImportExclusif();
  ImportExclusif(const ImportExclusif&) = delete;
  ImportExclusif& operator=(const ImportExclusif&) = delete;

  bool IsHeld() const { return m_held; }

 private:
  EDicoLoader* m_loader;
  bool m_held = false;
};

// A question with Yes and No and the information icon: true for Yes.
bool ImportQuestion(QWidget* parent, const Chaine& text);
// An error with OK and the error icon.
void ImportErreur(QWidget* parent, const Chaine& text);

// The build flags every configurable import gives SetDestination: the
// variables of type 7 (the codes and designations) are offered too.
constexpr int32_t kImportBuildFlags = ImportDestinationTable::buildWithKind7;

// The refusal ImportExclusif shows.
enum : unsigned { IDS_IMPORT_EXCLUSIF = 53300 };
