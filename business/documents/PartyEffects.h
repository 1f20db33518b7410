#pragma once
// What a document does to the running figures of its customer or supplier.
// Those figures belong to the parties library, which links this one: it
// registers its updates here (RegisterPartyEffects, called by the
// applications at start-up) and the documents call them when set. Without
// a registered update the document operation refuses instead of skipping
// the party.
#include <cstdint>
#include <functional>

namespace PartyEffects {

// Applies (`ajout`) or takes back the effect of the document whose header
// record is `piece` on its party's figures, with `majSolde` on the amount
// settled too (`totalRegle`). False when the party could not be read or
// written. The update may fill fields of `piece` that the caller stores
// with the document (a ticket's loyalty).
using MajCumuls = std::function<bool(uint8_t* piece, bool ajout, double totalRegle, bool majSolde)>;

// Sales documents (customers) and purchase documents (suppliers); an empty
// function unregisters.
void SetMajCumulsClient(MajCumuls majCumuls);
void SetMajCumulsFournisseur(MajCumuls majCumuls);
const MajCumuls& GetMajCumulsClient();
const MajCumuls& GetMajCumulsFournisseur();

// Forgets the loyalty history that the document of header `piece` left
// with its customer. False when it could not be deleted.
using SupprimerHistoFidelite = std::function<bool(const uint8_t* piece)>;
void SetSupprimerHistoFidelite(SupprimerHistoFidelite supprimer);
const SupprimerHistoFidelite& GetSupprimerHistoFidelite();

}  // namespace PartyEffects
