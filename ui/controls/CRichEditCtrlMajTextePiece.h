#pragma once
// CRichEditCtrlMajTextePiece: the rich edits of the footer-text dialog. A
// right click shows the dialog's menu (4611) with the selection's
// character effects and alignment checked, and greyed: in the read-only
// edit everything but copying, and copying too without a selection; in the
// editable one cutting and copying without a selection and pasting when
// nothing can be pasted. Its commands go to the dialog. What is pasted
// comes in as plain text, or as RTF through the bounded RTF reader.
#include "framework/orvasse/controls/ERichEditCtrl.h"

#include <functional>

class CRichEditCtrlMajTextePiece : public ERichEditCtrl {
 public:
  // The items of menu 4611, in its order.
  static const std::vector<int>& MenuCommands();
  // The item's text, as the menu shows it.
  static const char* CommandText(int id);

  explicit CRichEditCtrlMajTextePiece(QWidget* parent = nullptr);

  void SetEditable(bool editable);
  bool IsEditable() const { return m_editable; }
  // Where the menu's commands go.
  void SetCommandTarget(std::function<void(int)> target) { m_target = std::move(target); }

  // The menu a right click shows; the caller owns it.
  QMenu* CreateMenu4611();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  bool m_editable = false;
  std::function<void(int)> m_target;
};
