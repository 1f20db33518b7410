#include "register/settings/CRegisterSettings.h"

#include <algorithm>

#include "device/config/CDevicesConfiguration.h"
#include "register/settings/RegisterSettingsNames.h"
#include "trace/Vistrel.h"

using namespace register_settings;

namespace {

// The register's trace category of its peripherals.
constexpr uint16_t kTraceDevices = 0x01;
// The longest wait read from the file: a day.
constexpr int64_t kMaxSleepSeconds = 24 * 3600;

}  // namespace

const CRegisterSettings::DeviceKeyName CRegisterSettings::kCheckedDevices[8] = {
    {kPeripheriques, kAfficheur},        {kPeripheriques, kTiroir},         {kPeripheriques, kScanner},
    {kPeripheriques, kMSR},              {kPeripheriques, kTPE},            {kImpressions, kImprimanteTicket},
    {kImpressions, kImprimanteFacture}, {kImpressions, kImprimanteCheque},
};

Chaine CRegisterSettings::FileName(int registerNumber) {
  Chaine name;
  name.Format("Prefs%03d.ini", registerNumber);
  return name;
}

Chaine CRegisterSettings::PathIn(const Chaine& folder, int registerNumber) {
  Chaine path(folder);
  const int n = path.GetLength();
  if (n > 0 && path[n - 1] != '/' && path[n - 1] != '\\') path += "/";
  path += FileName(registerNumber);
  return path;
}

bool CRegisterSettings::Open(const Chaine& folder, int registerNumber) {
  return Open(PathIn(folder, registerNumber));
}

bool CRegisterSettings::Open(const Chaine& path) {
  if (m_file.IsOpen()) m_file.Close();
  return m_file.Open(path, true);
}

// Writing.

CRegisterSettings::Writer::Writer(CRegisterSettings& settings) : m_settings(settings) {
  EIniFile& file = m_settings.m_file;
  file.Close();  // read-only: writes nothing
  m_open = file.Open(false);
}

CRegisterSettings::Writer::~Writer() {
  if (m_done) return;
  EIniFile& file = m_settings.m_file;
  // Forget the changes: reopening reads the file as it is on disk.
  file.Open(true);
}

bool CRegisterSettings::Writer::Set(const char* section, const char* key, const Chaine& value) {
  return m_open && m_settings.m_file.Section(section).SetValue(key, value);
}

bool CRegisterSettings::Writer::SetFlag(const char* section, const char* key, bool value) {
  return Set(section, key, value ? "1" : "0");
}

bool CRegisterSettings::Writer::SetNumber(const char* section, const char* key, int value) {
  Chaine text;
  text.SetInt(value);
  return Set(section, key, text);
}

bool CRegisterSettings::Writer::SetBoolean(const char* section, const char* key, bool value) {
  Chaine text;
  text.SetYesNo(value);
  return Set(section, key, text);
}

bool CRegisterSettings::Writer::SetDevice(const char* section, const char* key, const DeviceKey& device) {
  return Set(section, key, device.ToString());
}

bool CRegisterSettings::Writer::Commit() {
  if (m_done) return false;
  m_done = true;
  EIniFile& file = m_settings.m_file;
  const bool written = m_open && file.Close();
  if (!written) file.Close();  // a file not read for changes, or not written: nothing more to write
  file.Open(true);
  return written;
}

// Reading.

Chaine CRegisterSettings::GetText(const char* section, const char* key) const {
  return m_file.GetString(section, key);
}

bool CRegisterSettings::Exist(const char* section, const char* key) const {
  const EIniFile::SectionDesc* desc = m_file.FindSectionDesc(section);
  return desc && desc->Exist(key);
}

int CRegisterSettings::GetNumber(const char* section, const char* key) const { return GetText(section, key).ToInt(); }

bool CRegisterSettings::GetBoolean(const char* section, const char* key) const {
  return GetText(section, key).ToBool();
}

DeviceKey CRegisterSettings::GetDevice(const char* section, const char* key) const {
  return DeviceKey::FromString(GetText(section, key));
}

