#pragma once
// EFolder: a dossier on disk, known by its parameter file: the program and
// versions that made it, its 64-bit key, its model, its information file
// and its fiscal-year folders.
//
// The parameter file is an ini file. Section "General": "Application",
// "MajorVersion", "MinorVersion", "Key" (decimal), "Model". Fiscal year n of
// an application lies in the folder named by the value "<application>.<n>"
// of section "Exercices" (relative to the dossier's folder, or absolute),
// or else in the sub-folder "<application>.<n>" of the dossier's folder.
#include <cstdint>
#include <memory>
#include <string>

#include "base/Chaine.h"

class EIniFile;

class EFolder {
 public:
  // Extension of the parameter files of the programs' dossiers.
  static constexpr const char* kIniExtension = ".fenk";
  // Name of the information file in the dossier's folder.
  static constexpr const char* kInfosFile = "infos.btr";

  // The dossier of the parameter file `path` (none when empty).
  explicit EFolder(const Chaine& path = Chaine());
  // Copies name the same dossier; open parameters are not copied.
  EFolder(const EFolder& other);
  EFolder& operator=(const EFolder& other);
  virtual ~EFolder();

  // The parameter file of dossier `name` in `folder`: "<folder>/<name>" with
  // the extension ".fenk" added when the name has none.
  static Chaine MakeIniPath(const Chaine& folder, const Chaine& name);

  // Takes the dossier of the parameter file `path`.
  void Open(const Chaine& path);
  const Chaine& GetPath() const { return m_path; }
  // The dossier's folder (the one holding the parameter file).
  Chaine GetFolderPath() const;
  Chaine GetInfosPath() const;

  // Writes a new parameter file for the dossier: the software, the versions,
  // the key (0: a new random one) and the model; the folder is created when
  // missing. False when the file exists already or cannot be written.
  bool Create(const Chaine& software, uint16_t majorVersion, uint16_t minorVersion, uint64_t key,
              const Chaine& model);

  // Values of the parameter file; empty or 0 when it has none.
  Chaine GetSoftware() const;
  uint64_t GetZelkKey() const;
  uint16_t GetMajorVersion() const;
  uint16_t GetMinorVersion() const;

  // The parameter file, read when opened, until CloseFolderParams; null
  // without a dossier.
  EIniFile* OpenFolderParams();
  void CloseFolderParams();

  // The dossier's password, kept in the parameter file as an Argon2id hash
  // (section "General", value "Password"); nothing gives the password back.
  bool HasPassword() const;
  // True when the dossier has no password or `password` is its password.
  bool CheckPassword(const char* password) const;
  // Sets the password (empty: none). False when it cannot be written.
  bool SetPassword(const char* password);
  // The stored hash as it is (empty: no password), and a hash made by
  // HashPassword stored as it is (empty: none); false when it cannot be
  // written.
  std::string GetPasswordHash() const;
  bool SetPasswordHash(const std::string& hash);

  // The folder of fiscal year `index` of `application`; false when the
  // dossier has no such folder.
  bool GetExerciceDirPath(const Chaine& application, int index, Chaine& path) const;
  // The highest index of the application's fiscal years; -1 when none.
  int GetLastExercice(const Chaine& application) const;

 private:
  Chaine Value(const char* key) const;

  Chaine m_path;
  std::unique_ptr<EIniFile> m_params;
};
