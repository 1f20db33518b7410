#pragma once
// Small framework controls of the forms:
// - GStatic: a static text that can take the title font (Verdana 18,
//   extra bold) or a bold one;
// - GURLButton: a link button opening its address with the desktop's
//   opener, which opens addresses and documents but never starts a
//   program; the click still reaches the parent's handlers;
// - GEditTime, GFileNameEdit: edits whose button asks the parent window
//   (message 2128: wParam the control number, lParam the control) to pick a
//   time or a file name;
// - GComboBox: the data-bound combo of the forms and grid cells, taking a
//   selection left unrecorded when the focus goes.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/Chaine.h"
#include "framework/orvasse/controls/EComboBox.h"

class QAction;

class GStatic : public QLabel {
 public:
  GStatic(int id, QWidget* parent);
  void SetTitleFont();
  void SetBoldFont();
};

class GURLButton : public QPushButton {
 public:
  GURLButton(int id, QWidget* parent);
  void SetURL(const Chaine& url) { m_url = url; }
  const Chaine& GetURL() const { return m_url; }
  // The desktop opener's code of the last click: above 32 when opened,
  // else why not (5: a program, refused); 0 before any click.
  int GetLastResult() const { return m_result; }

 private:
  Chaine m_url;
  int m_result = 0;
};

// An edit with a button that asks the parent window what to do.
class GEditButton : public QLineEdit {
 public:
  enum { WM_CALL_FUNCTION = 2128 };
  GEditButton(int id, QWidget* parent, int image);
  // The button: message 2128 to the parent.
  void CallFunction();
  QAction* GetButton() const { return m_button; }
  int GetImage() const { return m_image; }

 private:
  QAction* m_button;
  int m_image;
};

class GEditTime : public GEditButton {
 public:
  enum { kImage = 4784 };
  GEditTime(int id, QWidget* parent) : GEditButton(id, parent, kImage) {}
};

class GFileNameEdit : public GEditButton {
 public:
  enum { kImage = 4736 };
  GFileNameEdit(int id, QWidget* parent) : GEditButton(id, parent, kImage) {}
};

class GComboBox : public EComboBox {
 public:
  enum { WM_CELL_LEFT_GRID = 2131 };
  GComboBox(int id, QWidget* parent) : EComboBox(id, parent) {}

  // As a grid's cell editor (SetInGrid), leaving the grid tells the grid.
  void SetInGrid(bool inGrid) { m_inGrid = inGrid; }
  bool IsInGrid() const { return m_inGrid; }
  // The focus goes to `focus`: the grid is told when left, and a selection
  // other than the one recorded becomes the value.
  void OnKillFocus(QWidget* focus);

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool m_inGrid = false;
};
