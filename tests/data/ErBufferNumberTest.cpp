#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "BufferTesting.h"
#include "framework/ketrine/DicoLimits.h"

namespace {

class ErBufferNumberTest : public FrenchBuffers {};

TEST_F(ErBufferNumberTest, DisplayTextInTheFrenchLocale) {
  const struct {
    int16_t type;
    double value;
    int length, decimals, options;
    const char* text;
  } cases[] = {
      {2, 1234567.891, 0, 2, 0, "1 234 567,89"},
      {2, -1234.5, 0, 1, 1, "-1234,5"},
      {2, -123456.0, 0, 0, 0, "-123 456"},
      {2, 0.0, 0, -1, 0, "0,00"},
      {20, 1234.5, 0, 2, 0, "1 234,50"},
      {20, 1234.5, 0, 2, 1, "1234,50"},
      {12, 1234.5, 7, 2, 0, "1 234,5"},
      {23, 12345678.0, 0, 2, 0, "12 345 678,0"},  // cut to 12
      // Values beyond what the field shows in full keep their integer
      // digits, without groups, then in exponent form.
      {2, 2e14, 0, 2, 0, "200000000000000"},
      {2, -2e11, 0, 2, 0, "-200000000000,0"},
      {23, 2e8, 0, 2, 0, "200 000 000"},
      {2, 1e20, 0, 2, 0, "1,E20"},
      // Without groups: the decimals left out where only the integer fits,
      // cut to the length, no separator without decimals, and the same
      // exponent form past the field.
      {2, 12345.67, 6, 2, 1, "12345"},
      {2, 1234.5678, 6, 3, 1, "1234,5"},
      {2, 1234.0, 0, 0, 1, "1234"},
      {2, 1e20, 0, 2, 1, "1,E20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.value);
    OwnedBuffer buffer(c.type);
    buffer->SetDouble(c.value);
    EXPECT_STREQ(FormatOf(*buffer, c.length, c.decimals, c.options), c.text);
  }
}

TEST_F(ErBufferNumberTest, SampleTexts) {
  OwnedBuffer dbl(2), dec32(12), cur(29, 8), flt(23);
  EXPECT_STREQ(SampleOf(*dbl, 0, 2), "999999999999,99");
  EXPECT_STREQ(SampleOf(*dec32, 5, 2), "99,99");
  EXPECT_STREQ(SampleOf(*dec32, 2, 3), "9,");
  EXPECT_STREQ(SampleOf(*dec32, 40, 2), "999999999,99");
  EXPECT_STREQ(SampleOf(*flt, 0, -1), "999999,99");
  EXPECT_STREQ(SampleOf(*cur, 0, 2), "999999999999,99");
  // The amount in words: whole, or its first characters.
  const Chaine words = SampleOf(*flt, 0, 2, 4);
  EXPECT_GT(words.GetLength(), 20);
  EXPECT_EQ(SampleOf(*flt, 20, 2, 4), words.Left(20));
  EXPECT_STREQ(SampleOf(*cur, 0, 2, 4), "999999999999,99");
  OwnedBuffer amount(2);
  amount->SetDouble(999.99);
  EXPECT_EQ(FormatOf(*amount, 0, 2, 4), words);
  EXPECT_EQ(FormatOf(*amount, 20, 2, 4), words.Left(20));
}

TEST_F(ErBufferNumberTest, CanonicalTexts) {
  const struct {
    int16_t type;
    const char* in;
    const char* out;
  } cases[] = {
      {2, "1 234,5", "1234.5"},
      {23, "0.25", "0.25"},
      {12, "12.456", "12.45"},  // two decimals, cut
      {12, "-0,5", "-0.50"},
      {20, "1234,5", "1234.50"},
      {29, "12,5", "12.5000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    OwnedBuffer buffer(c.type, 8);
    buffer->SetText(c.in);
    EXPECT_STREQ(TextOf(*buffer), c.out);
  }
}

TEST_F(ErBufferNumberTest, ConversionsBetweenKinds) {
  OwnedBuffer dec32(12);
  dec32->SetText("12.456");
  EXPECT_EQ(dec32->GetInt64(), 12);
  EXPECT_EQ(dec32->GetDecimal64().GetCount(), 124560000);
  EXPECT_DOUBLE_EQ(dec32->GetDouble(), 12.456);

  OwnedBuffer dec64(20), cur(29, 8), dbl(2), flt(23), i32(1);
  dec64->Assign(*dec32);
  EXPECT_EQ(dec64->GetDecimal64().GetCount(), 124560000);
  cur->Assign(*dec64);
  EXPECT_EQ(cur->GetCurrency().GetCount(), 124560);
  EXPECT_EQ(cur->GetDecimal32().GetCount(), 12456);
  EXPECT_EQ(cur->GetInt64(), 12);
  dbl->Assign(*cur);
  EXPECT_DOUBLE_EQ(dbl->GetDouble(), 12.456);
  flt->Assign(*dbl);
  EXPECT_FLOAT_EQ(flt->GetFloat(), 12.456f);
  i32->Assign(*flt);
  EXPECT_EQ(i32->GetInt64(), 12);

  // Integers enter the fixed-point kinds at their scale.
  dec32->SetInt64(-7);
  EXPECT_EQ(dec32->GetDecimal32().GetCount(), -7000);
  dec64->SetInt64(4294967297LL);  // low 32 bits
  EXPECT_EQ(dec64->GetDecimal64().GetCount(), 10000000);
  cur->SetInt64(3);
  EXPECT_EQ(cur->GetCurrency().GetCount(), 30000);
  dbl->SetDouble(-2.75);
  EXPECT_EQ(dbl->GetInt64(), -2);
  EXPECT_STREQ(TextOf(*dbl), "-2.75");
}

TEST_F(ErBufferNumberTest, LimitsHoldNegativeValues) {
  OwnedBuffer dbl(2), flt(23), low(2), lowFloat(23);
  dbl->SetDouble(-5.0);
  low->SetMin();
  EXPECT_EQ(low->GetDouble(), -DBL_MAX);
  EXPECT_TRUE(low->IsLess(*dbl));
  flt->SetDouble(-5.0);
  lowFloat->SetMin();
  EXPECT_EQ(lowFloat->GetFloat(), -FLT_MAX);
  EXPECT_TRUE(lowFloat->IsLess(*flt));
  low->SetMax();
  EXPECT_EQ(low->GetDouble(), DBL_MAX);

  OwnedBuffer dec64(20), dec32(12), cur(29, 8);
  dec64->SetMin();
  EXPECT_EQ(dec64->GetDecimal64().GetCount(), DICO_MIN_DECIMAL64);
  dec64->SetMax();
  EXPECT_EQ(dec64->GetDecimal64().GetCount(), DICO_MAX_DECIMAL64);
  dec32->SetMin();
  EXPECT_EQ(dec32->GetDecimal32().GetCount(), DICO_MIN_DECIMAL32);
  cur->SetMin();
  EXPECT_EQ(cur->GetCurrency(), ECurrency::Min());
  cur->Clear();
  EXPECT_TRUE(cur->IsEmpty());
}

TEST_F(ErBufferNumberTest, ArithmeticAndComparison) {
  OwnedBuffer a(12), b(12);
  a->SetText("10");
  b->SetText("4");
  a->Add(*b);
  EXPECT_STREQ(TextOf(*a), "14.00");
  a->Multiply(*b);
  EXPECT_STREQ(TextOf(*a), "56.00");
  a->Divide(*b);
  EXPECT_STREQ(TextOf(*a), "14.00");
  b->Clear();
  a->Divide(*b);  // a zero divisor gives 0
  EXPECT_TRUE(a->IsEmpty());

  OwnedBuffer x(2), y(2);
  x->SetDouble(1.0);
  y->SetDouble(0.0);
  x->Divide(*y);
  EXPECT_TRUE(std::isinf(x->GetDouble()));

  OwnedBuffer cur(29, 8), dec(20);
  cur->SetText("2.5");
  dec->SetText("2.5");
  EXPECT_TRUE(cur->IsEqual(*dec));
  dec->SetText("2.50001");
  EXPECT_TRUE(cur->IsLess(*dec) == false);  // read as a currency: 2.5000
  EXPECT_TRUE(dec->IsGreater(*cur));

  int width = 0;
  OwnedBuffer flt(23), i32(1);
  EXPECT_EQ(a->GetResultType('+', *flt, width), 2);
  EXPECT_EQ(a->GetResultType('+', *i32, width), 20);
  EXPECT_EQ(width, -1);
  EXPECT_EQ(cur->GetResultType('%', *i32, width), -2);
  a->SetText("1.5");
  OwnedBuffer sum(a->Combine('+', *i32));
  ASSERT_NE(sum.get(), nullptr);
  EXPECT_EQ(sum->GetType(), 20);
  EXPECT_STREQ(TextOf(*sum), "1.50");
}

TEST_F(ErBufferNumberTest, CurrencyFormat) {
  OwnedBuffer cur(29, 8);
  cur->SetText("1234.5");
  EXPECT_STREQ(FormatOf(*cur, 10, 2, 0), Chaine(ECurrency("1234.5").Format(2, 10, ',')));
  cur->Clear();
  EXPECT_STREQ(FormatOf(*cur, 10, 2, 0), "");
}

}  // namespace
