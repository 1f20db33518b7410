#pragma once
// The device configuration store: an in-memory copy of the workstation's
// "device.xml", taken when the store is built, written whole by Save. It
// holds the configured devices (one element per driver kind and device
// class, one per device in it, one per variable in that) and the serial
// ports' settings (group "Ports COM", one element per port). The last Save
// of several stores on one file wins.
//
// Every name handed to the store is made an element name first: accents
// removed (but for the variable names), then EXMLData::GenerateValidName.
// A store whose file exists but cannot be read is closed: its tests answer
// false, its reads give the empty text, its lists are empty, its writes and
// Save do nothing, so that an unreadable file is never replaced by an empty
// one. Used on the user-interface thread.
#include <cstdint>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "base/PTableau.h"
#include "device/DeviceKey.h"
#include "framework/nardel/EXMLReader.h"
#include "framework/palvik/EVariant.h"

class CDevice;
class CDeviceFactory;

class CDevicesConfiguration : public EXMLReader {
 public:
  // With `create`, or when there is no file, a new document whose root is
  // "Device" (the file is not touched until Save); otherwise the file read.
  explicit CDevicesConfiguration(bool create = false);
  ~CDevicesConfiguration() override;

  // Whether the document has a root.
  bool IsOpen() const { return !Data().IsNull(); }
  // Writes the whole document to the file, through a new file put in place
  // of the old one, whose folder must exist. False, the file as it was, on
  // a closed store or when the file cannot be written.
  bool Save();
  const Chaine& GetPath() const { return m_path; }
  // The common application data of the workstation (its base folder is
  // overridden by TRALON_COMMON_APPDATA), the company identifier and the
  // application name made valid file names, "device.xml".
  static Chaine GetPathFile();
  // Bounds of a file read.
  static constexpr size_t kMaxFileSize = 4 << 20;
  static constexpr int kMaxDepth = 16;
  static constexpr size_t kMaxElements = 100000;

  // The generic tree: groups under the root, elements in a group,
  // variables in an element. The qualified forms take a kind name first and
  // qualify every name below the root with it.
  bool ExistGroup(const Chaine& group) const;
  bool ExistGroup(const Chaine& kind, const Chaine& group) const;
  void CreateGroup(const Chaine& group);
  void CreateGroup(const Chaine& kind, const Chaine& group);
  // The group, lent for reading until the store changes; null when missing.
  EXMLElement GetGroup(const Chaine& group) const;
  EXMLElement GetGroup(const Chaine& kind, const Chaine& group) const;
  bool ExistElement(const Chaine& group, const Chaine& element) const;
  bool ExistElement(const Chaine& kind, const Chaine& group, const Chaine& element) const;
  void CreateElement(const Chaine& group, const Chaine& element);
  void CreateElement(const Chaine& kind, const Chaine& group, const Chaine& element);
  bool ExistVariable(const Chaine& group, const Chaine& element, const Chaine& variable) const;
  bool ExistVariable(const Chaine& kind, const Chaine& group, const Chaine& element, const Chaine& variable) const;
  void CreateVariable(const Chaine& group, const Chaine& element, const Chaine& variable);
  void CreateVariable(const Chaine& kind, const Chaine& group, const Chaine& element, const Chaine& variable);
  // A copy of the variable's value; the empty text when it is missing.
  EVariant GetVariable(const Chaine& group, const Chaine& element, const Chaine& variable) const;
  EVariant GetVariable(const Chaine& kind, const Chaine& group, const Chaine& element, const Chaine& variable) const;
  // Creates what is missing and stores the value in place of the previous
  // one; a 64-bit number is stored as its signed decimal text.
  void SetVariable(const Chaine& group, const Chaine& element, const Chaine& variable, const EVariant& value);
  void SetVariable(const Chaine& kind, const Chaine& group, const Chaine& element, const Chaine& variable,
                   const EVariant& value);

  // The variables of a device, by its type (kind and class name the tree)
  // and name, or by the device itself.
  EVariant GetDeviceVariable(int64_t type, const Chaine& name, const Chaine& variable) const;
  void SetDeviceVariable(int64_t type, const Chaine& name, const Chaine& variable, const EVariant& value);
  bool ExistDeviceVariable(int64_t type, const Chaine& name, const Chaine& variable) const;
  EVariant GetDeviceVariable(const CDevice* device, const Chaine& variable) const;
  void SetDeviceVariable(const CDevice* device, const Chaine& variable, const EVariant& value);
  bool ExistDeviceVariable(const CDevice* device, const Chaine& variable) const;

