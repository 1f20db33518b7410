#pragma once
// The state rules of the application's commands: for a command id and what
// the program is doing, whether the command is enabled, loses its check
// mark, is shown, and which caption it takes. Reads only the values it is
// given: no table, no message, no change anywhere.
#include <cstdint>
#include <functional>
#include <optional>

#include "base/Chaine.h"

// What the rules read.
struct CCommandContext {
  bool dossierOpen = false;
  // The request comes from the main frame's task panel; anything else
  // (menu, toolbar) counts as elsewhere.
  bool fromTaskPanel = false;
  // The request comes from a toolbar: a control to show or hide is looked
  // for there rather than in the menu bar.
  bool fromCommandBar = false;
  bool frontOffice = false;
  // The login manages users with passwords, and a user is logged in.
  bool loginActive = false;
  bool userLoggedIn = false;
  // Hosted-deployment flags, bit n for flag n: 9 log options, 12 backup,
  // 13 opening, creating and restoring dossiers, 17 updates.
  uint32_t hostedFlags = 0;
  bool canSendLog = false;
  bool canUpdate = false;
  bool printQueueIdle = true;
  bool richTextActive = false;
  // The company's variant axes, 0 to 3.
  int variantAxes = 0;
  // Entries of the depot cache: a blank entry, then one per depot.
  int depotCacheEntries = 0;
  uint64_t globalOptions = 0;
  // The open dossier is the demonstration dossier.
  bool demoDossier = false;
  bool reportServiceActive = false;
  bool cartographyInstalled = false;
  bool registerProgramPresent = false;
  // The caption of a dictionary item (header, or native header for
  // item 19744); empty when unknown, and the caption then stays.
  std::function<Chaine(unsigned item)> itemHeader;
  // The caption of a variant axis (1 to 3).
  std::function<Chaine(int axis)> axisCaption;
};

// What a rule answers; an absent member leaves that part of the item as
// it is.
struct CCommandState {
  std::optional<bool> enabled;
  bool clearCheck = false;
  std::optional<bool> visible;
  std::optional<Chaine> text;
};

// True when the command's state is given by these rules (in the register
// program, its own list).
bool IsStateRuledCommand(int id, bool frontOffice);
// The state of command `id`; nothing changes for an id outside the rules.
CCommandState GetCommandState(int id, const CCommandContext& context);
