#include "management/app/ClassementLot.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <QLabel>

#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/controls/GEditCombo.h"

namespace classement {

namespace {

constexpr unsigned kEnCours = 5142;  // "Classification en cours..."

}  // namespace

void ShowRecordText(GEditCombo& combo, QLabel& label, int offset, int width) {
  EDataTable* table = combo.GetData();
  const Chaine code = FromQString(combo.text());
  char key[27] = {};
  std::memcpy(key, code.GetString(), std::min<size_t>(code.GetLength(), sizeof key - 1));
  if (!table || code.IsEmpty() || table->GetEqual(0, key, 0) < 0) {
    label.clear();
    return;
  }
  label.setText(ToQString(Chaine(static_cast<const char*>(table->GetBuffer()) + offset, width, true)));
}

void SetCodeRange(GDataTable& table, int key, const Chaine& from, const Chaine& to, int width) {
  std::vector<char> low(static_cast<size_t>(width)), high(static_cast<size_t>(width));
  std::memcpy(low.data(), from.GetString(), std::min<size_t>(from.GetLength(), low.size() - 1));
  std::memcpy(high.data(), to.GetString(), std::min<size_t>(to.GetLength(), high.size() - 1));
  table.SetKeyRange(key, low.data(), width, high.data(), width);
}

Result Run(GDataTable& table, int key, const Lot& lot, const std::function<bool(uint8_t* record)>& classer,
           const std::function<bool(const uint8_t* record)>& retenir) {
  Result result;
  CProgressClient progress(lot.title);
  progress.Create(lot.parent);
  progress.SetActionText(Text(kEnCours));
  progress.ShowProgress(lot.withBar, lot.withBar ? static_cast<int32_t>(table.GetNbDatas(true)) : 0);
  if (!table.StartTransaction()) {
    result.failed = true;
    progress.DestroyWindow();
    return result;
  }
  long count = 0;
  Chaine held;
  for (long position = table.GetFirst(key); position >= 0; position = table.GetNext()) {
    if (progress.IsCancelled()) {
      result.cancelled = true;
      break;
    }
    auto* r = static_cast<uint8_t*>(table.GetBuffer());
    const Chaine code(reinterpret_cast<const char*>(r) + lot.codeOffset, lot.codeWidth, true);
    if (retenir && !retenir(r)) continue;
    if (table.Lock(position, false) < 0) {
      held = code;
      result.failed = true;
      break;
    }
    if (classer(r)) ++count;
    const bool written = table.Update() >= 0;
    table.Unlock();
    if (!written) {
      result.failed = true;
      break;
    }
    progress.SetDetailText(code + " " + Chaine(reinterpret_cast<const char*>(r) + lot.nameOffset, lot.nameWidth, true));
    if (lot.withBar) progress.StepIt();
  }
  progress.DestroyWindow();
  if (result.cancelled || result.failed || !table.CloseTransaction()) {
    if (table.IsInTransaction()) table.AbortTransaction();
    if (!result.cancelled) result.failed = true;
    if (!held.IsEmpty()) {
      result.held = true;
      Chaine message;
      message.Format(Text(lot.heldMessage).GetString(), held.GetString());
      EAppServices::ShowTaskMessage(lot.parent, message, EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconError, 0);
    }
    return result;
  }
  result.count = count;
  return result;
}

}  // namespace classement
