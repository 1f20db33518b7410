#pragma once
// Gives the documents library the customers' and suppliers' running-figure
// updates it calls when a document is added or taken back
// (business/documents/PartyEffects.h). Called once by each application at
// start-up, and by the tests that need the party effects.
void RegisterPartyEffects();
