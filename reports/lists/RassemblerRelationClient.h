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

class CHistAction;

namespace relationprint {

// Called after each action read with its date and customer; false cancels
// the pass (what was gathered stays).
using ProgressionRelation = std::function<bool(const sDate& date, const std::string& client)>;

// `clients`: the customer codes of the selection mode, empty for the range
// mode. The number of actions kept.
long RassemblerActions(CHistAction& actions, const CriteresAction& criteres, const std::vector<std::string>& clients,
                       RassemblementRelation& rassemblement, const ProgressionRelation& progression = {});

}  // namespace relationprint
