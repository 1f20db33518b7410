#include <gtest/gtest.h>

#include <string>

#include "base/Chaine.h"
#include "base/PTableau.h"

namespace {

PTableau<Chaine> List(std::initializer_list<const char*> elements) {
  PTableau<Chaine> list;
  for (const char* e : elements) list.Add(e);
  return list;
}

std::string Bytes(const Chaine& s) { return std::string(s.GetString(), s.GetLength()); }

TEST(ChaineJoin, Joins) {
  struct Case { PTableau<Chaine> list; const char* byChar; const char* byText; const char* quoted; };
  const Case cases[] = {
      {List({"a", "b", "c"}), "a;b;c", "a, b, c", "'a';'b';'c'"},
      {List({}), "", "", ""},
      {List({"seul"}), "seul", "seul", "'seul'"},
      {List({"a'b", "c"}), "a'b;c", "a'b, c", "'a''b';'c'"},
      {List({"", ""}), ";", ", ", "'';''"},
  };
  for (const Case& c : cases) {
    Chaine s("ancien");
    EXPECT_STREQ(s.Join(';', c.list), c.byChar);
    EXPECT_STREQ(s.Join(", ", c.list), c.byText);
    EXPECT_STREQ(s.JoinQuoted(';', c.list, '\''), c.quoted);
    EXPECT_EQ(Bytes(s.JoinQuoted(Chaine(";"), c.list, '\'')), c.quoted);
  }
  const PTableau<Chaine> list = List({"a'b"});
  Chaine s;
  s.JoinQuoted(';', list, '\'');
  EXPECT_STREQ(list[0], "a'b");  // the elements stay as they were
}

TEST(ChaineJoin, MacConversion) {
  struct Case { std::string mac; std::string ansi; };
  // Each line converts both ways.
  const Case both[] = {
      {"\x8E\x80", "éÄ"},
      {"caf\x8E cr\x8F" "me br\x9E" "l\x8E" "e", "café crème brûlée"},
      {"\xCE\xCF \xC7\xC8 \xD2\xD3 \xD4\xD5 \xC9 \xD0\xD1", "Œœ «» “” ‘’ … –—"},
      {"\xDB \xD9\xD8 \xA7\xA4", "¤ Ÿÿ ß§"},
      {"\xEC\x95", "Ïï"},
      {"\xDC\xDD\xBD\xDA", "\x89\x8B\x99\x9B"},
      {"x\ny", "x\r\ny"},
  };
  for (const Case& c : both) {
    Chaine ansi(c.mac.data(), static_cast<int>(c.mac.size()));
    EXPECT_EQ(Bytes(ansi.MacToAnsi()), c.ansi) << c.ansi;
    Chaine mac(c.ansi.data(), static_cast<int>(c.ansi.size()));
    EXPECT_EQ(Bytes(mac.AnsiToMac()), c.mac) << c.ansi;
  }

  // One way only: what the other side has no letter for.
  const Case fromMac[] = {
      {"x\r\ny", "x\r\ny"},
      {"\xAA\xAD\xB0\xB2\xB3\xB6\xF5", "/~V#<oi"},
      {"\xB7\xB8\xB9\xBA\xC3\xC5\xC6\xD7\xDE\xDF\xE4\xF0\xF9\xFA\xFB\xFD\xFE\xFF", std::string(18, ' ')},
  };
  for (const Case& c : fromMac) {
    Chaine s(c.mac.data(), static_cast<int>(c.mac.size()));
    EXPECT_EQ(Bytes(s.MacToAnsi()), c.ansi) << c.ansi;
  }
  const Case toMac[] = {
      {"x\ny", "x\r\ny"},
      {"E S i A A E z | - 2 3 1 A x Y y", "€ Š \x8D Ž \x8F \x90 ž ¦ \xAD ² ³ ¹ Ð × Ý ý"},
      {"         ", "\x81\x9A\x9D¼½¾Þðþ"},
  };
  for (const Case& c : toMac) {
    Chaine s(c.ansi.data(), static_cast<int>(c.ansi.size()));
    EXPECT_EQ(Bytes(s.AnsiToMac()), c.mac) << c.mac;
  }
}

TEST(ChaineJoin, MacRoundTrips) {
  // Every Windows-1252 byte that has a Mac letter comes back unchanged.
  const std::string lossy = "\x80\x81\x8A\x8D\x8E\x8F\x90\x9A\x9D\x9E\xA6\xAD\xB2\xB3\xB9\xBC\xBD\xBE\xD0\xD7\xDD\xDE\xF0\xFD\xFE\r";
  std::string all;
  for (int c = 1; c < 256; ++c)
    if (lossy.find(static_cast<char>(c)) == std::string::npos) all += static_cast<char>(c);
  Chaine s(all.data(), static_cast<int>(all.size()));
  const Chaine shared(s);
  s.AnsiToMac();
  EXPECT_EQ(Bytes(shared), all);  // a copy is never written through
  s.MacToAnsi();
  std::string expected = all;
  expected.insert(expected.find('\n'), 1, '\r');
  EXPECT_EQ(Bytes(s), expected);
}

}  // namespace
