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
#include "base/NativePath.h"
#include "base/RegularFile.h"
#include "dict/Client.h"
#include "dict/Contacts.h"
#include "dict/HistAction.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/palvik/PrivateOutputFolder.h"
#include "framework/palvik/RTFAdder.h"
#include "framework/wistral/ELogin2.h"
#include "framework/wistral/EWistral.h"
#include "management/letters/CLettreTypeDlg.h"
#include "management/letters/LetterFolders.h"
#include "management/letters/LetterSending.h"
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
// The largest file attached to a letter's mail.
constexpr size_t kLetterMaxAttachment = 64 * 1024 * 1024;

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
  // The sending modes.
  bool grouped = false;
  Chaine currentFile;
  CContacts contacts;
  std::vector<Chaine> addresses, names;
  ESMSRecipientCollection smsRecipients;
  std::vector<LetterSendQueue::Item> mails;
  std::vector<ESMS> sms;
  std::vector<Chaine> unreadable;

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

bool CLettreTypeDlg::ReadContact(MergeRun& run, const uint8_t* record, LetterContact& contact) {
  const long found = run.customers ? run.contacts.GetContactFactClient(record) : run.contacts.GetContactFactFourn(record);
  if (found < 0) return false;
  const auto* c = static_cast<const uint8_t*>(run.contacts.GetBuffer());
  contact.email = LetterRecordText(c, CContacts::kEMail, CContacts::kEMailSize);
  contact.email.TrimLeftChars(" \t");
  contact.email.TrimRightChars(" \t");
  contact.name = LetterRecordText(c, CContacts::kNomContact, CContacts::kNomContactSize);
  contact.mobile = LetterRecordText(c, dict::Contacts::Telephone3.offset, dict::Contacts::Telephone3.width);
  contact.mobile.TrimLeftChars(" \t");
  contact.mobile.TrimRightChars(" \t");
  return true;
}

bool CLettreTypeDlg::QueueMail(MergeRun& run, const std::vector<Chaine>& to, const std::vector<Chaine>& bcc,
                               const Chaine& letterFile) {
  EMailOutgoing message;
  for (const Chaine& address : to) message.to.emplace_back(address.GetString());
  for (const Chaine& address : bcc) message.blindCopies.emplace_back(address.GetString());
  message.subject = m_subject.GetString();
  message.text = m_text.GetString();
  // The files are read now: a letter that its action stores leaves the
  // private folder before the mail goes.
  std::vector<Chaine> files = m_attachments;
  files.push_back(letterFile);
  for (const Chaine& file : files) {
    EMailOutgoingAttachment attachment;
    if (ReadRegularFile(ToNativePath(file), kLetterMaxAttachment, attachment.data) != 0) {
      run.unreadable.push_back(file);
      return false;
    }
    attachment.name = ToNativePath(file.GetFileName());
    message.attachments.push_back(std::move(attachment));
  }
  Chaine recipient;
  for (const Chaine& address : to.empty() ? bcc : to) {
    if (!recipient.IsEmpty()) recipient += ", ";
    recipient += address;
  }
  run.mails.push_back({recipient, [message](Chaine& error) {
                         const auto& send = LetterMailer::Get().send;
                         return send && send(message, error);
                       }});
  return true;
}

