#include "device/config/CDevicesConfiguration.h"

#include <algorithm>

#include "base/AppIdentity.h"
#include "base/Path.h"
#include "device/CDevice.h"
#include "device/CDeviceFactory.h"
#include "device/DeviceResources.h"
#include "framework/nardel/EXMLData.h"
#include "trace/Vistrel.h"

namespace {

const char kRoot[] = "Device";
const char kDeviceName[] = "DeviceName";
const char kDeviceType[] = "DeviceType";
const char kDriver[] = "Driver";
const char kPrintShared[] = "PrintShared";
const char kPortsGroupName[] = "Ports COM";

// The register's trace category of its peripherals' ports.
constexpr uint16_t kTraceDevices = 0x01;

CDeviceFactory* g_probeFactory = nullptr;

// The element name of a group, element or device name: without accents.
Chaine Name(const Chaine& text) {
  for (int i = 0; i < text.GetLength(); ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) {
      Chaine bare(text);
      bare.RemoveAccents();
      return EXMLData::GenerateValidName(bare);
    }
  return EXMLData::GenerateValidName(text);
}

// The element name of a variable: its accents stay.
Chaine VariableName(const Chaine& text) { return EXMLData::GenerateValidName(text); }

EXMLLimits FileLimits() {
  EXMLLimits limits;
  limits.size = CDevicesConfiguration::kMaxFileSize;
  limits.depth = CDevicesConfiguration::kMaxDepth;
  limits.elements = CDevicesConfiguration::kMaxElements;
  return limits;
}

CDeviceFactory& ProbeFactory() { return g_probeFactory ? *g_probeFactory : *CDeviceFactory::GetFactory().Get(); }

}  // namespace

CDevicesConfiguration::CDevicesConfiguration(bool create) : m_path(GetPathFile()) {
  if (create || !m_path.FileExists()) {
    Create(kRoot);
    return;
  }
  if (!Read(m_path, FileLimits())) {
    Chaine text;
    text.Format("Configuration des périphériques illisible (erreur %d), la configuration reste fermée : %s",
                GetReadError(), m_path);
    Vistrel("CDevicesConfiguration", kTraceDevices).Print(text);
  }
}

CDevicesConfiguration::~CDevicesConfiguration() = default;

bool CDevicesConfiguration::Save() { return IsOpen() && Write(m_path); }

Chaine CDevicesConfiguration::GetPathFile() {
  Chaine path = Chaine::GetSpecialFolder(SPECIAL_FOLDER_COMMON_APP_DATA);
  Chaine company = GetAppSocietyID();
  Chaine application = GetAppName();
  path.AppendPath(company.MakeValidFileName(true));
  path.AppendPath(application.MakeValidFileName(true));
  return path.AppendPath("device.xml");
}

// --- the generic tree -------------------------------------------------------

// Each reader tests that a child exists, then takes the last one of its
// name: one look-up does both.
EXMLElement CDevicesConfiguration::FindGroup(const Chaine& prefix, const Chaine& group) const {
  return Data().Sub(prefix, group, -1);
}

EXMLElement CDevicesConfiguration::FindElement(const Chaine& prefix, const Chaine& group,
                                               const Chaine& element) const {
  return FindGroup(prefix, group).Sub(prefix, element, -1);
}

EXMLElement CDevicesConfiguration::FindVariable(const Chaine& prefix, const Chaine& group, const Chaine& element,
                                                const Chaine& variable) const {
  return FindElement(prefix, group, element).Sub(prefix, variable, -1);
}

namespace {

// The child of that name, added when missing: a name is never doubled.
EXMLElement Child(EXMLElement parent, const Chaine& prefix, const Chaine& name) {
  const EXMLElement found = parent.Sub(prefix, name, -1);
  return found.IsNull() ? parent.Add(prefix, name) : found;
}

}  // namespace

EXMLElement CDevicesConfiguration::MakeVariable(const Chaine& prefix, const Chaine& group, const Chaine& element,
                                                const Chaine& variable) {
  m_groups.clear();
  return Child(Child(Child(Data(), prefix, group), prefix, element), prefix, variable);
}

bool CDevicesConfiguration::ExistGroup(const Chaine& group) const { return ExistGroup(Chaine(), group); }

bool CDevicesConfiguration::ExistGroup(const Chaine& kind, const Chaine& group) const {
  return !GetGroup(kind, group).IsNull();
}

