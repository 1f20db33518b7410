#include "editor/TemplatePaths.h"

#include <filesystem>

#include "base/NativePath.h"

Chaine CanonicalTemplatePath(const Chaine& path) {
  if (path.IsEmpty()) return path;
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(ToNativePath(path), error);
  if (error) return Chaine(path).MakeAbsolutePath();
  return FromNativePath(canonical.string());
}

bool IsSameTemplatePath(const Chaine& a, const Chaine& b) {
  return !a.IsEmpty() && CanonicalTemplatePath(a) == CanonicalTemplatePath(b);
}