  // Whether the device is an OPOS POS printer whose "PrintShared" reads
  // true.
  bool isPrinterShared(const CDevice* device) const;
  // "PrintShared" of that device, whatever its type.
  bool isPrinterShared(int64_t type, const Chaine& name) const;
  // Whether the register's key text ("type#name") names a configured
  // device: false for a type 0 or an empty name, else whether the device
  // has a "DeviceName".
  bool IsDeviceExist(const Chaine& keyText) const;
  // The configured devices of a device class, as their variables
  // "DeviceType" and "DeviceName" give them: OPOS devices first (when the
  // workstation has the class's OPOS control), then serial ones, each in
  // file order. Devices of a kind not offered here are not listed.
  PTableau<DeviceKey> GetDevices(int64_t type) const;
  // A device the file holds, and where: the driver kind and class of its
  // group (its type's own, unless the file says otherwise) and the name of
  // its element (its name's, unless the file says otherwise).
  struct SStoredDevice {
    DeviceKey key;
    int64_t group = 0;
    Chaine element;
  };
  // The devices of a class that the file holds under either driver kind,
  // offered on this workstation or not, in the order of GetDevices.
  std::vector<SStoredDevice> GetStoredDevices(int64_t type) const;
  // The variables of an element (a device's, a port's), as their names
  // read in the file without the kind's qualifier and their values, in
  // file order; empty when the element is missing.
  std::vector<std::pair<Chaine, EVariant>> GetVariables(const Chaine& kind, const Chaine& group,
                                                        const Chaine& element) const;
  // Whether a configured device has this "Driver", ignoring case.
  bool DriverExist(const Chaine& driver) const;
  // Whether the name (a serial device's port) is taken by a device of
  // another type, or of this type with another "Driver".
  bool IsAnotherPeriphInSamePort(int64_t type, const Chaine& name, const Chaine& driver) const;

  // The five settings of a serial port in group "Ports COM", in this order.
  static constexpr int kPortSettings = 5;
  static const char* const kPortSettingNames[kPortSettings];
  // Writes the five settings of `port` for the device `user`. Refused
  // (false, nothing written) when the port's element holds all five, one of
  // them differs, and a device other than `user` uses them: the serial
  // devices the store held on the port when it was first asked, then each
  // device that wrote the same values, the writer of other values alone.
  // So a page saved twice is never in conflict with itself.
  bool SetPortSettings(const Chaine& port, const DeviceKey& user, const int (&settings)[kPortSettings]);
  // The device uses no port's settings any more (it left the sheet).
  void ForgetPortUser(const DeviceKey& user);

  // The display names of a type's class and driver kind; empty for a type
  // without a known class or kind. With several class bits the first of
  // 0x20, 0x8000, 0x40, 0x40000, 0x800000, 0x4000000 names it; the OPOS
  // kind is tested before the serial one.
  static Chaine GetDeviceClassName(int64_t type);
  static Chaine GetDeviceTypeName(int64_t type);
  // The six classes, in the order the configuration shows them.
  static PTableau<int64_t> GetSupportedDeviceClasses();
  // The classes a ticket template can address.
  static PTableau<int64_t> GetOutputDevices();
  // The driver kinds offered for a class on this workstation: OPOS when the
  // factory builds a device whose control is installed (never for payment
  // terminals), serial for drawers, payment terminals, displays and
  // printers.
  static PTableau<int64_t> GetSupportedDeviceTypes(int64_t type);
  // The command names of a class in display order; `forTemplate` keeps
  // those a ticket template may call.
  static PTableau<Chaine> GetSupportedCommands(int64_t type, bool forTemplate);

  // The factory whose devices tell which OPOS controls are installed;
  // null: the process's factory. Gives the previous one.
  static CDeviceFactory* SetProbeFactory(CDeviceFactory* factory);
  // Gives back a device borrowed from `factory`: a cached one stays cached
  // (but for a shared OPOS POS printer, which leaves the cache), another
  // one is deleted.
  static void GiveBackDevice(CDeviceFactory& factory, CDevice* device);

 private:
  // The document changes only through the store.
  using EXMLReader::Create;
  using EXMLReader::Read;

  // A device of a list: its key, its element (null when the file lacks
  // it) and the element names' prefix of its kind.
  struct SDevice {
    DeviceKey key;
    EXMLElement element;
    Chaine prefix;
  };
  // The devices of a class on this workstation: the kinds are asked each
  // time; the groups' devices are read once until the store changes.
  std::vector<SDevice> ListDevices(int64_t type) const;
  // Valid until the next call.
  const std::vector<SDevice>& ReadGroup(int64_t kind, int64_t type) const;
  EXMLElement FindGroup(const Chaine& prefix, const Chaine& group) const;
  EXMLElement FindElement(const Chaine& prefix, const Chaine& group, const Chaine& element) const;
  EXMLElement FindVariable(const Chaine& prefix, const Chaine& group, const Chaine& element,
                           const Chaine& variable) const;
  EXMLElement MakeVariable(const Chaine& prefix, const Chaine& group, const Chaine& element, const Chaine& variable);

  Chaine m_path;
  // The groups read, by kind and class; emptied by every change.
  mutable std::vector<std::pair<int64_t, std::vector<SDevice>>> m_groups;
  // The users of each port's settings, by the port's element name.
  std::vector<DeviceKey>& PortUsers(const Chaine& port);
  std::vector<std::pair<Chaine, std::vector<DeviceKey>>> m_portUsers;
};