std::chrono::milliseconds CRegisterSettings::Sleep(const char* section, const char* key,
                                                   std::chrono::milliseconds absent) const {
  // A missing key reads as 0, and 0 as the default wait.
  const int64_t seconds = std::min<int64_t>(GetText(section, key).ToInt64(), kMaxSleepSeconds);
  if (seconds <= 0) return absent;
  return std::chrono::seconds(seconds);
}

Chaine CRegisterSettings::GetClientParDefaut() const { return GetText(kVentes, kClientParDefaut); }
bool CRegisterSettings::GetCodePostalVente() const { return GetFlag(kVentes, kCodePostalVente); }
bool CRegisterSettings::GetVenteOuverture() const { return GetFlag(kVentes, kVenteOuverture); }
bool CRegisterSettings::GetSaisirCodeVendeurOuverture() const { return GetFlag(kVentes, kSaisirCodeVendeurOuverture); }
int CRegisterSettings::GetSaisirCodeVendeur() const { return GetNumber(kVentes, kSaisirCodeVendeur); }
bool CRegisterSettings::GetClavierTactile() const { return GetFlag(kVentes, kClavierTactile); }
bool CRegisterSettings::GetEcranParametre() const { return GetFlag(kVentes, kEcranParametre); }
bool CRegisterSettings::GetModificationPrixUnitaire() const { return GetFlag(kVentes, kModificationPrixUnitaire); }
bool CRegisterSettings::GetExclureDeLaFidelite() const { return GetFlag(kVentes, kExclureDeLaFidelite); }
bool CRegisterSettings::GetVerrousEdv() const { return GetFlag(kVentes, kVerrousEdv); }
int CRegisterSettings::GetTimerVerrousEdv() const {
  return Exist(kVentes, kTimerVerrousEdv) ? GetNumber(kVentes, kTimerVerrousEdv) : 120;
}
bool CRegisterSettings::GetSaisiePrixUnitaire() const { return GetBoolean(kVentes, kSaisiePrixUnitaire); }
bool CRegisterSettings::GetModeImprimerTicket() const {
  return !Exist(kVentes, kModeImprimerTicket) || GetBoolean(kVentes, kModeImprimerTicket);
}

Chaine CRegisterSettings::GetModeReglementEspeces() const { return GetText(kCaisse, kModeReglementEspeces); }
bool CRegisterSettings::GetProposerInitialisation() const { return GetFlag(kCaisse, kProposerInitialisation); }
bool CRegisterSettings::GetDeclarationMontants() const { return GetNumber(kCaisse, kDeclarationMontants) == 1; }
bool CRegisterSettings::GetThemeEdv() const { return GetBoolean(kCaisse, kThemeEdv); }

bool CRegisterSettings::GetOuvrirTiroirEspeces() const { return GetBoolean(kReglements, kEspeces); }
bool CRegisterSettings::GetOuvrirTiroirCheques() const { return GetBoolean(kReglements, kCheques); }
bool CRegisterSettings::GetOuvrirTiroirCB() const { return GetBoolean(kReglements, kCB); }
bool CRegisterSettings::GetOuvrirTiroirTR() const { return GetBoolean(kReglements, kTR); }
bool CRegisterSettings::GetOuvrirTiroirChequeVacances() const { return GetBoolean(kReglements, kChequeVacances); }
bool CRegisterSettings::GetOuvrirTiroirBA() const { return GetBoolean(kReglements, kBA); }
bool CRegisterSettings::GetMonnaieTR() const { return GetBoolean(kReglements, kMonnaieTR); }
bool CRegisterSettings::GetTropPercu() const { return GetBoolean(kReglements, kTropPercu); }

