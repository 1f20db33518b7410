#pragma once
// CModelData: the program's model data, the folder "Modele" beside the
// program (special folder 1): the dictionary "tralon.dic" and the database
// of an empty dossier with its reference records. A new dossier's data
// folder starts as a copy of it, and the reference tables of a dossier can
// be put back to the model's. The model folder may be read-only (an
// installed program): nothing is ever written into it once it is made.
// Meant for the user-interface thread.
#include <vector>

#include "base/Chaine.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"

class CModelData {
 public:
  static constexpr const char* kFolderName = "Modele";

  // "<special folder 1>/Modele".
  static Chaine GetFolder();

  // Makes the model in `folder` from the dictionary file `dictionary`: the
  // dictionary and every table, then, when `references` is not empty, the
  // records of the reference files found there (see ImportReferences).
  // Any former model there is replaced. False, with `error` saying why, when
  // it cannot be written or a reference file is refused; no model is left
  // then.
  static bool Build(const Chaine& folder, const Chaine& dictionary, const Chaine& references = Chaine(),
                    Chaine* error = nullptr);

  // Fills the tables of `schema` from the reference files of `references`,
  // all in one transaction: each file "<table>.csv" (UTF-8) fills the table
  // of that dictionary name. Lines starting with '#' and blank lines are
  // skipped; the first other line names the table's variables, separated by
  // ';', and each further line gives their values in that order (text, or
  // a whole number for the integer variables); a value holding a ';' is
  // quoted, its own quotes doubled. A value too long for its
  // variable, an unknown table or variable, a character that Windows-1252
  // lacks or a record breaking a unique key refuses the file, with its name
  // and line in `error`, and leaves every table as it was.
  static bool ImportReferences(ESchema& schema, const Chaine& references, Chaine* error);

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
  // the model, empty there, or laid out otherwise leaves every table as it
  // was. The dossier must not be open in this program.
  static Result ReplaceTables(const Chaine& dataFolder, const Chaine& model, const std::vector<int>& ids,
                              Chaine* error);

  // The model opened for reading, as it is stored, from a private copy in
  // the temporary folder, so that its own folder is never written to (the
  // database's lock and journal files included). The copy goes with the
  // object.
  class Reader {
   public:
    Reader() = default;
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    // False, with `error` saying why, when the model cannot be read.
    bool Open(const Chaine& model, Chaine* error = nullptr);
    ESchema& GetSchema() { return m_schema; }

   private:
    Chaine m_copy;
    DDicoHandler m_dico;
    ESchema m_schema;
  };
};
