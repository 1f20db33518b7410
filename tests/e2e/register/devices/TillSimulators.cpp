#include "tests/e2e/register/devices/TillSimulators.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <filesystem>
#include <fstream>

#include "base/Chaine.h"
#include "framework/palvik/EVariant.h"
#include "device/DeviceKey.h"
#include "device/config/CDevicesConfiguration.h"

namespace till_simulators {

namespace {

// Code page 858: page 850 with the euro sign at 0xD5.
constexpr char16_t kPage858[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC,
    0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8,
    0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE,
    0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x20AC, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF,
    0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2,
    0x25A0, 0x00A0};

QChar Glyph(unsigned char byte) { return byte < 0x80 ? QChar(byte) : QChar(kPage858[byte - 0x80]); }

constexpr int64_t kSerialPrinter = kDeviceKindSerial | kDeviceClassPosPrinter;
constexpr int64_t kSerialDrawer = kDeviceKindSerial | kDeviceClassCashDrawer;
constexpr int64_t kSerialDisplay = kDeviceKindSerial | kDeviceClassLineDisplay;
constexpr int64_t kSerialTerminal = kDeviceKindSerial | kDeviceClassPaymentTerminal;

// The driver files that come with the program, which the roles name.
const char kPrinterDriver[] = "Imprimante ESC-POS.ini";
const char kDrawerDriver[] = "Tiroir ESC-POS.ini";
const char kDisplayDriver[] = "Afficheur ESC-POS.ini";
const char kTerminalDriver[] = "Terminal de paiement.ini";

std::string KeyOf(int64_t type, const std::string& line) {
  return DeviceKey(type, Chaine(line.c_str())).ToString().GetString();
}

}  // namespace

QString FromPage850(const std::string& bytes) {
  QString text;
  for (char c : bytes) text += Glyph(static_cast<unsigned char>(c));
  return text;
}

// --- the printer ------------------------------------------------------------

// Reads the printer's byte stream: text lines, then the commands of the
// driver with their argument bytes.
struct EscPosPrinter::Decoder {
  std::mutex mutex;
  std::vector<Receipt> receipts{Receipt{}};
  int kicks = 0;
  std::string command;  // an escape sequence being read
  size_t wanted = 0;    // its length once known

  std::string Feed(unsigned char byte) {
    std::lock_guard<std::mutex> lock(mutex);
    if (command.empty()) {
      if (byte == 0x1B || byte == 0x1D || byte == 0x10) {
        command += static_cast<char>(byte);
        wanted = 0;
      } else if (byte == '\n') {
        receipts.back().text += u'\n';
      } else if (byte >= 0x20) {
        receipts.back().text += Glyph(byte);
      }
      return {};
    }
    command += static_cast<char>(byte);
    if (command.size() == 2) {
      const char lead = command[0], name = command[1];
      if (lead == 0x1B && name == '@') wanted = 2;
      else if (lead == 0x1B && std::string("tEa!M-d").find(name) != std::string::npos) wanted = 3;
      else if (lead == 0x1B && name == 'p') wanted = 5;
      else if (lead == 0x1D && (name == '!' || name == 'B')) wanted = 3;
      else if (lead == 0x1D && name == 'V') wanted = 3;  // 4 for the cuts that feed first
      else if (lead == 0x1D && name == 'k') wanted = 3;  // then the bar code's text up to a zero
      else if (lead == 0x10 && name == 0x04) wanted = 3;
      else wanted = 2;  // unknown: dropped
    }
    if (command.size() == 3 && command[0] == 0x1D && command[1] == 'V' && (byte == 65 || byte == 66)) wanted = 4;
    if (command.size() >= 3 && command[0] == 0x1D && command[1] == 'k') {
      if (command.size() == 3 || byte != 0) return {};  // the bar code ends at its zero
      wanted = command.size();
    }
    if (command.size() < wanted) return {};
    std::string answer;
    if (command[0] == 0x1B && command[1] == 'p') ++kicks;
    if (command[0] == 0x1D && command[1] == 'V') {
      receipts.back().cut = true;
      receipts.emplace_back();
    }
    // A status query: on line, paper present, drawer closed.
    if (command[0] == 0x10) answer = std::string(1, '\x12');
    command.clear();
    return answer;
  }
};

EscPosPrinter::EscPosPrinter() : m_decoder(std::make_shared<Decoder>()) {
  auto decoder = m_decoder;
  m_line.Start([decoder](unsigned char byte) { return decoder->Feed(byte); });
}

std::vector<EscPosPrinter::Receipt> EscPosPrinter::Receipts() const {
  std::lock_guard<std::mutex> lock(m_decoder->mutex);
  std::vector<Receipt> receipts = m_decoder->receipts;
  if (receipts.back().text.trimmed().isEmpty()) receipts.pop_back();
  return receipts;
}

int EscPosPrinter::DrawerKicks() const {
  std::lock_guard<std::mutex> lock(m_decoder->mutex);
  return m_decoder->kicks;
}

namespace {

bool Pumped(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

}  // namespace

bool EscPosPrinter::WaitForReceipts(size_t count, int ms) const {
  return Pumped(
      [&] {
        size_t cut = 0;
        for (const Receipt& r : Receipts()) cut += r.cut;
        return cut >= count;
      },
      ms);
}

bool EscPosPrinter::WaitForKicks(int count, int ms) const {
  return Pumped([&] { return DrawerKicks() >= count; }, ms);
}

// --- the display --------------------------------------------------------------

struct CustomerDisplay::Screen {
  std::mutex mutex;
  QString lines[2] = {QString(kColumns, u' '), QString(kColumns, u' ')};
  int row = 0, column = 0;
  std::vector<QStringList> screens;  // each text, ended by the clear after it

