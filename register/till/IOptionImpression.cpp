#include "register/till/IOptionImpression.h"

#include <climits>

#include "register/settings/RegisterSettingsNames.h"
#include "register/till/DevicesCaisse.h"

using namespace register_settings;

namespace {

// The members, each with its key; a table read and written alike.
struct SFlag {
  int32_t IOptionImpression::*member;
  const char* key;
};
struct STexte {
  Chaine IOptionImpression::*member;
  const char* key;
};
struct SImprimante {
  DeviceKey IOptionImpression::*member;
  const char* key;
};

constexpr SFlag kFlags[] = {
    {&IOptionImpression::m_ticketSpecifique, kImprimanteTicketSpecifique},
    {&IOptionImpression::m_factureSpecifique, kImprimanteFactureSpecifique},
    {&IOptionImpression::m_attenteSpecifique, kImprimanteAttenteSpecifique},
    {&IOptionImpression::m_imprimerAttente, kImprimerTicketsEnAttente},
    {&IOptionImpression::m_bandeControle, kImprimerBandeDeControle},
    {&IOptionImpression::m_facturetteSeule, kPasDeTicketEnPlusDeFacturette},
    {&IOptionImpression::m_confirmerCheque, kConfirmerImpressionCheque},
    {&IOptionImpression::m_echangeSpecifique, kImprimanteEchangeSpecifique},
    {&IOptionImpression::m_reservationsSpecifique, kImprimanteReservationsSpecifique},
    {&IOptionImpression::m_couponSpecifique, kImprimanteCouponSpecifique},
};

constexpr STexte kTextes[] = {
    {&IOptionImpression::m_modeleTicketWin, kModeleTicketWin},
    {&IOptionImpression::m_modeleTicketSpec, kModeleTicketSpecifique},
    {&IOptionImpression::m_modeleAttenteWin, kModeleTicketAttenteWin},
    {&IOptionImpression::m_modeleAttenteSpec, kModeleTicketAttenteSpecifique},
    {&IOptionImpression::m_modeleFactureWin, kModeleFactureWin},
    {&IOptionImpression::m_modeleFactureSpec, kModeleFactureSpecifique},
    {&IOptionImpression::m_modeleCheque, kModeleCheque},
    {&IOptionImpression::m_modeleEchangeWin, kModeleTicketEchangeWin},
    {&IOptionImpression::m_modeleEchangeSpec, kModeleTicketEchangeSpecifique},
    {&IOptionImpression::m_modeleReservationsWin, kModeleTicketReservationsWin},
    {&IOptionImpression::m_modeleReservationsSpec, kModeleTicketReservationsSpecifique},
    {&IOptionImpression::m_modeleCouponWin, kModeleCouponWin},
    {&IOptionImpression::m_modeleCouponSpec, kModeleCouponSpecifique},
    {&IOptionImpression::m_modeleBonAchat, kModeleBonAchat},
};

constexpr SImprimante kImprimantes[] = {
    {&IOptionImpression::m_imprimanteTicket, kImprimanteTicket},
    {&IOptionImpression::m_imprimanteFacture, kImprimanteFacture},
    {&IOptionImpression::m_imprimanteCheque, kImprimanteCheque},
    {&IOptionImpression::m_imprimanteAttente, kImprimanteAttente},
    {&IOptionImpression::m_imprimanteEchange, kImprimanteEchange},
    {&IOptionImpression::m_imprimanteReservations, kImprimanteReservations},
    {&IOptionImpression::m_imprimanteCoupon, kImprimanteCoupon},
    {&IOptionImpression::m_imprimanteBonAchat, kImprimanteBonAchat},
};

// A count as Chaine::ToInt reads it, kept within 16 bits; 1 when absent.
int16_t LireExemplaires(const CRegisterSettings& settings, const char* key) {
  if (!settings.Exist(kImpressions, key)) return 1;
  const int count = settings.GetText(kImpressions, key).ToInt();
  return static_cast<int16_t>(count < INT16_MIN ? INT16_MIN : count > INT16_MAX ? INT16_MAX : count);
}

}  // namespace

void IOptionImpression::Lire(const CRegisterSettings& settings) {
  for (const SFlag& flag : kFlags) this->*flag.member = settings.GetBoolean(kImpressions, flag.key) ? 1 : 0;
  for (const STexte& texte : kTextes) this->*texte.member = settings.GetText(kImpressions, texte.key);
  for (const SImprimante& imprimante : kImprimantes)
    this->*imprimante.member = LireCleConfiguree(settings.GetText(kImpressions, imprimante.key));
  // The pending ticket follows the ticket unless its keys are there.
  if (!settings.Exist(kImpressions, kImprimanteAttenteSpecifique)) m_attenteSpecifique = m_ticketSpecifique;
  if (!settings.Exist(kImpressions, kImprimanteAttente)) m_imprimanteAttente = m_imprimanteTicket;
  m_impressionCheque = static_cast<uint8_t>(settings.GetImpressionCheque());
  m_exemplaires = LireExemplaires(settings, kNombreExemplaires);
  m_exemplairesAttente = LireExemplaires(settings, kNombreExemplairesAttente);
  m_imprimantes = std::make_shared<PTableau<DeviceKey>>();
}

bool IOptionImpression::Ecrire(CRegisterSettings::Writer& writer) const {
  bool ok = true;
  for (const SFlag& flag : kFlags) ok = writer.SetBoolean(kImpressions, flag.key, this->*flag.member != 0) && ok;
  for (const STexte& texte : kTextes) ok = writer.Set(kImpressions, texte.key, this->*texte.member) && ok;
  for (const SImprimante& imprimante : kImprimantes)
    ok = writer.Set(kImpressions, imprimante.key, (this->*imprimante.member).ToString()) && ok;
  ok = writer.SetNumber(kImpressions, kImpressionCheque, m_impressionCheque) && ok;
  ok = writer.SetNumber(kImpressions, kNombreExemplaires, m_exemplaires) && ok;
  ok = writer.SetNumber(kImpressions, kNombreExemplairesAttente, m_exemplairesAttente) && ok;
  return ok;
}

bool IOptionImpression::FacturePossible() const {
  if (m_factureSpecifique) return m_imprimanteFacture.IsUsable();
  return !m_modeleFactureWin.IsEmpty();
}

int IOptionImpression::PlusExemplaire(const Chaine& shown) {
  const int count = shown.ToInt();
  return count == INT_MAX ? count : count + 1;
}

int IOptionImpression::MoinsExemplaire(const Chaine& shown) {
  const int count = shown.ToInt() - 1;
  return count < kMinExemplaires ? kMinExemplaires : count;
}
