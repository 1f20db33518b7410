#pragma once
// Command 20778 "Mise à jour TVA" of the sales and purchase document
// lists: the selected documents that may still be modified take the new
// VAT rates, each under its logical lock in a transaction of its own; the
// others are listed in the closing message. The lists pass their grid (the
// record positions of its selected rows) or the positions themselves.
// User-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"

class CGridCtrl;
class QAction;
class QWidget;

namespace majtva {
// The command is enabled when the company validates its invoices and at
// least one of the documents may still be modified.
bool IsMajTVAPossible(const std::vector<long>& positions);
}  // namespace majtva

void OnUpdateMajTVAPiecesSelection(CGridCtrl& grid, QAction* action);
void OnUpdateMajTVAPiecesSelection(const std::vector<long>& positions, QAction* action);
// Asks how (CDlgMethodeMiseAJourTVA), then updates the documents in the
// order given. Nothing changes unless the dialog ends with OK; false then.
bool MajTVAPiecesSelection(CGridCtrl& grid);
bool MajTVAPiecesSelection(QWidget* parent, const std::vector<long>& positions);
// One line of the failure list: a newline, the prefix, a blank, the number.
Chaine FormatPieceMajTVA(const uint8_t* piece);
