// The serial line, the port objects, the debug dump port and the port
// factory, against a fake workstation and a fake peer on a pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "device/ports/CDumpPortCom.h"
#include "device/ports/CPortFactory.h"
#include "tests/device/FakeDevices.h"
#include "tests/fixtures/RunQueue.h"

namespace fs = std::filesystem;

namespace {

struct RecordedJob {
  std::string queue, title, bytes;
  bool ended = false;
};

class RecordingJob : public CRawPrintJob {
 public:
  RecordingJob(std::vector<RecordedJob>* jobs, std::string queue, const bool* refuse)
      : m_jobs(jobs), m_queue(std::move(queue)), m_refuse(refuse) {}
  bool Begin(const Chaine& title) override {
    if (*m_refuse) return false;
    m_jobs->push_back({m_queue, title.GetString(), "", false});
    return true;
  }
  bool Write(const char* data, size_t size) override {
    m_jobs->back().bytes.append(data, size);
    return true;
  }
  bool End() override {
    m_jobs->back().ended = true;
    return true;
  }

 private:
  std::vector<RecordedJob>* m_jobs;
  std::string m_queue;
  const bool* m_refuse;
};

// The workstation of the tests: what it lists is set by each test.
struct FakeWorkstation {
  std::vector<SPortInfo> serial, files, queues;
  uint64_t options = 0;
  bool queueOpens = true;
  bool jobsRefused = false;  // the queue is reached but refuses new jobs
  std::vector<RecordedJob> jobs;
};

class FakeSource : public CPortSource {
 public:
  explicit FakeSource(FakeWorkstation* w) : m_w(w) {}
  void EnumerateSerialPorts(std::vector<SPortInfo>& list) override { list.insert(list.end(), m_w->serial.begin(), m_w->serial.end()); }
  void EnumerateDeviceFiles(std::vector<SPortInfo>& list) override { list.insert(list.end(), m_w->files.begin(), m_w->files.end()); }
  void EnumeratePrintQueues(std::vector<SPortInfo>& list) override { list.insert(list.end(), m_w->queues.begin(), m_w->queues.end()); }
  uint64_t Options() override { return m_w->options; }
  std::unique_ptr<CRawPrintJob> OpenQueue(const Chaine& queue) override {
    if (!m_w->queueOpens) return nullptr;
    return std::make_unique<RecordingJob>(&m_w->jobs, queue.GetString(), &m_w->jobsRefused);
  }

 private:
  FakeWorkstation* m_w;
};

SPortInfo Port(const char* name, bool serial, bool usb = false) {
  SPortInfo info;
  info.name = name;
  info.displayName = name;
  info.isSerial = serial;
  info.isUsb = usb;
  return info;
}

SPortInfo Queue(const char* name) {
  SPortInfo info = Port(name, false);
  info.isPrinter = true;
  info.description = "Imprimante";
  return info;
}

PTableau<unsigned char> Bytes(const std::string& text) {
  PTableau<unsigned char> bytes;
  for (char c : text) bytes.Add(static_cast<unsigned char>(c));
  return bytes;
}

// A fake peer: the master side of a pseudo-terminal; the port opens the slave.
class Peer {
 public:
  Peer() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0) m_slave = ptsname(m_master);
  }
  ~Peer() {
    if (m_master >= 0) close(m_master);
  }
  const std::string& Slave() const { return m_slave; }
  int Master() const { return m_master; }
  // What arrived, waiting up to one second for `expected` bytes.
  std::string Received(size_t expected) {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (got.size() < expected && std::chrono::steady_clock::now() < end) {
      char buffer[256];
      const ssize_t n = read(m_master, buffer, sizeof buffer);
      if (n > 0) got.append(buffer, static_cast<size_t>(n));
      else usleep(2000);
    }
    return got;
  }
  // Whether the slave side is still open: once its last holder closed
  // it, a read of the master fails with EIO (whoever the holder was, root
  // included, whom the line's exclusive mode does not stop).
  bool Held() const {
    char byte;
    return !(read(m_master, &byte, 1) < 0 && errno == EIO);
  }
  termios Line() const {
    termios tio{};
    tcgetattr(m_master, &tio);
    return tio;
  }

 private:
  int m_master = -1;
  std::string m_slave;
};

