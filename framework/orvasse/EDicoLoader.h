#pragma once
// EDicoLoader: the dictionary of an open dossier. It loads the dossier's
// "tralon.dic" from the data folder and compares it with the program's
// dictionary; when the dossier's is older, or lays its tables out
// otherwise, it merges what the dossier holds of its own into the
// program's dictionary (MergeOldDicoTo), takes the result and has the
// stored data reorganised (RunReorganisation, the last of its virtual
// operations) before the schema opens. It then answers for the exclusive
// use of the dossier.
#include "base/Chaine.h"
#include "framework/ketrine/DDicoHandler.h"

class ESchema;

// Results of OpenSchema (and of MergeOldDicoTo); a failed reorganisation
// gives RunReorganisation's result.
enum eDLErrorCode {
  dlOk = 0,
  dlReorgNotStarted = 11,
  dlDicoNotFound = -4,       // the dossier's dictionary is missing
  dlReferenceNotFound = -5,  // the program's dictionary is missing
  dlReferenceInvalid = -7,   // the program's dictionary is unreadable
  dlDossierNewer = -8,       // the dossier belongs to a newer program
  dlDossierInUse = -9,       // must be reorganised but another program has it open
  dlDatabaseError = -14,     // the database cannot be opened
  dlDicoInvalid = -18,       // the dossier's dictionary is unreadable
};

class EDicoLoader : public DDicoHandler {
 public:
  // The dossier's dictionary (in its data folder), the program's, where
  // the backup of a reorganisation goes (empty: beside the database) and
  // the name of the fiscal year.
  EDicoLoader(const Chaine& dossierDictionary, const Chaine& programDictionary, const Chaine& backupInfos,
              const Chaine& exercice);
  ~EDicoLoader() override;

  // Loads the dossier's dictionary, brings the dossier up to the program's
  // dictionary when needed, and opens `schema` (which the caller keeps)
  // on the data folder. `options` are those of a reorganisation
  // (EReOrgLauncher's). dlOk, or the reason of the failure with the schema
  // closed and the dossier left as it was; for a dictionary refused
  // (dlReferenceInvalid, dlDicoInvalid), GetLoadError says which file and
  // what is wrong. A damaged dossier's dictionary is never reorganised
  // from.
  int OpenSchema(ESchema* schema, unsigned long options);
  ESchema* GetSchema() const { return m_schema; }

  // Exclusive use of the dossier, for the dictionary and for the database:
  // each is granted only while no other program has the dossier open, and
  // false gives it back. Both return whether the asked state holds. The
  // second argument of SetDBExclusive is the engine's option, unused here:
  // exclusive use never waits.
  virtual bool SetExclusive(bool exclusive);
  virtual bool SetDBExclusive(bool exclusive, bool option);
  // Gives back every exclusive use, before the dossier's files close.
  virtual bool CloseFile();

  // Merges into `target` (the program's dictionary) what the dossier's
  // dictionary holds of its own: tables and fields created at run time
  // (placed after the program's fields, keeping their ids unless the
  // program took them), unless the program has one of that name. dlOk.
  virtual int MergeOldDicoTo(DDicoHandler* target);
  // Reorganises the stored data to this dictionary: 0 when it ended
  // normally, 11 when it could not start, -1 when it failed.
  virtual int RunReorganisation(bool allTables, unsigned long options);

  const Chaine& GetFolderName() const { return m_folder; }
  const Chaine& GetExerciceName() const { return m_exercice; }
  const Chaine& GetBackupInfos() const { return m_backupInfos; }

 private:
  bool ApplyExclusive();

  Chaine m_dossierDictionary;
  Chaine m_programDictionary;
  Chaine m_backupInfos;
  Chaine m_exercice;
  Chaine m_folder;
  ESchema* m_schema = nullptr;
  bool m_exclusive = false;
  bool m_dbExclusive = false;
};
