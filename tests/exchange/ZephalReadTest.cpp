// Reading documents into element objects and records, with both families.
#include <gtest/gtest.h>

#include <string>

#include "exchange/ZephalLimits.h"
#include "framework/nardel/EXMLReader.h"
#include "tests/exchange/ExchangeDocuments.h"

namespace zephal_read_test {

using namespace exchange_documents;

constexpr const char* kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

class ZephalReadTest : public ExchangeTest {
 protected:
  bool Read(ZephalDoc& doc, const std::string& text) {
    EInetMemoryIStream in(text);
    return doc.Read(in);
  }
  bool Read(ZephalGenDoc& doc, const std::string& text) {
    EInetMemoryIStream in(text);
    return doc.Read(in);
  }
  // The codes of a parent's customers, in order.
  template <class Element>
  std::string Codes(Element& parent, const char* kind = "Client") {
    std::string codes;
    for (int i = 0; i < parent.GetChildCount(kind); ++i) {
      Record r(kind == std::string("Client") ? m_clients : m_contacts);
      parent.GetChild(kind, i)->ReadRecord(r.Data(), r.Size());
      codes += std::string(r.Text(kind == std::string("Client") ? "Code" : "Nom").GetString()) + ";";
    }
    return codes;
  }
};

TEST_F(ZephalReadTest, RecordsAreFoundInTheirCollectionsOrDirectlyUnderTheirParent) {
  const std::string text = std::string(kHead) +
                           "<Export><Clients><Client><Code>A</Code>"
                           "<Contact><Nom>Durand</Nom></Contact><Contacts><Contact><Nom>X</Nom></Contact></Contacts>"
                           "</Client><Client><Code>B</Code></Client></Clients>"
                           "<Client><Code>hors collection</Code></Client>"
                           "<Fournisseur><Clients><Client><Code>F</Code></Client></Clients></Fournisseur>"
                           "<Clients><Contact><Nom>Seul</Nom></Contact><client><Code>c</Code></client>"
                           "<Client n=\"7\"><Code>C</Code></Client></Clients></Export>";
  ClientsDoc doc(&m_dictionary);
  ASSERT_TRUE(Read(doc, text));
  GenClientsDoc gen(&m_dictionary);
  ASSERT_TRUE(Read(gen, text));
  // Both groups, in document order; "n" is not looked at; "client" is no
  // kind; what lies in an element of no kind is skipped whole.
  EXPECT_EQ(Codes(doc), "A;B;C;");
  EXPECT_EQ(Codes(gen), "A;B;C;");
  // A kind without collection directly under its parent (not in a group
  // that names no kind); inside a collection element, records are known
  // by their own names.
  EXPECT_EQ(Codes(*doc.GetChild("Client", 0), "Contact"), "Durand;");
  EXPECT_EQ(Codes(*gen.GetChild("Client", 0), "Contact"), "Durand;");
  EXPECT_EQ(Codes(doc, "Contact"), "Seul;");
  EXPECT_EQ(doc.GetChild("Client", 3), nullptr);
  EXPECT_EQ(doc.GetChildCount("Fournisseur"), 0);
}

TEST_F(ZephalReadTest, FieldsReadOnlyFromTheirOwnElementAndArrayEntriesOnlyAtTheirIndex) {
  const std::string text = std::string(kHead) +
                           "<Export><Clients><Client><Code>A</Code><Code>second</Code>"
                           "<TABTaux><Taux idx=\"1\">1.5</Taux><Taux idx=\"1\">2.5</Taux><Taux idx=\"7\">7</Taux>"
                           "<Taux idx=\"-1\">-1</Taux><Taux idx=\"x\">9</Taux><Taux>8</Taux><Taux idx=\" 3 \">3.5</Taux>"
                           "<Autre idx=\"0\">6</Autre></TABTaux><TABTaux><Taux idx=\"0\">4</Taux></TABTaux>"
                           "<Prix>douze</Prix><Inconnu>1</Inconnu></Client></Clients></Export>";
  ClientsDoc doc(&m_dictionary);
  ASSERT_TRUE(Read(doc, text));
  Record before = FullClient("Z");
  Record r = before;
  doc.GetChild("Client", 0)->ReadRecord(r.Data(), r.Size());
  EXPECT_STREQ(r.Text("Code"), "A");
  // The later of two entries of one index wins; an index that is no
  // occurrence, or no number, and the entries of a second group are
  // ignored: entry 0 keeps its value, as every field without element.
  EXPECT_EQ(r.Get<double>("Taux", 1), 2.5);
  EXPECT_EQ(r.Get<double>("Taux", 3), 3.5);
  EXPECT_EQ(r.Get<double>("Taux", 0), before.Get<double>("Taux", 0));
  EXPECT_EQ(r.Get<double>("Taux", 2), before.Get<double>("Taux", 2));
  EXPECT_EQ(r.Get<double>("Prix"), before.Get<double>("Prix"));
  Record rest = r, expected = before;
  for (Record* record : {&rest, &expected}) {
    record->PutText("Code", "");
    for (int i : {1, 3}) record->Put("Taux", 0.0, i);
  }
  EXPECT_EQ(rest.Bytes(), expected.Bytes());
  // A record never reaches past the size it is given.
  Record small(m_clients);
  doc.GetChild("Client", 0)->ReadRecord(small.Data(), 50);
  EXPECT_STREQ(small.Text("Code"), "A");
  EXPECT_EQ(small.Get<double>("Taux", 1), 0);
}

// A part of a record (a key) is read from the fields whose bytes meet it,
// the first element of a name only, wherever they stand in the element;
// every other byte keeps its value.
TEST_F(ZephalReadTest, APartOfARecordReadsOnlyItsFieldsWhereverTheyStand) {
  const std::string text = std::string(kHead) +
                           "<Export><Clients><Client><Prix>12</Prix><TABTaux><Taux idx=\"0\">4</Taux></TABTaux>"
                           "<Code>A</Code><Code>second</Code></Client></Clients></Export>";
  GenClientsDoc doc(&m_dictionary);
  ASSERT_TRUE(Read(doc, text));
  const Record before = FullClient("Z");
  Record r = before;
  const DVariable& code = r.Var("Code");
  doc.GetChild("Client", 0)->ReadRecordPart(r.Data(), r.Size(), code.GetOffset(), code.GetOffset() + 1);
  EXPECT_STREQ(r.Text("Code"), "A");
  Record rest = r, expected = before;
  rest.PutText("Code", "");
  expected.PutText("Code", "");
  EXPECT_EQ(rest.Bytes(), expected.Bytes());
  // The whole record, read as a part of it, is read as ReadRecord reads it.
  Record all = before, whole = before;
  doc.GetChild("Client", 0)->ReadRecordPart(all.Data(), all.Size(), 0, all.Size());
  doc.GetChild("Client", 0)->ReadRecord(whole.Data(), whole.Size());
  EXPECT_EQ(all.Bytes(), whole.Bytes());
  EXPECT_EQ(all.Get<double>("Prix"), 12);
}

TEST_F(ZephalReadTest, ARecordWrittenByEitherFamilyReadsBackByteForByte) {
  Record client = FullClient("C1");
  Record contact(m_contacts);
  contact.PutText("Nom", "  Durand  ");
  contact.PutText("Tel", "01 02 03 04 05");
  ZephalSetFieldText(contact.Var("Note"), contact.At("Note"), "Rappeler\r\n\tle lundi");
  contact.Put<uint8_t>("Rang", 255);

  EInetMemoryOStream gen;
  {
    GenClientsDoc doc(gen, &m_dictionary);
    ZephalGenElement* element = doc.AddChild("Client");
    element->WriteRecord(client.Data(), client.Size());
    element->AddChild("Contact")->WriteRecord(contact.Data(), contact.Size());
    ASSERT_TRUE(doc.EndDocument());
  }
  ClientsDoc tree(&m_dictionary);
  ASSERT_TRUE(tree.Create("Export"));
  ZephalElement* element = tree.AddChild("Client");
  element->WriteRecord(client.Data(), client.Size());
  element->AddChild("Contact")->WriteRecord(contact.Data(), contact.Size());

  // What is neither excluded nor of type 21 comes back as it was.
  Record expected = client;
  expected.PutText("Secret", "");
  expected.Put<char>("Lettre", 0);
  for (const std::string& text : {gen.GetText(), TreeText(tree)}) {
    ClientsDoc doc(&m_dictionary);
    ASSERT_TRUE(Read(doc, text));
    Record back(m_clients), backContact(m_contacts);
    ZephalElement* read = doc.GetChild("Client", 0);
    read->ReadRecord(back.Data(), back.Size());
    EXPECT_EQ(back.Bytes(), expected.Bytes()) << text;
    read->GetChild("Contact", 0)->ReadRecord(backContact.Data(), backContact.Size());
    EXPECT_STREQ(backContact.Text("Note"), "Rappeler\r\n\tle lundi");
    for (const char* field : {"Nom", "Tel", "Rang", "Fin"})
      EXPECT_STREQ(backContact.Text(field), contact.Text(field)) << field;
    ZephalSetFieldText(backContact.Var("Note"), backContact.At("Note"), "");
  }
  ZephalSetFieldText(contact.Var("Note"), contact.At("Note"), "");
}

TEST_F(ZephalReadTest, TextsArriveInWindows1252WhateverTheDeclaredEncodingBeforeTheyAreCut) {
  // "Libellé" as a name and a value, in UTF-8, ISO-8859-1 and
  // windows-1252; without declaration, UTF-8.
  const std::string utf8Body = "<Export><Clients><Client><Libell\xC3\xA9>Libell\xC3\xA9</Libell\xC3\xA9></Client></Clients></Export>";
  const std::string latinBody = "<Export><Clients><Client><Libell\xE9>Libell\xE9</Libell\xE9></Client></Clients></Export>";
  const std::string documents[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8Body,
      utf8Body,
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + latinBody,
      "<?xml version='1.0' encoding='windows-1252'?>" + latinBody,
  };
  for (const std::string& text : documents) {
    ClientsDoc doc(&m_dictionary);
    ASSERT_TRUE(Read(doc, text)) << text;
    Record r(m_clients);
    doc.GetChild("Client", 0)->ReadRecord(r.Data(), r.Size());
    EXPECT_STREQ(r.Text("Libellé"), "Libellé") << text;
  }
  struct Case {
    const char* declaration;
    const char* value;  // in the declared encoding
    const char* code;   // in the record
  } cases[] = {
      {"windows-1252", "\x80 \x9C", "€ œ"},
      // A character Windows-1252 lacks; twelve "é", two bytes each, in a
      // field of ten: the field holds ten whole letters.
      {"UTF-8", "\xE2\x9C\x93 \xC5\x81", "? ?"},
      {"UTF-8", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       "éééééééééé"},
  };
  for (const Case& c : cases) {
    ClientsDoc doc(&m_dictionary);
    ASSERT_TRUE(Read(doc, std::string("<?xml version=\"1.0\" encoding=\"") + c.declaration +
                              "\"?><Export><Clients><Client><Code>" + c.value + "</Code></Client></Clients></Export>"));
    Record r(m_clients);
    doc.GetChild("Client", 0)->ReadRecord(r.Data(), r.Size());
    EXPECT_STREQ(r.Text("Code"), c.code) << c.value;
  }
  ClientsDoc doc(&m_dictionary);
  EXPECT_FALSE(Read(doc, "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><Export/>"));
  EXPECT_EQ(doc.GetLastError(), EBADMSG);
}

TEST_F(ZephalReadTest, ADocumentThatCannotBeReadLeavesNoElementObjects) {
  const std::string good = std::string(kHead) + "<Export><Clients><Client><Code>A</Code></Client></Clients></Export>";
  const std::string bad[] = {
      "",
      good.substr(0, good.size() / 2),
      good.substr(0, good.size() - 3),
      // One level deeper than the bound.
      std::string(kHead) + "<Export>" + [] {
        std::string nested;
        for (int i = 0; i < kZephalReadLimits.depth; ++i) nested += "<a>";
        for (int i = 0; i < kZephalReadLimits.depth; ++i) nested += "</a>";
        return nested;
      }() + "</Export>",
      std::string(kHead) + "<Export><Clients><Client><Code>" + std::string(kZephalReadLimits.text + 1, 'x') +
          "</Code></Client></Clients></Export>",
  };
  for (const std::string& text : bad) {
    ClientsDoc doc(&m_dictionary);
    GenClientsDoc gen(&m_dictionary);
    ASSERT_TRUE(Read(doc, good));
    ASSERT_TRUE(Read(gen, good));
    ASSERT_EQ(doc.GetChildCount("Client"), 1);
    EXPECT_FALSE(Read(doc, text)) << text.substr(0, 200);
    EXPECT_FALSE(Read(gen, text));
    EXPECT_EQ(doc.GetChildCount("Client"), 0);
    EXPECT_EQ(gen.GetChildCount("Client"), 0);
    EXPECT_TRUE(doc.GetElement().IsNull());
    EXPECT_TRUE(gen.GetElement().IsNull());
    EXPECT_NE(doc.GetLastError(), 0);
  }
  // At the bound itself the document reads.
  std::string deepest = std::string(kHead) + "<Export>";
  for (int i = 1; i < kZephalReadLimits.depth; ++i) deepest += "<a>";
  for (int i = 1; i < kZephalReadLimits.depth; ++i) deepest += "</a>";
  ClientsDoc doc(&m_dictionary);
  EXPECT_TRUE(Read(doc, deepest + "</Export>"));
  // A stream that fails gives its error and text.
  BrokenStream broken;
  EXPECT_FALSE(doc.Read(broken));
  EXPECT_EQ(doc.GetLastError(), 5);
  EXPECT_STREQ(doc.GetLastErrorText(), "lecture impossible");
  EXPECT_TRUE(doc.GetElement().IsNull());
}

TEST_F(ZephalReadTest, ADocumentTakesAnElementOfAnotherTreeAndAddsIntoIt) {
  EXMLReader other;
  ASSERT_TRUE(other.Create("Envoi"));
  EXMLElement held = other.Data().Add("Document");
  held.Add("Clients").Add("Client").Add("Code").SetValue(EVariant("A"));
  ClientsDoc doc(&m_dictionary);
  EXPECT_FALSE(doc.ReadFromElement(EXMLElement()));
  ASSERT_TRUE(doc.ReadFromElement(held));
  EXPECT_EQ(Codes(doc), "A;");
  Record client = FullClient("B");
  doc.AddChild("Client")->WriteRecord(client.Data(), client.Size());
  // The new customer went into the same collection element of that tree.
  EXPECT_EQ(other.Data().Sub("Document", 0).Sub("Clients", 0).Size(), 2);
  EXPECT_STREQ(other.Data().Sub("Document", 0).Sub("Clients", 0)[1].GetAttribute("n").AsChaine(), "1");
  ClientsDoc again(&m_dictionary);
  ASSERT_TRUE(again.ReadFromElement(held));
  EXPECT_EQ(Codes(again), "A;B;");
  // The generating family in its input mode adds into its tree the same
  // way, the record in the tree form.
  GenClientsDoc gen(&m_dictionary);
  ASSERT_TRUE(gen.ReadFromElement(held));
  Record sparse(m_clients);
  sparse.PutText("Code", "C");
  gen.AddChild("Client")->WriteRecord(sparse.Data(), sparse.Size());
  const EXMLElement clients = other.Data().Sub("Document", 0).Sub("Clients", 0);
  ASSERT_EQ(clients.Size(), 3);
  EXPECT_STREQ(clients[2].GetAttribute("n").AsChaine(), "2");
  EXPECT_EQ(clients[2].Size(), 1);
  EXPECT_EQ(Codes(gen), "A;B;C;");
}

}  // namespace zephal_read_test
