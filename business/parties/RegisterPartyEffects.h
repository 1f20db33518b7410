#pragma once
// Gives the documents library what it reaches of the parties library: the
// customers' and suppliers' running-figure updates it calls when a document
// is added or taken back (business/documents/PartyEffects.h), the
// subscriptions sold and used by document lines
// (business/documents/AbonnementsPiece.h), the customer-relation history
// of document lines and the loyalty basis of a document
// (CLigne::SetBaseFidelite). Called once by each application at
// start-up, and by the tests that need them.
void RegisterPartyEffects();
