#pragma once
// CGridDataPieces: the rows of a document list. A cell's record is read
// computing only what the list's columns show (CPiece::PartiesExtensions);
// the whole record is computed while a highlight's condition or the cells'
// own colours read it, or for a table that is not a document table. The
// text of a cell is made again only when the bytes it shows changed: a
// list shown again, or one whose rows share values, reuses the texts made.
#include <QString>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/orvasse/EFieldText.h"
#include "ui/grid/CGridData.h"

class CPiece;
class ELocale;

class CGridDataPieces : public CGridData {
  Q_OBJECT

 public:
  QVariant data(const QModelIndex& index, int role) const override;
  // A cell's text is its field's bytes as the locale formats them, and
  // nothing else: the kept texts rely on it.
  Chaine GetColumnText(const CGridCol& column) const final { return CGridData::GetColumnText(column); }

  // The parts of the document's reading the columns need.
  uint32_t GetPartiesColonnes() const;

 private:
  struct SColonne {
    const void* variable;
    const void* link;
    const void* buffer;
    bool operator==(const SColonne&) const = default;
  };
  // The text of a cell as made from the field's bytes.
  struct STexte {
    EFieldDesc field;
    std::string bytes;
    QString text;
  };
  // The parts the columns need, checked on the column asked for: a column
  // changed is seen before its first cell is read.
  uint32_t PartiesPour(int column) const;
  QVariant Texte(const CGridCol& column, int index, long position) const;

  mutable std::vector<SColonne> m_colonnes;
  mutable uint32_t m_parties = 0;
  mutable const void* m_table = nullptr;
  mutable CPiece* m_pieces = nullptr;
  // By column and record position; made again when the locale that
  // formats them is another.
  mutable std::unordered_map<uint64_t, STexte> m_textes;
  mutable const ELocale* m_locale = nullptr;
  mutable uint32_t m_lcid = 0;
  mutable char m_decimale = 0;
};
