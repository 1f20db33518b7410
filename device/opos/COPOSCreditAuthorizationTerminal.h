#pragma once
// COPOSCreditAuthorizationTerminal: the payment terminal through the OPOS
// CAT control. A sale or refund waits for the terminal at most the bound of
// the device's settings ("DelaiAutorisation", in seconds), never without
// limit; a terminal that does not answer in time gives state 11 (the
// operator checks whether the payment went through).
#include "device/CCreditAuthorizationTerminal.h"
#include "device/opos/TOPOSAdapter.h"

class COPOSCreditAuthorizationTerminal : public TOPOSAdapter<IOPOSCAT, CCreditAuthorizationTerminal> {
 public:
  // The bound of one authorisation, in seconds.
  static constexpr uint32_t kDefaultTimeoutSeconds = 360;
  static constexpr uint32_t kMinTimeoutSeconds = 10;
  static constexpr uint32_t kMaxTimeoutSeconds = 900;

  explicit COPOSCreditAuthorizationTerminal(const Chaine& name);
  ~COPOSCreditAuthorizationTerminal() override;

  // Creates and opens the control: state 13 when it opened, else 10. Reads
  // the bound from `configuration` (null: the device store).
  bool Open(CDevicesConfiguration* configuration) override;
  // 6 at once when `cancel` is set; a refund (amount below 0) on a terminal
  // without CapAuthorizeRefund gives 12 without calling it; otherwise 0
  // when the control answers 0, else 11.
  int32_t AuthorizeSales(double amount, uint16_t registerNumber, QWidget* owner, bool* cancel) override;

  int32_t GetTimeoutMs() const { return m_timeoutMs; }

 private:
  int32_t m_timeoutMs = static_cast<int32_t>(kDefaultTimeoutSeconds * 1000);
};
