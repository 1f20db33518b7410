#pragma once
// CModelData: the program's model data, the folder "Modele" beside the
// program (special folder 1): the dictionary "tralon.dic" and the database
// of an empty dossier with its reference records. A new dossier's data
// folder starts as a copy of it, and the reference tables of a dossier can
// be put back to the model's. Meant for the user-interface thread.
#include <vector>

#include "base/Chaine.h"

class CModelData {
 public:
  static constexpr const char* kFolderName = "Modele";

  // "<special folder 1>/Modele".
  static Chaine GetFolder();

  // Makes the model in `folder` from the dictionary file `dictionary`: the
  // dictionary and every table, empty. Any former model there is replaced.
  // False when it cannot be written.
  static bool Build(const Chaine& folder, const Chaine& dictionary);

  // Copies the files of the model folder `model` into `dataFolder`, which
  // must not exist yet, and makes every copied file writable. False when
  // the model has no database or a file could not be copied; `dataFolder`
  // is then removed again.
  static bool CopyTo(const Chaine& model, const Chaine& dataFolder);

  enum Result {
    replaced,   // every table holds the model's records
    inUse,      // another program has the dossier open: nothing changed
    failed,     // nothing changed; `error` says why
  };
  // Replaces the records of tables `ids` of the dossier whose data folder
  // is `dataFolder` by those of the model folder `model`, all tables in one
  // transaction, with the dossier in exclusive use: a table missing from
  // the model, or laid out otherwise, leaves every table as it was. The
  // dossier must not be open in this program.
  static Result ReplaceTables(const Chaine& dataFolder, const Chaine& model, const std::vector<int>& ids,
                              Chaine* error);
};