void SetLine(MemoryDevicesConfiguration& store, const std::string& port, const char* rate, const char* bits, const char* parity,
             const char* stop, const char* handshake) {
  store.SetVariable("Ports COM", port.c_str(), "BaudRate", rate);
  store.SetVariable("Ports COM", port.c_str(), "Bits", bits);
  store.SetVariable("Ports COM", port.c_str(), "Parity", parity);
  store.SetVariable("Ports COM", port.c_str(), "StopBit", stop);
  store.SetVariable("Ports COM", port.c_str(), "HandShake", handshake);
}

class PortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CPortSource::SetCurrent(std::make_unique<FakeSource>(&w));
    CPortFactory::GetFactory().Get()->Clean();
  }
  void TearDown() override {
    CPortFactory::GetFactory().Get()->Clean();
    CPortSource::SetCurrent(nullptr);
    CPortCOM::SetDefaultConfiguration(nullptr);
  }
  CPortFactory& Factory() { return *CPortFactory::GetFactory().Get(); }
  FakeWorkstation w;
};

// A fake peer listed as a serial line, with its settings at 9600 8N1.
class SerialPortsTest : public PortsTest {
 protected:
  void SetUp() override {
    PortsTest::SetUp();
    ASSERT_FALSE(peer.Slave().empty());
    w.serial = {Port(peer.Slave().c_str(), true)};
    SetLine(store, peer.Slave(), "9600", "8", "0", "0", "0");
  }
  Peer peer;
  MemoryDevicesConfiguration store;
};

TEST_F(PortsTest, FactoryGivesOneObjectPerNameAndDebugOnlyForTheExactWord) {
  CPortCOM* debug = Factory().GetPort("Debug");
  EXPECT_EQ(debug, Factory().GetPort("Debug"));
  EXPECT_NE(dynamic_cast<CDumpPortCom*>(debug), nullptr);
  CPortCOM* lower = Factory().GetPort("debug");
  EXPECT_NE(lower, debug);
  EXPECT_EQ(dynamic_cast<CDumpPortCom*>(lower), nullptr);
  EXPECT_FALSE(lower->Open("debug", false, nullptr));  // no port of that name
  EXPECT_EQ(lower->GetRefCount(), 0);
}

TEST_F(SerialPortsTest, CleanClosesThePortsAndTheNextRequestMakesAFreshOne) {
  CPortCOM* port = Factory().GetPort(peer.Slave().c_str());
  ASSERT_TRUE(port->Open(peer.Slave().c_str(), false, &store));
  EXPECT_EQ(port->GetRefCount(), 1);
  Factory().Clean();
  CPortCOM* fresh = Factory().GetPort(peer.Slave().c_str());
  EXPECT_EQ(fresh->GetRefCount(), 0);
  EXPECT_TRUE(fresh->GetName().IsEmpty());
  // The line was let go: it opens again.
  EXPECT_TRUE(fresh->Open(peer.Slave().c_str(), false, &store));
}

TEST_F(PortsTest, EnumerationListsSerialFilesQueuesThenDebugByTheOptionBits) {
  w.serial = {Port("/dev/serial/by-id/usb-Maker_Display-if00", true, true), Port("/dev/ttyS0", true)};
  w.files = {Port("/dev/usb/lp0", false)};
  w.queues = {Queue("Ticket")};
  struct Case {
    uint64_t options;
    bool debug;
  } cases[] = {{0, false}, {0x202, true}, {0x200, true}, {0x404, true}, {0x004, true}, {0x1000, false}};
  for (const Case& c : cases) {
    w.options = c.options;
    const std::vector<SPortInfo> list = CPortCOM::GetPhysicalPorts();
    ASSERT_EQ(list.size(), c.debug ? 5u : 4u) << c.options;
    EXPECT_STREQ(list[0].name, "/dev/serial/by-id/usb-Maker_Display-if00");
    EXPECT_TRUE(list[0].isUsb && list[0].isSerial && list[0].canRead);
    EXPECT_STREQ(list[0].friendlyName, list[0].name);  // an empty friendly name takes the name
    EXPECT_FALSE(list[1].isUsb);
    EXPECT_STREQ(list[2].name, "/dev/usb/lp0");
    EXPECT_FALSE(list[2].isSerial);
    EXPECT_STREQ(list[3].name, "Ticket");
    EXPECT_TRUE(list[3].isPrinter);
    if (c.debug) {
      EXPECT_STREQ(list[4].name, "Debug");
      EXPECT_STREQ(list[4].description, "Port reservé au débogage");
    }
  }
  // Not listed, but a device configured on it still gets the debug port.
  w.options = 0;
  EXPECT_NE(dynamic_cast<CDumpPortCom*>(Factory().GetPort("Debug")), nullptr);
}

