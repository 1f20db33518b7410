#pragma once
// The run of the import of the quoting product's files: each pass of
// ImportDevisFichiers::Etapes whose file the folder holds goes through the
// import engine into its table with the options of the article and party
// imports, row by row, and the corrections of ImportDevisRegles are made
// on each row's record.
//
// Each pass is one transaction: a row the engine finds faulty, a fault of
// the file, a record the corrections cannot write, a commit that fails
// roll the pass back and stop the run, with a message naming the file and
// the line (the passes before it stay). A customer family whose code is
// too long is refused and counted, the run goes on.
//
// The contacts file is read after the suppliers' pass, so that its
// contacts of parties new to the dossier keep their party.
//
// The contacts passes of the party files give each new party one main
// contact "SOCIETE"; a party the dossier had keeps its contacts as they
// were. A customer or supplier the dossier had keeps its delivery or
// pick-up block. The caller holds the exclusive use of the dossier's data.
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "management/maintenance/import/ImportDevisFichiers.h"

class ImportDevisRun {
 public:
  // Told at each row: the file's name (with ".csv"), the bar's position
  // (0 to 100 a pass, 100 to 200 for the coefficient pass).
  using Progression = std::function<void(const Chaine& fichier, int position)>;

  explicit ImportDevisRun(const Chaine& dossier) : m_dossier(dossier) {}

  // Runs every pass; false when one failed (Erreur tells which, where).
  bool Executer(const Progression& progression = {});

  const ImportDevisResume& GetResume() const { return m_resume; }
  // The regular files the run read, each once, in the order read.
  const std::vector<Chaine>& GetLus() const { return m_lus; }
  const Chaine& GetErreur() const { return m_erreur; }

 private:
  bool Passe(const ImportDevisEtape& etape, const Progression& progression);

  Chaine m_dossier;
  ImportDevisResume m_resume;
  std::vector<Chaine> m_lus;
  Chaine m_erreur;
};
