#pragma once
// EMessageBoxBT: the message box that warns that some articles are out of
// stock when a document is turned into another type, and asks whether to
// go on. When the company works with the depot-stock option it carries a
// check box asking whether the quantities should then follow the stock of
// the depots; that state is remembered in the value "GenerateBT" of the
// key "Settings", read when the box opens and written only on Yes.
// Window thread.
#include <QMessageBox>

#include "base/Chaine.h"

class QCheckBox;

class EMessageBoxBT : public QMessageBox {
 public:
  enum { IDD = 4793, ctlGenerateBT = 28149 };
  // Message-box types: Yes and No buttons, exclamation icon, the second
  // button by default (the caller's type 308).
  enum : unsigned { mbYesNo = 0x4, mbIconExclamation = 0x30, mbDefButton2 = 0x100 };

  explicit EMessageBoxBT(QWidget* parent);
  // The box with its check box whatever the company's option, opening with
  // `state`: the caller keeps the state, the box reads and writes nothing.
  EMessageBoxBT(QWidget* parent, bool state);

  // Caption, text, detail text and type, as the caller fills them.
  void SetCaption(const Chaine& caption);
  void SetText(const Chaine& text);
  void SetDetail(const Chaine& detail);
  void SetType(unsigned type);

  // The state of the check box after the box closed; false without it.
  bool GetState() const { return m_state; }
  // The check box; null without the depot-stock option.
  QCheckBox* GetCheckBox() const { return m_check; }
  // The help id of the box: the template of the depot-stock box, or 0.
  unsigned GetHelpId() const { return m_helpId; }

  // The remembered state of the box ("GenerateBT" under "Settings").
  static bool ReadStockWarningState();
  static bool WriteStockWarningState(bool state);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void AddCheckBox();

  QCheckBox* m_check = nullptr;
  bool m_remember = true;
  bool m_state = false;
  bool m_initialised = false;
  unsigned m_helpId = 0;
};
