#include "ui/browse/CGridDataPieces.h"

#include "business/documents/CPiece.h"

uint32_t CGridDataPieces::GetPartiesColonnes() const {
  const int count = GetColumnCount();
  bool meme = static_cast<int>(m_colonnes.size()) == count;
  for (int c = 0; meme && c < count; ++c) {
    const CGridCol* column = GetColumn(c);
    meme = m_colonnes[static_cast<size_t>(c)] == SColonne{column->variable, column->link, column->buffer};
  }
  if (meme) return m_parties;
  m_colonnes.clear();
  m_parties = 0;
  for (int c = 0; c < count; ++c) {
    const CGridCol* column = GetColumn(c);
    m_colonnes.push_back({column->variable, column->link, column->buffer});
    // Another table's field comes through the links, which the reading
    // follows before it computes; a buffer column is the owner's.
    if (column->buffer || !column->variable) continue;
    if (column->link || column->source != GetData()) continue;
    m_parties |= CPiece::PartiesExtensions(column->field.offset, column->field.width);
  }
  return m_parties;
}

QVariant CGridDataPieces::data(const QModelIndex& index, int role) const {
  if (GetData() != m_table) {
    m_table = GetData();
    m_pieces = dynamic_cast<CPiece*>(GetData());
  }
  CPiece* pieces = m_pieces;
  if (!pieces || pieces->GetExtensionsLimitees() != CPiece::kExtToutes) return CGridData::data(index, role);
  const uint32_t parties = HasHighlights() || HasCellColors() ? CPiece::kExtToutes : GetPartiesColonnes();
  // The record in the buffer computed for fewer columns: read again.
  const long position = GetRowPosition(index.row());
  if (position >= 0 && pieces->GetCurrent() == position &&
      (pieces->GetExtensionsCalculees() & parties) != parties) {
    pieces->LimiterExtensions(parties);
    pieces->RePos(position, true);
    pieces->LimiterExtensions(CPiece::kExtToutes);
  }
  if (parties == CPiece::kExtToutes) return CGridData::data(index, role);
  pieces->LimiterExtensions(parties);
  QVariant value = CGridData::data(index, role);
  pieces->LimiterExtensions(CPiece::kExtToutes);
  return value;
}
