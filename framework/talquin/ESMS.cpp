#include "framework/talquin/ESMS.h"

#include <QTimer>

#include "framework/qt/QtText.h"
#include "framework/talquin/EPhonePopupMenu.h"
#include "framework/talquin/ESMSProvider.h"

namespace {

// The GSM 7-bit default alphabet and, after it, its extension table.
const QString kGsm = QStringLiteral(
    "@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?¡ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijkl"
    "mnopqrstuvwxyzäöñüà");
const QString kGsmExtension = QStringLiteral("^{}\\[~]|€\f");

struct Counts {
  int running = 0, sent = 0, failed = 0;
};

Counts& Status() {
  static Counts counts;
  return counts;
}

}  // namespace

bool ESMSRecipient::IsValid() const {
  const QString digits = EPhonePopupMenu::TelUrl(m_number).path();
  const qsizetype count = digits.startsWith(u'+') ? digits.size() - 1 : digits.size();
  return count >= kMinDigits && count <= kMaxDigits;
}

bool ESMSRecipient::operator==(const ESMSRecipient& other) const {
  return m_country == other.m_country &&
         EPhonePopupMenu::TelUrl(m_number).path() == EPhonePopupMenu::TelUrl(other.m_number).path();
}

bool ESMSText::IsEmpty() const { return ToQString(m_text).trimmed().isEmpty(); }

int ESMSText::SMSCount(Encoding encoding) const {
  const QString text = ToQString(m_text);
  if (text.isEmpty()) return 0;
  int gsm = 0;
  bool unicode = encoding == encodingUnicode;
  for (const QChar c : text) {
    if (unicode) break;
    if (kGsm.contains(c)) {
      ++gsm;
    } else if (kGsmExtension.contains(c)) {
      gsm += 2;
    } else if (encoding == encodingGSM) {
      ++gsm;  // sent as a character of the alphabet
    } else {
      unicode = true;
    }
  }
  // UCS-2 units: a character beyond the basic plane takes two.
  const int length = unicode ? static_cast<int>(text.size()) : gsm;
  const int single = unicode ? 70 : 160, part = unicode ? 67 : 153;
  return length <= single ? 1 : (length + part - 1) / part;
}

ESendSMSAsync* ESendSMSAsync::Alloc() { return new ESendSMSAsync; }

void ESendSMSAsync::Add(const Chaine& provider, const std::vector<ESMS>& messages) {
  m_provider = provider;
  m_messages.insert(m_messages.end(), messages.begin(), messages.end());
}

void ESendSMSAsync::Start() {
  ++Status().running;
  QTimer::singleShot(0, this, [this] { SendNext(); });
}

int ESendSMSAsync::Running() { return Status().running; }
int ESendSMSAsync::LastSent() { return Status().sent; }
int ESendSMSAsync::LastFailed() { return Status().failed; }

void ESendSMSAsync::SendNext() {
  while (m_message < m_messages.size() && m_recipient >= m_messages[m_message].recipients.size()) {
    ++m_message;
    m_recipient = 0;
  }
  ESMSProvider* provider = ESMSProviders::Find(m_provider);
  if (m_message >= m_messages.size() || !provider) {
    Counts& status = Status();
    --status.running;
    status.sent = m_sent;
    status.failed = m_failed + (provider ? 0 : 1);
    deleteLater();
    return;
  }
  const ESMS& sms = m_messages[m_message];
  const ESMSRecipient& recipient = sms.recipients[m_recipient++];
  Chaine error;
  if (provider->Send(FromQString(EPhonePopupMenu::TelUrl(recipient.GetNumber()).path()), sms.text.GetText(), error))
    ++m_sent;
  else
    ++m_failed;
  QTimer::singleShot(0, this, [this] { SendNext(); });
}
