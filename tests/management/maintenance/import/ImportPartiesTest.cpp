// The imports of customers, suppliers, contacts, postcodes, eco-tax scales,
// families and ranges, run in a test dossier as a user runs their wizards:
// the options of their pages, the checks of the associations and what the
// tables make of the rows.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "base/StringText.h"
#include "business/catalogue/CEcoMobilier.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/company/CVilles.h"
#include "business/parties/CClient.h"
#include "business/parties/CClientImport.h"
#include "business/parties/CContacts.h"
#include "data/GDataTable.h"
#include "data/ImportDestinationTable.h"
#include "dict/Famille.h"
#include "dict/Gamme2.h"
#include "dict/ModeRegl.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/controls/EComboBox.h"
#include "ui/controls/EEditCombos.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CCommandState.h"
#include "management/maintenance/import/ImportClient.h"
#include "management/maintenance/import/ImportContact.h"
#include "management/maintenance/import/ImportDEEE.h"
#include "management/maintenance/import/ImportEcoMobilier.h"
#include "management/maintenance/import/ImportFamilles.h"
#include "management/maintenance/import/ImportFournisseur.h"
#include "business/parties/CFourn.h"
#include "management/maintenance/import/ImportGammes.h"
#include "management/maintenance/import/ImportVilles.h"
#include "tests/management/app/DossierFixture.h"

namespace {

class ImportParties : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    m_file = m_root + "/import.csv";
    m_messages.Clear();
  }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    Dossier::TearDown();
  }
  // The company record as the application holds it (its copy changed in
  // place for the test).
  uint8_t* Societe() {
    EDataTable* societe = m_app->GetSociete();
    return societe ? static_cast<uint8_t*>(societe->GetBuffer()) : nullptr;
  }
  void Insert(uint32_t table, const std::function<void(uint8_t*)>& fill) {
    GDataTable t(table);
    t.InitBuffer();
    fill(static_cast<uint8_t*>(t.GetBuffer()));
    ASSERT_GE(t.Insert(), 0);
  }
  // The record of `table` whose key 0 is `key` (`length` bytes); empty
  // when there is none.
  std::vector<uint8_t> Find(uint32_t table, const void* key, int length) {
    GDataTable t(table);
    if (t.GetEqual(0, key, length) < 0) return {};
    const auto* b = static_cast<const uint8_t*>(t.GetBuffer());
    return std::vector<uint8_t>(b, b + t.GetSizeBuffer());
  }
  std::vector<uint8_t> Client(const char* code) {
    char key[11] = {};
    std::strncpy(key, code, 10);
    return Find(CClient::kTableId, key, sizeof key);
  }
  static std::string Text(const std::vector<uint8_t>& r, int offset) {
    return r.empty() ? std::string("(absent)") : std::string(reinterpret_cast<const char*>(r.data()) + offset);
  }
  long Count(uint32_t table) {
    GDataTable t(table);
    long n = 0;
    for (long pos = t.GetNextPhysical(-1); pos >= 0; pos = t.GetNextPhysical(pos)) ++n;
    return n;
  }
  // From the file page through the caller's pages (`onPage` on each) to
  // the columns, then the import: true when it ran and was kept.
  bool Run(ImportWizard& wizard, const std::string& csv, const std::function<void(QWizardPage*)>& onPage = {}) {
    std::ofstream(m_file, std::ios::binary | std::ios::trunc) << csv;
    wizard.restart();
    wizard.GetPathEdit()->setText(QString::fromStdString(m_file));
    wizard.next();
    wizard.next();
    while (wizard.currentId() >= ImportWizard::FirstUserPage) {
      if (onPage) onPage(wizard.currentPage());
      wizard.next();
    }
    EXPECT_EQ(wizard.currentId(), ImportWizard::ReconciliationPage);
    if (getenv("I269_DEBUG")) {
      QAbstractItemModel* model = wizard.GetAssociationModel();
      for (int i = 0; i < model->rowCount(); ++i)
        fprintf(stderr, "col %d: %s -> %s\n", i, model->index(i, 0).data().toString().toUtf8().constData(),
                model->index(i, 2).data().toString().toUtf8().constData());
    }
    wizard.next();
    if (getenv("I269_DEBUG"))
      for (const Chaine& line : wizard.GetLogLines()) fprintf(stderr, "log: %s\n", line.GetString());
    return wizard.currentId() == ImportWizard::ResultPage;
  }

  std::string m_file;
};

