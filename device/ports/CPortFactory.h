#pragma once
// CPortFactory: the process-wide owner of the port objects, one per port
// name (names compare byte for byte). Devices ask it for their port at each
// use and hold no pointer between calls, so Clean may empty it at any time
// (once the print queue, whose thread asks it too, has drained).
#include <mutex>

#include "base/EProcessSingleton.h"
#include "base/FDictionnary.h"
#include "device/ports/CPortCOM.h"

class CPortFactory;
template <>
struct EProcessSingletonTraits<CPortFactory> {
  static CPortFactory* Create();
  static void Destroy(CPortFactory* object);
};

class CPortFactory {
 public:
  static EProcessSingleton<CPortFactory>& GetFactory();
  // The port of `name`, made (closed) at the first request: a debug port
  // for exactly "Debug", a plain port otherwise.
  CPortCOM* GetPort(Chaine name);
  // Makes `port` the port of `name` (a line of another kind, an in-memory
  // one), deleting the one it replaces; the factory owns it.
  void SetPort(const Chaine& name, CPortCOM* port);
  // Waits for the print queue to drain, then deletes every port (closing
  // it) and empties the factory.
  void Clean();
  // How many ports the factory holds (tests, diagnostics).
  int GetPortCount() const;

 protected:
  CPortFactory() = default;
  CPortFactory(const CPortFactory&) = delete;
  CPortFactory& operator=(const CPortFactory&) = delete;
  virtual ~CPortFactory();

 private:
  friend struct EProcessSingletonTraits<CPortFactory>;
  FDictionnary<CPortCOM*> m_ports;
  mutable std::mutex m_mutex;
};
