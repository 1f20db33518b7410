#include "ui/controls/CDateEdit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "base/ELoc.h"
#include "business/catalogue/RecordBytes.h"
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

CDateCellule::CDateCellule(int id, QWidget* parent) : CDateEdit(id, parent), EControl(this) {
  SetInGrid(true);
  const QLocale french(QLocale::French, QLocale::France);
  setLocale(french);
  setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  setKeyboardTracking(false);
  calendarWidget()->setLocale(french);
  calendarWidget()->setFirstDayOfWeek(Qt::Monday);
}

void CDateCellule::SetLargeurCalendrier(int width) { calendarWidget()->setMinimumWidth(width); }

void CDateCellule::focusInEvent(QFocusEvent* event) {
  CDateEdit::focusInEvent(event);
  m_premierChiffre = -1;
  if (event->reason() != Qt::MouseFocusReason) setSelectedSection(QDateTimeEdit::DaySection);
}

void CDateCellule::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) {
    OuvrirCalendrier();
    event->accept();
    return;
  }
  const QString typed = event->text();
  if (!m_tape && ((!typed.isEmpty() && typed.at(0).isPrint()) || event->key() == Qt::Key_Backspace ||
                  event->key() == Qt::Key_Delete)) {
    m_tape = true;
    m_jour = date().day();
  }
  const bool chiffre = typed.size() == 1 && typed.at(0).isDigit();
  if (currentSection() == QDateTimeEdit::DaySection && (chiffre || typed == QStringLiteral("/"))) {
    // The day is read here, whatever the month shown: the edit would take
    // a 3 typed in February for the 3rd and refuse a 31 in April.
    TaperJour(chiffre ? typed.at(0).digitValue() : -1);
    event->accept();
    return;
  }
  m_premierChiffre = -1;
  // A day or month of two digits already moved on to the next part: the
  // slash typed after it is that move, not one more.
  const QLineEdit* line = lineEdit();
  const int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
  if (typed == QStringLiteral("/") && at > 0 && at <= line->text().size() && line->text().at(at - 1) == u'/') {
    event->accept();
    return;
  }
  CDateEdit::keyPressEvent(event);
}

void CDateCellule::TaperJour(int chiffre) {
  const QDate shown = date();
  const auto montrer = [this, shown](int jour) {
    const QDate d(shown.year(), shown.month(), jour);
    if (d.isValid()) setDate(d);
  };
  if (chiffre < 0) {
    // The slash ends a day of one digit.
    if (m_premierChiffre < 0) return;
    m_premierChiffre = -1;
    setSelectedSection(QDateTimeEdit::MonthSection);
    return;
  }
  if (m_premierChiffre < 0 && chiffre <= 3) {
    m_premierChiffre = chiffre;
    if (chiffre > 0) {
      m_jour = chiffre;
      montrer(chiffre);
    }
    setSelectedSection(QDateTimeEdit::DaySection);
    return;
  }
  m_jour = m_premierChiffre < 0 ? chiffre : m_premierChiffre * 10 + chiffre;
  m_premierChiffre = -1;
  montrer(m_jour);
  setSelectedSection(QDateTimeEdit::MonthSection);
}

void CDateCellule::OuvrirCalendrier() {
  // As a click on the drop-down arrow opens it.
  QStyleOptionComboBox option;
  option.initFrom(this);
  option.editable = true;
  option.frame = true;
  option.subControls = QStyle::SC_All;
  const QPoint fleche = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
  QMouseEvent clic(QEvent::MouseButtonPress, QPointF(fleche), mapToGlobal(QPointF(fleche)), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(this, &clic);
}

void CDateCellule::mousePressEvent(QMouseEvent* event) {
  // The calendar or the arrows give a whole date: what was being typed
  // is given up for it.
  if (m_tape && hasAcceptableInput()) {
    m_tape = false;
    Ecrire();
  }
  CDateEdit::mousePressEvent(event);
}

void CDateCellule::UpdateFromRecord() {
  const auto* r = static_cast<const uint8_t*>(GetOrigin());
  m_tape = false;
  m_premierChiffre = -1;
  EControl::SetFilling(true);
  SetDate(r && IsBound() ? RecordGet<EDate>(r, GetField().offset) : EDate());
  EControl::SetFilling(false);
}

void CDateCellule::OnDatetimechange() {
  // A date being typed reaches the row only when the cell is left.
  if (!m_tape) Ecrire();
}

void CDateCellule::Ecrire() {
  auto* r = static_cast<uint8_t*>(GetOrigin());
  if (!r || !IsBound() || EControl::IsFilling()) return;
  const EDate date = GetDate();
  if (RecordGet<EDate>(r, GetField().offset) == date) return;
  RecordPut<EDate>(r, GetField().offset, date);
  SendWindowMessage(GetOwnerWindow(this), WM_CONTROL_MODIFIED, GetControlId(this), 0);
}

bool CDateCellule::TakeTypedValue(Chaine& refus) {
  if (!m_tape) return true;
  QString tape = text();
  bool refuse = !hasAcceptableInput();
  if (!refuse) {
    interpretText();
    // The day moved to fit a month or a year typed after it: the day typed
    // is put back where it fits the date (29 February of a leap year
    // typed over a date of another year), else the date is refused.
    if (m_jour > 0 && date().day() != m_jour) {
      const QDate voulue(date().year(), date().month(), m_jour);
      if (voulue.isValid()) {
        setDate(voulue);
      } else {
        refuse = true;
        tape = QStringLiteral("%1").arg(m_jour, 2, 10, QLatin1Char('0')) + tape.mid(2);
      }
    }
  }
  if (refuse) {
    refus = ELoc::GetMessage(0) + Chaine(" : ") + FromQString(tape);
    setSelectedSection(QDateTimeEdit::DaySection);
    return false;
  }
  m_tape = false;
  Ecrire();
  return true;
}
