#pragma once
// The menu command of periodic invoicing: the invoices due are prepared
// (with `realigner`, every customer entry's next date is first recomputed
// from its settings), the generation dialog lists them and the checked
// ones are made; the count is reported and the invoices made can be
// opened from the generated-documents list. Generating invoices takes the
// right of invoices, checked before anything is done. `silencieux` (the
// run at the dossier's opening) says nothing when no invoice is due.
#include <functional>

#include "management/editor/PieceIdentite.h"

class QWidget;

namespace facturation_periodique {

// The number of invoices made.
int Executer(QWidget* parent, bool silencieux, bool realigner,
             const std::function<void(const PieceIdentite&)>& ouvrir = {});

}  // namespace facturation_periodique
