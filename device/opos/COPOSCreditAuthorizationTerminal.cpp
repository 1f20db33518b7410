#include "device/opos/COPOSCreditAuthorizationTerminal.h"

#include <algorithm>
#include <memory>

#include "device/config/CDevicesConfiguration.h"

COPOSCreditAuthorizationTerminal::COPOSCreditAuthorizationTerminal(const Chaine& name)
    : TOPOSAdapter(EOposClass::CAT, name) {}

COPOSCreditAuthorizationTerminal::~COPOSCreditAuthorizationTerminal() = default;

bool COPOSCreditAuthorizationTerminal::Open(CDevicesConfiguration* configuration) {
  std::unique_ptr<CDevicesConfiguration> read;
  if (!configuration) {
    read = std::make_unique<CDevicesConfiguration>();
    configuration = read.get();
  }
  const Chaine bound = configuration->GetDeviceVariable(this, "DelaiAutorisation").AsChaine();
  // A setting that is not a number of seconds leaves the default.
  bool number = !bound.IsEmpty() && bound.GetLength() <= 9;
  for (int i = 0; number && i < bound.GetLength(); ++i) number = bound[i] >= '0' && bound[i] <= '9';
  const uint32_t seconds =
      number ? std::clamp(bound.ToUInt(), kMinTimeoutSeconds, kMaxTimeoutSeconds) : kDefaultTimeoutSeconds;
  m_timeoutMs = static_cast<int32_t>(seconds * 1000);
  const bool opened = CreateAndOpen(GetDeviceName());
  m_resultState = opened ? kResultNone : kResultInitFailed;
  return opened;
}

int32_t COPOSCreditAuthorizationTerminal::AuthorizeSales(double amount, uint16_t registerNumber, QWidget*,
                                                         bool* cancel) {
  if (cancel && *cancel) return m_resultState = kResultCancelledByOperator;
  if (!m_control) return m_resultState = kResultInitFailed;
  m_control->SetPaymentMedia(0);
  // The register number is the sequence number, sign-extended.
  const int32_t sequence = static_cast<int16_t>(registerNumber);
  const int64_t tax = OposCurrencyFromAmount(0);
  int32_t code;
  if (amount < 0) {
    if (!m_control->GetCapAuthorizeRefund()) return m_resultState = kResultFailedRetry;
    code = m_control->AuthorizeRefund(sequence, OposCurrencyFromAmount(-amount), tax, m_timeoutMs);
  } else {
    code = m_control->AuthorizeSales(sequence, OposCurrencyFromAmount(amount), tax, m_timeoutMs);
  }
  return m_resultState = code == OPOS_SUCCESS ? kResultAccepted : kResultErrorCheckPayment;
}
