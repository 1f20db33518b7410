#pragma once
// What the template tests share: a folder of their own and whole files.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "base/NativePath.h"
#include "base/PTableau.h"

struct TemplateFolder {
  std::filesystem::path path;
  TemplateFolder() {
    char name[] = "/tmp/modeles-XXXXXX";
    path = mkdtemp(name);
  }
  ~TemplateFolder() { std::filesystem::remove_all(path); }
  TemplateFolder(const TemplateFolder&) = delete;
  TemplateFolder& operator=(const TemplateFolder&) = delete;

  // `name` below the folder, as a Chaine path.
  Chaine operator/(const std::string& name) const { return FromNativePath((path / name).string()); }
};

inline void WriteFile(const Chaine& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(ToNativePath(path)).parent_path());
  std::ofstream(ToNativePath(path), std::ios::binary) << text;
}

inline std::string ReadFile(const Chaine& path) {
  std::ifstream in(ToNativePath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A template of that family and name at the current version.
inline std::string TemplateText(const std::string& family, const std::string& name, const std::string& more = "") {
  return "[KRD]\r\nFamille=" + family + "\r\nModele=" + name + "\r\nVersion=2\r\nPrintFormation=1\r\n" + more;
}

// The texts of a list of lines.
inline std::vector<std::string> Texts(const PTableau<Chaine>& lines) {
  std::vector<std::string> texts;
  for (int i = 0; i < lines.GetSize(); ++i) texts.emplace_back(lines[i].GetString());
  return texts;
}