void CDevicesConfiguration::CreateGroup(const Chaine& group) { CreateGroup(Chaine(), group); }

void CDevicesConfiguration::CreateGroup(const Chaine& kind, const Chaine& group) {
  m_groups.clear();
  const Chaine prefix = kind.IsEmpty() ? Chaine() : Name(kind);
  Child(Data(), prefix, Name(group));
}

EXMLElement CDevicesConfiguration::GetGroup(const Chaine& group) const { return GetGroup(Chaine(), group); }

EXMLElement CDevicesConfiguration::GetGroup(const Chaine& kind, const Chaine& group) const {
  return FindGroup(kind.IsEmpty() ? Chaine() : Name(kind), Name(group));
}

bool CDevicesConfiguration::ExistElement(const Chaine& group, const Chaine& element) const {
  return ExistElement(Chaine(), group, element);
}

bool CDevicesConfiguration::ExistElement(const Chaine& kind, const Chaine& group, const Chaine& element) const {
  return !FindElement(kind.IsEmpty() ? Chaine() : Name(kind), Name(group), Name(element)).IsNull();
}

void CDevicesConfiguration::CreateElement(const Chaine& group, const Chaine& element) {
  CreateElement(Chaine(), group, element);
}

void CDevicesConfiguration::CreateElement(const Chaine& kind, const Chaine& group, const Chaine& element) {
  m_groups.clear();
  const Chaine prefix = kind.IsEmpty() ? Chaine() : Name(kind);
  Child(Child(Data(), prefix, Name(group)), prefix, Name(element));
}

bool CDevicesConfiguration::ExistVariable(const Chaine& group, const Chaine& element, const Chaine& variable) const {
  return ExistVariable(Chaine(), group, element, variable);
}

bool CDevicesConfiguration::ExistVariable(const Chaine& kind, const Chaine& group, const Chaine& element,
                                          const Chaine& variable) const {
  return !FindVariable(kind.IsEmpty() ? Chaine() : Name(kind), Name(group), Name(element), VariableName(variable))
              .IsNull();
}

void CDevicesConfiguration::CreateVariable(const Chaine& group, const Chaine& element, const Chaine& variable) {
  CreateVariable(Chaine(), group, element, variable);
}

void CDevicesConfiguration::CreateVariable(const Chaine& kind, const Chaine& group, const Chaine& element,
                                           const Chaine& variable) {
  MakeVariable(kind.IsEmpty() ? Chaine() : Name(kind), Name(group), Name(element), VariableName(variable));
}

EVariant CDevicesConfiguration::GetVariable(const Chaine& group, const Chaine& element,
                                            const Chaine& variable) const {
  return GetVariable(Chaine(), group, element, variable);
}

EVariant CDevicesConfiguration::GetVariable(const Chaine& kind, const Chaine& group, const Chaine& element,
                                            const Chaine& variable) const {
  const EXMLElement found =
      FindVariable(kind.IsEmpty() ? Chaine() : Name(kind), Name(group), Name(element), VariableName(variable));
  return found.IsNull() ? EVariant(Chaine()) : found.GetValue();
}

void CDevicesConfiguration::SetVariable(const Chaine& group, const Chaine& element, const Chaine& variable,
                                        const EVariant& value) {
  SetVariable(Chaine(), group, element, variable, value);
}

void CDevicesConfiguration::SetVariable(const Chaine& kind, const Chaine& group, const Chaine& element,
                                        const Chaine& variable, const EVariant& value) {
  if (!IsOpen()) return;
  // A device type is kept as its signed decimal text.
  const EVariant stored = value.GetType() == EVariant::kTypeInt64 ? EVariant(value.AsChaine()) : value;
  MakeVariable(kind.IsEmpty() ? Chaine() : Name(kind), Name(group), Name(element), VariableName(variable))
      .SetValue(stored);
}

// --- devices ----------------------------------------------------------------

EVariant CDevicesConfiguration::GetDeviceVariable(int64_t type, const Chaine& name, const Chaine& variable) const {
  return GetVariable(GetDeviceTypeName(type), GetDeviceClassName(type), name, variable);
}

void CDevicesConfiguration::SetDeviceVariable(int64_t type, const Chaine& name, const Chaine& variable,
                                              const EVariant& value) {
  SetVariable(GetDeviceTypeName(type), GetDeviceClassName(type), name, variable, value);
}

bool CDevicesConfiguration::ExistDeviceVariable(int64_t type, const Chaine& name, const Chaine& variable) const {
  return ExistVariable(GetDeviceTypeName(type), GetDeviceClassName(type), name, variable);
}

