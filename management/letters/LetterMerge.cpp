// The merge of a letter template with the letter page's records: the
// selection pass, the whole-table pass under the dialog's range and order,
// the single-record pass, and what is done with the merged letters.
#include <QApplication>
#include <QCursor>
#include <cstring>

#include "base/sTime.h"
#include "business/parties/CContacts.h"
#include "business/parties/CHistAction.h"
#include "data/EAppServices.h"
#include "data/ErBuffer.h"
#include "data/ErFieldLocal.h"
#include "data/merge/RemplEngine.h"
#include "dict/Client.h"
#include "dict/HistAction.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/palvik/PrivateOutputFolder.h"
#include "framework/palvik/RTFAdder.h"
#include "framework/wistral/ELogin2.h"
#include "framework/wistral/EWistral.h"
#include "management/letters/CLettreTypeDlg.h"
#include "management/letters/LetterFolders.h"
#include "management/letters/LetterShell.h"
#include "management/letters/LettersText.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/merge/CPieceMerge.h"

namespace {

constexpr int kLetterCodeOffset = 0;
constexpr int kLetterCodeLength = 11;
constexpr int kLetterNameOffset = 11;
constexpr int kLetterNameLength = 52;
constexpr int kLetterBillingOffset = dict::Client::AdresseFacturation.offset;
constexpr int kLetterDeliveryOffset = dict::Client::AdresseLivraison.offset;
constexpr int kLetterMaxUserName = 255;

Chaine LetterRecordText(const uint8_t* record, int offset, int length) {
  return Chaine(reinterpret_cast<const char*>(record) + offset, length, true);
}

// The user's name as the letters show it: at most 255 characters.
Chaine LetterUserName() {
  Chaine name = GetELogin().GetCurrentUser();
  if (name.GetLength() > kLetterMaxUserName) name = name.Left(kLetterMaxUserName);
  return name;
}

Chaine LetterDayText() {
  EDate today;
  today.Today();
  Chaine text;
  text.Format("%02d-%02d-%04d", today.GetDay(), today.GetMonth(), today.GetYear());
  return text;
}

}  // namespace

struct CLettreTypeDlg::MergeRun {
  int mode = kModeDocument;
  bool print = false;
  // Actions are recorded: asked for, and the user holds the right.
  bool recording = false;
  bool customers = false;
  Chaine name;
  Chaine outputFile;
  RemplEngine engine;
  RTFAdder shared;
  RTFAdder record;
  std::vector<Chaine> open;
  std::vector<Chaine> written;
  bool first = true;
  int merged = 0;
  std::vector<long> handled;
  std::unique_ptr<CProgressPrintDlg> progress;

  void AddOpen(const Chaine& path) {
    if (path.IsEmpty()) return;
    for (const Chaine& entry : open)
      if (entry == path) return;
    open.push_back(path);
  }
  void Close(RTFAdder& adder) {
    if (adder.Close()) {
      for (const Chaine& entry : written)
        if (entry == adder.GetFileName()) return;
      written.push_back(adder.GetFileName());
    }
  }
};

Chaine CLettreTypeDlg::BuildOutputFileName(const Chaine& name, const uint8_t* record) const {
  Chaine path = m_runFolder;
  if (path.IsEmpty() || !letters::IsSafeName(name)) return Chaine();
  path += "/";
  path += name;
  if (record) {
    Chaine code = LetterRecordText(record, kLetterCodeOffset, kLetterCodeLength);
    code.MakeValidFileName(true);
    path += "-";
    path += code;
  }
  return path + ".rtf";
}

bool CLettreTypeDlg::BirthdayInPeriod(int day, int month, const EDate& start, const EDate& end) {
  if (end < start || day == 0 || month == 0) return false;
  const int wanted = month * 100 + day;
  const int from = start.GetMonth() * 100 + start.GetDay();
  const int to = end.GetMonth() * 100 + end.GetDay();
  if (end.GetYear() > start.GetYear() + 1) return true;
  if (end.GetYear() == start.GetYear() + 1) return to >= from || wanted >= from || wanted <= to;
  return wanted >= from && wanted <= to;
}

