#pragma once
// The run of the classification wizards over a range of records: every
// record in one transaction, with a progress window whose Cancel, a record
// held by another station or a failed update leaves them all as they were
// (a held record is named to the user). And the small text helpers of
// their pages. User-interface thread.
#include <QDate>
#include <QString>
#include <functional>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"

class GDataTable;
class GEditCombo;
class QLabel;
class QWidget;

namespace classement {

// The string numbered `id`.
inline Chaine Text(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return text;
}
inline QString QText(unsigned id) { return ToQString(Text(id)); }

// Gives `widget` the object name of control `id`.
template <class W>
W* Named(W* widget, int id) {
  widget->setObjectName(QString("ctl%1").arg(id));
  return widget;
}

inline QDate ToQDate(const EDate& date) {
  return date.IsValid() ? QDate(date.GetYear(), date.GetMonth(), date.GetDay()) : QDate();
}

// Shows under a code combo the text of `width` bytes at `offset` of the
// record of its code; nothing when the code names no record.
void ShowRecordText(GEditCombo& combo, QLabel& label, int offset, int width);

// Copies the codes `from` and `to` into key buffers of `width` bytes (the
// codes' whole width) and sets them as the range of key `key`.
void SetCodeRange(GDataTable& table, int key, const Chaine& from, const Chaine& to, int width);

struct Lot {
  QWidget* parent = nullptr;
  Chaine title;         // the progress window's
  bool withBar = false; // a bar over the whole table
  int codeOffset = 0, codeWidth = 0, nameOffset = 0, nameWidth = 0;
  unsigned heldMessage = 0;  // "... %s ..." with the held record's code
};

struct Result {
  long count = 0;  // 0 unless the run was kept
  bool cancelled = false;
  bool failed = false;
  bool held = false;  // failed on a record held elsewhere, named to the user
};

// Runs `classer` on each record of the table's range on key `key`, in key
// order, then writes it back; `classer` says whether the record counts.
// With `retenir`, the records it refuses are passed over: neither locked
// nor written.
Result Run(GDataTable& table, int key, const Lot& lot, const std::function<bool(uint8_t* record)>& classer,
           const std::function<bool(const uint8_t* record)>& retenir = nullptr);

}  // namespace classement