// --- customers --------------------------------------------------------------

TEST_F(ImportParties, CustomersTheirAddressBlocksAndTheDefaultsOfNewOnesOnly) {
  for (const char* code : {"TQ1", "TQ2"})
    Insert(dict::ModeRegl::kTableId, [code](uint8_t* r) {
      std::strcpy(reinterpret_cast<char*>(r), code);
      std::strcpy(reinterpret_cast<char*>(r) + dict::ModeRegl::Libelle.offset, code);
    });
  Insert(CClient::kTableId, [](uint8_t* r) {
    std::strcpy(reinterpret_cast<char*>(r), "C1");
    RecordPut<int16_t>(r, CClient::kStatut, 52);
    std::strcpy(reinterpret_cast<char*>(r) + CClient::kCodeModeRegl, "TQ1");
  });
  if (uint8_t* societe = Societe()) societe[CSociete::kModeStatuts] = 1;

  CClient table;
  ImportEData destination(&table);
  ImportClient wizard(Chaine("Import Client"), nullptr);
  EClientAuxImport options;
  auto* page = new PImpClient;
  wizard.SetDestination(&destination, ImportDestinationTable::buildWithKind7);
  wizard.SetAuxData(&options);
  wizard.AddUserPage(page, true);
  for (unsigned caption : {5336u, 5335u, 5338u, 5337u, 5343u, 5347u, 5348u})
    wizard.AddUserField(Texte(caption), 0, 0, -1);
  ASSERT_TRUE(Run(wizard,
                  "Code;Nom;AdresseFacturation;2\xC3\xA9me ligne d'adresse de facturation;"
                  "3\xC3\xA8me ligne d'adresse de facturation;Pays (Adresse de Livraison)\r\n"
                  "C1;Durand;1 rue A;;;\r\n"
                  "C2;Martin;12 av. B;;Lot 4;\r\n"
                  "C3;Petit;5 place C;;;Belgique\r\n",
                  [](QWizardPage* p) {
                    auto* client = static_cast<PImpClient*>(p);
                    client->GetModeRegl()->setText(QStringLiteral("TQ2"));
                    client->GetBox(0)->setChecked(true);
                    if (client->GetStatut()->isEnabled()) {
                      const int prospect = client->GetStatut()->findData(51);
                      ASSERT_GE(prospect, 0);
                      client->GetStatut()->setCurrentIndex(prospect);
                    }
                  }))
      << (wizard.GetLogLines().empty() ? "" : wizard.GetLogLines().front().GetString());
  EXPECT_EQ(wizard.GetFormatUserChaine(), Chaine("1,0,0"));
  // "12 av. B", "", "Lot 4": the empty 2nd line adds nothing.
  const std::vector<uint8_t> c2 = Client("C2"), c3 = Client("C3"), c1 = Client("C1");
  if (getenv("I269_DEBUG")) fprintf(stderr, "c2 nom=%s cp=%s lignes?\n", Text(c2, CClient::kNom).c_str(), Text(c2, CClient::kAdrFacturation + 101).c_str());
  EXPECT_EQ(Text(c2, CClient::kAdrFacturation), "12 av. B\r\nLot 4");
  // The copy box: a row without a delivery block takes the billing one, a
  // row with its delivery country keeps its own.
  EXPECT_EQ(Text(c2, CClient::kAdrLivraison), "12 av. B\r\nLot 4");
  EXPECT_EQ(Text(c3, CClient::kAdrLivraison), "");
  EXPECT_NE(RecordGet<int16_t>(c3.data(), CClient::kPaysLivraison), RecordGet<int16_t>(c3.data(), CClient::kPaysFacturation));
  // The known customer keeps its status and payment mode; the new ones
  // get the page's.
  EXPECT_EQ(RecordGet<int16_t>(c1.data(), CClient::kStatut), 52);
  EXPECT_EQ(Text(c1, CClient::kCodeModeRegl), "TQ1");
  EXPECT_EQ(Text(c2, CClient::kCodeModeRegl), "TQ2");
  if (Societe()) {
    EXPECT_EQ(RecordGet<int16_t>(c2.data(), CClient::kStatut), 51);
  }
  EXPECT_EQ(options.m_nCounters[0], 2);
}

