// Writing records with both families of the element layer, each document
// read back with EXMLReader.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/nardel/EXMLReader.h"
#include "tests/exchange/ExchangeDocuments.h"

namespace zephal_write_test {

using namespace exchange_documents;

class ZephalWriteTest : public ExchangeTest {
 protected:
  // The tree of a document's text; its root null when unreadable.
  static std::unique_ptr<EXMLReader> Tree(const std::string& text) {
    auto tree = std::make_unique<EXMLReader>();
    EInetMemoryIStream in(text);
    EXPECT_TRUE(tree->Read(in)) << text;
    return tree;
  }

  // Two customers, the first with two contacts, the second with one.
  template <class Doc>
  void AddClients(Doc& doc, const Record& first, const Record& second) {
    Record contact(m_contacts);
    contact.PutText("Nom", "Durand");
    for (const Record* client : {&first, &second}) {
      auto* element = doc.AddChild("Client");
      element->WriteRecord(const_cast<Record*>(client)->Data(), client->Size());
      for (int i = client == &first ? 2 : 1; i > 0; --i) element->AddChild("Contact")->WriteRecord(contact.Data(), contact.Size());
    }
  }
  // Written with the generating family, and with the tree family.
  std::string WriteGen(const Record& first, const Record& second) {
    EInetMemoryOStream out;
    {
      GenClientsDoc doc(out, &m_dictionary);
      AddClients(doc, first, second);
      EXPECT_TRUE(doc.EndDocument());
    }
    return out.GetText();
  }
  std::string WriteTree(const Record& first, const Record& second) {
    ClientsDoc doc(&m_dictionary);
    EXPECT_TRUE(doc.Create("Export"));
    AddClients(doc, first, second);
    return TreeText(doc);
  }
};

TEST_F(ZephalWriteTest, RecordsSitInTheirCollectionOrDirectlyUnderTheirParentNumberedPerParent) {
  Record first = FullClient("C1"), second = FullClient("C2");
  for (const std::string& text : {WriteGen(first, second), WriteTree(first, second)}) {
    const auto tree = Tree(text);
    const EXMLElement root = tree->Data();
    ASSERT_EQ(root.Size(), 1) << text;
    const EXMLElement clients = root.Sub("Clients", 0);
    ASSERT_EQ(clients.Size(), 2) << text;
    for (int c = 0; c < 2; ++c) {
      const EXMLElement client = clients[c];
      EXPECT_STREQ(client.GetName(), "Client");
      EXPECT_STREQ(client.GetAttribute("n").AsChaine(), c == 0 ? "0" : "1");
      EXPECT_STREQ(client.Sub("Code", 0).GetValue().AsChaine(), c == 0 ? "C1" : "C2");
      // The contacts directly inside their customer, counted from 0 in
      // each, after the customer's fields.
      EXPECT_FALSE(client.Exist("Contacts"));
      const int contacts = c == 0 ? 2 : 1;
      for (int i = 0; i < contacts; ++i) {
        const EXMLElement contact = client.Sub("Contact", i);
        EXPECT_STREQ(contact.GetAttribute("n").AsChaine(), i == 0 ? "0" : "1") << text;
        EXPECT_STREQ(contact.Sub("Nom", 0).GetValue().AsChaine(), "Durand");
        EXPECT_EQ(contact == client[client.Size() - contacts + i], true);
      }
    }
  }
}

TEST_F(ZephalWriteTest, FormsDifferOnEmptyFieldsAndOnXmlSpace) {
  Record first = FullClient("C1"), second(m_clients);
  second.PutText("Code", "C2");
  second.Put("Taux", 7.5, 2);
  const auto gen = Tree(WriteGen(first, second));
  const auto tree = Tree(WriteTree(first, second));
  const EXMLElement genEmpty = gen->Data().Sub("Clients", 0)[1];
  const EXMLElement treeEmpty = tree->Data().Sub("Clients", 0)[1];
  // An empty field: an empty element in the output form, nothing in the
  // tree form; of an array, the tree form keeps only the entries written.
  for (const char* field : {"Libellé", "Prix", "Heure", "Iban"}) {
    ASSERT_TRUE(genEmpty.Exist(field)) << field;
    EXPECT_EQ(genEmpty.Sub(field, 0).Size(), 0);
    EXPECT_STREQ(genEmpty.Sub(field, 0).GetValue().AsChaine(), "") << field;
    EXPECT_FALSE(treeEmpty.Exist(field)) << field;
  }
  EXPECT_EQ(genEmpty.Sub("TABTaux", 0).Size(), 4);
  ASSERT_EQ(treeEmpty.Sub("TABTaux", 0).Size(), 1);
  EXPECT_STREQ(treeEmpty.Sub("TABTaux", 0)[0].GetAttribute("idx").AsChaine(), "2");

  // "xml:space" in the tree form, on a text holding a line feed, two
  // spaces in a row or a tab.
  struct Case {
    const char* text;
    bool preserve;
  } cases[] = {
      {"une ligne\nune autre", true}, {"deux  espaces", true}, {"une\ttabulation", true},
      {"des espaces seuls", false},   {" en tête", false},
  };
  for (const Case& c : cases) {
    Record client(m_clients);
    client.PutText("Adresse", c.text);
    const auto written = Tree(WriteTree(client, client));
    const EXMLElement adresse = written->Data().Sub("Clients", 0)[0].Sub("Adresse", 0);
    EXPECT_EQ(adresse.HasAttribute("xml:space"), c.preserve) << c.text;
    if (c.preserve) {
      EXPECT_STREQ(adresse.GetAttribute("xml:space").AsChaine(), "preserve");
    }
    const auto output = Tree(WriteGen(client, client));
    EXPECT_FALSE(output->Data().Sub("Clients", 0)[0].Sub("Adresse", 0).HasAttribute("xml:space")) << c.text;
  }
}

TEST_F(ZephalWriteTest, ExcludedFieldsAndType21AreWrittenInNeitherForm) {
  Record client = FullClient("C1");
  for (const std::string& text : {WriteGen(client, client), WriteTree(client, client)}) {
    const auto tree = Tree(text);
    const EXMLElement element = tree->Data().Sub("Clients", 0)[0];
    EXPECT_FALSE(element.Exist("Secret")) << text;
    EXPECT_FALSE(element.Exist("Lettre")) << text;
    EXPECT_TRUE(element.Exist("Nombre")) << text;
    // An array: one group of the entries, in order, each with its index.
    const EXMLElement taux = element.Sub("TABTaux", 0);
    ASSERT_EQ(taux.Size(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_STREQ(taux[i].GetName(), "Taux");
      EXPECT_EQ(taux[i].GetAttribute("idx").AsInt64(), i);
    }
    EXPECT_STREQ(taux[3].GetValue().AsChaine(), "22");
  }
}

TEST_F(ZephalWriteTest, TextsAreUtf8WithTheirDeclarationAndNeverHoldWhatXmlForbids) {
  Record client = FullClient("C1");
  client.PutText("Code", Chaine("A\x01" "B\x1F" "C\x0B"));
  for (const std::string& text : {WriteGen(client, client), WriteTree(client, client)}) {
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << text;
    EXPECT_NE(text.find("Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e \xC3\xA0 5 \xE2\x82\xAC"), std::string::npos);
    EXPECT_NE(text.find("<Code>ABC</Code>"), std::string::npos) << text;
    // A carriage return goes as a reference, which readers keep.
    EXPECT_NE(text.find("Haute&#13;\n"), std::string::npos) << text;
    const auto tree = Tree(text);
    EXPECT_STREQ(tree->Data().Sub("Clients", 0)[0].Sub("Adresse", 0).GetValue().AsChaine(), "12 rue Haute\r\nBât.  B\t2e");
  }
}

TEST_F(ZephalWriteTest, AKindNoDocumentHasAddsNothingInEitherFamily) {
  const Record client = FullClient("C1");
  EInetMemoryOStream with, without;
  for (EInetMemoryOStream* out : {&with, &without}) {
    GenClientsDoc doc(*out, &m_dictionary);
    ZephalGenElement* element = doc.AddChild("Client");
    element->WriteRecord(const_cast<Record&>(client).Data(), client.Size());
    if (out == &with) {
      EXPECT_EQ(doc.AddChild("client"), nullptr);
      EXPECT_EQ(element->AddChild("Fournisseur"), nullptr);
      EXPECT_EQ(doc.GetChildCount("client"), 0);
    }
    element->AddChild("Contact");
    EXPECT_TRUE(doc.EndDocument());
  }
  EXPECT_EQ(with.GetText(), without.GetText());

  ClientsDoc doc(&m_dictionary);
  EXPECT_EQ(doc.AddChild("Client"), nullptr);  // no tree yet
  ASSERT_TRUE(doc.Create("Export"));
  const std::string empty = TreeText(doc);
  EXPECT_EQ(doc.AddChild("Clients"), nullptr);
  EXPECT_EQ(doc.AddChild("Fournisseur"), nullptr);
  EXPECT_EQ(TreeText(doc), empty);
}

TEST_F(ZephalWriteTest, TheOutputFormKeepsOnlyTheObjectsStillOpen) {
  EInetMemoryOStream out;
  GenClientsDoc doc(out, &m_dictionary);
  Record client = FullClient("C1");
  ZephalGenElement* first = doc.AddChild("Client");
  first->WriteRecord(client.Data(), client.Size());
  first->AddChild("Contact");
  ZephalGenElement* second = doc.AddChild("Client");
  EXPECT_EQ(doc.GetChildCount("Client"), 2);
  EXPECT_EQ(doc.GetChild("Client", 0), nullptr);
  EXPECT_EQ(doc.GetChild("Client", 1), second);
  second->WriteRecord(client.Data(), client.Size());
  EXPECT_TRUE(doc.EndDocument());
  // Once ended, nothing more is written.
  EXPECT_EQ(doc.AddChild("Client"), nullptr);
  const std::string text = out.GetText();
  EXPECT_TRUE(doc.EndDocument());
  EXPECT_EQ(out.GetText(), text);
  EXPECT_EQ(Tree(text)->Data().Sub("Clients", 0).Size(), 2);
}

TEST_F(ZephalWriteTest, AStreamThatFailsIsTheDocumentsLastError) {
  Record client = FullClient("C1");
  FullDiskStream full(100);
  {
    GenClientsDoc doc(full, &m_dictionary);
    doc.AddChild("Client")->WriteRecord(client.Data(), client.Size());
    EXPECT_FALSE(doc.EndDocument());
    EXPECT_EQ(doc.GetLastError(), 28);
    EXPECT_STREQ(doc.GetLastErrorText(), "disque plein");
  }
  ClientsDoc doc(&m_dictionary);
  ASSERT_TRUE(doc.Create("Export"));
  doc.AddChild("Client")->WriteRecord(client.Data(), client.Size());
  const std::string whole = TreeText(doc);
  FullDiskStream small(whole.size() - 1);
  EXPECT_FALSE(doc.Write(small));
  EXPECT_EQ(doc.GetLastError(), 28);
  EXPECT_STREQ(doc.GetLastErrorText(), "disque plein");
  // The tree is as it was.
  EXPECT_EQ(TreeText(doc), whole);
}

}  // namespace zephal_write_test

namespace zephal_write_test {

// Contacts that count themselves, inside one another.
class CountedContact : public ZephalRubricElement {
 public:
  CountedContact() { ++s_live; }
  ~CountedContact() override { --s_live; }
  static int s_live;
};
int CountedContact::s_live = 0;

class NestedDoc : public ZephalDoc {
 public:
  explicit NestedDoc(const DDicoHandler* dictionary) : ZephalDoc(dictionary) {
    AddElementKind<ClientElement>("Client", "Clients", kClientTable);
    AddElementKind<CountedContact>("Contact", "", kContactTable);
  }
  void WriteRecord(const void*, int) override {}
  void ReadRecord(void*, int) override {}
};

TEST_F(ZephalWriteTest, RemovingAKindDeletesItsObjectsWithThoseOfTheSameKindBelowThemAndCountsAfresh) {
  {
    NestedDoc doc(&m_dictionary);
    ASSERT_TRUE(doc.Create("Export"));
    ZephalElement* client = doc.AddChild("Client");
    ZephalElement* contact = client->AddChild("Contact");
    contact->AddChild("Contact")->AddChild("Contact");
    client->AddChild("Contact");
    EXPECT_EQ(CountedContact::s_live, 4);
    client->RemoveChildren("Contact");
    EXPECT_EQ(CountedContact::s_live, 0);
    EXPECT_EQ(client->GetChildCount("Contact"), 0);
    // The XML stays; a new child counts from 0 again.
    EXPECT_EQ(client->GetElement().Size(), 2);
    EXPECT_STREQ(client->AddChild("Contact")->GetElement().GetAttribute("n").AsChaine(), "0");
    // What the document holds at its end goes with it.
    client->GetChild("Contact", 0)->AddChild("Contact");
  }
  EXPECT_EQ(CountedContact::s_live, 0);
}

}  // namespace zephal_write_test
