#pragma once
// The register's settings file: "Prefs" + the register number on three
// digits + ".ini", in the data folder of the open dossier. The application
// holds one object open, read-only, while a dossier is open; every part of
// the register reads its settings through it, and every writer goes through
// CRegisterSettings::Writer, which reads the file again before the change
// and writes it whole after, so that what another writer stored is kept.
//
// Readers give the default of each key when the file lacks it. Flags and
// numbers are read as integers (blanks dropped, empty = 0); booleans with the
// base library's truth words (string 64000: "Oui", "Vrai", "yes", "1"...),
// anything else being false.
#include <chrono>
#include <cstdint>

#include "base/Chaine.h"
#include "device/DeviceKey.h"
#include "framework/quenti/EIniFile.h"

class CDevicesConfiguration;

class CRegisterSettings {
 public:
  // "Prefs007.ini" for register 7.
  static Chaine FileName(int registerNumber);
  // The file in `folder`, joined with "/" unless the folder already ends
  // with a separator.
  static Chaine PathIn(const Chaine& folder, int registerNumber);

  // Opens the file of the register read-only, closing the one open before.
  // A missing file opens empty (every key at its default); false when the
  // file exists but cannot be read.
  bool Open(const Chaine& folder, int registerNumber);
  bool Open(const Chaine& path);
  void Close() { m_file.Close(); }
  bool IsOpen() const { return m_file.IsOpen(); }
  const Chaine& GetPath() const { return m_file.GetPath(); }
  // The file, for the readers of keys this class has no getter for.
  const EIniFile& File() const { return m_file; }

  // The writing scope: on construction the file is read again from the disk
  // for changes; Commit writes it whole (through a new file put in place of
  // the old one) and reopens it read-only. A writer destroyed without Commit
  // forgets its changes and reopens the file read-only as it is on disk.
  class Writer {
   public:
    explicit Writer(CRegisterSettings& settings);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    // Whether the file could be read for changes.
    bool IsOpen() const { return m_open; }
    EIniFile::SectionDesc& operator[](const char* section) { return m_settings.m_file.Section(section); }
    bool Set(const char* section, const char* key, const Chaine& value);
    bool SetFlag(const char* section, const char* key, bool value);
    bool SetNumber(const char* section, const char* key, int value);
    bool SetBoolean(const char* section, const char* key, bool value);
    bool SetDevice(const char* section, const char* key, const DeviceKey& device);
    // Writes and reopens read-only; false, the file on disk as it was, when
    // it could not be written (or read for changes).
    bool Commit();

   private:
    CRegisterSettings& m_settings;
    bool m_open = false;
    bool m_done = false;
  };

  // Raw reads by kind.
  Chaine GetText(const char* section, const char* key) const;
  bool Exist(const char* section, const char* key) const;
  int GetNumber(const char* section, const char* key) const;
  bool GetFlag(const char* section, const char* key) const { return GetNumber(section, key) != 0; }
  bool GetBoolean(const char* section, const char* key) const;
  DeviceKey GetDevice(const char* section, const char* key) const;

  // [Ventes]
  Chaine GetClientParDefaut() const;
  bool GetCodePostalVente() const;
  bool GetVenteOuverture() const;
  bool GetSaisirCodeVendeurOuverture() const;
  // 0 never, 1 at each new sale, 2 on the first sale only.
  int GetSaisirCodeVendeur() const;
  bool GetClavierTactile() const;
  bool GetEcranParametre() const;
  bool GetModificationPrixUnitaire() const;
  bool GetExclureDeLaFidelite() const;
  bool GetVerrousEdv() const;
  // Seconds; 120 when the key is absent.
  int GetTimerVerrousEdv() const;
  bool GetSaisiePrixUnitaire() const;
  // True when the key is absent.
  bool GetModeImprimerTicket() const;

  // [Caisse]
  Chaine GetModeReglementEspeces() const;
  bool GetProposerInitialisation() const;
  // Only the value 1 exactly asks for the declared amounts.
  bool GetDeclarationMontants() const;
  bool GetThemeEdv() const;

