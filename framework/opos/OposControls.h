#pragma once
// The OPOS control layer: one small interface per control class, with the
// member names and value types of the published OPOS / UnifiedPOS standard
// that the peripheral library calls, and the provider that creates the
// control of a class. Our own service objects stand behind the interfaces
// (ESC/POS printer, its cash drawer, customer display); a class without one is "not
// installed" and cannot be created.
//
// Texts cross the interfaces as Chaine bytes in the character set the
// control was set to. Currency values are OLE currency values: 64-bit
// integers in ten-thousandths. Methods return the OPOS result code; property
// writes return nothing and leave their outcome in ResultCode. Controls are
// used on the thread that created them, and send their events on it, from
// inside their own calls.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"

// Result codes.
enum : int32_t {
  OPOS_SUCCESS = 0,
  OPOS_E_CLOSED = 101,
  OPOS_E_CLAIMED = 102,
  OPOS_E_NOTCLAIMED = 103,
  OPOS_E_NOSERVICE = 104,
  OPOS_E_DISABLED = 105,
  OPOS_E_ILLEGAL = 106,
  OPOS_E_NOHARDWARE = 107,
  OPOS_E_OFFLINE = 108,
  OPOS_E_NOEXIST = 109,
  OPOS_E_EXISTS = 110,
  OPOS_E_FAILURE = 111,
  OPOS_E_TIMEOUT = 112,
  OPOS_E_BUSY = 113,
  OPOS_E_EXTENDED = 114,
  OPOS_E_DEPRECATED = 115,
};
// Extended result codes of the POS printer.
enum : int32_t { OPOS_EPTR_TOOBIG = 206, OPOS_EPTR_BADFORMAT = 207 };
// Health check levels.
enum : int32_t { OPOS_CH_INTERNAL = 1, OPOS_CH_EXTERNAL = 2, OPOS_CH_INTERACTIVE = 3 };
// POS printer stations (also bits of a station mask), rotations, map modes,
// bitmap sizes.
enum : int32_t { PTR_S_JOURNAL = 1, PTR_S_RECEIPT = 2, PTR_S_SLIP = 4 };
enum : int32_t { PTR_RP_NORMAL = 1, PTR_RP_RIGHT90 = 0x101, PTR_RP_LEFT90 = 0x102, PTR_RP_ROTATE180 = 0x103 };
enum : int32_t { PTR_MM_DOTS = 1, PTR_MM_TWIPS = 2, PTR_MM_ENGLISH = 3, PTR_MM_METRIC = 4 };
enum : int32_t { PTR_BM_ASIS = -11, PTR_BM_LEFT = -1, PTR_BM_CENTER = -2, PTR_BM_RIGHT = -3 };
// Display attributes of DisplayText.
enum : int32_t { DISP_DT_NORMAL = 0, DISP_DT_BLINK = 1, DISP_DT_REVERSE = 2, DISP_DT_BLINK_REVERSE = 3 };
// Dispatch ids of the events.
enum : int32_t {
  OPOS_EVENT_DATA = 1,
  OPOS_EVENT_DIRECTIO = 2,
  OPOS_EVENT_ERROR = 3,
  OPOS_EVENT_OUTPUTCOMPLETE = 4,
  OPOS_EVENT_STATUSUPDATE = 5,
};

// The six control classes.
enum class EOposClass { CashDrawer, CAT, LineDisplay, MSR, POSPrinter, Scanner };
// The standard's name of the class ("OPOSPOSPrinter"...).
const char* OposClassName(EOposClass oposClass);

// What receives the events of a control: Invoke answers whether the event
// was taken; one it does not know is refused and has no effect.
class IOposEventSink {
 public:
  virtual ~IOposEventSink() = default;
  virtual bool Invoke(int32_t dispatchId, const std::vector<int32_t>& arguments) = 0;
};

// The events of a control, for the sinks connected to it.
class IOposConnectionPoint {
 public:
  virtual ~IOposConnectionPoint() = default;
  // The cookie of the connection (never 0).
  virtual uint32_t Advise(IOposEventSink* sink) = 0;
  virtual void Unadvise(uint32_t cookie) = 0;
};

// The members of every class.
class IOposControl {
 public:
  virtual ~IOposControl() = default;
  virtual int32_t Open(const Chaine& deviceName) = 0;
  virtual int32_t ClaimDevice(int32_t timeoutMs) = 0;
  virtual void SetDeviceEnabled(bool enabled) = 0;
  virtual int32_t GetResultCode() = 0;
  virtual int32_t GetResultCodeExtended() = 0;
  virtual int32_t ReleaseDevice() = 0;
  virtual int32_t Close() = 0;
  virtual int32_t CheckHealth(int32_t level) = 0;
  virtual Chaine GetCheckHealthText() = 0;
  // Major × 1000000 + minor × 1000 + build.
  virtual int32_t GetServiceObjectVersion() = 0;
  // The events' connection point; null when the control offers none.
  virtual IOposConnectionPoint* FindConnectionPoint() = 0;
};

class IOPOSCashDrawer : public IOposControl {
 public:
  virtual int32_t OpenDrawer() = 0;
};

