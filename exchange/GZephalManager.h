#pragma once
// GZephalManager: the program's exchange manager: the exchange library's
// manager with the check of the mailbox in the background. A check shows
// the wait window, then runs on a thread of the lowest priority, one at a
// time: when documents ("Pieces.xml") or a register export ("fenk.b2f")
// are waiting, it plays the sound "TQALERTE" and shows the popup
// "PopupFacture", then the sound again and the popup "PopupSynchro"; then
// it closes the wait window. The worker touches no window: the sounds, the
// popups and the closing reach the user-interface thread by queued calls,
// in that order. The import commands take the waiting messages out of the
// pending list on the user-interface thread (TakeIncomingMessage); the
// list and the mailbox connection are used by one thread at a time.
#include <QPointer>
#include <atomic>
#include <functional>
#include <map>
#include <memory>

#include "framework/zephal/ZephalManager.h"

class CVerificationMailsDlg;
class EPopupControlManager;
class QObject;
class QThread;

class GZephalManager : public ZephalManager {
 public:
  // `popups`: the application's popup manager; `title`: the application's
  // title, the wait window's caption. User-interface thread.
  GZephalManager(EPopupControlManager& popups, std::function<Chaine()> title);
  // Stops a check that runs (its transfer ends at once) and waits for it.
  ~GZephalManager() override;

  // Starts a check of the mailbox in the background, unless one runs;
  // `flag` goes to ParseIncoming. User-interface thread.
  void StartWatch(bool flag);
  // Whether a check runs: from StartWatch until the worker's end.
  bool IsWatching() const { return m_watching.load() != 0; }
  // The wait window of the last check; null once it is gone.
  CVerificationMailsDlg* GetWaitWindow() const;

  // Mode 0: whether a pending message has an attached file named
  // `attachment` (ignoring case); modes 1 and 2: whether a pending message
  // can be fetched. A pending message that cannot be fetched any more
  // leaves the list, silently. Any thread.
  bool HasIncomingMessage(int mode, const Chaine& attachment);
  // The first pending message that matches as above, converted into
  // `message` and taken out of the list (those that cannot be fetched any
  // more leave it on the way); false when none matches. Any thread.
  bool TakeIncomingMessage(ZephalMsg& message, int mode, const Chaine& attachment);

 private:
  void WatchIncoming(int check, bool flag);
  // Posts the closing message to the wait window of check `check`.
  void CloseWaitWindow(int check);
  // Runs `call` on the user-interface thread, after the calls queued before.
  void Queue(std::function<void()> call);
  static bool Matches(const EMailMessage& mail, int mode, const Chaine& attachment);

  EPopupControlManager& m_popups;
  std::function<Chaine()> m_title;
  std::unique_ptr<QObject> m_context;  // receives the queued calls
  std::unique_ptr<QThread> m_thread;
  // The wait windows by check, until they are gone; user-interface thread
  // only.
  std::map<int, QPointer<CVerificationMailsDlg>> m_waitWindows;
  // The number of the check that runs; 0 when none does.
  std::atomic<int> m_watching{0};
  int m_checks = 0;
};
