#pragma once
// The backup and the archive that the data purge makes of the open dossier
// before it deletes anything, so that the user keeps both.
//
// Names, from one reading of the time (local, "yyyyMMddHHmmss"):
// "SAV-<short name>-<company>-<time>.zip" in the backups folder (special
// folder 21) and "ARCHI-<short name>-<company>-<time>.zip" in the archives
// folder (special folder 34), each made a valid file name. Both folders
// are made when missing, readable by their owner only (0700), and both
// files are their owner's only (0600). A name already there is never
// replaced: "(1)", "(2)" ... go before ".zip" until a free one is found,
// and that name is taken at once (an empty file of the owner's), so two
// purges started in the same second write two pairs of files.
//
// The order is fixed: names and folders, backup, then archive. The dossier
// stays open throughout: the backup copies its databases consistently
// while it is open, and the purge holds its exclusive use meanwhile, so
// no other station writes nor opens it. A backup that fails or is
// cancelled ("Annuler" of the progress dialog) leaves neither file nor
// reserved name, and no archive follows; an archive that fails leaves no
// archive file (the backup stays for the user); an archives folder that
// cannot be made stops everything before the backup. User-interface thread.
#include <QDateTime>

#include "base/Chaine.h"
#include "management/maintenance/archive/CWizArchivage.h"

class CSauvegardeEpuration : public CArchivageDlg {
 public:
  enum : unsigned {
    IDS_ECHEC_SAUVEGARDE = 64437,  // "Impossible de lancer l'épuration des données. La sauvegarde a échoué."
    IDS_ECHEC_ARCHIVAGE = 64438,   // "Impossible de lancer l'épuration des données. L'archivage a échoué."
    IDS_REPERTOIRES = 64440,       // "Répertoire de la sauvegarde : \n %s\n\nRépertoire de l'archive : \n %s"
  };

  // `sheet`: the archive wizard whose export archives the dossier; its
  // pages are never shown.
  explicit CSauvegardeEpuration(CWizArchivage& sheet);

  // The time text of both names.
  static Chaine FormatHorodatage(const QDateTime& when);
  // The first free name "<prefix>-<short>-<company>-<time>.zip" in
  // `folder` (with "(n)" before ".zip" while taken), taken at once as an
  // empty file readable by its owner only. Empty when none can be made.
  static Chaine ReserverNom(const Chaine& folder, const char* prefix, const Chaine& shortName,
                            const Chaine& company, const Chaine& time);
  // The first free name "<base>.zip", "<base>(1).zip" ... in `folder`
  // (`base` made a valid file name), taken as ReserverNom takes it.
  static Chaine ReserverFichier(const Chaine& folder, const Chaine& base);

  // Names and folders, then the backup of dossier folder `dossier` under
  // this dialog, then the archive. 0 when both files are written, else
  // IDS_ECHEC_SAUVEGARDE or IDS_ECHEC_ARCHIVAGE (see the header's rules).
  // `company` and `when` make the names.
  unsigned Run(const Chaine& dossier, const Chaine& company, const QDateTime& when);
  // The backup's and the archive's full paths, once Run made their names.
  const Chaine& GetBackupPath() const { return m_backup; }
  const Chaine& GetArchivePath() const { return m_archive; }
  // The backup engine's result of the last backup (0 for success).
  int GetBackupResult() const { return m_backupResult; }
  // The text of what Run answered: the failure, or both paths.
  Chaine MessageText(unsigned result) const;

 protected:
  // The backup's progress in percent: moves the bar, lets the events
  // through and answers whether to go on ("Annuler" not pressed).
  virtual bool OnBackupProgress(int percent);

 private:
  int RunBackup(const Chaine& dossier);
  bool RunArchive();

  CWizArchivage& m_sheet;
  Chaine m_backup;
  Chaine m_archive;
  int m_backupResult = -1;
};
