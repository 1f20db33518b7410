#pragma once
// IListePieces: what the search pane of a document list asks of the list
// view beside it.
#include <cstdint>

#include "ui/browse/IListeRafraichissable.h"

class CBrowseGridPiecesMethod;
class EDataTable;

class IListePieces : public IListeRafraichissable {
 public:
  ~IListePieces() override = default;
  // The pane's first group opening marks the list ready; from then on each
  // search of the list runs.
  virtual bool IsPanneauPret() const = 0;
  virtual void SetPanneauPret() = 0;
  // A state box of the "Filtres" group changed (control number, 0, 1, 2).
  virtual void SetEtatFiltre(int control, int state) = 0;
  // The saved filter chosen in the pane; -1 when none is chosen.
  virtual int ApplySavedFilter() = 0;
  virtual CBrowseGridPiecesMethod* GetMethod() const = 0;
  virtual EDataTable* GetListTable() const = 0;
  virtual uint8_t GetTypePiece() const = 0;
};
