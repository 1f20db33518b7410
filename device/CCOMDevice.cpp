#include "device/CCOMDevice.h"

#include "data/EAppServices.h"
#include "device/CDevice.h"
#include "device/DeviceResources.h"
#include "device/config/CDevicesConfiguration.h"
#include "device/ports/CPortFactory.h"

namespace {

CPortCOM* PortOf(const Chaine& name) {
  CPortFactory* factory = CPortFactory::GetFactory().Get();
  return factory ? factory->GetPort(name) : nullptr;
}

}  // namespace

CCOMDevice::~CCOMDevice() = default;

void CCOMDevice::AppendBytes(PTableau<unsigned char>& to, const PTableau<unsigned char>& bytes) {
  for (int i = 0; i < bytes.GetSize(); ++i) to.Add(bytes[i]);
}

Chaine CCOMDevice::DriverVariable(CDevicesConfiguration* configuration) {
  const CDevice* device = dynamic_cast<const CDevice*>(this);
  if (!device) return Chaine();
  Chaine driver;
  CPortCOM::WithConfiguration(configuration, [&](CDevicesConfiguration* store) {
    driver = store->GetDeviceVariable(device, "Driver").AsChaine();
  });
  return driver;
}

bool CCOMDevice::OpenSerialDevice(CDevicesConfiguration* configuration) {
  CDevice* device = dynamic_cast<CDevice*>(this);
  if (!device) return true;
  m_portName = device->GetDeviceName();
  CPortCOM* port = PortOf(m_portName);
  if (!port) return false;
  if (!port->Open(m_portName, false, configuration)) {
    Chaine text;
    text.Format(DeviceText(8865).GetString(), port->GetName().GetString());
    device->SendNotification(1, text);
    return false;
  }
  if (m_driver.OpenDriver(DriverVariable(configuration))) m_commands = m_driver.ReadCodes();
  Chaine question;
  question.Format(DeviceText(8971).GetString(), m_portName.GetString());
  for (;;) {
    if (SendBytes(GetCommandBytesById(8972))) {
      SendBytes(GetCommandBytesById(8973));
      return true;
    }
    const int answer = EAppServices::ShowTaskMessage(nullptr, question, EAppServices::kTaskButtonOk | EAppServices::kTaskButtonCancel,
                                                     Chaine(), 0, 0);
    if (answer != EAppServices::kIdOk) return false;
  }
}

bool CCOMDevice::SendBytes(const PTableau<unsigned char>& bytes) {
  CPortCOM* port = PortOf(m_portName);
  if (!port) return false;
  if (!port->BeginWrite(m_portName)) return false;
  const bool written = port->WriteBytes(bytes);
  const bool ended = port->EndWrite();
  return written && ended;
}

bool CCOMDevice::ReadByte(char& out) {
  out = 0;
  CPortCOM* port = PortOf(m_portName);
  return port && port->ReadByte(&out);
}

bool CCOMDevice::QueryStatus(const Chaine& name, bool& status) {
  CPortCOM* port = PortOf(m_portName);
  if (!port || !IsCommandSupported(name)) return false;
  return port->SendAndReadStatus(GetCommand(name), status);
}

Chaine CCOMDevice::NormalizeCommandName(const Chaine& name) {
  const int semicolon = name.Find(";");
  const Chaine before = semicolon < 0 ? name : name.Left(semicolon);
  if (!before.EqualsNoCase(DeviceText(8927))) return name;
  return semicolon < 0 ? Chaine() : name.Mid(semicolon + 1, name.GetLength());
}

bool CCOMDevice::IsCommandSupported(const Chaine& name) { return m_commands.Lookup(NormalizeCommandName(name)) != nullptr; }

SCOMCommand CCOMDevice::GetCommand(const Chaine& name) {
  const SCOMCommand* command = m_commands.Lookup(NormalizeCommandName(name));
  return command ? *command : SCOMCommand();
}

PTableau<unsigned char> CCOMDevice::GetCommandBytes(const Chaine& name) { return GetCommand(name).bytes; }

PTableau<unsigned char> CCOMDevice::GetCommandBytesById(unsigned id) {
  const Chaine name = DeviceText(id);
  if (name.IsEmpty()) return PTableau<unsigned char>();
  return GetCommandBytes(name);
}

PTableau<unsigned char> CCOMDevice::GetSpanBytes(const Chaine& endName, const Chaine& content) {
  const Chaine end = NormalizeCommandName(endName);
  const Chaine fin = DeviceText(8923);
  const int at = end.Find(fin);
  const Chaine rest = at >= 0 ? end.Mid(at + fin.GetLength(), end.GetLength()) : Chaine();
  PTableau<unsigned char> bytes = GetCommandBytes(DeviceText(8922) + rest);
  for (int i = 0; i < content.GetLength(); ++i) bytes.Add(static_cast<unsigned char>(content[i]));
  AppendBytes(bytes, GetCommandBytes(end));
  return bytes;
}

Chaine CCOMDevice::GetDriverName() {
  CCOMDriver driver;
  if (driver.OpenDriver(DriverVariable(nullptr))) return driver.GetName();
  return m_portName;
}
