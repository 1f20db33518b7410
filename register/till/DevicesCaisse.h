#pragma once
// The register's devices, one accessor per role. Each reads which device is
// configured for its role (in the register's settings, or in the print
// options for the printers), asks the process's device factory for it and
// gives it cast to the role's class, or null. Devices are lent by the
// factory: callers never delete them nor keep them past the operation at
// hand (the factory is emptied when the dossier closes and around the
// peripheral configuration).
#include "base/Chaine.h"
#include "device/DeviceKey.h"

class CCashDrawer;
class CCreditAuthorizationTerminal;
class CDevice;
class CLineDisplay;
class CMagneticStripeReader;
class CPOSPrinter;
class CRegisterSettings;
class CScanner;
class IOptionImpression;

// The longest device name a setting may hold.
inline constexpr int kMaxConfiguredDeviceName = 255;

// Reads a configured device text strictly: a signed 64-bit decimal number,
// "#", then a name of 1 to kMaxConfiguredDeviceName characters without
// control characters. Anything else, a type 0 included, gives the empty key.
DeviceKey LireCleConfiguree(const Chaine& text);

// The device of a configured text, opened and kept by the factory; null
// without calling the factory when the text names no device. A key whose
// opening failed gives null at once until the factory's retry interval
// passed; it is then opened again, without showing its failure again.
CDevice* GetConfiguredDevice(const Chaine& text, bool silent);
// The same for a key, kept by the factory when `keep` (a device not kept
// belongs to the caller unless the factory's cache holds its key).
CDevice* OpenConfiguredDevice(const DeviceKey& key, bool keep, bool silent);

// Tells the cashier that `document` (its title; empty: the ticket) was not
// printed on the printer of `key`, why (`reason`, the devices' messages;
// empty: the printer did not answer at its last opening and is tried
// again shortly) and how to print it again.
void SignalerNonImprime(const Chaine& document, const DeviceKey& key, const Chaine& reason);

// The printers: from the options' key when options are given (the settings
// are not read then, even for an empty key), else from section
// "Impressions" of the settings.
CPOSPrinter* GetTicketPrinter(const CRegisterSettings& settings, const IOptionImpression* options, bool silent);
CPOSPrinter* GetInvoicePrinter(const CRegisterSettings& settings, const IOptionImpression* options, bool silent);
CPOSPrinter* GetChequePrinter(const CRegisterSettings& settings, const IOptionImpression* options, bool silent);
CPOSPrinter* GetWaitingTicketPrinter(const CRegisterSettings& settings, const IOptionImpression* options,
                                     bool silent);
CPOSPrinter* GetCouponPrinter(const CRegisterSettings& settings, const IOptionImpression* options, bool silent);
CPOSPrinter* GetExchangePrinter(const CRegisterSettings& settings, const IOptionImpression* options, bool silent);
CPOSPrinter* GetReservationsPrinter(const CRegisterSettings& settings, const IOptionImpression* options,
                                    bool silent);

// The devices of section "Peripheriques".
CLineDisplay* GetLineDisplay(const CRegisterSettings& settings, bool silent);
CCashDrawer* GetCashDrawer(const CRegisterSettings& settings, bool silent);
CScanner* GetScanner(const CRegisterSettings& settings, bool silent);
CCreditAuthorizationTerminal* GetCreditAuthorizationTerminal(const CRegisterSettings& settings, bool silent);
CMagneticStripeReader* GetMagneticStripeReader(const CRegisterSettings& settings, bool silent);

// Switches the data events of the scanner and of the card reader for the
// length of a block, and puts back on every way out of it the state each
// had before. A reader not configured when the block starts is left alone.
class CSuspendLecteurs {
 public:
  CSuspendLecteurs(const CRegisterSettings& settings, bool enable);
  ~CSuspendLecteurs();
  CSuspendLecteurs(const CSuspendLecteurs&) = delete;
  CSuspendLecteurs& operator=(const CSuspendLecteurs&) = delete;

 private:
  const CRegisterSettings& m_settings;
  bool m_scannerFound = false;
  bool m_scannerBefore = false;
  bool m_readerFound = false;
  bool m_readerBefore = false;
};
