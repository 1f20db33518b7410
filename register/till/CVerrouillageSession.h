#pragma once
// Follows the locking of the desktop session for the customer display: the
// Lock signal of the session manager (logind, over D-Bus) shows the lock
// text without remembering it, Unlock shows the remembered text again.
// Where the system bus or logind gives no session, nothing is followed and
// the display keeps its text.
#include <QDBusConnection>
#include <QObject>
#include <QString>

class CRegisterSettings;

class CVerrouillageSession : public QObject {
  Q_OBJECT

 public:
  // The session of this process on the system bus.
  explicit CVerrouillageSession(const CRegisterSettings& settings, QObject* parent = nullptr);
  // The session at `sessionPath` on `bus` (empty path: not available).
  CVerrouillageSession(const CRegisterSettings& settings, const QDBusConnection& bus, const QString& sessionPath,
                       QObject* parent = nullptr);
  ~CVerrouillageSession() override;

  // Whether the Lock and Unlock signals are followed.
  bool IsAvailable() const { return m_available; }

  static constexpr const char* kService = "org.freedesktop.login1";
  static constexpr const char* kSessionInterface = "org.freedesktop.login1.Session";
  // The object path of this process's session; empty when logind gives
  // none.
  static QString SessionOfProcess(const QDBusConnection& bus);

 signals:
  // After the display followed the lock (true) or the unlock (false).
  void sessionVerrouillee(bool verrouillee);

 private slots:
  void OnLock();
  void OnUnlock();

 private:
  void Follow(const QString& sessionPath);

  const CRegisterSettings& m_settings;
  QDBusConnection m_bus;
  QString m_path;
  bool m_available = false;
};
