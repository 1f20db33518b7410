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

#include <memory>

// While one lives, the documents' saves of this thread update their
// customers' figures through one customer table and one statistics table
// kept for all of them, instead of opening them for each document: for a
// long run of saves in one transaction (the data recalculation). Scopes
// nest: the outer one serves.
class TiersCumulsGardes {
 public:
  TiersCumulsGardes();
  ~TiersCumulsGardes();
  TiersCumulsGardes(const TiersCumulsGardes&) = delete;
  TiersCumulsGardes& operator=(const TiersCumulsGardes&) = delete;

 private:
  struct Tables;
  std::unique_ptr<Tables> m_tables;
};
