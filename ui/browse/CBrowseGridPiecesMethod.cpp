#include "ui/browse/CBrowseGridPiecesMethod.h"

#include <QLabel>
#include <algorithm>
#include <cstring>

#include "data/CDynKeyRange.h"
#include "dict/Piece.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "ui/controls/CSortIndexBuild.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/grid/CGridCtrl.h"

namespace {

std::string Bytes(const void* value, int length) {
  return std::string(static_cast<const char*>(value), static_cast<size_t>(length));
}

// `text` as a record text of `length` bytes.
std::string TextBytes(const Chaine& text, int length) {
  std::string bytes(static_cast<size_t>(length), '\0');
  std::memcpy(bytes.data(), text.GetString(), static_cast<size_t>(std::clamp(text.GetLength(), 0, length)));
  return bytes;
}

}  // namespace

CBrowseGridPiecesMethod::CBrowseGridPiecesMethod(QWidget* host)
    : CBrowseGridMethod(host), m_recherche(static_cast<size_t>(dict::Piece::kSize), 0) {}

CBrowseGridPiecesMethod::~CBrowseGridPiecesMethod() { m_indexer.reset(); }

// --- criteria ----------------------------------------------------------------------

Chaine CBrowseGridPiecesMethod::Text(int offset, int width) const {
  const auto* field = reinterpret_cast<const char*>(m_recherche.data() + offset);
  return Chaine(std::string(field, strnlen(field, static_cast<size_t>(width))).c_str());
}

void CBrowseGridPiecesMethod::SetPrefixeNumero(const char* prefix, int32_t number) {
  const std::string bytes = TextBytes(Chaine(prefix ? prefix : ""), dict::Piece::PrefixePiece.width - 1);
  std::memset(m_recherche.data() + dict::Piece::PrefixePiece.offset, 0, dict::Piece::PrefixePiece.width);
  std::memcpy(m_recherche.data() + dict::Piece::PrefixePiece.offset, bytes.data(), bytes.size());
  std::memcpy(m_recherche.data() + dict::Piece::NumeroPiece.offset, &number, sizeof number);
}

void CBrowseGridPiecesMethod::SetCodeTiers(const Chaine& code) {
  // A typed code may fill the field: its eleventh character is kept.
  const std::string bytes = TextBytes(code, dict::Piece::CodeTiers.width);
  std::memset(m_recherche.data() + dict::Piece::CodeTiers.offset, 0, dict::Piece::CodeTiers.width);
  std::memcpy(m_recherche.data() + dict::Piece::CodeTiers.offset, bytes.data(), bytes.size());
}

void CBrowseGridPiecesMethod::SetNomTiers(const Chaine& name) {
  const std::string bytes = TextBytes(name, dict::Piece::NomTiers.width);
  std::memset(m_recherche.data() + dict::Piece::NomTiers.offset, 0, dict::Piece::NomTiers.width);
  std::memcpy(m_recherche.data() + dict::Piece::NomTiers.offset, bytes.data(), bytes.size());
}

void CBrowseGridPiecesMethod::SetRepresentant(const Chaine& code) {
  const std::string bytes = TextBytes(code, dict::Piece::CodeRepresentant.width - 1);
  std::memset(m_recherche.data() + dict::Piece::CodeRepresentant.offset, 0, dict::Piece::CodeRepresentant.width);
  std::memcpy(m_recherche.data() + dict::Piece::CodeRepresentant.offset, bytes.data(), bytes.size());
}

Chaine CBrowseGridPiecesMethod::GetPrefixe() const {
  return Text(dict::Piece::PrefixePiece.offset, dict::Piece::PrefixePiece.width);
}

int32_t CBrowseGridPiecesMethod::GetNumero() const {
  int32_t number = 0;
  std::memcpy(&number, m_recherche.data() + dict::Piece::NumeroPiece.offset, sizeof number);
  return number;
}

Chaine CBrowseGridPiecesMethod::GetCodeTiers() const {
  return Text(dict::Piece::CodeTiers.offset, dict::Piece::CodeTiers.width);
}

Chaine CBrowseGridPiecesMethod::GetNomTiers() const {
  return Text(dict::Piece::NomTiers.offset, dict::Piece::NomTiers.width);
}

Chaine CBrowseGridPiecesMethod::GetRepresentant() const {
  return Text(dict::Piece::CodeRepresentant.offset, dict::Piece::CodeRepresentant.width);
}

// --- the sort ------------------------------------------------------------------------

void CBrowseGridPiecesMethod::BuildKeyPrefix() {
  m_keyPrefix = EIxIndex(-1, {kChampType});
  // A combo already filled with this prefix is not filled again.
  if (m_sortCombo && !m_sortCombo->GetPrefix().IsSameAs(m_keyPrefix)) m_sortCombo->SetPrefix(m_keyPrefix, false);
}

