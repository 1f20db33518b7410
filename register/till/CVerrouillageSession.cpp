#include "register/till/CVerrouillageSession.h"

#include <unistd.h>

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

#include "register/till/TQLineDisplay.h"

CVerrouillageSession::CVerrouillageSession(const CRegisterSettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings), m_bus(QDBusConnection::systemBus()) {
  Follow(SessionOfProcess(m_bus));
}

CVerrouillageSession::CVerrouillageSession(const CRegisterSettings& settings, const QDBusConnection& bus,
                                           const QString& sessionPath, QObject* parent)
    : QObject(parent), m_settings(settings), m_bus(bus) {
  Follow(sessionPath);
}

CVerrouillageSession::~CVerrouillageSession() {
  if (!m_available) return;
  m_bus.disconnect(kService, m_path, kSessionInterface, "Lock", this, SLOT(OnLock()));
  m_bus.disconnect(kService, m_path, kSessionInterface, "Unlock", this, SLOT(OnUnlock()));
}

QString CVerrouillageSession::SessionOfProcess(const QDBusConnection& bus) {
  if (!bus.isConnected()) return QString();
  QDBusMessage call = QDBusMessage::createMethodCall(kService, "/org/freedesktop/login1",
                                                     "org.freedesktop.login1.Manager", "GetSessionByPID");
  call << static_cast<uint>(getpid());
  const QDBusReply<QDBusObjectPath> reply = bus.call(call, QDBus::Block, 5000);
  return reply.isValid() ? reply.value().path() : QString();
}

void CVerrouillageSession::Follow(const QString& sessionPath) {
  if (sessionPath.isEmpty() || !m_bus.isConnected()) return;
  m_path = sessionPath;
  const bool lock = m_bus.connect(kService, m_path, kSessionInterface, "Lock", this, SLOT(OnLock()));
  const bool unlock = m_bus.connect(kService, m_path, kSessionInterface, "Unlock", this, SLOT(OnUnlock()));
  m_available = lock && unlock;
}

void CVerrouillageSession::OnLock() {
  TQLineDisplay(m_settings).AfficherVerrouillage();
  emit sessionVerrouillee(true);
}

void CVerrouillageSession::OnUnlock() {
  TQLineDisplay(m_settings).Reafficher();
  emit sessionVerrouillee(false);
}
