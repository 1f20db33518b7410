#pragma once
// The payment terminal role, with the result state of its last
// authorisation.
#include <cstdint>

#include "device/CDevice.h"

class QWidget;

class CCreditAuthorizationTerminal : public CDevice {
 public:
  // Result states of an authorisation; kResultNone until the first one.
  enum : int32_t {
    kResultAccepted = 0,
    kResultAuthorized = 1,
    kResultPhoneCall = 2,
    kResultForced = 3,
    kResultRefused = 4,
    kResultForbiddenCard = 5,
    kResultCancelledByOperator = 6,
    kResultNotCompleted = 7,
    kResultImpossible = 8,
    kResultFailed = 9,
    kResultInitFailed = 10,
    kResultErrorCheckPayment = 11,
    kResultFailedRetry = 12,
    kResultNone = 13,
  };

  // Runs one authorisation of `amount` (in the currency's units, negative
  // for a refund) on the terminal; the operator may cancel through
  // `cancel`. Sets the result state before returning. The returned number is
  // the driver's answer: callers decide on it, not on the state alone.
  virtual int32_t AuthorizeSales(double amount, uint16_t registerNumber, QWidget* owner, bool* cancel) = 0;

  // The text of the result state ("???" for a state without one).
  Chaine GetResultMessage() const;
  // True in the states in which the payment has certainly not been taken:
  // refused, forbidden card, cancelled, not completed, impossible, failed
  // with a retry asked (4 to 8 and 12).
  bool PaymentFailedForSure() const;
  // The same on the value AuthorizeSales returned, which the register must
  // call rather than the form above: after a cashier's cancellation the
  // state reads 6 (failed for sure) while the value returned may be 11, a
  // payment the terminal may have taken; 11 is never failed for sure, so
  // that such a payment is checked and not charged again.
  static bool PaymentFailedForSure(int32_t result);
  // Whether the last result came from the terminal itself; a driver whose
  // terminal gives no result answers false, and the register has the
  // cashier confirm the payment.
  virtual bool IsResultFromTerminal() const { return true; }

 protected:
  explicit CCreditAuthorizationTerminal(const Chaine& name);
  ~CCreditAuthorizationTerminal() override;

  int32_t m_resultState = kResultNone;
};