TEST_F(PortsTest, DescribeIgnoresCaseAndMapsTheFirstFourComNames) {
  w.serial = {Port("/dev/ttyS0", true), Port("/dev/ttyUSB0", true)};
  CPortCOM port;
  EXPECT_TRUE(port.Describe("/DEV/TTYUSB0"));
  EXPECT_STREQ(port.GetName(), "/dev/ttyUSB0");
  EXPECT_TRUE(port.Describe("com1"));
  EXPECT_STREQ(port.GetName(), "/dev/ttyS0");
  // COM2 names /dev/ttyS1, which is not there; COM5 and COM10 name nothing.
  for (const char* missing : {"COM2", "COM5", "COM10", "COM0"}) {
    EXPECT_FALSE(port.Describe(missing)) << missing;
    EXPECT_TRUE(port.GetName().IsEmpty());
  }
}

TEST_F(SerialPortsTest, SerialPortDeliversExactlyTheBytesAt9600_8N1) {
  CPortCOM* port = Factory().GetPort(peer.Slave().c_str());
  ASSERT_TRUE(port->Open(peer.Slave().c_str(), false, &store));
  const termios line = peer.Line();
  EXPECT_EQ(cfgetospeed(&line), B9600);
  EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB), 0u);
  EXPECT_EQ(line.c_iflag & (IXON | IXOFF), 0u);

  // The line is ours alone while it is open.
  if (geteuid() != 0) {
    CSerial other;
    EXPECT_EQ(other.Open(peer.Slave().c_str()), EBUSY);
  }

  const std::string sent("\x1b@Bonjour\r\n\x00\xff\x11\x13", 15);
  ASSERT_TRUE(port->BeginWrite(peer.Slave().c_str()));
  EXPECT_EQ(port->GetRefCount(), 2);
  EXPECT_TRUE(port->WriteBytes(Bytes(sent)));
  EXPECT_TRUE(port->EndWrite());
  EXPECT_EQ(port->GetRefCount(), 1);
  EXPECT_EQ(peer.Received(sent.size()), sent);

  // Bytes back from the peer, one at a time, without waiting when there is none.
  ASSERT_EQ(write(peer.Master(), "A", 1), 1);
  usleep(20000);
  char byte = 0;
  EXPECT_TRUE(port->ReadByte(&byte));
  EXPECT_EQ(byte, 'A');
  EXPECT_FALSE(port->ReadByte(&byte));
  // A pseudo-terminal has no DSR line: never ready, the status stays cleared.
  SCOMCommand query;
  query.bytes = Bytes("\x10\x04\x01");
  query.answerLength = 1;
  query.statusPosition = 1;
  query.statusMask = 0x20;
  bool status = true;
  EXPECT_FALSE(port->SendAndReadStatus(query, status));
  EXPECT_FALSE(status);
}

