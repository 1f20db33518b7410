#include "device/ports/CPortFactory.h"

#include "device/ports/CDumpPortCom.h"
#include "device/ports/CPrintQueue.h"

CPortFactory* EProcessSingletonTraits<CPortFactory>::Create() { return new CPortFactory; }
void EProcessSingletonTraits<CPortFactory>::Destroy(CPortFactory* object) { delete object; }

EProcessSingleton<CPortFactory>& CPortFactory::GetFactory() {
  static EProcessSingleton<CPortFactory> holder("ZelkPortFactory");
  return holder;
}

CPortFactory::~CPortFactory() { Clean(); }

CPortCOM* CPortFactory::GetPort(Chaine name) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (CPortCOM** found = m_ports.Lookup(name)) return *found;
  CPortCOM* port = name == Chaine("Debug") ? new CDumpPortCom : new CPortCOM;
  m_ports.SetAt(name, port);
  return port;
}

void CPortFactory::SetPort(const Chaine& name, CPortCOM* port) {
  std::lock_guard<std::mutex> lock(m_mutex);
  CPortCOM* previous = nullptr;
  if (CPortCOM** found = m_ports.Lookup(name)) previous = *found;
  if (previous == port) return;
  m_ports.SetAt(name, port);
  delete previous;
}

void CPortFactory::Clean() {
  // The receipts waiting go out first, through the ports they were given.
  CPrintQueue::Get().Drain();
  std::lock_guard<std::mutex> lock(m_mutex);
  // A port leaves the dictionary before it is deleted.
  while (m_ports.GetSize() > 0) {
    CPortCOM* port = m_ports[0].value;
    m_ports.RemoveAt(0);
    delete port;
  }
  m_ports.RemoveAll();
}

int CPortFactory::GetPortCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_ports.GetSize();
}
