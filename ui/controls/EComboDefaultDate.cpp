#include "ui/controls/EComboDefaultDate.h"

#include <cstring>
#include <utility>
#include <algorithm>
#include <QStringList>

#include "base/ELoc.h"
#include "base/EResources.h"
#include "business/catalogue/CDepot.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/PieceFO.h"
#include "framework/ketrine/DKey.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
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

enum : unsigned {
  kToutes = 4635, kAujourdhui = 4636, kHier = 4637, kDouzeMois = 4638, kAnneeEnCours = 4639,
  kPersonnalisee = 4640, kDernierInventaire = 4641,
};
constexpr int kMaxSaved = 18;
constexpr int kWmValueModified = 2125;
// The document tables that "Toutes" reads by type on key 1.
constexpr int kTablePieces = static_cast<int>(dict::Piece::kTableId);
constexpr int kTablePiecesCopie = static_cast<int>(dict::PieceFO::kTableId);
// The document date of the headers; the other tables are read at the
// offset of the line table's document date.
constexpr int kDatePiece = dict::Piece::DatePiece.offset, kDateAutre = dict::Ligne::DatePiece.offset;
constexpr int kTailleCleLigne = 21;

}  // namespace

EComboDefaultDate::EComboDefaultDate(int id, QWidget* parent) : QComboBox(parent) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    if (m_full && !m_skipLeading && !m_filling) OnSelChange();
  });
}

QSize EComboDefaultDate::sizeHint() const {
  if (!m_suitEntrees) {
    // The longest period ("Douze derniers mois") shows whole.
    m_suitEntrees = true;
    const_cast<EComboDefaultDate*>(this)->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  }
  return QComboBox::sizeHint();
}

QSize EComboDefaultDate::minimumSizeHint() const {
  // Qt keeps the minimum it measured before the entries came.
  return {sizeHint().width(), QComboBox::minimumSizeHint().height()};
}

EComboDefaultDate::~EComboDefaultDate() {
  if (!m_full) return;
  // The caller's dates may already be gone: the last ones seen are saved.
  m_start = m_end = nullptr;
  SaveChoice();
}

EDate EComboDefaultDate::Today() const {
  if (!m_fixedToday.IsEmpty()) return m_fixedToday;
  EDate today;
  today.Today();
  return today;
}

EDate EComboDefaultDate::LireDernierInventaire() const {
  if (CDepot::IsMultiDepots()) return EDate();
  return CDepot::GetDateDernierInventaire(Chaine());
}

