#include "management/recordviews/CComboPeriode.h"

#include "business/catalogue/RecordBytes.h"
#include "dict/Dossier.h"
#include "framework/qt/QtText.h"

namespace {
namespace DComboPeriode = dict::Dossier;
constexpr int kMaxMois = 240;
}  // namespace

CComboPeriode::CComboPeriode(int id, QWidget* parent) : QComboBox(parent) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  m_position = m_dossier.GetFirst(0);
}

bool CComboPeriode::Lire() const { return m_position >= 0 && m_dossier.RePos(m_position, true) >= 0; }

EDate CComboPeriode::Date(int offset) const {
  if (!Lire()) return EDate();
  return RecordGet<EDate>(static_cast<const uint8_t*>(m_dossier.GetBuffer()), offset);
}

EDate CComboPeriode::GetDebutExercice() const { return Date(DComboPeriode::DebutExercice.offset); }
EDate CComboPeriode::GetFinExercice() const { return Date(DComboPeriode::FinExercice.offset); }
EDate CComboPeriode::GetDateReport() const { return Date(DComboPeriode::DateReport.offset); }

void CComboPeriode::Remplir() {
  if (!Lire()) return;
  EDate date = GetDebutExercice();
  const EDate fin = GetFinExercice();
  if (!date.IsValid()) {
    date = m_today;
    if (date.IsEmpty()) date.Today();
  }
  clear();
  m_debuts.clear();
  // A fiscal year without a valid end has its first month only; a long
  // one stops at twenty years.
  while (static_cast<int>(m_debuts.size()) < kMaxMois) {
    addItem(ToQString(date.DateToString(EDate::formatMonthYear)), date.DateEnJulien());
    m_debuts.push_back(date);
    date.SetNbMonths(1);
    if (!fin.IsValid() || date > fin) break;
  }
}

EDate CComboPeriode::GetDateDebut(int item) const {
  if (item < 0) item = currentIndex();
  if (item < 0 || item >= static_cast<int>(m_debuts.size())) return EDate();
  return m_debuts[static_cast<size_t>(item)];
}

EDate CComboPeriode::GetDateFin(int item) const {
  if (item < 0) item = currentIndex();
  if (item < 0 || item >= static_cast<int>(m_debuts.size())) return EDate();
  // The day before the next month starts, so that no day falls between
  // two months, or the fiscal year's end when it comes first.
  const size_t next = static_cast<size_t>(item) + 1;
  EDate fin = next < m_debuts.size() ? m_debuts[next] - 1 : EDate();
  const EDate exercice = GetFinExercice();
  if (exercice.IsValid() && (fin.IsEmpty() || exercice < fin)) fin = exercice;
  if (fin.IsEmpty()) {
    const EDate& debut = m_debuts[static_cast<size_t>(item)];
    fin = EDate(debut.GetYear(), debut.GetMonth(), debut.GetLastDayOfMonth());
  }
  return fin;
}

void CComboPeriode::SelectDate(const EDate& date) {
  if (!Lire() || m_debuts.empty()) return;
  EDate wanted = date;
  const EDate debut = GetDebutExercice(), fin = GetFinExercice();
  if (debut.IsValid() && wanted < debut) wanted = debut;
  if (fin.IsValid() && wanted > fin) wanted = fin;
  for (int item = static_cast<int>(m_debuts.size()) - 1; item >= 0; --item) {
    if (GetDateDebut(item) <= wanted && wanted <= GetDateFin(item)) {
      setCurrentIndex(item);
      return;
    }
  }
}
