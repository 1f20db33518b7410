#include "ui/controls/EComboDefaultDate.h"

#include <QDate>
#include <algorithm>
#include <QLocale>

#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "ui/controls/CDateEdit.h"

namespace {

// `date` moved by `months` (the day kept, at most the month's last).
EDate AddMonths(const EDate& date, int months) {
  const int index = date.GetYear() * 12 + date.GetMonth() - 1 + months;
  EDate moved(index / 12, index % 12 + 1, 1);
  moved.Set(moved.GetYear(), moved.GetMonth(), std::min(date.GetDay(), moved.GetLastDayOfMonth()));
  return moved;
}

}  // namespace

EComboDefaultDate::EComboDefaultDate(int id, QWidget* parent) : QComboBox(parent) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
}

void EComboDefaultDate::Init(GDateEdit* startEdit, GDateEdit* endEdit, EDate* start, EDate* end, bool boundToTable,
                             bool offerInventory, const EDate& inventory, const EDate& today) {
  m_startEdit = startEdit;
  m_endEdit = endEdit;
  m_start = start;
  m_end = end;
  m_today = today;
  m_inventory = inventory;
  m_offersInventory = offerInventory && inventory.IsValid() && !inventory.IsEmpty();
  m_filling = true;
  clear();
  if (boundToTable) addItem(ToQString(Chaine("Toutes")));
  if (!m_skipLeading) {
    addItem(ToQString(Chaine("Aujourd'hui")));
    addItem(ToQString(Chaine("Hier")));
  }
  addItem(ToQString(Chaine("Douze derniers mois")));
  addItem(ToQString(Chaine("Année en cours")));
  const QLocale french(QLocale::French, QLocale::France);
  for (int i = 0; i < 12; ++i) {
    const EDate month = AddMonths(EDate(today.GetYear(), today.GetMonth(), 1), -i);
    addItem(french.toString(QDate(month.GetYear(), month.GetMonth(), 1), QStringLiteral("MMMM yyyy")),
            month.GetMonth());
  }
  addItem(ToQString(Chaine("Personnalisée")));
  if (m_offersInventory) addItem(ToQString(Chaine("Dernier Inventaire")));
  setCurrentIndex(-1);  // no period until one is chosen
  m_period = -1;
  m_filling = false;
}

void EComboDefaultDate::ShowPeriod(int index) {
  m_filling = true;
  setCurrentIndex(index);
  m_filling = false;
}

EComboDefaultMonth::EComboDefaultMonth(int id, QWidget* parent) : EComboDefaultDate(id, parent) {
  m_skipLeading = true;
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_filling) OnSelchange();
  });
}

void EComboDefaultMonth::OnSelchange() {
  const int index = currentIndex();
  m_period = index;
  if (!m_start || !m_end) return;
  EDate start = *m_start, end = *m_end;
  if (index != kPersonnalisee) {
    start = end = m_today;
  } else {
    if (!start.IsValid() || start.IsEmpty()) start = m_today;
    if (!end.IsValid() || end.IsEmpty()) end = m_today;
  }
  if (index == -1) return;
  if (index == kDouzeMois) {
    start = AddMonths(m_today, -11);
  } else if (index == kAnnee) {
    start.Set(m_today.GetYear(), 1, 1);
    end.Set(m_today.GetYear(), 12, 1);
  } else if (index != kPersonnalisee) {
    const int month = itemData(index).toInt();
    const int year = month <= m_today.GetMonth() ? m_today.GetYear() : m_today.GetYear() - 1;
    start.Set(year, month, 1);
    end = start;
  }
  start.Set(start.GetYear(), start.GetMonth(), 1);
  end.Set(end.GetYear(), end.GetMonth(), 1);
  *m_start = start;
  *m_end = end;
  if (m_startEdit) m_startEdit->SetDate(start);
  if (m_endEdit) m_endEdit->SetDate(end);
  if (m_startEdit) {
    const int id = GetControlId(this);
    if (QWidget* target = GetAncestor(this, 3)) PostWindowMessage(target, 2125, id, 0);
  }
}
