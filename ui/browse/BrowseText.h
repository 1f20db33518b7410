#pragma once
// The text of string `id` in the list windows' own string table.
#include "base/Chaine.h"
#include "base/EResources.h"

inline Chaine Text(unsigned id) { return Chaine(id, FindResourceModule("ui_browse")); }
