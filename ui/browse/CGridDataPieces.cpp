#include "ui/browse/CGridDataPieces.h"

#include <cstring>

#include "base/ELoc.h"
#include "business/documents/CPiece.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"

namespace {

// Cells whose text is made from the field's bytes alone, in the record:
// not a value kept outside it.
bool TexteDesOctets(const CGridCol& column) {
  const int type = column.field.type;
  return !column.buffer && !column.picture && !column.checkBox && column.source &&
         column.field.width > 0 && column.field.width <= 256 && !(type >= 32 && type <= 37);
}

// The records whose texts are kept at most: a few screens.
constexpr size_t kLignesGardees = 512;

// The record at `position` read again, computed for `parties` alone.
long RelireLimitee(CPiece& pieces, long position, uint32_t parties) {
  pieces.LimiterExtensions(parties);
  const long lu = pieces.RePos(position, true);
  pieces.LimiterExtensions(CPiece::kExtToutes);
  return lu;
}

}  // namespace

uint32_t CGridDataPieces::GetPartiesColonnes() const {
  m_colonnes.clear();
  m_parties = 0;
  for (int c = 0; c < GetColumnCount(); ++c) {
    const CGridCol* column = GetColumn(c);
    m_colonnes.push_back({column->variable, column->link, column->buffer});
    // Another table's field comes through the links, which the reading
    // follows before it computes; a buffer column is the owner's.
    if (column->buffer || !column->variable || column->link || column->source != GetData()) continue;
    m_parties |= CPiece::PartiesExtensions(column->field.offset, column->field.width);
  }
  return m_parties;
}

uint32_t CGridDataPieces::PartiesPour(int column) const {
  const CGridCol* colonne = GetColumn(column);
  if (static_cast<int>(m_colonnes.size()) != GetColumnCount() || !colonne ||
      !(m_colonnes[static_cast<size_t>(column)] == SColonne{colonne->variable, colonne->link, colonne->buffer}))
    return GetPartiesColonnes();
  return m_parties;
}

namespace {

bool MemeChamp(const EFieldDesc& a, const EFieldDesc& b) {
  return a.type == b.type && a.offset == b.offset && a.width == b.width && a.decimals == b.decimals;
}

}  // namespace

CGridDataPieces::SLigne& CGridDataPieces::Ligne(long position) const {
  if (m_ligne && position == m_lignePosition) return *m_ligne;
  auto found = m_textes.find(position);
  if (found == m_textes.end()) {
    if (m_textes.size() >= kLignesGardees) OublierTextes();
    found = m_textes.emplace(position, SLigne()).first;
  }
  m_lignePosition = position;
  m_ligne = &found->second;
  return *m_ligne;
}

void CGridDataPieces::OublierTextes() const {
  m_textes.clear();
  m_ligne = nullptr;
  m_lignePosition = -1;
}

const CGridDataPieces::STexte* CGridDataPieces::TexteGarde(const CGridCol& column, int index, long position) const {
  const SLigne& ligne = Ligne(position);
  if (static_cast<size_t>(index) >= ligne.size()) return nullptr;
  const STexte& texte = ligne[static_cast<size_t>(index)];
  return texte.epoque == m_epoque && texte.source == column.source && MemeChamp(texte.field, column.field) ? &texte
                                                                                                         : nullptr;
}

QVariant CGridDataPieces::Texte(const CGridCol& column, int index, long position) const {
  const auto* octets = static_cast<const char*>(column.source->GetBuffer());
  if (!octets) return QString();
  octets += column.field.offset;
  const size_t largeur = static_cast<size_t>(column.field.width);
  SLigne& ligne = Ligne(position);
  if (static_cast<size_t>(index) >= ligne.size()) ligne.resize(static_cast<size_t>(index) + 1);
  STexte& texte = ligne[static_cast<size_t>(index)];
  if (texte.source == column.source && MemeChamp(texte.field, column.field) && texte.bytes.size() == largeur &&
      std::memcmp(texte.bytes.data(), octets, largeur) == 0) {
    texte.epoque = m_epoque;
    return texte.text;
  }
  texte.field = column.field;
  texte.source = column.source;
  texte.epoque = m_epoque;
  texte.bytes.assign(octets, largeur);
  texte.text = ToQString(GetColumnText(column));
  return texte.text;
}

QVariant CGridDataPieces::data(const QModelIndex& index, int role) const {
  if (GetData() != m_table) {
    m_table = GetData();
    m_pieces = dynamic_cast<CPiece*>(GetData());
    OublierTextes();
    m_lue = -1;
  }
  CPiece* pieces = m_pieces;
  if (!pieces || pieces->GetExtensionsLimitees() != CPiece::kExtToutes || !index.isValid())
    return CGridData::data(index, role);
  const auto partiesPour = [this, &index] {
    return HasHighlights() || HasCellColors() ? CPiece::kExtToutes : PartiesPour(index.column());
  };
  const long position = GetRowPosition(index.row());
  const CGridCol* column = GetColumn(index.column());
  if (role == Qt::DisplayRole && position >= 0 && column && TexteDesOctets(*column)) {
    // The process-wide locale looked up once a cell.
    const ELocale& locale = ELoc::GetFormatLocale();
    const char decimale = ELoc::GetDisplayDecimalSeparator(locale);
    if (&locale != m_locale || locale.GetLCID() != m_lcid || decimale != m_decimale) {
      OublierTextes();
      m_locale = &locale;
      m_lcid = locale.GetLCID();
      m_decimale = decimale;
    }
    // Taken before the record is read: a change made while it is read
    // moves it again at the next cell.
    const SEtat etat{pieces->DataStamp(), EAppServices::CurrentDecimals()};
    if (etat != m_etat) {
      m_etat = etat;
      ++m_epoque;
    }
    // Another table's field comes through the links of the record.
    if (column->source == pieces)
      if (const STexte* garde = TexteGarde(*column, index.column(), position)) return garde->text;
    // The row's record, computed for the columns; read again when read
    // before the state moved.
    const uint32_t parties = partiesPour();
    if (pieces->GetCurrent() != position || (pieces->GetExtensionsCalculees() & parties) != parties ||
        m_lue != position || m_epoqueLue != m_epoque) {
      if (RelireLimitee(*pieces, position, parties) < 0) return {};
      m_lue = position;
      m_epoqueLue = m_epoque;
    }
    return Texte(*column, index.column(), position);
  }
  const uint32_t parties = partiesPour();
  // The record in the buffer computed for fewer columns: read again.
  if (position >= 0 && pieces->GetCurrent() == position &&
      (pieces->GetExtensionsCalculees() & parties) != parties)
    RelireLimitee(*pieces, position, parties);
  if (parties == CPiece::kExtToutes) return CGridData::data(index, role);
  pieces->LimiterExtensions(parties);
  QVariant value = CGridData::data(index, role);
  pieces->LimiterExtensions(CPiece::kExtToutes);
  return value;
}
