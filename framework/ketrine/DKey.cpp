#include "framework/ketrine/DKey.h"

int DKey::GetLength() const {
  int length = 0;
  for (const DKeySegment& s : m_segments) length += s.length;
  return length;
}

DSegmentOrder DKey::OrderOf(int type) {
  switch (type) {
    case -1: case 7: case 21: case 30: return DSegmentOrder::text;  // raw, fixed text, character, GUID
    case 0: case 9: return DSegmentOrder::zeroText;
    case 1: case 12: case 13: case 15: case 20: case 22: case 26: case 28: case 29: return DSegmentOrder::signedInt;
    case 6: case 14: case 16: case 18: case 19: case 27: return DSegmentOrder::unsignedInt;
    case 2: case 23: return DSegmentOrder::real;
    case 4: return DSegmentOrder::date;
    case 5: return DSegmentOrder::time;
    default: return DSegmentOrder::none;
  }
}

bool DKey::CanOrder(int type, int length) {
  if (length <= 0) return false;
  switch (OrderOf(type)) {
    case DSegmentOrder::none: return false;
    case DSegmentOrder::text: case DSegmentOrder::zeroText: return true;
    case DSegmentOrder::signedInt: case DSegmentOrder::unsignedInt: return length <= 8;
    case DSegmentOrder::real: return length == 4 || length == 8;
    case DSegmentOrder::date: case DSegmentOrder::time: return length <= 4;
  }
  return false;
}
