// Locked REF merge fields of RTF documents: rewritten with their marker,
// bare markers wrapped in fields, every other byte copied.
#include <gtest/gtest.h>

#include <string>

#include "data/ErBuffer.h"
#include "data/ErFieldLocal.h"
#include "data/merge/RemplEngine.h"
#include "data/merge/RemplFieldAccess.h"
#include "data/merge/RtfFieldConverter.h"

namespace {

std::string RtfStr(const Chaine& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

std::string ToMarkers(const std::string& rtf) {
  return RtfStr(RemplEngine::ConvertRefFieldsToMarkers(Chaine(rtf.data(), static_cast<int>(rtf.size()))));
}

const std::string kOpen = "{\\field\\fldlock{\\*\\fldinst {REF $Zelk$ ";

std::string Field(const std::string& attributes, const std::string& result) {
  return kOpen + attributes + "}}{\\fldrslt {" + result + "}}}";
}

}  // namespace

// A whole document: only the locked merge field changes, its result now
// the marker; escapes, an unlocked field and binary data stay as written.
TEST(MergeRtfFields, DocumentCopiedByteForByte) {
  const std::string head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n\\pard\\plain Cher ";
  const std::string tail =
      ", \\'e9t\\'e9 \\u233?\\b1x\\b0  {\\field{\\*\\fldinst {REF $Zelk$ (VAR=\"Client.Ville\")}}{\\fldrslt "
      "{Lyon}}}\\bin3 {}}\\par\r\n\\\\ \\{ \\~}";
  const std::string document = head + Field("(VAR=\"Client.Nom\")(DESC=\"Nom du client\")", "ancien") + tail;
  const std::string expected = head + Field("(VAR=\"Client.Nom\")(DESC=\"Nom du client\")", "$\\{Client.Nom\\}") + tail;
  EXPECT_EQ(ToMarkers(document), expected);
  RtfFieldConverter converter(RtfFieldConverter::kMarker);
  EXPECT_TRUE(converter.Process(Chaine(document.data(), static_cast<int>(document.size()))));

  // merged in the RTF scan mode, the name goes inside the field's result
  RemplFieldAccess access;
  ErFieldLocal nom(0, 40, 0);
  nom.GetBuffer()->SetText("Dupont");
  access.RegisterField("Client", "Nom", nom);
  RemplEngine engine;
  engine.SetFieldAccess(&access);
  engine.ParseRtf(Chaine(expected.data(), static_cast<int>(expected.size())));
  EXPECT_EQ(RtfStr(engine.Merge()),
            head + Field("(VAR=\"Client.Nom\")(DESC=\"Nom du client\")", "Dupont") + tail);
}

TEST(MergeRtfFields, FieldsRewritten) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      // attribute names keep their case; VAR is found without regard to it
      {Field("(var=\"X\")", "r"), Field("(var=\"X\")", "$\\{X\\}")},
      // a quote in a value is written back doubled, and is one quote in the marker
      {Field("(VAR=\"a\"\"b\")", "r"), Field("(VAR=\"a\"\"b\")", "$\\{a\"b\\}")},
      // a later value replaces an earlier one, in the place of the first
      {Field("(VAR=\"a\")(desc=\"d\")(Var=\"b\")", "r"), Field("(VAR=\"b\")(desc=\"d\")", "$\\{b\\}")},
      // without VAR only the field's braces stay
      {"x" + Field("(DESC=\"d\")", "r") + "y", "x{}y"},
      {"x" + Field("(VAR=\"\")", "r") + "y", "x{}y"},
      // the marker alone, or "(VAR=" alone, makes a merge field
      {"{\\field\\fldlock{\\*\\fldinst {REF (VAR=\"X\")}}{\\fldrslt r}}", Field("(VAR=\"X\")", "$\\{X\\}")},
      {"{\\field\\fldlock{\\*\\fldinst {HYPERLINK \"x\"}}{\\fldrslt r}}",
       "{\\field\\fldlock{\\*\\fldinst {HYPERLINK \"x\"}}{\\fldrslt r}}"},
      // a field without the lock stays as it is
      {"{\\field{\\*\\fldinst {REF $Zelk$ (VAR=\"X\")}}{\\fldrslt r}}",
       "{\\field{\\*\\fldinst {REF $Zelk$ (VAR=\"X\")}}{\\fldrslt r}}"},
      // unbalanced text: what is read goes out
      {"a}b{\\field\\fldlock{\\*\\fldinst {REF $Zelk$ (VAR=\"X\")", "a}b{\\field\\fldlock{\\*\\fldinst {REF $Zelk$ (VAR=\"X\")"},
      {"ab\\", "ab\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToMarkers(c.in), c.out) << c.in;
}

// A bare marker and one already inside a field: two fields, one each.
TEST(MergeRtfFields, MarkersWrappedInFields) {
  const std::string inside = Field("(VAR=\"Client.Ville\")(DESC=\"Ville\")", "$\\{Client.Ville\\}");
  const std::string rtf = "{\\rtf1 a $\\{Client.Nom\\} b " + inside + " $\\{Soci\\'e9t\\'e9.Nom\\}\\par $\\{x\\par\\}}";
  const Chaine out = RemplEngine::ConvertMarkersToRefFields(Chaine(rtf.c_str()));
  EXPECT_EQ(RtfStr(out), "{\\rtf1 a " + Field("(VAR=\"Client.Nom\")", "$\\{Client.Nom\\}") + " b " + inside + " " +
                          Field("(VAR=\"Soci\\'e9t\\'e9.Nom\")", "$\\{Soci\\'e9t\\'e9.Nom\\}") +
                          "\\par $\\{x\\par\\}}");
  // converting again changes nothing
  EXPECT_EQ(RtfStr(RemplEngine::ConvertMarkersToRefFields(out)), RtfStr(out));
  // the wrapped names are those the merge finds
  RemplEngine engine;
  engine.ParseRtf(out);
  std::string names;
  for (int i = 0; i < engine.GetItemCount(); ++i)
    if (const auto* variable = dynamic_cast<const RemplEngine::Variable*>(&engine.GetItem(i)))
      names += RtfStr(variable->GetName()) + ";";
  EXPECT_EQ(names, "Client.Nom;Client.Ville;Soci\xE9t\xE9.Nom;");
  // a run of 64 characters without ".", ">" or "," is not wrapped
  const std::string longName = "$\\{" + std::string(64, 'n') + "\\}";
  EXPECT_EQ(RtfStr(RemplEngine::ConvertMarkersToRefFields(Chaine(longName.c_str()))), longName);
}

TEST(MergeRtfFields, DeepNestingCopiedAsItIs) {
  const std::string deep = std::string(RtfFieldConverter::kMaxDepth + 10, '{') + "x" +
                           std::string(RtfFieldConverter::kMaxDepth + 10, '}');
  RtfFieldConverter converter(RtfFieldConverter::kMarker);
  EXPECT_FALSE(converter.Process(Chaine(deep.c_str())));
  EXPECT_EQ(RtfStr(converter.GetOutput()), deep);
}
