#pragma once
// ESaveData: what a backup run is given and what it reports: the dossier to
// save, the archive written, the files saved and whether it succeeded.
#include "base/Chaine.h"

class ESavedFiles;

class ESaveData {
 public:
  explicit ESaveData(ESavedFiles* saved = nullptr) : m_saved(saved) {}

  // The dossier: its file or its folder (the folder is the one saved).
  void SetPathDossier(const Chaine& path) { m_pathDossier = path; }
  const Chaine& GetPathDossier() const { return m_pathDossier; }
  // Set when the backup runs while no dossier is open (the program closing
  // it): the wizard then offers no other dossier.
  void SetNoOpenDossier(bool on) { m_noOpenDossier = on; }
  bool IsNoOpenDossier() const { return m_noOpenDossier; }

  // The archive file the backup wrote.
  void SetArchivePath(const Chaine& path) { m_archive = path; }
  const Chaine& GetArchivePath() const { return m_archive; }

  ESavedFiles* GetSavedFiles() const { return m_saved; }

  void SetSuccess(bool success) { m_success = success; }
  bool IsSuccess() const { return m_success; }

 private:
  Chaine m_pathDossier;
  Chaine m_archive;
  ESavedFiles* m_saved;
  bool m_noOpenDossier = false;
  bool m_success = false;
};
