// The register export document: written by the back office as it is made,
// read whole by the register, over a small dictionary holding its tables.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/NativePath.h"
#include "exchange/bo2fo/CExportBO2FO.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DVariable.h"
#include "framework/nardel/EXMLReader.h"
#include "tests/exchange/ExchangeDocuments.h"

namespace register_export_test {

using exchange_documents::Record;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The header of a register: every entry of every table holds a value of
// its own.
BO2FOHeader SampleHeader() {
  BO2FOHeader h;
  h.numeroCaisse = "0003";
  h.libelleCaisse = "Caisse entrée & <sortie>";
  h.cleStation = "7F3A-20C1";
  h.decimalesMontant = 2;
  h.decimalesPrix = 3;
  h.decimalesQuantite = 0;
  const double tva[] = {20, 5.5, 10, 2.1, 8.5, 0, 0, 0, 0, 1.75};
  for (int i = 0; i < BO2FOHeader::kTaxes; ++i) {
    BO2FOHeader::SetTaxe(h.tva[i], tva[i], i == 4 || i == 9);
    BO2FOHeader::SetTaxe(h.tpf[i], i < 2 ? 0.125 * (i + 1) : 0, i == 1);
  }
  h.prioriteRemiseTiers = 1;
  h.resetPromo = 1;
  h.resetTarif = 0;
  const char* civilites[] = {"Monsieur", "Madame", "Mademoiselle", "Maître",   "Docteur",  "Professeur",
                             "Société",  "SARL",   "SA",           "EURL",     "Association", "Messieurs",
                             "Mesdames", "M. et Mme", "Famille",   "Établissements"};
  for (int i = 0; i < BO2FOHeader::kCivilites; ++i) std::strcpy(h.civilites[i], civilites[i]);
  const char* intitules[] = {"Public", "Revendeur", "Grossiste", "", "Personnel"};
  for (int i = 0; i < BO2FOHeader::kIntitulesTarif; ++i) std::strcpy(h.intitulesTarif[i], intitules[i]);
  std::strcpy(h.devise, "EUR");
  return h;
}

class RegisterExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dictionary.Load(BO2FO_DICTIONARY)) << m_dictionary.GetLoadError().GetString();
  }

  Record New(const char* table) {
    const DRubric* rubric = m_dictionary.GetDico()->FindRubric(table);
    EXPECT_NE(rubric, nullptr) << table;
    return Record(rubric);
  }

  // One record of each kind, two customers (the first with its contact),
  // two articles (the first made of two components), in the order the
  // export writes its kinds.
  struct Records {
    std::vector<Record> clients, contacts, articles, composants, vendeurs, remises, reglements, banques, rayons,
        familles, memos, famClis, promos, promoItems, tarifs, lignesTarif, fidelites;
  };
  Records Sample() {
    Records r;
    Record c1 = New("Client");
    c1.PutText("Code", "C001");
    c1.PutText("Nom", "Dupont & Fils <SARL>");
    c1.PutText("AdresseLivraison", "12 rue Haute");
    c1.Put("Solde", 1520.75);
    c1.Put("DateOuverture", sDate(15, 1, 2024));
    c1.Put<uint8_t>("RemiseTTC", 1);
    c1.PutText("Contact", "Jean Dupont");
    Record c2 = New("Client");
    c2.PutText("Code", "C002");
    c2.PutText("Nom", "Léa Martin");
    c2.Put("Remise", 12.5);
    c2.PutText("AdresseLivraison", "3 place Basse");
    r.clients = {c1, c2};
    Record contact = New("Contacts");
    contact.Put<uint8_t>("TypeTiers", 1);
    contact.PutText("CodeTiers", "C001");
    contact.PutText("NomContact", "Jean Dupont");
    contact.PutText("MotDePasseWeb", "secret");
    contact.PutText("HashMotDePasseWeb", "$argon2id$v=19$");
    r.contacts = {contact};
    Record a1 = New("Article");
    a1.PutText("CodeArt", "KIT-01");
    a1.PutText("Designation", "Kit de démarrage");
    for (int i = 0; i < 5; ++i) a1.Put("PxVenteHT", 10.0 * (i + 1) + 0.99, i);
    a1.PutText("CodeFourn", "F01");
    a1.Put("Creation", sDate(29, 2, 2024));
    a1.Put<int64_t>("Modification", 638712863991234567);
    a1.Put("Poids", 0.25);
    Record a2 = New("Article");
    a2.PutText("CodeArt", "VIS-6");
    a2.PutText("Designation", "Vis 6 mm");
    a2.Put("PxVenteHT", 0.05, 0);
    r.articles = {a1, a2};
    for (const char* code : {"VIS-6", "ECROU-6"}) {
      Record k = New("Composant");
      k.PutText("CodeCompose", "KIT-01");
      k.PutText("CodeComposant", code);
      k.Put("Quantite", 4.0);
      k.Put("PrixRevient", 0.02);
      r.composants.push_back(k);
    }
    Record v = New("Representant");
    v.PutText("Code", "V1");
    v.PutText("Nom", "Claire Petit");
    v.PutText("Qualite", "Cheffe de rayon");
    r.vendeurs = {v};
    Record remise = New("Remise");
    remise.PutText("CodeRemise", "R10");
    remise.PutText("Libelle", "Remise fidèle");
    remise.Put("Taux", 10.0);
    r.remises = {remise};
    Record mode = New("ModeRegl");
    mode.PutText("Code", "CB");
    mode.PutText("Libelle", "Carte bancaire");
    mode.PutText("CodeImport", "IMP-CB");
    r.reglements = {mode};
    Record banque = New("Banque");
    banque.PutText("Code", "BQ1");
    banque.PutText("CodeJournal", "BQ");
    banque.PutText("Nom", "Banque du Port");
    r.banques = {banque};
    Record rayon = New("Localisation");
    rayon.PutText("Code", "R01");
    rayon.PutText("Libelle", "Allée 1");
    r.rayons = {rayon};
    Record famille = New("Famille");
    famille.PutText("Code", "QUIN");
    famille.PutText("Libelle", "Quincaillerie");
    famille.PutText("CompteVente", "707100");
    r.familles = {famille};
    Record memo = New("Memos");
    memo.PutText("CodeProprietaire", "QUIN");
    memo.Put<int32_t>("TypeMemo", 3);
    memo.PutText("Texte", "Ranger\ntoujours  par taille");
    memo.Put("DateCreation", sDate(1, 3, 2025));
    r.memos = {memo};
    Record famCli = New("FamCli");
    famCli.PutText("Code", "PRO");
    famCli.PutText("Libelle", "Professionnels");
    famCli.PutText("RacineCompte", "411PRO");
    r.famClis = {famCli};
    Record promo = New("Promo");
    promo.PutText("CodePromo", "ETE25");
    promo.PutText("Libelle", "Été 2025");
    promo.Put("DateDebut", sDate(1, 6, 2025));
    promo.Put("DateFin", sDate(31, 8, 2025));
    promo.Put("Priorite", 2.0);
    r.promos = {promo};
    Record item = New("PromItem");
    item.PutText("CodePromo", "ETE25");
    item.Put<uint8_t>("TypeItem", 1);
    item.PutText("CodeItem", "KIT-01");
    item.Put("ValeurItem", -15.0);
    r.promoItems = {item};
    Record tarif = New("GrilleTarifs");
    tarif.PutText("CodeGrille", "G1");
    tarif.PutText("Libelle", "Grille pros");
    r.tarifs = {tarif};
    Record ligne = New("GTArtFam");
    ligne.PutText("CodeGrille", "G1");
    ligne.PutText("Code", "QUIN");
    ligne.Put("Prix", 9.9);
    ligne.Put("Seuil", 5.0);
    r.lignesTarif = {ligne};
    Record fidelite = New("Fidelite");
    fidelite.Put<int16_t>("CodeFidelite", 7);
    fidelite.PutText("Libelle", "Carte Or");
    fidelite.Put<int32_t>("Compteur1", 42);
    r.fidelites = {fidelite};
    return r;
  }

  static void Write(ZephalGenElement* element, Record& record) {
    ASSERT_NE(element, nullptr);
    element->WriteRecord(record.Data(), record.Size());
  }

  // The document of the header and the records, as the export writes it.
  std::string WriteDocument(const BO2FOHeader& header, Records& r) {
    EInetMemoryOStream out;
    {
      CExportBO2FO doc(out, &m_dictionary);
      doc.WriteRecord(header);
      for (size_t i = 0; i < r.clients.size(); ++i) {
        CBO2FOClient* client = doc.AddClient();
        Write(client, r.clients[i]);
        if (i == 0) Write(client->AddContact(), r.contacts[0]);
      }
      for (size_t i = 0; i < r.articles.size(); ++i) {
        CBO2FOArticle* article = doc.AddArticle();
        Write(article, r.articles[i]);
        if (i == 0)
          for (Record& composant : r.composants) Write(article->AddComposant(), composant);
      }
      Write(doc.AddVendeur(), r.vendeurs[0]);
      Write(doc.AddRemise(), r.remises[0]);
      Write(doc.AddReglement(), r.reglements[0]);
      Write(doc.AddBanque(), r.banques[0]);
      Write(doc.AddRayon(), r.rayons[0]);
      CBO2FOFamArt* famille = doc.AddFamArt();
      Write(famille, r.familles[0]);
      Write(famille->AddMemo(), r.memos[0]);
      Write(doc.AddFamCli(), r.famClis[0]);
      CBO2FOPromo* promo = doc.AddPromo();
      Write(promo, r.promos[0]);
      Write(promo->AddPromoItem(), r.promoItems[0]);
      CBO2FOGrilleTarif* tarif = doc.AddTarif();
      Write(tarif, r.tarifs[0]);
      Write(tarif->AddGTFamArt(), r.lignesTarif[0]);
      Write(doc.AddFidelite(), r.fidelites[0]);
      EXPECT_TRUE(doc.EndDocument());
    }
    return out.GetText();
  }

  // A document of the header elements given, after the decimals and the
  // currency.
  static std::string HeaderDocument(const std::string& elements, const std::string& devise = "EUR") {
    const std::string base = "<DecimalesMontant>2</DecimalesMontant><DecimalesPrix>3</DecimalesPrix>"
                             "<DecimalesQuantite>0</DecimalesQuantite><Devise>" + devise + "</Devise>";
    // In UTF-8, as written.
    return ToNativePath(Chaine(("<?xml version=\"1.0\" encoding=\"UTF-8\"?><BO2FO>" + base + elements + "</BO2FO>").c_str()));
  }
  // `header` as a document of `text` leaves it; the answer of ReadRecord.
  bool ReadHeader(const std::string& text, BO2FOHeader& header) {
    EInetMemoryIStream in(text);
    CExportBO2FO doc(in, &m_dictionary);
    return doc.ReadRecord(header);
  }

  DDicoHandler m_dictionary;
};

