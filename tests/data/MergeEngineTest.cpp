// The merge engine: templates cut into items in each mode, the variables'
// options and escaping, the unknown-variable rules, and values read at
// merge time.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "base/ELoc.h"
#include "data/ErBuffer.h"
#include "data/ErFieldLocal.h"
#include "data/merge/RemplEngine.h"
#include "data/merge/RemplFieldAccess.h"

namespace {

std::string EngineStr(const Chaine& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

// An access that knows a few names and their values, gives no handle for
// any other, and keeps the flags each variable asked with.
class SpyAccess : public VFieldAccess {
 public:
  struct Handle : FieldDescriptor {
    Chaine name;
  };
  std::map<std::string, std::string> values;
  std::set<std::string> rich;
  mutable std::map<std::string, int> flags;
  mutable int live = 0;

  FieldDescriptor* Lookup(const Chaine& name) const override {
    if (!values.count(EngineStr(name))) return nullptr;
    auto* handle = new Handle;
    handle->name = name;
    ++live;
    return handle;
  }
  void Release(FieldDescriptor* handle) const override {
    --live;
    delete handle;
  }
  Chaine GetText(const FieldDescriptor* handle, RemplMergeState&, int f) const override {
    const std::string name = EngineStr(static_cast<const Handle*>(handle)->name);
    flags[name] = f;
    return Chaine(values.at(name).c_str());
  }
  bool IsRich(const FieldDescriptor* handle) const override {
    return rich.count(EngineStr(static_cast<const Handle*>(handle)->name)) != 0;
  }
};

std::string MergeWith(const VFieldAccess& access, const char* text, int mode, int flags = 0) {
  RemplEngine engine(mode, flags);
  engine.SetFieldAccess(&access);
  EXPECT_TRUE(engine.ParseTemplate(Chaine(text)));
  EXPECT_EQ(EngineStr(engine.TemplateText()), text);
  return EngineStr(engine.Merge());
}

// The kinds of the items: "T" a literal, "V" a variable, with its name.
std::string Items(const RemplEngine& engine) {
  std::string out;
  for (int i = 0; i < engine.GetItemCount(); ++i) {
    const auto* variable = dynamic_cast<const RemplEngine::Variable*>(&engine.GetItem(i));
    out += variable ? "V(" + EngineStr(variable->GetName()) + ")" : "T(" + EngineStr(engine.GetItem(i).GetSource()) + ")";
  }
  return out;
}

}  // namespace

TEST(MergeEngine, TemplatesCutIntoItems) {
  const struct {
    int mode;
    const char* text;
    const char* items;
  } cases[] = {
      {RemplEngine::kModeText, "Cher ${Client.Nom},", "T(Cher )V(Client.Nom)T(,)"},
      {RemplEngine::kModeText, "${A}${B}", "V(A)V(B)T()"},
      {RemplEngine::kModeText, "${A", "T(${A)"},
      {RemplEngine::kModeText, "${A,T:3}\n${B\n}", "V(A)T(\n)V(B\n)T()"},
      {RemplEngine::kModeHtml, "<p>${Cl&eacute;}</p>", "T(<p>)V(Cl\xE9)T(</p>)"},
      {RemplEngine::kModeRtf, "a$\\{Client.Nom\\}b", "T(a)V(Client.Nom)T(b)"},
      // CR and LF are skipped while the opening is read, and taken out of the name
      {RemplEngine::kModeRtf, "$\\\r\n{Client.\r\nNom\\}", "V(Client.Nom)T()"},
      // a paragraph mark leaves the opening literal; the search goes on after it
      {RemplEngine::kModeRtf, "$\\{Client\\par .Nom\\}", "T($\\{Client\\par .Nom\\})"},
      {RemplEngine::kModeRtf, "$\\{A\\}$\\{B", "V(A)T($\\{B)"},
      {RemplEngine::kModeRtf, "${A}", "T(${A})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RemplEngine engine(c.mode, 0);
    ASSERT_TRUE(engine.ParseTemplate(Chaine(c.text)));
    EXPECT_EQ(Items(engine), c.items);
    EXPECT_EQ(EngineStr(engine.TemplateText()), c.text);
  }
  RemplEngine engine;
  EXPECT_FALSE(engine.IsComposite());
  EXPECT_EQ(EngineStr(engine.Merge()), "");
  engine.ParseText(Chaine("${A}"));
  EXPECT_TRUE(engine.IsComposite());  // the variable and the empty literal
}

// Runs of characters without ".", ">" or "," in an RTF marker: 300 in a
// row stay literal, 200 between dots make a variable.
TEST(MergeEngine, RtfMarkerRuns) {
  const std::string longName(300, 'x');
  std::string dotted = longName;
  dotted[199] = '.';
  auto startsWithVariable = [](const std::string& name) {
    RemplEngine engine;
    engine.ParseRtf(Chaine(("$\\{" + name + "\\}").c_str()));
    const auto* variable = dynamic_cast<const RemplEngine::Variable*>(&engine.GetItem(0));
    EXPECT_EQ(EngineStr(engine.TemplateText()), "$\\{" + name + "\\}");
    return variable && EngineStr(variable->GetName()) == name;
  };
  EXPECT_FALSE(startsWithVariable(longName));
  EXPECT_TRUE(startsWithVariable(dotted));
  EXPECT_TRUE(startsWithVariable(std::string(RemplEngine::kMaxMarkerRun - 1, 'y')));
  EXPECT_FALSE(startsWithVariable(std::string(RemplEngine::kMaxMarkerRun, 'y')));
}

TEST(MergeEngine, VariableOptions) {
  SpyAccess access;
  access.values = {{"N", "12"}, {"L", "ABCDE"}, {"D", "12,5"}, {"W", "abc"}};
  const Chaine separator(ELoc::GetDisplayDecimalSeparator(), 1);
  const struct {
    const char* text;
    std::string merged;
  } cases[] = {
      {"${N,T:5,A:D}", "   12"},
      {"${N,T:5,A:C,*}", "*12**"},
      {"${N, T : 5 , A : D }", "   12"},  // keys and values are trimmed
      {"${L,T:3}", "ABC"},
      {"${N,T:0}", ""},
      {"${D,P:2}", "12" + EngineStr(separator) + "50"},
      {"${D,P:0}", "12"},
      {"${D,P:1}", "12" + EngineStr(separator) + "5"},
      {"${W,P:2}", "abc"},
      {"${N,a:D,T:4}", "12  "},   // lower-case key: no alignment
      {"${N,TT:5}", "12"},         // two-letter key: no width
      {"${N,T}", "12"},            // no ":": nothing
      {"${N,T:99999,A:D}", std::string(RemplEngine::kMaxWidth - 2, ' ') + "12"},
  };
  for (const auto& c : cases) EXPECT_EQ(MergeWith(access, c.text, RemplEngine::kModeText), c.merged) << c.text;
  // S and L set the grouping and regional flags that the access is handed
  MergeWith(access, "${N,S:0}${L,L:1}${W,S:1,L:0}", RemplEngine::kModeText,
            RemplEngine::kFlagNoGrouping | RemplEngine::kFlagRegional);
  EXPECT_EQ(access.flags["N"], RemplEngine::kFlagNoGrouping | RemplEngine::kFlagRegional);
  EXPECT_EQ(access.flags["L"], RemplEngine::kFlagNoGrouping | RemplEngine::kFlagRegional);
  EXPECT_EQ(access.flags["W"], 0);
  // widths pad plain text only: RTF and HTML values are escaped instead
  EXPECT_EQ(MergeWith(access, "${N,T:5}", RemplEngine::kModeHtml), "12");
  EXPECT_EQ(access.live, 0);  // every handle given back
}

TEST(MergeEngine, HtmlValuesAndRawMarker) {
  SpyAccess access;
  access.values = {{"A", "a<b \xE9\tc\r\nd\x80\x01'"}, {"R", "<!--html--><b>x</b>"}, {"P", "<!--html--><i>y</i>"}};
  access.rich = {"R"};
  EXPECT_EQ(MergeWith(access, "${A}", RemplEngine::kModeHtml), "a&lt;b &eacute; c<BR>d&#128;&#1;&#39;");
  EXPECT_EQ(MergeWith(access, "[${R}]", RemplEngine::kModeHtml), "[<b>x</b>]");
  // only a field marked rich gives ready-made HTML; any other is text
  EXPECT_EQ(MergeWith(access, "${P}", RemplEngine::kModeHtml), "&lt;!--html--&gt;&lt;i&gt;y&lt;/i&gt;");
  EXPECT_EQ(MergeWith(access, "${R}", RemplEngine::kModeText), "<!--html--><b>x</b>");
  EXPECT_EQ(MergeWith(access, "$\\{A\\}", RemplEngine::kModeRtf), "a<b \\'e9\\tab c\\par d\\'80\x01'");
}

TEST(MergeEngine, HtmlEntities) {
  EXPECT_EQ(EngineStr(Chaine("&quot;&amp;&lt;&gt;&nbsp;&yuml;&Eacute;").DecodeHtmlEntities()), "\"&<>\xA0\xFF\xC9");
  const struct {
    const char* html;
    const char* text;
  } cases[] = {
      {"&#233;&#65;", "\xE9" "A"},
      {"&#8364;&#338;", "\x80\x8C"},       // Windows-1252 bytes of code points past 255
      {"&#20013;x", "?x"},                  // none in the code page
      {"&#99999999999;x", "x"},             // too long a number: dropped
      {"&oelig;&OElig;", "oeOE"},
      {"&bogus;a&EACUTE;b", "ab"},          // unknown names, and names compare with case
      {"a &amp", "a &"},                    // the last entity runs to the end
      {"&#;&;", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EngineStr(Chaine(c.html).DecodeHtmlEntities()), c.text) << c.html;
  // every byte that has a name comes back from it
  for (int c = 1; c < 256; ++c) {
    const Chaine one(static_cast<char>(c), 1);
    if (c == '\t' || c == '\r' || c == '\n') continue;
    EXPECT_EQ(EngineStr(one.EncodeHtml().DecodeHtmlEntities()), EngineStr(one)) << c;
  }
}

// Without a handle the variable shows "Variable inconnue :" and its name,
// untouched; with the record access a name that designates nothing merges
// to an empty text, padded like any value.
TEST(MergeEngine, UnknownVariables) {
  SpyAccess spy;
  EXPECT_EQ(MergeWith(spy, "${<b>,T:10}", RemplEngine::kModeHtml), "Variable inconnue :<b>");
  EXPECT_EQ(MergeWith(spy, "${X,T:10,P:2}", RemplEngine::kModeText), "Variable inconnue :X");
  RemplEngine unbound;
  unbound.ParseText(Chaine("${X}"));
  EXPECT_EQ(EngineStr(unbound.Merge()), "Variable inconnue :X");
  RemplFieldAccess access;
  EXPECT_EQ(MergeWith(access, "[${Inconnu,T:4}]", RemplEngine::kModeText), "[    ]");
  EXPECT_EQ(MergeWith(access, "[${}]", RemplEngine::kModeText), "[]");
}

TEST(MergeEngine, EmptyValuesWithFlagTwoAndValuesReadAtMerge) {
  RemplFieldAccess access;
  ErField* date = access.RegisterField("Piece", "Date", ErFieldLocal(4, 4, 0));
  ErField* total = access.RegisterField("Piece", "Total", ErFieldLocal(2, 8, 0));
  ASSERT_TRUE(date && total);
  EXPECT_EQ(MergeWith(access, "[${Date}${Piece.Total}]", RemplEngine::kModeText, RemplEngine::kOptionZeroAsNothing),
            "[]");
  EXPECT_NE(MergeWith(access, "[${Piece.Total}]", RemplEngine::kModeText), "[]");
  RemplEngine engine;
  engine.SetFieldAccess(&access);
  engine.ParseText(Chaine("${Piece.Total,P:0}"));
  total->GetBuffer()->SetDouble(12);
  EXPECT_EQ(EngineStr(engine.Merge()), "12");
  total->GetBuffer()->SetDouble(345);
  EXPECT_EQ(EngineStr(engine.Merge()), "345");
}

TEST(MergeEngine, BoundedTemplatesAndOutput) {
  RemplFieldAccess access;
  std::string many;
  for (int i = 0; i < RemplEngine::kMaxVariables; ++i) many += "${A}";
  RemplEngine engine;
  engine.SetFieldAccess(&access);
  EXPECT_TRUE(engine.ParseText(Chaine(many.c_str())));
  EXPECT_FALSE(engine.ParseText(Chaine((many + "${A}").c_str())));
  EXPECT_EQ(engine.GetItemCount(), 0);  // nothing kept
  engine.ParseText(Chaine("abc${A}def"));
  RemplMergeState state;
  Chaine out("x");
  EXPECT_FALSE(engine.Merge(state, out, 5));
  EXPECT_EQ(EngineStr(out), "x");  // as it was
  EXPECT_TRUE(engine.Merge(state, out, 7));
  EXPECT_EQ(EngineStr(out), "xabcdef");
}
