#include "exchange/GZephalManager.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <iterator>

#include "exchange/ui/CVerificationMailsDlg.h"
#include "framework/embrel/EPopupControlManager.h"
#include "framework/embrel/ESound.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/EMailMessage.h"

namespace {

constexpr char kPieces[] = "Pieces.xml";
constexpr char kSynchro[] = "fenk.b2f";
constexpr char kSon[] = "TQALERTE";

}  // namespace

GZephalManager::GZephalManager(EPopupControlManager& popups, std::function<Chaine()> title)
    : m_popups(popups), m_title(std::move(title)), m_context(std::make_unique<QObject>()) {}

GZephalManager::~GZephalManager() {
  CancelTransfers();
  if (m_thread) m_thread->wait();
  m_thread.reset();
  // The calls it queued are dropped with their receiver.
  m_context.reset();
  for (auto& [check, window] : m_waitWindows) delete window.data();
}

CVerificationMailsDlg* GZephalManager::GetWaitWindow() const {
  return m_waitWindows.empty() ? nullptr : m_waitWindows.rbegin()->second.data();
}

void GZephalManager::CloseWaitWindow(int check) {
  // Its entry stays until the window is gone: it still shows until the
  // message is handled.
  const auto found = m_waitWindows.find(check);
  if (found != m_waitWindows.end() && found->second)
    PostWindowMessage(found->second.data(), CVerificationMailsDlg::kCloseMessage);
}

void GZephalManager::Queue(std::function<void()> call) {
  QMetaObject::invokeMethod(m_context.get(), std::move(call), Qt::QueuedConnection);
}

void GZephalManager::StartWatch(bool flag) {
  if (m_watching.load() != 0) return;
  // The worker of the check before has cleared its number: its thread ends.
  if (m_thread) m_thread->wait();
  // The windows of the checks before that are gone.
  for (auto window = m_waitWindows.begin(); window != m_waitWindows.end();)
    window = window->second ? std::next(window) : m_waitWindows.erase(window);
  auto* window = new CVerificationMailsDlg(m_title ? m_title() : Chaine());
  window->ShowInactive();
  const int check = ++m_checks;
  m_waitWindows[check] = window;
  m_watching.store(check);
  m_thread.reset(QThread::create([this, check, flag] { WatchIncoming(check, flag); }));
  m_thread->start(QThread::LowestPriority);
}

void GZephalManager::WatchIncoming(int check, bool flag) {
  if (ParseIncoming(flag)) {
    const auto announce = [this](const char* kind) {
      Queue([this, kind] {
        ESound::PlaySoundA(kSon, true, false);
        m_popups.ShowPopup(kind);
      });
    };
    if (HasIncomingMessage(0, kPieces)) announce("PopupFacture");
    if (HasIncomingMessage(0, kSynchro)) announce("PopupSynchro");
  }
  Queue([this, check] { CloseWaitWindow(check); });
  // Only this check's number: a later check is never cleared.
  int running = check;
  m_watching.compare_exchange_strong(running, 0);
}

bool GZephalManager::Matches(const EMailMessage& mail, int mode, const Chaine& attachment) {
  if (mode != 0) return true;
  return std::any_of(mail.pieces.begin(), mail.pieces.end(),
                     [&](const EMailPieceRecue& piece) { return piece.nom.CompareNoCase(attachment) == 0; });
}

bool GZephalManager::HasIncomingMessage(int mode, const Chaine& attachment) {
  std::lock_guard<std::mutex> lock(GetLock());
  if (m_incoming.empty() || !iBeforeMapi()) return false;
  bool found = false;
  for (size_t i = 0; i < m_incoming.size();) {
    EMailMessage mail;
    if (!FetchIncoming(m_incoming[i], mail)) {
      m_incoming.erase(m_incoming.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    found = found || Matches(mail, mode, attachment);
    ++i;
  }
  iAfterMapi(m_incoming.empty());
  return found && !m_incoming.empty();
}

bool GZephalManager::TakeIncomingMessage(ZephalMsg& message, int mode, const Chaine& attachment) {
  std::lock_guard<std::mutex> lock(GetLock());
  if (!iBeforeMapi()) return false;
  std::vector<size_t> gone;
  bool converted = false;
  for (size_t i = 0; i < m_incoming.size(); ++i) {
    EMailMessage mail;
    if (!FetchIncoming(m_incoming[i], mail)) {
      gone.push_back(i);
      continue;
    }
    if (!Matches(mail, mode, attachment)) continue;
    // A message whose files cannot be written stays pending.
    converted = message.FromMsg(m_incoming[i], mail, mail.destinataires.empty() ? Chaine() : mail.destinataires[0]);
    if (converted) gone.push_back(i);
    break;
  }
  for (auto i = gone.rbegin(); i != gone.rend(); ++i) m_incoming.erase(m_incoming.begin() + static_cast<std::ptrdiff_t>(*i));
  iAfterMapi(m_incoming.empty());
  return converted;
}
