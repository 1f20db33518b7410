#pragma once
// The logical printers of the program. The application declares them at
// start-up by id and name; each is mapped to a CUPS queue (none: the
// system's default printer), kept in the settings under "Imprimantes".
#include <vector>

#include "base/Chaine.h"

class QWidget;

class EPrinter {
 public:
  EPrinter(int id, const Chaine& name) : m_id(id), m_name(name) {}
  int GetId() const { return m_id; }
  // The name the user knows the printer by.
  const Chaine& GetDisplayName() const { return m_name; }
  // The CUPS queue it prints to; the default printer's when none is set.
  Chaine GetDeviceName() const;

 private:
  int m_id;
  Chaine m_name;
};

class ZelkPrn {
 public:
  // Printer ids.
  enum {
    kPrinterDefault = 0,
    kPrinterFax = 2,
    kPrinterPdf = 4,
    kPrinterDelivery = 10,
    kPrinterInvoice = 11,
    kPrinterQuote = 12,
    kPrinterOrder = 13,
    kPrinterLabels = 14,
  };
  // Options: 2 asks for the printer before each print.
  enum { kOptionAskPrinter = 2 };

  static void DeclarePrinter(int id, const Chaine& name);
  static bool HasOption(int option);
  static void SetOption(int option, bool on);
  // Checks the queues of printer `id` (-1: all): a queue that no longer
  // exists is forgotten, so that the printer goes to the default one. With
  // a window, the user chooses the queue of a printer (`id` not -1) in the
  // print dialog. The number of printers checked; 0 when cancelled.
  static int SetupPrinters(int id, QWidget* window);
  // The printers' set-up the user opens: after the check above, each
  // declared printer but the PDF converter with its queue, one of the print
  // system's or the default printer ("ctlQueue<id>" combos). OK keeps the
  // choices; 1 then, 0 when cancelled (nothing changed).
  static int ShowSetup(QWidget* parent);
  // At start-up: with `restore`, the queues kept for the printers are
  // checked against the print system's (a queue it no longer has is
  // forgotten, the printer going to the default one); without, the queues
  // kept are not used in this session (those chosen in it are).
  static void RestorePrinterList(bool restore);
  static std::vector<int> GetPrintersID();
  // The declared printer `id`; null when none.
  static EPrinter* GetEPrinter(int id);
  // The queue of printer `id`: the one set, else the default printer's
  // (empty when the system has none, and always for the PDF converter).
  static Chaine GetDeviceName(int id);
  static void SetDeviceName(int id, const Chaine& queue);
};

class PrnControl {
 public:
  // False while a print job runs.
  static bool CanCloseFolder();
  static bool CanCloseApp();
};