TEST_F(ImportParties, AutomaticCodesAskTheirQuestionAtEachStartAndWantTheName) {
  const long before = Count(CClient::kTableId);
  CClient table;
  ImportEData destination(&table);
  ImportClient wizard(Chaine("Import Client"), nullptr);
  EClientAuxImport options;
  wizard.SetDestination(&destination, ImportDestinationTable::buildWithKind7);
  wizard.SetAuxData(&options);
  wizard.AddUserPage(new PImpClient, true);
  const auto codesOn = [](QWizardPage* p) { static_cast<PImpClient*>(p)->GetBox(1)->setChecked(true); };
  // Without the company name: refused with 5927.
  EXPECT_FALSE(Run(wizard, "Code;Ville\r\nX1;Paris\r\n", codesOn));
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_TRUE(m_messages.Messages()[0].content.Find("'Raison Sociale'") >= 0);
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
  // With it: question 5928, No refuses and writes nothing.
  m_messages.Clear();
  m_messages.QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(Run(wizard, "Code;Nom\r\nX1;Durand\r\n", codesOn));
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].buttons, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo);
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconInformation);
  EXPECT_EQ(Count(CClient::kTableId), before);
  // Asked again at the next start; Yes imports, the generated code in
  // place of the imported one.
  m_messages.Clear();
  m_messages.QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(Run(wizard, "Code;Nom\r\nX1;Durand\r\n", codesOn));
  EXPECT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(Count(CClient::kTableId), before + 1);
  EXPECT_TRUE(Client("X1").empty());
  // Codes off: the code column is required (5930).
  m_messages.Clear();
  EXPECT_FALSE(Run(wizard, "Nom\r\nDupont\r\n", [](QWizardPage* p) {
    static_cast<PImpClient*>(p)->GetBox(1)->setChecked(false);
  }));
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_TRUE(m_messages.Messages()[0].content.Find("code client") >= 0);
}

// --- suppliers --------------------------------------------------------------

TEST_F(ImportParties, SuppliersTheCopyOfTheOrderAddressAndThePaymentModeOfNewOnes) {
  for (const char* code : {"TQ1", "TQ2"})
    Insert(dict::ModeRegl::kTableId, [code](uint8_t* r) {
      std::strcpy(reinterpret_cast<char*>(r), code);
      std::strcpy(reinterpret_cast<char*>(r) + dict::ModeRegl::Libelle.offset, code);
    });
  Insert(CFourn::kTableId, [](uint8_t* r) {
    std::strcpy(reinterpret_cast<char*>(r), "F1");
    std::strcpy(reinterpret_cast<char*>(r) + CFourn::kCodeModeRegl, "TQ1");
  });
  CFourn table;
  ImportEData destination(&table);
  ImportFournisseur wizard(Chaine("Import Fournisseur"), nullptr);
  CFournImport options;
  wizard.SetDestination(&destination, ImportDestinationTable::buildWithKind7);
  wizard.SetAuxData(&options);
  wizard.AddUserPage(new PImpFournisseur, true);
  for (unsigned caption : {5340u, 5339u, 5342u, 5341u, 5343u, 5349u, 5350u}) wizard.AddUserField(Texte(caption), 0, 0, -1);
  ASSERT_TRUE(Run(wizard,
                  "Code;Nom;CodeModeRegl;2\xC3\xA9me ligne d'adresse de commande;Pays (Adresse d'enl\xC3\xA8vement)\r\n"
                  "F1;Ancien;TQ1;;\r\n"
                  "F2;Nouveau;TQ1;Bat. 2;\r\n"
                  "F3;Autre;;Bat. 3;Belgique\r\n",
                  [](QWizardPage* p) {
                    auto* page = static_cast<PImpFournisseur*>(p);
                    page->GetModeRegl()->setText(QStringLiteral("TQ2"));
                    page->GetBox(0)->setChecked(true);
                  }));
  const auto fourn = [this](const char* code) {
    char key[11] = {};
    std::strncpy(key, code, 10);
    return Find(CFourn::kTableId, key, sizeof key);
  };
  const std::vector<uint8_t> f1 = fourn("F1"), f2 = fourn("F2"), f3 = fourn("F3");
  // The page's payment mode replaces the file's on new suppliers only.
  EXPECT_EQ(Text(f1, CFourn::kCodeModeRegl), "TQ1");
  EXPECT_EQ(Text(f2, CFourn::kCodeModeRegl), "TQ2");
  // The order address goes to an empty pick-up block; a row with its
  // pick-up country keeps its own.
  EXPECT_NE(Text(f2, CFourn::kAdrEnlevement).find("t. 2"), std::string::npos);
  EXPECT_EQ(Text(f3, CFourn::kAdrEnlevement), "");
  m_messages.Clear();
  EXPECT_FALSE(Run(wizard, "Nom\r\nX\r\n", [](QWizardPage* p) { static_cast<PImpFournisseur*>(p)->GetBox(1)->setChecked(false); }));
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_TRUE(m_messages.Messages()[0].content.Find("code fournisseur") >= 0);
}

