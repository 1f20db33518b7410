#include "device/opos/OposPortChannel.h"

#include "device/ports/CPortFactory.h"
#include "framework/opos/OposChannel.h"

namespace {

// The port is asked of the factory at each use, which may have been
// emptied in between.
class CPortChannel : public IOposChannel {
 public:
  explicit CPortChannel(const Chaine& name) : m_name(name) {}
  ~CPortChannel() override { Disconnect(); }

  bool Connect() override {
    if (m_connected) return true;
    CPortCOM* port = Port();
    m_connected = port && port->Open(m_name, false, nullptr);
    return m_connected;
  }

  bool Send(const std::string& bytes) override {
    CPortCOM* port = Port();
    if (!m_connected || !port || !port->BeginWrite(m_name)) return false;
    PTableau<unsigned char> array;
    array.SetSize(static_cast<int>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) array.ElementAt(static_cast<int>(i)) = static_cast<unsigned char>(bytes[i]);
    const bool written = port->WriteBytes(array);
    const bool ended = port->EndWrite();
    return written && ended;
  }

  void Disconnect() override {
    if (!m_connected) return;
    m_connected = false;
    if (CPortCOM* port = Port()) port->ClosePort(false);
  }

 private:
  CPortCOM* Port() {
    CPortFactory* factory = CPortFactory::GetFactory().Get();
    return factory ? factory->GetPort(m_name) : nullptr;
  }

  Chaine m_name;
  bool m_connected = false;
};

std::unique_ptr<IOposChannel> OpenPortChannel(const Chaine& port) { return std::make_unique<CPortChannel>(port); }

}  // namespace

void InstallOposPortChannels() { SetOposPortChannelOpener(&OpenPortChannel); }
