#include "ui/controls/CMajDonneesDemo.h"

#include <QDialogButtonBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "base/ELoc.h"
#include "base/EResources.h"
#include "base/LanguageCache.h"
#include "base/PTableau.h"
#include "data/EAppServices.h"
#include "data/ErBuffer.h"
#include "data/ErFieldComposite.h"
#include "data/GDataTable.h"
#include "dict/Ligne.h"
#include "dict/MajDemo.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"

namespace {

enum {
  IDS_PIECE_ORIGINE = 5355,
  IDS_SOUS_TOTAL = 5529,
  IDS_CONFIRMER_DECALAGE = 39632,
  IDS_DEJA_DECALE = 39633,
  IDS_DECALAGE_ECHOUE = 39634,
  IDS_RESERVE_ADMIN = 39635,
};
constexpr int kDateType = 4;
constexpr int kFirstBlobType = 32, kLastBlobType = 37;

// A string of whichever of the program's tables holds it.
Chaine TextMajDonneesDemo(unsigned id) { return Chaine(id, FindStringModule(id)); }

bool StartsNoCaseMajDonneesDemo(const Chaine& text, const Chaine& head) {
  return !head.IsEmpty() && text.GetLength() >= head.GetLength() && text.Left(head.GetLength()).EqualsNoCase(head);
}

// The last blank-separated word of `text` and where it starts.
Chaine LastWord(const Chaine& text, int& start) {
  start = text.ReverseFind(" ");
  if (start < 0) return Chaine();
  return text.MidFrom(start + 1);
}

bool IsWholeNumber(const Chaine& text) {
  if (text.IsEmpty()) return false;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return text.GetLength() <= 9;
}

// The record of the dossier's shift count.
class ShiftMarker {
 public:
  ShiftMarker() : m_table(static_cast<int>(dict::MajDemo::kTableId)) {}
  GDataTable& Table() { return m_table; }
  long Read() {
    const uint8_t key = 1;
    m_position = m_table.GetEqual(0, &key, 1);
    if (m_position < 0) return 0;
    int32_t count = 0;
    std::memcpy(&count, Record() + dict::MajDemo::NbDecalages.offset, sizeof count);
    return count;
  }
  bool Write(long count, int days) {
    if (m_position < 0) {
      std::memset(Record(), 0, dict::MajDemo::kSize);
      Record()[dict::MajDemo::Cle.offset] = 1;
    }
    const int32_t stored = static_cast<int32_t>(count), moved = days;
    std::memcpy(Record() + dict::MajDemo::NbDecalages.offset, &stored, sizeof stored);
    std::memcpy(Record() + dict::MajDemo::JoursDecales.offset, &moved, sizeof moved);
    EDate today;
    today.Today();
    const sDate& date = today.GetSDate();
    std::memcpy(Record() + dict::MajDemo::DateDecalage.offset, &date, dict::MajDemo::DateDecalage.width);
    return (m_position < 0 ? m_table.Insert() : m_table.Update(m_position)) >= 0;
  }

 private:
  uint8_t* Record() { return static_cast<uint8_t*>(m_table.GetBuffer()); }
  GDataTable m_table;
  long m_position = -1;
};

}  // namespace

const uint32_t CDemoDateShift::kTables[] = {1116,  1190,  14979, 1427,  1765,  1938,  2005,  15023, 2104,  2118,
                                            16600, 16020, 15321, 22765, 1818,  10628, 16967, 1362,  13763, 16290};
const int CDemoDateShift::kTableCount = static_cast<int>(sizeof kTables / sizeof kTables[0]);

long CDemoDateShift::GetShiftCount() {
  ShiftMarker marker;
  return marker.Read();
}

void CDemoDateShift::MoveDate(EDate& date, int months, int days) {
  if (!date.IsValid()) return;
  if (months)
    date.SetNbMonths(months);
  else
    date += days;
}

Chaine CDemoDateShift::MoveLabel(const Chaine& label, int months, int days) {
  int start = -1;
  const Chaine last = LastWord(label, start);
  if (StartsNoCaseMajDonneesDemo(label, TextMajDonneesDemo(IDS_PIECE_ORIGINE))) {
    EDate date;
    if (!last.IsDate() || !date.StringToDate(last, EDate::formatFull) || !date.IsValid()) return label;
    MoveDate(date, months, days);
    return label.Left(start) + " " + date.DateToString(EDate::formatFull);
  }
  if (!StartsNoCaseMajDonneesDemo(label, TextMajDonneesDemo(IDS_SOUS_TOTAL)) || !IsWholeNumber(last)) return label;
  // "... <day> <month name> <year>"
  Chaine before = label.Left(start);
  int monthStart = -1;
  const Chaine monthName = LastWord(before, monthStart);
  if (monthStart < 0) return label;
  before = before.Left(monthStart);
  int dayStart = -1;
  const Chaine day = LastWord(before, dayStart);
  if (dayStart < 0 || !IsWholeNumber(day)) return label;
  LanguageCache language(ELoc::GetFormatLCID());
  const PTableau<Chaine>& months12 = language.GetMonthNames(false);
  int month = 0;
  for (int i = 0; i < months12.GetSize() && !month; ++i)
    if (months12[i].EqualsNoCase(monthName)) month = i + 1;
  if (!month) return label;
  EDate date(atoi(last.GetString()), month, atoi(day.GetString()));
  if (!date.IsValid()) return label;
  MoveDate(date, months, days);
  return before.Left(dayStart) + " " + date.DateToString(EDate::formatLong);
}

