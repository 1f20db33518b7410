#include <gtest/gtest.h>

#include <cstring>

#include "BufferTesting.h"
#include "base/BlobData.h"
#include "data/ErBufferBlob.h"

namespace {

class ErBufferBlobTest : public FrenchBuffers {};

const BlobData& HolderOf(const OwnedBuffer& buffer) { return *static_cast<BlobData*>(buffer->GetDataPtr()); }

TEST_F(ErBufferBlobTest, ValuesWrittenReadBack) {
  OwnedBuffer blob(32);
  blob->SetInt64(-5);
  EXPECT_EQ(HolderOf(blob).GetLength(), 8u);
  EXPECT_EQ(blob->GetInt64(), -5);
  blob->SetDouble(2.5);
  EXPECT_EQ(blob->GetDouble(), 2.5);
  blob->SetChar('x');
  EXPECT_EQ(HolderOf(blob).GetLength(), 1u);
  EXPECT_EQ(blob->GetInt8(), 'x');
  EXPECT_EQ(blob->GetInt16(), 0);  // one byte is too short for two
  blob->SetBool(true);
  EXPECT_TRUE(blob->GetBool());
  blob->SetDate(sDate(14, 7, 2021));
  EXPECT_EQ(blob->GetDate(), sDate(14, 7, 2021));
  blob->SetTime(sTime(8, 30, 0));
  EXPECT_EQ(blob->GetTime(), sTime(8, 30, 0));
  EDecimal64 decimal;
  decimal.SetDouble(-1.25);
  blob->SetDecimal64(decimal);
  EXPECT_EQ(blob->GetDecimal64(), decimal);
  static_cast<ErBufferBlob&>(*blob).SetInt32(70000);
  EXPECT_EQ(static_cast<ErBufferBlob&>(*blob).GetInt32(), 70000);
  blob->SetText("abc");
  EXPECT_EQ(HolderOf(blob).GetLength(), 4u);
  EXPECT_STREQ(TextOf(*blob), "abc");
  EXPECT_TRUE(HolderOf(blob).IsModified());
  EXPECT_FALSE(blob->IsEmpty());
  blob->Clear();
  EXPECT_TRUE(blob->IsEmpty());
  EXPECT_EQ(blob->GetInt64(), 0);
  EXPECT_STREQ(TextOf(*blob), "");
}

TEST_F(ErBufferBlobTest, TextBlob) {
  OwnedBuffer text(33, -1, 1);
  text->SetText("abc");
  EXPECT_EQ(HolderOf(text).GetLength(), 4u);
  EXPECT_EQ(std::memcmp(HolderOf(text).GetData(), "ABC", 4), 0);
  EXPECT_STREQ(TextOf(*text), "ABC");
  EXPECT_FALSE(text->IsEmpty());
  text->SetMax();
  EXPECT_EQ(std::memcmp(HolderOf(text).GetData(), "\xFF\xFF\xFF", 4), 0);
  text->Clear();
  EXPECT_EQ(HolderOf(text).GetLength(), 0u);
  EXPECT_TRUE(text->IsEmpty());
  text->SetMax();  // an empty blob stays empty
  EXPECT_EQ(HolderOf(text).GetLength(), 0u);
  EXPECT_EQ(text->GetInt64(), 0);
  EXPECT_TRUE(text->GetDate().IsEmpty());

  text->SetInt64(42);
  EXPECT_EQ(text->GetInt64(), 42);
  text->SetDouble(12.5);
  EXPECT_STREQ(TextOf(*text), "12.50");
  EXPECT_DOUBLE_EQ(text->GetDouble(), 12.5);
  text->SetBool(false);
  EXPECT_STREQ(TextOf(*text), "NON");  // upper-cased by the flag
  text->SetDate(sDate(14, 7, 2021));
  EXPECT_EQ(text->GetDate(), sDate(14, 7, 2021));

  Chaine memo;
  text->GetSampleText(memo, 0, -1, 0);
  EXPECT_STREQ(memo, "Champ mémo\\nde texte.");
}

TEST_F(ErBufferBlobTest, TextBlobWithTextFields) {
  OwnedBuffer blob(33), zstring(0, 10);
  blob->SetText("AB");
  zstring->SetText("CD");
  OwnedBuffer both(blob->Combine('+', *zstring));
  ASSERT_NE(both.get(), nullptr);
  EXPECT_EQ(both->GetType(), 0);
  EXPECT_EQ(both->GetWidth(), 5);
  EXPECT_STREQ(TextOf(*both), "ABCD");
  blob->Add(*zstring);
  EXPECT_STREQ(TextOf(*blob), "ABCD");
  zstring->Assign(*blob);
  EXPECT_TRUE(blob->IsEqual(*zstring));
  EXPECT_TRUE(zstring->IsEqual(*blob));
  zstring->SetText("ABCE");
  EXPECT_TRUE(blob->IsLess(*zstring));
  // A text field into a text blob, and back.
  OwnedBuffer other(33);
  other->Assign(*zstring);
  EXPECT_STREQ(TextOf(*other), "ABCE");
}

TEST_F(ErBufferBlobTest, CopiesKeepTheLowFlagBits) {
  OwnedBuffer a(33), b(33);
  a->SetText("memo");
  static_cast<BlobData*>(a->GetDataPtr())->m_flagsLength |= 0x03;
  b->CopyFrom(*a);
  EXPECT_EQ(HolderOf(b).GetLength(), 5u);
  EXPECT_EQ(HolderOf(b).m_flagsLength & BlobData::kFlags, 0x03u);
  EXPECT_TRUE(HolderOf(b).IsModified());
  EXPECT_STREQ(TextOf(*b), "memo");

  BlobData picture;
  picture.SetData("\x89PNG", 4);
  picture.m_flagsLength |= 0x03;
  OwnedBuffer image(35);
  image->SetImage(picture);
  EXPECT_EQ(HolderOf(image).GetLength(), 4u);
  EXPECT_EQ(HolderOf(image).m_flagsLength & BlobData::kFlags, 0x03u);
  EXPECT_FALSE(image->IsEmpty());
  BlobData out;
  image->GetImage(out);
  EXPECT_EQ(out.GetLength(), 4u);
  EXPECT_EQ(out.m_flagsLength & BlobData::kFlags, 0x03u);
  // A picture takes pictures only.
  OwnedBuffer sound(36);
  sound->Assign(*image);
  EXPECT_TRUE(sound->IsEmpty());
  OwnedBuffer second(35);
  second->Assign(*image);
  EXPECT_EQ(HolderOf(second).GetLength(), 4u);
  image->SetText("texte");
  EXPECT_TRUE(image->IsEmpty());
  EXPECT_FALSE(second->IsEqual(*second));
  Chaine sample;
  second->GetSampleText(sample, 0, -1, 0);
  EXPECT_STREQ(sample, "Champ Image.");
  sound->GetSampleText(sample, 0, -1, 0);
  EXPECT_STREQ(sample, "XX");
  int width = 0;
  EXPECT_EQ(second->GetResultType('+', *second, width), -2);
}

TEST_F(ErBufferBlobTest, HoldersCopiedWhole) {
  OwnedBuffer blob(32);
  blob->SetText("abc");
  BlobData copy;
  blob->GetBytes(&copy);
  EXPECT_EQ(copy.GetLength(), 4u);
  EXPECT_EQ(copy.GetData(), HolderOf(blob).GetData());  // the block is shared
  OwnedBuffer other(32);
  other->SetBytes(&copy);
  EXPECT_STREQ(TextOf(*other), "abc");
  // A plain blob takes any field's bytes.
  OwnedBuffer n(1);
  n->SetInt64(7);
  other->Assign(*n);
  EXPECT_EQ(HolderOf(other).GetLength(), 4u);
  EXPECT_EQ(other->GetInt64(), 7);
}

}  // namespace