void EComboDefaultDate::Init(GDateEdit* startEdit, GDateEdit* endEdit, EDate* start, EDate* end,
                             const Chaine* registryPath, int tableId, long rangeStart, long rangeEnd, int rangeMode,
                             bool withLastInventory) {
  m_full = true;
  m_startEdit = startEdit;
  m_endEdit = endEdit;
  m_start = start;
  m_end = end;
  m_tableId = tableId;
  m_rangeStart = rangeStart;
  m_rangeEnd = rangeEnd;
  m_rangeMode = rangeMode;
  m_today = Today();
  if (start) m_lastStart = *start;
  if (end) m_lastEnd = *end;
  if (m_editLinks.empty() || startEdit != m_linkedStart || endEdit != m_linkedEnd) {
    for (const QMetaObject::Connection& link : m_editLinks) disconnect(link);
    m_editLinks.clear();
    for (GDateEdit* edit : {startEdit, endEdit}) {
      if (!edit) continue;
      m_editLinks.push_back(connect(edit, &QDateEdit::dateChanged, this, [this, edit] {
        (edit == m_startEdit ? m_lastStart : m_lastEnd) = edit->GetDate();
      }));
    }
    m_linkedStart = startEdit;
    m_linkedEnd = endEdit;
  }

  m_filling = true;
  m_hasToutes = !m_skipLeading && tableId != 0;
  const EDate first(m_today.GetYear(), m_today.GetMonth(), 1);
  const uint32_t lcid = ELoc::GetFormatLocale().GetLCID();
  m_inventory = withLastInventory ? LireDernierInventaire() : EDate();
  m_offersInventory = withLastInventory && m_inventory.IsValid();
  // What the entries are made of: a combo set up again with the same
  // (a list kept between openings) keeps the entries it shows.
  const SSourceEntrees sources{m_hasToutes, m_skipLeading, m_offersInventory, first, lcid, GetResourceUILanguage()};
  if (!m_entreesFaites || sources != m_sourceEntrees || count() != m_nombreEntrees) {
    // The entries, made again only when they differ from those shown (a
    // combo set up again on the same day keeps its own, and its size).
    std::vector<std::pair<QString, QVariant>> entries;
    if (!m_skipLeading) {
      if (m_hasToutes) entries.emplace_back(QTexte(kToutes), QVariant());
      entries.emplace_back(QTexte(kAujourdhui), QVariant());
      entries.emplace_back(QTexte(kHier), QVariant());
    }
    entries.emplace_back(QTexte(kDouzeMois), QVariant());
    entries.emplace_back(QTexte(kAnneeEnCours), QVariant());
    // The months' names made again only for another month or locale.
    if (m_mois.size() != 12 || first != m_premierMois || lcid != m_lcidMois) {
      m_mois.clear();
      for (int k = 0; k > -12; --k) {
        EDate month = first;
        month.SetNbMonths(k);
        m_mois.emplace_back(ToQString(month.DateToString(EDate::formatMonthYear)), month.GetMonth());
      }
      m_premierMois = first;
      m_lcidMois = lcid;
    }
    entries.insert(entries.end(), m_mois.begin(), m_mois.end());
    entries.emplace_back(QTexte(kPersonnalisee), QVariant());
    if (m_offersInventory) entries.emplace_back(QTexte(kDernierInventaire), QVariant());
    bool same = count() == static_cast<int>(entries.size());
    for (int i = 0; same && i < count(); ++i)
      same = itemText(i) == entries[static_cast<size_t>(i)].first && itemData(i) == entries[static_cast<size_t>(i)].second;
    if (!same) {
      clear();
      for (const auto& [text, data] : entries) addItem(text, data);
    }
    m_entreesFaites = true;
    m_sourceEntrees = sources;
    m_nombreEntrees = count();
  }

  int index = m_hasToutes || m_skipLeading ? 0 : 2;
  m_hasRegistry = registryPath != nullptr;
  if (m_hasRegistry) {
    m_registryPath = *registryPath;
    const uint32_t saved = ERegKey(m_registryPath, EREG_ROOT_PROGRAM)["Période"].Get(static_cast<uint32_t>(index));
    index = saved > static_cast<uint32_t>(kMaxSaved) ? 0 : static_cast<int>(saved);
  } else {
    index = 0;
  }
  // A saved entry beyond the list selects nothing.
  setCurrentIndex(index < count() ? index : -1);
  m_period = currentIndex();
  m_filling = false;
  if (m_notifyAfterInit) QMetaObject::invokeMethod(this, [this] { OnSelChange(); }, Qt::QueuedConnection);
}

bool EComboDefaultDate::AppliquerPeriode() {
  if (!m_start || !m_end) return false;
  const int index = currentIndex();
  if (index < 0) return false;
  m_today = Today();
  // Entries by their position in a list that has "Toutes".
  enum { iToutes = 0, iAujourdhui, iHier, iDouze, iAnnee, iPremierMois, iPerso = 17, iInventaire };
  const int item = index + (m_hasToutes ? 0 : 1);
  if (item == iPerso) {
    if (!m_start->IsValid()) *m_start = m_today;
    if (!m_end->IsValid()) *m_end = m_today;
  } else {
    *m_start = *m_end = m_today;
  }
  switch (item) {
    case iToutes:
      CalcPeriodeToutes();
      break;
    case iAujourdhui:
      break;
    case iHier:
      *m_start -= 1;
      *m_end = *m_start;
      break;
    case iDouze:
      m_start->SetNbMonths(-12);
      break;
    case iAnnee:
      m_start->Set(m_today.GetYear(), 1, 1);
      m_end->Set(m_today.GetYear(), 12, 31);
      break;
    case iPerso:
      if (m_firstApplication && m_hasRegistry) {
        ERegKey key(m_registryPath, EREG_ROOT_PROGRAM);
        for (auto [name, date] : {std::pair{"Date Début", m_start}, std::pair{"Date Fin", m_end}}) {
          TexteEnDate(key[name].Get(Chaine()), *date);
        }
      }
      break;
    case iInventaire:
      if (m_offersInventory) {
        *m_start = m_inventory;
        if (m_today < m_inventory) *m_end = m_inventory;
        break;
      }
      [[fallthrough]];
    default: {
      // A month: the year is that of the first of the months offered
      // (from the current one backwards) with that month number.
      const int month = itemData(index).toInt();
      EDate first(m_today.GetYear(), m_today.GetMonth(), 1);
      for (int k = 0; k < 12 && first.GetMonth() != month; ++k) first.SetNbMonths(-1);
      if (first.GetMonth() == month) {
        *m_start = first;
        *m_end = EDate(first.GetYear(), month, first.GetLastDayOfMonth());
      }
      break;
    }
  }
  if (m_startEdit && !m_start->IsEmpty()) m_startEdit->SetDate(*m_start);
  if (m_endEdit && !m_end->IsEmpty()) m_endEdit->SetDate(*m_end);
  m_lastStart = *m_start;
  m_lastEnd = *m_end;
  m_firstApplication = false;
  m_period = index;
  return true;
}

