#include "programs/tessary/PosteVirtuel.h"

#include <filesystem>
#include <system_error>

#include "base/NativePath.h"
#include "base/Path.h"
#include "device/DeviceKey.h"
#include "device/config/CDevicesConfiguration.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "management/app/CDemoDossier.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "trace/Vistrel.h"

namespace poste_virtuel {

namespace {

// The trace category of the devices.
constexpr uint16_t kTracePosteVirtuel = 0x01;

struct SVirtuel {
  const char* nom;
  int64_t classe;
  const char* categorie;  // the OPOS category of its declaration
  const char* description;
};

constexpr SVirtuel kVirtuels[] = {
    {kImprimante, kDeviceClassPosPrinter, "POSPrinter", "Imprimante ticket virtuelle (fichier)"},
    {kAfficheur, kDeviceClassLineDisplay, "LineDisplay", "Afficheur client virtuel (fichier)"},
    {kTiroir, kDeviceClassCashDrawer, "CashDrawer", "Tiroir caisse virtuel (fichier)"},
};

DeviceKey Cle(const SVirtuel& virtuel) { return DeviceKey(kDeviceKindOpos | virtuel.classe, virtuel.nom); }

// The logical device's channel and its listing for the configuration
// page, each written only when missing.
bool Declarer(const SVirtuel& virtuel) {
  const ERegKey service(Chaine("Software\\OPOS\\") + virtuel.categorie + "\\" + virtuel.nom, EREG_ROOT_MACHINE);
  ERegValue connexion = service["Connexion"];
  if (!connexion.Exist() && !connexion.Set(Chaine("fichier:") + FichierPeripherique(virtuel.nom))) return false;
  const ERegKey liste(Chaine("Software\\OLEforRetail\\ServiceOPOS\\") + virtuel.categorie, EREG_ROOT_MACHINE);
  ERegValue description = liste.SubKey(virtuel.nom)["Description"];
  if (!description.Exist() && !description.Set(Chaine(virtuel.description))) return false;
  return true;
}

}  // namespace

Chaine DossierFichiers() { return CombinePath(SpecialZelkPath::Get(0), "Peripheriques"); }

Chaine FichierPeripherique(const char* nom) { return CombinePath(DossierFichiers(), Chaine(nom) + ".txt"); }

bool CreerConfiguration() {
  const Chaine chemin = CDevicesConfiguration::GetPathFile();
  if (chemin.FileExists()) return false;
  Vistrel trace("poste_virtuel::CreerConfiguration", kTracePosteVirtuel);
  std::error_code erreur;
  std::filesystem::create_directories(ToNativePath(DossierFichiers()), erreur);
  std::filesystem::create_directories(ToNativePath(chemin.GetDirectory()), erreur);
  if (erreur) {
    trace.Print(Chaine("Configuration des périphériques impossible à créer : ") + chemin);
    return false;
  }
  for (const SVirtuel& virtuel : kVirtuels)
    if (!Declarer(virtuel)) {
      trace.Print(Chaine("Périphérique virtuel non déclaré : ") + virtuel.nom);
      return false;
    }
  CDevicesConfiguration configuration(true);
  for (const SVirtuel& virtuel : kVirtuels) {
    const DeviceKey cle = Cle(virtuel);
    configuration.SetDeviceVariable(cle.deviceType, cle.deviceName, "DeviceName", EVariant(cle.deviceName));
    configuration.SetDeviceVariable(cle.deviceType, cle.deviceName, "DeviceType", EVariant(cle.deviceType));
  }
  if (!configuration.Save()) {
    trace.Print(Chaine("Configuration des périphériques impossible à écrire : ") + chemin);
    return false;
  }
  return true;
}

bool PreparerCaisseDemo(CRegisterSettings& settings) {
  namespace rs = register_settings;
  const CDevicesConfiguration configuration(false);
  CRegisterSettings::Writer w(settings);
  // A touch till: the on-screen keyboard comes up in the touch fields.
  bool ok = w.Set(rs::kVentes, rs::kClientParDefaut, CDemoDossier::kClientDivers) &&
            w.SetFlag(rs::kVentes, rs::kClavierTactile, true) &&
            w.Set(rs::kCaisse, rs::kModeReglementEspeces, CDemoDossier::kModeEspeces) &&
            w.SetBoolean(rs::kReglements, rs::kEspeces, true);
  const DeviceKey imprimante = Cle(kVirtuels[0]), afficheur = Cle(kVirtuels[1]), tiroir = Cle(kVirtuels[2]);
  if (ok && configuration.IsDeviceExist(imprimante.ToString()))
    ok = w.SetDevice(rs::kImpressions, rs::kImprimanteTicket, imprimante) &&
         w.SetBoolean(rs::kImpressions, rs::kImprimanteTicketSpecifique, true) &&
         w.Set(rs::kImpressions, rs::kModeleTicketSpecifique, "Standard");
  if (ok && configuration.IsDeviceExist(afficheur.ToString()))
    ok = w.SetDevice(rs::kPeripheriques, rs::kAfficheur, afficheur) &&
         w.Set(rs::kPeripheriques, rs::kModeleAfficheur, "Standard");
  if (ok && configuration.IsDeviceExist(tiroir.ToString())) ok = w.SetDevice(rs::kPeripheriques, rs::kTiroir, tiroir);
  return ok && w.Commit();
}

}  // namespace poste_virtuel