TEST_F(RegisterExportTest, WritesTheExpectedDocumentByteForByte) {
  Records records = Sample();
  const std::string text = WriteDocument(SampleHeader(), records);
  const std::string expected = ReadFile(BO2FO_FIXTURES "BO2FO.xml");
  if (expected.empty() || text != expected) {
    std::ofstream(testing::TempDir() + "BO2FO.xml", std::ios::binary) << text;
    FAIL() << "written to " << testing::TempDir() << "BO2FO.xml";
  }
}

// Records of a customer's, an article family's own kinds sit directly in
// their record; components, promotion items and grid lines in a group of
// their own; every field is there but those its class leaves out.
TEST_F(RegisterExportTest, RecordsNestAsTheRegisterReadsThem) {
  Records records = Sample();
  const std::string text = WriteDocument(SampleHeader(), records);
  EXMLReader tree;
  EInetMemoryIStream in(text);
  ASSERT_TRUE(tree.Read(in));
  const EXMLElement root = tree.Data();
  EXPECT_EQ(root.GetName(), "BO2FO");

  const EXMLElement clients = root.Sub("Clients", 0);
  ASSERT_EQ(clients.Size(), 2);
  const EXMLElement first = clients[0];
  const EXMLElement last = first[first.Size() - 1];
  EXPECT_EQ(last.GetName(), "Contact");
  EXPECT_EQ(last.GetAttribute("n").AsChaine(), "0");
  EXPECT_FALSE(first.Exist("Contacts"));
  EXPECT_FALSE(clients[1].Exist("Contact", 1));
  EXPECT_FALSE(clients[1].Sub("Contact", 0).HasAttribute("n"));  // the field
  for (int i = 0; i < clients.Size(); ++i) {
    const EXMLElement client = clients[i];
    EXPECT_EQ(client.GetAttribute("n").AsChaine(), Chaine(std::to_string(i).c_str()));
    for (const char* left : {"AdresseLivraison", "Solde", "DateOuverture"}) EXPECT_FALSE(client.Exist(left)) << left;
    for (const char* kept : {"Code", "Nom", "Remise", "RemiseTTC"}) EXPECT_TRUE(client.Exist(kept)) << kept;
  }
  EXPECT_EQ(first.Sub("Remise", 0).GetValue().AsChaine(), "");  // empty, not left out
  EXPECT_EQ(clients[1].Sub("RemiseTTC", 0).GetValue().AsChaine(), "");
  EXPECT_FALSE(last.Exist("MotDePasseWeb"));
  EXPECT_FALSE(last.Exist("HashMotDePasseWeb"));  // a secret, written by no export
  EXPECT_FALSE(last.Exist("TypeTiers"));

  const EXMLElement famille = root.Sub("FamArts", 0).Sub("FamArt", 0);
  EXPECT_EQ(famille[famille.Size() - 1].GetName(), "Memo");
  EXPECT_FALSE(famille.Exist("Memos"));
  const EXMLElement composants = root.Sub("Articles", 0).Sub("Article", 0).Sub("Composants", 0);
  ASSERT_EQ(composants.Size(), 2);
  EXPECT_EQ(composants[1].GetAttribute("n").AsChaine(), "1");
  EXPECT_FALSE(root.Sub("Articles", 0).Sub("Article", 1).Exist("Composants"));
  EXPECT_TRUE(root.Sub("Promos", 0).Sub("Promo", 0).Sub("PromoItems", 0).Exist("PromoItem"));
  EXPECT_TRUE(root.Sub("Tarifs", 0).Sub("Tarif", 0).Sub("GTFamArts", 0).Exist("GTFamArt"));

  // Every tax entry, a rate of 0 too.
  for (const char* table : {"TABTVA", "TABTPF"}) {
    const EXMLElement entries = root.Sub(table, 0);
    ASSERT_EQ(entries.Size(), 10) << table;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(entries[i].GetAttribute("idx").AsChaine(), Chaine(std::to_string(i).c_str()));
  }
}

