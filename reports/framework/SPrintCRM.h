#pragma once
// SPrintCRM: the provider of the customer-relation report and of the
// deletion of customer-relation actions. The report command sets the five
// breaks and the rest to zero before its dialog opens; the general page
// (COptionCRM) then writes the user's choices into it.
#include "reports/framework/SPrintOption.h"

class SPrintCRM : public SPrintOption {
 public:
  // The break kinds, in their default order.
  enum Rupture { ruptureAffaire, ruptureTypeAction, ruptureDate, ruptureClient, ruptureCommercial, ruptureCount };

  SPrintCRM() { SetModelFamily(m_baseModelName); }

  bool m_rupture[ruptureCount] = {true, true, true, true, true};
  bool m_affairesUniquement = false;
  // 0: every kind of action.
  int m_typeAction = 0;
  // 0 unchecked, 1 checked, 2 either.
  int m_actionsExecutees = 0;
  // 0 to 3.
  int m_priorite = 0;
  // The break kinds in the order the report makes them.
  int m_ordre[ruptureCount] = {0, 1, 2, 3, 4};
  // The model family without the deals-only suffix.
  Chaine m_baseModelName = "ImprRelationClient";
};
