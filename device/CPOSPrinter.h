#pragma once
// The POS printer role: receipt, journal (control tape) and slip stations.
#include <cstdint>
#include <functional>

#include "base/PTableau.h"
#include "device/CDevice.h"
#include "device/COutputDevice.h"

class CPOSPrinter : public CDevice, public COutputDevice {
 public:
  enum : int32_t { kStationReceipt = 1, kStationJournal = 2, kStationSlip = 4 };
  // Rotation the template asked for the print in progress.
  enum : int32_t { kRotationNone = 0, kRotationLeft90 = 1, kRotationRight90 = 2, kRotation180 = 3 };

  explicit CPOSPrinter(const Chaine& name);
  ~CPOSPrinter() override;

  // Gets a document into the slip station, asking the operator; false when
  // the operator cancels.
  virtual bool InsertSlip() = 0;
  // Ends slip printing, lets the operator take the document and returns to
  // the receipt station.
  virtual bool RemoveSlip() = 0;
  virtual bool HasSlipStation() = 0;
  virtual bool HasReceiptStation() = 0;
  virtual bool HasJournalStation() = 0;
  // Sends the bytes to the station; false when they could not all be
  // written. The caller tells the user: a driver reports nothing for it.
  virtual bool PrintStation(int32_t station, const PTableau<unsigned char>& bytes) = 0;

  // Print a request on the receipt station (also on the journal when the
  // request's controlTape asks and the printer has one), or on the slip
  // station (a ticket, a cheque). False when the station is missing, the
  // slip was not inserted, nothing was built or the bytes could not be
  // written; a write that fails is also told through kDeviceNotifyError.
  bool PrintReceipt(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data);
  bool PrintSlip(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data);
  bool PrintCheck(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data);

  // What a receipt came to, told on the window thread: whether it printed,
  // and the devices' messages about it, one a line (empty when it printed).
  using ReceiptEnd = std::function<void(bool printed, const Chaine& errors)>;
  // Prints a receipt as PrintReceipt does, its errors kept for `end` rather
  // than shown. A printer whose writes may keep the window thread waiting
  // (a serial one under flow control) builds the bytes, gives them to the
  // print queue and returns true: `end` is told once they were written,
  // after the receipts given before. Any other prints at once and tells
  // `end` before it returns. False, with `end` told, when nothing was
  // built or printed.
  virtual bool PrintReceiptQueued(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data,
                                  ReceiptEnd end);

  int32_t GetRequestedRotation() const { return m_requestedRotation; }
  // Set by the drivers while they translate a rotation command.
  void SetRequestedRotation(int32_t rotation) { m_requestedRotation = rotation; }

 protected:
  // What the driver knows of the last write that failed, added to the
  // message that tells it; empty by default.
  virtual Chaine GetWriteFailureDetail() { return Chaine(); }
  // Builds the bytes of the request for the station, then prints them.
  bool CommonPrint(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data,
                   int32_t station);
  // Prints built bytes on a station; `request` may be null.
  bool CommonPrint(const PTableau<unsigned char>& bytes, int32_t station, SDeviceReportBase* request);
  // Tells (kDeviceNotifyError, through the device of that key when the
  // factory still holds it) that the bytes of `station` were not written
  // on the printer of that type and name, with `detail`.
  static void ReportWriteFailure(int64_t type, const Chaine& name, int32_t station, const Chaine& detail);

 private:
  // Tells the user that the bytes of `station` were not written.
  void ReportWriteFailure(int32_t station);

  int32_t m_requestedRotation = kRotationNone;
};