bool CRegisterSettings::GetImprimanteTicketSpecifique() const {
  return GetBoolean(kImpressions, kImprimanteTicketSpecifique);
}
bool CRegisterSettings::GetImprimanteFactureSpecifique() const {
  return GetBoolean(kImpressions, kImprimanteFactureSpecifique);
}
bool CRegisterSettings::GetImprimanteAttenteSpecifique() const {
  return Exist(kImpressions, kImprimanteAttenteSpecifique) ? GetBoolean(kImpressions, kImprimanteAttenteSpecifique)
                                                           : GetImprimanteTicketSpecifique();
}
bool CRegisterSettings::GetImprimerTicketsEnAttente() const {
  return GetBoolean(kImpressions, kImprimerTicketsEnAttente);
}
bool CRegisterSettings::GetImprimerBandeDeControle() const {
  return GetBoolean(kImpressions, kImprimerBandeDeControle);
}
bool CRegisterSettings::GetPasDeTicketEnPlusDeFacturette() const {
  return GetBoolean(kImpressions, kPasDeTicketEnPlusDeFacturette);
}
DeviceKey CRegisterSettings::GetImprimanteTicket() const { return GetDevice(kImpressions, kImprimanteTicket); }
DeviceKey CRegisterSettings::GetImprimanteFacture() const { return GetDevice(kImpressions, kImprimanteFacture); }
DeviceKey CRegisterSettings::GetImprimanteAttente() const {
  return Exist(kImpressions, kImprimanteAttente) ? GetDevice(kImpressions, kImprimanteAttente)
                                                 : GetImprimanteTicket();
}
DeviceKey CRegisterSettings::GetImprimanteCheque() const { return GetDevice(kImpressions, kImprimanteCheque); }
DeviceKey CRegisterSettings::GetImprimanteCoupon() const { return GetDevice(kImpressions, kImprimanteCoupon); }
DeviceKey CRegisterSettings::GetImprimanteEchange() const { return GetDevice(kImpressions, kImprimanteEchange); }
DeviceKey CRegisterSettings::GetImprimanteReservations() const {
  return GetDevice(kImpressions, kImprimanteReservations);
}
int CRegisterSettings::GetNombreExemplaires() const {
  return Exist(kImpressions, kNombreExemplaires) ? GetNumber(kImpressions, kNombreExemplaires) : 1;
}
int CRegisterSettings::GetNombreExemplairesAttente() const {
  return Exist(kImpressions, kNombreExemplairesAttente) ? GetNumber(kImpressions, kNombreExemplairesAttente) : 1;
}
bool CRegisterSettings::GetTriFamTick() const { return GetFlag(kImpressions, kTriFamTick); }
bool CRegisterSettings::GetTriFamTickAttente() const { return GetFlag(kImpressions, kTriFamTickAttente); }
int CRegisterSettings::GetImpressionCheque() const {
  Chaine text = GetText(kImpressions, kImpressionCheque);
  text.RemoveChar(' ');
  if (text.IsEmpty() || text.IsInt32()) return text.ToInt();
  return text.ToBool() ? 1 : 0;
}
bool CRegisterSettings::GetConfirmerImpressionCheque() const {
  return GetBoolean(kImpressions, kConfirmerImpressionCheque);
}
bool CRegisterSettings::GetImprimanteCouponSpecifique() const {
  return GetBoolean(kImpressions, kImprimanteCouponSpecifique);
}
bool CRegisterSettings::GetImprimanteEchangeSpecifique() const {
  return GetBoolean(kImpressions, kImprimanteEchangeSpecifique);
}
bool CRegisterSettings::GetImprimanteReservationsSpecifique() const {
  return GetBoolean(kImpressions, kImprimanteReservationsSpecifique);
}
Chaine CRegisterSettings::GetModeleBonAchat() const {
  return Exist(kImpressions, kModeleBonAchat) ? GetText(kImpressions, kModeleBonAchat) : Chaine("Bon d'achat");
}