// The register gets back the header and every record as written, but the
// fields left out.
TEST_F(RegisterExportTest, TheRegisterReadsBackTheHeaderAndEveryRecord) {
  Records records = Sample();
  const BO2FOHeader written = SampleHeader();
  const std::string text = WriteDocument(written, records);
  EInetMemoryIStream in(text);
  CExportBO2FO doc(in, &m_dictionary);
  BO2FOHeader read;
  ASSERT_TRUE(doc.ReadRecord(read));
  EXPECT_TRUE(read == written);
  for (int i = 0; i < BO2FOHeader::kCivilites; ++i) EXPECT_STREQ(read.civilites[i], written.civilites[i]) << i;

  // Each record read into a cleared one: the fields left out stay empty,
  // the rest comes back.
  const auto check = [](ZephalGenElement* element, Record expected, std::initializer_list<const char*> left) {
    ASSERT_NE(element, nullptr);
    for (const char* name : left) std::memset(expected.At(name), 0, expected.Var(name).GetSize());
    Record back = expected;
    std::memset(back.Data(), 0, back.Size());
    element->ReadRecord(back.Data(), back.Size());
    EXPECT_EQ(back.Bytes(), expected.Bytes());
  };
  ASSERT_EQ(doc.GetChildCount("Client"), 2);
  for (int i = 0; i < 2; ++i)
    check(doc.GetChild("Client", i), records.clients[i], {"AdresseLivraison", "Solde", "DateOuverture"});
  // The customers' field "Contact", filled or empty, is no contact.
  ASSERT_EQ(doc.GetChild("Client", 0)->GetChildCount("Contact"), 1);
  EXPECT_EQ(doc.GetChild("Client", 1)->GetChildCount("Contact"), 0);
  EXPECT_EQ(doc.GetChild("Article", 0)->GetChildCount("Memo"), 0);
  check(doc.GetChild("Client", 0)->GetChild("Contact", 0), records.contacts[0],
        {"TypeTiers", "MotDePasseWeb", "HashMotDePasseWeb"});
  ASSERT_EQ(doc.GetChildCount("Article"), 2);
  check(doc.GetChild("Article", 0), records.articles[0], {"CodeFourn"});
  ZephalGenElement* kit = doc.GetChild("Article", 0);
  ASSERT_EQ(kit->GetChildCount("Composant"), 2);
  for (int i = 0; i < 2; ++i) check(kit->GetChild("Composant", i), records.composants[i], {"PrixRevient"});
  check(doc.GetChild("Vendeur", 0), records.vendeurs[0], {"Qualite"});
  check(doc.GetChild("Remise", 0), records.remises[0], {"Taux"});
  check(doc.GetChild("Reglement", 0), records.reglements[0], {"CodeImport"});
  check(doc.GetChild("Banque", 0), records.banques[0], {"CodeJournal"});
  check(doc.GetChild("Rayon", 0), records.rayons[0], {});
  check(doc.GetChild("FamArt", 0), records.familles[0], {"CompteVente"});
  check(doc.GetChild("FamArt", 0)->GetChild("Memo", 0), records.memos[0], {"DateCreation", "DateModification"});
  check(doc.GetChild("FamCli", 0), records.famClis[0], {"RacineCompte"});
  check(doc.GetChild("Promo", 0), records.promos[0], {"Priorite"});
  check(doc.GetChild("Promo", 0)->GetChild("PromoItem", 0), records.promoItems[0], {});
  check(doc.GetChild("Tarif", 0), records.tarifs[0], {});
  check(doc.GetChild("Tarif", 0)->GetChild("GTFamArt", 0), records.lignesTarif[0], {"Seuil"});
  check(doc.GetChild("Fidelite", 0), records.fidelites[0], {"Compteur1", "Compteur2"});
}

