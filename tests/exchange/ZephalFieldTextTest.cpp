#include "exchange/ZephalFieldText.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "base/ELoc.h"
#include "tests/exchange/ExchangeDocuments.h"

namespace zephal_field_text_test {

using namespace exchange_documents;

class ZephalFieldTextTest : public ExchangeTest {};

// The process in the French locale of the C library and of the program's
// formats, where ',' is the decimal mark and dates go day first.
class FrenchProcess {
 public:
  FrenchProcess() : m_format(ELoc::GetFormatLCID()) {
    m_active = setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
    ELoc::SetFormatLCID(0x040C);
  }
  ~FrenchProcess() {
    setlocale(LC_ALL, "C");
    ELoc::SetFormatLCID(m_format);
  }
  bool IsActive() const { return m_active; }

 private:
  uint32_t m_format;
  bool m_active = false;
};

TEST_F(ZephalFieldTextTest, EveryTypeHasOneTextThatReadsBackToItsBytes) {
  FrenchProcess french;
  Record r = FullClient("C1");
  r.Put<int16_t>("Qte", std::numeric_limits<int16_t>::min());
  struct Case {
    const char* field;
    int occurrence;
    const char* text;
  } cases[] = {
      {"Code", 0, "C1"},
      {"Libellé", 0, "Crème brûlée à 5 €"},
      {"Prix", 0, "1234.56"},
      {"Qte", 0, "-32768"},
      {"Actif", 0, "true"},
      {"Creation", 0, "2024-12-31"},
      {"Heure", 0, "23:59:59.99"},
      {"Modifie", 0, "2024-12-31T23:59:59.1234567Z"},
      {"Taux", 3, "22"},
      {"Iban", 0, "00FF103C"},
      {"Nombre", 0, "-9223372036854775808"},
      {"Ligne", 0, "ABCD"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(r.Text(c.field, c.occurrence), c.text) << c.field;
    Record back(m_clients);
    ZephalSetFieldText(r.Var(c.field), back.At(c.field, c.occurrence), c.text);
    const DVariable& v = r.Var(c.field);
    EXPECT_EQ(std::memcmp(back.At(c.field, c.occurrence), r.At(c.field, c.occurrence), v.GetSize()), 0) << c.field;
  }
  if (!french.IsActive()) GTEST_SKIP() << "no fr_FR.UTF-8 locale: the numbers were read in the C locale only";
}

TEST_F(ZephalFieldTextTest, NumbersKeepEveryBitAndTheirLimits) {
  Record r(m_clients), back(m_clients);
  const double values[] = {0.1, -0.0, 1e300, 5e-324, std::numeric_limits<double>::infinity(), 1.0 / 3};
  for (const double value : values) {
    r.Put("Prix", value);
    ZephalSetFieldText(r.Var("Prix"), back.At("Prix"), r.Text("Prix"));
    EXPECT_EQ(std::memcmp(back.At("Prix"), r.At("Prix"), 8), 0) << r.Text("Prix").GetString();
  }
  // The first and last instants the calendar writes, and beyond them the
  // ticks themselves.
  const int64_t stamps[] = {1, 3155378975999999999, -5, INT64_MAX};
  for (const int64_t ticks : stamps) {
    r.Put("Modifie", ticks);
    ZephalSetFieldText(r.Var("Modifie"), back.At("Modifie"), r.Text("Modifie"));
    EXPECT_EQ(back.Get<int64_t>("Modifie"), ticks) << r.Text("Modifie").GetString();
  }
  r.Put<int64_t>("Modifie", 1);
  EXPECT_STREQ(r.Text("Modifie"), "0001-01-01T00:00:00.0000001Z");
  r.Put<uint8_t>("Actif", 7);
  EXPECT_STREQ(r.Text("Actif"), "7");
}

TEST_F(ZephalFieldTextTest, TextsThatAreNoValueOfTheFieldLeaveItAsItWas) {
  Record r = FullClient("C1");
  struct Case {
    const char* field;
    const char* text;
  } cases[] = {
      {"Qte", "70000"},   {"Qte", "12abc"},        {"Qte", "1,5"},        {"Prix", "1,5"},
      {"Prix", "douze"},  {"Creation", "31/12/2024"}, {"Heure", "25h"},   {"Modifie", "2024-02-30T00:00:00Z"},
      {"Modifie", "2024-12-31T10:00:00"}, {"Iban", "0G"}, {"Iban", "ABC"}, {"Actif", "oui"},
      {"Nombre", "9223372036854775808"},
  };
  for (const Case& c : cases) {
    Record before = r;
    ZephalSetFieldText(r.Var(c.field), r.At(c.field), c.text);
    EXPECT_EQ(r.Bytes(), before.Bytes()) << c.field << " " << c.text;
  }
  // An empty text is the empty value; a text too long is cut to the field.
  ZephalSetFieldText(r.Var("Prix"), r.At("Prix"), "");
  EXPECT_TRUE(ZephalFieldIsEmpty(r.Var("Prix"), r.At("Prix")));
  ZephalSetFieldText(r.Var("Code"), r.At("Code"), "ABCDEFGHIJKLMNOP");
  EXPECT_STREQ(r.Text("Code"), "ABCDEFGHIJ");
  ZephalSetFieldText(r.Var("Ligne"), r.At("Ligne"), "WXYZUV");
  EXPECT_STREQ(r.Text("Ligne"), "WXYZ");
  ZephalSetFieldText(r.Var("Iban"), r.At("Iban"), "0102030405060708");
  EXPECT_STREQ(r.Text("Iban"), "010203040506");
}

TEST_F(ZephalFieldTextTest, AMemoTravelsAsItsText) {
  Record contact(m_contacts);
  const DVariable& note = contact.Var("Note");
  EXPECT_TRUE(ZephalFieldIsEmpty(note, contact.At("Note")));
  ZephalSetFieldText(note, contact.At("Note"), "Rappeler\r\nle lundi");
  EXPECT_FALSE(ZephalFieldIsEmpty(note, contact.At("Note")));
  EXPECT_STREQ(ZephalFieldText(note, contact.At("Note")), "Rappeler\r\nle lundi");
  ZephalSetFieldText(note, contact.At("Note"), "");
  EXPECT_TRUE(ZephalFieldIsEmpty(note, contact.At("Note")));
}

}  // namespace zephal_field_text_test
