#include "register/till/DevicesCaisse.h"

#include <cstdint>
#include <optional>

#include "device/CCashDrawer.h"
#include "device/CCreditAuthorizationTerminal.h"
#include "device/CDevice.h"
#include "device/CDeviceFactory.h"
#include "device/CLineDisplay.h"
#include "device/CMagneticStripeReader.h"
#include "device/CPOSPrinter.h"
#include "device/CScanner.h"
#include "base/StringText.h"
#include "data/EAppServices.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/till/IOptionImpression.h"

using namespace register_settings;

namespace {

// The printout that did not print (with the document's title, or none),
// the printer that did not answer at its last opening, how to print again.
constexpr unsigned kTexteDocumentNonImprime = 64840;
constexpr unsigned kTexteNonImprime = 64841;
constexpr unsigned kTexteSansReponse = 64842;
constexpr unsigned kTexteReimprimer = 64843;

}  // namespace

DeviceKey LireCleConfiguree(const Chaine& text) {
  const char* p = text;
  const int length = text.GetLength();
  int i = 0;
  bool negative = false;
  if (i < length && (p[i] == '-' || p[i] == '+')) negative = p[i++] == '-';
  const int digitsStart = i;
  uint64_t magnitude = 0;
  constexpr uint64_t kLimit = static_cast<uint64_t>(INT64_MAX);
  while (i < length && p[i] >= '0' && p[i] <= '9') {
    const unsigned digit = static_cast<unsigned>(p[i] - '0');
    // INT64_MIN is one past INT64_MAX in magnitude.
    if (magnitude > (kLimit + (negative ? 1 : 0) - digit) / 10) return DeviceKey();
    magnitude = magnitude * 10 + digit;
    ++i;
  }
  if (i == digitsStart || i >= length || p[i] != '#') return DeviceKey();
  const int nameStart = i + 1;
  const int nameLength = length - nameStart;
  if (nameLength < 1 || nameLength > kMaxConfiguredDeviceName) return DeviceKey();
  for (int j = nameStart; j < length; ++j)
    if (static_cast<unsigned char>(p[j]) < 0x20 || p[j] == 0x7f) return DeviceKey();
  const int64_t type = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  if (type == 0) return DeviceKey();
  return DeviceKey(type, text.MidFrom(nameStart));
}

CDevice* OpenConfiguredDevice(const DeviceKey& key, bool keep, bool silent) {
  if (!key.IsUsable()) return nullptr;
  CDeviceFactory* factory = CDeviceFactory::GetFactory().Get();
  if (!factory->IsKeyFailed(key)) return factory->GetDevice(key, keep, true, silent, nullptr, false);
  // A device that failed is tried again at its next use, once the retry
  // interval passed: plugged in meanwhile, it serves again. A retry that
  // fails shows nothing itself (its reason goes to the caller's error
  // scope when there is one): the caller says what it could not do.
  if (!factory->IsRetryDue(key)) return nullptr;
  std::optional<CDeviceErrorScope> quiet;
  if (!CDeviceErrorScope::Current()) quiet.emplace();
  return factory->GetDevice(key, keep, true, true, nullptr, true);
}

CDevice* GetConfiguredDevice(const Chaine& text, bool silent) {
  return OpenConfiguredDevice(LireCleConfiguree(text), true, silent);
}

void SignalerNonImprime(const Chaine& document, const DeviceKey& key, const Chaine& reason) {
  Chaine text;
  if (document.IsEmpty())
    text = Texte(kTexteNonImprime);
  else
    text.Format(Texte(kTexteDocumentNonImprime).GetString(), document.GetString());
  text += "\n";
  text += reason.IsEmpty() ? CDevice::ErrorTextFor(key.deviceType, key.deviceName, Texte(kTexteSansReponse)) : reason;
  text += "\n" + Texte(kTexteReimprimer);
  EAppServices::ShowTaskMessage(nullptr, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconWarning,
                                EAppServices::kIdOk);
}

