// The gift cheque a line sells and what a line earns on its customer's
// loyalty counters. The voucher, programme and customer tables belong to
// the parties side; they are read here as plain tables at their offsets.
#include <cmath>
#include <cstring>

#include "base/ETimeStamp.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/BlocsTiers.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "data/EAppServices.h"
#include "dict/BonAchats.h"
#include "dict/Client.h"
#include "dict/Fidelite.h"

namespace {

// Vouchers.
constexpr int kTableBons = dict::BonAchats::kTableId;
constexpr uint8_t kChequeCadeau = 2;
constexpr int kBonVentePrefixe = dict::BonAchats::VentePrefixe.offset,
              kBonVenteNumero = dict::BonAchats::VenteNumero.offset,
              kBonVenteGroupe = dict::BonAchats::VenteGroupe.offset,
              kBonVentePosition = dict::BonAchats::VentePosition.offset, kBonTailleVente = 20, kBonEtat = 153;
enum : int32_t { kNouveau = 0, kVenteEnCours = 1, kVenteEnAttente = 2, kVendu = 3 };

// Loyalty programmes.
constexpr int kTableFideliteLigneBons = dict::Fidelite::kTableId;
constexpr int kFidTypeCarte = dict::Fidelite::TypeCarte.offset, kFidSeuil = dict::Fidelite::Seuil.offset;
enum : int32_t { kParPoints = 0, kParMontant = 1, kParPassages = 2 };

// Customers.
using BlocsTiers::kTableClients;
constexpr int kCliTailleCode = dict::Client::Code.width;
constexpr int kCliDateDebutFidelite = dict::Client::DateDebutFidelite.offset,
              kCliHorodatageFidelite = dict::Client::HorodatageFidelite.offset,
              kCliHorodatageRazFidelite = dict::Client::HorodatageRazFidelite.offset;
constexpr int kCliReportPoints = dict::Client::ReportPoints.offset, kCliPoints = dict::Client::Points.offset,
              kCliReportMontant = dict::Client::ReportMontant.offset,
              kCliMontantFidelite = dict::Client::MontantFidelite.offset, kCliReportPassages = 1717,
              kCliPassages = 1721, kCliReportBasePoints = 1725, kCliBasePoints = 1733, kCliReportBasePassages = 1741,
              kCliBasePassages = 1749;
constexpr int kCliTotalPoints = dict::Client::TotalPoints.offset,
              kCliTotalMontant = dict::Client::TotalMontantFidelite.offset,
              kCliTotalPassages = dict::Client::TotalPassages.offset,
              kCliTotalBasePoints = dict::Client::TotalBasePoints.offset, kCliTotalBasePassages = 2536;

CLigne::BaseFidelite g_baseFidelite = nullptr;

// Commits (or rolls back) a transaction only when this call opened it.
bool Terminer(EDataTable& table, bool ouverte, bool ok) { return ouverte ? FinTransaction(table, ok) : ok; }

template <typename T>
void Ajouter(uint8_t* r, int offset, T valeur) {
  RecordPut<T>(r, offset, RecordGet<T>(r, offset) + valeur);
}

// Takes `valeur` off, stopping at 0.
void Retirer(uint8_t* r, int offset, double valeur) {
  const double reste = RecordGet<double>(r, offset) - valeur;
  RecordPut(r, offset, reste < 0 ? 0.0 : reste);
}

void CalcTotaux(uint8_t* c) {
  RecordPut(c, kCliTotalPoints, RecordGet<int32_t>(c, kCliReportPoints) + RecordGet<int32_t>(c, kCliPoints));
  RecordPut(c, kCliTotalMontant, RecordGet<double>(c, kCliReportMontant) + RecordGet<double>(c, kCliMontantFidelite));
  RecordPut(c, kCliTotalPassages, RecordGet<int32_t>(c, kCliReportPassages) + RecordGet<int32_t>(c, kCliPassages));
  RecordPut(c, kCliTotalBasePoints,
            RecordGet<double>(c, kCliReportBasePoints) + RecordGet<double>(c, kCliBasePoints));
  RecordPut(c, kCliTotalBasePassages,
            RecordGet<double>(c, kCliReportBasePassages) + RecordGet<double>(c, kCliBasePassages));
}

// The line is not dated before the customer's loyalty period.
bool DansPeriode(const uint8_t* ligne, const uint8_t* entete, const uint8_t* client) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const bool renouvellement = societe && societe[CSociete::kReportRazFidelite];
  const EDate date = RecordGet<EDate>(ligne, CLigne::kDatePiece);
  if (entete) {
    const ETimeStamp quand(date.GetSDate(), RecordGet<sTime>(entete, CPiece::kHeureModif));
    const int debut = renouvellement ? kCliHorodatageRazFidelite : kCliHorodatageFidelite;
    return quand.GetValue() >= RecordGet<int64_t>(client, debut);
  }
  if (!renouvellement) return !(date < RecordGet<EDate>(client, kCliDateDebutFidelite));
  const int64_t raz = RecordGet<int64_t>(client, kCliHorodatageRazFidelite);
  if (raz == 0) return true;
  return !(date < EDate(ETimeStamp(raz).GetDate()));
}

}  // namespace

