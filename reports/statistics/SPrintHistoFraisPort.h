#pragma once
// The shipping-cost history: shipping cost by shipping cost, the documents
// of one type of a period that carry a shipping-cost amount, with a footer
// per shipping cost and a grand total. The side (sales or purchases) and
// the kind (invoices or notes) choose the type: 23 invoices, 22 delivery
// notes, 12 supplier invoices, 11 receipt notes. Documents without a
// shipping-cost code come first under an empty header unless excluded. The
// report only reads.
//
// Sections of the model "Histo Frais de port": 0 shipping-cost header
// (FraisPort, empty in the block of the unattached documents), 1 one
// document (Piece), 2 shipping-cost footer (the options rubric holds the
// block's count and total), 3 grand total (the report's count and total).
#include <cstdint>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "reports/documents/SPrintPiece.h"

class QWidget;

class SPrintHistoFraisPort : public SPrintPiece {
 public:
  enum { sectionEntete = 0, sectionPiece = 1, sectionPied = 2, sectionTotal = 3 };

  SPrintHistoFraisPort();

  EDate m_debut, m_fin;
  // The shipping-cost bounds; an empty bound leaves its end open.
  Chaine m_codeDe, m_codeA, m_libelleDe, m_libelleA;
  bool m_achat = false;
  bool m_bons = false;
  // The documents without a shipping-cost code, in a first block.
  bool m_nonRattachees = true;

  // The document type of the side and kind.
  static uint8_t TypeOf(bool achat, bool bons);
  // "Historique des frais de port pour les " and the word of the side and
  // kind.
  static Chaine TitreOf(bool achat, bool bons);
  // Whether a shipping-cost record passes the bounds (bytes compared).
  bool DansCriteres(const uint8_t* fraisPort) const;

  // The report call-back: 1 when done, 0 when a section failed.
  static int Callback(SReport* handle);

 private:
  int Play(SReport* handle);
};

inline constexpr char kFamilleHistoFraisPort[] = "Histo Frais de port";

// "Frais de port..." of the four history menus (20789 invoices, 20791
// delivery notes, 20790 supplier invoices, 20792 receipt notes): the
// dialog, then the output chosen (a PDF in a temporary file). Whether a
// report was run.
bool RunHistoFraisPort(QWidget* parent, bool achat, bool bons);