DeviceKey CRegisterSettings::GetAfficheur() const { return GetDevice(kPeripheriques, kAfficheur); }
DeviceKey CRegisterSettings::GetTiroir() const { return GetDevice(kPeripheriques, kTiroir); }
DeviceKey CRegisterSettings::GetScanner() const { return GetDevice(kPeripheriques, kScanner); }
DeviceKey CRegisterSettings::GetMSR() const { return GetDevice(kPeripheriques, kMSR); }
DeviceKey CRegisterSettings::GetTPE() const { return GetDevice(kPeripheriques, kTPE); }
Chaine CRegisterSettings::GetModeleAfficheur() const { return GetText(kPeripheriques, kModeleAfficheur); }

bool CRegisterSettings::GetOpenScaleActif() const { return GetFlag(kOpenScale, kActif); }
Chaine CRegisterSettings::GetOpenScaleChemin() const { return GetText(kOpenScale, kChemin); }
bool CRegisterSettings::GetOpenScaleUpScale() const { return GetFlag(kOpenScale, kUpScale); }
bool CRegisterSettings::GetOpenScaleCashDrawer() const { return GetFlag(kOpenScale, kCashDrawer); }
std::chrono::milliseconds CRegisterSettings::GetSleepDisplay() const {
  return Sleep(kOpenScale, kSleepDisplay, std::chrono::milliseconds(250));
}
std::chrono::milliseconds CRegisterSettings::GetSleepLaunchBalExe() const {
  return Sleep(kOpenScale, kSleepLaunchBalExe, std::chrono::seconds(15));
}

bool CRegisterSettings::GetCashDroActif() const { return GetFlag(kCashDro, kActif); }
Chaine CRegisterSettings::GetCashDroCheminExe() const { return GetText(kCashDro, kCheminExe); }
Chaine CRegisterSettings::GetCashDroCheminImport() const { return GetText(kCashDro, kCheminImport); }
Chaine CRegisterSettings::GetCashDroCheminTraite() const { return GetText(kCashDro, kCheminTraite); }
std::chrono::milliseconds CRegisterSettings::GetSleepLaunchCashDroExe() const {
  return Sleep(kCashDro, kSleepLaunchCashDroExe, std::chrono::seconds(10));
}

// Ticket numbers.

uint64_t CRegisterSettings::GetFuturNoTicket() const {
  const uint64_t value = GetText(kVentes, kFuturNoTicket).ToUInt64();
  return value < 10000 ? 10001 : value;
}

uint64_t CRegisterSettings::NextTicketNumber(uint64_t number) {
  const uint64_t next = number + 1;
  return next % 10000 == 0 ? next + 1 : next;
}

bool CRegisterSettings::StoreAfterTicket(uint64_t number) {
  Writer writer(*this);
  Chaine text;
  text.SetUInt64(NextTicketNumber(number));
  return writer.Set(kVentes, kFuturNoTicket, text) && writer.Commit();
}

bool CRegisterSettings::StoreTicketEntry(uint64_t number) {
  Writer writer(*this);
  Chaine text;
  text.SetUInt64(number + 1);
  return writer.Set(kVentes, kFuturNoTicket, text) && writer.Commit();
}

// The start-up check of the peripherals.

int CRegisterSettings::RemoveMissingDevices(const CDevicesConfiguration& devices) {
  if (!devices.IsOpen()) {
    Chaine text;
    text.Format("Configuration des périphériques fermée, les périphériques de la caisse restent tels quels : %s",
                devices.GetPath());
    Vistrel("CRegisterSettings::RemoveMissingDevices", kTraceDevices).Print(text);
    return 0;
  }
  int missing = 0;
  for (const DeviceKeyName& name : kCheckedDevices) {
    const Chaine value = GetText(name.section, name.key);
    if (!value.IsEmpty() && !devices.IsDeviceExist(value)) ++missing;
  }
  if (missing == 0) return 0;
  Writer writer(*this);
  int emptied = 0;
  for (const DeviceKeyName& name : kCheckedDevices) {
    // Read again: the file was read from the disk for the change.
    const Chaine value = m_file.GetString(name.section, name.key);
    if (!value.IsEmpty() && !devices.IsDeviceExist(value) && writer.Set(name.section, name.key, "")) ++emptied;
  }
  return writer.Commit() ? emptied : -1;
}
