#include "ui/browse/CSearchPanel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "framework/ketrine/DRubric.h"
#include "ui/browse/CBrowseDlg.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/EMDIChildWnd.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "framework/yelbrin/EIxIndex.h"

namespace {

constexpr const char* kValeurGroupe = "Panneau de recherche";

// Tab and Escape of a control in the panel or one of its pages: Tab gives
// the focus to the list's grid, Escape closes the list's window.
bool ToucheListe(QWidget* view, QKeyEvent* key) {
  if (!view) return false;
  if (key->key() == Qt::Key_Tab) {
    SendWindowMessage(view, CSearchPanel::WM_FOCUS_GRID, 0, 0);
    return true;
  }
  if (key->key() == Qt::Key_Escape) {
    // The list's window: its document sub-window, else the window it
    // lies in (the register's list of tickets is a dialog).
    if (QWidget* frame = DocumentFrameOf(view)) QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
    return true;
  }
  return false;
}

}  // namespace

CSearchPanel::CSearchPanel(QWidget* parent) : QWidget(parent) {
  m_layout = new QVBoxLayout(this);
  m_layout->setContentsMargins(4, 4, 4, 4);
  m_layout->addStretch(1);
}

CSearchPanel::~CSearchPanel() = default;

void CSearchPanel::SetFilterStorage(std::unique_ptr<CFilterTableStorage> storage) { m_filters = std::move(storage); }

void CSearchPanel::SetSearchIndex(std::unique_ptr<EIxIndex> index) { m_index = std::move(index); }

CSearchPanel::Group* CSearchPanel::AddGroup(int id, const Chaine& caption) {
  auto group = std::make_unique<Group>();
  group->id = id;
  group->header = new QToolButton(this);
  group->header->setObjectName(QStringLiteral("group%1").arg(id));
  group->header->setText(ToQString(caption));
  group->header->setToolButtonStyle(Qt::ToolButtonTextOnly);
  group->header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  group->header->setCheckable(true);
  group->body = new QWidget(this);
  group->items = new QVBoxLayout(group->body);
  group->items->setContentsMargins(0, 0, 0, 0);
  group->body->setVisible(false);
  Group* g = group.get();
  connect(group->header, &QToolButton::clicked, this, [this, g] { SetExpanded(g, !g->expanded); });
  const int at = m_layout->count() - 1;  // before the stretch
  m_layout->insertWidget(at, group->header);
  m_layout->insertWidget(at + 1, group->body);
  m_groups.push_back(std::move(group));
  return g;
}

CSearchPanel::Group* CSearchPanel::FindGroup(int id) {
  for (const auto& group : m_groups)
    if (group->id == id) return group.get();
  return nullptr;
}

void CSearchPanel::AddControlItem(int groupId, QWidget* control) {
  Group* group = FindGroup(groupId);
  if (!group || !control) return;
  control->setParent(group->body);
  group->items->addWidget(control);
  control->installEventFilter(this);
  for (QWidget* child : control->findChildren<QWidget*>()) child->installEventFilter(this);
}

void CSearchPanel::SetExpanded(Group* group, bool expanded) {
  if (!group || !group->expandable) return;
  if (group->expanded == expanded) {
    group->header->setChecked(expanded);
    return;
  }
  OnGroupExpanding(group, expanded);
  group->expanded = expanded;
  group->header->setChecked(expanded);
  group->body->setVisible(expanded);
  OnGroupExpanded(group);
}

void CSearchPanel::OnGroupExpanding(Group* group, bool expanding) {
  if (!expanding) return;
  for (const auto& other : m_groups)
    if (other.get() != group && other->expandable && other->expanded) SetExpanded(other.get(), false);
}

void CSearchPanel::OnGroupExpanded(Group*) { InvalidateButtons(); }

void CSearchPanel::InvalidateButtons() {
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) button->update();
}

void CSearchPanel::CollapseAllGroups() {
  for (const auto& group : m_groups)
    if (group->expandable) SetExpanded(group.get(), false);
}

bool CSearchPanel::ExpandOnlyGroup(int id) {
  for (const auto& group : m_groups) {
    if (!group->expandable || group->expanded || group->id != id) continue;
    CollapseAllGroups();
    SetExpanded(group.get(), true);
    return true;
  }
  return false;
}

int CSearchPanel::GetExpandedGroup() const {
  for (const auto& group : m_groups)
    if (group->expandable && group->expanded) return group->id;
  return 0;
}

