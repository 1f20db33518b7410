#include "reports/framework/CSaveParamPrint.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "framework/qt/QtText.h"
#include "reports/framework/ReportKeys.h"
#include "ui/GDialog.h"
#include "ui/views/EPropertyPage.h"

namespace {

// A check state as the values keep it: 0, 1 or 2.
int CheckState(const QAbstractButton* button) {
  if (const auto* box = qobject_cast<const QCheckBox*>(button)) {
    if (box->checkState() == Qt::PartiallyChecked) return 2;
    return box->checkState() == Qt::Checked ? 1 : 0;
  }
  return button->isChecked() ? 1 : 0;
}

void SetCheckState(QAbstractButton* button, int state) {
  if (auto* box = qobject_cast<QCheckBox*>(button)) {
    box->setCheckState(state == 2 ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
    return;
  }
  button->setChecked(state != 0);
}

// A plain push button has no state to keep.
bool HasState(const QAbstractButton* button) {
  return button->isCheckable() && !qobject_cast<const QPushButton*>(button);
}

Chaine ValueName(QWidget* window, int id) {
  Chaine name = FromQString(window->windowTitle());
  Chaine suffix;
  suffix.Format("-%d", id);
  return name + suffix;
}

}  // namespace

CSaveParamPrint::CSaveParamPrint() { m_savingEnabled = IsReportSavingEnabled(); }

int CSaveParamPrint::ControlId(const QWidget* control) {
  const QString name = control->objectName();
  if (!name.startsWith(QStringLiteral("ctl"))) return 0;
  bool ok = false;
  const int id = name.mid(3).toInt(&ok);
  return ok ? id : 0;
}

unsigned CSaveParamPrint::WindowId(const QWidget* window) {
  if (const auto* page = dynamic_cast<const EPropertyPage*>(window)) return page->GetTemplateId();
  if (const auto* dialog = dynamic_cast<const GDialog*>(window)) return dialog->GetTemplateId();
  return 0;
}

bool CSaveParamPrint::HasSavedParameters(const Chaine& key) const {
  if (key.IsEmpty()) return false;
  return ReportKey(key)["SaveParamPrint"].Get(0u) != 0;
}

bool CSaveParamPrint::Skips(QWidget* window, const Chaine& key) const {
  return !window || WindowId(window) == kCurrencyPageId || m_disabled || key.IsEmpty();
}

std::vector<QWidget*> CSaveParamPrint::Controls(QWidget* window) const {
  std::vector<QWidget*> controls;
  for (QWidget* child : window->findChildren<QWidget*>()) {
    const int id = ControlId(child);
    if (id == 0 || IsNeverSaved(id)) continue;
    controls.push_back(child);
  }
  return controls;
}

void CSaveParamPrint::SaveDialogParameters(QWidget* window, const Chaine& key) {
  if (Skips(window, key)) return;
  const ERegKey reg = ReportKey(key);
  reg["SaveParamPrint"].Set(1u);
  for (QWidget* control : Controls(window)) {
    if (control->isHidden() || !IsControlSaved(control)) continue;
    const Chaine name = ValueName(window, ControlId(control));
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      reg[name].Set(FromQString(edit->text()));
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
      reg[name].Set(FromQString(combo->currentText()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      if (HasState(button)) reg[name].Set(static_cast<uint32_t>(CheckState(button)));
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
      for (int i = 0; i < list->count(); ++i) {
        Chaine item;
        item.Format("-%d", i);
        reg[name + item].Set(list->item(i)->checkState() == Qt::Checked ? 1u : 0u);
      }
    }
  }
}

void CSaveParamPrint::RestoreDialogParameters(QWidget* window, const Chaine& key, bool force) {
  if (Skips(window, key) || (m_restored && !force)) return;
  m_restored = true;
  const ERegKey reg = ReportKey(key);
  for (QWidget* control : Controls(window)) {
    const Chaine name = ValueName(window, ControlId(control));
    ERegValue value = reg[name];
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      if (!m_edits.count(edit)) m_edits[edit] = edit->text();
      const Chaine text = value.Get(Chaine());
      if (!text.IsEmpty()) edit->setText(ToQString(text));
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
      if (!m_combos.count(combo)) m_combos[combo] = combo->currentText();
      const Chaine text = value.Get(Chaine());
      const int index = text.IsEmpty() ? -1 : combo->findText(ToQString(text), Qt::MatchExactly);
      if (index >= 0) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
      }
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      if (!HasState(button)) continue;
      if (!m_buttons.count(button)) m_buttons[button] = CheckState(button);
      if (!value.Exist()) continue;
      const int before = CheckState(button);
      SetCheckState(button, static_cast<int>(value.Get(0u)));
      if (CheckState(button) != before) emit button->clicked(button->isChecked());
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
      bool known = false;
      for (const auto& kept : m_checkLists) known = known || kept == list;
      if (!known) m_checkLists.emplace_back(list);
      for (int i = 0; i < list->count(); ++i) {
        Chaine item;
        item.Format("-%d", i);
        ERegValue state = reg[name + item];
        if (state.Exist()) list->item(i)->setCheckState(state.Get(0u) ? Qt::Checked : Qt::Unchecked);
      }
    }
  }
}

void CSaveParamPrint::ResetDialogParameters(QWidget* window, const Chaine& key) {
  if (Skips(window, key)) return;
  DeleteReportKey(key);
  for (const auto& [edit, text] : m_edits)
    if (edit) edit->setText(text);
  for (const auto& [combo, text] : m_combos) {
    if (!combo || combo->currentText() == text) continue;
    const int index = combo->findText(text, Qt::MatchExactly);
    if (index < 0) continue;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  for (const auto& [button, state] : m_buttons) {
    if (!button || CheckState(button) == state) continue;
    SetCheckState(button, state);
    emit button->clicked(button->isChecked());
  }
  for (const auto& list : m_checkLists)
    if (list)
      for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
}
