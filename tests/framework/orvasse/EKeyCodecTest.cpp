// The stored form of keys, against the dictionary's rule of what it can
// order, and against damaged dictionaries.
#include "framework/orvasse/EKeyCodec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"

namespace {

int Sign(long double v) { return (v > 0) - (v < 0); }
int Sign(int v) { return (v > 0) - (v < 0); }

// The order of two values of a segment, read plainly from their bytes.
int Compare(int type, const uint8_t* a, const uint8_t* b, int n) {
  switch (DKey::OrderOf(type)) {
    case DSegmentOrder::zeroText: {
      const std::string x(reinterpret_cast<const char*>(a), strnlen(reinterpret_cast<const char*>(a), n));
      const std::string y(reinterpret_cast<const char*>(b), strnlen(reinterpret_cast<const char*>(b), n));
      return Sign(x.compare(y));
    }
    case DSegmentOrder::signedInt:
    case DSegmentOrder::unsignedInt:
      // Little-endian: the last byte weighs most, signed for a signed type.
      for (int i = n - 1; i >= 0; --i) {
        int x = a[i], y = b[i];
        if (i == n - 1 && DKey::OrderOf(type) == DSegmentOrder::signedInt) {
          x = static_cast<int8_t>(a[i]);
          y = static_cast<int8_t>(b[i]);
        }
        if (x != y) return x < y ? -1 : 1;
      }
      return 0;
    case DSegmentOrder::real: {
      if (n != 4 && n != 8) return Sign(std::memcmp(a, b, n));
      if (n == 4) {
        float x, y;
        std::memcpy(&x, a, 4);
        std::memcpy(&y, b, 4);
        return Sign(static_cast<long double>(x) - y);
      }
      double x, y;
      std::memcpy(&x, a, 8);
      std::memcpy(&y, b, 8);
      return Sign(static_cast<long double>(x) - y);
    }
    case DSegmentOrder::date:
    case DSegmentOrder::time:
      if (n >= 4) {
        int16_t year[2];
        std::memcpy(&year[0], a + 2, 2);
        std::memcpy(&year[1], b + 2, 2);
        if (DKey::OrderOf(type) == DSegmentOrder::date && year[0] != year[1]) return year[0] < year[1] ? -1 : 1;
        for (int i = 3; i >= 0; --i)
          if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        return Sign(std::memcmp(a + 4, b + 4, n - 4));
      }
      [[fallthrough]];  // shorter ones order as their bytes
    default:
      return Sign(std::memcmp(a, b, n));
  }
}

// Every length the dictionary accepts for a key segment is one the stored
// form orders exactly: values compare as their bytes' keys do, and
// different values never share a key.
TEST(EKeyCodec, EveryLengthTheDictionaryAcceptsKeepsItsOrder) {
  std::mt19937 random(17);
  std::uniform_int_distribution<int> byte(0, 255);
  int checked = 0;
  for (int type = -1; type <= 37; ++type) {
    for (int length = 1; length <= 24; ++length) {
      if (!DKey::CanOrder(type, length)) continue;
      ++checked;
      DKey key(0, "k");
      DKeySegment seg;
      seg.length = length;
      seg.type = static_cast<int16_t>(type);
      key.AddSegment(seg);
      for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> a(length), b(length);
        for (auto& c : a) c = static_cast<uint8_t>(byte(random));
        b = a;
        // Values that differ in one byte, often near the end.
        const int at = round % 2 ? length - 1 : static_cast<int>(random() % length);
        b[at] = static_cast<uint8_t>(byte(random));
        if (DKey::OrderOf(type) == DSegmentOrder::real && (length == 4 || length == 8)) {
          // Never zero: -0 and +0 are one value stored two ways.
          double x = std::ldexp(static_cast<double>(random() % 2000) - 999.5, static_cast<int>(random() % 40) - 20);
          double y = round % 3 ? -x : x * 1.5;
          float fx = static_cast<float>(x), fy = static_cast<float>(y);
          std::memcpy(a.data(), length == 8 ? static_cast<void*>(&x) : static_cast<void*>(&fx), length);
          std::memcpy(b.data(), length == 8 ? static_cast<void*>(&y) : static_cast<void*>(&fy), length);
        }
        std::string ka, kb;
        ASSERT_TRUE(EKeyCodec::EncodeRecord(key, a.data(), ka));
        ASSERT_TRUE(EKeyCodec::EncodeRecord(key, b.data(), kb));
        const int expected = Compare(type, a.data(), b.data(), length);
        if (Sign(ka.compare(kb)) != expected) {
          ADD_FAILURE() << "type " << type << " on " << length << " bytes out of order";
          break;
        }
      }
    }
  }
  EXPECT_GT(checked, 100);
}