CDemoDateShift::Result CDemoDateShift::Run(bool years, int amount, long expectedCount, const Progress& progress) {
  ESchema* schema = ESchema::GetCurrent();
  if (!schema || !schema->GetDico()) return kFailed;
  const int months = years ? amount * 12 : 0;
  const int days = years ? 0 : amount;

  ShiftMarker marker;
  if (!marker.Table().StartTransaction()) return kFailed;
  auto abort = [&marker](Result result) {
    marker.Table().AbortTransaction();
    return result;
  };
  const long count = marker.Read();
  if (count != expectedCount) return abort(kAlreadyShifted);

  for (int t = 0; t < kTableCount; ++t) {
    DDicoBase* rubric = schema->GetDico()->GetItem(kTables[t]);
    if (!rubric) continue;  // a table this dossier does not have
    GDataTable table(static_cast<int>(kTables[t]));
    ErFieldComposite fields;
    fields.BuildFromDico(rubric, table.GetBuffer(), 0);
    std::vector<int> dates;
    bool blobs = false;
    for (int i = 0; i < fields.GetSize(); ++i) {
      const int type = fields.GetAt(i).GetType();
      if (type == kDateType) dates.push_back(i);
      blobs = blobs || (type >= kFirstBlobType && type <= kLastBlobType);
    }
    const bool lines = kTables[t] == dict::Ligne::kTableId;
    if (dates.empty() && !lines) continue;
    // The walk goes by the table's first key that lists every record (a
    // nullable key leaves out the records without a value): 0 or another.
    // The engine keeps a key that is not modifiable as it was stored: a
    // record whose move changes such a key is written anew.
    int walkKey = -1;
    std::vector<std::pair<int, int>> fixedSpans;
    for (int k = 0; k < 64; ++k) {
      const DKey* key = table.GetKeyDesc(k);
      if (key && !key->IsNullable() && walkKey < 0) walkKey = k;
      if (!key || key->IsModifiable()) continue;
      for (int s = 0; s < key->GetNbSegments(); ++s)
        fixedSpans.emplace_back(key->GetSegment(s).offset, key->GetSegment(s).length);
    }
    const int size = table.GetSizeBuffer();
    std::vector<char> stored(static_cast<size_t>(size));
    // The positions first: moving a date of a key must not move the walk.
    std::vector<long> positions;
    if (walkKey < 0) return abort(kFailed);
    for (long pos = table.GetFirst(walkKey); pos >= 0; pos = table.GetNext()) positions.push_back(pos);
    const long total = static_cast<long>(positions.size());
    if (progress && !progress(t, rubric->GetHeader(), 0, total)) return abort(kCancelled);
    for (long done = 0; done < total; ++done) {
      const long pos = positions[static_cast<size_t>(done)];
      if (table.RePos(pos) < 0) return abort(kFailed);
      std::memcpy(stored.data(), table.GetBuffer(), stored.size());
      for (int i : dates) {
        ErBuffer* buffer = fields.GetAt(i).GetBuffer();
        EDate date(buffer->GetDate());
        if (!date.IsValid()) continue;
        MoveDate(date, months, days);
        buffer->SetDate(date.GetSDate());
      }
      if (lines) {
        char* label = static_cast<char*>(table.GetBuffer()) + dict::Ligne::Libelle.offset;
        const Chaine text(label, static_cast<int>(strnlen(label, dict::Ligne::Libelle.width)), true);
        const Chaine moved = MoveLabel(text, months, days);
        if (moved != text) {
          std::memset(label, 0, dict::Ligne::Libelle.width);
          std::memcpy(label, moved.GetString(),
                      std::min(moved.GetLength(), static_cast<int>(dict::Ligne::Libelle.width) - 1));
        }
      }
      const char* now = static_cast<const char*>(table.GetBuffer());
      const bool fixedKeyMoves = std::any_of(fixedSpans.begin(), fixedSpans.end(), [&](const auto& span) {
        return span.first >= 0 && span.second > 0 && span.first + span.second <= size &&
               std::memcmp(stored.data() + span.first, now + span.first, static_cast<size_t>(span.second)) != 0;
      });
      if (fixedKeyMoves) {
        // Values stored beside the record would not follow it.
        if (blobs) return abort(kFailed);
        std::memcpy(stored.data(), table.GetBuffer(), stored.size());
        if (!table.DeleteOne(pos) || table.Insert(stored.data(), size) < 0) return abort(kFailed);
      } else if (table.Update(pos) < 0) {
        return abort(kFailed);
      }
      if (progress && !progress(t, rubric->GetHeader(), done + 1, total)) return abort(kCancelled);
    }
  }
  if (!marker.Write(count + 1, years ? amount * 365 : amount)) return abort(kFailed);
  return marker.Table().CloseTransaction() ? kShifted : abort(kFailed);
}

