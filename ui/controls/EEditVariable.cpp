#include "ui/controls/EEditVariable.h"

#include <algorithm>

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QStyle>

#include "base/Chaine.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/qt/StandardIcons.h"
#include "framework/yelbrin/EIxIndex.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/IListHost.h"

namespace {
// Dictionary flag of a variable kept in capitals.
constexpr uint32_t kFlagUpperCase = 2048;
}  // namespace

EEditVariable::EEditVariable(int id, QWidget* parent)
    : QWidget(parent), m_text(new EEdit(kText, this)), m_check(new QCheckBox(this)), m_date(new CDateEdit(kDate, this)) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  m_searchButton = ERegValue(ERegKey("Settings"), "Désactiver la recherche automatique").Get(0u) != 0;
  m_check->setObjectName(QStringLiteral("ctl%1").arg(kCheck));
  m_check->setText(ToQString(Chaine("Vrai")));
  EDate today;
  today.Today();
  m_date->SetDate(today);
  m_button = m_text->addAction(StandardIcon(this, QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
  m_button->setVisible(m_searchButton);
  connect(m_button, &QAction::triggered, this, [this] { SendWindowMessage(parentWidget(), WM_SEARCH_NOW); });
  connect(m_text, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!m_upperCase || text == text.toUpper()) return;
    const int cursor = m_text->cursorPosition();
    m_text->setText(text.toUpper());
    m_text->setCursorPosition(cursor);
  });
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* editor : {static_cast<QWidget*>(m_text), static_cast<QWidget*>(m_check), static_cast<QWidget*>(m_date)}) {
    layout->addWidget(editor);
    editor->installEventFilter(this);
  }
  m_check->hide();
  m_date->hide();
}

void EEditVariable::ShowEditor(QWidget* editor, bool show) {
  const int slot = editor == m_text ? 0 : editor == m_check ? 1 : 2;
  editor->setVisible(show);
  if (m_items[slot]) m_items[slot]->setVisible(show);
}

void EEditVariable::AdaptToIndex(const EIxIndex* index, int position, const DRubricTable* table) {
  if (!index || index->Count() == 0 || !table) return;
  if (position >= index->Count()) position = 0;
  const DVariable* variable = table->FindVariable(index->GetField(position));
  if (!variable) return;
  m_type = variable->GetType();
  m_text->clear();
  QString allowed;
  switch (m_type) {
    case 2: case 12: case 20: case 23: case 29: allowed = QStringLiteral("[-+]?[0-9 ]*[.,]?[0-9]*"); break;
    case 1: case 13: case 15: case 22: case 26: allowed = QStringLiteral("[-+]?[0-9]*"); break;
    case 14: case 16: case 18: case 27: allowed = QStringLiteral("[0-9]*"); break;
    case 5: allowed = QStringLiteral("[0-9:]*"); break;
    default: break;
  }
  QWidget* active = m_type == 4 ? static_cast<QWidget*>(m_date)
                  : m_type == 19 ? static_cast<QWidget*>(m_check)
                                 : static_cast<QWidget*>(m_text);
  m_upperCase = false;
  if (active == m_text) {
    // Only what changes is reshaped: a change of sort between two text
    // fields keeps the editor as it is.
    if (allowed != m_allowed || !m_text->validator() != allowed.isEmpty()) {
      m_text->setValidator(allowed.isEmpty() ? nullptr
                                             : new QRegularExpressionValidator(QRegularExpression(allowed), m_text));
      m_allowed = allowed;
    }
    m_upperCase = (variable->GetFlags() & kFlagUpperCase) != 0;
    // As many characters as the field's control takes, at most 40.
    int size = std::min(variable->GetControlSize(nullptr), 40);
    if (size <= 0) {
      if (m_type == 0 || m_type == 7 || m_type == 9)
        size = (variable->GetSize() > 0 ? variable->GetSize() : 40) - 2;
      else
        size = m_type == 28 ? 32 : 15;
    }
    if (m_text->maxLength() != size) m_text->setMaxLength(size);
  }
  if (active != m_active) {
    for (QWidget* editor : {static_cast<QWidget*>(m_text), static_cast<QWidget*>(m_check), static_cast<QWidget*>(m_date)})
      if (editor != active) ShowEditor(editor, false);
    m_active = active;
  }
  ShowEditor(m_active, true);
}

QVariant EEditVariable::GetValue() const {
  if (m_active == m_text) return m_text->text();
  if (m_active == m_check) return m_check->isChecked() ? 1u : 0u;
  if (m_active == m_date) {
    // An emptied date is no date, not the editor's lowest day.
    const EDate date = m_date->GetDate();
    if (date.IsEmpty()) return QString();
    return QDate(date.GetYear(), date.GetMonth(), date.GetDay()).toString(Qt::ISODate);
  }
  return 0;
}