Chaine CLettreTypeDlg::RecordActions(const std::vector<long>& positions, const Chaine& subject, const Chaine& text,
                                     const Chaine& file, uint16_t kind, bool rename) {
  CHistAction history;
  std::vector<uint8_t> model = m_actionTemplate;
  model.resize(static_cast<size_t>(dict::HistAction::kSize), 0);
  if (history.EnregistrerLettres(positions, subject, text, model.data(), kind, file, rename) <= 0) return Chaine();
  const auto* record = static_cast<const uint8_t*>(history.GetBuffer());
  return LetterRecordText(record, CHistAction::kFichier, CHistAction::kFichierSize);
}

void CLettreTypeDlg::MergeRecord(MergeRun& run, bool /*wholeTable*/) {
  auto* record = static_cast<uint8_t*>(m_table->GetBuffer());
  if (run.progress) {
    run.progress->SetActionText(LetterRecordText(record, kLetterCodeOffset, kLetterCodeLength));
    run.progress->SetDetailText(LetterRecordText(record, kLetterNameOffset, kLetterNameLength));
  }
  if (run.customers) {
    if (m_billing) std::memcpy(record + kLetterBillingOffset, m_billing->data(), kAddressBlock);
    if (m_delivery) std::memcpy(record + kLetterDeliveryOffset, m_delivery->data(), kAddressBlock);
  }
  // A customer who keeps a history has a letter of its own, which its
  // action stores.
  const bool ownFile = run.recording && run.customers && record[dict::Client::RelationClient.offset] != 0;
  Chaine recordFile = run.outputFile;
  if (ownFile) {
    Chaine code = LetterRecordText(record, kLetterCodeOffset, kLetterCodeLength);
    code.MakeValidFileName(true);
    recordFile = m_runFolder + "/" + run.name + " " + code + " " + LetterDayText() + ".rtf";
  }
  // The record's own document is written only for a letter of its own or
  // a letter that is sent.
  const bool recordDocument = ownFile || run.mode != kModeDocument;
  run.record.Reset();
  run.record.SetFileName(recordFile, false);
  if (!ownFile) run.AddOpen(run.outputFile);

  const Chaine merged = run.engine.Merge();
  run.shared.AddRTF(merged, "\\page");
  if (recordDocument) run.record.AddRTF(merged, "\\page");
  run.first = false;
  ++run.merged;

  if (run.mode == kModeDocument && ownFile) {
    run.Close(run.record);
    const Chaine stored = RecordActions({m_table->GetCurrent()}, Chaine(), Chaine(), recordFile, kActionLettre, false);
    if (!stored.IsEmpty()) run.open.push_back(stored);
  }
}

