#include "framework/orvasse/EData.h"

#include <algorithm>
#include <cstring>

#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/lunaro/EFieldKeyRange.h"
#include "framework/orvasse/EKeyCodec.h"

void EData::SetRubric(DRubricTable* rubric) {
  m_rubric = rubric;
  m_size = rubric ? rubric->GetRecordSize() : 0;
  m_defauts.clear();
  m_defautsLus = false;
  m_own.assign(m_size, 0);
  m_buffer = m_own.data();
}

bool EData::RefuseBuffer(const void* buffer, int length) {
  if (!buffer || length >= m_size) return false;
  m_status = statusBufferTooShort;
  return true;
}

void EData::AttachBuffer(void* buffer, int length) {
  if (RefuseBuffer(buffer, length)) return;
  m_buffer = buffer ? buffer : m_own.data();
}

void EData::DetachBuffer() { m_buffer = m_own.data(); }

void EData::InitBuffer() {
  if (!m_buffer) return;
  std::memset(m_buffer, 0, m_size);
  if (!m_rubric) return;
  if (!m_defautsLus) {
    for (int i = 0; i < m_rubric->GetChildCount(); ++i) {
      DDicoBase* item = m_rubric->GetChild(i);
      if (item->GetKind() < 12 || item->GetKind() > 21) continue;
      auto* variable = static_cast<DVariable*>(item);
      const Chaine& def = variable->GetDefault();
      if (variable->IsDicoCalc() || def.GetLength() != variable->GetSize()) continue;
      for (int r = 0; r < variable->GetRepetitions(); ++r)
        if (void* field = variable->GetFieldAdrInMappedRecord(m_buffer, r))
          if (variable->GetOffset() + (r + 1) * variable->GetSize() <= m_size)
            m_defauts.push_back({static_cast<int>(static_cast<uint8_t*>(field) - static_cast<uint8_t*>(m_buffer)),
                                 std::string(def.GetString(), variable->GetSize())});
    }
    m_defautsLus = true;
  }
  for (const DefautVariable& d : m_defauts) std::memcpy(static_cast<uint8_t*>(m_buffer) + d.offset, d.bytes.data(), d.bytes.size());
}

void EData::SaveBuffer() {
  const auto* bytes = static_cast<const uint8_t*>(m_buffer);
  m_saved.emplace_back(bytes, bytes + m_size);
}

void EData::RestoreBuffer() {
  if (m_saved.empty()) return;
  std::memcpy(m_buffer, m_saved.back().data(), std::min<size_t>(m_size, m_saved.back().size()));
  m_saved.pop_back();
}

void EData::CopyBufferToBuffer(void* destination) const {
  if (destination && m_buffer) std::memcpy(destination, m_buffer, m_size);
}

void EData::ReceiveBuffer(const void* source) {
  if (source && m_buffer && source != m_buffer) std::memcpy(m_buffer, source, m_size);
}

DKey* EData::GetKeyDesc(int key) const { return m_rubric ? m_rubric->GetKey(key) : nullptr; }

void EData::SetKeyRange(int key, const void* min, int minLength, const void* max, int maxLength) {
  const int padFrom = m_padFrom, padTo = m_padTo;
  m_padFrom = m_padTo = -1;
  m_key = key;
  if (!min) minLength = 0;
  if (!max) maxLength = 0;
  const DKey* desc = GetKeyDesc(key);
  m_rangeActive = desc && (minLength > 0 || maxLength > 0);
  m_hasMin = m_hasMax = false;
  m_minOnly = false;
  m_lowExact = true;
  m_excludeLow = m_excludeHigh = false;
  if (m_rangeActive) {
    m_rangeKey = key;
    minLength = std::min(minLength, desc->GetLength());
    maxLength = std::min(maxLength, desc->GetLength());
    bool exact = true;
    if (minLength > 0) {
      EKeyCodec::EncodePrefix(*desc, min, minLength, m_minPrefix, m_lowExact);
      m_hasMin = !m_minPrefix.empty();
      m_lowRaw.assign(static_cast<const char*>(min), minLength);
    }
    if (maxLength > 0) {
      EKeyCodec::EncodePrefix(*desc, max, maxLength, m_maxPrefix, exact, padFrom, padTo);
      m_hasMax = !m_maxPrefix.empty();
    } else if (minLength > 0) {
      // A minimum alone: the keys that begin with it.
      m_minOnly = true;
      m_maxPrefix = m_minPrefix;
      m_hasMax = m_hasMin;
    }
  }
  SetBounds();
}

