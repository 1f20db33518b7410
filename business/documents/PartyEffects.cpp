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

OuvrirHistoriqueLignes& HistoriqueLignesOuvrir() {
  static OuvrirHistoriqueLignes ouvrir;
  return ouvrir;
}

}  // namespace

void SetOuvrirHistoriqueLignes(OuvrirHistoriqueLignes ouvrir) { HistoriqueLignesOuvrir() = std::move(ouvrir); }
const OuvrirHistoriqueLignes& GetOuvrirHistoriqueLignes() { return HistoriqueLignesOuvrir(); }

void SetRendreFideliteUtilisee(RendreFideliteUtilisee rendre) { FideliteUtilisee() = std::move(rendre); }
const RendreFideliteUtilisee& GetRendreFideliteUtilisee() { return FideliteUtilisee(); }

void SetSupprimerHistoFidelite(SupprimerHistoFidelite supprimer) { HistoFidelite() = std::move(supprimer); }
const SupprimerHistoFidelite& GetSupprimerHistoFidelite() { return HistoFidelite(); }

void SetMajCumulsClient(MajCumuls majCumuls) { Client() = std::move(majCumuls); }
void SetMajCumulsFournisseur(MajCumuls majCumuls) { Fournisseur() = std::move(majCumuls); }
const MajCumuls& GetMajCumulsClient() { return Client(); }
const MajCumuls& GetMajCumulsFournisseur() { return Fournisseur(); }

}  // namespace PartyEffects
