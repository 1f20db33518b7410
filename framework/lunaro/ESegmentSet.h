#pragma once
// ESegmentSet: values of the segments of a key, side by side as in a key
// value (the form EDataTable's key reads and ranges take). ESegment is one
// segment: its name, type and bytes inside the set.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"

class DKey;

class ESegmentSet;

class ESegment {
 public:
  // The segment's variable name, or "Segment<n>" for a span of the record.
  const Chaine& Name() const { return m_name; }
  int16_t GetType() const { return m_type; }
  int GetOffset() const { return m_offset; }
  int GetSize() const { return m_size; }
  // The segment's bytes in its set; writing them makes the set hold the
  // key as far as this segment.
  void* GetData();
  void SetValue(const void* bytes, int length);

 private:
  friend class ESegmentSet;
  ESegmentSet* m_set = nullptr;
  Chaine m_name;
  int16_t m_type = 0;
  int m_offset = 0;
  int m_size = 0;
};

class ESegmentSet {
 public:
  ESegmentSet() = default;
  ESegmentSet(const ESegmentSet& other);
  ESegmentSet& operator=(const ESegmentSet& other);

  void Attach(const DKey* key);
  int GetCount() const { return static_cast<int>(m_segments.size()); }
  // Segment n; the first one when n is out of range of a non-empty set.
  ESegment& At(int n);
  // Bytes of the key value held: 0 for an empty bound, up to the key length.
  int FieldsTotalSize() const { return m_used; }
  const void* GetData() const { return m_bytes.data(); }
  // Writes the value held to `area`, at most `max` bytes (-1: no limit);
  // returns the bytes written.
  int Export(void* area, int max) const;
  // Takes `size` bytes of a key value from `area`; false (the set empty)
  // when the size is negative or above the key length.
  bool Import(const void* area, int size);
  void Clear();

 private:
  friend class ESegment;
  void Rebind();

  std::vector<ESegment> m_segments;
  std::vector<uint8_t> m_bytes;
  int m_used = 0;
};