EVariant CDevicesConfiguration::GetDeviceVariable(const CDevice* device, const Chaine& variable) const {
  return device ? GetDeviceVariable(device->GetDeviceType(), device->GetDeviceName(), variable) : EVariant();
}

void CDevicesConfiguration::SetDeviceVariable(const CDevice* device, const Chaine& variable, const EVariant& value) {
  if (device) SetDeviceVariable(device->GetDeviceType(), device->GetDeviceName(), variable, value);
}

bool CDevicesConfiguration::ExistDeviceVariable(const CDevice* device, const Chaine& variable) const {
  return device && ExistDeviceVariable(device->GetDeviceType(), device->GetDeviceName(), variable);
}

bool CDevicesConfiguration::isPrinterShared(const CDevice* device) const {
  if (!device) return false;
  const int64_t type = device->GetDeviceType();
  return (type & kDeviceClassPosPrinter) && (type & kDeviceKindOpos) &&
         isPrinterShared(type, device->GetDeviceName());
}

bool CDevicesConfiguration::isPrinterShared(int64_t type, const Chaine& name) const {
  return GetDeviceVariable(type, name, kPrintShared).AsBool();
}

bool CDevicesConfiguration::IsDeviceExist(const Chaine& keyText) const {
  const DeviceKey key = DeviceKey::FromString(keyText);
  return key.IsUsable() && ExistDeviceVariable(key.deviceType, key.deviceName, kDeviceName);
}

const std::vector<CDevicesConfiguration::SDevice>& CDevicesConfiguration::ReadGroup(int64_t kind, int64_t type) const {
  const int64_t fullType = kind | type;
  for (const auto& [read, devices] : m_groups)
    if (read == fullType) return devices;
  std::vector<SDevice> devices;
  const Chaine kindName = GetDeviceTypeName(kind);
  const Chaine className = GetDeviceClassName(type);
  const EXMLElement group = GetGroup(kindName, className);
  const Chaine prefix = Name(kindName);
  const Chaine qualified = prefix + ":";
  const Chaine typeName = qualified + kDeviceType, nameName = qualified + kDeviceName;
  const int size = group.Size();
  for (int i = 0; i < size; ++i) {
    const EXMLElement child = group[i];
    const Chaine childName = child.GetName();
    const Chaine local = EXMLData::LocalPartFromQualifiedName(childName);
    // The device's own element is read at once; another one (named for
    // another kind) the way every reader looks a device up.
    const bool own = childName.GetLength() == qualified.GetLength() + local.GetLength() &&
                     childName.StartsWith(qualified) && Name(local) == local;
    const EXMLElement element = own ? child : FindElement(prefix, Name(className), Name(local));
    devices.push_back(
        {DeviceKey(element.Sub(typeName).GetValue().AsInt64(), element.Sub(nameName).GetValue().AsChaine()), element,
         prefix});
  }
  m_groups.emplace_back(fullType, std::move(devices));
  return m_groups.back().second;
}

std::vector<CDevicesConfiguration::SDevice> CDevicesConfiguration::ListDevices(int64_t type) const {
  std::vector<SDevice> devices;
  if (!IsOpen()) return devices;
  const PTableau<int64_t> kinds = GetSupportedDeviceTypes(type);
  for (int k = 0; k < kinds.GetSize(); ++k) {
    const std::vector<SDevice>& group = ReadGroup(kinds[k], type);
    devices.insert(devices.end(), group.begin(), group.end());
  }
  return devices;
}

PTableau<DeviceKey> CDevicesConfiguration::GetDevices(int64_t type) const {
  PTableau<DeviceKey> keys;
  for (const SDevice& device : ListDevices(type)) keys.Add(device.key);
  return keys;
}

std::vector<CDevicesConfiguration::SStoredDevice> CDevicesConfiguration::GetStoredDevices(int64_t type) const {
  std::vector<SStoredDevice> devices;
  if (!IsOpen()) return devices;
  const int64_t deviceClass = static_cast<int64_t>(DeviceClassOf(type));
  for (int64_t kind : {kDeviceKindOpos, kDeviceKindSerial})
    for (const SDevice& device : ReadGroup(kind, deviceClass))
      devices.push_back({device.key, kind | deviceClass,
                         device.element.IsNull() ? device.key.deviceName
                                                 : EXMLData::LocalPartFromQualifiedName(device.element.GetName())});
  return devices;
}