class IOPOSCAT : public IOposControl {
 public:
  virtual void SetPaymentMedia(int32_t media) = 0;
  virtual bool GetCapAuthorizeRefund() = 0;
  virtual int32_t AuthorizeRefund(int32_t sequenceNumber, int64_t amount, int64_t taxOthers, int32_t timeoutMs) = 0;
  virtual int32_t AuthorizeSales(int32_t sequenceNumber, int64_t amount, int64_t taxOthers, int32_t timeoutMs) = 0;
};

class IOPOSLineDisplay : public IOposControl {
 public:
  virtual void SetCharacterSet(int32_t characterSet) = 0;
  virtual int32_t ClearText() = 0;
  virtual int32_t DisplayText(const Chaine& data, int32_t attribute) = 0;
};

class IOPOSMSR : public IOposControl {
 public:
  virtual bool GetDataEventEnabled() = 0;
  virtual void SetDataEventEnabled(bool enabled) = 0;
  virtual int32_t ClearInput() = 0;
  virtual void SetTracksToRead(int32_t tracks) = 0;
  virtual Chaine GetAccountNumber() = 0;
  virtual Chaine GetTrack1Data() = 0;
  virtual Chaine GetTrack2Data() = 0;
  virtual Chaine GetTrack3Data() = 0;
  virtual Chaine GetTrack4Data() = 0;
};

class IOPOSScanner : public IOposControl {
 public:
  virtual bool GetDataEventEnabled() = 0;
  virtual void SetDataEventEnabled(bool enabled) = 0;
  virtual int32_t ClearInput() = 0;
  virtual void SetDecodeData(bool decode) = 0;
  virtual void SetAutoDisable(bool autoDisable) = 0;
  virtual Chaine GetScanDataLabel() = 0;
};

class IOPOSPOSPrinter : public IOposControl {
 public:
  virtual void SetAsyncMode(bool async) = 0;
  virtual void SetMapMode(int32_t mode) = 0;
  virtual void SetCharacterSet(int32_t characterSet) = 0;
  virtual bool GetCapRecPresent() = 0;
  virtual bool GetCapJrnPresent() = 0;
  virtual bool GetCapSlpPresent() = 0;
  virtual bool GetCapRecBold() = 0;
  virtual bool GetCapRecDhigh() = 0;
  virtual bool GetCapRecDwide() = 0;
  virtual bool GetCapRecDwideDhigh() = 0;
  virtual bool GetCapRecItalic() = 0;
  virtual bool GetCapRecUnderline() = 0;
  virtual bool GetCapRecBarCode() = 0;
  virtual bool GetCapRecBitmap() = 0;
  virtual bool GetCapRecLeft90() = 0;
  virtual int32_t GetCapRecColor() = 0;
  virtual bool GetCapJrnBold() = 0;
  virtual bool GetCapJrnDhigh() = 0;
  virtual bool GetCapJrnDwide() = 0;
  virtual bool GetCapJrnDwideDhigh() = 0;
  virtual bool GetCapJrnItalic() = 0;
  virtual bool GetCapJrnUnderline() = 0;
  virtual int32_t GetCapJrnColor() = 0;
  virtual bool GetCapSlpBold() = 0;
  virtual bool GetCapSlpDhigh() = 0;
  virtual bool GetCapSlpDwide() = 0;
  virtual bool GetCapSlpDwideDhigh() = 0;
  virtual bool GetCapSlpItalic() = 0;
  virtual bool GetCapSlpUnderline() = 0;
  virtual bool GetCapSlpBarCode() = 0;
  virtual bool GetCapSlpBitmap() = 0;
  virtual bool GetCapSlpLeft90() = 0;
  virtual int32_t GetCapSlpColor() = 0;
  virtual int32_t PrintNormal(int32_t station, const Chaine& data) = 0;
  virtual int32_t RotatePrint(int32_t station, int32_t rotation) = 0;
  virtual int32_t SetBitmap(int32_t bitmapNumber, int32_t station, const Chaine& fileName, int32_t width,
                            int32_t alignment) = 0;
  virtual int32_t BeginInsertion(int32_t timeoutMs) = 0;
  virtual int32_t EndInsertion() = 0;
  virtual int32_t BeginRemoval(int32_t timeoutMs) = 0;
  virtual int32_t EndRemoval() = 0;
};

// Creates the controls. The library's provider knows our service objects;
// the tests put scripted controls in its place.
class IOposControlProvider {
 public:
  virtual ~IOposControlProvider() = default;
  // Whether a service object serves the class on this workstation.
  virtual bool IsInstalled(EOposClass oposClass) = 0;
  // A new control of the class, not opened; null when the class is not
  // installed.
  virtual std::unique_ptr<IOposControl> Create(EOposClass oposClass) = 0;
};

// The current provider: the library's own unless one was set.
IOposControlProvider& OposControlProvider();
// Replaces the provider (null: back to the library's own); the caller keeps
// it alive while it is set.
void SetOposControlProvider(IOposControlProvider* provider);

// The text of a control that could not be created, as the system words it.
Chaine OposCreateFailureText();

// An amount in currency units as an OLE currency value: the magnitude times
// 10000, truncated, raised by one when the dropped fraction is more than one
// half (an exact half is dropped), the sign then restored; 0 for a
// magnitude of 1e14 or more (and for what is not a number).
int64_t OposCurrencyFromAmount(double amount);
