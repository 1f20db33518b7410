#include "framework/ketrine/DKey.h"

int DKey::GetLength() const {
  int length = 0;
  for (const DKeySegment& s : m_segments) length += s.length;
  return length;
}
