#pragma once
// CDeviceCommandEditDlg: edits one command of a serial driver file: the
// bytes sent to the device and the optional test of its answer (how many
// bytes to read, which of them to test, with which mask). Byte values are
// written in hexadecimal or in decimal as the caller says; the boxes keep
// only the characters of that form. OK needs at least one byte. The name
// is shown in the caption and never changed. User-interface thread.
#include <QDialog>

#include "base/Chaine.h"

class QLineEdit;
class QPushButton;

// One command as the driver file editor lists it: five texts.
struct SCommandTexts {
  Chaine name;
  Chaine bytes;   // byte values separated by spaces
  Chaine toRead;  // answer bytes to read, decimal
  Chaine toTest;  // the answer byte tested (1 to toRead), decimal
  Chaine mask;    // the test mask
};

class CDeviceCommandEditDlg : public QDialog {
 public:
  enum { kIdToRead = 25013, kIdToTest = 25014, kIdBytes = 25015, kIdMask = 25016 };
  static constexpr int kMaxCount = 4;
  static constexpr int kMaxMask = 3;

  // `command` is changed only by OK.
  CDeviceCommandEditDlg(SCommandTexts& command, bool hexadecimal, QWidget* parent = nullptr);

  void accept() override;

  // `text` upper-cased and kept to the characters of the form: hexadecimal
  // digits or decimal digits, and spaces. `caret`, a position in `text`,
  // becomes the same place in the result.
  static Chaine FilterBytes(const Chaine& text, bool hexadecimal, int* caret = nullptr);

 private:
  void Filter(QLineEdit* edit);

  SCommandTexts& m_command;
  bool m_hexadecimal;
  QLineEdit* m_bytes;
  QLineEdit* m_toRead;
  QLineEdit* m_toTest;
  QLineEdit* m_mask;
  QPushButton* m_ok;
};
