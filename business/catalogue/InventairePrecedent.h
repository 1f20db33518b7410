#pragma once
// The inventory line an inventory falls back on when it is reopened.
#include <cstdint>

class GDataTable;

// In `lignes` (the line table), the last inventory line of the article of
// `ligne` in its depot that comes before the inventory `piece` (its header)
// by date, then prefix and number: left in the table's buffer and returned,
// or null when there is none.
const uint8_t* InventairePrecedent(GDataTable& lignes, const uint8_t* ligne, const uint8_t* piece);
