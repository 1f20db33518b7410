#pragma once
// The POS printer on a serial driver. Every print is one write: the
// station's select command ("SelectTicket", "SelectJournal",
// "SelectCheque"), page mode around the bytes when the template asked for a
// rotation (receipt and slip only), then "VidangeBuffer". A slip waits for
// the document when the driver can detect it ("DetecteCheque").
#include "device/CCOMDevice.h"
#include "device/CPOSPrinter.h"

class CCOMPrinter : public CPOSPrinter, public CCOMDevice {
 public:
  explicit CCOMPrinter(const Chaine& name);
  ~CCOMPrinter() override;

  // Opens the serial device, then sends "FinAfficheur".
  bool Open(CDevicesConfiguration* configuration) override;
  // The printer test dialog, modal.
  void Test() override;
  CDeviceConfigPage* CreateConfigPage(CDevicesConfiguration* configuration, bool flag) override;
  Chaine GetDriverName() override;
  bool IsDriverInstalled() override;

  // With "DetecteCheque": the slip dialog, true when it ends with OK;
  // without: true at once.
  bool InsertSlip() override;
  // Back to the receipt station.
  bool RemoveSlip() override;
  bool HasSlipStation() override;
  bool HasReceiptStation() override;
  bool HasJournalStation() override;
  bool PrintStation(int32_t station, const PTableau<unsigned char>& bytes) override;
  // The receipt's bytes, and its journal copy, written by the print queue:
  // a printer holding its line back keeps no window waiting.
  bool PrintReceiptQueued(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data,
                          ReceiptEnd end) override;

  bool IsCommandSupported(const Chaine& command, int32_t station) override;
  // "Rotation90Gauche" asks for page mode for the print in progress.
  PTableau<unsigned char> TranslateSpan(const Chaine& command, const Chaine& text, int32_t station) override;
  PTableau<unsigned char> TranslateCommand(const Chaine& command, int32_t station) override;

  // Prints bytes already built on a station, as the test dialog does.
  bool PrintBytes(const PTableau<unsigned char>& bytes, int32_t station);

 protected:
  Chaine GetWriteFailureDetail() override;

 private:
  void NoteRotation(const Chaine& command);
  // The one write of a print on `station`: its select command, page mode
  // when a rotation was asked, the bytes, "VidangeBuffer".
  PTableau<unsigned char> Frame(int32_t station, const PTableau<unsigned char>& bytes);
};
