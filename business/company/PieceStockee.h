#pragma once
// What the company settings read of a stored document header: its caption.
#include "base/Chaine.h"

// The caption a document header carries, else " N° <prefix> <number>"
// without its leading blank.
Chaine TitrePieceStockee(const void* header);
