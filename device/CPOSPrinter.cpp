#include "device/CPOSPrinter.h"

#include "data/EAppServices.h"
#include "device/CDeviceFactory.h"
#include "device/DeviceKey.h"
#include "device/DeviceResources.h"

CPOSPrinter::CPOSPrinter(const Chaine& name) : CDevice(name) { SetDeviceClass(kDeviceClassPosPrinter); }

CPOSPrinter::~CPOSPrinter() = default;

bool CPOSPrinter::PrintReceipt(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data) {
  if (!HasReceiptStation()) return false;
  return CommonPrint(request, print, data, kStationReceipt);
}

bool CPOSPrinter::PrintSlip(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data) {
  if (!HasSlipStation()) return false;
  return CommonPrint(request, print, data, kStationSlip);
}

bool CPOSPrinter::PrintCheck(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data) {
  return PrintSlip(request, print, data);
}

bool CPOSPrinter::CommonPrint(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data,
                              int32_t station) {
  const PTableau<unsigned char> bytes = BuildOutput(request, print, data, station);
  return CommonPrint(bytes, station, request);
}

bool CPOSPrinter::CommonPrint(const PTableau<unsigned char>& bytes, int32_t station, SDeviceReportBase* request) {
  if (station == kStationSlip && (!HasSlipStation() || !InsertSlip())) return false;
  // With no bytes an inserted slip stays in the station.
  if (bytes.GetSize() == 0) return false;
  const bool printed = PrintStation(station, bytes);
  if (!printed) {
    ReportWriteFailure(station);
  } else if (station == kStationReceipt && request && request->controlTape && HasJournalStation()) {
    // The journal keeps a copy of what the receipt station printed; a copy
    // that fails leaves the receipt printed.
    if (!PrintStation(kStationJournal, bytes)) ReportWriteFailure(kStationJournal);
  }
  m_requestedRotation = kRotationNone;
  if (station != kStationSlip) return printed;
  // The document is handed back even when its print failed.
  const bool removed = HasSlipStation() && RemoveSlip();
  return removed && printed;
}

namespace {

Chaine WriteFailureText(int64_t type, const Chaine& name, int32_t station, const Chaine& detail) {
  Chaine text;
  text.FormatIdFrom(DeviceResourceModule(), station == CPOSPrinter::kStationJournal ? 8979 : 8978, name.GetString());
  if (!detail.IsEmpty()) text += "\n" + detail;
  return text + "\n" + CDevice::ConnectionAdvice(type, name);
}

}  // namespace

void CPOSPrinter::ReportWriteFailure(int32_t station) {
  SendNotification(kDeviceNotifyError,
                   WriteFailureText(GetDeviceType(), GetDeviceName(), station, GetWriteFailureDetail()));
}

void CPOSPrinter::ReportWriteFailure(int64_t type, const Chaine& name, int32_t station, const Chaine& detail) {
  const Chaine text = WriteFailureText(type, name, station, detail);
  if (CDevice* device = CDeviceFactory::GetFactory().Get()->GetCachedDevice(DeviceKey(type, name))) {
    device->SendNotification(kDeviceNotifyError, text);
    return;
  }
  // The printer left the factory meanwhile: the message alone.
  const Chaine shown = CDevice::ErrorTextFor(type, name, text);
  if (CDeviceErrorScope* scope = CDeviceErrorScope::Current())
    scope->Add(shown);
  else
    EAppServices::ShowTaskMessage(nullptr, shown + "\n", EAppServices::kTaskButtonOk, Chaine(), 0, 0);
}

bool CPOSPrinter::PrintReceiptQueued(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data,
                                     ReceiptEnd end) {
  bool printed = false;
  Chaine errors;
  {
    CDeviceErrorScope scope;
    printed = PrintReceipt(request, print, data);
    errors = scope.Text();
  }
  if (end) end(printed, errors);
  return printed;
}