namespace {

const char kHeader[] = "\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman Arial;}}\\f0\\fs20 ";

TEST_F(ErBufferBlobTest, RichTextStoresADocumentAndSpeaksPlainText) {
  OwnedBuffer rich(34, -1, 1);
  rich->SetText("hello");
  const Chaine expected = Chaine("{\\rtf1") + kHeader + "hello\\par }";
  const BlobData& holder = HolderOf(rich);
  ASSERT_EQ(holder.GetLength(), static_cast<uint32_t>(expected.GetLength() + 1));
  EXPECT_EQ(std::memcmp(holder.GetData(), expected.GetString(), expected.GetLength() + 1), 0);
  EXPECT_STREQ(TextOf(*rich), "hello");  // never upper-cased
  EXPECT_FALSE(rich->IsEmpty());

  rich->SetText("");
  EXPECT_EQ(holder.GetLength(), 86u);  // 85 characters and the zero byte
  EXPECT_FALSE(rich->IsEmpty());
  rich->Clear();
  EXPECT_TRUE(rich->IsEmpty());

  rich->SetInt64(42);
  EXPECT_EQ(rich->GetInt64(), 42);
  Chaine sample;
  rich->GetSampleText(sample, 0, -1, 0);
  EXPECT_STREQ(sample, "Champ mémo\\nde texte enrichi.");
}

TEST_F(ErBufferBlobTest, RichTextWithOtherFields) {
  OwnedBuffer rich(34), text(0, 20);
  rich->SetText("Bonjour");
  text->Assign(*rich);
  EXPECT_STREQ(TextOf(*text), "Bonjour");
  text->SetText(" et adieu");
  OwnedBuffer both(rich->Combine('+', *text));
  ASSERT_NE(both.get(), nullptr);
  EXPECT_EQ(both->GetType(), 34);
  EXPECT_EQ(both->GetWidth(), 8);
  EXPECT_STREQ(TextOf(*both), "Bonjour et adieu");
  EXPECT_TRUE(both->IsGreater(*rich));
  OwnedBuffer copy(34);
  copy->Assign(*text);
  EXPECT_STREQ(TextOf(*copy), " et adieu");
  EXPECT_TRUE(copy->IsEqual(*text));

  // Any field gives and takes a document through its text.
  BlobData document;
  OwnedBuffer n(1);
  n->SetInt64(17);
  n->GetRichText(document);
  EXPECT_TRUE(Chaine(document).StartsWith("{\\rtf1"));
  OwnedBuffer target(0, 10);
  target->SetRichText(document);
  EXPECT_STREQ(TextOf(*target), "17");
}

}  // namespace
