#pragma once
// The events of a device, sent synchronously to its subscribers on the
// thread that sends them (the user-interface thread).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"

class CDevice;

// Event codes of a device.
enum : uint32_t {
  kDeviceNotifyError = 1,     // an error text; the message function shows it too
  kDeviceNotifyCardData = 3,  // the data of a card read by a stripe reader
  kDeviceNotifyScanData = 4,  // a code read by a scanner
};

// One event as a subscriber receives it. `text` lives only during the call:
// a subscriber that keeps it copies it.
struct SDeviceNotification {
  uint32_t code;
  const Chaine& text;
  CDevice* device;
  uint32_t flags;
};

class CDeviceNotifyConnection {
 public:
  using Handler = std::function<void(const SDeviceNotification&)>;

  CDeviceNotifyConnection() = default;
  ~CDeviceNotifyConnection();
  CDeviceNotifyConnection(const CDeviceNotifyConnection&) = delete;
  CDeviceNotifyConnection& operator=(const CDeviceNotifyConnection&) = delete;

  // Calls `handler` for every later event of `code`; returns the
  // subscription's cookie (never 0) for Unsubscribe.
  uint32_t Subscribe(uint32_t code, Handler handler);
  // Ends a subscription; nothing for an unknown cookie. A subscriber may
  // unsubscribe, or subscribe others, while an event is being sent: the
  // event reaches those subscribed when it was sent and still subscribed.
  void Unsubscribe(uint32_t cookie);
  int GetSubscriberCount() const { return static_cast<int>(m_subscribers.size()); }

  // Calls the subscribers of the event's code in the order they subscribed.
  // Returns false when a subscriber destroyed the connection (and so its
  // device) during the call: the caller must then not touch it again.
  bool SendEvent(const SDeviceNotification& event);

 private:
  struct Subscriber {
    uint32_t cookie;
    uint32_t code;
    Handler handler;
  };
  std::vector<Subscriber> m_subscribers;
  uint32_t m_lastCookie = 0;
  // Reset by the destructor, so that a send in progress sees it went away.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