// --- contacts ---------------------------------------------------------------

TEST_F(ImportParties, ContactsAreCreatedAgainWithoutCriteriaAndACriterionWithoutColumnMatchesNone) {
  Insert(CClient::kTableId, [](uint8_t* r) { std::strcpy(reinterpret_cast<char*>(r), "C1"); });
  const std::string csv =
      "TypeTiers;CodeTiers;Nom;Prenom\r\n"
      "0;C1;Dupont;Jean\r\n"
      "0;C1;Durand;Paul\r\n"
      "0;ZZZ;Libre;Luc\r\n";
  CContacts table;
  ImportEData destination(&table);
  ImportContact wizard(Chaine("Import Contact"), nullptr);
  EContactAuxImport options;
  wizard.SetDestination(&destination, ImportDestinationTable::buildWithKind7);
  wizard.SetAuxData(&options);
  wizard.AddUserPage(new PImpContact, true);
  const auto boxes = [](bool a, bool b, bool c) {
    return [a, b, c](QWizardPage* p) {
      auto* page = static_cast<PImpContact*>(p);
      page->GetBox(0)->setChecked(a);
      page->GetBox(1)->setChecked(b);
      page->GetBox(2)->setChecked(c);
    };
  };
  ASSERT_TRUE(Run(wizard, csv, boxes(false, false, false)));
  ASSERT_TRUE(Run(wizard, csv, boxes(false, false, false)));
  EXPECT_EQ(Count(CContacts::kTableId), 6);
  // The e-mail box with no e-mail column: every row creates.
  ASSERT_TRUE(Run(wizard, csv, boxes(false, false, true)));
  EXPECT_EQ(Count(CContacts::kTableId), 9);
  EXPECT_EQ(wizard.GetFormatUserChaine(), Chaine("0,0,1"));
  // Name and first name, with their columns: the rows update, case aside.
  ASSERT_TRUE(Run(wizard, "TypeTiers;CodeTiers;Nom;Prenom;Fonction\r\n0;C1;DUPONT;jean;Gérant\r\n",
                  boxes(true, false, false)));
  EXPECT_EQ(Count(CContacts::kTableId), 9);
  EXPECT_EQ(options.m_nCounters[1], 1);
  // The contact of an unknown customer is a contact of no party.
  GDataTable contacts(CContacts::kTableId);
  int libres = 0;
  for (long pos = contacts.GetNextPhysical(-1); pos >= 0; pos = contacts.GetNextPhysical(pos)) {
    const auto* c = static_cast<const uint8_t*>(contacts.GetBuffer());
    if (std::string(reinterpret_cast<const char*>(c) + CContacts::kNom) != "Libre") continue;
    ++libres;
    EXPECT_EQ(c[CContacts::kTypeTiers], CContacts::tiersAucun);
    EXPECT_EQ(c[CContacts::kCodeTiers], 0);
  }
  EXPECT_EQ(libres, 3);
  // Without the party kind: refused with 7267, nothing written.
  m_messages.Clear();
  EXPECT_FALSE(Run(wizard, "CodeTiers;Nom\r\nC1;X\r\n"));
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_TRUE(m_messages.Messages()[0].content.Find("'TypeTiers'") >= 0);
  EXPECT_EQ(Count(CContacts::kTableId), 9);
}

