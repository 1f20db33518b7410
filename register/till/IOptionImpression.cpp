#include "register/till/IOptionImpression.h"

#include <climits>

#include "register/settings/RegisterSettingsNames.h"
#include "register/till/DevicesCaisse.h"

using namespace register_settings;

namespace {

// The members, each with its key; a table read and written alike.
using S = IOptionImpression;
struct SFlag {
  int32_t IOptionImpression::*member;
  const char* key;
  unsigned sortie;
};
struct STexte {
  Chaine IOptionImpression::*member;
  const char* key;
  unsigned sortie;
};
struct SImprimante {
  DeviceKey IOptionImpression::*member;
  const char* key;
  unsigned sortie;
};

constexpr SFlag kFlags[] = {
    {&IOptionImpression::m_ticketSpecifique, kImprimanteTicketSpecifique, S::kSortieTicket},
    {&IOptionImpression::m_factureSpecifique, kImprimanteFactureSpecifique, S::kSortieFacture},
    {&IOptionImpression::m_attenteSpecifique, kImprimanteAttenteSpecifique, S::kSortieAttente},
    {&IOptionImpression::m_imprimerAttente, kImprimerTicketsEnAttente, S::kSortieAttente},
    {&IOptionImpression::m_bandeControle, kImprimerBandeDeControle, S::kSortieTicket},
    {&IOptionImpression::m_facturetteSeule, kPasDeTicketEnPlusDeFacturette, S::kSortieFacture},
    {&IOptionImpression::m_confirmerCheque, kConfirmerImpressionCheque, S::kSortieCheque},
    {&IOptionImpression::m_echangeSpecifique, kImprimanteEchangeSpecifique, S::kSortieEchange},
    {&IOptionImpression::m_reservationsSpecifique, kImprimanteReservationsSpecifique, S::kSortieReservations},
    {&IOptionImpression::m_couponSpecifique, kImprimanteCouponSpecifique, S::kSortieCoupon},
};

constexpr STexte kTextes[] = {
    {&IOptionImpression::m_modeleTicketWin, kModeleTicketWin, S::kSortieTicket},
    {&IOptionImpression::m_modeleTicketSpec, kModeleTicketSpecifique, S::kSortieTicket},
    {&IOptionImpression::m_modeleAttenteWin, kModeleTicketAttenteWin, S::kSortieAttente},
    {&IOptionImpression::m_modeleAttenteSpec, kModeleTicketAttenteSpecifique, S::kSortieAttente},
    {&IOptionImpression::m_modeleFactureWin, kModeleFactureWin, S::kSortieFacture},
    {&IOptionImpression::m_modeleFactureSpec, kModeleFactureSpecifique, S::kSortieFacture},
    {&IOptionImpression::m_modeleCheque, kModeleCheque, S::kSortieCheque},
    {&IOptionImpression::m_modeleEchangeWin, kModeleTicketEchangeWin, S::kSortieEchange},
    {&IOptionImpression::m_modeleEchangeSpec, kModeleTicketEchangeSpecifique, S::kSortieEchange},
    {&IOptionImpression::m_modeleReservationsWin, kModeleTicketReservationsWin, S::kSortieReservations},
    {&IOptionImpression::m_modeleReservationsSpec, kModeleTicketReservationsSpecifique, S::kSortieReservations},
    {&IOptionImpression::m_modeleCouponWin, kModeleCouponWin, S::kSortieCoupon},
    {&IOptionImpression::m_modeleCouponSpec, kModeleCouponSpecifique, S::kSortieCoupon},
    {&IOptionImpression::m_modeleBonAchat, kModeleBonAchat, S::kSortieBonAchat},
};

constexpr SImprimante kImprimantes[] = {
    {&IOptionImpression::m_imprimanteTicket, kImprimanteTicket, S::kSortieTicket},
    {&IOptionImpression::m_imprimanteFacture, kImprimanteFacture, S::kSortieFacture},
    {&IOptionImpression::m_imprimanteCheque, kImprimanteCheque, S::kSortieCheque},
    {&IOptionImpression::m_imprimanteAttente, kImprimanteAttente, S::kSortieAttente},
    {&IOptionImpression::m_imprimanteEchange, kImprimanteEchange, S::kSortieEchange},
    {&IOptionImpression::m_imprimanteReservations, kImprimanteReservations, S::kSortieReservations},
    {&IOptionImpression::m_imprimanteCoupon, kImprimanteCoupon, S::kSortieCoupon},
    {&IOptionImpression::m_imprimanteBonAchat, kImprimanteBonAchat, S::kSortieBonAchat},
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
  m_triFamilleTicket = settings.GetFlag(kImpressions, kTriFamTick) ? 1 : 0;
  m_triFamilleAttente = settings.GetFlag(kImpressions, kTriFamTickAttente) ? 1 : 0;
  m_imprimantes = std::make_shared<PTableau<DeviceKey>>();
}

bool IOptionImpression::Ecrire(CRegisterSettings::Writer& writer, unsigned sorties) const {
  bool ok = true;
  for (const SFlag& flag : kFlags)
    if (sorties & flag.sortie) ok = writer.SetBoolean(kImpressions, flag.key, this->*flag.member != 0) && ok;
  for (const STexte& texte : kTextes)
    if (sorties & texte.sortie) ok = writer.Set(kImpressions, texte.key, this->*texte.member) && ok;
  for (const SImprimante& imprimante : kImprimantes) {
    if (!(sorties & imprimante.sortie)) continue;
    const bool vide = imprimante.sortie == kSortieBonAchat;
    ok = writer.Set(kImpressions, imprimante.key, vide ? Chaine() : (this->*imprimante.member).ToString()) && ok;
  }
  if (sorties & kSortieBonAchat) ok = writer.SetBoolean(kImpressions, kImprimanteBonAchatSpecifique, false) && ok;
  if (sorties & kSortieCheque) ok = writer.SetNumber(kImpressions, kImpressionCheque, m_impressionCheque) && ok;
  if (sorties & kSortieTicket)
    ok = writer.SetNumber(kImpressions, kNombreExemplaires, m_exemplaires) &&
         writer.SetFlag(kImpressions, kTriFamTick, m_triFamilleTicket != 0) && ok;
  if (sorties & kSortieAttente)
    ok = writer.SetNumber(kImpressions, kNombreExemplairesAttente, m_exemplairesAttente) &&
         writer.SetFlag(kImpressions, kTriFamTickAttente, m_triFamilleAttente != 0) && ok;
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
