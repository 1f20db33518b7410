#pragma once
// The register's print settings, section "Impressions" of its settings
// file: for each printout whether it goes to a POS printer through a device
// template or to a page printer through a report template, which printer,
// which templates, how many copies. Read once, when built; Lire fills the
// options from the settings and Ecrire writes them back, so that the
// settings pages work on these members rather than on the keys.
#include <cstdint>
#include <memory>

#include "base/Chaine.h"
#include "base/PTableau.h"
#include "device/DeviceKey.h"
#include "register/settings/CRegisterSettings.h"

class IOptionImpression {
 public:
  IOptionImpression() = default;
  explicit IOptionImpression(const CRegisterSettings& settings) { Lire(settings); }
  // Copies share the list of POS printers.
  IOptionImpression(const IOptionImpression&) = default;
  IOptionImpression& operator=(const IOptionImpression&) = default;
  virtual ~IOptionImpression() = default;

  // Pulls the values being edited into the members; nothing here.
  virtual void RecupererSaisie() {}

  // Every member from section "Impressions"; an absent key takes its
  // default. The list of POS printers is emptied.
  void Lire(const CRegisterSettings& settings);
  // The printouts, for writing the keys of some of them only.
  enum Sortie : unsigned {
    kSortieTicket = 1u << 0,
    kSortieAttente = 1u << 1,
    kSortieFacture = 1u << 2,
    kSortieCheque = 1u << 3,
    kSortieEchange = 1u << 4,
    kSortieReservations = 1u << 5,
    kSortieCoupon = 1u << 6,
    kSortieBonAchat = 1u << 7,
    kToutesSorties = 0xFFu,
  };
  // Every member into the section; false when a key could not be stored.
  bool Ecrire(CRegisterSettings::Writer& writer) const { return Ecrire(writer, kToutesSorties); }
  // The keys of the printouts of `sorties` only. The purchase voucher's
  // printer and its flag are always written empty and false: it goes to a
  // page printer.
  bool Ecrire(CRegisterSettings::Writer& writer, unsigned sorties) const;

  // Whether a facturette can be printed: on a POS printer, when its printer
  // is named; else when its page template is.
  bool FacturePossible() const;

  // The copy buttons: the count shown plus one; minus one, and 1 below 1 or
  // for a text that is no number.
  static int PlusExemplaire(const Chaine& shown);
  static int MoinsExemplaire(const Chaine& shown);
  // The counts the dialog accepts.
  static constexpr int kMinExemplaires = 1;
  static constexpr int kMaxExemplaires = 100;

  int32_t m_ticketSpecifique = 0;
  int32_t m_factureSpecifique = 0;
  int32_t m_attenteSpecifique = 0;
  int32_t m_imprimerAttente = 0;
  int32_t m_bandeControle = 0;
  int32_t m_facturetteSeule = 0;
  uint8_t m_impressionCheque = 0;  // 0 none, 1 print, 2 ask each time
  int32_t m_confirmerCheque = 0;
  Chaine m_modeleTicketWin;
  Chaine m_modeleTicketSpec;
  Chaine m_modeleAttenteWin;
  Chaine m_modeleAttenteSpec;
  Chaine m_modeleFactureWin;
  Chaine m_modeleFactureSpec;
  Chaine m_modeleCheque;
  DeviceKey m_imprimanteTicket;
  DeviceKey m_imprimanteFacture;
  DeviceKey m_imprimanteCheque;
  DeviceKey m_imprimanteAttente;
  int16_t m_exemplaires = 1;
  int16_t m_exemplairesAttente = 1;
  // The ticket's and the pending ticket's lines sorted by article family.
  int32_t m_triFamilleTicket = 0;
  int32_t m_triFamilleAttente = 0;
  int32_t m_echangeSpecifique = 0;
  Chaine m_modeleEchangeWin;
  Chaine m_modeleEchangeSpec;
  DeviceKey m_imprimanteEchange;
  int32_t m_reservationsSpecifique = 0;
  Chaine m_modeleReservationsWin;
  Chaine m_modeleReservationsSpec;
  DeviceKey m_imprimanteReservations;
  int32_t m_couponSpecifique = 0;
  Chaine m_modeleCouponWin;
  Chaine m_modeleCouponSpec;
  DeviceKey m_imprimanteCoupon;
  Chaine m_modeleBonAchat;
  DeviceKey m_imprimanteBonAchat;
  // The POS printers of the printer lists, filled on first use and shared
  // between copies.
  std::shared_ptr<PTableau<DeviceKey>> m_imprimantes = std::make_shared<PTableau<DeviceKey>>();
};
