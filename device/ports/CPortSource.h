#pragma once
// What the workstation offers as ports: its serial lines, its printer device
// files and its print queues, and the raw print jobs sent to a queue. The
// port objects reach the system only through the current source, which the
// tests replace.
#include <cstdint>
#include <memory>
#include <vector>
#include "base/Chaine.h"

// One port of the enumeration; also held by every port object.
struct SPortInfo {
  Chaine name;          // the system name used to open it: device path, queue name, "Debug"
  Chaine displayName;   // the name shown and configured
  Chaine description;
  Chaine friendlyName;
  bool isSerial = false;  // a serial line
  bool canRead = false;   // bytes can be read back
  bool isPrinter = false; // a print queue
  bool isUsb = false;     // a serial line reached through USB
};

// One raw document sent to a print queue.
class CRawPrintJob {
 public:
  virtual ~CRawPrintJob() = default;
  // Starts the document named `title` (may be empty).
  virtual bool Begin(const Chaine& title) = 0;
  virtual bool Write(const char* data, size_t size) = 0;
  // Ends the document; false when the queue refused it.
  virtual bool End() = 0;
};

class CPortSource {
 public:
  virtual ~CPortSource() = default;
  virtual void EnumerateSerialPorts(std::vector<SPortInfo>& list) = 0;
  // Printer device files that exist (and can be opened or are in use).
  virtual void EnumerateDeviceFiles(std::vector<SPortInfo>& list) = 0;
  virtual void EnumeratePrintQueues(std::vector<SPortInfo>& list) = 0;
  // The program options (the debug port is listed under bits 0x202 or 0x404).
  virtual uint64_t Options() = 0;
  // A job sender for queue `queue`; null when the queue cannot be reached.
  virtual std::unique_ptr<CRawPrintJob> OpenQueue(const Chaine& queue) = 0;

  // The current source: the system's, unless one was set.
  static CPortSource& Current();
  // Replaces the current source (null: back to the system's).
  static void SetCurrent(std::unique_ptr<CPortSource> source);
};