  QStringList Rows() const {
    QStringList shown;
    for (const QString& line : lines) {
      QString text = line;
      while (text.endsWith(u' ')) text.chop(1);
      shown << text;
    }
    return shown;
  }

  std::string command;  // an escape sequence being read: ESC @, ESC t n, US E n
  void Feed(unsigned char byte) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!command.empty()) {
      command += static_cast<char>(byte);
      const bool done = command.size() == 3 || (command[0] == 0x1B && command[1] == '@');
      if (done) command.clear();
      return;
    }
    if (byte == 0x1B || byte == 0x1F) {
      command = std::string(1, static_cast<char>(byte));
    } else if (byte == 0x0C) {
      if (!Rows().join(QString()).isEmpty()) screens.push_back(Rows());
      lines[0] = lines[1] = QString(kColumns, u' ');
      row = column = 0;
    } else if (byte == '\n') {
      row = 1;
    } else if (byte == '\r') {
      column = 0;
    } else if (byte >= 0x20) {
      if (column >= kColumns) {
        if (row == 1) return;  // the end of the last line: nothing more shows
        row = 1;
        column = 0;
      }
      lines[row][column++] = Glyph(byte);
    }
  }
};

CustomerDisplay::CustomerDisplay() : m_screen(std::make_shared<Screen>()) {
  auto screen = m_screen;
  m_line.Start([screen](unsigned char byte) {
    screen->Feed(byte);
    return std::string();
  });
}

QStringList CustomerDisplay::Shown() const {
  std::lock_guard<std::mutex> lock(m_screen->mutex);
  return m_screen->Rows();
}

std::vector<QStringList> CustomerDisplay::Screens() const {
  std::lock_guard<std::mutex> lock(m_screen->mutex);
  std::vector<QStringList> screens = m_screen->screens;
  if (!m_screen->Rows().join(QString()).isEmpty()) screens.push_back(m_screen->Rows());
  return screens;
}

bool CustomerDisplay::WaitFor(const std::function<bool(const QStringList&)>& shown, int ms) const {
  return Pumped([&] { return shown(Shown()); }, ms);
}

// --- the payment terminal -------------------------------------------------------

namespace {

// The terminal's answer: its result, then the fields the register does
// not read, then ETX.
std::string Answer(char result) { return AnswerFrame(std::string("00") + result + std::string(22, ' ') + "\x03"); }

}  // namespace

PaymentTerminal::PaymentTerminal(const std::string& results) {
  std::vector<TerminalScript> scripts;
  for (char result : results) scripts.push_back({true, true, Answer(result), 0});
  m_line.Start(TerminalResponder(scripts));
}

