#pragma once
// COPOSDevice: what every OPOS adapter adds to its role class. It owns one
// control of the control layer (framework/opos): creates it, connects the
// event sink, opens it under the configured name, claims and enables it,
// turns OPOS result codes into messages, runs the health check, and
// disables, releases and closes the device when the adapter goes.
//
// An adapter derives from this template first and from its role class
// second. Failures are reported through the adapter's device part
// (notification 1), found by a cross cast, which finds nothing once the
// adapter's destruction has begun: closing at destruction is silent. The
// events the adapter takes are mapped by dispatch id; any other is refused
// and has no effect. Used on the user-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/opos/OposControls.h"

template <class Control>
class COPOSDevice;

// The sink connected to a control's events, forwarding them to its owner's
// event map.
template <class Control>
class TDeviceEventHandler : public IOposEventSink {
 public:
  explicit TDeviceEventHandler(COPOSDevice<Control>* owner) : m_owner(owner) {}
  ~TDeviceEventHandler() override { Disconnect(); }
  TDeviceEventHandler(const TDeviceEventHandler&) = delete;
  TDeviceEventHandler& operator=(const TDeviceEventHandler&) = delete;

  // Advises the control's connection point; a control without one leaves
  // the sink unconnected, which is not an error.
  void Connect(Control& control);
  void Disconnect();
  bool IsConnected() const { return m_cookie != 0; }

  bool Invoke(int32_t dispatchId, const std::vector<int32_t>& arguments) override;

 private:
  COPOSDevice<Control>* m_owner;
  IOposConnectionPoint* m_connectionPoint = nullptr;
  uint32_t m_cookie = 0;
};

template <class Control>
class COPOSDevice {
 public:
  explicit COPOSDevice(EOposClass oposClass) : m_class(oposClass) {}
  // Unadvises the sink, then disables, releases and closes silently.
  virtual ~COPOSDevice();
  COPOSDevice(const COPOSDevice&) = delete;
  COPOSDevice& operator=(const COPOSDevice&) = delete;

  // Called between the control's Open and ClaimDevice.
  virtual void BeforeClaim() {}
  // The message of an OPOS result code, followed by "\nResultCode = <code>"
  // and, when `extended` is not 0, "\nResultCodeExtended = <extended>";
  // the code lines alone for a code without message. `reserved` has no
  // effect.
  virtual Chaine GetResultText(int32_t code, int32_t extended, int32_t reserved);

  // Creates the control, connects the sink and runs OpenClaimEnable; a
  // class that cannot be created is reported. True when every step worked.
  bool CreateAndOpen(const Chaine& deviceName);
  // Opens, claims (60 s at most) and enables the created control, each
  // failing step reported; nothing is undone on a failure.
  bool OpenClaimEnable();
  // Disables, releases and closes, reporting each non-zero result while
  // the adapter is whole; the control object stays.
  void DisableReleaseClose();
  // CheckHealth at `level`, falling back to the lower levels while the
  // device is not healthy; the control's CheckHealthText.
  Chaine RunHealthCheck(int32_t level);

  // Whether a service object serves the class on this workstation.
  bool IsOposControlRegistered() const;

  Control* GetControl() const { return m_control.get(); }
  const Chaine& GetOposDeviceName() const { return m_oposName; }
  bool IsSinkConnected() const { return m_sink && m_sink->IsConnected(); }

  // Runs the handler of the event, if the map has one for that id and that
  // number of arguments.
  bool DispatchEvent(int32_t dispatchId, const std::vector<int32_t>& arguments);

  static constexpr int32_t kClaimTimeoutMs = 60000;

 protected:
  using EventHandler = std::function<void(const std::vector<int32_t>&)>;
  // Adds an event to the map (the adapters' constructors).
  void MapEvent(int32_t dispatchId, size_t argumentCount, EventHandler handler);
  // Sends notification 1 with the text through the device part, while the
  // adapter is whole.
  void Report(const Chaine& text);
  // Reports the result text of a non-zero code; true when the code is 0.
  bool Check(int32_t code, int32_t extended = 0);

  std::unique_ptr<Control> m_control;

 private:
  struct SEvent {
    int32_t dispatchId;
    size_t argumentCount;
    EventHandler handler;
  };

  EOposClass m_class;
  Chaine m_oposName;
  std::unique_ptr<TDeviceEventHandler<Control>> m_sink;
  std::vector<SEvent> m_events;
};
