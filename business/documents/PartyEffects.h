#pragma once
// What a document does to the running figures of its customer or supplier.
// Those figures belong to the parties library, which links this one: it
// registers its updates here (RegisterPartyEffects, called by the
// applications at start-up) and the documents call them when set. Without
// a registered update the document operation refuses instead of skipping
// the party.
#include <cstdint>
#include <functional>
#include <memory>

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

// Gives back to its customer the loyalty reward that the document of header
// `piece` used (the programme the header names), when that reward is not a
// voucher: a voucher gives its reward back when it is deleted itself. A
// programme or customer that does not exist is skipped; false when the
// customer could not be written.
using RendreFideliteUtilisee = std::function<bool(const uint8_t* piece)>;
void SetRendreFideliteUtilisee(RendreFideliteUtilisee rendre);
const RendreFideliteUtilisee& GetRendreFideliteUtilisee();

// The customer-relation history of document lines: the sale action of a
// saved line, and its removal when the line goes. The history is a side
// record of the lines: without a registered history, and when a write to
// it fails, lines are written all the same, without their history.
class HistoriqueLignes {
 public:
  virtual ~HistoriqueLignes() = default;
  // Records line `ligne` of document `piece` in its customer's history.
  // -1 when nothing could be written.
  virtual long EnregistrerLigne(const uint8_t* ligne, const uint8_t* piece) = 0;
  // Removes the action of line `ligne`: 1 when deleted, -1 when the line
  // had none, 0 when its customer keeps no history or the deletion failed.
  virtual long SupprimerLigne(const uint8_t* ligne) = 0;
};
// Opens the history a line table writes to, once, on its first need.
using OuvrirHistoriqueLignes = std::function<std::unique_ptr<HistoriqueLignes>()>;
void SetOuvrirHistoriqueLignes(OuvrirHistoriqueLignes ouvrir);
const OuvrirHistoriqueLignes& GetOuvrirHistoriqueLignes();

}  // namespace PartyEffects
