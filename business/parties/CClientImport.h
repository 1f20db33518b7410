#pragma once
// EClientAuxImport: the options of an import of customers, as the import
// wizard's customer page fills them, and what the import created besides
// the customers, for the import's report.
#include <cstdint>

#include "base/Chaine.h"
#include "data/EAuxImport.h"

class EClientAuxImport : public EAuxImport {
 public:
  // Copy the billing address into an empty delivery address.
  bool CopierAdresseFact = false;
  // Generate the codes of new customers from their names.
  bool CodeAutomatique = false;
  // Compute the account numbers of new customers.
  bool CompteAutomatique = false;
  // Set by the imports other than the wizard.
  bool FormatExterne = false;
  // Family, payment mode and representative of new customers without one.
  char FamilleDefaut[7] = {};
  char ModeReglDefaut[7] = {};
  char RepresentantDefaut[7] = {};
  // Status of new customers.
  int16_t StatutDefaut = 0;

  // Countries the import added to the country table, by name, one a line.
  int32_t nbPaysCrees = 0;
  Chaine PaysCrees;
  // "n pays créé(s) : NAMES" for the import's report; empty when none.
  Chaine RapportCreations() const;
};
