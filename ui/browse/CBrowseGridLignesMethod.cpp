#include "ui/browse/CBrowseGridLignesMethod.h"

#include <cstring>
#include <string>

#include "data/CDynKeyRange.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "ui/controls/CTriVariableCombo.h"

CBrowseGridLignesMethod::CBrowseGridLignesMethod(QWidget* parent) : CBrowseGridMethod(parent) {}

CBrowseGridLignesMethod::~CBrowseGridLignesMethod() = default;

void CBrowseGridLignesMethod::SetArticle(const Chaine& code) {
  m_article = code.GetLength() > kTailleArticle ? code.Left(kTailleArticle) : code;
}

void CBrowseGridLignesMethod::SetSearchIndex(const EIxIndex* index) {
  m_sort = index && index->Count() > 0 ? *index : EIxIndex(-1, {kChampType});
  m_sort.SetKeyNumber(m_sortCombo ? m_sortCombo->FileKeyFor(m_sort) : -1);
  m_hasSort = true;
  UpdateSortColumn();
}

void CBrowseGridLignesMethod::Search(bool build) {
  if (CurrentIndexExists()) {
    ApplySortIndex();
    return;
  }
  ClearRows();
  if (!build) return;
  ShowNotBuilt(true);
  ApplySortIndex();
}

void CBrowseGridLignesMethod::BuildKeyPrefix() {
  m_keyPrefix = EIxIndex(-1, {kChampType});
  if (m_sortCombo) m_sortCombo->SetPrefix(m_keyPrefix, false);
}

void CBrowseGridLignesMethod::SetContextFromEdit(GEditCombo* /*combo*/) { SetSearchKeyRange(); }

bool CBrowseGridLignesMethod::SetFieldBounds(int n, const DKeySegment& seg, uint32_t field, bool& otherDone) {
  const std::string lowest = SegmentExtreme(seg, false), highest = SegmentExtreme(seg, true);
  const bool register_ = !m_caisse.IsEmpty();
  switch (field) {
    case kChampType:
      SetSegmentBounds(n, &m_type, &m_type, 1);
      return true;
    case kChampPrefixe: {
      if (register_) {
        std::string till(static_cast<size_t>(seg.length), '\0');
        std::memcpy(till.data(), m_caisse.GetString(), std::min<size_t>(m_caisse.GetLength(), seg.length - 1));
        SetSegmentBounds(n, till.data(), till.data(), seg.length);
      } else if (!m_prefixe.IsEmpty() || m_numero != 0) {
        std::string prefix(static_cast<size_t>(seg.length), '\0');
        std::memcpy(prefix.data(), m_prefixe.GetString(), std::min<size_t>(m_prefixe.GetLength(), seg.length - 1));
        SetSegmentBounds(n, prefix.data(), prefix.data(), seg.length);
      } else {
        SetTextSegment(n, seg, Chaine());
      }
      return true;
    }
    case kChampNumero: {
      const bool given = register_ ? m_numero != 0 : !m_prefixe.IsEmpty() || m_numero != 0;
      std::string number(static_cast<size_t>(seg.length), '\0');
      std::memcpy(number.data(), &m_numero, std::min<size_t>(sizeof m_numero, number.size()));
      if (!given)
        SetSegmentBounds(n, lowest.data(), highest.data(), seg.length);
      else if (m_ascending)
        SetSegmentBounds(n, number.data(), highest.data(), seg.length);
      else
        SetSegmentBounds(n, lowest.data(), number.data(), seg.length);
      return true;
    }
    case kChampArticle:
      SetTextSegment(n, seg, m_article);
      return true;
    case kChampDate: {
      std::string start = lowest, end = highest;
      if (m_debut.IsValid()) std::memcpy(start.data(), &m_debut.GetSDate(), std::min<size_t>(sizeof(sDate), start.size()));
      if (m_fin.IsValid()) std::memcpy(end.data(), &m_fin.GetSDate(), std::min<size_t>(sizeof(sDate), end.size()));
      SetSegmentBounds(n, start.data(), end.data(), seg.length);
      return true;
    }
    default:
      // Only the first other field takes the search box's value.
      if (otherDone) return false;
      otherDone = true;
      return SetSegmentFromSearchBox(n, seg, true);
  }
}

bool CBrowseGridLignesMethod::SetSearchKeyRange() {
  if (m_table) m_ascending = m_table->GetOrder();
  const DKey* key = NewKeyRange();
  if (!key) return true;
  bool otherDone = false;
  const int count = std::min(m_sort.Count(), key->GetNbSegments());
  // A segment left open leaves the ones after it open too: bounds after a
  // gap would not describe the records wanted.
  for (int n = 0; n < count; ++n)
    if (!SetFieldBounds(n, key->GetSegment(n), m_sort.GetField(n), otherDone)) break;
  m_table->SetKeyRange(*m_keyRange);
  return true;
}
