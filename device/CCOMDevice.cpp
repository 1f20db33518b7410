#include "device/CCOMDevice.h"

#include <cerrno>
#include <mutex>

#include "data/EAppServices.h"
#include "device/CDevice.h"
#include "device/DeviceResources.h"
#include "device/config/CDevicesConfiguration.h"
#include "device/ports/CPortFactory.h"
#include "device/ports/CPrintQueue.h"

namespace {

// Texts of a failed send: the bytes left in the line's queue, held back
// past the bound, no port, the line gone, gone again once reopened, not
// opened again.
constexpr unsigned kTextCutShort = 9005;
constexpr unsigned kTextHeldBack = 9006;
constexpr unsigned kTextNoPort = 9007;
constexpr unsigned kTextLost = 9008;
constexpr unsigned kTextLostAfterReopen = 9009;
constexpr unsigned kTextNotReopened = 9010;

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
  std::unique_lock<std::recursive_mutex> lock(port->Mutex());
  const bool opened = port->Open(m_portName, false, configuration);
  lock.unlock();
  if (!opened) {
    // A port the workstation does not list has no system name: the
    // configured one tells the user which.
    Chaine text;
    text.Format(DeviceText(8865).GetString(), (port->GetName().IsEmpty() ? m_portName : port->GetName()).GetString());
    device->SendNotification(1, text + "\n" + device->ConnectionAdvice());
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
  std::string data(static_cast<size_t>(bytes.GetSize()), '\0');
  for (int i = 0; i < bytes.GetSize(); ++i) data[static_cast<size_t>(i)] = static_cast<char>(bytes[i]);
  // After the receipts given to the print queue for the same port.
  CPrintQueue::Get().WaitFor(m_portName.GetString());
  m_lastSend = SendBytesTo(m_portName, data, false);
  return m_lastSend.sent;
}

CCOMDevice::SSendResult CCOMDevice::SendBytesTo(const Chaine& portName, const std::string& bytes, bool waitSent) {
  SSendResult result;
  CPortCOM* port = PortOf(portName);
  if (!port) {
    result.error = ENODEV;
    return result;
  }
  std::lock_guard<std::recursive_mutex> lock(port->Mutex());
  PTableau<unsigned char> array;
  array.SetSize(static_cast<int>(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) array.ElementAt(static_cast<int>(i)) = static_cast<unsigned char>(bytes[i]);
  const auto once = [&]() -> bool {
    if (!port->BeginWrite(portName)) return false;
    const bool written = port->WriteBytes(array);
    const bool ended = port->EndWrite();
    return written && ended;
  };
  result.sent = once();
  // A line that hung up is opened again once, and the whole of the bytes
  // written again: what part of them the device took is unknown.
  if (!result.sent && port->IsLineLost()) {
    result.reopenTried = true;
    result.reopened = port->Reopen();
    if (result.reopened) result.sent = once();
  }
  if (!result.sent) {
    result.error = port->GetWriteError() ? port->GetWriteError() : ENODEV;
    return result;
  }
  if (waitSent) {
    result.unsent = port->WaitSent(CPortCOM::WriteTimeoutMs());
    if (result.unsent > 0) {
      result.sent = false;
      result.error = ETIMEDOUT;
    }
  }
  return result;
}

Chaine CCOMDevice::SendFailureText(const SSendResult& result) {
  Chaine text;
  if (result.sent) return text;
  if (result.unsent > 0) {
    text.FormatIdFrom(DeviceResourceModule(), kTextCutShort, result.unsent);
  } else if (result.error == ETIMEDOUT) {
    text.FormatIdFrom(DeviceResourceModule(), kTextHeldBack, (CPortCOM::WriteTimeoutMs() + 999) / 1000);
  } else if (result.error == ENODEV) {
    text = DeviceText(kTextNoPort);
  } else {
    text = DeviceText(!result.reopenTried ? kTextLost : result.reopened ? kTextLostAfterReopen : kTextNotReopened);
  }
  return text;
}

bool CCOMDevice::ReadByte(char& out) {
  out = 0;
  CPortCOM* port = PortOf(m_portName);
  if (!port) return false;
  std::lock_guard<std::recursive_mutex> lock(port->Mutex());
  return port->ReadByte(&out);
}

bool CCOMDevice::QueryStatus(const Chaine& name, bool& status) {
  CPortCOM* port = PortOf(m_portName);
  if (!port || !IsCommandSupported(name)) return false;
  std::lock_guard<std::recursive_mutex> lock(port->Mutex());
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