TEST_F(SerialPortsTest, LineSettingsAndFlowControlModes) {
  struct Case {
    const char *rate, *bits, *parity, *stop, *handshake;
    speed_t speed;
    tcflag_t size, parityBits, stopBit, iflags;  // size: as asked, not visible on a pseudo-terminal
  } cases[] = {
      {"19200", "7", "2", "2", "2", B19200, CS7, PARENB, CSTOPB, IXON | IXOFF},
      {"4800", "7", "1", "0", "0", B4800, CS7, PARENB | PARODD, 0, 0},
      {"115200", "8", "3", "1", "0", B115200, CS8, PARENB | PARODD | CMSPAR, CSTOPB, 0},
      {"2400", "5", "4", "0", "0", B2400, CS5, PARENB | CMSPAR, 0, 0},
  };
  for (const Case& c : cases) {
    MemoryDevicesConfiguration lineStore;
    SetLine(lineStore, peer.Slave(), c.rate, c.bits, c.parity, c.stop, c.handshake);
    CPortCOM port;
    ASSERT_TRUE(port.Open(peer.Slave().c_str(), false, &lineStore)) << c.rate;
    const termios line = peer.Line();
    EXPECT_EQ(cfgetospeed(&line), c.speed) << c.rate;
    // A pseudo-terminal forces 8 bits without parity bit; the rest stays as set.
    EXPECT_EQ(line.c_cflag & (PARODD | CMSPAR), c.parityBits & (PARODD | CMSPAR)) << c.rate;
    EXPECT_EQ(line.c_cflag & CSTOPB, c.stopBit) << c.rate;
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF), c.iflags) << c.rate;
    EXPECT_EQ((line.c_iflag & INPCK) != 0, c.parityBits != 0) << c.rate;
    port.ClosePort(true);
    EXPECT_EQ(port.GetRefCount(), 0);
  }
  // Codes the line does not know are refused.
  CSerial line;
  ASSERT_EQ(line.Open(peer.Slave().c_str()), 0);
  EXPECT_EQ(line.Setup(9600, 8, 0, 0), 0);
  for (auto bad : {std::array<long, 4>{14400, 8, 0, 0}, {9600, 9, 0, 0}, {9600, 4, 0, 0}, {9600, 8, 5, 0}, {9600, 8, 0, 3}})
    EXPECT_EQ(line.Setup(bad[0], static_cast<int>(bad[1]), static_cast<int>(bad[2]), static_cast<int>(bad[3])), EINVAL) << bad[0];
  EXPECT_EQ(line.SetupHandshaking(3), EINVAL);
}

TEST_F(SerialPortsTest, SerialPortWithoutItsFiveSettingsDoesNotOpenAndLetsTheLineGo) {
  const char* names[] = {"BaudRate", "Bits", "Parity", "StopBit", "HandShake"};
  for (const char* left : names) {
    MemoryDevicesConfiguration lineStore;
    for (const char* name : names)
      if (name != left) lineStore.SetVariable("Ports COM", peer.Slave().c_str(), name, "8");
    CPortCOM port;
    EXPECT_FALSE(port.Open(peer.Slave().c_str(), false, &lineStore)) << left;
    EXPECT_EQ(port.GetRefCount(), 0);
    EXPECT_FALSE(peer.Held()) << left;
    CSerial again;
    EXPECT_EQ(again.Open(peer.Slave().c_str()), 0) << left;
  }
  // Settings the line does not know (a rate without POSIX speed) fail too.
  MemoryDevicesConfiguration odd;
  SetLine(odd, peer.Slave(), "14400", "8", "0", "0", "0");
  CPortCOM port;
  EXPECT_FALSE(port.Open(peer.Slave().c_str(), false, &odd));
  EXPECT_FALSE(peer.Held());
  // No store at all: not opened.
  EXPECT_FALSE(port.Open(peer.Slave().c_str(), false, nullptr));
}

TEST_F(SerialPortsTest, WriteToAPeerThatNeverReadsFailsWithinTheTimeOut) {
  CPortCOM port;
  ASSERT_TRUE(port.Open(peer.Slave().c_str(), false, &store));
  ASSERT_TRUE(port.BeginWrite("x"));
  // Made before the clock starts: a quarter of a megabyte added byte by
  // byte takes seconds of a loaded machine, none of them the write's.
  const PTableau<unsigned char> bytes = Bytes(std::string(1 << 18, 'x'));
  const int64_t queuedBefore = RunQueueWaitMs();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(port.WriteBytes(bytes));
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  // The write waits its bound, and no more than the bound: what the
  // machine kept it waiting for a processor is not its own time.
  EXPECT_GE(elapsed, CPortCOM::kWriteTimeoutMs - 100);
  EXPECT_LT(elapsed - (RunQueueWaitMs() - queuedBefore), CPortCOM::kWriteTimeoutMs + 2000);
  EXPECT_TRUE(port.EndWrite());
  EXPECT_EQ(port.GetRefCount(), 1);
}

