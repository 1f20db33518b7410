#pragma once
// SPrintTraites: the provider of the bills of exchange (and, through its
// subclass, of the invoice statements): the customers' criteria, the
// document period, and the document-number range and the due-date range
// the "Pièces" page (COptionTraites) binds its controls to.
#include <memory>

#include "business/documents/CGEcheance.h"
#include "business/parties/CClient.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"
#include "ui/controls/EEditNoPiece.h"

class SPrintTraites : public SPrintOption {
 public:
  SPrintTraites() {
    m_echeanceFrom.Today();
    m_echeanceTo.Today();
    m_debut.Today();
    m_fin.Today();
  }
  // The due dates' filter of these criteria (CGEcheance::SetFiltre).
  CGEcheance::Filtre Filtre() const {
    CGEcheance::Filtre f;
    f.datePieceDu = m_debut;
    f.datePieceAu = m_fin;
    f.avecDateEcheance = m_pagePieces;
    f.dateEcheanceDu = m_echeanceFrom;
    f.dateEcheanceAu = m_echeanceTo;
    for (int i = 0; i < 4; ++i) {
      f.prefixeDu[i] = m_pieceFrom.prefixe[i];
      f.prefixeAu[i] = m_pieceTo.prefixe[i];
    }
    f.numeroDu = static_cast<uint32_t>(m_pieceFrom.numero);
    f.numeroAu = static_cast<uint32_t>(m_pieceTo.numero);
    return f;
  }

  ClientFilter m_criteres;
  EDate m_debut;
  EDate m_fin;
  SNoPiece m_pieceFrom;
  SNoPiece m_pieceTo;
  EDate m_echeanceFrom;
  EDate m_echeanceTo;
  bool m_pageClient = false;
  bool m_pagePieces = false;
  // The customers page's saved filter.
  std::shared_ptr<CCondition> m_customerCondition;
};
