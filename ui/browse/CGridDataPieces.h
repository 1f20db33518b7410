#pragma once
// CGridDataPieces: the rows of a document list. A cell's record is read
// computing only what the list's columns show (CPiece::PartiesExtensions);
// the whole record is computed while a highlight's condition or the cells'
// own colours read it, or for a table that is not a document table.
#include <cstdint>
#include <vector>

#include "ui/grid/CGridData.h"

class CPiece;

class CGridDataPieces : public CGridData {
  Q_OBJECT

 public:
  QVariant data(const QModelIndex& index, int role) const override;

  // The parts of the document's reading the columns need.
  uint32_t GetPartiesColonnes() const;

 private:
  struct SColonne {
    const void* variable;
    const void* link;
    const void* buffer;
    bool operator==(const SColonne&) const = default;
  };
  mutable std::vector<SColonne> m_colonnes;
  mutable uint32_t m_parties = 0;
  mutable const void* m_table = nullptr;
  mutable CPiece* m_pieces = nullptr;
};
