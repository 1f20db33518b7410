#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/BlobData.h"
#include "base/Chaine.h"
#include "base/PTableau.h"

namespace {

std::string Str(const Chaine& s) { return std::string(s.GetString(), s.GetLength()); }

std::vector<std::string> Pieces(const PTableau<Chaine>& array) {
  std::vector<std::string> out;
  for (int i = 0; i < array.GetSize(); ++i) out.push_back(Str(array[i]));
  return out;
}

using Strings = std::vector<std::string>;

// Operations that give a new string leave the source as it was.
TEST(ChaineText, Parts) {
  struct Case { const char* text; std::function<Chaine(const Chaine&)> part; const char* expected; };
  const Case cases[] = {
      {"abc", [](const Chaine& s) { return s.Left(2); }, "ab"},
      {"abc", [](const Chaine& s) { return s.Left(9); }, "abc"},
      {"abc", [](const Chaine& s) { return s.Left(-1); }, ""},
      {"abc", [](const Chaine& s) { return s.Right(2); }, "bc"},
      {"abc", [](const Chaine& s) { return s.Right(0); }, ""},
      {"abc", [](const Chaine& s) { return s.MidFrom(1); }, "bc"},
      {"abc", [](const Chaine& s) { return s.MidFrom(3); }, ""},
      {"abc", [](const Chaine& s) { return s.MidFrom(-1); }, ""},
      {"abc", [](const Chaine& s) { return s.Mid(1, 9); }, "bc"},
      {"abc", [](const Chaine& s) { return s.Mid(-1, 2); }, ""},
      {"123abc", [](const Chaine& s) { return s.SpanIncluding("0123456789"); }, "123"},
      {"ab;c", [](const Chaine& s) { return s.SpanExcluding(";,"); }, "ab"},
      {"les (mots) ici", [](const Chaine& s) { return s.GetWordAt(5); }, "mots"},
      {"les (mots) ici", [](const Chaine& s) { return s.GetWordAt(4); }, ""},
      {"a.b.c", [](const Chaine& s) { return s.BeforeFirstChar('.'); }, "a"},
      {"abc", [](const Chaine& s) { return s.BeforeFirstChar('.'); }, "abc"},
      {"a::b", [](const Chaine& s) { return s.BeforeFirst("::"); }, "a"},
      {"a.b.c", [](const Chaine& s) { return s.AfterFirstChar('.'); }, "b.c"},
      {"abc", [](const Chaine& s) { return s.AfterFirst("::"); }, ""},
      {"a.b.c", [](const Chaine& s) { return s.BeforeLastChar('.'); }, "a.b"},
      {"abc", [](const Chaine& s) { return s.BeforeLastChar('.'); }, "abc"},
      {"a::b::c", [](const Chaine& s) { return s.BeforeLast("::"); }, "a::b"},
      {"abc", [](const Chaine& s) { return s.BeforeLast("::"); }, ""},
      {"a.b.c", [](const Chaine& s) { return s.AfterLastChar('.'); }, "c"},
      {"a::b::c", [](const Chaine& s) { return s.AfterLast("::"); }, "c"},
      {"axbXc", [](const Chaine& s) { return s.AfterLastCharNoCase('X'); }, "c"},
      {"axbXc", [](const Chaine& s) { return s.AfterLastCharNoCase('x', false); }, "bXc"},
      {"xabyABz", [](const Chaine& s) { return s.AfterLastNoCase("ab"); }, "z"},
      {"l0\r\nl1\r\nl2", [](const Chaine& s) { return s.GetLine(1); }, "l1"},
      {"l0\r\nl1\r\nl2", [](const Chaine& s) { return s.GetLine(2); }, "l2"},
      {"l0\r\nl1\r\nl2", [](const Chaine& s) { return s.GetLine(3); }, ""},
      {"a\nb\r\nc\n", [](const Chaine& s) { return s.ToCrLf(); }, "a\r\nb\r\nc\r\n"},
      {"a\r\nb\r", [](const Chaine& s) { return s.RemoveCr(); }, "a\nb"},
  };
  for (const Case& c : cases) {
    const Chaine s(c.text);
    EXPECT_EQ(Str(c.part(s)), c.expected) << "from \"" << c.text << "\"";
    EXPECT_STREQ(s, c.text);
  }
}

TEST(ChaineText, SplitAt) {
  Chaine left, right("inchangé");
  EXPECT_FALSE(Chaine("abc").SplitAtChar(';', left, right));
  EXPECT_STREQ(left, "abc");
  EXPECT_STREQ(right, "inchangé");
  EXPECT_TRUE(Chaine("clé=valeur=x").SplitAt("=", left, right));
  EXPECT_STREQ(left, "clé");
  EXPECT_STREQ(right, "valeur=x");
  Chaine self("a;b");
  EXPECT_TRUE(self.SplitAtChar(';', self, right));
  EXPECT_STREQ(self, "a");
  EXPECT_STREQ(right, "b");
}

TEST(ChaineText, Tokens) {
  struct Case { const char* text; std::function<Chaine(const Chaine&)> token; const char* expected; };
  const Case cases[] = {
      {"a;b;c", [](const Chaine& s) { return s.GetToken(';', 0); }, "a"},
      {"a;b;c", [](const Chaine& s) { return s.GetToken(';', 2); }, "c"},
      {"a;b;c", [](const Chaine& s) { return s.GetToken(';', 3); }, ""},
      {"a;b;c", [](const Chaine& s) { return s.GetToken(';', 1, true); }, "b;c"},
      {"a;b;c", [](const Chaine& s) { return s.GetToken(';', -1); }, ""},
      {"abc", [](const Chaine& s) { return s.GetToken(';', 0); }, "abc"},
      {"a;b;", [](const Chaine& s) { return s.GetToken(';', 2); }, ""},
      {"aXbxc", [](const Chaine& s) { return s.GetToken('x', 1, false, true); }, "b"},
      {"aXbxc", [](const Chaine& s) { return s.GetToken('x', 1); }, "c"},
      {"a::b::c", [](const Chaine& s) { return s.GetTokenStr("::", 1); }, "b"},
      {"a::b::c", [](const Chaine& s) { return s.GetTokenStr("::", 1, true); }, "b::c"},
      {"a AND b and c", [](const Chaine& s) { return s.GetTokenStr(" and ", 1, false, true); }, "b"},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(c.token(Chaine(c.text))), c.expected) << c.text;

  struct Count { const char* text; int tokens; int a; int aNoCase; int aa; };
  const Count counts[] = {
      {"", 0, 0, 0, 0},
      {"abc", 1, 1, 1, 0},
      {"a;b;", 3, 1, 1, 0},
      {"Aaaa", 1, 3, 4, 1},  // strings are counted without overlap
      {"aaaa", 1, 4, 4, 2},
  };
  for (const Count& c : counts) {
    const Chaine s(c.text);
    EXPECT_EQ(s.GetTokenCount(';'), c.tokens) << c.text;
    EXPECT_EQ(s.GetTokenCountStr(";"), c.tokens) << c.text;
    EXPECT_EQ(s.CountChar('a'), c.a) << c.text;
    EXPECT_EQ(s.CountChar('a', true), c.aNoCase) << c.text;
    EXPECT_EQ(s.CountStr("aa"), c.aa) << c.text;
  }
  EXPECT_EQ(Chaine("abc").CountStr(""), 0);
}

TEST(ChaineText, Enclosed) {
  struct Case { const char* text; std::function<Chaine(const Chaine&)> part; const char* expected; };
  const Case cases[] = {
      {"x(a(b)c)y(d)", [](const Chaine& s) { return s.GetEnclosed('(', ')', 1); }, "a(b)c"},
      {"x(a(b)c)y(d)", [](const Chaine& s) { return s.GetEnclosed('(', ')', 2); }, "d"},
      {"x(a(b)c)y(d)", [](const Chaine& s) { return s.GetEnclosed('(', ')', 0); }, "x"},
      {"x(a(b)c)y(d)", [](const Chaine& s) { return s.GetEnclosed('(', ')', 3); }, ""},
      {"abc", [](const Chaine& s) { return s.GetEnclosed('(', ')', 0); }, "abc"},
      {"x(a(b)", [](const Chaine& s) { return s.GetEnclosed('(', ')', 1); }, ""},   // not closed
      {"a)b(c)", [](const Chaine& s) { return s.GetEnclosed('(', ')', 1); }, "c"},  // stray closing
      {"()", [](const Chaine& s) { return s.GetEnclosed('(', ')', 1); }, ""},
      {"dit \"oui\" et \"non\"", [](const Chaine& s) { return s.GetEnclosed('"', '"', 2); }, "non"},
      {"a<<b<<c>>d>>e<<f>>", [](const Chaine& s) { return s.GetEnclosedStr("<<", ">>", 1); }, "b<<c>>d"},
      {"a<<b<<c>>d>>e<<f>>", [](const Chaine& s) { return s.GetEnclosedStr("<<", ">>", 2); }, "f"},
      {"x[b]gras[/B]", [](const Chaine& s) { return s.GetEnclosedStr("[B]", "[/B]", 1, true); }, "gras"},
      {"x[b]gras[/B]", [](const Chaine& s) { return s.GetEnclosedStr("[B]", "[/B]", 1); }, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(c.part(Chaine(c.text))), c.expected) << c.text;
}

TEST(ChaineText, TakingPartsOut) {
  struct Case { const char* text; std::function<Chaine(Chaine&)> take; const char* taken; const char* left; };
  const Case cases[] = {
      {"a;b;c", [](Chaine& s) { return s.ExtractToken(';', 0); }, "a", "b;c"},
      {"a;b;c", [](Chaine& s) { return s.ExtractToken(';', 1); }, "b", "a;c"},
      {"a;b;c", [](Chaine& s) { return s.ExtractToken(';', 2); }, "c", "a;b;"},
      {"a;b;c", [](Chaine& s) { return s.ExtractToken(';', 3); }, "", "a;b;c"},
      {"abc", [](Chaine& s) { return s.ExtractToken(';', 0); }, "abc", ""},
      {"a::b::c", [](Chaine& s) { return s.ExtractTokenStr("::", 1); }, "b", "a::c"},
      {"\rl1\r\r\nl2\n", [](Chaine& s) { return s.ExtractFirstLine(); }, "l1", "l2\n"},
      {"x(a(b)c)y(d)", [](Chaine& s) { return s.ExtractEnclosed('(', ')', 1); }, "a(b)c", "xy(d)"},
      {"x(a(b)c)y(d)", [](Chaine& s) { return s.ExtractEnclosed('(', ')', 0); }, "x", "(a(b)c)y(d)"},
      {"abc", [](Chaine& s) { return s.ExtractEnclosed('(', ')', 0); }, "abc", ""},
      {"x(a", [](Chaine& s) { return s.ExtractEnclosed('(', ')', 1); }, "", "x(a"},
      {"a{{b}}c", [](Chaine& s) { return s.ExtractEnclosedStr("{{", "}}", 1); }, "b", "ac"},
      {"a.b.c", [](Chaine& s) { return s.ExtractAfterLastChar('.'); }, "c", "a.b"},
      {"aXbxc", [](Chaine& s) { return s.ExtractAfterLastChar('X'); }, "bxc", "a"},
      {"aXbxc", [](Chaine& s) { return s.ExtractAfterLastChar('X', true); }, "c", "aXb"},
      {"abc", [](Chaine& s) { return s.ExtractAfterLastChar('.'); }, "abc", ""},
  };
  for (const Case& c : cases) {
    Chaine s(c.text);
    const Chaine shared(s);
    EXPECT_EQ(Str(c.take(s)), c.taken) << c.text;
    EXPECT_EQ(Str(s), c.left) << c.text;
    EXPECT_STREQ(shared, c.text);
  }
}

TEST(ChaineText, Searching) {
  struct Case { const char* text; std::function<int(const Chaine&)> find; int expected; };
  const Case cases[] = {
      {"abcb", [](const Chaine& s) { return s.FindChar('b'); }, 1},
      {"abcb", [](const Chaine& s) { return s.FindChar('b', 2); }, 3},
      {"abcb", [](const Chaine& s) { return s.FindChar('b', 4); }, -1},
      {"abcb", [](const Chaine& s) { return s.FindChar('\0'); }, 4},  // the NUL: the length
      {"abcb", [](const Chaine& s) { return s.FindChar('\0', 5); }, -1},
      {"abcb", [](const Chaine& s) { return s.FindChar('B', 0, true); }, 1},
      {"abcb", [](const Chaine& s) { return s.FindChar('B'); }, -1},
      {"abcb", [](const Chaine& s) { return s.ReverseFindChar('b'); }, 3},
      {"abcb", [](const Chaine& s) { return s.ReverseFindChar('b', 2); }, 1},
      {"abcb", [](const Chaine& s) { return s.ReverseFindChar('b', 99); }, 3},
      {"abcb", [](const Chaine& s) { return s.ReverseFindChar('z'); }, -1},
      {"abcabc", [](const Chaine& s) { return s.Find("bc"); }, 1},
      {"abcabc", [](const Chaine& s) { return s.Find("bc", 2); }, 4},
      {"abcabc", [](const Chaine& s) { return s.Find("bc", 5); }, -1},  // no room left
      {"abcabc", [](const Chaine& s) { return s.Find("BC", 0, true); }, 1},
      {"abcabc", [](const Chaine& s) { return s.Find(""); }, -1},
      {"abcabc", [](const Chaine& s) { return s.ReverseFind("bc"); }, 4},
      {"abcabc", [](const Chaine& s) { return s.ReverseFind("bc", 3); }, 1},
      {"abcabc", [](const Chaine& s) { return s.ReverseFind("bc", 5); }, 4},
      {"ab", [](const Chaine& s) { return s.ReverseFind("abc"); }, -1},
      {"ab;c,d", [](const Chaine& s) { return s.FindOneOf(",;"); }, 2},
      {"ab;c,d", [](const Chaine& s) { return s.FindOneOf(",;", 3); }, 4},
      {"abac", [](const Chaine& s) { return s.FindNotOneOf("ab"); }, 3},
      {"abc", [](const Chaine& s) { return s.FindNotOneOf("abc"); }, -1},
      {"a,b;c", [](const Chaine& s) { return s.ReverseFindOneOf(",;"); }, 3},
      {"a,b;c", [](const Chaine& s) { return s.ReverseFindOneOf(",;", 2); }, 1},
      {"\"a,b\",c", [](const Chaine& s) { return s.FindCharOutsideQuotes(','); }, 5},
      {"\"a\"\",b\",c", [](const Chaine& s) { return s.FindCharOutsideQuotes(','); }, 7},
      {"'x,y',z", [](const Chaine& s) { return s.FindCharOutsideQuotes(',', 0, '\''); }, 5},
      {"\"a,b", [](const Chaine& s) { return s.FindCharOutsideQuotes(','); }, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.find(Chaine(c.text)), c.expected) << c.text;

  EXPECT_TRUE(Chaine("123").ContainsOnly("0123456789"));
  EXPECT_FALSE(Chaine("12a").ContainsOnly("0123456789"));
  EXPECT_TRUE(Chaine().ContainsOnly("0"));
  EXPECT_TRUE(Chaine("abc").ContainsChar('c'));
  EXPECT_FALSE(Chaine("abc").ContainsChar('\0'));
  EXPECT_TRUE(Chaine("abcd").MatchAt(2, "cdx", 2));
  EXPECT_TRUE(Chaine("abcd").MatchAt(2, "CD", 2, true));
  EXPECT_FALSE(Chaine("abcd").MatchAt(2, "CD", 2));
  EXPECT_FALSE(Chaine("abcd").MatchAt(3, "dx", 2));
}

TEST(ChaineText, Replacing) {
  struct Case { const char* text; std::function<int(Chaine&)> replace; const char* expected; int result; };
  const Case cases[] = {
      // Equal lengths are overwritten in place and the scan goes on at the
      // next position, so a match may overlap what was just written.
      {"aaa", [](Chaine& s) { return s.Replace("aa", "ba"); }, "bba", 2},
      {"aaaa", [](Chaine& s) { return s.Replace("aa", "a"); }, "aa", 2},
      {"aAb", [](Chaine& s) { return s.Replace("a", "xy"); }, "xyAb", 1},
      {"aAb", [](Chaine& s) { return s.Replace("a", "xy", 0, true); }, "xyxyb", 2},
      {"aaaa", [](Chaine& s) { return s.Replace("a", "b", 2); }, "aabb", 2},
      {"abcab", [](Chaine& s) { return s.Replace("ab", ""); }, "c", 2},
      {"abc", [](Chaine& s) { return s.Replace("", "x"); }, "abc", 0},
      {"abc", [](Chaine& s) { return s.Replace("ab", "ab"); }, "abc", 0},
      {"abc", [](Chaine& s) { return s.Replace("z", "yy"); }, "abc", 0},
      {"abcb", [](Chaine& s) { return s.ReplaceFirst("b", "XX"); }, "aXXcb", 1},
      {"abcb", [](Chaine& s) { return s.ReplaceFirst("z", "XX"); }, "abcb", -1},
      {"banana", [](Chaine& s) { return s.ReplaceChar('a', 'o'); }, "bonono", 3},
      {"bAnana", [](Chaine& s) { return s.ReplaceCharNoCase('a', 'o'); }, "bonono", 3},
      {"banana", [](Chaine& s) { return s.ReplaceChar('a', 'o', 2); }, "banono", 2},
      {"banana", [](Chaine& s) { return s.ReplaceFirstChar('a', 'o', 2); }, "banona", 3},
      {"banana", [](Chaine& s) { return s.ReplaceFirstChar('z', 'o'); }, "banana", -1},
      {"banana", [](Chaine& s) { return s.RemoveAll("an"); }, "ba", 2},
      {"banana", [](Chaine& s) { return s.Remove("AN"); }, "banana", 0},
      {"banana", [](Chaine& s) { return s.RemoveAll("AN", 0, true); }, "ba", 2},
  };
  for (const Case& c : cases) {
    Chaine s(c.text);
    const Chaine shared(s);
    EXPECT_EQ(c.replace(s), c.result) << c.text;
    EXPECT_EQ(Str(s), c.expected) << c.text;
    EXPECT_STREQ(shared, c.text);
  }
  Chaine self("abab");
  self.Replace(self.Left(2), self);
  EXPECT_STREQ(self, "abababab");
}

TEST(ChaineText, Rewriting) {
  struct Case { const char* text; std::function<void(Chaine&)> rewrite; const char* expected; };
  const Case cases[] = {
      {"banana", [](Chaine& s) { s.RemoveChar('a'); }, "bnn"},
      {"banana", [](Chaine& s) { s.RemoveChars("an"); }, "b"},
      {"banana", [](Chaine& s) { s.KeepChars("an"); }, "anana"},
      {"a-b_c 9é", [](Chaine& s) { s.KeepAlphaNum(); }, "abc9"},
      {"0012", [](Chaine& s) { s.TrimLeftChar('0'); }, "12"},
      {"ab  ", [](Chaine& s) { s.TrimRightChar(' '); }, "ab"},
      {"\t a", [](Chaine& s) { s.TrimLeftChars(" \t"); }, "a"},
      {"ok!.!", [](Chaine& s) { s.TrimRightChars(".!"); }, "ok"},
      {"...", [](Chaine& s) { s.TrimLeftChars("."); }, ""},
      {"a   b  c", [](Chaine& s) { s.CollapseChar(' '); }, "a b c"},
      {"a'b", [](Chaine& s) { s.Quote('\''); }, "'a''b'"},
      {"", [](Chaine& s) { s.Quote('"'); }, "\"\""},
      {"'a''b'", [](Chaine& s) { s.Unquote('\''); }, "a'b"},
      {"''", [](Chaine& s) { s.Unquote('\''); }, ""},
      {"a''b", [](Chaine& s) { s.Unquote('\''); }, "a'b"},
      {"''''", [](Chaine& s) { s.Unquote('\''); }, "'"},  // a quoted quote
      {"\"x\"", [](Chaine& s) { s.Unquote(); }, "x"},
      {"jean-PIERRE dupont", [](Chaine& s) { s.CapitalizeWords(" -"); }, "Jean-Pierre Dupont"},
      {"éLODIE", [](Chaine& s) { s.CapitalizeWords(" "); }, "Élodie"},
      {"- jean pierre", [](Chaine& s) { s.CapitalizeWords("-"); }, "- Jean pierre"},
      {"école ÿ í", [](Chaine& s) { s.MakeUpper(); }, "ÉCOLE ÿ í"},
      {"ÉCOLE Ð Í", [](Chaine& s) { s.MakeLower(); }, "école Ð í"},
      {"abc", [](Chaine& s) { s.MakeReverse(); }, "cba"},
      {"Élève", [](Chaine& s) { s.RemoveAccents(); }, "Eleve"},
      {"Ça ñ æ ß Œ ÿ Þ", [](Chaine& s) { s.RemoveAccents(); }, "Ca n a ß Œ ÿ Þ"},
      {"Œuvre", [](Chaine& s) { s.ToAscii7(); }, " uvre"},
      {"Élève €", [](Chaine& s) { s.ToAscii7(); }, "Eleve  "},
      {"a;b;c", [](Chaine& s) { s.InsertToken(';', 1, "X"); }, "a;X;b;c"},
      {"a;b;c", [](Chaine& s) { s.InsertToken(';', 0, "X"); }, "X;a;b;c"},
      {"a;b;c", [](Chaine& s) { s.InsertToken(';', 5, "X"); }, "a;b;c;X"},
      {"", [](Chaine& s) { s.InsertToken(';', 2, "X"); }, "X"},
      {"a, b", [](Chaine& s) { s.InsertTokenStr(", ", 1, "X"); }, "a, X, b"},
      {"", [](Chaine& s) { s.AppendWithSeparator(';', "b"); }, "b"},
      {"a", [](Chaine& s) { s.AppendWithSeparator(';', "b"); }, "a;b"},
      {"a", [](Chaine& s) { s.AppendWithSeparatorStr(", ", "b"); }, "a, b"},
      {"l0\r\nl1", [](Chaine& s) { s.InsertLine(1, "X"); }, "l0\r\nX\r\nl1"},
      {"l0\r\nl1", [](Chaine& s) { s.InsertLine(0, "X"); }, "X\r\nl0\r\nl1"},
      {"l0\r\nl1", [](Chaine& s) { s.InsertLine(5, "X"); }, "l0\r\nl1\r\nX"},
      {"", [](Chaine& s) { s.InsertLine(3, "X"); }, "X"},
  };
  for (const Case& c : cases) {
    Chaine s(c.text);
    const Chaine shared(s);
    c.rewrite(s);
    EXPECT_EQ(Str(s), c.expected) << "from \"" << c.text << "\"";
    EXPECT_STREQ(shared, c.text);
  }
}

TEST(ChaineText, WordWrap) {
  struct Case { int width; const char* text; const char* expected; };
  const Case cases[] = {
      {5, "abcdefghijkl", "abcde\r\nfghij\r\nkl\r\n"},
      {10, "le petit chat dort", "le petit\r\nchat dort\r\n"},
      {3, "ab cd", "ab\r\ncd\r\n"},
      {5, "ab\r\ncd\n", "ab\r\ncd\r\n"},
      {4, "", ""},
      {0, "abc def", "abc def"},
      {-1, "abc def", "abc def"},
  };
  for (const Case& c : cases) {
    Chaine s(c.text);
    s.WordWrap(c.width);
    EXPECT_EQ(Str(s), c.expected) << c.width << " \"" << c.text << "\"";
  }
}

TEST(ChaineText, Splitting) {
  EXPECT_EQ(Pieces(Chaine().SplitChar(';')), Strings{});
  EXPECT_EQ(Pieces(Chaine().Split(";")), Strings{""});
  EXPECT_EQ(Pieces(Chaine("abc").SplitChar(';')), Strings{"abc"});
  EXPECT_EQ(Pieces(Chaine("a;b;").SplitChar(';')), (Strings{"a", "b", ""}));
  EXPECT_EQ(Pieces(Chaine("aXbxc").SplitChar('x', true)), (Strings{"a", "b", "c"}));
  EXPECT_EQ(Pieces(Chaine("a;;b").Split(";")), (Strings{"a", "", "b"}));
  EXPECT_EQ(Pieces(Chaine("a; b; c").Split("; ")), (Strings{"a", "b", "c"}));
  EXPECT_EQ(Pieces(Chaine("a\r\n\rb\r\r\nc\r").SplitLines()), (Strings{"a\r", "b", "c\r"}));
  EXPECT_EQ(Pieces(Chaine("a, b,,c ").SplitOnAny(" ,")), (Strings{"a", "b", "c"}));
  EXPECT_EQ(Pieces(Chaine("abcdefgh").SplitFixed(3)), (Strings{"abc", "def", "gh"}));
  EXPECT_EQ(Pieces(Chaine().SplitFixed(3)), Strings{});

  struct Case { const char* text; std::vector<int> widths; Strings pieces; int taken; };
  const Case cases[] = {
      {"abcdefgh", {2, 3, 0, 4}, {"ab", "cde", "fgh"}, 8},
      {"abcdefgh", {2, 3}, {"ab", "cde"}, 5},
      {"abc", {2, 5, 1}, {"ab", "c", ""}, 3},
  };
  for (const Case& c : cases) {
    PTableau<int> widths;
    for (int w : c.widths) widths.Add(w);
    PTableau<Chaine> pieces;
    pieces.Add("déjà là");
    Chaine s(c.text);
    EXPECT_EQ(s.SplitWidths(widths, pieces), c.taken) << c.text;
    Strings expected{"déjà là"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(Pieces(pieces), expected);
    PTableau<Chaine> again;
    EXPECT_EQ(s.ExtractWidths(widths, again), c.taken);
    EXPECT_EQ(Str(s), std::string(c.text).substr(c.taken));
  }
}

TEST(ChaineText, FixedFields) {
  struct Case { const char* text; int size; char fill; bool field; std::string expected; };
  const Case cases[] = {
      {"abc", 6, ' ', false, "abc   "},  // blank-padded, no NUL
      {"abc", 6, 0, false, std::string("abc\0\0\0", 6)},
      {"abcdef", 4, 0, false, std::string("abc\0", 4)},
      {"abcd", 4, ' ', false, "abc "},
      {"abcdef", 4, 0, true, "abcd"},
      {"ab", 4, 0, true, std::string("ab\0\0", 4)},
  };
  for (const Case& c : cases) {
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    if (c.field) Chaine(c.text).CopyToField(buffer, c.size, c.fill);
    else Chaine(c.text).CopyToBuffer(buffer, c.size, c.fill);
    EXPECT_EQ(std::string(buffer, c.size), c.expected) << c.text << " in " << c.size;
    EXPECT_EQ(buffer[c.size], '#');
  }

  BlobData blob;
  Chaine("mémo").CopyToBlob(blob);
  EXPECT_EQ(blob.GetLength(), 4u);
  EXPECT_TRUE(blob.IsModified());
  EXPECT_STREQ(Chaine(blob), "mémo");
}

TEST(ChaineText, CodePages) {
  struct Case { const char* text; int codePage; std::string expected; };
  const Case cases[] = {
      {"éÇ", 850, "\x82\x80"},
      {"éÇ", 437, "\x82\x80"},
      {"éà", 1250, "\xE9 "},   // 1250 has é, not à
      {"aé", 65001, "a\xC3"},   // cut to the same length
      {"Ÿ", 28591, " "},
  };
  for (const Case& c : cases) {
    Chaine s(c.text);
    EXPECT_TRUE(s.ConvertToCodePage(c.codePage)) << c.codePage;
    EXPECT_EQ(Str(s), c.expected) << c.codePage;
  }
  Chaine unknown("é");
  EXPECT_FALSE(unknown.ConvertToCodePage(12345));
  EXPECT_STREQ(unknown, "é");

  Chaine oem("Où est-ce ? Ça coûte 5 €");
  oem.AnsiToOem();
  EXPECT_EQ(Str(oem), "O\x97 est-ce ? \x80" "a co\x96te 5 ?");
  oem.OemToAnsi();
  EXPECT_STREQ(oem, "Où est-ce ? Ça coûte 5 ?");
}

TEST(ChaineText, SingleBytesAndMasks) {
  EXPECT_EQ(ToUpperChar('é'), 'É');
  EXPECT_EQ(ToUpperChar('í'), 'í');
  EXPECT_EQ(ToLowerChar('Í'), 'í');
  EXPECT_TRUE(EqualChars('é', 'É', true));
  EXPECT_FALSE(EqualChars('é', 'É', false));
  EXPECT_EQ(RemoveAccentChar('ç'), 'c');
  char buffer[] = "abc\0déf";
  EXPECT_EQ(MakeUpperBuffer(buffer), 3);
  EXPECT_STREQ(buffer, "ABC");
  EXPECT_STREQ(buffer + 4, "déf");
  MakeLowerBuffer(buffer, 2);
  EXPECT_STREQ(buffer, "abC");
  RemoveAccentsBuffer(buffer + 4);
  EXPECT_STREQ(buffer + 4, "def");

  struct Case { const char* mask; const char* value; char fill; bool right; const char* expected; };
  const Case cases[] = {
      {"___-___", "123456", ' ', false, "123-456"},
      {"__/__/____", "0107", '_', false, "01/07/____"},
      {"\\___", "12", '0', false, "_12"},
      {"____", "12", '0', true, "0012"},
      {"__", "1234", ' ', false, "12"},
      {"__", "1234", ' ', true, "34"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(ApplyMask(c.mask, c.value, c.fill, c.right), c.expected) << c.mask;
}

TEST(ChaineText, AttachDataAndLineEnd) {
  ChaineData* block = ChaineData::Allocate(4);
  std::memcpy(block->data(), "abc", 4);
  Chaine s("old");
  s.AttachData(block);
  EXPECT_STREQ(s, "abc");
  EXPECT_EQ(s.GetRefCount(), 1);
  EXPECT_STREQ(Chaine::CrLf(), "\r\n");
}

}  // namespace
