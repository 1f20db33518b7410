#pragma once
// DKey: a key of a table: its number, flags and segments. A segment is a
// variable of the table or a span of the record (offset and length), with
// the type that orders it.
#include <vector>

#include "framework/ketrine/DDicoBase.h"

class DVariable;

// How the stored form of keys orders a segment of a type (see EKeyCodec):
// `none` for the types no key may hold (blobs, reserved numbers).
enum class DSegmentOrder { none, text, zeroText, signedInt, unsignedInt, real, date, time };

struct DKeySegment {
  DVariable* variable = nullptr;  // null for a span given by offset and length
  int offset = 0;
  int length = 0;
  int16_t type = 0;  // field-buffer type id that orders the segment
  bool descending = false;
  bool noCase = false;
};

class DKey : public DDicoBase {
 public:
  // Key flags (the engine's convention, shared with CreateIndex).
  enum {
    keyDuplicates = 0x01,
    keyModifiable = 0x02,
    keyNullable = 0x08,
    segNext = 0x10,
    segDescending = 0x40,
    segNoCase = 0x400,
    // One 32-bit integer segment: a record inserted with 0 there takes the
    // highest value stored + 1.
    keyAutoIncrement = 0x1000,
  };

  DKey(uint32_t id, const Chaine& name) : DDicoBase(kindKey, id, name) {}

  int GetNumber() const { return m_number; }
  void SetNumber(int number) { m_number = number; }
  // keyDuplicates, keyModifiable, keyNullable.
  int GetKeyFlags() const { return m_keyFlags; }
  void SetKeyFlags(int flags) { m_keyFlags = flags; }
  bool IsUnique() const { return !(m_keyFlags & keyDuplicates); }
  bool IsModifiable() const { return m_keyFlags & keyModifiable; }
  bool IsNullable() const { return m_keyFlags & keyNullable; }
  bool IsAutoIncrement() const { return m_keyFlags & keyAutoIncrement; }

  int GetNbSegments() const { return static_cast<int>(m_segments.size()); }
  const DKeySegment& GetSegment(int i) const { return m_segments[i]; }
  void AddSegment(const DKeySegment& segment) { m_segments.push_back(segment); }
  void SetSegmentVariable(int i, DVariable* variable) { m_segments[i].variable = variable; }
  // Bytes of the key: the sum of its segments.
  int GetLength() const;

  static DSegmentOrder OrderOf(int type);
  // True when a segment of `type` over `length` bytes keeps its order in
  // the stored form: text of any length, integers of 1 to 8 bytes, floating
  // point of 4 or 8, dates and times of at most 4 (shorter ones order as
  // raw bytes). Any other length would be cut or read beyond its bytes.
  static bool CanOrder(int type, int length);

 private:
  int m_number = 0;
  int m_keyFlags = 0;
  std::vector<DKeySegment> m_segments;
};