TEST_F(PortsTest, ReferenceCountsOfOpenAndWrites) {
  w.files = {Port("unused", false)};
  const fs::path file = fs::temp_directory_path() / ("tralon-lp-" + std::to_string(getpid()));
  { std::ofstream(file.string()); }
  w.files = {Port(file.c_str(), false)};
  CPortCOM port;
  ASSERT_TRUE(port.Open(file.c_str(), false, nullptr));
  ASSERT_TRUE(port.Open(file.c_str(), false, nullptr));  // a second open releases the first
  EXPECT_EQ(port.GetRefCount(), 1);
  // A second object on the same device file is refused while the first holds it.
  CPortCOM other;
  EXPECT_FALSE(other.Open(file.c_str(), false, nullptr));
  EXPECT_EQ(other.GetRefCount(), 0);
  ASSERT_TRUE(port.BeginWrite(""));  // a write without name still holds its reference
  EXPECT_EQ(port.GetRefCount(), 2);
  ASSERT_TRUE(port.BeginWrite("b"));  // an unmatched begin is ended by the next one
  EXPECT_EQ(port.GetRefCount(), 2);
  EXPECT_TRUE(port.WriteBytes(Bytes("abc")));
  EXPECT_TRUE(port.EndWrite());
  EXPECT_TRUE(port.EndWrite());
  EXPECT_EQ(port.GetRefCount(), 1);
  port.ClosePort(true);
  EXPECT_EQ(port.GetRefCount(), 0);
  EXPECT_FALSE(port.WriteBytes(Bytes("z")));  // closed: nothing written
  EXPECT_TRUE(other.Open(file.c_str(), false, nullptr));
  std::ifstream in(file.string());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "abc");
  other.ClosePort(true);
  fs::remove(file);
  // A device file that is gone does not open.
  CPortCOM gone;
  EXPECT_FALSE(gone.Open(file.c_str(), false, nullptr));
}

TEST_F(PortsTest, EachWriteToAPrintQueueIsOneRawJobNamedAfterItsCaller) {
  w.queues = {Queue("Ticket")};
  CPortCOM* port = Factory().GetPort("Ticket");
  ASSERT_TRUE(port->Open("ticket", false, nullptr));
  ASSERT_TRUE(port->BeginWrite("Imprimante caisse"));
  EXPECT_TRUE(port->WriteBytes(Bytes("\x1b@un")));
  EXPECT_TRUE(port->EndWrite());
  ASSERT_TRUE(port->BeginWrite("Afficheur"));
  EXPECT_TRUE(port->WriteBytes(Bytes("deux")));
  EXPECT_TRUE(port->EndWrite());
  ASSERT_EQ(w.jobs.size(), 2u);
  EXPECT_EQ(w.jobs[0].queue, "Ticket");
  EXPECT_EQ(w.jobs[0].title, "Imprimante caisse");
  EXPECT_EQ(w.jobs[0].bytes, "\x1b@un");
  EXPECT_EQ(w.jobs[1].title, "Afficheur");
  EXPECT_EQ(w.jobs[1].bytes, "deux");
  EXPECT_TRUE(w.jobs[0].ended && w.jobs[1].ended);
  EXPECT_EQ(port->GetRefCount(), 1);

  // A queue that refuses the job: the write and its end both fail, even
  // with nothing written, and the write's reference is given back.
  w.jobsRefused = true;
  for (const char* payload : {"trois", ""}) {
    ASSERT_TRUE(port->BeginWrite("Imprimante caisse"));
    EXPECT_EQ(port->WriteBytes(Bytes(payload)), *payload == 0);
    EXPECT_FALSE(port->EndWrite()) << payload;
    EXPECT_EQ(port->GetRefCount(), 1);
  }
  EXPECT_EQ(w.jobs.size(), 2u);
  // Accepting again: the next pair is a job of its own.
  w.jobsRefused = false;
  ASSERT_TRUE(port->BeginWrite("Afficheur"));
  EXPECT_TRUE(port->WriteBytes(Bytes("quatre")));
  EXPECT_TRUE(port->EndWrite());
  ASSERT_EQ(w.jobs.size(), 3u);
  EXPECT_EQ(w.jobs[2].bytes, "quatre");

  // A queue that cannot be reached: neither the open nor a write succeed.
  w.queueOpens = false;
  CPortCOM refused;
  EXPECT_FALSE(refused.Open("Ticket", false, nullptr));
  EXPECT_FALSE(refused.BeginWrite("x"));
  EXPECT_EQ(refused.GetRefCount(), 0);
}

