#include "management/letters/LetterFolders.h"

#include <filesystem>
#include <system_error>

#include "base/NativePath.h"
#include "base/Path.h"
#include "framework/quenti/SpecialZelkPath.h"

namespace fs = std::filesystem;

namespace letters {

namespace {

constexpr const char* kLettersFolderName = "Lettres";

Chaine LetterLowerExtension(const fs::path& path) {
  Chaine extension = FromNativePath(path.extension().string());
  extension.MakeLower();
  return extension;
}

}  // namespace

bool IsSafeName(const Chaine& name, int maxLength) {
  if (name.IsEmpty() || name.GetLength() > maxLength) return false;
  if (name == Chaine(".") || name.Find("..") >= 0) return false;
  for (int i = 0; i < name.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
  }
  return true;
}

bool IsInside(const Chaine& folder, const Chaine& path) {
  std::error_code error;
  const fs::path base = fs::weakly_canonical(ToNativePath(folder), error);
  if (error) return false;
  const fs::path target = fs::weakly_canonical(ToNativePath(path), error);
  if (error) return false;
  const std::string b = base.string(), t = target.string();
  return t.size() > b.size() + 1 && t.compare(0, b.size(), b) == 0 && t[b.size()] == '/';
}

Chaine LettersRoot() {
  const Chaine documents = SpecialZelkPath::GetRulePath("UserDocuments");
  if (documents.IsEmpty()) return Chaine();
  std::error_code error;
  fs::create_directories(ToNativePath(documents), error);
  const Chaine root = CombinePath(documents, kLettersFolderName);
  const fs::path target(ToNativePath(root));
  if (fs::exists(fs::symlink_status(target, error))) return root;
  if (!fs::create_directory(target, error) || error) return fs::is_directory(target, error) ? root : Chaine();
  const Chaine system = SpecialZelkPath::GetRulePath("DocumentsSysteme");
  if (!system.IsEmpty()) {
    const fs::path source(ToNativePath(CombinePath(system, kLettersFolderName)));
    if (fs::is_directory(source, error))
      fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::skip_existing, error);
  }
  return root;
}

Chaine LettersFolder(const Chaine& table) {
  const Chaine root = LettersRoot();
  return root.IsEmpty() || !IsSafeName(table) ? Chaine() : CombinePath(root, table);
}

Chaine DefaultTemplate(const Chaine& table) {
  const Chaine root = LettersRoot();
  return root.IsEmpty() || !IsSafeName(table) ? Chaine() : CombinePath(root, table + ".rtf");
}

Chaine TemplatePath(const Chaine& folder, const Chaine& name, const Chaine& binder, bool binderOnly) {
  if (folder.IsEmpty()) return Chaine();
  Chaine path = folder;
  if (!binder.IsEmpty()) {
    if (!IsSafeName(binder)) return Chaine();
    path = CombinePath(path, binder);
  }
  if (binderOnly) return path;
  if (!IsSafeName(name)) return Chaine();
  path = CombinePath(path, name + ".rtf");
  return IsInside(folder, path) ? path : Chaine();
}

std::vector<Entry> ListFolder(const Chaine& folder) {
  std::vector<Entry> entries;
  std::error_code error;
  for (fs::directory_iterator it(ToNativePath(folder), error), end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    // Links are not followed: what the folder holds itself.
    if (it->is_symlink(kind)) continue;
    Entry entry;
    if (it->is_directory(kind)) {
      entry.binder = true;
      entry.name = FromNativePath(it->path().filename().string());
      std::error_code inner;
      for (fs::directory_iterator file(it->path(), inner); !inner && file != end; file.increment(inner)) {
        std::error_code fileKind;
        if (file->is_regular_file(fileKind) && !file->is_symlink(fileKind) &&
            LetterLowerExtension(file->path()) == Chaine(".rtf"))
          entry.templates.push_back(FromNativePath(file->path().stem().string()));
      }
    } else if (it->is_regular_file(kind)) {
      entry.name = FromNativePath(it->path().stem().string());
    } else {
      continue;
    }
    if (IsSafeName(entry.name)) entries.push_back(std::move(entry));
  }
  return entries;
}

Made MakeBinder(const Chaine& folder, const Chaine& name) {
  if (folder.IsEmpty() || !IsSafeName(name, 30)) return Made::kRefused;
  const Chaine path = CombinePath(folder, name);
  if (!IsInside(folder, path)) return Made::kRefused;
  std::error_code error;
  fs::create_directories(ToNativePath(folder), error);
  if (fs::exists(fs::symlink_status(ToNativePath(path), error))) return Made::kExists;
  return fs::create_directory(ToNativePath(path), error) && !error ? Made::kMade : Made::kFailed;
}

bool TemplateExists(const Chaine& folder, const Chaine& name, const Chaine& binder) {
  const Chaine path = TemplatePath(folder, name, binder);
  std::error_code error;
  return !path.IsEmpty() && fs::exists(fs::symlink_status(ToNativePath(path), error));
}

Made MakeTemplate(const Chaine& folder, const Chaine& defaultTemplate, const Chaine& name, const Chaine& binder) {
  const Chaine path = TemplatePath(folder, name, binder);
  if (path.IsEmpty() || !IsSafeName(name, 30)) return Made::kRefused;
  if (TemplateExists(folder, name, binder)) return Made::kExists;
  std::error_code error;
  fs::create_directories(ToNativePath(TemplatePath(folder, name, binder, true)), error);
  if (defaultTemplate.IsEmpty()) return Made::kFailed;
  if (!fs::copy_file(ToNativePath(defaultTemplate), ToNativePath(path), fs::copy_options::none, error) || error)
    return Made::kFailed;
  return Made::kMade;
}

bool RemoveTemplate(const Chaine& folder, const Chaine& name, const Chaine& binder) {
  const Chaine path = TemplatePath(folder, name, binder);
  if (path.IsEmpty()) return false;
  std::error_code error;
  return fs::remove(ToNativePath(path), error) && !error;
}

bool RemoveBinder(const Chaine& folder, const Chaine& binder) {
  const Chaine path = TemplatePath(folder, Chaine(), binder, true);
  if (path.IsEmpty() || binder.IsEmpty() || !IsInside(folder, path)) return false;
  std::error_code error;
  // An empty folder only: templates are removed one by one first.
  return fs::remove(ToNativePath(path), error) && !error;
}

}  // namespace letters