void EEditVariable::SetValue(const QVariant& value) {
  if (m_active == m_text) {
    m_text->setText(m_upperCase ? value.toString().toUpper() : value.toString());
  } else if (m_active == m_check) {
    m_check->setChecked(value.toBool());
  } else if (m_active == m_date) {
    QDate date = value.typeId() == QMetaType::QDate ? value.toDate() : QDate::fromString(value.toString(), Qt::ISODate);
    m_date->SetDate(date.isValid() ? EDate(date.year(), date.month(), date.day()) : EDate());
  }
}

bool EEditVariable::IsEmpty() const { return !m_active || (m_active == m_text && m_text->text().isEmpty()); }

void EEditVariable::SetFocus() {
  if (!m_active) return;
  // From elsewhere: another widget of its window had the focus. A window
  // in the background keeps its own focus widget, which has the focus back
  // with the window.
  const bool fromElsewhere = !m_active->hasFocus() && m_active->window()->focusWidget() != m_active;
  m_active->setFocus();
  if (fromElsewhere) SelectAll();
}

void EEditVariable::SelectAll() {
  if (m_active != m_text) return;
  m_text->selectAll();
}

void EEditVariable::TypeChar(QChar character) {
  if (!m_active) return;
  if (m_active == m_text) {
    if (m_typing)
      m_text->end(false);
    else
      m_text->clear();
  }
  const int key = character == QLatin1Char(' ') ? int(Qt::Key_Space) : int(character.toUpper().unicode());
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(character));
  QCoreApplication::sendEvent(m_active, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(character));
  QCoreApplication::sendEvent(m_active, &release);
  m_typing = true;
}

bool EEditVariable::IsReturnValidating() const { return !(m_searchButton && m_active == m_text); }

void EEditVariable::SetTaskPanelItems(QWidget* text, QWidget* check, QWidget* date) {
  m_items[0] = text;
  m_items[1] = check;
  m_items[2] = date;
}

bool EEditVariable::AddToLayout(QBoxLayout* layout) {
  if (!layout || !layout->parentWidget() || m_items[0] || m_items[1] || m_items[2]) return false;
  int at = layout->count();
  for (int i = 0; i < layout->count(); ++i) {
    QWidget* widget = layout->itemAt(i)->widget();
    if (widget && GetControlId(widget) == kSortComboId) {
      layout->setAlignment(widget, Qt::AlignTop);
      at = i + 1;
      break;
    }
  }
  layout->insertWidget(at, this, 1, Qt::AlignTop);
  return true;
}

bool EEditVariable::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == m_text || watched == m_check || watched == m_date)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (RouteKey(static_cast<QWidget*>(watched), key->key(), key->modifiers())) return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool EEditVariable::RouteKey(QWidget* editor, int key, Qt::KeyboardModifiers modifiers) {
  switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape: case Qt::Key_PageUp: case Qt::Key_PageDown:
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Insert: break;
    default: return false;
  }
  QWidget* parent = parentWidget();
  auto* host = dynamic_cast<IListHost*>(parent);
  if (!host) return true;
  const IListHost::Kind kind = host->GetListKind();
  QWidget* grid = host->GetListGrid();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (!IsReturnValidating()) {
      SendWindowMessage(parent, WM_SEARCH_NOW);
      return true;
    }
    parent->setFocus();
    if (kind == IListHost::browseView) {
      host->ChooseRecord();
    } else if (kind == IListHost::searchPanel) {
      QMetaObject::invokeMethod(parent, [host] { host->OnListCommand(kCommandEditRecord); }, Qt::QueuedConnection);
    } else {
      if (grid) grid->setFocus();
      QMetaObject::invokeMethod(parent, "accept", Qt::QueuedConnection);
    }
  } else if (key == Qt::Key_Escape) {
    parent->setFocus();
    if (kind == IListHost::browseView) {
      host->CloseFrame();
    } else if (kind == IListHost::searchPanel) {
      if (QWidget* view = host->GetActiveView()) QMetaObject::invokeMethod(view, "close", Qt::QueuedConnection);
    } else {
      QMetaObject::invokeMethod(parent, "close", Qt::QueuedConnection);
    }
  } else if (key == Qt::Key_Insert) {
    QMetaObject::invokeMethod(parent, [host] { host->OnListCommand(kCommandNewRecord); }, Qt::QueuedConnection);
  } else {
    if (editor == m_date && m_active == m_date) return key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    parent->setFocus();
    QWidget* target = kind == IListHost::searchPanel ? host->GetActiveView() : grid;
    if (!target) return true;
    if (kind != IListHost::searchPanel) target->setFocus();
    QKeyEvent copy(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &copy);
  }
  return true;
}
