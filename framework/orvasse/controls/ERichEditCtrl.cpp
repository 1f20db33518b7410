#include "framework/orvasse/controls/ERichEditCtrl.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <atomic>

#include "framework/orvasse/controls/ERtfDocument.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"

namespace {

// Rich edits alive in the process: the formatting commands are available
// while one is.
std::atomic<int> g_richEdits{0};

bool HasAttribute(const QTextCharFormat& format, int id) {
  switch (id) {
    case ERichEditCtrl::ID_BOLD: return format.fontWeight() >= QFont::Bold;
    case ERichEditCtrl::ID_ITALIC: return format.fontItalic();
    default: return format.fontUnderline();
  }
}

}  // namespace

CAutoRichEditCtrl::CAutoRichEditCtrl(QWidget* parent) : QTextEdit(parent) { setAcceptRichText(true); }

Chaine CAutoRichEditCtrl::GetRTF() const { return DocumentVersRtf(*document()); }

void CAutoRichEditCtrl::SetRTF(const Chaine& rtf) {
  RtfVersDocument(rtf, *document());
  moveCursor(QTextCursor::Start);
}

ERichEditCtrl::ERichEditCtrl(QWidget* parent) : CAutoRichEditCtrl(parent) {
  ++g_richEdits;
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(9);
  setFont(font);
  document()->setDefaultFont(font);
}

ERichEditCtrl::~ERichEditCtrl() { --g_richEdits; }

bool ERichEditCtrl::IsFormattingAvailable() { return g_richEdits.load() > 0; }

void ERichEditCtrl::NotifyOwner() { PostWindowMessage(GetOwnerWindow(this), WM_CONTROL_MODIFIED, 0, 0); }

int ERichEditCtrl::GetAttributeState(int id) const {
  const QTextCursor selection = textCursor();
  if (!selection.hasSelection()) return HasAttribute(selection.charFormat(), id) ? 1 : 0;
  QTextCursor walk(document());
  bool any = false, all = true;
  for (int pos = selection.selectionStart(); pos < selection.selectionEnd(); ++pos) {
    walk.setPosition(pos + 1);  // the format of the character before the cursor
    const bool has = HasAttribute(walk.charFormat(), id);
    any = any || has;
    all = all && has;
  }
  return all ? 1 : any ? -1 : 0;
}

void ERichEditCtrl::ToggleAttribute(int id) {
  // A uniform attribute is inverted; a mixed one is set over the whole
  // selection.
  const bool set = GetAttributeState(id) != 1;
  QTextCharFormat format;
  switch (id) {
    case ID_BOLD: format.setFontWeight(set ? QFont::Bold : QFont::Normal); break;
    case ID_ITALIC: format.setFontItalic(set); break;
    default: format.setFontUnderline(set); break;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  mergeCurrentCharFormat(format);
  QApplication::restoreOverrideCursor();
  NotifyOwner();
}

void ERichEditCtrl::SetAlignment(Qt::Alignment alignment) {
  setAlignment(alignment);
  NotifyOwner();
}

bool ERichEditCtrl::OnCommand(int id) {
  switch (id) {
    case ID_CUT: cut(); break;
    case ID_COPY: copy(); break;
    case ID_PASTE: paste(); break;
    case ID_SELECT_ALL: selectAll(); break;
    case ID_BOLD:
    case ID_ITALIC:
    case ID_UNDERLINE: ToggleAttribute(id); break;
    case ID_ALIGN_LEFT: SetAlignment(Qt::AlignLeft); break;
    case ID_ALIGN_RIGHT: SetAlignment(Qt::AlignRight); break;
    case ID_ALIGN_CENTER: SetAlignment(Qt::AlignHCenter); break;
    case ID_TEXT_COLOR: {
      QTextCharFormat format;
      format.setForeground(m_textColor);
      mergeCurrentCharFormat(format);
      NotifyOwner();
      break;
    }
    default: return false;
  }
  return true;
}

void ERichEditCtrl::OnUpdateCommand(QAction* action) const {
  const int id = action->data().toInt();
  const bool selection = textCursor().hasSelection();
  switch (id) {
    case ID_CUT:
    case ID_COPY: action->setEnabled(selection); break;
    case ID_PASTE: action->setEnabled(canPaste()); break;
    case ID_SELECT_ALL: action->setEnabled(!selection); break;
    case ID_BOLD:
    case ID_ITALIC:
    case ID_UNDERLINE:
      action->setCheckable(true);
      action->setChecked(GetAttributeState(id) == 1);
      break;
    case ID_ALIGN_LEFT:
    case ID_ALIGN_RIGHT:
    case ID_ALIGN_CENTER: {
      const Qt::Alignment a = alignment() & Qt::AlignHorizontal_Mask;
      const Qt::Alignment want = id == ID_ALIGN_LEFT ? Qt::AlignLeft : id == ID_ALIGN_RIGHT ? Qt::AlignRight : Qt::AlignHCenter;
      action->setCheckable(true);
      action->setChecked(a == want || (id == ID_ALIGN_LEFT && a == Qt::AlignLeading));
      break;
    }
    default: break;
  }
}

QMenu* ERichEditCtrl::CreateContextMenu() {
  auto* menu = new QMenu(this);
  const struct {
    int id;
    const char* text;
  } items[] = {{ID_CUT, "&Couper\tCtrl+X"}, {ID_COPY, "Co&pier\tCtrl+C"}, {ID_PASTE, "C&oller\tCtrl+V"},
               {ID_SELECT_ALL, "&Sélectionner tout"}, {ID_TEXT_COLOR, "Couleur du &Texte"},
               {ID_BOLD, "&Gras"}, {ID_ITALIC, "&Italique"}, {ID_UNDERLINE, "&Souligné"},
               {ID_ALIGN_LEFT, "Texte cadré à ga&uche"}, {ID_ALIGN_CENTER, "Te&xte centré"},
               {ID_ALIGN_RIGHT, "Texte cadré à &droite"}};
  for (const auto& item : items) {
    QAction* action = menu->addAction(ToQString(Chaine(item.text)));
    action->setData(item.id);
    // Cut and copy are always offered, greyed when nothing is selected.
    if (item.id != ID_SELECT_ALL) OnUpdateCommand(action);
    connect(action, &QAction::triggered, this, [this, id = item.id] { OnCommand(id); });
  }
  return menu;
}

void ERichEditCtrl::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateContextMenu();
  menu->exec(event->globalPos());
  delete menu;
}

void ERichEditCtrl::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F2:
      // The form handles them.
      if (QWidget* owner = GetOwnerWindow(this))
        QApplication::postEvent(owner, new QKeyEvent(QEvent::KeyPress, event->key(), event->modifiers()));
      event->accept();
      return;
    default: break;
  }
  if (event->key() == Qt::Key_V && (event->modifiers() & Qt::ControlModifier)) {
    paste();
    event->accept();
    return;
  }
  if (event->key() != Qt::Key_V)
    PostWindowMessage(GetOwnerWindow(this), WM_CONTROL_MODIFIED, event->key(), 0);
  QTextEdit::keyPressEvent(event);
}

void ERichEditCtrl::focusInEvent(QFocusEvent* event) {
  QTextEdit::focusInEvent(event);
  if (m_firstFocus) {
    m_firstFocus = false;
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
  }
}
