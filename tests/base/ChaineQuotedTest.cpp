// Quoted parts of texts: counting, cutting and splitting outside them, and
// the network share behind a path, read from a fixture mount table.
#include <gtest/gtest.h>

#include <string>

#include "base/Chaine.h"
#include "base/PTableau.h"

namespace {

std::string QuotedStr(const Chaine& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

const Chaine kAttributes("REF $Zelk$ (VAR=\"Client(Nom\")(DESC=\"Le \"\"nom\"\" (court)\")");

}  // namespace

TEST(ChaineQuoted, CountsOutsideQuotes) {
  EXPECT_EQ(Chaine().CountFields('(', '"'), 0);
  EXPECT_EQ(Chaine("(VAR=\"a(b\")").CountFields('(', '"'), 2);
  EXPECT_EQ(kAttributes.CountCharOutsideQuotes('(', '"'), 2);
  EXPECT_EQ(Chaine("x").CountFields(';', '"'), 1);
  EXPECT_EQ(Chaine("aXa\"x\"ax").CountCharOutsideQuotes('x', '"', true), 2);
  EXPECT_EQ(Chaine("aaaa\"aa\"").CountTextOutsideQuotes("aa", '"'), 3);  // overlapping
  EXPECT_EQ(Chaine("$zelk$ \"$Zelk$\"").CountTextOutsideQuotes("$ZELK$", '"', true), 1);
}

TEST(ChaineQuoted, Groups) {
  const struct {
    int n;
    const char* group;
  } cases[] = {
      {0, "REF $Zelk$ "},
      {1, "VAR=\"Client(Nom\""},
      {2, "DESC=\"Le \"\"nom\"\" (court)\""},
      {3, ""},
      {-1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedStr(kAttributes.GetGroup('(', ')', c.n, '"')), c.group) << c.n;
  EXPECT_EQ(QuotedStr(Chaine("sans groupe").GetGroup('(', ')', 0, '"')), "sans groupe");
  // nested groups are inside the top-level one; a stray closing is ignored
  EXPECT_EQ(QuotedStr(Chaine(")a(b(c)d)e(f)").GetGroup('(', ')', 1, '"')), "b(c)d");
  EXPECT_EQ(QuotedStr(Chaine(")a(b(c)d)e(f)").GetGroup('(', ')', 2, '"')), "f");
  EXPECT_EQ(QuotedStr(Chaine("a(b").GetGroup('(', ')', 1, '"')), "");
  // the quoted value unquotes to one quote for each doubled one
  Chaine value = kAttributes.GetGroup('(', ')', 2, '"').MidFrom(5);
  value.Unquote('"');
  EXPECT_EQ(QuotedStr(value), "Le \"nom\" (court)");
}

TEST(ChaineQuoted, FieldsAndSplits) {
  const Chaine line("a;\"b;c\";d");
  const struct {
    int n;
    bool rest;
    const char* field;
  } cases[] = {
      {0, false, "a"}, {1, false, "\"b;c\""}, {1, true, "\"b;c\";d"}, {2, false, "d"}, {3, false, ""}, {3, true, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedStr(line.GetField(';', '"', c.n, false, c.rest)), c.field) << c.n << c.rest;
  EXPECT_EQ(QuotedStr(Chaine("sans").GetField(';', '"', 0)), "sans");
  EXPECT_EQ(QuotedStr(Chaine("aXbxc").GetField('x', '"', 1, true)), "b");

  const PTableau<Chaine> parts = line.SplitOutsideQuotes(';', '"', true);
  ASSERT_EQ(parts.GetSize(), 3);
  EXPECT_EQ(QuotedStr(parts[1]), "b;c");
  EXPECT_EQ(QuotedStr(line.SplitOutsideQuotes(';', '"', false)[1]), "\"b;c\"");
  EXPECT_EQ(Chaine().SplitOutsideQuotes(';', '"', false).GetSize(), 1);
  EXPECT_EQ(Chaine("a;").SplitOutsideQuotes(';', '"', false).GetSize(), 2);
  Chaine one("abc");
  one.SetChar('z');
  EXPECT_EQ(QuotedStr(one), "z");
}

TEST(ChaineQuoted, NetworkPaths) {
  Chaine::SetMountTableFile(Chaine(TRALON_SOURCE_DIR "/tests/fixtures/mounts/mountinfo"));
  const struct {
    const char* path;
    const char* root;
    const char* server;
    const char* universal;
  } cases[] = {
      {"/mnt/s/lettres/a.rtf", "\\\\S\\partage", "S", "\\\\S\\partage\\lettres\\a.rtf"},
      {"/mnt/s", "\\\\S\\partage", "S", "\\\\S\\partage"},
      {"/home/moi/a.rtf", "", "", "/home/moi/a.rtf"},                          // ext4
      {"/mnt/sx/a", "", "", "/mnt/sx/a"},                                      // not below /mnt/s
      {"/mnt/s/local/a", "", "", "/mnt/s/local/a"},                            // mounted over the share
      {"/mnt/s/../sx/a", "", "", "/mnt/sx/a"},                                 // no climbing out by name
      {"/srv/nfs/2026/b.rtf", "\\\\fichiers\\export\\lettres", "fichiers", "\\\\fichiers\\export\\lettres\\2026\\b.rtf"},
      {"/mnt/mes lettres/c", "\\\\Bureau\\mes docs", "Bureau", "\\\\Bureau\\mes docs\\c"},
      {"/mnt/v6/d", "\\\\[fd00::1]\\data", "[fd00::1]", "\\\\[fd00::1]\\data\\d"},
      {"/mnt/bad/e", "", "", "/mnt/bad/e"},                                    // no server in the source
      {"\\\\srv\\share\\dossier\\f.rtf", "\\\\srv\\share", "srv", "\\\\srv\\share\\dossier\\f.rtf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Chaine path(c.path);
    EXPECT_EQ(QuotedStr(path.GetNetworkRoot()), c.root);
    EXPECT_EQ(QuotedStr(path.GetServerName()), c.server);
    EXPECT_EQ(QuotedStr(path.GetUniversalPath()), c.universal);
  }
  // no mount table: no share
  Chaine::SetMountTableFile(Chaine("/nonexistent/mountinfo"));
  EXPECT_EQ(QuotedStr(Chaine("/mnt/s/a").GetServerName()), "");
  EXPECT_EQ(QuotedStr(Chaine("/mnt/s/a").GetUniversalPath()), "/mnt/s/a");
  Chaine::SetMountTableFile(Chaine());
  EXPECT_EQ(QuotedStr(Chaine("/").GetServerName()), "");
}