void CLigne::SetBaseFidelite(BaseFidelite calcul) { g_baseFidelite = calcul; }

bool CLigne::MajBonAchat(bool vendu, bool supprime, bool enAttente) {
  const uint8_t* l = Record();
  uint8_t cle[5] = {kChequeCadeau};
  const Chaine code(reinterpret_cast<const char*>(l + kCodeArticle), kTailleCodeArticle - 1, true);
  RecordPut<int32_t>(cle, 1, code.ToInt());
  EDataTable bons(kTableBons, GetSchema());
  const bool ouverte = !bons.IsInTransaction();
  if (ouverte && !bons.StartTransaction()) return false;
  const long pos = bons.GetEqual(0, cle, sizeof cle);
  if (pos < 0) return Terminer(bons, ouverte, true);  // no such cheque: nothing to move
  bool ok = bons.Lock(pos, true) >= 0 && bons.RePos(pos) >= 0;
  if (ok) {
    auto* b = static_cast<uint8_t*>(bons.GetBuffer());
    auto enregistrer = [&](int32_t etat) {
      std::memcpy(b + kBonVentePrefixe, l + kPrefixe, kTaillePrefixe);
      RecordPut(b, kBonVenteNumero, RecordGet<int32_t>(l, kNumPiece));
      RecordPut(b, kBonVenteGroupe, RecordGet<int32_t>(l, kGroupe));
      RecordPut(b, kBonVentePosition, RecordGet<double>(l, kPosition));
      RecordPut(b, kBonEtat, etat);
    };
    auto liberer = [&] {
      std::memset(b + kBonVentePrefixe, 0, kBonTailleVente);
      RecordPut<int32_t>(b, kBonEtat, kNouveau);
    };
    switch (RecordGet<int32_t>(b, kBonEtat)) {
      case kNouveau:
        if (!vendu) enregistrer(kVenteEnCours);
        break;
      case kVenteEnCours:
        if (supprime && !vendu)
          liberer();
        else if (!supprime && enAttente)
          enregistrer(kVenteEnAttente);
        else if (vendu && !supprime)
          enregistrer(kVendu);
        break;
      case kVenteEnAttente:
        if (supprime && vendu)
          liberer();
        else if (!supprime && !vendu)
          enregistrer(kVenteEnCours);
        break;
      case kVendu:
        if (supprime && vendu) liberer();
        break;
    }
    ok = bons.Update(pos) >= 0;
  }
  bons.Unlock();
  return Terminer(bons, ouverte, ok);
}

bool CLigne::CalcFideliteLigne(bool ajouter) {
  const uint8_t* l = Record();
  const int16_t numero = RecordGet<int16_t>(l, kNumFidelite);
  if (numero == 0) return true;
  EDataTable programmes(kTableFideliteLigneBons, GetSchema());
  if (programmes.GetEqual(0, &numero, sizeof numero) < 0) return true;
  const auto* p = static_cast<const uint8_t*>(programmes.GetBuffer());
  char code[kCliTailleCode] = {};
  std::memcpy(code, l + kCodeTiers, strnlen(reinterpret_cast<const char*>(l + kCodeTiers), kCliTailleCode - 1));
  EDataTable clients(kTableClients, GetSchema());
  const bool ouverte = !clients.IsInTransaction();
  if (ouverte && !clients.StartTransaction()) return false;
  const long pos = clients.GetEqual(0, code, sizeof code);
  if (pos < 0) return Terminer(clients, ouverte, true);  // no customer: nothing to count
  bool ok = clients.Lock(pos, true) >= 0 && clients.RePos(pos) >= 0;
  auto* c = static_cast<uint8_t*>(clients.GetBuffer());
  if (ok && DansPeriode(l, m_entete, c)) {
    bool exclu = false;
    const double base = m_entete && g_baseFidelite ? g_baseFidelite(m_entete, p, exclu) : 0.0;
    const double seuil = RecordGet<double>(p, kFidSeuil);
    const auto n = static_cast<int32_t>(std::trunc(seuil));
    const int32_t sens = ajouter ? 1 : -1;
    switch (RecordGet<int32_t>(p, kFidTypeCarte)) {
      case kParMontant:
        Ajouter(c, kCliMontantFidelite, ajouter ? seuil : -seuil);
        break;
      case kParPoints:
        Ajouter(c, kCliPoints, sens * n);
        if (ajouter)
          Ajouter(c, kCliBasePoints, base);
        else
          Retirer(c, kCliBasePoints, base);
        break;
      case kParPassages:
        if (exclu) break;
        Ajouter(c, kCliPassages, sens * n);
        if (ajouter)
          Ajouter(c, kCliBasePassages, base);
        else
          Retirer(c, kCliBasePassages, base);
        break;
    }
    CalcTotaux(c);
    ok = clients.Update(pos) >= 0;
  }
  clients.Unlock();
  return Terminer(clients, ouverte, ok);
}