void EComboDefaultDate::OnSelChange() {
  if (!AppliquerPeriode()) return;
  const int id = m_startEdit ? GetControlId(m_startEdit) : GetControlId(this);
  PostWindowMessage(parentWidget(), kWmValueModified, id, 0);
}

void EComboDefaultDate::CalcPeriodeToutes(long rangeStart, long rangeEnd, int rangeMode) {
  if (rangeStart) m_rangeStart = rangeStart;
  if (rangeEnd) m_rangeEnd = rangeEnd;
  if (rangeMode) m_rangeMode = rangeMode;
  if (!m_tableId || currentIndex() != 0 || !m_start || !m_end) return;
  EDataTable table(m_tableId, ESchema::GetCurrent());
  if (table.IsError()) return;
  table.SetReadLinks(false);
  const uint8_t type = static_cast<uint8_t>(m_rangeStart & 0xFF);
  int key = 0, offset = kDateAutre;
  uint8_t value[kTailleCleLigne] = {type};
  int length = kTailleCleLigne;
  if (m_tableId == kTablePieces || m_tableId == kTablePiecesCopie) {
    key = 1;
    offset = kDatePiece;
    length = 1;
  } else if (const DKey* desc = table.GetKeyDesc(0); desc && desc->GetNbSegments() > 0) {
    // The key's first segment alone (the type): the whole key value would
    // keep only the records whose other key fields are all zero.
    length = std::clamp(desc->GetSegment(0).length, 1, kTailleCleLigne);
  }
  table.SetKeyRange(key, value, length, value, length);
  const auto dateAt = [&](EDate* date) {
    EDate read;
    std::memcpy(&read, static_cast<const uint8_t*>(table.GetBuffer()) + offset, sizeof(EDate));
    *date = read;
  };
  if (table.GetFirst(key) >= 0) dateAt(m_start);
  if (table.GetLast(key) >= 0) dateAt(m_end);
}

void EComboDefaultDate::SaveChoice() {
  if (!m_save || !m_hasRegistry || currentIndex() < 0) return;
  if (m_start) m_lastStart = *m_start;
  if (m_end) m_lastEnd = *m_end;
  // The choice and its dates in one write of the file.
  ERegBatch batch;
  ERegKey key(m_registryPath, EREG_ROOT_PROGRAM);
  key["Période"].Set(static_cast<uint32_t>(currentIndex()));
  if (m_lastStart.IsValid()) key["Date Début"].Set(DateEnTexte(m_lastStart));
  if (m_lastEnd.IsValid()) key["Date Fin"].Set(DateEnTexte(m_lastEnd));
}

Chaine EComboDefaultDate::DateEnTexte(const EDate& date) {
  Chaine text;
  text.Format("%02d/%02d/%04d", date.GetDay(), date.GetMonth(), date.GetYear());
  return text;
}

bool EComboDefaultDate::TexteEnDate(const Chaine& text, EDate& date) {
  const QStringList parts = ToQString(text).trimmed().split(u'/');
  if (parts.size() != 3) return false;
  int numbers[3] = {};
  for (int i = 0; i < 3; ++i) {
    const QString& part = parts[i];
    if (part.isEmpty() || part.size() > (i == 2 ? 4 : 2)) return false;
    for (QChar c : part)
      if (!c.isDigit() || c.unicode() >= 128) return false;
    numbers[i] = part.toInt();
  }
  if (numbers[1] < 1 || numbers[1] > 12 || numbers[0] < 1 || numbers[2] < 1) return false;
  const EDate read(numbers[2], numbers[1], 1);
  if (!read.IsValid() || numbers[0] > read.GetLastDayOfMonth()) return false;
  date = EDate(numbers[2], numbers[1], numbers[0]);
  return true;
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
  m_today = Today();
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