// The user's runtime folder of these tests, set before the first debug port
// of the process makes its dump folder.
class RuntimeFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    char base[] = "/tmp/tralon-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    path = base;
    setenv("XDG_RUNTIME_DIR", base, 1);
  }
  void TearDown() override { fs::remove_all(path); }
  std::string path;
};
RuntimeFolder* const g_runtime = static_cast<RuntimeFolder*>(::testing::AddGlobalTestEnvironment(new RuntimeFolder));

class DumpPortTest : public PortsTest {
 protected:
  const std::string& s_runtime = g_runtime->path;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path.string(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(DumpPortTest, DumpFilesArePrivateAndOnePerDocument) {
  CPortCOM* port = Factory().GetPort("Debug");
  const fs::path folder = CDumpPortCom::GetDumpFolder().GetString();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.parent_path(), fs::path(s_runtime) / "fenk_dumpportcom");
  struct stat st {};
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  const int first = CDumpPortCom::GetNextFileNumber();
  auto name = [first](int n, const char* suffix) {
    char text[32];
    std::snprintf(text, sizeof text, "%08d%s.log", first + n, suffix);
    return std::string(text);
  };
  ASSERT_TRUE(port->Open("Debug", false, nullptr));
  ASSERT_TRUE(port->BeginWrite("Debug"));
  EXPECT_TRUE(port->WriteBytes(Bytes("\x1b@")));
  EXPECT_TRUE(port->EndWrite());
  ASSERT_TRUE(port->BeginWrite("Debug"));
  EXPECT_TRUE(port->WriteBytes(Bytes("\x1bt\x10")));
  EXPECT_TRUE(port->EndWrite());
  EXPECT_TRUE(port->WriteBytes(Bytes("sans nom")));  // no write begun: a file of its own
  port->ClosePort(false);

  EXPECT_TRUE(fs::exists(folder / name(0, "")));
  EXPECT_EQ(ReadAll(folder / name(0, "")), "");
  EXPECT_EQ(ReadAll(folder / name(1, "_Debug")), "\x1b@");
  EXPECT_EQ(ReadAll(folder / name(2, "_Debug")), "\x1bt\x10");
  EXPECT_EQ(ReadAll(folder / name(3, "")), "sans nom");
  for (const auto& entry : fs::directory_iterator(folder)) {
    ASSERT_EQ(lstat(entry.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << entry.path();
  }
  bool status = false;
  EXPECT_TRUE(port->SendAndReadStatus(SCOMCommand(), status));
  EXPECT_TRUE(status);
  EXPECT_FALSE(port->IsReady());
  EXPECT_FALSE(port->ReadByte(nullptr));
  EXPECT_STREQ(CDumpPortCom::FolderStamp(2024, 3, 7, 9, 5, 3, 42), "20240307T0905030042");
}

TEST_F(DumpPortTest, ALinkPlantedAtTheNextDumpFileIsNotFollowed) {
  CDumpPortCom port;
  const fs::path folder = CDumpPortCom::GetDumpFolder().GetString();
  ASSERT_FALSE(folder.empty());
  const int next = CDumpPortCom::GetNextFileNumber();
  auto name = [next](int n, const char* suffix) {
    char text[32];
    std::snprintf(text, sizeof text, "%08d%s.log", next + n, suffix);
    return std::string(text);
  };
  const fs::path target = fs::path(s_runtime) / "cible";
  { std::ofstream(target.string()) << "intact"; }
  fs::create_symlink(target, folder / name(0, "_Planted"));
  EXPECT_FALSE(port.BeginWrite("Planted"));
  EXPECT_EQ(ReadAll(target), "intact");
  // The next write starts a file of its own, never the link's target.
  EXPECT_TRUE(port.WriteBytes(Bytes("secret")));
  EXPECT_TRUE(port.EndWrite());
  EXPECT_EQ(ReadAll(target), "intact");
  EXPECT_EQ(ReadAll(folder / name(1, "")), "secret");
  // A name holding "/" stays one file in the folder.
  ASSERT_TRUE(port.BeginWrite("../evade"));
  EXPECT_TRUE(port.EndWrite());
  EXPECT_TRUE(fs::exists(folder / name(2, "_.._evade")));
}

}  // namespace
