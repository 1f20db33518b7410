#pragma once
// The test of a serial printer: prints the application's title on the
// station chosen ("Ticket", "Bande de contrôle" or "Facturette"; those the
// printer lacks are disabled).
#include <QDialog>

class QButtonGroup;
class CCOMPrinter;

class CTestCOMPrinter : public QDialog {
 public:
  explicit CTestCOMPrinter(CCOMPrinter* printer, QWidget* parent = nullptr);
  ~CTestCOMPrinter() override;

  // The station of the chosen radio button: 1 receipt, 2 journal, 4 slip.
  int SelectedStation() const;

 private:
  void OnTest();

  CCOMPrinter* m_printer;
  QButtonGroup* m_stations = nullptr;
};
