#pragma once
// The gathering pass of the customer-relation actions print: reads the
// actions of the period (of the customers given, else of the customer
// range or of every customer), keeps those that pass the criteria and
// whose customer can be read, and adds each with its representative and
// its amount to the gathering.
// User-interface thread.
#include <functional>
#include <string>
#include <vector>

#include "reports/lists/RuptureRelationClient.h"

class CAffaire;
class CClient;
class CHistAction;
class CRepresentant;

namespace relationprint {

// Called after each action read with its date and customer; false cancels
// the pass (what was gathered stays).
using ProgressionRelation = std::function<bool(const sDate& date, const std::string& client)>;

// The criteria of the customer, deal and representative pages: each one
// set is active and says whether the record in its table's buffer passes
// the page's criteria and saved filter.
struct FiltresPagesRelation {
  // Range mode only: the selection mode prints its customers as they are.
  std::function<bool(CClient&)> client;
  // A customer without a representative is then left out; a code the
  // representative table does not hold passes.
  std::function<bool(CRepresentant&)> commercial;
  // An action without a deal is then left out; a code the deal table does
  // not hold passes.
  std::function<bool(CAffaire&)> affaire;
};

// `clients`: the customer codes of the selection mode, empty for the range
// mode. The number of actions kept.
long RassemblerActions(CHistAction& actions, const CriteresAction& criteres, const std::vector<std::string>& clients,
                       RassemblementRelation& rassemblement, const ProgressionRelation& progression = {},
                       const FiltresPagesRelation& pages = {});

}  // namespace relationprint
