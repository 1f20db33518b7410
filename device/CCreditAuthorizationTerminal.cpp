#include "device/CCreditAuthorizationTerminal.h"

#include "device/DeviceKey.h"
#include "device/DeviceResources.h"

CCreditAuthorizationTerminal::CCreditAuthorizationTerminal(const Chaine& name) : CDevice(name) {
  SetDeviceClass(kDeviceClassPaymentTerminal);
}

CCreditAuthorizationTerminal::~CCreditAuthorizationTerminal() = default;

Chaine CCreditAuthorizationTerminal::GetResultMessage() const {
  // States 0 to 9 take 2747 to 2756; the last three are out of order.
  unsigned id = 2759;
  if (m_resultState >= kResultAccepted && m_resultState <= kResultFailed)
    id = 2747 + static_cast<unsigned>(m_resultState);
  else if (m_resultState == kResultInitFailed)
    id = 2760;
  else if (m_resultState == kResultErrorCheckPayment)
    id = 2757;
  else if (m_resultState == kResultFailedRetry)
    id = 2758;
  return DeviceText(id);
}

bool CCreditAuthorizationTerminal::PaymentFailedForSure() const { return PaymentFailedForSure(m_resultState); }

bool CCreditAuthorizationTerminal::PaymentFailedForSure(int32_t result) {
  return (result >= kResultRefused && result <= kResultImpossible) || result == kResultFailedRetry;
}
