#include "framework/lunaro/ESegmentSet.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DVariable.h"

void* ESegment::GetData() { return m_set->m_bytes.data() + m_offset; }

void ESegment::SetValue(const void* bytes, int length) {
  const int n = std::clamp(length, 0, m_size);
  std::memcpy(GetData(), bytes, n);
  std::memset(static_cast<uint8_t*>(GetData()) + n, 0, m_size - n);
  m_set->m_used = std::max(m_set->m_used, m_offset + m_size);
}

ESegmentSet::ESegmentSet(const ESegmentSet& other)
    : m_segments(other.m_segments), m_bytes(other.m_bytes), m_used(other.m_used) {
  Rebind();
}

ESegmentSet& ESegmentSet::operator=(const ESegmentSet& other) {
  m_segments = other.m_segments;
  m_bytes = other.m_bytes;
  m_used = other.m_used;
  Rebind();
  return *this;
}

void ESegmentSet::Rebind() {
  for (ESegment& segment : m_segments) segment.m_set = this;
}

void ESegmentSet::Attach(const DKey* key) {
  m_segments.clear();
  int offset = 0;
  for (int i = 0; key && i < key->GetNbSegments(); ++i) {
    const DKeySegment& s = key->GetSegment(i);
    ESegment segment;
    segment.m_name = s.variable ? s.variable->GetName() : Chaine(("Segment" + std::to_string(i)).c_str());
    segment.m_type = s.type;
    segment.m_offset = offset;
    segment.m_size = s.length;
    offset += s.length;
    m_segments.push_back(segment);
  }
  m_bytes.assign(offset, 0);
  m_used = 0;
  Rebind();
}

ESegment& ESegmentSet::At(int n) {
  static ESegment none;
  if (m_segments.empty()) return none;
  return m_segments[n >= 0 && n < GetCount() ? n : 0];
}

int ESegmentSet::Export(void* area, int max) const {
  const int n = max < 0 ? m_used : std::min(m_used, max);
  if (n > 0) std::memcpy(area, m_bytes.data(), n);
  return n;
}

bool ESegmentSet::Import(const void* area, int size) {
  Clear();
  if (size < 0 || size > static_cast<int>(m_bytes.size()) || (size > 0 && !area)) return false;
  if (size > 0) std::memcpy(m_bytes.data(), area, size);
  m_used = size;
  return true;
}

void ESegmentSet::Clear() {
  std::fill(m_bytes.begin(), m_bytes.end(), 0);
  m_used = 0;
}
