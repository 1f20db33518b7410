#pragma once
// The rich-text fields of the forms.
//
// CAutoRichEditCtrl: a rich edit whose whole content is exchanged as an RTF
// document (ERtfDocument: the text with its bold, italic, underline,
// colour, size and alignment). An empty control gives the RTF of an empty
// document.
//
// ERichEditCtrl: the control the forms place: Arial 9 points, the
// formatting commands of the format toolbar (bold, italic, underline,
// alignment, text colour) and clipboard commands, a change reported to the
// owner window with message 2125, the keys a form handles (Escape, Page Up,
// Page Down, F2) handed to the owner. While at least one lives, the
// formatting commands are available.
#include <QTextEdit>

#include "base/Chaine.h"

class QAction;
class QMenu;

class CAutoRichEditCtrl : public QTextEdit {
 public:
  explicit CAutoRichEditCtrl(QWidget* parent = nullptr);

  Chaine GetRTF() const;
  // Replaces the content; an empty text empties the control.
  void SetRTF(const Chaine& rtf);
};

class ERichEditCtrl : public CAutoRichEditCtrl {
 public:
  // Commands and the messages to the owner.
  enum {
    ID_BOLD = 19028, ID_ITALIC = 19029, ID_UNDERLINE = 19031,
    ID_ALIGN_LEFT = 19032, ID_ALIGN_RIGHT = 19033, ID_ALIGN_CENTER = 19034,
    ID_TEXT_COLOR = 19035,
    ID_CUT = 57635, ID_COPY = 57634, ID_PASTE = 57637, ID_SELECT_ALL = 57642,
    WM_CONTROL_MODIFIED = 2125,
  };

  explicit ERichEditCtrl(QWidget* parent = nullptr);
  ~ERichEditCtrl() override;

  // True while an ERichEditCtrl exists in the process.
  static bool IsFormattingAvailable();

  // Runs command `id`; false when the control has no such command.
  bool OnCommand(int id);
  // Enabled and checked state of the command `action` carries (its data
  // holds the number); partly set attributes show as not checked.
  void OnUpdateCommand(QAction* action) const;
  // 1 set over the whole selection, 0 nowhere, -1 mixed.
  int GetAttributeState(int id) const;

  void SetTextColor(const QColor& color) { m_textColor = color; }

  // The context menu with every command's state; the caller owns it.
  QMenu* CreateContextMenu();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ToggleAttribute(int id);
  void SetAlignment(Qt::Alignment alignment);
  void NotifyOwner();

  QColor m_textColor{255, 0, 0};
  bool m_firstFocus = true;
};