std::vector<uint8_t> CompiledBytes() {
  std::ifstream in(TEST_DICTIONARY, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Random damage of one to four bytes, as a disk or a hand would leave it,
// and the same damage sealed again with a checksum, as a crafted file
// would carry it: every file is refused with its message, or loads a
// dictionary that passes its checks and whose keys encode any record
// within its bytes. A damaged file never loads as something else.
TEST(EKeyCodec, DamagedDictionariesAreRefusedOrEncodeWithinTheirRecords) {
  const std::vector<uint8_t> original = CompiledBytes();
  ASSERT_GT(original.size(), 100u);
  std::mt19937 random(2000);
  const auto start = std::chrono::steady_clock::now();
  int sealedLoads = 0;
  for (int round = 0; round < 4000; ++round) {
    const bool sealed = round % 2;
    std::vector<uint8_t> bytes = original;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int c = 0; c < changes; ++c) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
    if (sealed) {
      const uLong crc = crc32(0L, bytes.data(), static_cast<uInt>(bytes.size() - 4));
      for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    }
    DDicoHandler handler;
    if (!handler.LoadBuffer(bytes.data(), bytes.size(), "test.dic")) {
      EXPECT_EQ(handler.GetLoadError().Find("test.dic: "), 0) << handler.GetLoadError().GetString();
      EXPECT_EQ(handler.GetDico()->GetNbRubrics(), 0);
      continue;
    }
    if (!sealed) {
      EXPECT_EQ(bytes, original) << "round " << round;
      continue;
    }
    ++sealedLoads;
    DDico* dico = handler.GetDico();
    ASSERT_TRUE(DDicoHandler::Check(*dico).IsEmpty()) << round;
    for (int t = 0; t < dico->GetNbRubrics(); ++t) {
      DRubricTable* table = dico->GetRubric(t);
      // Exactly the record's bytes, so that the sanitizer sees a step out.
      std::vector<uint8_t> record(table->GetRecordSize());
      for (auto& b : record) b = static_cast<uint8_t>(random());
      for (int i = 0; i < table->GetChildCount(); ++i) {
        if (table->GetChild(i)->GetKind() != DDicoBase::kindKey) continue;
        auto* key = static_cast<DKey*>(table->GetChild(i));
        std::string encoded, value, prefix;
        EKeyCodec::EncodeRecord(*key, record.data(), encoded);
        EKeyCodec::ExtractKey(*key, record.data(), value);
        ASSERT_EQ(static_cast<int>(value.size()), key->GetLength());
        bool exact;
        EKeyCodec::EncodePrefix(*key, value.data(), key->GetLength(), prefix, exact);
        EXPECT_TRUE(exact);
        EXPECT_EQ(prefix, encoded) << round;
        EXPECT_TRUE(EKeyCodec::MatchesPrefix(*key, record.data(), value.data(), key->GetLength()));
      }
    }
  }
  EXPECT_GT(sealedLoads, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace

namespace {

// A key of one case-insensitive text segment of 10 bytes.
void MakeNoCase(DKey& key) {
  DKeySegment seg;
  seg.offset = 0;
  seg.length = 10;
  seg.type = 0;
  seg.noCase = true;
  key.AddSegment(seg);
}

}  // namespace

TEST(EKeyCodec, TheUpperBoundsPaddingIsNeverCaseFolded) {
  DKey key(1, Chaine("k"));
  MakeNoCase(key);
  // "abc", six 0xFF, a zero: the bound of every value beginning with "abc".
  const std::string bound = std::string("abc") + std::string(6, '\xFF') + std::string(1, '\0');
  std::string kept;
  bool exact = true;
  EKeyCodec::EncodePrefix(key, bound.data(), 10, kept, exact, 3, 9);
  // The padding stays the highest byte whatever the case table makes of it.
  EXPECT_EQ(kept, std::string("ABC") + std::string(6, '\xFF') + std::string(1, '\0'));
  // A value that begins with "abc" and any byte after it lies under it.
  for (unsigned char next : {0x41, 0x9F, 0xC9, 0xFE, 0xFF}) {
    char record[10] = {'a', 'b', 'c', static_cast<char>(next), 0};
    std::string stored;
    ASSERT_TRUE(EKeyCodec::EncodeRecord(key, record, stored));
    EXPECT_LE(stored, kept) << int(next);
  }
  // The typed letters are still folded.
  EXPECT_EQ(kept.substr(0, 3), "ABC");
}