std::vector<std::pair<Chaine, EVariant>> CDevicesConfiguration::GetVariables(const Chaine& kind, const Chaine& group,
                                                                             const Chaine& element) const {
  std::vector<std::pair<Chaine, EVariant>> variables;
  const Chaine prefix = kind.IsEmpty() ? Chaine() : Name(kind);
  const EXMLElement found = FindElement(prefix, Name(group), Name(element));
  const int size = found.Size();
  for (int i = 0; i < size; ++i) {
    const EXMLElement child = found[i];
    variables.emplace_back(EXMLData::LocalPartFromQualifiedName(child.GetName()), child.GetValue());
  }
  return variables;
}

bool CDevicesConfiguration::DriverExist(const Chaine& driver) const {
  const PTableau<int64_t> classes = GetSupportedDeviceClasses();
  for (int c = 0; c < classes.GetSize(); ++c)
    for (const SDevice& device : ListDevices(classes[c])) {
      const EXMLElement found = device.element.Sub(device.prefix, kDriver);
      if (!found.IsNull() && found.GetValue().AsChaine().EqualsNoCase(driver)) return true;
    }
  return false;
}

bool CDevicesConfiguration::IsAnotherPeriphInSamePort(int64_t type, const Chaine& name, const Chaine& driver) const {
  const PTableau<int64_t> classes = GetSupportedDeviceClasses();
  for (int c = 0; c < classes.GetSize(); ++c)
    for (const SDevice& device : ListDevices(classes[c])) {
      if (!device.key.deviceName.EqualsNoCase(name)) continue;
      if (device.key.deviceType != type) return true;
      const EXMLElement found = device.element.Sub(device.prefix, kDriver);
      if (!found.IsNull() && !found.GetValue().AsChaine().EqualsNoCase(driver)) return true;
    }
  return false;
}

// --- port settings --------------------------------------------------------------

const char* const CDevicesConfiguration::kPortSettingNames[kPortSettings] = {"BaudRate", "Bits", "Parity", "StopBit",
                                                                             "HandShake"};

std::vector<DeviceKey>& CDevicesConfiguration::PortUsers(const Chaine& port) {
  const Chaine element = Name(port);
  for (auto& [name, users] : m_portUsers)
    if (name == element) return users;
  std::vector<DeviceKey> users;
  const PTableau<int64_t> classes = GetSupportedDeviceClasses();
  for (int c = 0; c < classes.GetSize(); ++c)
    for (const SStoredDevice& device : GetStoredDevices(classes[c]))
      if (DeviceKindOf(device.group) == DeviceKindOf(kDeviceKindSerial) && Name(device.element) == element)
        users.push_back(device.key);
  m_portUsers.emplace_back(element, std::move(users));
  return m_portUsers.back().second;
}

bool CDevicesConfiguration::SetPortSettings(const Chaine& port, const DeviceKey& user,
                                            const int (&settings)[kPortSettings]) {
  if (!IsOpen() || port.IsEmpty()) return false;
  bool complete = true;
  bool same = true;
  for (int i = 0; i < kPortSettings; ++i) {
    if (!ExistVariable(kPortsGroupName, port, kPortSettingNames[i])) {
      complete = false;
      break;
    }
    if (GetVariable(kPortsGroupName, port, kPortSettingNames[i]).AsChaine().ToInt() != settings[i]) same = false;
  }
  same = same && complete;
  std::vector<DeviceKey>& users = PortUsers(port);
  const bool others = std::any_of(users.begin(), users.end(), [&user](const DeviceKey& key) { return key != user; });
  if (complete && !same && others) return false;
  if (!same) {
    for (int i = 0; i < kPortSettings; ++i) SetVariable(kPortsGroupName, port, kPortSettingNames[i], EVariant(settings[i]));
    users.clear();
  }
  if (std::find(users.begin(), users.end(), user) == users.end()) users.push_back(user);
  return true;
}

void CDevicesConfiguration::ForgetPortUser(const DeviceKey& user) {
  for (auto& entry : m_portUsers) {
    std::vector<DeviceKey>& users = entry.second;
    users.erase(std::remove(users.begin(), users.end(), user), users.end());
  }
}

// --- vocabulary ---------------------------------------------------------------

