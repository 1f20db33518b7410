// The register's settings file, edited by hand or by older programs: every
// reader gives a value, and a writer keeps what it did not change.
#include <cstdio>
#include <cstdlib>

#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = InputFile(data, size, "Prefs001.ini");
  CRegisterSettings settings;
  if (!settings.Open(Chaine(path.c_str()))) return 0;
  volatile uint64_t sink = settings.GetFuturNoTicket() + settings.GetSaisirCodeVendeur() +
                           settings.GetTimerVerrousEdv() + settings.GetNombreExemplaires() +
                           settings.GetImpressionCheque() + settings.GetSleepDisplay().count() +
                           settings.GetSleepLaunchBalExe().count() + settings.GetSleepLaunchCashDroExe().count() +
                           settings.GetImprimanteAttente().deviceName.GetLength() + settings.GetThemeEdv() +
                           settings.GetModeImprimerTicket() + settings.GetTiroir().deviceType;
  (void)sink;
  const Chaine client = settings.GetClientParDefaut();
  const uint64_t next = settings.GetFuturNoTicket();
  if (!settings.StoreAfterTicket(next)) return 0;
  const uint64_t stored = CRegisterSettings::NextTicketNumber(next);
  if (settings.GetClientParDefaut() != client || settings.GetFuturNoTicket() != (stored < 10000 ? 10001 : stored)) {
    std::fprintf(stderr, "a ticket number written lost a key or itself\n");
    abort();
  }
  return 0;
}
