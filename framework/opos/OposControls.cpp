#include "framework/opos/OposControls.h"

#include <cmath>

#include "framework/opos/CEscPosService.h"

namespace {

// Our service objects: the ESC/POS printer, its drawer and the customer
// display. The other classes have none.
class COwnProvider : public IOposControlProvider {
 public:
  bool IsInstalled(EOposClass oposClass) override {
    return oposClass == EOposClass::POSPrinter || oposClass == EOposClass::CashDrawer ||
           oposClass == EOposClass::LineDisplay;
  }
  std::unique_ptr<IOposControl> Create(EOposClass oposClass) override {
    switch (oposClass) {
      case EOposClass::POSPrinter: return std::make_unique<CEscPosPrinter>();
      case EOposClass::CashDrawer: return std::make_unique<CEscPosCashDrawer>();
      case EOposClass::LineDisplay: return std::make_unique<CEscPosLineDisplay>();
      default: return nullptr;
    }
  }
};

IOposControlProvider* g_provider = nullptr;

}  // namespace

const char* OposClassName(EOposClass oposClass) {
  switch (oposClass) {
    case EOposClass::CashDrawer: return "OPOSCashDrawer";
    case EOposClass::CAT: return "OPOSCAT";
    case EOposClass::LineDisplay: return "OPOSLineDisplay";
    case EOposClass::MSR: return "OPOSMSR";
    case EOposClass::POSPrinter: return "OPOSPOSPrinter";
    case EOposClass::Scanner: return "OPOSScanner";
  }
  return "";
}

IOposControlProvider& OposControlProvider() {
  static COwnProvider own;
  return g_provider ? *g_provider : own;
}

void SetOposControlProvider(IOposControlProvider* provider) { g_provider = provider; }

Chaine OposCreateFailureText() { return "Classe non enregistrée"; }

int64_t OposCurrencyFromAmount(double amount) {
  const double magnitude = std::fabs(amount);
  if (!(magnitude < 1e14)) return 0;
  const double scaled = magnitude * 10000.0;
  double whole = std::floor(scaled);
  if (scaled - whole > 0.5) whole += 1.0;
  const int64_t value = static_cast<int64_t>(whole);
  return amount < 0 ? -value : value;
}
