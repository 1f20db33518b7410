#include "business/documents/PartyEffects.h"

namespace PartyEffects {
namespace {

MajCumuls& Client() {
  static MajCumuls majCumuls;
  return majCumuls;
}

MajCumuls& Fournisseur() {
  static MajCumuls majCumuls;
  return majCumuls;
}

SupprimerHistoFidelite& HistoFidelite() {
  static SupprimerHistoFidelite supprimer;
  return supprimer;
}

}  // namespace

void SetSupprimerHistoFidelite(SupprimerHistoFidelite supprimer) { HistoFidelite() = std::move(supprimer); }
const SupprimerHistoFidelite& GetSupprimerHistoFidelite() { return HistoFidelite(); }

void SetMajCumulsClient(MajCumuls majCumuls) { Client() = std::move(majCumuls); }
void SetMajCumulsFournisseur(MajCumuls majCumuls) { Fournisseur() = std::move(majCumuls); }
const MajCumuls& GetMajCumulsClient() { return Client(); }
const MajCumuls& GetMajCumulsFournisseur() { return Fournisseur(); }

}  // namespace PartyEffects
