#include "register/till/ParametragePeripheriques.h"

#include "device/CDeviceFactory.h"
#include "device/config/CDevicesConfiguration.h"
#include "device/ports/CPortFactory.h"
#include "register/settings/CRegisterSettings.h"

int VerifierPeripheriques(CRegisterSettings& settings) {
  // The file may have changed under the open copy.
  if (settings.IsOpen()) {
    const Chaine path = settings.GetPath();
    settings.Open(path);
  }
  const CDevicesConfiguration devices;
  return settings.RemoveMissingDevices(devices);
}

void ViderFabriquesPeripheriques() {
  CDeviceFactory::GetFactory().Get()->Clean();
  CPortFactory::GetFactory().Get()->Clean();
}

int ParametragePeripheriques(CRegisterSettings& settings, const std::function<int()>& afficher) {
  ViderFabriquesPeripheriques();
  const int result = afficher ? afficher() : 0;
  if (result == 1) VerifierPeripheriques(settings);
  ViderFabriquesPeripheriques();
  return result;
}
