#pragma once
// EKeyCodec: the order-preserving form of keys. A key is stored as the
// bytes of its segments, each turned so that comparing the bytes gives the
// key's order: text as stored (upper-cased through Chaine::UpperTable() for
// a case-insensitive segment, bytes after the terminator of a terminated
// text as zeros), signed integers big-endian with the sign bit flipped,
// unsigned integers big-endian, floating point with the sign-flip
// transform, dates as year, month, day and times as hours, minutes, seconds,
// hundredths; a descending segment has its bytes inverted. Every engine
// compares these bytes with memcmp order. Segments are those of a checked
// dictionary: inside the record, of a length their type can order
// (DKey::CanOrder).
#include <string>

class DKey;
struct DKeySegment;

class EKeyCodec {
 public:
  // The stored form of `key` in `record`. False when the key is nullable
  // and every segment holds the null value (all bytes zero): such a record
  // is not in that key's order.
  static bool EncodeRecord(const DKey& key, const void* record, std::string& out);
  // The stored form of the first `length` bytes of a key value (segments
  // side by side, as in the record). A segment cut short is carried as far
  // as its bytes keep their order (text); otherwise the prefix stops before
  // it and `exact` is false: the caller then checks records with
  // MatchesPrefix.
  // Bytes `keepFrom` to `keepTo` (excluded) of the value, where they lie in
  // a text segment, are taken as they are, without case folding: the 0xFF
  // bytes that pad an upper bound stay above every stored byte.
  static void EncodePrefix(const DKey& key, const void* value, int length, std::string& out, bool& exact,
                           int keepFrom = -1, int keepTo = -1);
  // True when the key of `record` begins with the `length` bytes at `value`
  // (case-insensitive segments compared through the upper-case table).
  static bool MatchesPrefix(const DKey& key, const void* record, const void* value, int length);
  // The key value of `record`: its segments side by side.
  static void ExtractKey(const DKey& key, const void* record, std::string& out);
  // Whether `extracted` (ExtractKey) is the key value of `record`.
  static bool SameSegments(const DKey& key, const void* record, const std::string& extracted);
  // The smallest byte string above every string that begins with `prefix`;
  // false when there is none (empty or all 0xFF).
  static bool PrefixUpperBound(const std::string& prefix, std::string& out);

 private:
  static void EncodeSegment(const DKeySegment& seg, const unsigned char* bytes, int length, std::string& out);
};