namespace {

template <class Role>
Role* DeviceOfSetting(const CRegisterSettings& settings, const char* section, const char* key, bool silent) {
  return dynamic_cast<Role*>(GetConfiguredDevice(settings.GetText(section, key), silent));
}

CPOSPrinter* Printer(const CRegisterSettings& settings, const IOptionImpression* options,
                     DeviceKey IOptionImpression::*member, const char* key, bool silent) {
  if (options) return dynamic_cast<CPOSPrinter*>(GetConfiguredDevice((options->*member).ToString(), silent));
  return DeviceOfSetting<CPOSPrinter>(settings, kImpressions, key, silent);
}

}  // namespace

CPOSPrinter* GetTicketPrinter(const CRegisterSettings& settings, const IOptionImpression* options, bool silent) {
  return Printer(settings, options, &IOptionImpression::m_imprimanteTicket, kImprimanteTicket, silent);
}
CPOSPrinter* GetInvoicePrinter(const CRegisterSettings& settings, const IOptionImpression* options, bool silent) {
  return Printer(settings, options, &IOptionImpression::m_imprimanteFacture, kImprimanteFacture, silent);
}
CPOSPrinter* GetChequePrinter(const CRegisterSettings& settings, const IOptionImpression* options, bool silent) {
  return Printer(settings, options, &IOptionImpression::m_imprimanteCheque, kImprimanteCheque, silent);
}
CPOSPrinter* GetWaitingTicketPrinter(const CRegisterSettings& settings, const IOptionImpression* options,
                                     bool silent) {
  return Printer(settings, options, &IOptionImpression::m_imprimanteAttente, kImprimanteAttente, silent);
}
CPOSPrinter* GetCouponPrinter(const CRegisterSettings& settings, const IOptionImpression* options, bool silent) {
  return Printer(settings, options, &IOptionImpression::m_imprimanteCoupon, kImprimanteCoupon, silent);
}
CPOSPrinter* GetExchangePrinter(const CRegisterSettings& settings, const IOptionImpression* options, bool silent) {
  return Printer(settings, options, &IOptionImpression::m_imprimanteEchange, kImprimanteEchange, silent);
}
CPOSPrinter* GetReservationsPrinter(const CRegisterSettings& settings, const IOptionImpression* options,
                                    bool silent) {
  return Printer(settings, options, &IOptionImpression::m_imprimanteReservations, kImprimanteReservations, silent);
}

CLineDisplay* GetLineDisplay(const CRegisterSettings& settings, bool silent) {
  return DeviceOfSetting<CLineDisplay>(settings, kPeripheriques, kAfficheur, silent);
}
CCashDrawer* GetCashDrawer(const CRegisterSettings& settings, bool silent) {
  return DeviceOfSetting<CCashDrawer>(settings, kPeripheriques, kTiroir, silent);
}
CScanner* GetScanner(const CRegisterSettings& settings, bool silent) {
  return DeviceOfSetting<CScanner>(settings, kPeripheriques, kScanner, silent);
}
CCreditAuthorizationTerminal* GetCreditAuthorizationTerminal(const CRegisterSettings& settings, bool silent) {
  return DeviceOfSetting<CCreditAuthorizationTerminal>(settings, kPeripheriques, kTPE, silent);
}
CMagneticStripeReader* GetMagneticStripeReader(const CRegisterSettings& settings, bool silent) {
  return DeviceOfSetting<CMagneticStripeReader>(settings, kPeripheriques, kMSR, silent);
}

CSuspendLecteurs::CSuspendLecteurs(const CRegisterSettings& settings, bool enable) : m_settings(settings) {
  if (CScanner* scanner = GetScanner(settings, true)) {
    m_scannerBefore = scanner->EnableDataEvents(enable, false);
    m_scannerFound = true;
  }
  if (CMagneticStripeReader* reader = GetMagneticStripeReader(settings, true)) {
    m_readerBefore = reader->EnableDataEvents(enable, false);
    m_readerFound = true;
  }
}

CSuspendLecteurs::~CSuspendLecteurs() {
  if (m_scannerFound)
    if (CScanner* scanner = GetScanner(m_settings, true)) scanner->EnableDataEvents(m_scannerBefore, false);
  if (m_readerFound)
    if (CMagneticStripeReader* reader = GetMagneticStripeReader(m_settings, true))
      reader->EnableDataEvents(m_readerBefore, false);
}