TEST_F(ImportParties, AFormatUserTextOfTwoItemsRestoresTheFirstBoxOnly) {
  std::ofstream(m_file, std::ios::binary | std::ios::trunc) << "TypeTiers;Nom\r\n0;X\r\n";
  CContacts table;
  ImportEData destination(&table);
  ImportContact wizard(Chaine("Import Contact"), nullptr);
  EContactAuxImport options;
  auto* page = new PImpContact;
  wizard.SetDestination(&destination, ImportDestinationTable::buildWithKind7);
  wizard.SetAuxData(&options);
  wizard.AddUserPage(page, true);
  wizard.SetFormatUserChaine(Chaine("1,0"));
  wizard.restart();
  wizard.GetPathEdit()->setText(QString::fromStdString(m_file));
  wizard.next();
  wizard.next();
  ASSERT_EQ(wizard.currentPage(), page);
  EXPECT_TRUE(page->GetBox(0)->isChecked());
  EXPECT_FALSE(page->GetBox(1)->isChecked());
  EXPECT_FALSE(page->GetBox(2)->isChecked());
  // Left backwards, the page keeps what it shows.
  page->GetBox(2)->setChecked(true);
  wizard.back();
  EXPECT_TRUE(options.DoublonNomPrenom);
  EXPECT_TRUE(options.DoublonEMail);
  EXPECT_EQ(wizard.GetFormatUserChaine(), Chaine("1,0,1"));
}

// --- postcodes --------------------------------------------------------------

TEST_F(ImportParties, NewPostcodesTakeThePagesCountryWhateverTheFileGives) {
  CVilles table;
  ImportEData destination(&table);
  ImportVilles wizard(Chaine("Import Codes Postaux"), nullptr);
  EVillesAuxImport options;
  options.PaysDefaut = 33;
  wizard.SetDestination(&destination, ImportDestinationTable::buildWithKind7);
  wizard.SetAuxData(&options);
  wizard.AddUserPage(new PImpVilles, true);
  ASSERT_TRUE(Run(wizard, "CodePostal;NomVille;Pays\r\n75001;Paris;99\r\n"));
  GDataTable villes(CVilles::kTableId);
  ASSERT_GE(villes.GetNextPhysical(-1), 0);
  const auto* v = static_cast<const uint8_t*>(villes.GetBuffer());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(v) + CVilles::kCode), "75001");
  EXPECT_EQ(RecordGet<int16_t>(v, CVilles::kPays), static_cast<int16_t>(options.PaysDefaut));
  EXPECT_NE(RecordGet<int16_t>(v, CVilles::kPays), 99);
  m_messages.Clear();
  EXPECT_FALSE(Run(wizard, "NomVille\r\nLyon\r\n"));
  EXPECT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(Count(CVilles::kTableId), 1);
}

// --- eco-tax scales -----------------------------------------------------------

TEST_F(ImportParties, FurnitureRecordsKeepTheOrganisationOfTheImportThatMadeThem) {
  const auto organisme = [](int index) {
    return [index](QWizardPage* p) { static_cast<CImportEcoMobilier*>(p)->GetOrganisme()->setCurrentIndex(index); };
  };
  {
    CEcoMobilier table;
    ImportEData destination(&table);
    ImportEcoMobilier wizard(Chaine("Codes"), nullptr);
    EEcoMobilierAuxImport options;
    wizard.SetDestination(&destination, ImportDestinationTable::buildWithKind7);
    wizard.SetAuxData(&options);
    wizard.AddUserPage(new CImportEcoMobilier, true);
    const std::string csv = "CodeEcoMobilier;CodeBareme\r\nC01;B1\r\n";
    ASSERT_TRUE(Run(wizard, csv, organisme(0))) << (wizard.GetLogLines().empty() ? "" : wizard.GetLogLines().front().GetString());
    ASSERT_TRUE(Run(wizard, csv, organisme(1)));
    EXPECT_EQ(Count(CEcoMobilier::kTableId), 1);
    GDataTable codes(CEcoMobilier::kTableId);
    ASSERT_GE(codes.GetNextPhysical(-1), 0);
    EXPECT_EQ(static_cast<const uint8_t*>(codes.GetBuffer())[CEcoMobilier::kOrganisme], 0);
    // A file's organisation column does not choose for new records.
    ASSERT_TRUE(Run(wizard, "CodeEcoMobilier;Organisme\r\nC02;0\r\n", organisme(1)));
    EXPECT_EQ(Count(CEcoMobilier::kTableId), 2);
  }
  CBaremeEcoMobilier table;
  ImportEData destination(&table);
  ImportEcoMobilier wizard(Chaine("Barèmes"), nullptr);
  EEcoMobilierAuxImport options;
  wizard.SetDestination(&destination, ImportDestinationTable::buildWithKind7);
  wizard.SetAuxData(&options);
  wizard.AddUserPage(new CImportEcoMobilier, true);
  ASSERT_TRUE(Run(wizard, "CodeBareme;MontantBareme\r\nB9;1,5\r\n", organisme(1)));
  ASSERT_TRUE(Run(wizard, "CodeBareme;MontantBareme\r\nB8;2\r\n", organisme(0)));
  for (const auto& [organisation, code, indicateur] :
       std::vector<std::tuple<int, const char*, int>>{{1, "B9", 0}, {0, "B8", 1}}) {
    char key[CBaremeEcoMobilier::kCleSize] = {static_cast<char>(organisation)};
    std::strcpy(key + 1, code);
    const std::vector<uint8_t> r = Find(CBaremeEcoMobilier::kTableId, key, sizeof key);
    ASSERT_FALSE(r.empty()) << code;
    EXPECT_EQ(r[CBaremeEcoMobilier::kIndicBareme], indicateur) << code;
  }
}