  // [Reglements]: whether the drawer opens for each kind of payment.
  bool GetOuvrirTiroirEspeces() const;
  bool GetOuvrirTiroirCheques() const;
  bool GetOuvrirTiroirCB() const;
  bool GetOuvrirTiroirTR() const;
  bool GetOuvrirTiroirChequeVacances() const;
  bool GetOuvrirTiroirBA() const;
  bool GetMonnaieTR() const;
  bool GetTropPercu() const;

  // [Impressions]
  bool GetImprimanteTicketSpecifique() const;
  bool GetImprimanteFactureSpecifique() const;
  // That of the ticket when the key is absent.
  bool GetImprimanteAttenteSpecifique() const;
  bool GetImprimerTicketsEnAttente() const;
  bool GetImprimerBandeDeControle() const;
  bool GetPasDeTicketEnPlusDeFacturette() const;
  DeviceKey GetImprimanteTicket() const;
  DeviceKey GetImprimanteFacture() const;
  // The ticket printer when the key is absent; no printer when it is empty.
  DeviceKey GetImprimanteAttente() const;
  DeviceKey GetImprimanteCheque() const;
  DeviceKey GetImprimanteCoupon() const;
  DeviceKey GetImprimanteEchange() const;
  DeviceKey GetImprimanteReservations() const;
  // 1 when the key is absent, 0 when it is empty.
  int GetNombreExemplaires() const;
  int GetNombreExemplairesAttente() const;
  bool GetTriFamTick() const;
  bool GetTriFamTickAttente() const;
  // 0 never, 1 always, 2 ask each time; a value that is no number is read
  // as a truth word (true = 1).
  int GetImpressionCheque() const;
  bool GetConfirmerImpressionCheque() const;
  bool GetImprimanteCouponSpecifique() const;
  bool GetImprimanteEchangeSpecifique() const;
  bool GetImprimanteReservationsSpecifique() const;
  // The purchase voucher's model; "Bon d'achat" when the key is absent.
  Chaine GetModeleBonAchat() const;

  // [Peripheriques]
  DeviceKey GetAfficheur() const;
  DeviceKey GetTiroir() const;
  DeviceKey GetScanner() const;
  DeviceKey GetMSR() const;
  DeviceKey GetTPE() const;
  Chaine GetModeleAfficheur() const;

  // [OpenScale]
  bool GetOpenScaleActif() const;
  Chaine GetOpenScaleChemin() const;
  bool GetOpenScaleUpScale() const;
  bool GetOpenScaleCashDrawer() const;
  // 0 or absent: 250 ms; else the seconds written.
  std::chrono::milliseconds GetSleepDisplay() const;
  // 0 or absent: 15 s.
  std::chrono::milliseconds GetSleepLaunchBalExe() const;

  // [CashDro]
  bool GetCashDroActif() const;
  Chaine GetCashDroCheminExe() const;
  Chaine GetCashDroCheminImport() const;
  Chaine GetCashDroCheminTraite() const;
  // 0 or absent: 10 s.
  std::chrono::milliseconds GetSleepLaunchCashDroExe() const;

  // The number the next ticket of this register takes: day number × 10000
  // + ticket of the day. A stored value below 10000 reads as 10001.
  uint64_t GetFuturNoTicket() const;
  // What follows ticket `number`: the next one, skipping a ticket part of
  // 0000.
  static uint64_t NextTicketNumber(uint64_t number);
  // Stores what follows the ticket just numbered `number`.
  bool StoreAfterTicket(uint64_t number);
  // Stores `number` + 1 (a number set or given back), without the skip.
  bool StoreTicketEntry(uint64_t number);

  // The device keys the start-up check tests, by section.
  struct DeviceKeyName {
    const char* section;
    const char* key;
  };
  static const DeviceKeyName kCheckedDevices[8];
  // Empties each device key naming a device that `devices` does not hold.
  // Nothing is emptied when the store is closed (its file unreadable): a
  // trace line tells so. The number of keys emptied, -1 when the file could
  // not be written.
  int RemoveMissingDevices(const CDevicesConfiguration& devices);

 private:
  std::chrono::milliseconds Sleep(const char* section, const char* key, std::chrono::milliseconds absent) const;

  EIniFile m_file;
};
