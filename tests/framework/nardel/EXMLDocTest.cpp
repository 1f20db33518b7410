#include "framework/nardel/EXMLDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/NativePath.h"
#include "framework/corvash/EInetStream.h"
#include "framework/nardel/EXMLReader.h"

namespace exmldoc_test {

// The sizes of the writes a stream was given.
class CountingStream : public EInetOStream {
 public:
  size_t total = 0, largest = 0, writes = 0;

 protected:
  bool DoWrite(const char*, size_t size) override {
    total += size;
    largest = std::max(largest, size);
    ++writes;
    return true;
  }
};

std::string Read(const std::string& text, EXMLReader& doc) {
  EInetMemoryIStream in(text);
  EXPECT_TRUE(doc.Read(in)) << text;
  return text;
}

TEST(EXMLDocTest, ElementsAreWrittenInTheOrderTheyAreMadeEachOpenUntilASiblingStarts) {
  EInetMemoryOStream out;
  EXMLDoc doc("Export", out);
  EXMLGenElement root = doc.GetRoot();
  EXPECT_TRUE(root.SetAttribute("version", EVariant(2)));
  EXMLGenElement group = root["TABTaux"];
  EXPECT_TRUE(root["TABTaux"].IsOpen());
  EXMLGenElement first = group.Add("Taux");
  EXPECT_TRUE(first.SetAttribute("idx", EVariant(0)));
  EXPECT_TRUE(first.SetValue(EVariant("5.5")));
  EXPECT_FALSE(first.SetAttribute("late", EVariant(1)));  // after its text
  EXPECT_FALSE(first.SetValue(EVariant("again")));
  EXMLGenElement second = group.Add("Taux");
  EXPECT_FALSE(first.IsOpen());
  EXPECT_FALSE(first.SetValue(EVariant("closed")));
  EXPECT_TRUE(first.Add("x").IsNull());
  EXPECT_TRUE(second.SetAttribute("idx", EVariant(1)));
  EXMLGenElement code = root["Code"];  // ends the group
  EXPECT_FALSE(group.IsOpen());
  EXPECT_TRUE(code.SetValue(EVariant("a<b & \"c\" > d\r\ne\tf\x01\x1F")));
  EXMLGenElement note = root.Add("Note");
  EXPECT_TRUE(note.SetAttribute("t", EVariant("1\t2\n3\r\"4\" & <5>")));
  EXPECT_TRUE(note.Add("Ligne").SetValue(EVariant("Dépôt €")));
  EXPECT_FALSE(note.SetValue(EVariant("text after children")));
  EXPECT_TRUE(root.Add("a b").IsNull());
  EXPECT_TRUE(root["1a"].IsNull());
  EXPECT_FALSE(root.SetAttribute("x", EVariant(1)));  // after children
  EXPECT_TRUE(doc.SendEndTag());
  EXPECT_FALSE(root.IsOpen());
  EXPECT_EQ(out.GetText(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Export version=\"2\">\n"
            "  <TABTaux>\n"
            "    <Taux idx=\"0\">5.5</Taux>\n"
            "    <Taux idx=\"1\"/>\n"
            "  </TABTaux>\n"
            "  <Code>a&lt;b &amp; \"c\" &gt; d&#13;\ne\tf</Code>\n"
            "  <Note t=\"1&#9;2&#10;3&#13;&quot;4&quot; &amp; &lt;5&gt;\">\n"
            "    <Ligne>D\xC3\xA9p\xC3\xB4t \xE2\x82\xAC</Ligne>\n"
            "  </Note>\n"
            "</Export>\n");
  EXMLReader back;
  Read(out.GetText(), back);
  EXPECT_STREQ(back.Data().Sub("Code", 0).GetValue().AsChaine(), "a<b & \"c\" > d\r\ne\tf");
  EXPECT_STREQ(back.Data().Sub("Note", 0).GetAttribute("t").AsChaine(), "1\t2\n3\r\"4\" & <5>");
  EXPECT_STREQ(back.Data().Sub("Note", 0).Sub("Ligne", 0).GetValue().AsChaine(), "Dépôt €");

  EInetMemoryOStream none;
  EXMLDoc nameless("a b", none);
  EXPECT_TRUE(nameless.GetRoot().IsNull());
  EXPECT_FALSE(nameless.SendEndTag());
  EXPECT_EQ(nameless.GetError(), EINVAL);
  EXPECT_EQ(none.GetText(), "");
}

TEST(EXMLDocTest, TheTextGoesToTheStreamInPiecesWhileTheDocumentIsMade) {
  CountingStream stream;
  EXMLDoc doc("Export", stream);
  EXMLGenElement clients = doc.GetRoot()["Clients"];
  for (int i = 0; i < 20000; ++i) {
    EXMLGenElement client = clients.Add("Client");
    client.SetAttribute("n", EVariant(i));
    client["Nom"].SetValue(EVariant("Un nom de client assez long"));
  }
  EXPECT_GT(stream.total, 1000000u);  // before the document ends
  EXPECT_LE(stream.largest, size_t{80} << 10);
  EXPECT_TRUE(doc.SendEndTag());
}

TEST(EXMLDocTest, ATreeIsWrittenInTheSameFormAndReadBackWhole) {
  EXMLReader tree;
  Read("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
       "<Envoi a=\"&#13;1\"><Texte>ligne\r\nsuite &#13;x</Texte><Vide/><Blancs>  </Blancs>"
       "<M\xE9lange>avant<b>gras</b>apr\xE8s</M\xE9lange><!-- note --></Envoi>",
       tree);
  EXPECT_STREQ(tree.Data().Sub("Blancs", 0).GetValue().AsChaine(), "  ");
  EInetMemoryOStream out;
  ASSERT_TRUE(tree.Write(out));
  EXPECT_EQ(out.GetText().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Envoi a=\"&#13;1\">\n  <Texte>", 0), 0u)
      << out.GetText();
  EXMLReader again;
  Read(out.GetText(), again);
  EXPECT_STREQ(again.Data().GetAttribute("a").AsChaine(), "\r1");
  EXPECT_STREQ(again.Data().Sub("Texte", 0).GetValue().AsChaine(), "ligne\nsuite \rx");
  EXPECT_STREQ(again.Data().Sub("Blancs", 0).GetValue().AsChaine(), "  ");
  EXPECT_TRUE(again.Data().Exist("Vide"));
  EXPECT_STREQ(again.Data().Sub("Mélange", 0).Sub("b", 0).GetValue().AsChaine(), "gras");
  EXPECT_NE(out.GetText().find("<M\xC3\xA9lange>avant<b>gras</b>apr\xC3\xA8s</M\xC3\xA9lange>"), std::string::npos);
  EXPECT_FALSE(EXMLReader().Write(out));
  // The children in one walk, with their names and texts as the document
  // holds them.
  std::string walked;
  again.Data().ForEachChild([&](const EXMLChild& child) {
    walked += std::string(child.name) + "=" + child.text + ";";
    EXPECT_STREQ(child.element.GetName(), FromNativePath(std::string(child.name)));
  }, true);
  EXPECT_EQ(walked, "Texte=ligne\nsuite \rx;Vide=;Blancs=  ;M\xC3\xA9lange=avant;");
}

TEST(EXMLDocTest, ReadingHonoursTheDeclaredEncodingAndItsBounds) {
  struct Case {
    std::string text;
    const char* value;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80 \xE9 \x9C</a>", "€ é œ"},
      {"<?xml version=\"1.0\" encoding=\"CP1252\"?><a>\x80</a>", "€"},
      {"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><a>\xE9</a>", "é"},
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xC3\xA9</a>", "é"},
      {"<?xml version=\"1.0\"?><a>\xC3\xA9</a>", "é"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\xC3\xA9</a>", "é"},
      {std::string("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18), "é"},
  };
  for (const Case& c : cases) {
    EXMLReader doc;
    Read(c.text, doc);
    EXPECT_STREQ(doc.Data().GetValue().AsChaine(), c.value) << c.text;
  }
  EXMLReader::Limits limits;
  limits.size = 100;
  limits.text = 10;
  struct Refused {
    std::string text;
    int error;
  } refused[] = {
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><a/>", EBADMSG},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", EBADMSG},
      {"<a>" + std::string(11, 'x') + "</a>", EFBIG},
      {"<a>" + std::string(120, 'x') + "</a>", EFBIG},
  };
  for (const Refused& r : refused) {
    EXMLReader doc;
    EInetMemoryIStream in(r.text);
    EXPECT_FALSE(doc.Read(in, limits)) << r.text;
    EXPECT_EQ(doc.GetReadError(), r.error) << r.text;
    EXPECT_TRUE(doc.Data().IsNull());
  }
  EXMLReader doc;
  const std::string longest = "<a>" + std::string(10, 'x') + "</a>";
  EInetMemoryIStream in(longest);
  EXPECT_TRUE(doc.Read(in, limits));
}

}  // namespace exmldoc_test
