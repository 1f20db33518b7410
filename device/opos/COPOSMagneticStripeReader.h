#pragma once
// COPOSMagneticStripeReader: the card reader through the OPOS MSR control.
// The card's data (account number or a track) go to the subscribers of
// notification 3 and nowhere else: they are never traced nor put in a
// message, and the texts that held them are wiped once sent.
#include "device/CMagneticStripeReader.h"
#include "device/opos/TOPOSAdapter.h"

class COPOSMagneticStripeReader : public TOPOSAdapter<IOPOSMSR, CMagneticStripeReader> {
 public:
  explicit COPOSMagneticStripeReader(const Chaine& name);
  ~COPOSMagneticStripeReader() override;

  // Creates and opens the control; then TracksToRead 2 and
  // DataEventEnabled true. Data events are on when it opened.
  bool Open(CDevicesConfiguration* configuration) override;
  void ClearInput() override;
  // The first of AccountNumber, Track2Data, Track1Data, Track3Data and
  // Track4Data that is not empty; the caller wipes it after use.
  Chaine GetTrackData() override;
  bool EnableDataEvents(bool enable, bool apply) override;
  // The control's DataEvent.
  void OnDataEvent(int32_t status);

  bool AreDataEventsOff() const { return m_dataEventsOff; }

  // Overwrites the characters of a text that no other holds, then empties
  // it.
  static void Wipe(Chaine& text);

 private:
  bool m_dataEventsOff = true;
};
