#include "device/migration/ImportOldConfig.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "base/AtomicFile.h"
#include "base/NativePath.h"
#include "device/CCOMDriver.h"
#include "device/config/CDevicePropertiesDlg.h"
#include "device/config/CDevicesConfiguration.h"
#include "device/migration/CMigrationDriver.h"
#include "device/ports/CPortCOM.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/EIniFile.h"
#include "framework/quenti/SpecialZelkPath.h"

namespace ImportOldConfigLocal {

const char kMarkerKey[] = "Migration";
const char kMarkerValue[] = "v12.1";
const char kOlderList[] = "Drivers.ini";
const char kPorts[] = "Ports COM";
void (*g_savedHook)() = nullptr;

ERegKey MarkerKey() { return ERegKey(kMarkerKey, EREG_ROOT_PROGRAM_MACHINE); }

// A bare file name: no folder, no way up.
bool IsBareFileName(const Chaine& name) {
  if (name.IsEmpty() || name.GetLength() > ImportOldConfig::kMaxNameLength) return false;
  if (name.Find("/") >= 0 || name.Find("\\") >= 0 || name.Find("..") >= 0) return false;
  for (int i = 0; i < name.GetLength(); ++i)
    if (static_cast<unsigned char>(name[i]) < 0x20) return false;
  return true;
}

// The bytes of the regular file of `folder` named `name` without case;
// false when there is none or it cannot be read within the bound.
bool ReadOlderFile(const Chaine& folder, const Chaine& name, std::string& bytes, Chaine* path = nullptr) {
  bytes.clear();
  const Chaine found = CDevicePropertiesDlg::FindFileNoCase(folder, name);
  if (found.IsEmpty()) return false;
  if (path) *path = found;
  return CMigrationFile::ReadBounded(found, bytes);
}

// Creates `path` with `bytes` when the name is free; a file already there
// is kept.
void CreateCopy(const Chaine& path, const std::string& bytes) {
  CreateFileContent(ToNativePath(path), bytes.data(), bytes.size());
}

}  // namespace ImportOldConfigLocal

void ImportOldConfig::SetSavedHook(void (*hook)()) { ImportOldConfigLocal::g_savedHook = hook; }

Chaine ImportOldConfig::GetOlderDriversFolder() {
  Chaine base = SpecialZelkPath::Get(3);
  if (base.IsEmpty()) base = ImportOldConfigLocal::MarkerKey()["Dossier"].Get(Chaine());
  if (base.IsEmpty()) return Chaine();
  base.AppendPath("Drivers");
  return base;
}

Chaine ImportOldConfig::GetImportFolder() { return CCOMDriver::GetDriversFolder().GetDirectory(); }

std::vector<ImportOldConfig::SOlderDevice> ImportOldConfig::ReadDeviceList(const std::string& text) {
  using namespace ImportOldConfigLocal;
  std::vector<SOlderDevice> devices;
  const EIniFile file(Chaine(), text);
  const EIniFile::SectionDesc* section = file.FindSectionDesc("Devices");
  if (!section) return devices;
  const int count = section->GetNamedLinesNB();
  for (int i = 0; i < count && static_cast<int>(devices.size()) < kMaxDevices; ++i) {
    SOlderDevice device;
    device.name = section->GetLineName(i);
    if (device.name.IsEmpty() || device.name.GetLength() > kMaxNameLength) continue;
    const Chaine serial = CPortCOM::LegacyComPath(device.name);
    if (!serial.IsEmpty()) device.name = serial;
    const Chaine value = section->GetLineValue(i);
    const Chaine rest = value.AfterFirst("#");
    const Chaine driver = rest.BeforeFirst("#");
    device.type = OlderDeviceType(rest.AfterFirst("#").BeforeFirst("#"));
    if (device.type == 0) continue;
    if (IsBareFileName(driver)) device.driver = driver;
    devices.push_back(device);
  }
  return devices;
}

ImportOldConfig::SOlderPort ImportOldConfig::ReadOlderPort(const std::string& text) {
  SOlderPort port;
  const EIniFile file(Chaine(), text);
  const EIniFile::SectionDesc* section = file.FindSectionDesc("CONNEXION");
  if (!section) return port;
  port.speed = section->GetValue("Speed");
  port.bits = section->GetValue("Bit");
  port.parity = ParityFromName(section->GetValue("Parity"));
  port.stopBit = BitStopFromName(section->GetValue("BitStop"));
  port.handShake = HandshakingFromName(section->GetValue("HandShaking"));
  return port;
}

