#include "device/serial/CCOMPrinter.h"

#include "device/config/CDeviceConfigCOM.h"
#include "device/DeviceKey.h"
#include "device/DeviceResources.h"
#include "device/ui/CSlipInsertionDlg.h"
#include "device/ui/CTestCOMPrinter.h"

CCOMPrinter::CCOMPrinter(const Chaine& name) : CPOSPrinter(name) { SetDriverKind(DeviceKindOf(kDeviceKindSerial)); }

CCOMPrinter::~CCOMPrinter() = default;

bool CCOMPrinter::Open(CDevicesConfiguration* configuration) {
  if (!OpenSerialDevice(configuration)) return false;
  SendBytes(GetCommandBytesById(8961));
  return true;
}

void CCOMPrinter::Test() {
  CTestCOMPrinter dialog(this);
  dialog.exec();
}

CDeviceConfigPage* CCOMPrinter::CreateConfigPage(CDevicesConfiguration* store, bool inSheet) {
  return new CDeviceConfigCOM(GetDeviceType(), GetDeviceName(), inSheet, store);
}

Chaine CCOMPrinter::GetDriverName() { return CCOMDevice::GetDriverName(); }

bool CCOMPrinter::IsDriverInstalled() { return true; }

bool CCOMPrinter::InsertSlip() {
  if (!CCOMDevice::IsCommandSupported(DeviceText(8953))) return true;
  CSlipInsertionDlg dialog(this);
  return dialog.exec() == QDialog::Accepted;
}

bool CCOMPrinter::RemoveSlip() {
  PTableau<unsigned char> bytes = GetCommandBytesById(8957);
  bytes.Add('\r');
  bytes.Add('\n');
  SendBytes(bytes);
  return true;
}

bool CCOMPrinter::HasSlipStation() { return CCOMDevice::IsCommandSupported(DeviceText(8951)); }

bool CCOMPrinter::HasReceiptStation() { return true; }

bool CCOMPrinter::HasJournalStation() { return CCOMDevice::IsCommandSupported(DeviceText(8956)); }

bool CCOMPrinter::PrintStation(int32_t station, const PTableau<unsigned char>& bytes) {
  const bool pageMode = station != kStationJournal && GetRequestedRotation() != kRotationNone;
  PTableau<unsigned char> frame;
  if (station == kStationJournal)
    frame = GetCommandBytesById(8956);
  else
    frame = GetCommandBytesById(station == kStationSlip ? 8951 : 8957);
  if (pageMode) AppendBytes(frame, GetCommandBytesById(8962));
  AppendBytes(frame, bytes);
  if (pageMode) AppendBytes(frame, GetCommandBytesById(8963));
  AppendBytes(frame, GetCommandBytesById(8974));
  // The caller tells the user of a write that failed.
  return SendBytes(frame);
}

bool CCOMPrinter::IsCommandSupported(const Chaine& command, int32_t) { return CCOMDevice::IsCommandSupported(command); }

void CCOMPrinter::NoteRotation(const Chaine& command) {
  if (command == DeviceText(8936)) SetRequestedRotation(kRotationLeft90);
}

PTableau<unsigned char> CCOMPrinter::TranslateSpan(const Chaine& command, const Chaine& text, int32_t) {
  NoteRotation(command);
  return GetSpanBytes(command, text);
}

PTableau<unsigned char> CCOMPrinter::TranslateCommand(const Chaine& command, int32_t) {
  NoteRotation(command);
  return GetCommandBytes(command);
}

bool CCOMPrinter::PrintBytes(const PTableau<unsigned char>& bytes, int32_t station) {
  return CommonPrint(bytes, station, nullptr);
}
