#include "management/app/DossierProblems.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/NativePath.h"
#include "base/Path.h"
#include "data/CFolder.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/quenti/EIniFile.h"
#include "management/app/CTralonApp.h"

namespace {

enum {
  kFileMissing = 61290,
  kNotAFile = 61291,
  kFileDenied = 61292,
  kFileUnreadable = 61293,
  kNotADossier = 61294,
  kDataMissing = 61295,
  kDataReadOnly = 61296,
  kDicoMissing = 61297,
  kDicoDamaged = 61298,
  kFolderMissing = 61299,
  kFolderReadOnly = 61300,
};

Chaine TextDossierProblems(unsigned id, const Chaine& path, const Chaine& detail = Chaine()) {
  Chaine text;
  text.LoadString(id);
  text.Replace("%1", path);
  text.Replace("%2", detail);
  return text;
}

Chaine SystemText(int error) {
  const char* text = strerrordesc_np(error);
  return text ? Chaine(text) : Chaine();
}

// 0 when `folder` is a folder the program may write into, else ENOENT,
// ENOTDIR or EACCES. A folder that lets nobody write counts as read-only
// even for a user whom the system would let through.
int WriteProblem(const Chaine& folder) {
  const std::string native = ToNativePath(folder);
  struct stat st;
  if (::stat(native.c_str(), &st) != 0) return errno == ENOTDIR ? ENOTDIR : ENOENT;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if ((st.st_mode & 0222) == 0 || ::access(native.c_str(), W_OK | X_OK) != 0) return EACCES;
  return 0;
}

}  // namespace

Chaine DataFolderProblem(const Chaine& folder) {
  switch (WriteProblem(folder)) {
    case 0: return Chaine();
    case EACCES: return TextDossierProblems(kDataReadOnly, folder);
    default: return TextDossierProblems(kDataMissing, folder);
  }
}

Chaine FolderWriteProblem(const Chaine& folder) {
  switch (WriteProblem(folder)) {
    case 0: return Chaine();
    case EACCES: return TextDossierProblems(kFolderReadOnly, folder);
    default: return TextDossierProblems(kFolderMissing, folder);
  }
}

Chaine DossierProblem(const Chaine& path) {
  switch (const int error = EIniFile(path).GetReadError()) {
    case 0: break;
    case ENOENT: return TextDossierProblems(kFileMissing, path);
    case EISDIR:
    case ENODEV: return TextDossierProblems(kNotAFile, path);
    case EACCES:
    case EPERM: return TextDossierProblems(kFileDenied, path);
    default: return TextDossierProblems(kFileUnreadable, path, SystemText(error));
  }
  CFolder folder;
  Chaine data;
  if (!folder.IsValidFolder(path, 0xFFFF)) return TextDossierProblems(kNotADossier, path);
  // Without a folder named in the parameter file, the data folder is the
  // one a new dossier gets.
  if (!folder.GetFiscalYearFolder(data, 0))
    return TextDossierProblems(kDataMissing, CombinePath(folder.GetFolderPath(), CTralonApp::GetDefaultFolderName()));
  if (Chaine problem = DataFolderProblem(data); !problem.IsEmpty()) return problem;
  const Chaine dictionary = CombinePath(data, ESchema::kDictionaryFile);
  if (!dictionary.FileExists()) return TextDossierProblems(kDicoMissing, dictionary);
  DDicoHandler dico;
  if (!dico.Load(dictionary)) return TextDossierProblems(kDicoDamaged, dictionary, dico.GetLoadError());
  return Chaine();
}