bool ImportOldConfig::Update(CDevicesConfiguration* given) {
  using namespace ImportOldConfigLocal;
  ERegValue marker = MarkerKey()[kMarkerValue];
  if (marker.Exist()) return false;
  const Chaine folder = GetOlderDriversFolder();
  std::string list;
  std::vector<SOlderDevice> devices;
  if (!folder.IsEmpty() && ReadOlderFile(folder, kOlderList, list)) devices = ReadDeviceList(list);

  std::unique_ptr<CDevicesConfiguration> own;
  CDevicesConfiguration* store = given;
  if (!devices.empty() && !store) {
    own = std::make_unique<CDevicesConfiguration>(false);
    store = own.get();
  }
  // A file that cannot be read is left alone, and tried again next time.
  if (store && !store->IsOpen()) return false;

  bool added = false;
  const Chaine importFolder = GetImportFolder();
  // The folder the copies go to, made here when it is missing (one level).
  if (!devices.empty()) ::mkdir(ToNativePath(importFolder).c_str(), 0755);
  for (const SOlderDevice& device : devices) {
    // A device configured already keeps what it has.
    if (store->ExistDeviceVariable(device.type, device.name, "DeviceName")) continue;
    std::string bytes;
    const bool found = !device.driver.IsEmpty() && ReadOlderFile(folder, device.driver, bytes);
    const SOlderPort port = ReadOlderPort(bytes);
    const struct {
      const char* variable;
      EVariant value;
    } settings[] = {{"BaudRate", EVariant(port.speed)},       {"Bits", EVariant(port.bits)},
                    {"Parity", EVariant(port.parity)},        {"StopBit", EVariant(port.stopBit)},
                    {"HandShake", EVariant(port.handShake)}};
    // The settings of a port in use stay as they are.
    for (const auto& setting : settings)
      if (!store->ExistVariable(kPorts, device.name, setting.variable))
        store->SetVariable(kPorts, device.name, setting.variable, setting.value);
    const Chaine imported = device.driver.IsEmpty() ? Chaine() : Chaine("_") + device.driver;
    store->SetDeviceVariable(device.type, device.name, "DeviceName", device.name);
    store->SetDeviceVariable(device.type, device.name, "DeviceType", EVariant(device.type));
    store->SetDeviceVariable(device.type, device.name, "Driver", imported);
    if (found) {
      Chaine target = importFolder;
      target.AppendPath(imported);
      CreateCopy(target, bytes);
    }
    added = true;
  }
  if (added && !store->Save()) return false;
  if (g_savedHook) g_savedHook();
  marker.Set(1u);
  return added;
}

bool ImportOldConfig::DriversUpdate() {
  using namespace ImportOldConfigLocal;
  const Chaine importFolder = GetImportFolder();
  const Chaine current = CCOMDriver::GetDriversFolder();
  ::mkdir(ToNativePath(importFolder).c_str(), 0755);
  ::mkdir(ToNativePath(current).c_str(), 0755);
  // What reaches the drivers folder comes from a folder as trusted as it.
  if (!CCOMDriver::IsTrustedFolder(importFolder)) return false;
  std::vector<Chaine> names;
  if (DIR* dir = ::opendir(ToNativePath(importFolder).c_str())) {
    int seen = 0;
    while (const dirent* entry = ::readdir(dir)) {
      if (++seen > kMaxFolderFiles) break;
      const Chaine name = FromNativePath(entry->d_name);
      if (name.GetExtension().EqualsNoCase("ini") && !name.EqualsNoCase(kOlderList)) names.push_back(name);
    }
    ::closedir(dir);
  }
  for (const Chaine& name : names) {
    if (!CDevicePropertiesDlg::FindFileNoCase(current, name).IsEmpty()) continue;
    Chaine source = importFolder;
    source.AppendPath(name);
    struct stat st {};
    if (::lstat(ToNativePath(source).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    std::string bytes;
    if (!CMigrationFile::ReadBounded(source, bytes)) continue;
    Chaine target = current;
    target.AppendPath(name);
    if (CreateFileContent(ToNativePath(target), bytes.data(), bytes.size()) != 0) continue;
    CMigrationDriver converter;
    converter.SetPath(target);
    converter.Migrate();
  }
  return false;
}