int PaymentTerminal::Requests() const {
  // Each request opens with ENQ; the register sends no other outside its
  // frames (STX ... ETX, then the check byte), whose bytes may read ENQ.
  int n = 0;
  bool trame = false, controle = false;
  for (char c : m_line.Received()) {
    if (controle)
      controle = false;
    else if (trame)
      trame = c != '\x03', controle = !trame;
    else if (c == '\x02')
      trame = true;
    else
      n += c == '\x05';
  }
  return n;
}

// --- the scale --------------------------------------------------------------------

Scale::Scale(double weight) : m_weight(weight) {
  m_server.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
    while (QTcpSocket* peer = m_server.nextPendingConnection()) {
      QObject::connect(peer, &QTcpSocket::readyRead, [this, peer] {
        m_pending += peer->readAll();
        for (int end; (end = m_pending.indexOf("\r\n")) >= 0;) {
          const QByteArray command = m_pending.left(end);
          m_pending.remove(0, end + 2);
          // A weighing ("EPLCMD019" or "020"): the weight in its field.
          if (command.startsWith("EPLCMD019") || command.startsWith("EPLCMD020")) {
            ++m_weighings;
            peer->write("EPLCMD0" + QByteArray::number(m_weight, 'f', 3).rightJustified(6, '0') + "OK000\r\n");
          } else {
            peer->write("OK\r\n");
          }
        }
      });
    }
  });
}

// --- the configuration --------------------------------------------------------------

TillDevices::TillDevices(const EscPosPrinter& printer, const CustomerDisplay& display, const PaymentTerminal& terminal)
    : m_printer(printer.Line()), m_display(display.Line()), m_terminal(terminal.Line()) {
  m_lines = std::make_unique<SimulatedLines>(std::vector<std::string>{m_printer, m_display, m_terminal});
  CDevicesConfiguration devices(true);
  std::filesystem::create_directories(std::filesystem::path(devices.GetPath().GetString()).parent_path());
  auto port = [&](const std::string& line, const char* variable, const char* value) {
    devices.SetVariable("Ports COM", line.c_str(), variable, EVariant(Chaine(value)));
  };
  for (const std::string& line : {m_printer, m_display, m_terminal}) {
    const char* settings[][2] = {{"BaudRate", "9600"}, {"Bits", "8"}, {"Parity", "0"}, {"StopBit", "0"}, {"HandShake", "0"}};
    for (const auto& setting : settings) port(line, setting[0], setting[1]);
  }
  // The terminal's waits, short: the simulator answers at once.
  const char* waits[][2] = {{"TIMEOUT_PH1_ACK", "1000"}, {"TIMEOUT_PH1_ACK_BUFFER", "1000"},
                            {"TIMEOUT_PH2_STX", "1000"}, {"TIMEOUT_PH2_DATA", "500"},
                            {"TIMEOUT_PH2_LRC", "500"},  {"TIMEOUT_PH2_VID_BUFFER", "100"},
                            {"TIMEOUT_PH2_ATTENTE_UTIL", "3000"}};
  for (const auto& wait : waits) port(m_terminal, wait[0], wait[1]);
  const std::pair<int64_t, std::pair<std::string, const char*>> roles[] = {
      {kSerialPrinter, {m_printer, kPrinterDriver}},
      {kSerialDrawer, {m_printer, kDrawerDriver}},
      {kSerialDisplay, {m_display, kDisplayDriver}},
      {kSerialTerminal, {m_terminal, kTerminalDriver}}};
  for (const auto& [type, role] : roles) {
    devices.SetDeviceVariable(type, role.first.c_str(), "DeviceName", EVariant(Chaine(role.first.c_str())));
    devices.SetDeviceVariable(type, role.first.c_str(), "DeviceType", EVariant(type));
    devices.SetDeviceVariable(type, role.first.c_str(), "Driver", EVariant(Chaine(role.second)));
  }
  m_saved = devices.Save();
}

TillDevices::~TillDevices() = default;

std::string TillDevices::PrinterKey() const { return KeyOf(kSerialPrinter, m_printer); }
std::string TillDevices::DrawerKey() const { return KeyOf(kSerialDrawer, m_printer); }
std::string TillDevices::DisplayKey() const { return KeyOf(kSerialDisplay, m_display); }
std::string TillDevices::TerminalKey() const { return KeyOf(kSerialTerminal, m_terminal); }

}  // namespace till_simulators
