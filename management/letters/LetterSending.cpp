#include "management/letters/LetterSending.h"

#include <QTimer>
#include <algorithm>

#include "business/documents/CReservArt.h"
#include "data/EAppServices.h"
#include "framework/talquin/ESMSProvider.h"
#include "management/letters/LettersText.h"

namespace {

int g_letterQueuesRunning = 0;
int g_letterLastSent = 0;
std::vector<LetterSendQueue::Failure> g_letterLastFailures;

}  // namespace

LetterMailer& LetterMailer::Get() {
  static LetterMailer mailer{[](const EMailOutgoing& message, Chaine& error) {
    EMailSender sender(CReservArtRappel::ReglagesMail());
    if (sender.Send(message)) return true;
    error = Chaine(sender.GetError().c_str());
    return false;
  }};
  return mailer;
}

LetterSendQueue* LetterSendQueue::Start(std::vector<Item> items, const QDateTime& when) {
  auto* queue = new LetterSendQueue(std::move(items));
  ++g_letterQueuesRunning;
  const qint64 wait = when.isValid() ? QDateTime::currentDateTime().msecsTo(when) : 0;
  QTimer::singleShot(static_cast<int>(std::clamp<qint64>(wait, 0, 24LL * 3600 * 1000)), queue,
                     [queue] { queue->SendNext(); });
  return queue;
}

int LetterSendQueue::Running() { return g_letterQueuesRunning; }
int LetterSendQueue::LastSent() { return g_letterLastSent; }
const std::vector<LetterSendQueue::Failure>& LetterSendQueue::LastFailures() { return g_letterLastFailures; }

void LetterSendQueue::SendNext() {
  if (m_next >= m_items.size()) {
    Report();
    return;
  }
  Item& item = m_items[m_next++];
  Chaine error;
  if (item.send && item.send(error))
    ++m_sent;
  else
    m_failures.push_back({item.recipient, error});
  // Sent or failed, the item is done: it is never sent again.
  item.send = nullptr;
  QTimer::singleShot(0, this, [this] { SendNext(); });
}

void LetterSendQueue::Report() {
  g_letterLastSent = m_sent;
  g_letterLastFailures = m_failures;
  --g_letterQueuesRunning;
  Chaine said;
  said.Format(LettersText(kTextEnvoiBilan).GetString(), m_sent, static_cast<int>(m_failures.size()));
  Chaine details;
  for (const Failure& failure : m_failures) {
    if (!details.IsEmpty()) details += "\n";
    details += failure.recipient + " : " + failure.reason;
  }
  EAppServices::ShowTaskMessage(nullptr, said, EAppServices::kTaskButtonOk, details,
                                m_failures.empty() ? EAppServices::kTaskIconInformation
                                                   : EAppServices::kTaskIconWarning,
                                0);
  deleteLater();
}

CSendSMSFromStorage::CSendSMSFromStorage(const Chaine& provider, std::vector<ESMS> messages, const QDateTime& when)
    : m_provider(provider), m_messages(std::move(messages)), m_when(when) {}

void CSendSMSFromStorage::Post() {
  QTimer::singleShot(0, this, [this] {
    Run();
    deleteLater();
  });
}

int CSendSMSFromStorage::SMSCount() const {
  int count = 0;
  for (const ESMS& sms : m_messages)
    if (!sms.text.IsEmpty() && !sms.recipients.empty()) ++count;
  return count;
}

int CSendSMSFromStorage::RecipientsCount() const {
  int count = 0;
  for (const ESMS& sms : m_messages)
    if (!sms.text.IsEmpty()) count += sms.RecipientCount();
  return count;
}

void CSendSMSFromStorage::Run() {
  if (SMSCount() == 0) {
    EAppServices::ShowTaskMessage(nullptr, LettersText(kTextLettresTypesTitre), EAppServices::kTaskButtonOk,
                                  LettersText(kTextPasDeSMS), EAppServices::kTaskIconInformation, 0);
    return;
  }
  Chaine counts;
  counts.Format(LettersText(kTextSMSCompte).GetString(), SMSCount(), RecipientsCount());
  if (EAppServices::ShowTaskMessage(nullptr, LettersText(kTextConfirmerSMS),
                                    EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, counts,
                                    EAppServices::kTaskIconInformation, 0) != EAppServices::kIdYes)
    return;
  std::vector<LetterSendQueue::Item> items;
  const Chaine provider = m_provider;
  for (const ESMS& sms : m_messages) {
    if (sms.text.IsEmpty()) continue;
    for (const ESMSRecipient& recipient : sms.recipients) {
      const Chaine text = sms.text.GetText();
      const Chaine number = recipient.GetNumber();
      items.push_back({recipient.GetName().IsEmpty() ? number : recipient.GetName() + " (" + number + ")",
                       [provider, number, text](Chaine& error) {
                         // The provider is looked up at each message: one
                         // gone in the meantime sends nothing more.
                         ESMSProvider* found = ESMSProviders::Find(provider);
                         if (!found) {
                           error = LettersText(kTextFournisseurAbsent);
                           return false;
                         }
                         return found->Send(number, text, error);
                       }});
    }
  }
  LetterSendQueue::Start(std::move(items), m_when);
}
