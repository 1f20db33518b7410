#include "device/ports/CPortSource.h"

#include <dirent.h>
#include <fcntl.h>
#include <glob.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSerialPortInfo>
#include <cerrno>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "framework/palvik/ProgramOptions.h"
#include "framework/qt/QtText.h"
#include "trace/Vistrel.h"

#if TRALON_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace {

// The real path of each stable name under /dev/serial/by-id.
std::map<std::string, std::string> StableSerialNames() {
  std::map<std::string, std::string> names;
  const char* folder = "/dev/serial/by-id";
  DIR* dir = ::opendir(folder);
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const std::string link = std::string(folder) + "/" + entry->d_name;
    char target[PATH_MAX];
    if (::realpath(link.c_str(), target)) names.emplace(target, link);
  }
  ::closedir(dir);
  return names;
}

#if TRALON_HAVE_CUPS
class CupsJob : public CRawPrintJob {
 public:
  explicit CupsJob(const Chaine& queue) : m_queue(queue.GetString()) {}
  ~CupsJob() override {
    if (m_job != 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, m_queue.c_str(), m_job, 0);
  }
  bool Begin(const Chaine& title) override {
    const std::string name = ToQString(title).toStdString();
    m_job = cupsCreateJob(CUPS_HTTP_DEFAULT, m_queue.c_str(), name.c_str(), 0, nullptr);
    if (m_job == 0) return false;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, m_queue.c_str(), m_job, name.c_str(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
      cupsCancelJob2(CUPS_HTTP_DEFAULT, m_queue.c_str(), m_job, 0);
      m_job = 0;
      return false;
    }
    return true;
  }
  bool Write(const char* data, size_t size) override {
    return m_job != 0 && cupsWriteRequestData(CUPS_HTTP_DEFAULT, data, size) == HTTP_STATUS_CONTINUE;
  }
  bool End() override {
    if (m_job == 0) return false;
    const bool ok = cupsFinishDocument(CUPS_HTTP_DEFAULT, m_queue.c_str()) == IPP_STATUS_OK;
    m_job = 0;
    return ok;
  }

 private:
  std::string m_queue;
  int m_job = 0;
};
#endif

// Whether the serial line `name` (ttyS<n>) has a UART behind it: the kernel
// makes every ttyS node whether or not a port answers at its address. A
// line it cannot tell about is kept.
bool HasUart(const std::string& name) {
  std::ifstream type("/sys/class/tty/" + name + "/type");
  int value = -1;
  return !(type >> value) || value != 0;
}

// The serial lines of the usual device names: the motherboard's
// (/dev/ttyS*, those with a UART), USB adapters (/dev/ttyUSB*) and USB
// modems and printers speaking serial (/dev/ttyACM*), by real path.
std::vector<std::string> NamedSerialLines() {
  std::vector<std::string> lines;
  for (const char* pattern : {"/dev/ttyS*", "/dev/ttyUSB*", "/dev/ttyACM*"}) {
    glob_t found{};
    if (::glob(pattern, 0, nullptr, &found) == 0)
      for (size_t i = 0; i < found.gl_pathc; ++i) {
        const std::string path = found.gl_pathv[i];
        const std::string name = path.substr(5);
        if (name.rfind("ttyS", 0) == 0 && !HasUart(name)) continue;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) lines.push_back(path);
      }
    ::globfree(&found);
  }
  return lines;
}

class SystemPortSource : public CPortSource {
 public:
  void EnumerateSerialPorts(std::vector<SPortInfo>& list) override {
    const auto stable = StableSerialNames();
    std::set<std::string> listed;
    const auto add = [&](const std::string& location, const QString& description, const QString& friendly, bool usb) {
      char real[PATH_MAX];
      const std::string key = ::realpath(location.c_str(), real) ? real : location;
      if (!listed.insert(key).second) return;
      SPortInfo info;
      const auto found = stable.find(key);
      info.name = FromQString(QString::fromStdString(found == stable.end() ? location : found->second));
      info.displayName = info.name;
      info.description = FromQString(description);
      info.friendlyName = FromQString(friendly);
      info.isSerial = true;
      info.isUsb = usb;
      list.push_back(info);
    };
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
      add(port.systemLocation().toStdString(), port.description(),
          port.manufacturer().isEmpty() ? port.description() : port.manufacturer() + u' ' + port.description(),
          port.hasVendorIdentifier());
    // Those the system's list leaves out (a line without a driver's
    // description, an adapter plugged in since).
    for (const std::string& path : NamedSerialLines())
      add(path, QStringLiteral("Port série"), QString(), path.find("/ttyS") == std::string::npos);
  }

  void EnumerateDeviceFiles(std::vector<SPortInfo>& list) override {
    glob_t found{};
    if (::glob("/dev/usb/lp*", 0, nullptr, &found) == 0) {
      for (size_t i = 0; i < found.gl_pathc; ++i) {
        const char* path = found.gl_pathv[i];
        Vistrel scope(Chaine(path) + " - " + "Imprimante USB", 1);
        // Listed when it opens, or when it is there but in use.
        const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        bool listed = false;
        if (fd >= 0) {
          listed = true;
          ::close(fd);
        } else {
          listed = errno == EBUSY || errno == EACCES;
        }
        if (!listed) continue;
        SPortInfo info;
        info.name = path;
        info.displayName = path;
        info.description = "Imprimante USB";
        info.friendlyName = path;
        info.canRead = true;
        list.push_back(info);
      }
    }
    ::globfree(&found);
  }

  void EnumeratePrintQueues(std::vector<SPortInfo>& list) override {
#if TRALON_HAVE_CUPS
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
      if (dests[i].instance) continue;
      SPortInfo info;
      info.name = FromQString(QString::fromUtf8(dests[i].name));
      info.displayName = info.name;
      const char* comment = cupsGetOption("printer-info", dests[i].num_options, dests[i].options);
      info.description = comment && *comment ? FromQString(QString::fromUtf8(comment)) : Chaine("Imprimante");
      info.isPrinter = true;
      list.push_back(info);
    }
    cupsFreeDests(count, dests);
#else
    (void)list;
#endif
  }

  uint64_t Options() override { return GetZelkOptions(); }

  std::unique_ptr<CRawPrintJob> OpenQueue(const Chaine& queue) override {
#if TRALON_HAVE_CUPS
    return std::make_unique<CupsJob>(queue);
#else
    (void)queue;
    return nullptr;
#endif
  }
};

std::unique_ptr<CPortSource>& Installed() {
  static std::unique_ptr<CPortSource> source;
  return source;
}

}  // namespace

CPortSource& CPortSource::Current() {
  std::unique_ptr<CPortSource>& source = Installed();
  if (!source) source = std::make_unique<SystemPortSource>();
  return *source;
}

void CPortSource::SetCurrent(std::unique_ptr<CPortSource> source) { Installed() = std::move(source); }
