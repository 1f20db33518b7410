#pragma once
// CFolder: a company dossier on disk as this program sees it: how a dossier
// is created for the program, whether a dossier belongs to the program and
// is not newer than it, where its fiscal-year folders lie, and how its
// files are removed (to the trash, or for good while Shift is held down).
#include <cstdint>

#include "base/Chaine.h"
#include "framework/mosgarn/EFolder.h"

class CFolder : public EFolder {
 public:
  // The program's short name and the related management program's name.
  static constexpr unsigned kShortNameString = 32;
  static constexpr unsigned kRelatedProgramString = 35;
  // "Il reste des fichiers d'origine inconnue dans le répertoire %s ..."
  static constexpr unsigned kUnknownFilesString = 4699;

  CFolder();
  ~CFolder() override;

  // Creates the dossier `name` in `folder` for this program, with the
  // versions and the model; true on success, and the dossier is then
  // marked as created by this object.
  bool Create(const Chaine& folder, const Chaine& name, uint16_t versionA, uint16_t versionB, const Chaine& model);
  bool IsCreated() const { return m_created; }

  // The dossier's application name ("Application" of section "general"),
  // `def` when it names none.
  void GetFolderApplication(Chaine& application, const Chaine& def);
  // True when the dossier was made by this program or the related one.
  bool IsFolderOfProgram();
  // True when `path` names the parameter file of a dossier with a key and a
  // major version, of this program and not newer than `version`; 0xFFFF
  // accepts any program and any version.
  bool IsValidFolder(const Chaine& path, uint16_t version);

  // The folder of fiscal year `index`; false when there is none.
  bool GetFiscalYearFolder(Chaine& folder, int index);
  // The index of the last fiscal year; negative when there is none.
  int GetLastFiscalYear();

  // Removes the files of fiscal year `index` and its folder, asking before
  // removing files of unknown kinds. Only a folder that lies inside the
  // dossier's folder, reached without symbolic links, is touched. False
  // when something failed or was refused.
  bool DeleteFiscalYearFiles(int index);
  // Removes every fiscal year, the parameter file, the information file and
  // the emptied folder. False at the first failure; what was removed before
  // stays removed.
  bool DeleteFolderFiles();

 private:
  Chaine ShortName() const;

  bool m_created = false;
};
