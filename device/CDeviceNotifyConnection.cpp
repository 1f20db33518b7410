#include "device/CDeviceNotifyConnection.h"

#include <algorithm>

CDeviceNotifyConnection::~CDeviceNotifyConnection() { *m_alive = false; }

uint32_t CDeviceNotifyConnection::Subscribe(uint32_t code, Handler handler) {
  if (++m_lastCookie == 0) ++m_lastCookie;
  m_subscribers.push_back({m_lastCookie, code, std::move(handler)});
  return m_lastCookie;
}

void CDeviceNotifyConnection::Unsubscribe(uint32_t cookie) {
  std::erase_if(m_subscribers, [cookie](const Subscriber& s) { return s.cookie == cookie; });
}

bool CDeviceNotifyConnection::SendEvent(const SDeviceNotification& event) {
  // The list may change under the handlers: walk a copy, and call each one
  // only while it is still subscribed.
  const std::shared_ptr<bool> alive = m_alive;
  std::vector<Subscriber> targets;
  for (const Subscriber& s : m_subscribers)
    if (s.code == event.code) targets.push_back(s);
  for (const Subscriber& target : targets) {
    const bool subscribed = std::any_of(m_subscribers.begin(), m_subscribers.end(),
                                        [&](const Subscriber& s) { return s.cookie == target.cookie; });
    if (subscribed) target.handler(event);
    if (!*alive) return false;
  }
  return true;
}
