#pragma once
// EFieldKeyRange: a range of a key, two segment sets: the lowest and the
// highest key values kept, each as far as its bytes go (see
// EData::SetKeyRange).
#include "framework/lunaro/EFieldKey.h"
#include "framework/lunaro/ESegmentSet.h"

class EFieldKeyRange {
 public:
  explicit EFieldKeyRange(const EFieldKey& key) : m_key(key) {
    m_min.Attach(key.GetKey());
    m_max.Attach(key.GetKey());
  }
  virtual ~EFieldKeyRange() = default;

  const EFieldKey& Key() const { return m_key; }
  ESegmentSet& Min() { return m_min; }
  ESegmentSet& Max() { return m_max; }
  const ESegmentSet& Min() const { return m_min; }
  const ESegmentSet& Max() const { return m_max; }

  // Bytes `from` to `to` (excluded) of the maximum pad it to the top of a
  // text segment: they are compared as they are, never case-folded.
  void SetMaxPadding(int from, int to) {
    m_padFrom = from;
    m_padTo = to;
  }
  int GetMaxPaddingFrom() const { return m_padFrom; }
  int GetMaxPaddingTo() const { return m_padTo; }

 private:
  EFieldKey m_key;
  ESegmentSet m_min;
  ESegmentSet m_max;
  int m_padFrom = -1;
  int m_padTo = -1;
};
