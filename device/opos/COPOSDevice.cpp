#include "device/opos/COPOSDevice.h"

#include "device/CDevice.h"
#include "device/DeviceResources.h"
#include "trace/Vistrel.h"

namespace {

// The category of the devices' opening and closing in the trace.
constexpr uint16_t kTraceOposDevices = 1;

}  // namespace

template <class Control>
void TDeviceEventHandler<Control>::Connect(Control& control) {
  Disconnect();
  m_connectionPoint = control.FindConnectionPoint();
  if (m_connectionPoint) m_cookie = m_connectionPoint->Advise(this);
}

template <class Control>
void TDeviceEventHandler<Control>::Disconnect() {
  if (m_connectionPoint && m_cookie != 0) m_connectionPoint->Unadvise(m_cookie);
  m_connectionPoint = nullptr;
  m_cookie = 0;
}

template <class Control>
bool TDeviceEventHandler<Control>::Invoke(int32_t dispatchId, const std::vector<int32_t>& arguments) {
  return m_owner->DispatchEvent(dispatchId, arguments);
}

template <class Control>
COPOSDevice<Control>::~COPOSDevice() {
  m_sink.reset();
  // The device part is gone: the steps run without reporting.
  DisableReleaseClose();
  m_control.reset();
}

template <class Control>
void COPOSDevice<Control>::MapEvent(int32_t dispatchId, size_t argumentCount, EventHandler handler) {
  m_events.push_back({dispatchId, argumentCount, std::move(handler)});
}

template <class Control>
bool COPOSDevice<Control>::DispatchEvent(int32_t dispatchId, const std::vector<int32_t>& arguments) {
  for (const SEvent& event : m_events)
    if (event.dispatchId == dispatchId && event.argumentCount == arguments.size()) {
      event.handler(arguments);
      return true;
    }
  return false;
}

template <class Control>
void COPOSDevice<Control>::Report(const Chaine& text) {
  if (CDevice* device = dynamic_cast<CDevice*>(this)) device->SendNotification(kDeviceNotifyError, text);
}

template <class Control>
bool COPOSDevice<Control>::Check(int32_t code, int32_t extended) {
  if (code == OPOS_SUCCESS) return true;
  // A device that cannot be reached, or whose connection cannot serve,
  // says where to look.
  const bool connection = code == OPOS_E_NOSERVICE || code == OPOS_E_NOHARDWARE || code == OPOS_E_OFFLINE ||
                          code == OPOS_E_NOEXIST || code == OPOS_E_FAILURE || code == OPOS_E_TIMEOUT;
  const CDevice* device = dynamic_cast<const CDevice*>(this);
  Report(GetResultText(code, extended, 0) + (connection && device ? "\n" + device->ConnectionAdvice() : Chaine()));
  return false;
}

template <class Control>
Chaine COPOSDevice<Control>::GetResultText(int32_t code, int32_t extended, int32_t) {
  Chaine lines;
  if (extended != 0)
    lines.Format("\nResultCode = %ld\nResultCodeExtended = %ld", static_cast<long>(code), static_cast<long>(extended));
  else
    lines.Format("\nResultCode = %ld", static_cast<long>(code));
  // 101 to 115 take 8850 to 8863, 114 (extended) excepted.
  if (code < OPOS_E_CLOSED || code > OPOS_E_DEPRECATED || code == OPOS_E_EXTENDED) return lines;
  const unsigned id = code == OPOS_E_DEPRECATED ? 8863u : 8850u + static_cast<unsigned>(code - OPOS_E_CLOSED);
  return DeviceText(id) + lines;
}

template <class Control>
bool COPOSDevice<Control>::IsOposControlRegistered() const {
  return OposControlProvider().IsInstalled(m_class);
}

template <class Control>
bool COPOSDevice<Control>::CreateAndOpen(const Chaine& deviceName) {
  Vistrel scope("COPOSDevice::CreateAndOpen", kTraceOposDevices);
  m_oposName = deviceName;
  if (!m_control) {
    std::unique_ptr<IOposControl> created = OposControlProvider().Create(m_class);
    Control* typed = dynamic_cast<Control*>(created.get());
    if (!typed) {
      scope.Print(Chaine(OposClassName(m_class)) + " : " + OposCreateFailureText());
      const CDevice* device = dynamic_cast<const CDevice*>(this);
      Report(OposCreateFailureText() + (device ? "\n" + device->ConnectionAdvice() : Chaine()));
      return false;
    }
    created.release();
    m_control.reset(typed);
  }
  if (!m_sink) m_sink = std::make_unique<TDeviceEventHandler<Control>>(this);
  m_sink->Connect(*m_control);
  return OpenClaimEnable();
}

template <class Control>
bool COPOSDevice<Control>::OpenClaimEnable() {
  Vistrel scope("COPOSDevice::OpenClaimEnable", kTraceOposDevices);
  if (!m_control) return false;
  Chaine step;
  const int32_t opened = m_control->Open(m_oposName);
  step.Format("Open %s : %ld", m_oposName.GetString(), static_cast<long>(opened));
  scope.Print(step);
  if (!Check(opened)) return false;
  BeforeClaim();
  const int32_t claimed = m_control->ClaimDevice(kClaimTimeoutMs);
  step.Format("ClaimDevice : %ld", static_cast<long>(claimed));
  scope.Print(step);
  if (!Check(claimed)) return false;
  m_control->SetDeviceEnabled(true);
  const int32_t enabled = m_control->GetResultCode();
  step.Format("DeviceEnabled : %ld", static_cast<long>(enabled));
  scope.Print(step);
  return Check(enabled);
}

template <class Control>
void COPOSDevice<Control>::DisableReleaseClose() {
  if (!m_control) return;
  Vistrel scope("COPOSDevice::DisableReleaseClose", kTraceOposDevices);
  m_control->SetDeviceEnabled(false);
  Check(m_control->GetResultCode());
  Check(m_control->ReleaseDevice());
  Check(m_control->Close());
}

template <class Control>
Chaine COPOSDevice<Control>::RunHealthCheck(int32_t level) {
  if (!m_control) return Chaine();
  bool healthy = false;
  if (level >= OPOS_CH_INTERACTIVE) {
    m_control->CheckHealth(OPOS_CH_INTERACTIVE);
    healthy = m_control->GetResultCode() == OPOS_SUCCESS;
  }
  if (level >= OPOS_CH_EXTERNAL && !healthy) {
    m_control->CheckHealth(OPOS_CH_EXTERNAL);
    healthy = m_control->GetResultCode() == OPOS_SUCCESS;
  }
  if (!healthy) m_control->CheckHealth(OPOS_CH_INTERNAL);
  return m_control->GetCheckHealthText();
}

template class TDeviceEventHandler<IOPOSCashDrawer>;
template class TDeviceEventHandler<IOPOSCAT>;
template class TDeviceEventHandler<IOPOSLineDisplay>;
template class TDeviceEventHandler<IOPOSMSR>;
template class TDeviceEventHandler<IOPOSPOSPrinter>;
template class TDeviceEventHandler<IOPOSScanner>;
template class COPOSDevice<IOPOSCashDrawer>;
template class COPOSDevice<IOPOSCAT>;
template class COPOSDevice<IOPOSLineDisplay>;
template class COPOSDevice<IOPOSMSR>;
template class COPOSDevice<IOPOSPOSPrinter>;
template class COPOSDevice<IOPOSScanner>;
