#include "ui/controls/CRichEditCtrlMajTextePiece.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "framework/orvasse/controls/ERtfDocument.h"
#include "framework/qt/QtText.h"

namespace {
constexpr int kPolice = 57696;
}  // namespace

const std::vector<int>& CRichEditCtrlMajTextePiece::MenuCommands() {
  static const std::vector<int> kCommands = {ID_CUT,        ID_COPY,         ID_PASTE,         ID_SELECT_ALL, ID_BOLD,
                                             ID_ITALIC,     ID_UNDERLINE,    ID_ALIGN_LEFT,    ID_ALIGN_CENTER,
                                             ID_ALIGN_RIGHT, kPolice,        ID_TEXT_COLOR};
  return kCommands;
}

const char* CRichEditCtrlMajTextePiece::CommandText(int id) {
  switch (id) {
    case ID_CUT: return "&Couper\tCtrl+X";
    case ID_COPY: return "Co&pier\tCtrl+C";
    case ID_PASTE: return "C&oller\tCtrl+V";
    case ID_SELECT_ALL: return "&Sélectionner tout";
    case ID_BOLD: return "&Gras";
    case ID_ITALIC: return "&Italique";
    case ID_UNDERLINE: return "&Souligné";
    case ID_ALIGN_LEFT: return "Texte cadré à ga&uche";
    case ID_ALIGN_CENTER: return "Te&xte centré";
    case ID_ALIGN_RIGHT: return "Texte cadré à &droite";
    case kPolice: return "Po&lice";
    case ID_TEXT_COLOR: return "Couleur du &Texte";
    default: return "";
  }
}

CRichEditCtrlMajTextePiece::CRichEditCtrlMajTextePiece(QWidget* parent) : ERichEditCtrl(parent) {
  setReadOnly(true);
}

void CRichEditCtrlMajTextePiece::SetEditable(bool editable) {
  m_editable = editable;
  setReadOnly(!editable);
  // A read-only text can still be selected and copied.
  if (!editable) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QMenu* CRichEditCtrlMajTextePiece::CreateMenu4611() {
  auto* menu = new QMenu(this);
  const bool selection = textCursor().hasSelection();
  for (int id : MenuCommands()) {
    if (id == ID_BOLD || id == ID_ALIGN_LEFT || id == kPolice) menu->addSeparator();
    QAction* action = menu->addAction(ToQString(Chaine(CommandText(id))));
    action->setData(id);
    // The selection's effects and its paragraph's alignment checked, the
    // clipboard's commands as the selection and the clipboard allow.
    OnUpdateCommand(action);
    if (!m_editable)
      action->setEnabled(id == ID_COPY && selection);
    else if (id == ID_SELECT_ALL)
      action->setEnabled(true);
    connect(action, &QAction::triggered, this, [this, id] {
      if (m_target) m_target(id);
    });
  }
  return menu;
}

void CRichEditCtrlMajTextePiece::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateMenu4611();
  menu->exec(event->globalPos());
  delete menu;
}

bool CRichEditCtrlMajTextePiece::canInsertFromMimeData(const QMimeData* source) const {
  return source && (source->hasText() || source->hasFormat(QStringLiteral("text/rtf")) ||
                    source->hasFormat(QStringLiteral("application/rtf")));
}

void CRichEditCtrlMajTextePiece::insertFromMimeData(const QMimeData* source) {
  if (!source || isReadOnly()) return;
  for (const char* format : {"text/rtf", "application/rtf"}) {
    const QByteArray bytes = source->data(QString::fromLatin1(format));
    if (bytes.isEmpty()) continue;
    QTextDocument lu;
    lu.setDefaultFont(document()->defaultFont());
    RtfVersDocument(Chaine(bytes.constData(), static_cast<int>(bytes.size())), lu);
    if (lu.isEmpty()) continue;
    textCursor().insertFragment(QTextDocumentFragment(&lu));
    return;
  }
  if (source->hasText()) textCursor().insertText(source->text());
}