TEST_F(ImportParties, TheDeeeWizardWithoutTheCodeSaysWhy) {
  CDEEE table;
  ImportEData destination(&table);
  ImportDEEE wizard(Chaine("Import DEEE"), nullptr);
  wizard.SetDestination(&destination, ImportDestinationTable::buildWithKind7);
  EXPECT_FALSE(Run(wizard, "Libelle;MontantContribution\r\nLave-linge;10\r\n"));
  EXPECT_EQ(wizard.currentId(), ImportWizard::ReconciliationPage);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_TRUE(m_messages.Messages()[0].content.Find("'Code'") >= 0);
  EXPECT_EQ(Count(CDEEE::kTableId), 0);
  m_messages.Clear();
  EXPECT_TRUE(Run(wizard, "Code;Libelle;MontantContribution\r\n3;Lave-linge;10\r\n"));
  EXPECT_TRUE(m_messages.Messages().empty());
  EXPECT_EQ(Count(CDEEE::kTableId), 1);
}

// --- families and ranges ------------------------------------------------------

TEST_F(ImportParties, AFamilyVatCodeOutOfRangeIsRefusedWithItsReason) {
  GDataTable table(dict::Famille::kTableId);
  ImportEData destination(&table);
  ImportFamilleArticle wizard(Chaine("Import Familles d'Articles"), nullptr);
  wizard.SetDestination(&destination, ImportDestinationTable::buildWithKind7);
  EXPECT_FALSE(Run(wizard, "Libelle\r\nX\r\n"));
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  std::unique_ptr<GDataTable> familles = m_app->AllocEData(dict::Famille::kTableId);
  ASSERT_TRUE(familles);
  ImportEData real(familles.get());
  ImportFamilleArticle wizard2(Chaine("Import Familles d'Articles"), nullptr);
  wizard2.SetDestination(&real, ImportDestinationTable::buildWithKind7);
  ASSERT_TRUE(Run(wizard2, "Code;CodeTVA0\r\nF9;9\r\nF10;10\r\n"));
  EXPECT_EQ(Count(dict::Famille::kTableId), 1);
  bool logged = false;
  for (const Chaine& line : wizard2.GetLogLines())
    logged = logged || (line.Find("ligne 3") >= 0 && line.Find("hors de 0 \xE0 9") >= 0);
  EXPECT_TRUE(logged);
}

TEST_F(ImportParties, RangesWantTheirOwnAxisCodeAndItsLength) {
  uint8_t* societe = Societe();
  if (!societe) GTEST_SKIP() << "no company record in the test dossier";
  RecordPut<int16_t>(societe, CSociete::kNbGammes, 2);
  RecordPut<int16_t>(societe, CSociete::kLgGamme + 2, 3);
  std::unique_ptr<GDataTable> table = m_app->AllocEData(ImportGammes::TableAxe(2));
  ASSERT_TRUE(table);
  ImportEData destination(table.get());
  // Checked as the first axis: the second axis's code is not its code.
  ImportGammes autre(Chaine("Import Codes Gamme"), nullptr, 1);
  autre.SetDestination(&destination, ImportDestinationTable::buildWithKind7);
  EXPECT_FALSE(Run(autre, "Code;Libelle\r\nABC;Rouge\r\n"));
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(Count(dict::Gamme2::kTableId), 0);
  m_messages.Clear();
  ImportGammes wizard(Chaine("Import Codes Gamme"), nullptr, 2);
  wizard.SetDestination(&destination, ImportDestinationTable::buildWithKind7);
  ASSERT_TRUE(Run(wizard, "Code;Libelle\r\nABC;Rouge\r\nABCD;Bleu\r\n"));
  EXPECT_TRUE(m_messages.Messages().empty());
  EXPECT_EQ(Count(dict::Gamme2::kTableId), 1);
  bool logged = false;
  for (const Chaine& line : wizard.GetLogLines()) logged = logged || line.Find("ABCD") >= 0;
  EXPECT_TRUE(logged);
}