// What the document does not carry, or carries at no place of the
// header's tables, leaves the header as it was.
TEST_F(RegisterExportTest, HeaderEntriesOutsideTheirTablesChangeNothing) {
  const BO2FOHeader before = SampleHeader();
  const struct {
    const char* what;
    std::string elements;
    std::function<void(BO2FOHeader&)> change;
    std::string devise = "EUR";
  } cases[] = {
      {"VAT past its table",
       "<TABTVA><TVA idx=\"10\"><Taux>99</Taux><DomTom>true</DomTom></TVA>"
       "<TVA idx=\"-1\"><Taux>98</Taux><DomTom>true</DomTom></TVA>"
       "<TVA idx=\"4294967296\"><Taux>97</Taux></TVA><TVA idx=\"deux\"><Taux>96</Taux></TVA>"
       "<TVA><Taux>95</Taux></TVA></TABTVA>",
       [](BO2FOHeader&) {}},
      {"every table past its end",
       "<TABTPF><TPF idx=\"10\"><Taux>1</Taux><MontantKg>true</MontantKg></TPF></TABTPF>"
       "<TABCivilites><Civilites idx=\"16\">Sire</Civilites></TABCivilites>"
       "<TABIntituleTarif><IntituleTarif idx=\"5\">Sixième</IntituleTarif></TABIntituleTarif>",
       [](BO2FOHeader&) {}},
      {"a VAT entry but no parafiscal table",
       "<TABTVA><TVA idx=\"2\"><Taux>13</Taux><DomTom>true</DomTom></TVA>"
       "<Taxe idx=\"3\"><Taux>7</Taux></Taxe></TABTVA>",
       [](BO2FOHeader& h) { BO2FOHeader::SetTaxe(h.tva[2], 13, true); }},
      {"an entry given twice, a rate that is no number",
       "<TABTPF><TPF idx=\"0\"><Taux>1.5</Taux></TPF><TPF idx=\" 0 \"><Taux>2.5</Taux></TPF>"
       "<TPF idx=\"1\"><Taux>beaucoup</Taux><MontantKg>false</MontantKg></TPF></TABTPF>",
       [](BO2FOHeader& h) {
         BO2FOHeader::SetTaxe(h.tpf[0], 2.5, false);
         BO2FOHeader::SetTaxe(h.tpf[1], 0.25, false);
       }},
      {"texts longer than their fields",
       "<TABCivilites><Civilites idx=\"15\">Établissements Martin &amp; Fils"
       "</Civilites><Civilites idx=\"0\">ÀÉÈÊËÎÏÔÙÛÜÇàéèêëîïôùûüç</Civilites></TABCivilites>"
       "<TABIntituleTarif><IntituleTarif idx=\"3\">Tarif des grands comptes</IntituleTarif></TABIntituleTarif>"
       "<LibelléCaisse>Comptoir</LibelléCaisse><ResetTarif>true</ResetTarif><ResetPromo>0</ResetPromo>",
       [](BO2FOHeader& h) {
         std::strcpy(h.devise, "EURO-FRA");
         std::strcpy(h.civilites[15], "Établissements Marti");
         std::strcpy(h.civilites[0], "ÀÉÈÊËÎÏÔÙÛÜÇàéèêëîïô");
         std::strcpy(h.intitulesTarif[3], "Tarif des grands com");
         h.libelleCaisse = "Comptoir";
         h.resetTarif = 1;
         h.resetPromo = 0;
       },
       "EURO-FRANC-X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BO2FOHeader header = before;
    std::strcpy(header.devise, "EUR");
    header.decimalesMontant = 2, header.decimalesPrix = 3, header.decimalesQuantite = 0;
    BO2FOHeader expected = header;
    c.change(expected);
    ASSERT_TRUE(ReadHeader(HeaderDocument(c.elements, c.devise), header));
    EXPECT_TRUE(header == expected);
    for (int i = 0; i < BO2FOHeader::kTaxes; ++i) {
      EXPECT_EQ(BO2FOHeader::GetTaux(header.tva[i]), BO2FOHeader::GetTaux(expected.tva[i])) << i;
      EXPECT_EQ(BO2FOHeader::GetTaux(header.tpf[i]), BO2FOHeader::GetTaux(expected.tpf[i])) << i;
    }
    EXPECT_STREQ(header.devise, expected.devise);
  }
}

// A header the register cannot take is refused whole: the register's
// header stays as it was.
TEST_F(RegisterExportTest, AHeaderWithoutUsableDecimalsOrCurrencyIsRefused) {
  const std::string decimals[] = {"DecimalesMontant", "DecimalesPrix", "DecimalesQuantite"};
  const auto without = [](const std::string& name) {
    std::string text = "<DecimalesMontant>2</DecimalesMontant><DecimalesPrix>3</DecimalesPrix>"
                       "<DecimalesQuantite>0</DecimalesQuantite><Devise>EUR</Devise>";
    const size_t start = text.find("<" + name + ">");
    return text.erase(start, text.find("</" + name + ">") + name.size() + 3 - start);
  };
  std::vector<std::pair<std::string, std::string>> refused = {
      {"no document", ""},
      {"not XML", "BO2FO"},
      {"no currency", "<BO2FO>" + without("Devise") + "</BO2FO>"},
      {"an empty currency", "<BO2FO>" + without("Devise") + "<Devise/></BO2FO>"},
      {"a blank currency", "<BO2FO>" + without("Devise") + "<Devise>  </Devise></BO2FO>"},
  };
  for (const std::string& name : decimals) {
    refused.push_back({"no " + name, "<BO2FO>" + without(name) + "</BO2FO>"});
    for (const char* value : {"6", "-1", "255", "deux", "", "2.5"})
      refused.push_back({name + " " + value, "<BO2FO>" + without(name) + "<" + name + ">" + value + "</" + name +
                                                 "><IDCaisse>9</IDCaisse></BO2FO>"});
  }
  for (const auto& [what, text] : refused) {
    SCOPED_TRACE(what);
    BO2FOHeader header = SampleHeader();
    EXPECT_FALSE(ReadHeader(text, header));
    EXPECT_TRUE(header == SampleHeader());
  }
  // The dictionary's bounds themselves are taken.
  for (const char* value : {"0", "5"}) {
    SCOPED_TRACE(value);
    BO2FOHeader header = SampleHeader();
    EXPECT_TRUE(ReadHeader("<BO2FO>" + without("DecimalesPrix") + "<DecimalesPrix>" + value + "</DecimalesPrix></BO2FO>",
                           header));
    EXPECT_EQ(header.decimalesPrix, std::stoi(value));
  }
}

TEST_F(RegisterExportTest, AStreamWithoutDocumentLeavesNoRecord) {
  for (const std::string& text : {std::string(), HeaderDocument("<Clients><Client n=\"0\">").substr(0, 120)}) {
    EInetMemoryIStream in(text);
    CExportBO2FO doc(in, &m_dictionary);
    EXPECT_TRUE(doc.GetElement().IsNull());
    EXPECT_EQ(doc.GetChildCount("Client"), 0);
    EXPECT_NE(doc.GetLastError(), 0);
  }
}

// Every field a record element leaves out is a field of its own table in
// the programs' dictionary. The ids this dictionary does not hold yet are
// listed: a listed id the dictionary comes to hold must leave the list.
TEST(RegisterExportFields, EveryFieldLeftOutIsAFieldOfItsTable) {
  DDicoHandler programs;
  ASSERT_TRUE(programs.Load(TRALON_DIC)) << programs.GetLoadError().GetString();
  const std::set<uint32_t> notYetInTheDictionary = {
      1131, 1135, 1136, 1137, 1142, 1143, 1145, 1174, 1208, 1209, 1210, 1214, 1216, 1298, 1299, 1300, 1302, 1303,
      1304, 1305, 1386, 1388, 1389, 1391, 1392, 1404, 1405, 1406, 1407, 1914, 2126, 2127, 2228, 2359, 2361, 2362,
      2363, 2364, 2365, 2367, 2368, 2369, 2370, 2371, 2412, 2758, 4672, 4748, 4773, 6199, 6200, 6201, 6202, 6203,
      6206, 6207, 6208, 6209, 6210, 6213, 6214, 6215, 6216, 6217, 6220, 6221, 6222, 6223, 6224, 6351, 6539, 6893,
      7186, 7208, 7219, 7220, 7221, 7222, 7241, 7340, 7373, 7434, 7435, 7439, 7627, 7628, 7645, 7646, 7647, 7648,
      7650, 7662, 7663, 7666, 7667, 7670, 7671, 7674, 7675, 7685, 7686, 7688, 7689, 7700, 7701, 7703, 7704, 7882,
      8359, 8363, 8369, 8532, 8603, 8621, 8622, 8625, 8626, 8628, 8629, 8630, 8631, 8632, 8633, 8926, 8999, 9021,
      9029, 9058, 9059, 9070, 9271, 9776, 9933, 9934, 9935, 9936, 9986, 9990, 9991, 9992, 9994, 9995, 9997, 9998,
      10054, 10057, 10105, 10107, 10109, 10112, 10114, 10116, 10119, 10121, 10123, 10126, 10128, 10130, 10188, 10192,
      10196, 10199, 10204, 10216, 10220, 10277, 10320, 10321, 10322, 10323, 10324, 10349, 10350, 10351, 10369, 10370,
      10371, 10372, 10373, 10376, 10377, 10378, 10379, 10380, 10381, 10382, 10401, 10402, 10404, 10405, 10407, 10408,
      10410, 10411, 10413, 10414, 10416, 10417, 10419, 10420, 10422, 10423, 10425, 10426, 10428, 10429, 10432, 10433,
      10435, 10436, 10438, 10439, 10441, 10442, 10444, 10445, 10447, 10448, 10450, 10451, 10453, 10454, 10456, 10457,
      10459, 10460, 10506, 10507, 10677, 10678, 10679, 10682, 10683, 10684, 10685, 11039, 11040, 11041, 11042, 11043,
      11044, 11045, 11240, 11244, 11245, 12079, 13515, 13516, 13517, 13518, 13519, 13522, 13523, 13524, 13525, 13526,
      13556, 13557, 13558, 13559, 13560, 13563, 13564, 13565, 13566, 13567, 13570, 13571, 13572, 13573, 13574, 13577,
      13578, 13579, 13580, 13581, 13742, 13743, 13746, 13748, 13750, 13757, 13758, 13759, 13761, 13762, 13810,
      13907, 13992, 13993, 13994, 13995, 13996, 14668, 14669, 14670, 14671, 14674, 14675, 14676, 14677, 14678, 14681,
      14682, 14683, 14684, 14685, 14686, 14687, 14695, 14697, 14698, 14699, 14700, 14806, 14808, 14809, 14824, 14863,
      14945, 14946, 15036, 15084, 15085, 15202, 15203, 15244, 15245, 15246, 15247, 15248, 15249, 15268,
      15269, 15376, 15403, 15404, 15406, 15407, 15408, 15409, 15417, 15621, 15885, 16151, 16174, 16533, 16543, 16544,
      16545, 16546, 16547, 16548, 16549, 16550, 16551, 16591, 16592, 16685, 16700, 16701, 16712, 16716, 16735, 16738,
      16794, 16798, 16799, 16801, 16849, 16850, 16851, 16919, 16921, 16922, 17218, 17219, 17243, 18126, 18127, 18545,
      18546, 18575, 18577, 18578, 19499, 19502, 19536, 23509, 23510, 23522, 23523, 23535, 23536, 23548, 23549, 23577,
      23578, 23579, 23580, 23582, 23583, 23584, 23585, 23587, 23588, 23589, 23590, 23592, 23593, 23594, 23595, 23612,
      23707, 24288, 24289, 24601, 24634, 24667, 24762, 24784, 24795, 24806, 24817};
  EInetMemoryOStream out;
  CExportBO2FO doc(out, &programs);
  const char* kinds[] = {"Client", "Contact", "Article", "Composant", "Reglement", "Rayon", "Banque", "FamArt", "Memo",
                         "FamCli", "Promo", "PromoItem", "Remise", "Tarif", "GTFamArt", "Vendeur", "Fidelite"};
  std::set<uint32_t> listed;
  for (const char* name : kinds) {
    SCOPED_TRACE(name);
    const sGenNode* kind = doc.FindKind(name);
    ASSERT_NE(kind, nullptr);
    const DDicoBase* table = programs.GetItem(kind->dicoId);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetKind(), DDicoBase::kindTable);
    std::unique_ptr<ZephalGenElement> element(kind->create());
    for (const uint32_t id : element->GetExcludedFields().GetIds()) {
      const DDicoBase* field = programs.GetItem(id);
      if (notYetInTheDictionary.count(id)) {
        listed.insert(id);
        EXPECT_EQ(field, nullptr) << id << " is in the dictionary now";
        continue;
      }
      ASSERT_NE(field, nullptr) << id << " is no field of the dictionary";
      EXPECT_NE(dynamic_cast<const DVariable*>(field), nullptr) << id;
      EXPECT_EQ(field->GetParent(), table) << id << " is a field of another table";
    }
  }
  // The list holds only ids some class leaves out.
  for (const uint32_t id : notYetInTheDictionary) EXPECT_TRUE(listed.count(id)) << id;
}

}  // namespace register_export_test