CMajDonneesDemo::CMajDonneesDemo(QWidget* parent)
    : GDialog(4776, parent),
      m_yearsButton(new QRadioButton(QStringLiteral("En Année"), this)),
      m_daysButton(new QRadioButton(QStringLiteral("En Jour"), this)),
      m_amountEdit(new QLineEdit(this)),
      m_progress(new QProgressBar(this)),
      m_label(new QLabel(QStringLiteral("Fichier traité : "), this)) {
  setWindowTitle(QStringLiteral("Maj Données Démo"));
  m_yearsButton->setObjectName(QStringLiteral("ctl%1").arg(ctlYears));
  m_daysButton->setObjectName(QStringLiteral("ctl%1").arg(ctlDays));
  m_amountEdit->setObjectName(QStringLiteral("ctl%1").arg(ctlAmount));
  m_progress->setObjectName(QStringLiteral("ctl%1").arg(ctlProgress));
  m_label->setObjectName(QStringLiteral("ctl%1").arg(ctlLabel));
  m_amountEdit->setValidator(new QIntValidator(-100000, 100000, m_amountEdit));
  m_labelText = FromQString(m_label->text());
  m_progress->hide();
  m_label->hide();
  m_yearsButton->setChecked(true);
  connect(m_yearsButton, &QRadioButton::clicked, this, [this] { SetUnit(true); });
  connect(m_daysButton, &QRadioButton::clicked, this, [this] { SetUnit(false); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Mise à jour des dates du dossier :"), this));
  layout->addWidget(m_yearsButton);
  layout->addWidget(m_daysButton);
  layout->addWidget(m_amountEdit);
  layout->addWidget(m_label);
  layout->addWidget(m_progress);
  layout->addWidget(buttons);
  m_shiftCount = CDemoDateShift::GetShiftCount();
}

void CMajDonneesDemo::SetUnit(bool years) {
  UpdateData(true);
  if (years != m_years) m_amount = years ? CDemoDateShift::DaysToYears(m_amount) : CDemoDateShift::YearsToDays(m_amount);
  m_years = years;
  UpdateData(false);
}

void CMajDonneesDemo::DoDataExchange(EDataExchange& dx) {
  if (dx.saveAndValidate) {
    m_amount = m_amountEdit->text().toInt();
  } else {
    m_amountEdit->setText(QString::number(m_amount));
    m_yearsButton->setChecked(m_years);
    m_daysButton->setChecked(!m_years);
  }
}

void CMajDonneesDemo::OnOK() {
  UpdateData(true);
  auto tell = [this](unsigned id) {
    EAppServices::ShowTaskMessage(this, TextMajDonneesDemo(id), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
  };
  if (!EWistral::IsCurrentUserAdmin()) {
    tell(IDS_RESERVE_ADMIN);
    return;
  }
  Chaine question;
  question.Format(TextMajDonneesDemo(IDS_CONFIRMER_DECALAGE).GetString(), m_amount, m_years ? "an(s)" : "jour(s)");
  if (EAppServices::ShowTaskMessage(this, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Chaine(), EAppServices::kTaskIconWarning,
                                    EAppServices::kIdNo) != EAppServices::kIdYes)
    return;
  m_progress->show();
  m_label->show();
  const CDemoDateShift::Result result = CDemoDateShift::Run(
      m_years, m_amount, m_shiftCount, [this](int, const Chaine& title, long done, long total) {
        if (done == 0) {
          m_progress->setRange(0, static_cast<int>(total));
          m_label->setText(ToQString(m_labelText + title));
          // Painted at once, as the bar paints itself: no other event runs
          // while the shift is open.
          m_label->repaint();
        }
        m_progress->setValue(static_cast<int>(done));
        return true;
      });
  m_progress->hide();
  m_label->hide();
  if (result == CDemoDateShift::kAlreadyShifted) {
    tell(IDS_DEJA_DECALE);
    return;
  }
  if (result != CDemoDateShift::kShifted) {
    tell(IDS_DECALAGE_ECHOUE);
    return;
  }
  m_shiftCount = CDemoDateShift::GetShiftCount();
  GDialog::OnOK();
}
