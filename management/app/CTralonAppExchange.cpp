// The exchange between installations seen from the application: the check
// of the exchange mailbox asked for by the user, and the program's sound
// events.
#include "base/StringText.h"
#include "exchange/GZephalManager.h"
#include "framework/embrel/ESound.h"
#include "management/app/CTralonApp.h"

namespace {

// "TQALERTE,Alerte saisie déportée,notify.wav": the event played when
// documents or data from another installation wait.
constexpr unsigned kSonAlerte = 6388;

}  // namespace

void CTralonApp::OnImportPiecesFromMails() {
  if (IsDossierOpen()) GetZephalManager().StartWatch(true);
}

void CTralonApp::InitSounds() {
  // The event's name, its label and its file, separated by commas.
  const PTableau<Chaine> parts = Texte(kSonAlerte).SplitChar(',');
  if (parts.GetSize() == 3) ESound::RegisterEvent(parts[0], parts[1], parts[2]);
}