TEST_F(ImportParties, TheRangeItemsReadTheAxesCaptions) {
  CCommandContext context;
  context.dossierOpen = true;
  context.axisCaption = [](int axis) { return Chaine(axis == 1 ? "Pointure" : axis == 2 ? "Coloris" : "Saison"); };
  for (int command : {20422, 20433}) {
    context.variantAxes = 2;
    CCommandState state = GetCommandState(command, context);
    EXPECT_EQ(state.enabled, true);
    ASSERT_TRUE(state.text);
    EXPECT_EQ(*state.text, Chaine("Pointure, Coloris..."));
    context.variantAxes = 1;
    state = GetCommandState(command, context);
    EXPECT_EQ(*state.text, Chaine("Pointure..."));
    context.variantAxes = 0;
    EXPECT_EQ(GetCommandState(command, context).enabled, false);
  }
}

// --- the commands -------------------------------------------------------------

TEST_F(ImportParties, EachCommandChecksItsRightAndGivesTheDossierBack) {
  QTimer guard;
  bool shown = false;
  QObject::connect(&guard, &QTimer::timeout, [&shown] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      shown = true;
      modal->close();
    }
  });
  guard.start(50);
  EWistral::SetCurrentUser("VENDEUR", {4});
  for (int command : {20044, 20046, 20588, 20154, 20835, 20803, 20805, 20550, 20422}) {
    m_messages.Clear();
    m_app->ExecuteCommand(command);
    ASSERT_EQ(m_messages.Messages().size(), 1u) << command;
    EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
  }
  EXPECT_FALSE(shown);
  // With the right, the wizard opens and the dossier is given back.
  EWistral::SetCurrentUser("IMPORT", {20044, 20422});
  m_app->ExecuteCommand(20044);
  EXPECT_TRUE(shown);
  ASSERT_TRUE(m_app->GetDicoLoader()->SetDBExclusive(true, false));
  m_app->GetDicoLoader()->SetDBExclusive(false, false);
  guard.stop();
  // The axis dialog: one axis, one radio button; "Annuler" imports nothing.
  if (uint8_t* societe = Societe()) RecordPut<int16_t>(societe, CSociete::kNbGammes, 1);
  bool seen = false;
  OnNextModal([&seen](QWidget* modal) {
    auto* dialog = dynamic_cast<CImportGammes*>(modal);
    ASSERT_TRUE(dialog);
    seen = true;
    EXPECT_TRUE(dialog->GetGamme(1)->isVisible());
    EXPECT_TRUE(dialog->GetGamme(1)->isChecked());
    EXPECT_FALSE(dialog->GetGamme(2)->isVisible());
    EXPECT_FALSE(dialog->GetGamme(3)->isVisible());
    dialog->reject();
  });
  m_messages.Clear();
  m_app->ExecuteCommand(20422);
  EXPECT_TRUE(m_messages.Messages().empty());
  EXPECT_TRUE(seen);
  ASSERT_TRUE(m_app->GetDicoLoader()->SetDBExclusive(true, false));
  m_app->GetDicoLoader()->SetDBExclusive(false, false);
}

TEST_F(ImportParties, RefusedAndToldWhileAnotherProgramHasTheDossier) {
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load((m_data + "/tralon.dic").c_str()));
  EWistral::SetCurrentUser("IMPORT", {20044, 20588});
  bool shown = false;
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&shown] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      shown = true;
      modal->close();
    }
  });
  guard.start(50);
  {
    ESchema other;
    ASSERT_TRUE(other.Open(&dico, m_data.c_str(), false));
    m_messages.Clear();
    m_app->ExecuteCommand(20044);
    m_app->ExecuteCommand(20588);
  }
  EXPECT_FALSE(shown);
  ASSERT_EQ(m_messages.Messages().size(), 2u);
  for (const ERecordedMessage& message : m_messages.Messages())
    EXPECT_EQ(message.icon, EAppServices::kTaskIconError);
  ASSERT_TRUE(m_app->GetDicoLoader()->SetDBExclusive(true, false));
  m_app->GetDicoLoader()->SetDBExclusive(false, false);
}

}  // namespace