void CSearchPanel::RestoreExpandedGroup(const Chaine& title) {
  m_key.SetKey(title, EREG_ROOT_PROGRAM);
  const uint32_t saved = m_key[kValeurGroupe].Get(0u);
  // The same saved value over the same groups gives the group it gave last
  // time: when that one is still the one expanded, it is only told again
  // that it is, as folding and unfolding it would.
  const SRestauration now{title, saved, m_groups.size(), 0};
  if (m_restauration.groupe != 0 && now.titre == m_restauration.titre && now.valeur == m_restauration.valeur &&
      now.groupes == m_restauration.groupes && GetExpandedGroup() == m_restauration.groupe) {
    Group* expanded = FindGroup(m_restauration.groupe);
    int open = 0;
    for (const auto& group : m_groups) open += group->expandable && group->expanded;
    if (expanded && open == 1) {
      OnGroupExpanded(expanded);
      return;
    }
  }
  m_restauration = now;
  CollapseAllGroups();
  if (saved != 0) {
    Group* group = FindGroup(static_cast<int>(saved));
    if (group && group->expandable) {
      SetExpanded(group, true);
      m_restauration.groupe = GetExpandedGroup();
      return;
    }
  } else if (ExpandDefaultGroup()) {
    m_restauration.groupe = GetExpandedGroup();
    return;
  }
  for (const auto& group : m_groups) {
    if (!group->expandable) continue;
    SetExpanded(group.get(), true);
    break;
  }
  m_restauration.groupe = GetExpandedGroup();
}

void CSearchPanel::SaveExpandedGroup() {
  if (m_key.GetPath().IsEmpty()) return;
  for (const auto& group : m_groups) {
    if (group->expandable && group->expanded && group->id != 0) {
      m_key[kValeurGroupe].Set(static_cast<uint32_t>(group->id));
      return;
    }
  }
  m_key[kValeurGroupe].Delete();
}

void CSearchPanel::FillFilterCombo(QComboBox* combo, bool notify) {
  if (!m_rubric || !combo) return;
  const int selection = combo->currentIndex();
  const QSignalBlocker block(combo);
  combo->clear();
  combo->addItem(ToQString(Texte(kAucun)), 0);
  if (m_filters) {
    int32_t id = 0;
    Chaine name;
    for (int i = 0; m_filters->EnumFilters(m_rubric->GetName(), i, id, name); ++i)
      combo->addItem(ToQString(name), static_cast<int>(id));
  }
  combo->setCurrentIndex(selection < combo->count() ? selection : -1);
  if (notify)
    OnFilterSelected(combo);
  else
    combo->setCurrentIndex(0);
}

bool CSearchPanel::event(QEvent* event) {
  if (EWindowMessage* m = EWindowMessage::From(event)) {
    switch (m->message) {
      case WM_VALUE_MODIFIED:
        m->result = SendWindowMessage(m_view, m->message, m->wParam, m->lParam);
        return true;
      case WM_ASK_LIST:
        if (auto* combo = reinterpret_cast<GEditCombo*>(m->lParam)) {
          CBrowseDlg chooser(combo, this);
          chooser.exec();
        }
        m->result = -1;
        return true;
      case WM_COMBO_CHOSEN:
        if (auto* edit = reinterpret_cast<QLineEdit*>(m->lParam); edit && edit->text().size() > kTailleChoix) {
          const QSignalBlocker block(edit);
          edit->setText(edit->text().left(kTailleChoix));
        }
        m->result = 0;
        return true;
      default:
        break;
    }
  }
  return QWidget::event(event);
}

bool CSearchPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && ToucheListe(m_view, static_cast<QKeyEvent*>(event))) return true;
  return QWidget::eventFilter(watched, event);
}

// --- CSearchPanelDlg ---------------------------------------------------------

CSearchPanelDlg::CSearchPanelDlg(unsigned templateId, CSearchPanel* panel) : QWidget(panel), m_panel(panel) {
  setObjectName(QStringLiteral("dlg%1").arg(templateId));
  setAutoFillBackground(true);
}

void CSearchPanelDlg::WatchKeys() {
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

bool CSearchPanelDlg::event(QEvent* event) {
  if (EWindowMessage* m = EWindowMessage::From(event); m && m->message == CSearchPanel::WM_VALUE_MODIFIED) {
    m->result = SendWindowMessage(m_panel, m->message, m->wParam, m->lParam);
    return true;
  }
  return QWidget::event(event);
}

bool CSearchPanelDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab && m_panel) {
      SendWindowMessage(m_panel->GetActiveView(), CSearchPanel::WM_FOCUS_GRID, 0, 0);
      return true;
    }
    // Enter never closes a page; Escape goes on to the panel.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;
  }
  return QWidget::eventFilter(watched, event);
}
