#include "device/CCOMDriver.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "base/AppIdentity.h"
#include "base/Path.h"
#include "device/CMigrationBase.h"
#include "device/migration/CMigrationDriver.h"
#include "trace/Vistrel.h"

namespace {

Chaine g_driversFolder;

// An optional sign and the leading digits after leading spaces; 0 when
// there are none. Clamped to the 32-bit range.
int64_t ReadDecimal(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    if (value > INT_MAX) value = static_cast<int64_t>(INT_MAX) + 1;
  }
  return negative ? -value : value;
}

int ToInt(int64_t value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

bool RootOnlyFolder(const Chaine& folder) {
  struct stat st {};
  return ::stat(folder.GetString(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == 0 && (st.st_mode & 022) == 0;
}

int CodeOf(const Chaine& text, const char* const* names, int count) {
  for (int i = 0; i < count; ++i)
    if (text == Chaine(names[i])) return i;
  return -1;
}

}  // namespace

CCOMDriver::CCOMDriver() : CDeviceInifile(2) {}

Chaine CCOMDriver::GetDriversFolder() {
  if (!g_driversFolder.IsEmpty()) return g_driversFolder;
  Chaine society = GetAppSocietyID();
  Chaine name = GetAppName();
  society.MakeValidFileName(true);
  name.MakeValidFileName(true);
  return Chaine("/etc/") + society + "/" + name + "/Drivers/V2";
}

void CCOMDriver::SetDriversFolder(const Chaine& folder) { g_driversFolder = folder; }

Chaine CCOMDriver::GetShippedDriversFolder() { return GetModuleDirectory() + "/Drivers"; }

std::vector<Chaine> CCOMDriver::GetDriverFolders() {
  std::vector<Chaine> folders{GetDriversFolder()};
  if (g_driversFolder.IsEmpty()) folders.push_back(GetShippedDriversFolder());
  return folders;
}

bool CCOMDriver::IsTrustedFolder(const Chaine& folder) {
  return !g_driversFolder.IsEmpty() || folder == GetShippedDriversFolder() || RootOnlyFolder(folder);
}

bool CCOMDriver::OpenDriver(const Chaine& fileName) {
  Close(false);
  if (fileName.IsEmpty() || fileName.Find("/") >= 0 || fileName.Find("..") >= 0) return false;
  for (const Chaine& folder : GetDriverFolders()) {
    if (!IsTrustedFolder(folder)) continue;
    DIR* dir = ::opendir(folder.GetString());
    if (!dir) continue;
    Chaine found;
    while (const dirent* entry = ::readdir(dir)) {
      if (fileName.EqualsNoCase(entry->d_name)) {
        found = entry->d_name;
        break;
      }
    }
    ::closedir(dir);
    if (found.IsEmpty()) continue;
    const Chaine path = folder + "/" + found;
    struct stat st {};
    if (::stat(path.GetString(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    return Open(path, false);
  }
  return false;
}

std::unique_ptr<CMigrationBase> CCOMDriver::GetMigration() const {
  return std::make_unique<CMigrationDriver>(GetFilePath());
}

bool CCOMDriver::IsValid() const {
  const EIniFile::SectionDesc& general = Section("GENERAL");
  return (general.Exist("NAME") || general.Exist("PERIPHERIQUE")) && general.Exist("TYPE");
}

Chaine CCOMDriver::GetName() const {
  if (!IsOpen()) return Chaine();
  const EIniFile::SectionDesc& general = Section("GENERAL");
  return general.Exist("NAME") ? general.GetValue("NAME") : general.GetValue("PERIPHERIQUE");
}

int64_t CCOMDriver::GetType() const {
  if (!IsOpen()) return 0;
  const Chaine text = Section("GENERAL").GetValue("TYPE");
  return std::strtoll(text.GetString(), nullptr, 10);
}

unsigned long CCOMDriver::GetVersion() const {
  if (!IsOpen()) return 1;
  return static_cast<unsigned long>(ToInt(ReadDecimal(Section("GENERAL").GetValue("VERSION").GetString())));
}

bool CCOMDriver::IsHexadecimalDisplay() const {
  if (!IsOpen() || !Section("GENERAL").Exist("HEXADECIMALDISPLAY")) return true;
  return Section("GENERAL").GetValue("HEXADECIMALDISPLAY").ToBool();
}

int CCOMDriver::GetRegisterReturn() const {
  if (!IsOpen() || !Section("GENERAL").Exist("RETOUR_CAISSE")) return 1;
  return ToInt(ReadDecimal(Section("GENERAL").GetValue("RETOUR_CAISSE").GetString()));
}

int CCOMDriver::Connexion(const char* key) const {
  if (!IsOpen()) return -1;
  return ToInt(ReadDecimal(Section("CONNEXION").GetValue(key).GetString()));
}

int CCOMDriver::GetSpeed() const { return Connexion("SPEED"); }
int CCOMDriver::GetBits() const { return Connexion("BIT"); }
int CCOMDriver::GetParity() const { return Connexion("PARITY"); }
int CCOMDriver::GetBitStop() const { return Connexion("BITSTOP"); }
int CCOMDriver::GetHandshaking() const { return Connexion("HANDSHAKING"); }

int CCOMDriver::Timeout(const char* key, int def) const {
  if (!IsOpen() || !Section("TIMEOUT").Exist(key)) return def;
  return ToInt(ReadDecimal(Section("TIMEOUT").GetValue(key).GetString()));
}

int CCOMDriver::GetTimeoutPh1Ack() const { return Timeout("TIMEOUT_PH1_ACK", 2500); }
int CCOMDriver::GetTimeoutPh1AckBuffer() const { return Timeout("TIMEOUT_PH1_ACK_BUFFER", 2500); }
int CCOMDriver::GetTimeoutPh2Stx() const { return Timeout("TIMEOUT_PH2_STX", 2500); }
int CCOMDriver::GetTimeoutPh2Data() const { return Timeout("TIMEOUT_PH2_DATA", 2500); }
int CCOMDriver::GetTimeoutPh2Lrc() const { return Timeout("TIMEOUT_PH2_LRC", 2500); }
int CCOMDriver::GetTimeoutPh2VidBuffer() const { return Timeout("TIMEOUT_PH2_VID_BUFFER", 2500); }
int CCOMDriver::GetTimeoutPh2AttenteUtil() const { return Timeout("TIMEOUT_PH2_ATTENTE_UTIL", 360000); }

void CCOMDriver::SetInt(const char* section, const char* key, int64_t value) {
  if (!IsOpen()) return;
  char text[32];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  Section(section).SetValue(key, text);
}

void CCOMDriver::SetName(const Chaine& name) {
  if (IsOpen()) Section("GENERAL").SetValue("NAME", name);
}
void CCOMDriver::SetHexadecimalDisplay(bool hexadecimal) {
  if (!IsOpen()) return;
  Chaine word;
  word.SetYesNo(hexadecimal);
  Section("GENERAL").SetValue("HEXADECIMALDISPLAY", word);
}
void CCOMDriver::SetSpeed(int value) { SetInt("CONNEXION", "SPEED", value); }
void CCOMDriver::SetBits(int value) { SetInt("CONNEXION", "BIT", value); }
void CCOMDriver::SetParity(int value) { SetInt("CONNEXION", "PARITY", value); }
void CCOMDriver::SetBitStop(int value) { SetInt("CONNEXION", "BITSTOP", value); }
void CCOMDriver::SetHandshaking(int value) { SetInt("CONNEXION", "HANDSHAKING", value); }
void CCOMDriver::SetType(int64_t type) { SetInt("GENERAL", "TYPE", type); }
void CCOMDriver::SetVersion() { SetInt("GENERAL", "VERSION", 2); }
void CCOMDriver::ClearCodes() {
  if (IsOpen()) RemoveSection("CODES");
}
void CCOMDriver::SetCode(const Chaine& name, const Chaine& value) {
  if (IsOpen()) Section("CODES").SetValue(name, value);
}

SCOMCommand CCOMDriver::ParseCode(const Chaine& value, bool* wrapped) {
  if (wrapped) *wrapped = false;
  SCOMCommand command;
  const std::string text = value.GetString();
  std::string fields[4];
  size_t start = 0;
  for (int f = 0; f < 4; ++f) {
    const size_t hash = text.find('#', start);
    fields[f] = text.substr(start, hash == std::string::npos ? std::string::npos : hash - start);
    if (hash == std::string::npos) break;
    start = hash + 1;
  }
  command.answerLength = static_cast<uint16_t>(ReadDecimal(fields[1].c_str()));
  command.statusPosition = static_cast<uint16_t>(ReadDecimal(fields[2].c_str()));
  command.statusMask = static_cast<uint8_t>(ReadDecimal(fields[3].c_str()));
  std::string& bytes = fields[0];
  const size_t first = bytes.find_first_not_of(' ');
  if (first == std::string::npos) return command;
  bytes = bytes.substr(first, bytes.find_last_not_of(' ') - first + 1);
  size_t pos = 0;
  while (pos <= bytes.size() && command.bytes.GetSize() < kMaxCommandBytes) {
    const size_t space = bytes.find(' ', pos);
    const std::string piece = bytes.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
    const int64_t number = ReadDecimal(piece.c_str());
    if ((number < 0 || number > 255) && wrapped) *wrapped = true;
    command.bytes.Add(static_cast<unsigned char>(number & 0xFF));
    if (space == std::string::npos) break;
    pos = space + 1;
  }
  return command;
}

FDictionnaryNoCase<SCOMCommand> CCOMDriver::ReadCodes() const {
  FDictionnaryNoCase<SCOMCommand> codes;
  if (!IsOpen()) return codes;
  Vistrel scope("CCOMDriver::ReadCodes", 1);
  for (const Chaine& line : Section("CODES").GetContentLines()) {
    Chaine name, value;
    if (!line.SplitAtChar('=', name, value)) continue;
    name.TrimLeftChars(" \t");
    name.TrimRightChars(" \t");
    if (name.IsEmpty()) continue;
    bool wrapped = false;
    const SCOMCommand command = ParseCode(value, &wrapped);
    if (wrapped) scope.Print(GetFilePath() + " : " + name + " : octet hors de 0 à 255, seuls ses 8 bits de poids faible sont gardés");
    codes.SetAt(name, command);
  }
  return codes;
}

int ParityFromName(const Chaine& text) {
  static const char* const names[] = {"Aucune", "Impaire", "Paire", "Marque", "Espace"};
  return CodeOf(text, names, 5);
}

int BitStopFromName(const Chaine& text) {
  static const char* const names[] = {"1", "1.5", "2"};
  return CodeOf(text, names, 3);
}

int HandshakingFromName(const Chaine& text) {
  static const char* const names[] = {"Aucun", "Matériel (RTS/CTS)", "Logiciel (Xon / Xoff)"};
  return CodeOf(text, names, 3);
}