int CBrowseGridPiecesMethod::FindKey(const EIxIndex& index) const {
  if (!m_table || index.Count() == 0) return -1;
  for (int k : m_table->GetKeyNumbers()) {
    const DKey* key = m_table->GetKeyDesc(k);
    if (!key || key->GetNbSegments() < index.Count()) continue;
    bool begins = true;
    for (int i = 0; i < index.Count() && begins; ++i) {
      const DVariable* variable = key->GetSegment(i).variable;
      begins = variable && variable->GetAccelerator() == index.GetField(i);
    }
    if (begins) return k;
  }
  return -1;
}

void CBrowseGridPiecesMethod::SetSearchIndex(const EIxIndex* index) {
  m_hasSort = index && index->Count() > 0;
  m_sort = m_hasSort ? *index : EIxIndex();
  if (m_hasSort) m_sort.SetKeyNumber(FindKey(m_sort));
}

bool CBrowseGridPiecesMethod::SearchIndexExists() {
  if (!m_hasSort || !m_table) return false;
  // An index another station built meanwhile counts.
  m_table->SyncBuiltKeys();
  m_sort.SetKeyNumber(FindKey(m_sort));
  return m_sort.KeyNumber() >= 0;
}

void CBrowseGridPiecesMethod::ApplySearchIndex() {
  if (!m_hasSort || !m_table) return;
  if (SearchIndexExists()) {
    ShowNotBuilt(false);
    SetSearchKeyRange();
    Requery(true);
    return;
  }
  if (!m_active) return;
  ClearRows();
  ShowNotBuilt(true);
  if (!EWistral::HasRight(kRightBuildIndex) || m_building) return;
  if (!m_indexer) {
    ESchema* schema = ESchema::GetCurrent();
    const Chaine path = schema ? schema->GetPathFile() + "/" + ESchema::kDatabaseFile : Chaine();
    CSortIndexBuild::DeliverResultsOnWindowThread();
    m_indexer = std::make_unique<EIxIndexer>(this, GetRubric(), path);
  }
  m_requested = m_sort;
  m_building = true;
  m_indexer->Get(m_requested);
}

void CBrowseGridPiecesMethod::OnDone(const EIxIndex& index) {
  m_building = false;
  if (m_table) m_table->SyncBuiltKeys();
  // A ready index weaker than the one asked changes nothing.
  if (!m_hasSort || !index.IsStrongerThan(m_requested)) return;
  if (m_sortCombo) m_sortCombo->MarkIndexBuilt(index, index.KeyNumber());
  if (!m_sort.IsSameAs(m_requested)) {
    // The sort changed meanwhile: the list asks for it.
    ApplySearchIndex();
    return;
  }
  m_sort.SetKeyNumber(FindKey(m_sort));
  ShowNotBuilt(false);
  SetSearchKeyRange();
  Requery(true);
}

void CBrowseGridPiecesMethod::OnError(const EIxError& error) {
  m_building = false;
  OnIndexFailed(ToQString(error.Msg()));
}

// --- the key range ---------------------------------------------------------------------

bool CBrowseGridPiecesMethod::SetSearchKeyRange() {
  // No usable index: no range is kept.
  const DKey* key = NewKeyRange();
  if (!key) return true;
  const bool ascending = m_table->GetOrder();
  const Chaine prefix = GetPrefixe();
  const int32_t number = GetNumero();
  const bool identity = !prefix.IsEmpty() || number != 0;
  bool otherDone = false;
  for (int i = 0; i < m_sort.Count() && i < key->GetNbSegments(); ++i) {
    const DKeySegment& segment = key->GetSegment(i);
    const int length = segment.length;
    std::string low, high;
    switch (m_sort.GetField(i)) {
      case kChampType: low = high = std::string(static_cast<size_t>(length), static_cast<char>(m_type)); break;
      case kChampPrefixe:
        if (!identity) {
          SetTextSegment(i, segment, Chaine());
          continue;
        }
        low = high = TextBytes(prefix, length);
        break;
      case kChampNumero: {
        // A prefix alone takes all its numbers, whichever the order.
        const std::string typed = Bytes(&number, std::min<int>(length, sizeof number));
        const bool bounded = identity && number != 0;
        low = bounded && ascending ? typed : SegmentExtreme(segment, false);
        high = bounded && !ascending ? typed : SegmentExtreme(segment, true);
        break;
      }
      case kChampDate:
        low = m_debut.IsValid() ? Bytes(&m_debut, sizeof m_debut) : SegmentExtreme(segment, false);
        high = m_fin.IsValid() ? Bytes(&m_fin, sizeof m_fin) : SegmentExtreme(segment, true);
        break;
      case kChampCodeTiers: SetTextSegment(i, segment, GetCodeTiers()); continue;
      case kChampNomTiers: SetTextSegment(i, segment, GetNomTiers()); continue;
      case kChampRepresentant: SetTextSegment(i, segment, GetRepresentant()); continue;
      default:
        // Only the first other field is searched; the rest stay open.
        if (otherDone || !SetSegmentFromSearchBox(i, segment, true)) i = m_sort.Count();
        otherDone = true;
        continue;
    }
    low.resize(static_cast<size_t>(length), '\0');
    high.resize(static_cast<size_t>(length), '\0');
    SetSegmentBounds(i, low.data(), high.data(), length);
  }
  m_table->SetKeyRange(*m_keyRange);
  return true;
}
