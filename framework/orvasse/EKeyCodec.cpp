#include "framework/orvasse/EKeyCodec.h"

#include <cstdint>
#include <algorithm>
#include <cstring>

#include "base/Chaine.h"
#include "framework/ketrine/DKey.h"

namespace {

using Order = DSegmentOrder;

// Segments of the types no key holds never reach the codec from a checked
// dictionary; they order as raw bytes.
Order OrderOf(int type) {
  const Order order = DKey::OrderOf(type);
  return order == Order::none ? Order::text : order;
}

bool IsText(const DKeySegment& seg) {
  Order order = OrderOf(seg.type);
  return order == Order::text || order == Order::zeroText;
}

uint64_t ReadLE(const unsigned char* p, int n) {
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

void PutBE(std::string& out, uint64_t v, int n) {
  if (n <= 0) return;
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(n));
  char* to = out.data() + at;
  for (int i = 0; i < n; ++i) to[i] = static_cast<char>((v >> (8 * (n - 1 - i))) & 0xFF);
}

// Text of a segment as it orders: case folded, nothing after a terminator.
void NormalText(const DKeySegment& seg, const unsigned char* bytes, int length, std::string& out) {
  if (length <= 0) return;
  const unsigned char* upper = Chaine::UpperTable();
  const bool terminated = OrderOf(seg.type) == Order::zeroText;
  const size_t start = out.size();
  out.resize(start + static_cast<size_t>(length));
  char* to = out.data() + start;
  bool ended = false;
  for (int i = 0; i < length; ++i) {
    const unsigned char c = ended ? 0 : bytes[i];
    if (c == 0 && terminated) ended = true;
    to[i] = static_cast<char>(seg.noCase ? upper[c] : c);
  }
}

}  // namespace

void EKeyCodec::EncodeSegment(const DKeySegment& seg, const unsigned char* bytes, int length, std::string& out) {
  const size_t start = out.size();
  switch (OrderOf(seg.type)) {
    case Order::none:
    case Order::text:
    case Order::zeroText:
      NormalText(seg, bytes, length, out);
      break;
    case Order::signedInt: {
      const int n = length > 8 ? 8 : length;
      PutBE(out, ReadLE(bytes, n) ^ (uint64_t{1} << (8 * n - 1)), n);
      break;
    }
    case Order::unsignedInt:
      PutBE(out, ReadLE(bytes, length > 8 ? 8 : length), length > 8 ? 8 : length);
      break;
    case Order::real: {
      const int n = length >= 8 ? 8 : 4;
      uint64_t bits = ReadLE(bytes, n);
      const uint64_t sign = uint64_t{1} << (8 * n - 1);
      const uint64_t mask = n == 8 ? ~uint64_t{0} : 0xFFFFFFFFu;
      bits = (bits & sign) ? (~bits & mask) : (bits | sign);
      PutBE(out, bits, n);
      break;
    }
    case Order::date:  // day, month, year (16 bits)
      PutBE(out, ReadLE(bytes + 2, 2) ^ 0x8000u, 2);
      out += static_cast<char>(bytes[1]);
      out += static_cast<char>(bytes[0]);
      break;
    case Order::time:  // hundredths, seconds, minutes, hours
      for (int i = 3; i >= 0; --i) out += static_cast<char>(bytes[i]);
      break;
  }
  if (seg.descending)
    for (size_t i = start; i < out.size(); ++i) out[i] = static_cast<char>(~static_cast<unsigned char>(out[i]));
}

bool EKeyCodec::EncodeRecord(const DKey& key, const void* record, std::string& out) {
  out.clear();
  const auto* rec = static_cast<const unsigned char*>(record);
  bool null = key.IsNullable();
  for (int i = 0; i < key.GetNbSegments(); ++i) {
    const DKeySegment& seg = key.GetSegment(i);
    if (null)
      for (int b = 0; b < seg.length && null; ++b) null = rec[seg.offset + b] == 0;
    if (OrderOf(seg.type) == Order::date || OrderOf(seg.type) == Order::time) {
      if (seg.length < 4) {  // a short date or time orders as raw bytes
        DKeySegment raw = seg;
        raw.type = -1;
        EncodeSegment(raw, rec + seg.offset, seg.length, out);
        continue;
      }
    }
    EncodeSegment(seg, rec + seg.offset, seg.length, out);
  }
  return !null;
}

void EKeyCodec::EncodePrefix(const DKey& key, const void* value, int length, std::string& out, bool& exact,
                             int keepFrom, int keepTo) {
  out.clear();
  exact = true;
  const auto* bytes = static_cast<const unsigned char*>(value);
  int used = 0;
  for (int i = 0; i < key.GetNbSegments() && used < length; ++i) {
    const DKeySegment& seg = key.GetSegment(i);
    const int n = length - used < seg.length ? length - used : seg.length;
    if (n < seg.length && !IsText(seg)) {
      exact = false;
      return;
    }
    if (n == seg.length && (OrderOf(seg.type) == Order::date || OrderOf(seg.type) == Order::time) && n < 4) {
      DKeySegment raw = seg;
      raw.type = -1;
      EncodeSegment(raw, bytes + used, n, out);
    } else {
      const size_t start = out.size();
      EncodeSegment(seg, bytes + used, n, out);
      if (IsText(seg) && keepFrom < keepTo)
        for (int b = std::max(keepFrom, used); b < std::min(keepTo, used + n); ++b)
          out[start + (b - used)] = static_cast<char>(seg.descending ? ~bytes[b] : bytes[b]);
    }
    used += n;
  }
}

bool EKeyCodec::MatchesPrefix(const DKey& key, const void* record, const void* value, int length) {
  const auto* rec = static_cast<const unsigned char*>(record);
  const auto* bytes = static_cast<const unsigned char*>(value);
  int used = 0;
  std::string a, b;
  for (int i = 0; i < key.GetNbSegments() && used < length; ++i) {
    const DKeySegment& seg = key.GetSegment(i);
    const int n = length - used < seg.length ? length - used : seg.length;
    if (IsText(seg)) {
      a.clear();
      b.clear();
      NormalText(seg, rec + seg.offset, n, a);
      NormalText(seg, bytes + used, n, b);
      if (a != b) return false;
    } else if (std::memcmp(rec + seg.offset, bytes + used, n) != 0) {
      return false;
    }
    used += n;
  }
  return true;
}

void EKeyCodec::ExtractKey(const DKey& key, const void* record, std::string& out) {
  out.clear();
  const auto* rec = static_cast<const char*>(record);
  for (int i = 0; i < key.GetNbSegments(); ++i) {
    const DKeySegment& seg = key.GetSegment(i);
    out.append(rec + seg.offset, seg.length);
  }
}

bool EKeyCodec::SameSegments(const DKey& key, const void* record, const std::string& extracted) {
  const auto* rec = static_cast<const char*>(record);
  size_t used = 0;
  for (int i = 0; i < key.GetNbSegments(); ++i) {
    const DKeySegment& seg = key.GetSegment(i);
    if (seg.length < 0) return false;
    const auto length = static_cast<size_t>(seg.length);
    if (used + length > extracted.size() || std::memcmp(rec + seg.offset, extracted.data() + used, length) != 0)
      return false;
    used += length;
  }
  return used == extracted.size();
}

bool EKeyCodec::PrefixUpperBound(const std::string& prefix, std::string& out) {
  out = prefix;
  while (!out.empty()) {
    unsigned char last = static_cast<unsigned char>(out.back());
    if (last != 0xFF) {
      out.back() = static_cast<char>(last + 1);
      return true;
    }
    out.pop_back();
  }
  return false;
}
