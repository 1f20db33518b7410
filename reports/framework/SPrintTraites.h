#pragma once
// SPrintTraites: the provider of the bills of exchange (and, through its
// subclass, of the invoice statements): the document-number range and the
// due-date range the "Pièces" page (COptionTraites) binds its controls to.
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"
#include "ui/controls/EEditNoPiece.h"

class SPrintTraites : public SPrintOption {
 public:
  SPrintTraites() {
    m_echeanceFrom.Today();
    m_echeanceTo.Today();
  }
  SNoPiece m_pieceFrom;
  SNoPiece m_pieceTo;
  EDate m_echeanceFrom;
  EDate m_echeanceTo;
};