void CLettreTypeDlg::MergeRecord(MergeRun& run, bool wholeTable) {
  auto* record = static_cast<uint8_t*>(m_table->GetBuffer());
  const long position = m_table->GetCurrent();
  if (run.progress) {
    run.progress->SetActionText(LetterRecordText(record, kLetterCodeOffset, kLetterCodeLength));
    run.progress->SetDetailText(LetterRecordText(record, kLetterNameOffset, kLetterNameLength));
  }
  LetterContact contact;
  const bool hasContact = run.mode != kModeDocument && ReadContact(run, record, contact);
  // A selected customer without the means of the sending gets no letter.
  if (!wholeTable && run.customers &&
      ((run.mode == kModeEMail && (!hasContact || contact.email.IsEmpty())) ||
       (run.mode == kModeSMS && (!hasContact || contact.mobile.IsEmpty()))))
    return;
  if (!run.grouped) {
    run.addresses.clear();
    run.names.clear();
    run.smsRecipients.clear();
  }
  if (run.customers) {
    if (m_billing) std::memcpy(record + kLetterBillingOffset, m_billing->data(), kAddressBlock);
    if (m_delivery) std::memcpy(record + kLetterDeliveryOffset, m_delivery->data(), kAddressBlock);
  }
  if (hasContact && !contact.email.IsEmpty()) {
    run.addresses.push_back(contact.email);
    run.names.push_back(contact.name);
  }
  if (hasContact && !contact.mobile.IsEmpty()) {
    const Chaine party = LetterRecordText(record, kLetterNameOffset, kLetterNameLength);
    run.smsRecipients.emplace_back(contact.mobile, Chaine(),
                                   contact.name.IsEmpty() ? party : party + " (" + contact.name + ")");
  }
  // Each letter sent has its own file, named after its record; a group
  // shares the first record's.
  if (run.mode == kModeSMS || (run.mode == kModeEMail && (!run.grouped || run.first))) {
    run.currentFile = BuildOutputFileName(run.name, record);
    run.shared.Reset();
    run.shared.SetFileName(run.currentFile, false);
  }
  // A customer who keeps a history has a letter of its own, which its
  // action stores.
  const bool ownFile = run.recording && run.customers && record[dict::Client::RelationClient.offset] != 0;
  Chaine recordFile = run.currentFile;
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
  if (!ownFile && run.mode == kModeDocument) run.AddOpen(run.currentFile);

  // A group is one text for all: merged once.
  if (run.first || !run.grouped) {
    const Chaine merged = run.engine.Merge();
    run.shared.AddRTF(merged, "\\page");
    if (recordDocument) run.record.AddRTF(merged, "\\page");
    run.first = false;
    ++run.merged;
  }

  if (run.mode == kModeEMail && !run.grouped) {
    run.Close(run.shared);
    if (!run.addresses.empty()) {
      Chaine letter = run.currentFile;
      if (ownFile && !wholeTable) {
        run.Close(run.record);
        letter = recordFile;
      }
      // One message per recipient: no letter reaches someone else.
      if (QueueMail(run, run.addresses, {}, letter) && run.recording)
        RecordActions({position}, m_subject, m_text, letter, kActionEMail, true);
    }
  } else if (run.mode == kModeSMS) {
    run.Close(run.shared);
    if (!run.smsRecipients.empty()) {
      Chaine text = run.shared.GetRTFDocument();
      text.RtfToPlainText();
      run.sms.push_back(ESMS{ESMSText(text), run.smsRecipients});
      if (run.recording && !wholeTable) RecordActions({position}, LettersText(kTextSMS), text, run.currentFile, kActionSMS, true);
    }
  } else if (run.mode == kModeDocument && ownFile) {
    run.Close(run.record);
    const Chaine stored = RecordActions({position}, Chaine(), Chaine(), recordFile, kActionLettre, false);
    if (!stored.IsEmpty()) run.open.push_back(stored);
  }
}

void CLettreTypeDlg::FinishPass(MergeRun& run, const std::vector<long>& positions, bool wholeTable) {
  if (run.mode == kModeDocument || (run.mode == kModeEMail && run.grouped)) run.Close(run.shared);
  if (run.mode != kModeEMail || !run.grouped || run.addresses.empty()) return;
  // One text to every recipient, each in blind copy: no one sees the
  // others' addresses.
  if (QueueMail(run, {}, run.addresses, run.currentFile) && run.recording)
    RecordActions(positions, m_subject, m_text, run.currentFile, kActionEMail, wholeTable);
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
  run.grouped = run.mode == kModeEMail && m_grouped && !TemplateUsesPartyFields(name, binder);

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
    run.currentFile = run.outputFile;
    for (int32_t position : m_selection) {
      if (run.progress->IsCancelled()) break;
      if (m_table->RePos(position) < 0) continue;
      MergeRecord(run, false);
    }
    FinishPass(run, std::vector<long>(m_selection.begin(), m_selection.end()), false);
    run.progress->DestroyWindow();
    run.progress.reset();
  } else if (m_wholeTable && m_table) {
    if (m_running) m_running->ApplyRangeTo(*m_table);
    run.progress = std::make_unique<CProgressPrintDlg>(true);
    run.progress->SetCaption(LettersText(kTextGeneration));
    run.progress->Create(nullptr);
    run.shared.SetFileName(run.outputFile, false);
    run.currentFile = run.outputFile;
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
    FinishPass(run, run.handled, true);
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
  for (const Chaine& file : run.unreadable)
    ShowMessage(kTextPieceIllisible, EAppServices::kTaskIconError, file);
  if (run.mode == kModeSMS) {
    (new CSendSMSFromStorage(m_smsProvider, std::move(run.sms), m_smsDeferred))->Post();
    return;
  }
  if (run.mode == kModeEMail) {
    if (run.mails.empty()) return;
    if (run.mails.size() > 1) {
      Chaine question;
      question.Format(LettersText(kTextConfirmerMails).GetString(), static_cast<int>(run.mails.size()));
      if (EAppServices::ShowTaskMessage(this, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                        Chaine(), EAppServices::kTaskIconInformation,
                                        EAppServices::kIdYes) != EAppServices::kIdYes)
        return;
    }
    LetterSendQueue::Start(std::move(run.mails));
    return;
  }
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
