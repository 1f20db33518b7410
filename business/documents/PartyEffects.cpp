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

RendreFideliteUtilisee& FideliteUtilisee() {
  static RendreFideliteUtilisee rendre;
  return rendre;
}

}  // namespace

void SetRendreFideliteUtilisee(RendreFideliteUtilisee rendre) { FideliteUtilisee() = std::move(rendre); }
const RendreFideliteUtilisee& GetRendreFideliteUtilisee() { return FideliteUtilisee(); }

void SetSupprimerHistoFidelite(SupprimerHistoFidelite supprimer) { HistoFidelite() = std::move(supprimer); }
const SupprimerHistoFidelite& GetSupprimerHistoFidelite() { return HistoFidelite(); }

void SetMajCumulsClient(MajCumuls majCumuls) { Client() = std::move(majCumuls); }
void SetMajCumulsFournisseur(MajCumuls majCumuls) { Fournisseur() = std::move(majCumuls); }
const MajCumuls& GetMajCumulsClient() { return Client(); }
const MajCumuls& GetMajCumulsFournisseur() { return Fournisseur(); }

}  // namespace PartyEffects
