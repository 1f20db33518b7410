#pragma once
// CRechercheLigPiecesView: the back office's line search: the document of
// a line opens in its editor; the lines print through the report engine.
#include "ui/browse/CRechercheLignesView.h"

class CRechercheLigPiecesView : public CRechercheLignesView {
 public:
  CRechercheLigPiecesView(CLigSearchPanel* panel, uint8_t type, QWidget* parent = nullptr)
      : CRechercheLignesView(panel, type, parent) {}

  bool OuvrirPieceLigne(uint8_t type, const Chaine& prefixe, int32_t numero) override;
  void Print() override;
};
