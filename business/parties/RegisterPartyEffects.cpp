#include "business/parties/RegisterPartyEffects.h"

#include "business/documents/PartyEffects.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/CClient.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CFourn.h"
#include "business/parties/CHistFid.h"

void RegisterPartyEffects() {
  PartyEffects::SetMajCumulsClient([](uint8_t* piece, bool ajout, double totalRegle, bool majSolde) {
    CClient clients;
    clients.SetChargerContacts(false);
    return clients.MajCumulsPiece(piece, ajout, totalRegle, majSolde);
  });
  PartyEffects::SetMajCumulsFournisseur([](uint8_t* piece, bool ajout, double, bool majSolde) {
    CFourn fournisseurs;
    return fournisseurs.MajCumulsPiece(piece, ajout, majSolde);
  });
  PartyEffects::SetSupprimerHistoFidelite([](const uint8_t* piece) {
    CHistFid histo;
    return histo.SupprimerPiece(piece);
  });
  parties::InitAbonnementsPieces();
  CFidelite::BrancherLignes();
}
