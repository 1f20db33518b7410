#include <gtest/gtest.h>

#include <cstring>

#include "BufferTesting.h"
#include "base/BlobData.h"
#include "framework/orvasse/EFieldText.h"

namespace {

class ErBufferTextTest : public FrenchBuffers {};

TEST_F(ErBufferTextTest, StorageInTheField) {
  const struct {
    int16_t type;
    const char* in;
    const char* bytes;  // the 5 bytes of the field
    const char* text;
  } cases[] = {
      {0, "ABCDEFG", "ABCD\0", "ABCD"},
      {0, "AB", "AB\0\0\0", "AB"},
      {7, "ABCDEFG", "ABCDE", "ABCDE"},
      {7, "AB", "AB\0\0\0", "AB"},
      {9, "ABCDEFG", "ABCD\0", "ABCD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.in);
    OwnedBuffer buffer(c.type, 5);
    std::memset(buffer.bytes(), '#', 5);
    buffer->SetText(c.in);
    EXPECT_EQ(std::memcmp(buffer.bytes(), c.bytes, 5), 0);
    EXPECT_STREQ(TextOf(*buffer), c.text);
    EXPECT_FALSE(buffer->IsEmpty());
    buffer->Clear();
    EXPECT_TRUE(buffer->IsEmpty());
  }
}

TEST_F(ErBufferTextTest, UpperCaseFlagInEveryTextClass) {
  for (int16_t type : {0, 7, 9, 25, 21}) {
    SCOPED_TRACE(type);
    OwnedBuffer buffer(type, 8, 1);
    buffer->SetText("abc");
    EXPECT_STREQ(TextOf(*buffer), type == 21 ? "A" : "ABC");
  }
  OwnedBuffer c(21);
  c->SetChar('e');
  EXPECT_STREQ(TextOf(*c), "E");
  c->SetText("e");
  EXPECT_STREQ(TextOf(*c), "e");
}

TEST_F(ErBufferTextTest, ValuesIntoText) {
  const struct {
    int16_t type;
    const char* date;
    const char* integer;
    const char* real;
    const char* decimal;
    const char* yes;
  } cases[] = {
      {0, "2024/02/29", "1", "12.50", "12,50", "Oui"},
      {7, "2024/02/29", "1", "12", "12", "1"},
      {25, "2024/02/29", "1", "12.50", "12,50", "Oui"},
      {21, "2", "1", "1", "1", "1"},
  };
  EDecimal64 decimal;
  decimal.SetDouble(12.5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    OwnedBuffer buffer(c.type, c.type == 21 ? -1 : 20);
    buffer->SetDate(sDate(29, 2, 2024));
    EXPECT_EQ(buffer->GetText(), Chaine(sDate(29, 2, 2024).ToText(3)).Left(c.type == 21 ? 1 : 99));
    buffer->SetInt64(4294967297LL);
    EXPECT_STREQ(TextOf(*buffer), c.integer);
    buffer->SetDouble(12.5);
    EXPECT_STREQ(TextOf(*buffer), c.real);
    buffer->SetDecimal64(decimal);
    EXPECT_STREQ(TextOf(*buffer), c.decimal);
    buffer->SetBool(true);
    EXPECT_STREQ(TextOf(*buffer), c.yes);
  }
}

TEST_F(ErBufferTextTest, TextIntoValues) {
  OwnedBuffer z(0, 20), s(7, 20), ch(25);
  for (ErBuffer* b : {z.get(), s.get(), ch.get()}) {
    SCOPED_TRACE(b->GetType());
    b->SetText("1 234");
    EXPECT_EQ(b->GetInt64(), 1234);
    b->SetText("abc");
    EXPECT_EQ(b->GetInt64(), 0);
    EXPECT_FALSE(b->GetBool());
    b->SetText("12,5");
    EXPECT_DOUBLE_EQ(b->GetDouble(), 12.5);
    EXPECT_EQ(b->GetDecimal32().GetCount(), 12500);
    EXPECT_EQ(b->GetDecimal64().GetCount(), 125000000);
    b->SetText("oui");
    EXPECT_TRUE(b->GetBool());
    b->SetText("14/07/2021");
    EXPECT_EQ(b->GetDate(), sDate(14, 7, 2021));
  }
  // The ZString's own reading of times: fields of one or two digits.
  const struct {
    const char* text;
    sTime time;
  } times[] = {{"9:05", sTime(9, 5, 0)}, {"12h30", sTime(12, 30, 0)}, {"1:2:3:4", sTime(1, 2, 3, 4)}, {"", sTime()}};
  for (const auto& t : times) {
    z->SetText(t.text);
    EXPECT_EQ(z->GetTime(), t.time) << t.text;
  }
  s->SetText("12:30");
  EXPECT_EQ(s->GetTime(), sTime(12, 30, 0));
}

TEST_F(ErBufferTextTest, Character) {
  OwnedBuffer c(21);
  const uint8_t ten = 10;
  c->SetBytes(&ten);
  EXPECT_STREQ(TextOf(*c), "0x0000000A");
  c->Clear();
  EXPECT_STREQ(TextOf(*c), "0x00000000");
  EXPECT_TRUE(c->IsEmpty());
  c->SetText("7");
  EXPECT_EQ(c->GetInt64(), 7);
  c->SetText("A");
  EXPECT_EQ(c->GetInt64(), 0);
  EXPECT_FALSE(c->IsEmpty());  // a letter is a value although not a digit
  OwnedBuffer hex(0, 10);
  hex->SetText("0x41");
  c->Clear();
  c->Assign(*hex);
  EXPECT_STREQ(TextOf(*c), "A");
  c->SetMax();
  EXPECT_EQ(c->GetInt8(), 0);  // 127 is no digit
  OwnedBuffer low(21);
  low->SetMin();
  EXPECT_TRUE(low->IsLess(*c));  // signed: -128 before 127
  EXPECT_STREQ(SampleOf(*c, 5), "X");
}

TEST_F(ErBufferTextTest, SampleTextsAndFormat) {
  OwnedBuffer z(0, 25), s(7, 25), ch(25);
  EXPECT_STREQ(SampleOf(*z, 0), " ABCDEFGHI JKLMNOPQR STUV");
  EXPECT_STREQ(SampleOf(*z, 3), " AB");
  EXPECT_STREQ(SampleOf(*s, 0), " ABCDEFGHI JKLMNOPQR STU");
  Chaine memo;
  ch->GetSampleText(memo, 0, -1, 0);
  EXPECT_STREQ(memo, "Champ mémo\\nde texte.");
  z->SetText("abcdef");
  EXPECT_STREQ(FormatOf(*z, 3, 0, 0), "abc");
  EXPECT_STREQ(FormatOf(*z, 0, 0, 0), "abcdef");
  // After Z the letters start again at A.
  OwnedBuffer longer(0, 40);
  EXPECT_STREQ(SampleOf(*longer, 0).Mid(26, 6), "XYZA B");
}

TEST_F(ErBufferTextTest, LimitsAndCopies) {
  OwnedBuffer z(0, 4), ch(25);
  z->SetMax();
  const uint8_t max[4] = {0xFF, 0xFF, 0xFF, 0};
  EXPECT_EQ(std::memcmp(z.bytes(), max, 4), 0);
  ch->SetMax();
  EXPECT_EQ(ch->GetText(), Chaine('\xFF', 256));
  ch->SetMin();
  EXPECT_TRUE(ch->IsEmpty());

  OwnedBuffer wide(0, 8), narrow(0, 4);
  wide->SetText("ABCDEFG");
  narrow->CopyFrom(*wide);
  EXPECT_STREQ(TextOf(*narrow), "ABC");
  std::memset(wide.bytes(), '#', 8);
  wide->CopyFrom(*narrow);
  EXPECT_EQ(std::memcmp(wide.bytes(), "ABC\0\0\0\0\0", 8), 0);

  // A Chaine field exchanges Chaine objects.
  Chaine in("valeur"), out;
  ch->SetBytes(&in);
  ch->GetBytes(&out);
  EXPECT_STREQ(out, "valeur");
  BlobData blob;
  blob.m_flagsLength |= 0x05;
  ch->GetTextBlob(blob);
  EXPECT_EQ(blob.GetLength(), 7u);
  EXPECT_EQ(blob.m_flagsLength & BlobData::kFlags, 0u);
  EXPECT_TRUE(blob.IsModified());

  // Str: without the flag the whole width, with it one less.
  OwnedBuffer plain(7, 5), upper(7, 5, 1), source(0, 20);
  source->SetText("abcdefgh");
  plain->Assign(*source);
  EXPECT_STREQ(TextOf(*plain), "abcde");
  upper->Assign(*source);
  EXPECT_STREQ(TextOf(*upper), "ABCD");
}

TEST_F(ErBufferTextTest, BaseComparisonsAreNegations) {
  OwnedBuffer a(0, 8), b(0, 8);
  a->SetText("same");
  b->SetText("same");
  EXPECT_TRUE(a->IsEqual(*b));
  EXPECT_FALSE(a->IsNotEqual(*b));
  EXPECT_FALSE(a->IsLess(*b));
  EXPECT_FALSE(a->IsGreater(*b));
}

TEST_F(ErBufferTextTest, ComparisonsAndConcatenation) {
  OwnedBuffer lower(0, 8), upper(0, 8);
  lower->SetText("abc");
  upper->SetText("ABC");
  EXPECT_TRUE(lower->IsGreater(*upper));  // case counts
  EXPECT_FALSE(lower->IsEqual(*upper));
  OwnedBuffer s(7, 8), ch(25);
  s->SetText("abc");
  ch->SetText("abc");
  EXPECT_TRUE(s->IsEqual(*lower));
  EXPECT_TRUE(ch->IsEqual(*lower));
  EXPECT_TRUE(s->IsGreaterOrEqual(*upper));
  EXPECT_TRUE(ch->IsLessOrEqual(*lower));

  OwnedBuffer ab(0, 10), cde(7, 10);
  ab->SetText("AB");
  cde->SetText("CDE");
  int width = 0;
  EXPECT_EQ(ab->GetResultType('-', *cde, width), -2);
  OwnedBuffer both(ab->Combine('+', *cde));
  ASSERT_NE(both.get(), nullptr);
  EXPECT_EQ(both->GetType(), 0);
  EXPECT_EQ(both->GetWidth(), 6);
  EXPECT_STREQ(TextOf(*both), "ABCDE");
  OwnedBuffer small(0, 4);
  small->SetText("AB");
  small->Add(*cde);  // cut to the field
  EXPECT_STREQ(TextOf(*small), "ABC");
  cde->Add(*ab);  // a Str does not add
  EXPECT_STREQ(TextOf(*cde), "CDE");
}

// The reports read the texts held in a record straight from its bytes: the
// same text the field gives, for each text type; any other type is left to
// the field's own reading.
TEST_F(ErBufferTextTest, TextBytesAreTheFieldsText) {
  const char* records[] = {"ABCDE", "AB\0\0\0", "\0\0\0\0\0", "A\0C\0\0", "\xe9t\xe9 \x80"};
  for (int16_t type : {int16_t(0), int16_t(7), int16_t(9)})
    for (const char* bytes : records) {
      SCOPED_TRACE(type);
      char record[8] = {'x', 'y', 0, 0, 0, 0, 0, 'z'};
      std::memcpy(record + 2, bytes, 5);
      const EFieldDesc field{type, 2, 5, 0};
      std::string_view text;
      ASSERT_TRUE(ReadFieldTextBytes(field, record, text));
      const Chaine read = ReadFieldText(field, record);
      EXPECT_EQ(text, std::string_view(read.GetString(), size_t(read.GetLength())));
    }
  const char record[8] = {};
  std::string_view untouched("kept");
  for (int16_t type : {int16_t(1), int16_t(2), int16_t(4), int16_t(21)})
    EXPECT_FALSE(ReadFieldTextBytes({type, 0, 4, 0}, record, untouched)) << type;
  EXPECT_FALSE(ReadFieldTextBytes({0, 0, 0, 0}, record, untouched));
  EXPECT_FALSE(ReadFieldTextBytes({0, 0, 4, 0}, nullptr, untouched));
  EXPECT_EQ(untouched, "kept");
}

}  // namespace