void CLettreTypeDlg::MergeLetterTemplate(const Chaine& name, const Chaine& binder, bool print) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct CursorBack {
    ~CursorBack() { QApplication::restoreOverrideCursor(); }
  } cursorBack;
  RegisterRubrics();
  MergeRun run;
  run.mode = GetOutputMode();
  run.name = name;
  run.print = print;
  run.recording = m_recordActions && EWistral::HasRight(kRightRelations);
  run.customers = m_tableId == kTableClients;

  // Every merge writes into a folder of its own in the program's private
  // folder.
  m_runFolder = PrivateOutputFolder::NewRunFolder();
  if (m_runFolder.IsEmpty()) {
    ShowMessage(kTextFichiersImpossibles, EAppServices::kTaskIconError);
    return;
  }

  ErFieldLocal date(4, 4, 0), time(5, 4, 0), user(0, 256, 0);
  EDate today;
  today.Today();
  date.GetBuffer()->SetDate(today.GetSDate());
  sTime now;
  now.SetCurrent(1);
  time.GetBuffer()->SetTime(now);
  user.GetBuffer()->SetText(LetterUserName());
  m_access.RegisterField("Systeme", "Date", date);
  m_access.RegisterField("Systeme", "Heure", time);
  m_access.RegisterField("Systeme", "Utilisateur", user);

  run.engine.SetFieldAccess(&m_access);
  Chaine text;
  const Chaine path = BuildTemplatePath(name, binder);
  // A template that cannot be read merges to empty letters.
  if (path.IsEmpty() || !ReadTemplate(path, true, text)) text.Empty();
  run.engine.ParseRtf(text, RemplEngine::kPattern);
  run.outputFile = BuildOutputFileName(name, nullptr);
  // The linked records are read only when the template shows one of them.
  bool linked = false;
  for (int i = 0; i < run.engine.GetItemCount() && !linked; ++i)
    if (const auto* variable = dynamic_cast<const RemplEngine::Variable*>(&run.engine.GetItem(i)))
      linked = variable->GetName().Find(">") >= 0;
  struct LinkReading {
    EDataTable* table;
    bool was;
    ~LinkReading() {
      if (table) table->SetReadLinks(was);
    }
  } linkReading{m_table, m_table && m_table->IsReadLinks()};
  if (m_table && !linked) m_table->SetReadLinks(false);

  if (!m_selection.empty() && m_table) {
    run.progress = std::make_unique<CProgressPrintDlg>(true);
    run.progress->SetCaption(LettersText(kTextGeneration));
    run.progress->Create(nullptr);
    run.shared.SetFileName(run.outputFile, false);
    for (int32_t position : m_selection) {
      if (run.progress->IsCancelled()) break;
      if (m_table->RePos(position) < 0) continue;
      MergeRecord(run, false);
    }
    if (run.mode == kModeDocument) run.Close(run.shared);
    run.progress->DestroyWindow();
    run.progress.reset();
  } else if (m_wholeTable && m_table) {
    if (m_running) m_running->ApplyRangeTo(*m_table);
    run.progress = std::make_unique<CProgressPrintDlg>(true);
    run.progress->SetCaption(LettersText(kTextGeneration));
    run.progress->Create(nullptr);
    run.shared.SetFileName(run.outputFile, false);
    for (long position = m_table->GetFirst(); position >= 0; position = m_table->GetNext()) {
      const auto* record = static_cast<const uint8_t*>(m_table->GetBuffer());
      if (run.customers && m_birthday) {
        int16_t day = 0, month = 0;
        std::memcpy(&day, record + dict::Client::JourAnniversaire.offset, sizeof day);
        std::memcpy(&month, record + dict::Client::MoisAnniversaire.offset, sizeof month);
        if (!BirthdayInPeriod(day, month, m_birthdayStart, m_birthdayEnd)) {
          if (run.progress->IsCancelled()) break;
          continue;
        }
      }
      run.handled.push_back(position);
      MergeRecord(run, true);
      if (run.progress->IsCancelled()) break;
    }
    if (run.mode == kModeDocument) run.Close(run.shared);
    run.progress->DestroyWindow();
    run.progress.reset();
  } else if (m_table) {
    m_table->ReadLinks();
    run.shared.SetFileName(run.outputFile, false);
    run.shared.AddRTF(run.engine.Merge(), "\\page");
    run.Close(run.shared);
    run.AddOpen(run.outputFile);
    run.first = false;
    ++run.merged;
  }
  FinishMerge(run);
}

void CLettreTypeDlg::FinishMerge(MergeRun& run) {
  m_lastMerge = LetterMergeResult{run.merged, {}, run.written};
  if (run.mode != kModeDocument) return;
  if (run.merged == 0) {
    ShowMessage(kTextAucunTiers, EAppServices::kTaskIconInformation);
    return;
  }
  const bool print = run.print;
  LetterShell& shell = LetterShell::Get();
  for (const Chaine& file : run.open) {
    if (file.IsEmpty()) continue;
    m_lastMerge.opened.push_back(file);
    if (print) {
      Chaine failure;
      if (shell.print && !shell.print(file, failure)) {
        EAppServices::ShowTaskMessage(this, failure, EAppServices::kTaskButtonOk, Chaine(),
                                      EAppServices::kTaskIconError, 0);
        break;
      }
    } else if (shell.open) {
      shell.open(file);
    }
  }
}
