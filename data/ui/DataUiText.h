#pragma once
// The texts of the record layer's windows and of the dossier maintenance
// commands with the closing of documents they run, by number (string table
// "data_ui").
#include "base/Chaine.h"

enum : unsigned {
  IDS_DEB = 4007,
  IDS_ARTICLES = 4750,
  IDS_PIECES = 4764,
  IDS_PAIEMENTS = 4828,
  IDS_CODES_POSTAUX = 4980,
  IDS_FOURNISSEURS = 4981,
  IDS_CLIENTS = 4982,
  IDS_AUTRES_FICHIERS = 5035,
  IDS_REORGANISATION = 5110,
  IDS_NO_RIGHT = 5805,
  IDS_REORG_IMPOSSIBLE = 5950,
  IDS_OPERATION_IMPOSSIBLE = 6553,
  IDS_REORG_OK = 64220,
  IDS_REORG_CANCEL = 64221,
  IDS_REORG_PROMPT = 64222,
  IDS_ASK_TO_SAVE = 61442,
};

// Text `id` of the table "data_ui" in the user-interface language.
Chaine DataUiText(unsigned id);