void EData::SetKeyRangeExclude(bool low, bool high) {
  m_excludeLow = low;
  m_excludeHigh = high;
  SetBounds();
}

void EData::SetBounds() {
  m_hasLow = m_hasHigh = false;
  if (!m_rangeActive) return;
  if (m_hasMin) {
    // Past every key that begins with the minimum, when it is left out.
    m_hasLow = true;
    if (!m_excludeLow) {
      m_low = m_minPrefix;
    } else if (!EKeyCodec::PrefixUpperBound(m_minPrefix, m_low)) {
      m_low = m_minPrefix;  // nothing lies above: an empty range
      m_high = m_minPrefix;
      m_hasHigh = true;
      return;
    }
  }
  if (m_hasMax) {
    if (m_excludeHigh) {
      m_high = m_maxPrefix;
      m_hasHigh = true;
    } else {
      m_hasHigh = EKeyCodec::PrefixUpperBound(m_maxPrefix, m_high);
    }
  }
}

EFieldSet& EData::Fields() {
  if (m_rubric && m_fields.GetBuffer() != m_buffer) m_fields.Attach(m_rubric, m_buffer, m_size);
  return m_fields;
}

void EData::SetKeyRange(const EFieldKeyRange& range) {
  m_padFrom = range.GetMaxPaddingFrom();
  m_padTo = range.GetMaxPaddingTo();
  SetKeyRange(range.Key().KeyID() < 0 ? m_key : range.Key().KeyID(), range.Min().GetData(),
              range.Min().FieldsTotalSize(), range.Max().GetData(), range.Max().FieldsTotalSize());
}

void EData::SetKeyRange(const sKeyRange* range) {
  if (!range) {
    SetKeyRange(m_key, nullptr, 0, nullptr, 0);
    return;
  }
  SetKeyRange(range->key, range->low, std::clamp(range->lowLength, 0, 255), range->high,
              std::clamp(range->highLength, 0, 255));
}

bool EData::InitSegment(int segment, sKeyRange* range, const void* value, int mode) const {
  const DKey* desc = range ? GetKeyDesc(range->key) : nullptr;
  if (!desc || segment < 0 || segment >= desc->GetNbSegments() || !value) return false;
  int offset = 0;
  for (int i = 0; i < segment; ++i) offset += desc->GetSegment(i).length;
  const int length = desc->GetSegment(segment).length;
  if (offset + length > 255) return false;
  if (mode == 0 || mode == 2) {
    std::memcpy(range->low + offset, value, length);
    range->lowLength = std::max(range->lowLength, offset + length);
  }
  if (mode == 1 || mode == 2) {
    std::memcpy(range->high + offset, value, length);
    range->highLength = std::max(range->highLength, offset + length);
  }
  return true;
}

bool EData::IsInRange() const {
  if (!RangeTestsRecord()) return true;
  const DKey* desc = GetKeyDesc(m_rangeKey);
  return desc && EKeyCodec::MatchesPrefix(*desc, m_buffer, m_lowRaw.data(), static_cast<int>(m_lowRaw.size()));
}

EDbBounds EData::Bounds() const {
  EDbBounds bounds;
  if (m_rangeActive && m_rangeKey == m_key) {
    if (m_hasLow) bounds.low = &m_low;
    if (m_hasHigh) bounds.high = &m_high;
  }
  return bounds;
}

void EData::SetFilter(void* context, int kind) {
  m_filter = context;
  m_filterKind = kind;
  m_filterOn = context != nullptr;
}
