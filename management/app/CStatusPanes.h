#pragma once
// What the main frame's status-bar panes show, computed without a window:
// the line about the work in progress or the dossier, the backup
// reminder's scroll step.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "management/app/CTralonApp.h"

struct CWorkLineInputs {
  bool indexBuilding = false;
  // The register program has no SMS step.
  bool smsSending = false;
  bool frontOffice = false;
  // The print queue's state text; empty when idle.
  Chaine printState;
  // The company record; null when none is loaded.
  const uint8_t* societe = nullptr;
  const std::vector<CTralonApp::DepotCacheEntry>* depots = nullptr;
  // The user's current depot code.
  Chaine currentDepot;
};

// The text of the work pane; empty when there is nothing to show (the pane
// then keeps its text).
Chaine BuildWorkLine(const CWorkLineInputs& inputs);
// The backup reminder one step on: its first character moved to its end.
Chaine RotateMarquee(const Chaine& text);
