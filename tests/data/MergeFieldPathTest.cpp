// The merge field tree: tables and links registered from the dictionary,
// the look-up of paths and bare names, and the variables text.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "data/ErBuffer.h"
#include "data/ErFieldLocal.h"
#include "data/merge/RemplEngine.h"
#include "data/merge/RemplFieldAccess.h"
#include "tests/data/RecordDictionary.h"

namespace {

std::string PathStr(const Chaine& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

std::string MergePath(const RemplFieldAccess& access, const char* text) {
  RemplEngine engine;
  engine.SetFieldAccess(&access);
  engine.ParseText(Chaine(text));
  return PathStr(engine.Merge());
}

// The groups of a tree, depth first: "path{name=value,...}".
std::string DumpPath(const RemplFieldPath& path) {
  std::string out;
  std::function<void(const RemplFieldNode&, const std::string&)> walk = [&](const RemplFieldNode& node,
                                                                            const std::string& prefix) {
    out += prefix + PathStr(node.name) + "{";
    for (const auto& field : node.fields)
      out += PathStr(field->GetFieldName()) + "=" + PathStr(field->GetBuffer()->GetText()) + ";";
    out += "}";
    for (const auto& child : node.children) walk(*child, prefix + PathStr(node.name) + ">");
  };
  for (const auto& root : path.GetRoots()) walk(*root, "");
  return out;
}

ErFieldLocal LocalText(const char* name, const char* value) {
  ErFieldLocal field(0, 64, 0);
  field.SetFieldName(name);
  field.GetBuffer()->SetText(value);
  return field;
}

class MergeFieldPath : public RecordDictionary {};

}  // namespace

TEST_F(MergeFieldPath, TablesAndLinksShowTheirBuffersAtMerge) {
  RemplFieldAccess access;
  RemplFieldPath& path = access.GetPath();
  uint8_t famille[16] = {};
  ASSERT_TRUE(path.AddTable(m_article, m_record));
  ASSERT_TRUE(path.AddLink(m_article, 508, famille));
  EXPECT_FALSE(path.AddLink(m_article, 501, famille));  // a variable, no link
  EXPECT_FALSE(path.AddLink(m_article, 999, famille));
  EXPECT_EQ(path.FindNode("Article>Code"), nullptr);
  ASSERT_NE(path.FindNode("Article>ToFamille"), nullptr);
  // repeated variables are named with brackets
  EXPECT_NE(path.FindField("Article.Stock[1]"), nullptr);

  RemplEngine engine;
  engine.SetFieldAccess(&access);
  engine.ParseText(Chaine("${Article.Code}/${Article>ToFamille.Code}/${Article>ToFamille.Rayon}"));
  Put<int32_t>(0, 7);
  int32_t code = 40;
  std::memcpy(famille, &code, 4);
  EXPECT_EQ(PathStr(engine.Merge()), "7/40/0");
  // the next record read into the same buffers
  Put<int32_t>(0, 8);
  code = 41;
  std::memcpy(famille, &code, 4);
  EXPECT_EQ(PathStr(engine.Merge()), "8/41/0");

  // registered again: one group, now the last root, its child gone
  path.AddField("Autre.Nom", LocalText("Nom", "x"));
  path.AddTable(m_article, m_record);
  ASSERT_EQ(path.GetRoots().size(), 2u);
  EXPECT_EQ(PathStr(path.GetRoots()[1]->name), "Article");
  EXPECT_EQ(path.FindNode("Article>ToFamille"), nullptr);
  // a child registered under a root keeps the root
  path.AddLink(m_article, 508, famille);
  EXPECT_EQ(path.GetRoots()[1]->children.size(), 1u);
  EXPECT_EQ(path.GetRoots()[1]->fields.size(), path.FindNode("Article")->fields.size());
}

TEST_F(MergeFieldPath, PathsAndBareNames) {
  RemplFieldAccess access;
  RemplFieldPath& path = access.GetPath();
  path.AddField("Piece.Nom", LocalText("Nom", "piece"));
  path.AddField("Piece.Total.HT", LocalText("Total.HT", "12"));
  path.AddField("Client.Nom", LocalText("Nom", "client"));
  path.AddField("Client.Ville", LocalText("Ville", "Lyon"));
  path.AddField("Client>Famille.Nom", LocalText("Nom", "famille"));
  path.AddField("Client>Famille.Taux", LocalText("Taux", "5"));
  path.AddField("Piece.Nom", LocalText("Nom", "second"));  // appended: the first still wins
  EXPECT_EQ(MergePath(access, "${Nom}|${Ville}|${Taux}|${Piece.Total.HT}|${Client>Famille.Nom}|${client.Nom}"),
            "piece|Lyon||12|famille|");
  access.SetCurrentGroup("Client>Famille");
  EXPECT_EQ(MergePath(access, "${Nom}|${Ville}|${Taux}"), "famille|Lyon|5");
  access.SetCurrentGroup("Absent");
  EXPECT_EQ(MergePath(access, "${Nom}"), "piece");
  uint8_t flag = 9;
  EXPECT_NE(path.FindFieldAndFlag("Client.Ville", flag), nullptr);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(path.FindFieldAndFlag("Client.Rien", flag), nullptr);
  // a local variable and a rich mark belong to the group they were given
  access.AddVariable("Systeme", "Date", "31/12/2026");
  access.MarkRich("Client", "Ville");
  bool rich = false;
  access.Find("Systeme.Date", &rich);
  EXPECT_FALSE(rich);
  access.Find("Client.Ville", &rich);
  EXPECT_TRUE(rich);
  EXPECT_EQ(MergePath(access, "${Systeme.Date}"), "31/12/2026");
}

TEST_F(MergeFieldPath, VariablesWrittenAndReadBack) {
  RemplFieldPath path;
  path.AddField("Client.Nom", LocalText("Nom", "Andr\xE9 \"Dédé\""));
  path.AddField("Client.Ville", LocalText("Ville", ""));
  path.AddField("Client>Famille.Libell\xE9", LocalText("Libell\xE9", "\xC9t\xE9"));
  path.AddField("Societe.Nom", LocalText("Nom", "Caf\xE9"));
  const Chaine written = path.WriteVariables();
  EXPECT_EQ(PathStr(written),
            "[Client]\r\nNom=Andr\xE9 \"Dédé\"\r\nVille=\r\n\r\n"
            "[Client>Famille]\r\nLibell\xE9=\xC9t\xE9\r\n\r\n"
            "[Societe]\r\nNom=Caf\xE9\r\n\r\n");
  RemplFieldPath read;
  ASSERT_TRUE(read.ReadVariables(written));
  EXPECT_EQ(DumpPath(read), DumpPath(path));

  // values cut at "=", not trimmed; names trimmed; lines without "=" and
  // text outside sections skipped; a heading ends a section
  RemplFieldPath more;
  ASSERT_TRUE(more.ReadVariables(Chaine("avant=1\n[A>B]\n  Nom = x=y\r\nrien\nVide=\n\tTab\t=\ta\tb\n"
                                         "   [C] Z=1\nW=2\n[]\n[D\nE=3\n")));
  EXPECT_EQ(DumpPath(more), "A{}A>B{Nom= x;Vide=;Tab= a b;}C{Z=1;W=2;}");
  // an existing field takes the value
  ASSERT_TRUE(more.ReadVariables(Chaine("[C]\nZ=9\n")));
  EXPECT_EQ(PathStr(more.FindField("C.Z")->GetBuffer()->GetText()), "9");
  EXPECT_EQ(more.FindNode("C")->fields.size(), 2u);
}

TEST_F(MergeFieldPath, VariablesTextBounds) {
  auto line = [](int length) { return "[A]\nX=" + std::string(static_cast<size_t>(length - 2), 'v') + "\n"; };
  std::string deep = "[A";
  for (int i = 1; i < RemplFieldPath::kMaxVariablesDepth; ++i) deep += ">A";
  std::string groups;
  for (int i = 0; i < RemplFieldPath::kMaxVariablesGroups; ++i) groups += "[G" + std::to_string(i) + "]\n";
  const struct {
    std::string text;
    bool read;
  } cases[] = {
      {line(RemplFieldPath::kMaxVariablesLine), true},
      {line(RemplFieldPath::kMaxVariablesLine + 1), false},
      {deep + "]\n", true},
      {deep + ">A]\n", false},
      {groups, true},
      {groups + "[X]\n", false},
      {std::string(RemplFieldPath::kMaxVariablesText + 1, ' '), false},
  };
  for (const auto& c : cases) {
    RemplFieldPath path;
    path.AddField("Client.Nom", LocalText("Nom", "garde"));
    EXPECT_EQ(path.ReadVariables(Chaine(c.text.data(), static_cast<int>(c.text.size()))), c.read)
        << c.text.substr(0, 40);
    if (!c.read) {
      EXPECT_EQ(DumpPath(path), "Client{Nom=garde;}");  // nothing changed
    }
  }
  RemplFieldPath path;
  EXPECT_FALSE(path.ReadVariablesFile(Chaine("/nonexistent/ZelkVars.ini")));
  EXPECT_FALSE(path.ReadVariablesFile(Chaine("/dev/zero")));
}
