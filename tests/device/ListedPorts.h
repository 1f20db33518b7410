#pragma once
// A workstation for the tests of the device pages: serial lines on the
// slave sides of pseudo-terminal pairs made by the test, and print queues
// by name, listed by a port source that the test installs.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "device/ports/CPortSource.h"

namespace ListedPortsSupport {

// Pseudo-terminal pairs, closed with the object.
class PseudoTerminals {
 public:
  // False when the system gives fewer than `count`.
  bool Make(int count) {
    for (int i = 0; i < count; ++i) {
      const int master = posix_openpt(O_RDWR | O_NOCTTY);
      if (master < 0) return false;
      m_masters.push_back(master);
      if (grantpt(master) != 0 || unlockpt(master) != 0 || !ptsname(master)) return false;
      slaves.push_back(ptsname(master));
    }
    return true;
  }
  ~PseudoTerminals() {
    for (int master : m_masters) close(master);
  }
  std::vector<std::string> slaves;

 private:
  std::vector<int> m_masters;
};

class ListedPorts : public CPortSource {
 public:
  ListedPorts(std::vector<std::string> lines, std::vector<std::string> queues)
      : m_lines(std::move(lines)), m_queues(std::move(queues)) {}
  void EnumerateSerialPorts(std::vector<SPortInfo>& list) override {
    for (const std::string& line : m_lines) list.push_back(Info(line, "Pseudo-terminal", true));
  }
  void EnumerateDeviceFiles(std::vector<SPortInfo>&) override {}
  void EnumeratePrintQueues(std::vector<SPortInfo>& list) override {
    for (const std::string& queue : m_queues) list.push_back(Info(queue, "Imprimante", false));
  }
  uint64_t Options() override { return 0; }
  std::unique_ptr<CRawPrintJob> OpenQueue(const Chaine&) override { return nullptr; }

 private:
  static SPortInfo Info(const std::string& name, const char* description, bool serial) {
    SPortInfo info;
    info.name = name.c_str();
    info.displayName = info.name;
    info.description = description;
    info.isSerial = serial;
    info.isPrinter = !serial;
    return info;
  }
  std::vector<std::string> m_lines;
  std::vector<std::string> m_queues;
};

}  // namespace ListedPortsSupport
