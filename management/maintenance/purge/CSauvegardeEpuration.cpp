#include "management/maintenance/purge/CSauvegardeEpuration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/AppIdentity.h"
#include "base/NativePath.h"
#include "base/Path.h"
#include "base/StringText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/barquel/ESaveEngine.h"
#include "framework/qt/QtText.h"

namespace {

// The caption of the dialog while it backs the dossier up.
const char* const kSauvEpurationCaption = "Sauvegarde des données en cours...";

// Removes the file at `path` when it is still the empty one that
// ReserverNom made.
void SauvEpurationDropReserved(const Chaine& path) {
  if (path.IsEmpty()) return;
  struct stat info {};
  const std::string native = ToNativePath(path);
  if (::lstat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) ::unlink(native.c_str());
}

}  // namespace

CSauvegardeEpuration::CSauvegardeEpuration(CWizArchivage& sheet) : CArchivageDlg(sheet), m_sheet(sheet) {
  setObjectName(QStringLiteral("CSauvegardeEpuration"));
}

Chaine CSauvegardeEpuration::FormatHorodatage(const QDateTime& when) {
  return FromQString(when.toLocalTime().toString(QStringLiteral("yyyyMMddHHmmss")));
}

Chaine CSauvegardeEpuration::ReserverNom(const Chaine& folder, const char* prefix, const Chaine& shortName,
                                         const Chaine& company, const Chaine& time) {
  Chaine file;
  file.Format("%s-%s-%s-%s", prefix, shortName.GetString(), company.GetString(), time.GetString());
  return ReserverFichier(folder, file);
}

Chaine CSauvegardeEpuration::ReserverFichier(const Chaine& folder, const Chaine& base) {
  if (folder.IsEmpty()) return Chaine();
  Chaine file = base;
  // The company's name is the user's: it may hold what no file name takes.
  file.MakeValidFileName(true);
  for (int n = 0; n < 10000; ++n) {
    Chaine name = file;
    if (n > 0) name.Format("%s(%d)", file.GetString(), n);
    const Chaine path = CombinePath(folder, name + ".zip");
    const int fd = ::open(ToNativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return Chaine();
  }
  return Chaine();
}

unsigned CSauvegardeEpuration::Run(const Chaine& dossier, const Chaine& company, const QDateTime& when) {
  const Chaine time = FormatHorodatage(when);
  const Chaine shortName = GetAppShortName();
  Chaine entreprise = company;
  entreprise.TrimLeftChars(" \t");
  entreprise.TrimRightChars(" \t");
  m_backup.Empty();
  m_archive.Empty();
  m_backupResult = -1;
  // The archives folder first, then the backups folder.
  const Chaine archives = CWizArchivage::PrivateSpecialFolder(SpecialZelkPath::kArchives);
  if (archives.IsEmpty()) return IDS_ECHEC_ARCHIVAGE;
  const Chaine sauvegardes = CWizArchivage::PrivateSpecialFolder(SpecialZelkPath::kBackups);
  m_backup = ReserverNom(sauvegardes, "SAV", shortName, entreprise, time);
  if (m_backup.IsEmpty()) return IDS_ECHEC_SAUVEGARDE;
  m_backupResult = RunBackup(dossier);
  if (m_backupResult != 0) {
    SauvEpurationDropReserved(m_backup);
    return IDS_ECHEC_SAUVEGARDE;
  }
  m_archive = ReserverNom(archives, "ARCHI", shortName, entreprise, time);
  if (m_archive.IsEmpty() || !RunArchive()) {
    SauvEpurationDropReserved(m_archive);
    return IDS_ECHEC_ARCHIVAGE;
  }
  return 0;
}

int CSauvegardeEpuration::RunBackup(const Chaine& dossier) {
  if (!Create(nullptr)) return -1;
  setWindowTitle(ToQString(Chaine(kSauvEpurationCaption)));
  SetRange(0, 100);
  SetPos(0);
  const ESaveEngine::Result result =
      ESaveEngine::Backup(ESaveEngine::DossierFolder(dossier), m_backup, nullptr,
                          [this](int percent) { return OnBackupProgress(percent); });
  DestroyWindow();
  if (result == ESaveEngine::resultOk) ::chmod(ToNativePath(m_backup).c_str(), 0600);
  return static_cast<int>(result);
}

bool CSauvegardeEpuration::OnBackupProgress(int percent) {
  SetPos(percent);
  PumpMessages();
  return !IsCancelled();
}

bool CSauvegardeEpuration::RunArchive() {
  m_sheet.m_strFichier = m_archive;
  m_sheet.m_nTable = 0;
  CArchivageDlg progress(m_sheet);
  if (!progress.Create(nullptr)) return false;
  const bool ok = progress.RunExport();
  progress.DestroyWindow();
  return ok;
}

Chaine CSauvegardeEpuration::MessageText(unsigned result) const {
  if (result != 0) return Texte(result);
  Chaine text;
  text.FormatId(IDS_REPERTOIRES, m_backup.GetString(), m_archive.GetString());
  return text;
}
