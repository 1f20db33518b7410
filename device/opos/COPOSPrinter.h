#pragma once
// COPOSPrinter: the POS printer (receipt, journal, slip) through the OPOS
// POSPrinter control. The rendered ticket reaches the station in one
// PrintNormal, the template's commands written in it as the standard's
// escape sequences ("ESC|bC", "ESC|93P", a Code 39 bar code, a logo).
//
// A PrintNormal that the control refuses makes the print fail, with the
// control's result text in the message that tells it. The logo bitmap that
// a station holds is remembered by this adapter alone and forgotten when
// its device is closed, so that a printer built again (a shared printer,
// after every print) loads its logo again.
#include <map>

#include "device/CPOSPrinter.h"
#include "device/opos/TOPOSAdapter.h"

class COPOSPrinter : public TOPOSAdapter<IOPOSPOSPrinter, CPOSPrinter> {
 public:
  explicit COPOSPrinter(const Chaine& name);
  ~COPOSPrinter() override;

  // Creates and opens the control, then writes MapMode metric and
  // CharacterSet 858.
  bool Open(CDevicesConfiguration* configuration) override;
  // A shared printer is switched to asynchronous output before its claim.
  void BeforeClaim() override;

  bool HasReceiptStation() override;
  bool HasJournalStation() override;
  bool HasSlipStation() override;
  // Waits for a document in the slip station, asking the operator
  // (Retry, Cancel); false when the operator cancels.
  bool InsertSlip() override;
  // Ends slip printing and waits for the document to be taken; false when
  // the operator cancels.
  bool RemoveSlip() override;
  // Prints the bytes on the stations of the mask (1 receipt, 2 journal,
  // 4 slip), rotated as the template asked; false when PrintNormal did not
  // answer 0.
  bool PrintStation(int32_t station, const PTableau<unsigned char>& bytes) override;

  bool IsCommandSupported(const Chaine& command, int32_t station) override;
  PTableau<unsigned char> TranslateCommand(const Chaine& command, int32_t station) override;
  PTableau<unsigned char> TranslateSpan(const Chaine& command, const Chaine& text, int32_t station) override;

  // The OPOS station of one of ours: 2 journal, 4 slip, any other receipt;
  // and of a mask (bits 0 and 1 exchanged).
  static int32_t OposStation(int32_t station);
  static int32_t OposStationMask(int32_t mask);

 protected:
  Chaine GetWriteFailureDetail() override { return m_lastFailure; }

 private:
  PTableau<unsigned char> TranslateLogo(const Chaine& argument, int32_t station);
  // The logo file as a path in the template folders; empty when the name
  // is not a plain file name there.
  static Chaine FindLogoFile(const Chaine& name);

  CDevicesConfiguration* m_configuration = nullptr;  // during Open
  // OPOS station to the file loaded as its bitmap 1.
  std::map<int32_t, Chaine> m_logos;
  Chaine m_lastFailure;
};
