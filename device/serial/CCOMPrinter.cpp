#include "device/serial/CCOMPrinter.h"

#include <memory>
#include <string>

#include "device/ports/CPrintQueue.h"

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

PTableau<unsigned char> CCOMPrinter::Frame(int32_t station, const PTableau<unsigned char>& bytes) {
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
  return frame;
}

bool CCOMPrinter::PrintStation(int32_t station, const PTableau<unsigned char>& bytes) {
  // The caller tells the user of a write that failed.
  return SendBytes(Frame(station, bytes));
}

Chaine CCOMPrinter::GetWriteFailureDetail() { return SendFailureText(m_lastSend); }

bool CCOMPrinter::PrintReceiptQueued(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data,
                                     ReceiptEnd end) {
  const PTableau<unsigned char> bytes = BuildOutput(request, print, data, kStationReceipt);
  if (bytes.GetSize() == 0) {
    SetRequestedRotation(kRotationNone);
    if (end) end(false, Chaine());
    return false;
  }
  const auto text = [](const PTableau<unsigned char>& frame) {
    std::string out(static_cast<size_t>(frame.GetSize()), '\0');
    for (int i = 0; i < frame.GetSize(); ++i) out[static_cast<size_t>(i)] = static_cast<char>(frame[i]);
    return out;
  };
  const std::string receipt = text(Frame(kStationReceipt, bytes));
  const std::string journal =
      request && request->controlTape && HasJournalStation() ? text(Frame(kStationJournal, bytes)) : std::string();
  SetRequestedRotation(kRotationNone);
  // The job knows the port by its name only: the printer may be gone
  // before its receipt is written.
  struct SOutcome {
    SSendResult receipt, journal;
  };
  auto outcome = std::make_shared<SOutcome>();
  const Chaine port = GetPortName();
  CPrintQueue::Get().Post(
      port.GetString(), [port, receipt, journal, outcome] {
        outcome->receipt = SendBytesTo(port, receipt, true);
        outcome->journal.sent = true;
        if (outcome->receipt.sent && !journal.empty()) outcome->journal = SendBytesTo(port, journal, true);
        return outcome->receipt.sent ? 0 : 1;
      },
      [type = GetDeviceType(), name = GetDeviceName(), outcome, end](int) {
        CDeviceErrorScope errors;
        if (!outcome->receipt.sent)
          ReportWriteFailure(type, name, kStationReceipt, SendFailureText(outcome->receipt));
        else if (!outcome->journal.sent)
          ReportWriteFailure(type, name, kStationJournal, SendFailureText(outcome->journal));
        if (end) end(outcome->receipt.sent, errors.Text());
      });
  return true;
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