Chaine CDevicesConfiguration::GetDeviceClassName(int64_t type) {
  static constexpr struct {
    int64_t deviceClass;
    unsigned id;
  } kNames[] = {
      {kDeviceClassCashDrawer, 8868},   {kDeviceClassLineDisplay, 8870}, {kDeviceClassPaymentTerminal, 8869},
      {kDeviceClassStripeReader, 8871}, {kDeviceClassPosPrinter, 8872},  {kDeviceClassScanner, 8928},
  };
  for (const auto& name : kNames)
    if (type & name.deviceClass) return DeviceText(name.id);
  return Chaine();
}

Chaine CDevicesConfiguration::GetDeviceTypeName(int64_t type) {
  if (type & kDeviceKindOpos) return DeviceText(8875);
  if (type & kDeviceKindSerial) return DeviceText(8876);
  return Chaine();
}

PTableau<int64_t> CDevicesConfiguration::GetSupportedDeviceClasses() {
  PTableau<int64_t> classes;
  for (int64_t deviceClass : {kDeviceClassCashDrawer, kDeviceClassPaymentTerminal, kDeviceClassLineDisplay,
                              kDeviceClassStripeReader, kDeviceClassPosPrinter, kDeviceClassScanner})
    classes.Add(deviceClass);
  return classes;
}

PTableau<int64_t> CDevicesConfiguration::GetOutputDevices() {
  PTableau<int64_t> classes;
  classes.Add(kDeviceClassLineDisplay);
  classes.Add(kDeviceClassPosPrinter);
  return classes;
}

CDeviceFactory* CDevicesConfiguration::SetProbeFactory(CDeviceFactory* factory) {
  CDeviceFactory* previous = g_probeFactory;
  g_probeFactory = factory;
  return previous;
}

void CDevicesConfiguration::GiveBackDevice(CDeviceFactory& factory, CDevice* device) {
  if (!device) return;
  if (!factory.IsDeviceInCache(device)) {
    delete device;
    return;
  }
  // A shared printer is held by one workstation at a time: the cache lets
  // it go once used.
  if (CDevicesConfiguration(false).isPrinterShared(device)) factory.RemoveDevice(device);
}

PTableau<int64_t> CDevicesConfiguration::GetSupportedDeviceTypes(int64_t type) {
  PTableau<int64_t> kinds;
  const int64_t deviceClass = static_cast<int64_t>(DeviceClassOf(type));
  CDeviceFactory& factory = ProbeFactory();
  CDevice* probe = factory.GetDevice(deviceClass | kDeviceKindOpos, Chaine(), false, false, true, nullptr, false);
  if (probe && !(deviceClass & kDeviceClassPaymentTerminal) && probe->IsDriverInstalled()) kinds.Add(kDeviceKindOpos);
  GiveBackDevice(factory, probe);
  if (deviceClass &
      (kDeviceClassCashDrawer | kDeviceClassPaymentTerminal | kDeviceClassLineDisplay | kDeviceClassPosPrinter))
    kinds.Add(kDeviceKindSerial);
  return kinds;
}

PTableau<Chaine> CDevicesConfiguration::GetSupportedCommands(int64_t type, bool forTemplate) {
  static constexpr unsigned kPrinter[] = {8889, 8890, 8892, 8893, 8891, 8894, 8895, 8896, 8897, 8898, 8917, 8918,
                                          8899, 8900, 8901, 8921, 8902, 8903, 8904, 8905, 8906, 8907, 8908, 8909,
                                          8919, 8910, 8920, 8911, 8912, 8913, 8914, 8915, 8916, 8936};
  static constexpr unsigned kPrinterDriver[] = {8953, 8954, 8951, 8957, 8956, 8962, 8963, 8974};
  static constexpr unsigned kDisplay[] = {8931, 8930, 8929, 8937};
  static constexpr unsigned kDisplayDriver[] = {8960, 8961, 8958};
  PTableau<Chaine> names;
  const auto add = [&names](const auto& ids) {
    for (unsigned id : ids) names.Add(DeviceText(id));
  };
  const bool printer = type & kDeviceClassPosPrinter;
  if (!forTemplate) add(std::initializer_list<unsigned>{8972, 8973});
  if (printer) {
    add(kPrinter);
    if (!forTemplate) add(kPrinterDriver);
  }
  if (printer || (type & kDeviceClassLineDisplay)) {
    add(kDisplay);
    if (!forTemplate) add(kDisplayDriver);
  }
  if ((printer || (type & kDeviceClassCashDrawer)) && !forTemplate) add(std::initializer_list<unsigned>{8959});
  return names;
}
