#include "ui/controls/CDateEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMainWindow>
#include <QStatusBar>

#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

// Entry `index` of the semicolon-separated string 64001.
Chaine LocalisedValueMessage(int index) {
  Chaine all;
  all.LoadString(64001);
  Chaine rest = all;
  for (int i = 0; i < index && !rest.IsEmpty(); ++i) rest = rest.AfterFirstChar(';');
  return rest.BeforeFirstChar(';');
}

QMainWindow* MainWindow(QWidget* widget) {
  if (auto* main = qobject_cast<QMainWindow*>(widget->window())) return main;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<QMainWindow*>(top)) return main;
  return nullptr;
}

}  // namespace

GDateEdit::GDateEdit(int id, QWidget* parent) : QDateEdit(parent) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  setCalendarPopup(true);
  setSpecialValueText(QStringLiteral(" "));  // the minimum stands for no date
}

EDate GDateEdit::GetDate() const {
  EDate result;
  if (date() == minimumDate() || !date().isValid()) return result;
  result.Set(date().year(), date().month(), date().day());
  return result;
}

void GDateEdit::SetDate(const EDate& value) {
  m_filling = true;
  setDate(value.IsEmpty() || !value.IsValid() ? minimumDate()
                                              : QDate(value.GetYear(), value.GetMonth(), value.GetDay()));
  m_filling = false;
}

void GDateEdit::SetLimits(const EDate& min, const EDate& max) {
  m_min = min;
  m_max = max;
}

bool GDateEdit::IsInMinMax() const {
  const EDate value = GetDate();
  if (value.IsEmpty()) return true;
  return (m_min.IsEmpty() || value >= m_min) && (m_max.IsEmpty() || value <= m_max);
}

void GDateEdit::focusOutEvent(QFocusEvent* event) {
  QDateEdit::focusOutEvent(event);
  if (event->reason() != Qt::ActiveWindowFocusReason) OnKillFocus(QApplication::focusWidget());
}

void GDateEdit::OnKillFocus(QWidget* focus) {
  if (m_skip) return;
  QWidget* grid = parentWidget();
  if (m_inGrid && grid && focus != grid && !(focus && grid->isAncestorOf(focus)))
    SendWindowMessage(grid, WM_CELL_LEFT_GRID, 0, 0);
  if (IsInMinMax()) return;
  if (m_inGrid) {
    setFocus();
    SendWindowMessage(grid, WM_CELL_REFUSED, GetControlId(this), 0);
    return;
  }
  // The value stays as typed; the status bar says why for a moment, without
  // holding up the window.
  QApplication::beep();
  if (QMainWindow* main = MainWindow(this))
    main->statusBar()->showMessage(ToQString(LocalisedValueMessage(1)), kRangeMessageMs);
}

CDateEdit::CDateEdit(int id, QWidget* parent) : GDateEdit(id, parent) {
  connect(this, &QDateEdit::dateChanged, this, [this] {
    if (!IsFilling()) OnDatetimechange();
  });
}

void CDateEdit::OnDatetimechange() {
  const int n = m_combo ? m_combo->count() : 0;
  if (n > 14) {
    const EDate shown = GetDate();
    const EDate& inventory = m_combo->GetInventoryDate();
    int period;
    if (m_combo->OffersInventory() && inventory.IsValid() && shown != inventory)
      period = n >= 18 ? n - 2 : n - 1;
    else
      period = n - 1 == 18 ? 17 : n - 1;
    m_combo->SetCurrentPeriod(period);
    m_combo->ShowPeriod(period);
  }
  PostWindowMessage(parentWidget(), 2125, GetControlId(this), 0);
}
