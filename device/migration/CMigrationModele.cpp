#include "device/migration/CMigrationModele.h"

#include <sys/stat.h>

#include <vector>

#include "base/AtomicFile.h"
#include "base/NativePath.h"
#include "data/merge/RemplEngine.h"
#include "device/CDeviceReportList.h"
#include "device/DeviceResources.h"
#include "framework/quenti/EIniFile.h"
#include "trace/Vistrel.h"

namespace CMigrationModeleLocal {

// A variable of a template line, as written between "${" and "}": a
// command "#name#" is written with its current command name, or as a call
// of the driver command of its name when that is no older command name;
// any other variable stays as written.
Chaine ConvertVariable(const Chaine& source) {
  const Chaine text = source.Mid(2, source.GetLength() - 3);
  const int length = text.GetLength();
  if (length < 2 || text[0] != '#' || text[length - 1] != '#') return source;
  const Chaine name = text.Mid(1, length - 2);
  const Chaine current = CMigrationFile::CurrentCommandName(name);
  if (!current.IsEmpty()) return "${#" + current + "#}";
  return "${#" + DeviceText(8927) + ";" + name + "#}";
}

bool SameBytes(const Chaine& path, const std::string& bytes) {
  std::string held;
  return CMigrationFile::ReadBounded(path, held) && held == bytes;
}

bool ModeleExiste(const Chaine& path) {
  struct stat info {};
  return lstat(ToNativePath(path).c_str(), &info) == 0;
}

bool WriteWhole(const Chaine& path, const std::string& bytes) {
  return ReplaceFileContent(ToNativePath(path), bytes.data(), bytes.size()) == 0;
}

}  // namespace CMigrationModeleLocal

CMigrationModele::CMigrationModele(const Chaine& path, const Chaine& userFolder)
    : CMigrationFile(path), m_userFolder(userFolder) {}

int CMigrationModele::ConvertText(const std::string& in, std::string& out) {
  EIniFile ini(Chaine(), in);
  if (HasCurrentVersion(ini, "KRD")) return kCurrent;
  ini.Section("KRD").SetValue("Version", "2");
  for (int s = 0; s < ini.GetSectionNB(); ++s) {
    EIniFile::SectionDesc& section = ini.SectionAt(s);
    std::vector<Chaine> lines = section.GetUnNamedLines();
    if (lines.empty()) continue;
    for (Chaine& line : lines) {
      RemplEngine engine(RemplEngine::kModeText, 0);
      if (!engine.ParseTemplate(line)) return kFailed;
      Chaine rendered;
      for (int i = 0; i < engine.GetItemCount(); ++i) {
        const RemplEngine::TextItem& item = engine.GetItem(i);
        const bool variable = dynamic_cast<const RemplEngine::Variable*>(&item) != nullptr;
        rendered += variable ? CMigrationModeleLocal::ConvertVariable(item.GetSource()) : item.GetSource();
        if (rendered.GetLength() > kMaxLineLength) return kFailed;
      }
      line = rendered;
    }
    if (!section.SetUnNamedLines(lines)) return kFailed;
  }
  out = ini.GetText();
  return kConverted;
}

Chaine CMigrationModele::UserTarget(const std::string& original, bool& reuse) const {
  using namespace CMigrationModeleLocal;
  reuse = false;
  Chaine folder = m_userFolder;
  if (folder.IsEmpty()) folder = CDeviceReportList::DefaultFolders()[CDeviceReportList::DirShared];
  if (folder.IsEmpty()) return Chaine();
  const Chaine title = m_path.GetFileTitle();
  for (int i = 1; i <= kMaxNames; ++i) {
    Chaine name = title;
    if (i > 1) name += "-" + Chaine(std::to_string(i).c_str());
    Chaine target = folder;
    target.AppendPath(name + "." + CDeviceReportList::kUserExtension);
    Chaine backup = target;
    backup.RemoveExtension();
    backup += ".old";
    const bool targetExists = ModeleExiste(target);
    if (!targetExists && !ModeleExiste(backup)) return target;
    // The conversion of this same text made by an earlier run.
    if (targetExists && SameBytes(backup, original)) {
      std::string current;
      if (ReadBounded(target, current)) {
        EIniFile ini(Chaine(), current);
        if (HasCurrentVersion(ini, "KRD")) {
          reuse = true;
          return target;
        }
      }
    }
  }
  return Chaine();
}

bool CMigrationModele::Migrate() {
  using namespace CMigrationModeleLocal;
  std::string bytes, converted;
  const int state = ReadAndConvert(ConvertText, bytes, converted);
  if (state == kCurrent) {
    m_state = kCurrent;
    return true;
  }
  if (state != kConverted) return false;
  Chaine target = m_path;
  if (m_path.GetExtension().CompareNoCase(CDeviceReportList::kSystemExtension) == 0) {
    bool reuse = false;
    target = UserTarget(bytes, reuse);
    if (target.IsEmpty()) return false;
    if (reuse) {
      m_convertedPath = target;
      m_state = kConverted;
      return true;
    }
    if (target.GetFileTitle().CompareNoCase(m_path.GetFileTitle()) != 0) {
      Vistrel scope("CMigrationModele::Migrate", 1);
      scope.Print(m_path + " : un modèle du même nom existe déjà, le modèle converti est écrit dans " + target);
    }
  }
  Chaine backup = target;
  backup.RemoveExtension();
  backup += ".old";
  if (!WriteWhole(backup, bytes) || !WriteWhole(target, converted)) return false;
  m_convertedPath = target;
  m_state = kConverted;
  return true;
}
