#pragma once
// CTicketFidelite: the documents of the dossier kept only when they moved
// loyalty figures: points, visits, the loyalty amount or the amounts
// counted for points or visits not zero, whatever their sign. The caller
// ranges the table on the documents it wants. User-interface thread.
#include "business/documents/CPiece.h"

class CTicketFidelite : public CPiece {
 public:
  bool IsInFilter() override;
};
