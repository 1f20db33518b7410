#pragma once
// CGridDataPieces: the rows of a document list. A cell's record is read
// computing only what the list's columns show (CPiece::PartiesExtensions);
// the whole record is computed while a highlight's condition or the cells'
// own colours read it, or for a table that is not a document table. The
// text of a cell is made again only when the bytes it shows changed: a
// list shown again, or one whose rows share values, reuses the texts made.
// While nothing may have changed the dossier's data since a text was made
// or checked (its data stamp, and the decimals the amounts are rounded
// to), a cell of the list's own table gives it without reading its record.
#include <QString>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/EAppServices.h"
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
  // The text of a cell as made from the field's bytes of `source`, last
  // made or checked in `epoque`.
  struct STexte {
    EFieldDesc field;
    const void* source = nullptr;
    uint64_t epoque = 0;
    std::string bytes;
    QString text;
  };
  // What the texts of the records depend on besides their bytes.
  struct SEtat {
    std::pair<uint64_t, uint64_t> stamp;
    EAppServices::Decimals decimales;
    bool operator==(const SEtat&) const = default;
  };
  // The parts the columns need, checked on the column asked for: a column
  // changed is seen before its first cell is read.
  uint32_t PartiesPour(int column) const;
  QVariant Texte(const CGridCol& column, int index, long position) const;
  // The texts of one record, by column (an empty source: none made).
  using SLigne = std::vector<STexte>;
  // The text kept for the cell, still valid in this epoch; null when it
  // must be made or checked against its record.
  const STexte* TexteGarde(const CGridCol& column, int index, long position) const;
  // The texts of the record at `position`, none yet when new. The row
  // found last is kept at hand: a row's cells are asked one after another.
  SLigne& Ligne(long position) const;
  void OublierTextes() const;

  mutable std::vector<SColonne> m_colonnes;
  mutable uint32_t m_parties = 0;
  mutable const void* m_table = nullptr;
  mutable CPiece* m_pieces = nullptr;
  // By record position; made again when the locale that formats them is
  // another.
  mutable std::unordered_map<long, SLigne> m_textes;
  mutable long m_lignePosition = -1;
  mutable SLigne* m_ligne = nullptr;
  // A new epoch each time the state the texts depend on moved; the
  // position last read here for the cells, and its epoch.
  mutable SEtat m_etat{};
  mutable uint64_t m_epoque = 1;
  mutable long m_lue = -1;
  mutable uint64_t m_epoqueLue = 0;
  mutable const ELocale* m_locale = nullptr;
  mutable uint32_t m_lcid = 0;
  mutable char m_decimale = 0;
};
