#pragma once
// The devices of a till, simulated at the far end of their links: a receipt
// printer speaking ESC/POS and a customer display on pseudo-terminals, the
// payment terminal on a third one, and the weighing scale on a port of the
// loopback address. Each decodes what the register sends it into what a
// person would see (the receipt's text, the display's two lines) and
// answers as the device does. TillDevices writes the workstation's device
// configuration for them, as a user sets it up in the configuration
// windows.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/device/SerialSimulator.h"

namespace till_simulators {

// The text of bytes in code page 850 (the page the printer and display
// drivers select), as Unicode.
QString FromPage850(const std::string& bytes);

// A receipt printer: what it printed, receipt by receipt (a cut ends one),
// and the drawer kicks it passed on to the drawer wired to it.
class EscPosPrinter {
 public:
  struct Receipt {
    QString text;      // the printed lines, "\n" after each
    bool cut = false;  // ended by a cut
  };
  EscPosPrinter();
  const std::string& Line() const { return m_line.Slave(); }
  // The receipts cut so far, and the one being printed when it has text.
  std::vector<Receipt> Receipts() const;
  int DrawerKicks() const;
  // Waits up to `ms` for `count` cut receipts; whether they came.
  bool WaitForReceipts(size_t count, int ms) const;
  bool WaitForKicks(int count, int ms) const;

 private:
  struct Decoder;
  SerialSimulator m_line;
  std::shared_ptr<Decoder> m_decoder;
};

// A customer display of two lines of 20 characters: a form feed clears it
// and brings the cursor home, a line feed goes to the second line, a
// carriage return to the line's start.
class CustomerDisplay {
 public:
  static constexpr int kColumns = 20;
  CustomerDisplay();
  const std::string& Line() const { return m_line.Slave(); }
  // The two lines shown, blanks at their ends dropped.
  QStringList Shown() const;
  // The two lines of each text shown so far, in their order: a clear ends
  // one (texts that showed nothing left out).
  std::vector<QStringList> Screens() const;
  // Every byte received, for failure messages.
  std::string Received() const { return m_line.Received(); }
  // Waits up to `ms`, running the event loop, until `shown` holds for the
  // lines shown; whether it came.
  bool WaitFor(const std::function<bool(const QStringList&)>& shown, int ms) const;

 private:
  struct Screen;
  SerialSimulator m_line;
  std::shared_ptr<Screen> m_screen;
};

// The payment terminal: answers each payment with the next of `results`
// ('1' approved, '4' refused by the bank...); the last one for every
// payment after it.
class PaymentTerminal {
 public:
  explicit PaymentTerminal(const std::string& results);
  const std::string& Line() const { return m_line.Slave(); }
  // How many payment requests it received.
  int Requests() const;

 private:
  SerialSimulator m_line;
};

// The weighing scale's program, on a port of the loopback address: each
// weighing is answered with `weight` (kg); the other commands with OK.
class Scale {
 public:
  explicit Scale(double weight);
  quint16 Port() const { return m_server.serverPort(); }
  int Weighings() const { return m_weighings; }

 private:
  QTcpServer m_server;
  QByteArray m_pending;
  double m_weight;
  int m_weighings = 0;
};

// The device configuration of the workstation for these simulators, in
// the configuration file the register reads, with the driver files that
// come with the program for the printer, the drawer on the printer's line,
// the display and the terminal; the lines listed as the machine's serial
// lines while the object lives. The register's roles then name them by the
// keys below.
class TillDevices {
 public:
  TillDevices(const EscPosPrinter& printer, const CustomerDisplay& display, const PaymentTerminal& terminal);
  ~TillDevices();
  bool Saved() const { return m_saved; }
  // "type#line" of each role.
  std::string PrinterKey() const;
  std::string DrawerKey() const;
  std::string DisplayKey() const;
  std::string TerminalKey() const;

 private:
  std::string m_printer, m_display, m_terminal;
  std::unique_ptr<SimulatedLines> m_lines;
  bool m_saved = false;
};

}  // namespace till_simulators
