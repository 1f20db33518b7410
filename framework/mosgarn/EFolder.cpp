#include "framework/mosgarn/EFolder.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "base/NativePath.h"
#include "framework/quenti/EIniFile.h"
#include "framework/quenti/EPasswordHash.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kGeneral = "General";
constexpr const char* kExercices = "Exercices";

Chaine ExerciceName(const Chaine& application, int index) {
  Chaine name;
  name.Format("%s.%d", application.GetString(), index);
  return name;
}

// The index of a name "<application>.<n>"; -1 for any other name.
int ExerciceIndex(const Chaine& name, const Chaine& application) {
  const int length = application.GetLength();
  if (name.GetLength() <= length + 1 || name[length] != '.') return -1;
  if (name.Left(length).CompareNoCase(application) != 0) return -1;
  int index = 0;
  for (int i = length + 1; i < name.GetLength(); ++i) {
    const char c = name[i];
    if (c < '0' || c > '9' || index > 100000) return -1;
    index = index * 10 + (c - '0');
  }
  return index;
}

}  // namespace

EFolder::EFolder(const Chaine& path) : m_path(path) {}

EFolder::EFolder(const EFolder& other) : m_path(other.m_path) {}

EFolder& EFolder::operator=(const EFolder& other) {
  if (this != &other) {
    m_path = other.m_path;
    m_params.reset();
  }
  return *this;
}

EFolder::~EFolder() = default;

Chaine EFolder::MakeIniPath(const Chaine& folder, const Chaine& name) {
  Chaine path(folder);
  path.AppendPath(name);
  if (name.GetExtension().IsEmpty()) path += kIniExtension;
  return path;
}

void EFolder::Open(const Chaine& path) {
  m_path = path;
  m_params.reset();
}

Chaine EFolder::GetFolderPath() const { return m_path.GetDirectory(); }

Chaine EFolder::GetInfosPath() const {
  if (m_path.IsEmpty()) return Chaine();
  Chaine path = GetFolderPath();
  path.AppendPath(kInfosFile);
  return path;
}

bool EFolder::Create(const Chaine& software, uint16_t majorVersion, uint16_t minorVersion, uint64_t key,
                     const Chaine& model) {
  if (m_path.IsEmpty() || m_path.PathExists()) return false;
  std::error_code error;
  fs::create_directories(ToNativePath(GetFolderPath()), error);
  if (error) return false;
  if (key == 0) {
    std::random_device device;
    std::mt19937_64 random((static_cast<uint64_t>(device()) << 32) ^ device());
    while (key == 0) key = random();
  }
  m_params.reset();
  EIniFile params(m_path);
  Chaine text;
  bool ok = params.WritePrivateProfileStringA(kGeneral, "Application", software.GetString());
  text.Format("%u", static_cast<unsigned>(majorVersion));
  ok = ok && params.WritePrivateProfileStringA(kGeneral, "MajorVersion", text.GetString());
  text.Format("%u", static_cast<unsigned>(minorVersion));
  ok = ok && params.WritePrivateProfileStringA(kGeneral, "MinorVersion", text.GetString());
  text.Format("%llu", static_cast<unsigned long long>(key));
  ok = ok && params.WritePrivateProfileStringA(kGeneral, "Key", text.GetString());
  ok = ok && params.WritePrivateProfileStringA(kGeneral, "Model", model.GetString());
  if (!ok) fs::remove(ToNativePath(m_path), error);
  return ok;
}

Chaine EFolder::Value(const char* key) const {
  if (m_path.IsEmpty()) return Chaine();
  return EIniFile(m_path).GetString(kGeneral, key);
}

Chaine EFolder::GetSoftware() const { return Value("Application"); }

bool EFolder::HasPassword() const { return !Value("Password").IsEmpty(); }

bool EFolder::CheckPassword(const char* password) const {
  const Chaine hash = Value("Password");
  return hash.IsEmpty() || VerifyPassword(hash.GetString(), password);
}

bool EFolder::SetPassword(const char* password) {
  std::string hash;
  if (password && *password && !HashPassword(password, hash)) return false;
  return SetPasswordHash(hash);
}

std::string EFolder::GetPasswordHash() const { return Value("Password").GetString(); }

bool EFolder::SetPasswordHash(const std::string& hash) {
  if (m_path.IsEmpty()) return false;
  EIniFile params(m_path);
  return params.WritePrivateProfileStringA(kGeneral, "Password", hash.empty() ? nullptr : hash.c_str());
}

uint64_t EFolder::GetZelkKey() const { return std::strtoull(Value("Key").GetString(), nullptr, 10); }

uint16_t EFolder::GetMajorVersion() const {
  const unsigned long value = std::strtoul(Value("MajorVersion").GetString(), nullptr, 10);
  return value > 0xFFFF ? 0 : static_cast<uint16_t>(value);
}

uint16_t EFolder::GetMinorVersion() const {
  const unsigned long value = std::strtoul(Value("MinorVersion").GetString(), nullptr, 10);
  return value > 0xFFFF ? 0 : static_cast<uint16_t>(value);
}

EIniFile* EFolder::OpenFolderParams() {
  if (m_path.IsEmpty()) return nullptr;
  m_params = std::make_unique<EIniFile>(m_path);
  return m_params.get();
}

void EFolder::CloseFolderParams() { m_params.reset(); }

bool EFolder::GetExerciceDirPath(const Chaine& application, int index, Chaine& path) const {
  if (m_path.IsEmpty() || application.IsEmpty() || index < 0) return false;
  const Chaine name = ExerciceName(application, index);
  const Chaine named = EIniFile(m_path).GetString(kExercices, name.GetString());
  Chaine folder = GetFolderPath();
  if (named.IsEmpty()) {
    // Made by hand or by another program: found without case.
    Chaine found = folder;
    found.AppendPath(name);
    const Chaine onDisk = found.GetFoundFileName();
    folder.AppendPath(onDisk.IsEmpty() ? name : onDisk);
  } else
    folder.ResolvePath(named);
  std::error_code error;
  if (!fs::is_directory(ToNativePath(folder), error)) return false;
  path = folder;
  return true;
}

int EFolder::GetLastExercice(const Chaine& application) const {
  if (m_path.IsEmpty() || application.IsEmpty()) return -1;
  int last = -1;
  for (const Chaine& key : EIniFile(m_path).GetKeys(kExercices)) last = std::max(last, ExerciceIndex(key, application));
  std::error_code error;
  for (fs::directory_iterator it(ToNativePath(GetFolderPath()), error), end; !error && it != end; it.increment(error)) {
    if (!it->is_directory(error)) continue;
    last = std::max(last, ExerciceIndex(FromNativePath(it->path().filename().string()), application));
  }
  return last;
}
