#include <gtest/gtest.h>

#include <vector>

#include "BufferTesting.h"
#include "data/ErBufferInteger.h"
#include "framework/orvasse/EFieldText.h"

namespace {

class ErBufferIntegerTest : public FrenchBuffers {};

TEST_F(ErBufferIntegerTest, TextInAndOut) {
  const struct {
    int16_t type;
    const char* in;
    const char* out;
  } cases[] = {
      {13, "300", "44"},                    // low bits of the reading
      {13, "-128", "-128"},
      {14, "-1", "255"},
      {16, " 6 5 5 3 5 ", "65535"},         // blanks removed
      {16, "70000", "4464"},
      {16, "-1", "65535"},
      {1, "-2147483648", "-2147483648"},
      {1, "12abc", "12"},
      {1, "abc", "0"},
      {18, "4294967295", "4294967295"},
      {22, "-5", "-5"},
      {26, "-5000000000", "-5000000000"},
      {26, "5 000 000 000", "5000000000"},
      {27, "18446744073709551615", "18446744073709551615"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    OwnedBuffer buffer(c.type, 8);
    buffer->SetText(c.in);
    EXPECT_STREQ(TextOf(*buffer), c.out);
    EXPECT_STREQ(FormatOf(*buffer, 0, 2, 0), c.out);
  }
}

TEST_F(ErBufferIntegerTest, LimitsAndWrapping) {
  OwnedBuffer i8(13), one(13);
  i8->SetMax();
  EXPECT_STREQ(TextOf(*i8), "127");
  one->SetInt64(1);
  i8->Add(*one);
  EXPECT_EQ(i8->GetInt64(), -128);
  i8->SetMin();
  EXPECT_STREQ(TextOf(*i8), "-128");
  OwnedBuffer u64(27, 8);
  u64->SetMax();
  EXPECT_EQ(u64->GetUInt64(), UINT64_MAX);
  // The 64 bits read as a signed number.
  EXPECT_EQ(u64->GetDouble(), -1.0);
  OwnedBuffer u32(18);
  u32->SetMax();
  EXPECT_EQ(u32->GetDouble(), 4294967295.0);
  OwnedBuffer i32(1);
  i32->SetInt64(4294967297LL);
  EXPECT_EQ(i32->GetInt64(), 1);
  i32->SetInt64(-1);
  EXPECT_EQ(i32->GetUInt8(), 255);
  EXPECT_EQ(i32->GetInt16(), -1);
  EXPECT_EQ(i32->GetUInt64(), UINT64_MAX);
}

TEST_F(ErBufferIntegerTest, Arithmetic) {
  const struct {
    int16_t type;
    int64_t a;
    char op;
    int64_t b;
    int64_t result;
  } cases[] = {
      {1, 7, '+', 5, 12},
      {1, 7, '-', 9, -2},
      {1, 2147483647, '+', 1, INT32_MIN},
      {15, 300, '*', 300, 24464},           // 90000 wrapped to 16 bits
      {1, -7, '/', 2, -3},                  // toward zero
      {18, 4294967295LL, '/', 2, 2147483647},
      {1, 7, '/', 0, 0},                    // no value for a zero divisor
      {1, INT32_MIN, '/', -1, INT32_MIN},   // wraps as the sum does
      {26, INT64_MIN, '/', -1, INT64_MIN},
      {13, -128, '/', -1, -128},
      {26, 0, '/', 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << c.op << c.b);
    OwnedBuffer a(c.type, 8), b(c.type, 8);
    a->SetInt64(c.a);
    b->SetInt64(c.b);
    switch (c.op) {
      case '+': a->Add(*b); break;
      case '-': a->Subtract(*b); break;
      case '*': a->Multiply(*b); break;
      case '/': a->Divide(*b); break;
    }
    EXPECT_EQ(a->GetInt64(), c.result);
  }
}

TEST_F(ErBufferIntegerTest, ComparisonsReadTheOtherInTheirOwnType) {
  OwnedBuffer u32(18), i32(1), i8(13);
  u32->SetMax();
  i32->SetInt64(1);
  EXPECT_TRUE(u32->IsGreater(*i32));
  EXPECT_TRUE(i32->IsLess(*u32) == false);  // the Int32 reads it as -1
  EXPECT_TRUE(i32->IsGreater(*u32));
  i8->SetInt64(-1);
  OwnedBuffer u8(14);
  u8->SetInt64(255);
  EXPECT_TRUE(u8->IsEqual(*i8));  // -1 read as an unsigned byte
  EXPECT_TRUE(u8->IsGreaterOrEqual(*i8));
  EXPECT_FALSE(u8->IsNotEqual(*i8));
}

TEST_F(ErBufferIntegerTest, SampleTexts) {
  OwnedBuffer i32(1), i16(15), i8(13), i64(26, 8);
  EXPECT_STREQ(SampleOf(*i32, 0), "999999999");
  EXPECT_STREQ(SampleOf(*i32, 4), "9999");
  EXPECT_STREQ(SampleOf(*i32, 12), "999999999");
  EXPECT_STREQ(SampleOf(*i16, 5), "99999");
  EXPECT_STREQ(SampleOf(*i8, 0), "999");
  EXPECT_STREQ(SampleOf(*i64, 0), "999999999");
  OwnedBuffer b(19), bd(6);
  EXPECT_STREQ(SampleOf(*b, 2), "AB");
  EXPECT_STREQ(SampleOf(*b, 5), "ABC");
  EXPECT_STREQ(SampleOf(*bd, 0), "ABC");
  EXPECT_STREQ(SampleOf(*bd, -1), "");
  OwnedBuffer n(1);
  n->SetInt64(-12345);
  EXPECT_STREQ(FormatOf(*n, 3, 2, 0), "-12");
}

TEST_F(ErBufferIntegerTest, ResultTypes) {
  OwnedBuffer i16(15), i32(1), i64(26, 8), dbl(2), b(19);
  int width = 0;
  EXPECT_EQ(i16->GetResultType('/', *i32, width), 2);
  EXPECT_EQ(width, -1);
  EXPECT_EQ(i16->GetResultType('%', *i32, width), -2);
  // The right operand decides.
  EXPECT_EQ(i64->GetResultType('+', *i32, width), 1);
  EXPECT_EQ(i32->GetResultType('+', *i64, width), 26);
  EXPECT_EQ(i32->GetResultType('*', *dbl, width), 2);
  EXPECT_EQ(b->GetResultType('-', *i32, width), 1);
  EXPECT_EQ(b->GetResultType('/', *i32, width), 2);

  i32->SetInt64(7);
  OwnedBuffer two(1);
  two->SetInt64(2);
  OwnedBuffer quotient(i32->Combine('/', *two));
  ASSERT_NE(quotient.get(), nullptr);
  EXPECT_EQ(quotient->GetType(), 2);
  EXPECT_DOUBLE_EQ(quotient->GetDouble(), 3.5);
  b->SetBool(true);
  OwnedBuffer sum(b->Combine('+', *two));
  EXPECT_EQ(sum->GetType(), 1);
  EXPECT_EQ(sum->GetInt64(), 3);
}

TEST_F(ErBufferIntegerTest, TruthValues) {
  OwnedBuffer b(19), bd(6);
  b->SetText("Oui");
  EXPECT_TRUE(b->GetBool());
  EXPECT_STREQ(TextOf(*b), "Oui");
  b->SetText("peut-être");
  EXPECT_TRUE(b->GetBool());  // not a truth word: unchanged
  b->SetText("non");
  EXPECT_FALSE(b->GetBool());
  EXPECT_STREQ(TextOf(*b), "Non");
  EXPECT_TRUE(b->IsEmpty());
  bd->SetInt64(42);
  EXPECT_EQ(bd->GetInt64(), 1);

  const struct {
    bool a, b, less, greater, lessOrEqual, greaterOrEqual;
  } orders[] = {
      {false, false, false, false, true, true},
      {false, true, true, false, true, false},
      {true, false, false, true, false, true},
      {true, true, false, false, true, true},
  };
  for (int16_t type : {19, 6}) {
    for (const auto& o : orders) {
      OwnedBuffer x(type), y(type);
      x->SetBool(o.a);
      y->SetBool(o.b);
      EXPECT_EQ(x->IsLess(*y), o.less);
      EXPECT_EQ(x->IsGreater(*y), o.greater);
      EXPECT_EQ(x->IsLessOrEqual(*y), o.lessOrEqual);
      EXPECT_EQ(x->IsGreaterOrEqual(*y), o.greaterOrEqual);
      EXPECT_EQ(x->IsEqual(*y), o.a == o.b);
    }
  }
  // A four-byte truth value takes a one-byte one's byte as it is.
  const uint8_t five = 5;
  b->SetBytes(&five);
  bd->Assign(*b);
  EXPECT_EQ(bd->GetInt64(), 5);
  EXPECT_TRUE(bd->GetBool());
  OwnedBuffer n(1);
  n->SetInt64(9);
  bd->Assign(*n);
  EXPECT_EQ(bd->GetInt64(), 1);
}


// The field-text writer takes every value on an integer type's limits and
// refuses one past either, leaving the record as it was: no value is stored
// wrapped to the field's width. The import reads the same check.
TEST(IntegerFieldTextTest, EachTypeTakesItsLimitsAndRefusesOnePastThem) {
  const struct {
    int16_t type;
    int width;
    const char* min;
    const char* belowMin;
    const char* max;
    const char* aboveMax;
  } types[] = {
      {13, 1, "-128", "-129", "127", "128"},
      {14, 1, "0", "-1", "255", "256"},
      {15, 2, "-32768", "-32769", "32767", "32768"},
      {16, 2, "0", "-1", "65535", "65536"},
      {1, 4, "-2147483648", "-2147483649", "2147483647", "2147483648"},
      {22, 4, "-2147483648", "-2147483649", "2147483647", "2147483648"},
      {18, 4, "0", "-1", "4294967295", "4294967296"},
      {26, 8, "-9223372036854775808", "-9223372036854775809", "9223372036854775807", "9223372036854775808"},
      {27, 8, "0", "-1", "18446744073709551615", "18446744073709551616"},
  };
  for (const auto& t : types) {
    SCOPED_TRACE(t.type);
    const EFieldDesc field{t.type, 2, t.width, 0};
    std::vector<char> record(static_cast<size_t>(t.width) + 4, '\x5a');
    for (const char* taken : {t.min, t.max}) {
      SCOPED_TRACE(taken);
      EXPECT_TRUE(IntegerTextFits(t.type, taken));
      ASSERT_TRUE(WriteFieldText(field, record.data(), taken));
      EXPECT_STREQ(ReadFieldText(field, record.data()), taken);
    }
    const std::vector<char> before = record;
    for (const char* refused : {t.belowMin, t.aboveMax, "70000000000000000000000", "-70000000000000000000000"}) {
      SCOPED_TRACE(refused);
      EXPECT_FALSE(IntegerTextFits(t.type, refused));
      EXPECT_FALSE(WriteFieldText(field, record.data(), refused));
      EXPECT_EQ(record, before);
    }
  }
  // Read as the fields read a text: blanks left out, the leading digits,
  // "-0" no negative value, no digits 0.
  for (const char* fits : {" 6 5 5 3 5 ", "-0", "+65535", "12abc", "abc", ""}) EXPECT_TRUE(IntegerTextFits(16, fits)) << fits;
  for (const char* past : {" 6 5 5 3 6 ", "-1abc", "- 5", "70000"}) EXPECT_FALSE(IntegerTextFits(16, past)) << past;
  // Other types are not the check's to refuse.
  EXPECT_TRUE(IntegerTextFits(0, "70000"));
  EXPECT_TRUE(IntegerTextFits(2, "-1e400"));
}

}  // namespace
