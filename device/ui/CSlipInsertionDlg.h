#pragma once
// The wait for a slip document of a serial printer: every 250 ms the
// printer is asked whether a document is in its slip station
// ("DetecteCheque", and "DetecteFinCheque" when its driver has it); OK
// ("Imprimer") is enabled only while one is.
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;
class CCOMPrinter;

class CSlipInsertionDlg : public QDialog {
 public:
  static constexpr int kPeriodMs = 250;

  explicit CSlipInsertionDlg(CCOMPrinter* printer, QWidget* parent = nullptr);
  ~CSlipInsertionDlg() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnTick();

  CCOMPrinter* m_printer;
  QLabel* m_status = nullptr;
  QPushButton* m_ok = nullptr;
  QTimer* m_timer = nullptr;
};
