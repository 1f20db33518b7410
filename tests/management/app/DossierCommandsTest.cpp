// The commands that make, open, close and reset whole dossiers.
#include <sys/stat.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWizard>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "base/NativePath.h"
#include "base/Path.h"
#include "business/company/CInfos.h"
#include "business/company/CNewFileWizard.h"
#include "data/CModelData.h"
#include "dict/NAF.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/GDocument.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/wistral/EWistral.h"
#include "tests/fixtures/TabOrder.h"
#include "tests/management/app/DossierFixture.h"

namespace fs = std::filesystem;
using dossier_fixture::Dossier;

namespace {

constexpr int kVilles = 2145;
constexpr int kDepart = 1349;
constexpr int kPays = 1991;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes one record into table `id` of the schema whose first bytes are
// `text` (a name or code that tells the records apart).
void PutRecord(ESchema& schema, int id, const char* text, int offset) {
  EDataTable table(id, &schema);
  ASSERT_EQ(table.IsError(), 0);
  table.InitBuffer();
  std::strcpy(static_cast<char*>(table.GetBuffer()) + offset, text);
  ASSERT_GE(table.Insert(), 0);
}

// The texts at `offset` of every record of table `id`.
std::vector<std::string> Records(ESchema& schema, int id, int offset) {
  EDataTable table(id, &schema);
  std::vector<std::string> texts;
  for (long at = table.GetFirst(); at >= 0; at = table.GetNext())
    texts.emplace_back(static_cast<const char*>(table.GetBuffer()) + offset);
  return texts;
}

bool HasMessage(const EMessageRecorder& recorder, const char* text) {
  for (const ERecordedMessage& m : recorder.Messages())
    if (std::strstr(m.instruction.GetString(), text) || std::strstr(m.content.GetString(), text)) return true;
  return false;
}

// The offsets of the tests' marks in the three reference tables.
constexpr int kVilleNom = 10;  // the city's name
constexpr int kDepartNom = 0;  // the department's code
constexpr int kPaysNom = 2;    // the country's name

class DossierCommands : public Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    // The model data of these tests, beside a program folder of their own.
    SpecialZelkPath::Set(1, (m_root + "/program").c_str());
    SpecialZelkPath::Set(6, (m_root + "/dossiers").c_str());
    fs::create_directories(m_root + "/dossiers");
    m_model = m_root + "/program/Modele";
    ASSERT_TRUE(CModelData::Build(m_model.c_str(), TRALON_DIC));
  }
  void TearDown() override {
    SpecialZelkPath::Reset();
    EWistral::ResetCurrentUser();
    Dossier::TearDown();
  }
  // Runs `step` on the model's database.
  template <typename Step>
  void OnModel(Step step) {
    DDicoHandler dico;
    ASSERT_TRUE(dico.Load(TRALON_DIC));
    ESchema schema;
    ASSERT_TRUE(schema.OpenAsStored(&dico, m_model.c_str()));
    step(schema);
  }
  // Runs `step` on the open dossier's schema.
  ESchema& Current() { return *ESchema::GetCurrent(); }

  std::string m_model;
};

TEST(NewFileWizard, FolderNameTakesTheFirstFreeSuffix) {
  char pattern[] = "/tmp/wizard-XXXXXX";
  const std::string parent = mkdtemp(pattern);
  struct Case {
    const char* company;
    std::vector<const char*> existing;
    const char* expected;
  } cases[] = {
      {"L'Atelier", {}, "LAtelier"},
      {"L'Atelier", {"LAtelier"}, "LAtelier1"},
      {"L'Atelier", {"LAtelier", "LAtelier1"}, "LAtelier2"},
      {"Bois & Cie.", {}, "Bois & Cie"},
      {"<>|?*", {}, ""},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.company);
    for (const char* name : c.existing) fs::create_directories(parent + "/" + name);
    EXPECT_STREQ(CNewFileWizard::ProposeFolderName(c.company, parent.c_str()).GetString(), c.expected);
    for (const char* name : c.existing) fs::remove_all(parent + "/" + name);
  }
  fs::remove_all(parent);
}

TEST_F(DossierCommands, WizardPageOneKeepsNextForAUsableFolder) {
  fs::create_directories(m_root + "/dossiers/Boutique");
  CNewFileWizard wizard;
  wizard.show();
  auto* name = wizard.findChild<QLineEdit*>("ctl26793");
  ASSERT_TRUE(name);
  EXPECT_FALSE(wizard.currentPage()->isComplete());
  name->setText("Boutique");
  EXPECT_STREQ(wizard.GetFolderName().GetString(), "Boutique1");
  EXPECT_EQ(wizard.GetDossierFolderPath(), Chaine((m_root + "/dossiers/Boutique1").c_str()));
  EXPECT_TRUE(wizard.currentPage()->isComplete());
  name->setText("???");
  EXPECT_TRUE(wizard.GetFolderName().IsEmpty());
  EXPECT_FALSE(wizard.currentPage()->isComplete());
  // Next refused with an empty name, with the message.
  name->clear();
  wizard.next();
  EXPECT_EQ(wizard.currentId(), CNewFileWizard::pageSociete);
  ASSERT_FALSE(m_messages.Messages().empty());
  EXPECT_TRUE(HasMessage(m_messages, "raison sociale"));
}

TEST_F(DossierCommands, WizardCopiesNameAndPhonesOnce) {
  CNewFileWizard wizard;
  wizard.show();
  wizard.findChild<QLineEdit*>("ctl26793")->setText("Alpha");
  wizard.next();
  wizard.next();
  ASSERT_EQ(wizard.currentId(), CNewFileWizard::pageAdresse);
  QWidget* adresse = wizard.currentPage();
  adresse->findChild<QLineEdit*>("ctl26824")->setText("0102030405");
  wizard.back();
  wizard.back();
  wizard.findChild<QLineEdit*>("ctl26793")->setText("Beta");
  wizard.next();
  wizard.next();
  EXPECT_EQ(adresse->findChild<QLineEdit*>("ctl26793")->text(), u"Alpha"_qs);
  EXPECT_STREQ(wizard.GetInfosText(40, 32).GetString(), "Alpha");
  wizard.next();
  EXPECT_EQ(wizard.currentPage()->findChild<QLineEdit*>("ctl26824")->text(), u"0102030405"_qs);
  EXPECT_STREQ(wizard.GetInfosText(552, 20).GetString(), "0102030405");
}

TEST_F(DossierCommands, WizardOffersTheModelsCountriesAndCurrencies) {
  ASSERT_TRUE(CModelData::Build(m_model.c_str(), TRALON_DIC, MODEL_REFERENCES));
  CNewFileWizard wizard;
  wizard.show();
  wizard.findChild<QLineEdit*>("ctl26793")->setText("Gamma");
  wizard.next();
  auto* country = wizard.currentPage()->findChild<QComboBox*>("ctl26864");
  EXPECT_EQ(country->count(), 249);
  // In the order of the language, accents with their letters.
  const int emirats = country->findText(u"Émirats arabes unis"_qs);
  ASSERT_GE(emirats, 0);
  EXPECT_LT(country->findText(u"Afrique du Sud"_qs), emirats);
  EXPECT_LT(emirats, country->findText(u"Zimbabwe"_qs));
  EXPECT_EQ(country->itemText(country->count() - 1), u"Zimbabwe"_qs);
  country->setCurrentIndex(country->findText(u"France"_qs));
  ASSERT_GE(country->currentIndex(), 0);
  wizard.currentPage()->findChild<QLineEdit*>("ctl26799")->setText("12345678901234");
  wizard.currentPage()->findChild<QLineEdit*>("ctl26801")->setText("5");
  wizard.next();
  // A one-character key is followed by a blank.
  EXPECT_STREQ(wizard.GetInfosText(312, 32).GetString(), "FR5 123456789");
  EXPECT_STREQ(wizard.GetInfosText(292, 20).GetString(), "12345678901234");
  // The currency chosen becomes the new dossier's.
  wizard.next();
  wizard.next();
  auto* currency = wizard.currentPage()->findChild<QComboBox*>("ctl25506");
  ASSERT_TRUE(currency);
  // Every currency after "Toutes Devises", the euro chosen first.
  EXPECT_GT(currency->count(), 150);
  EXPECT_EQ(currency->currentText(), u"Euro"_qs);
  currency->setCurrentIndex(currency->findText(u"Franc suisse"_qs));
  ASSERT_GE(currency->currentIndex(), 0);
  wizard.accept();
  EXPECT_STREQ(m_app->GetCodeDevise().GetString(), "CHF");
}

// The identity page with every country offered: its captions whole, at
// the wizard's own size as at a screen of 1024x768.
TEST_F(DossierCommands, TheWizardsIdentityPageShowsItsCaptionsWhole) {
  ASSERT_TRUE(CModelData::Build(m_model.c_str(), TRALON_DIC, MODEL_REFERENCES));
  CNewFileWizard wizard;
  wizard.show();
  wizard.findChild<QLineEdit*>("ctl26793")->setText("Delta");
  wizard.next();
  ASSERT_EQ(wizard.currentId(), CNewFileWizard::pageIdentification);
  // The longest country chosen and the SIRET typed, the wizard left at
  // the size it took.
  auto* pays = wizard.currentPage()->findChild<QComboBox*>("ctl26864");
  int longest = 0;
  for (int i = 0; i < pays->count(); ++i)
    if (pays->itemText(i).size() > pays->itemText(longest).size()) longest = i;
  pays->setCurrentIndex(longest);
  wizard.currentPage()->findChild<QLineEdit*>("ctl26799")->setText("12345678901234");
  QCoreApplication::processEvents();
  for (QLabel* label : wizard.currentPage()->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty()) continue;
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
  }
  EXPECT_LE(wizard.width(), 1024);
}

// Tab goes through each page of the wizard as it reads, and the labels'
// "&" lead to their fields.
TEST_F(DossierCommands, WizardPagesFollowTheirVisualOrder) {
  CNewFileWizard wizard;
  for (int id : wizard.pageIds()) {
    QWidget* page = wizard.page(id);
    SCOPED_TRACE(page->objectName().toStdString());
    EXPECT_EQ(OutOfOrder(page, TabChain(page)), "");
    for (QLabel* label : page->findChildren<QLabel*>())
      if (label->text().contains(u'&')) {
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
      }
  }
  std::vector<std::string> names;
  for (QWidget* control : TabChain(wizard.page(CNewFileWizard::pageIdentification)))
    names.push_back(control->objectName().toStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"ctl26798", "ctl26799", "ctl26864", "ctl26801", "ctl26803", "ctl26797",
                                             "ctl26809"}));
}

// "Nouveau" in a folder that takes no new file says so, with the folder,
// and makes nothing.
TEST_F(DossierCommands, NewDossierInAReadOnlyFolderSaysWhy) {
  ASSERT_TRUE(Open());
  const std::string parent = m_root + "/dossiers/Lecture";
  fs::create_directories(parent);
  ASSERT_EQ(chmod(parent.c_str(), 0555), 0);
  std::vector<uint8_t> infos(CNewFileWizard::kInfosSize, 0);
  EXPECT_TRUE(m_app->CreateNewDossier((parent + "/Boutique").c_str(), "Boutique", infos).IsEmpty());
  chmod(parent.c_str(), 0755);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  const std::string said = m_messages.Messages()[0].content.GetString();
  EXPECT_EQ(said, "Le répertoire " + parent + " est en lecture seule : permission refusée.");
  EXPECT_TRUE(fs::is_empty(parent));
  EXPECT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(m_app->GetDossierPath(), Chaine(m_path.c_str()));
}

TEST_F(DossierCommands, CancelledWarningMakesNothing) {
  ASSERT_TRUE(Open());
  // A wizard shown by mistake is closed, so that the test fails instead of
  // waiting.
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  guard.start(200);
  // A release out of support warns first.
  m_app->SetEndOfSupport(QDate(2018, 1, 1));
  m_messages.QueueAnswer(EAppServices::kIdCancel);
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_FILE_NEW));
  EXPECT_TRUE(HasMessage(m_messages, "plus conforme"));
  EXPECT_TRUE(fs::is_empty(m_root + "/dossiers"));
  EXPECT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(m_app->GetDossierPath(), Chaine(m_path.c_str()));
}

TEST_F(DossierCommands, WizardMakesAndOpensANewDossier) {
  ASSERT_TRUE(Open());
  // A model file installed read-only.
  ASSERT_EQ(chmod((m_model + "/tralon.dic").c_str(), 0444), 0);
  const Chaine dossiers = (m_root + "/dossiers").c_str();
  fs::create_directories(ToNativePath(CombinePath(dossiers, "LÉpicerie")));
  OnNextModal([](QWidget* modal) {
    auto* wizard = dynamic_cast<CNewFileWizard*>(modal);
    ASSERT_TRUE(wizard);
    wizard->findChild<QLineEdit*>("ctl26793")->setText(u"L'Épicerie"_qs);
    // The wizard's identity record carries the password text.
    std::strcpy(reinterpret_cast<char*>(wizard->GetInfos().data()), "s3cret!");
    for (int page = 0; page < 4; ++page) wizard->next();
    wizard->findChild<QLineEdit*>("ctl26872")->setText("Lyon");
    EXPECT_EQ(wizard->currentId(), CNewFileWizard::pageDevise);
    wizard->accept();
  });
  ASSERT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_FILE_NEW));

  const std::string folder = ToNativePath(CombinePath(dossiers, "LÉpicerie1"));
  const std::string path = folder + "/" + ToNativePath(Chaine("LÉpicerie1.fenk"));
  ASSERT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(m_app->GetDossierPath(), CombinePath(dossiers, "LÉpicerie1/LÉpicerie1.fenk"));
  // A fresh install has no end of support: nothing was asked first.
  EXPECT_FALSE(HasMessage(m_messages, "plus conforme"));
  // The model's files, writable.
  EXPECT_TRUE(fs::is_regular_file(folder + "/Fenk.0/tralon.db"));
  EXPECT_NE(fs::status(folder + "/Fenk.0/tralon.dic").permissions() & fs::perms::owner_write, fs::perms::none);
  // The password only as a hash.
  const std::string params = ReadFile(path);
  EXPECT_EQ(params.find("s3cret!"), std::string::npos);
  EXPECT_NE(params.find("$argon2id$"), std::string::npos);
  EXPECT_TRUE(EFolder(m_app->GetDossierPath()).CheckPassword("s3cret!"));
  EXPECT_FALSE(EFolder(m_app->GetDossierPath()).CheckPassword("s3cret"));
  // The identity record, without the password text, keeping the same hash.
  CInfos infos;
  ASSERT_EQ(infos.GetNbTotalDatas(true), 1);
  ASSERT_GE(infos.RePos(1), 0);
  const auto* record = static_cast<const char*>(infos.GetBuffer());
  EXPECT_STREQ(record + 40, "L'Épicerie");
  EXPECT_STREQ(record + 180, "Lyon");
  EXPECT_EQ(std::string(record, 32), std::string(32, '\0'));
  std::string kept;
  EXPECT_TRUE(CInfos::GetMotDePasse(record, kept));
  EXPECT_EQ(kept, EFolder(m_app->GetDossierPath()).GetPasswordHash());
  // Renaming the company leaves the password as it was.
  std::strcpy(static_cast<char*>(infos.GetBuffer()) + 40, "Autre nom");
  ASSERT_GE(infos.Update(), 0);
  EXPECT_TRUE(EFolder(m_app->GetDossierPath()).CheckPassword("s3cret!"));
  // Nothing was left beside the new folder.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(m_root + "/dossiers")) entries += entry.is_directory();
  EXPECT_EQ(entries, 2);
}

TEST_F(DossierCommands, NewDossierWithoutPasswordOrModelData) {
  std::vector<uint8_t> infos(CNewFileWizard::kInfosSize, 0);
  const std::string folder = m_root + "/dossiers/Libre";
  const Chaine path = m_app->CreateNewDossier(folder.c_str(), "Libre", infos);
  ASSERT_FALSE(path.IsEmpty());
  EXPECT_FALSE(EFolder(path).HasPassword());
  EXPECT_TRUE(m_app->IsDossierOpen());
  // Its data keeps that it has no password: no hash.
  {
    CInfos record;
    ASSERT_GE(record.RePos(1), 0);
    std::string kept = "?";
    EXPECT_TRUE(CInfos::GetMotDePasse(record.GetBuffer(), kept));
    EXPECT_EQ(kept, "");
  }

  // The password text is wiped from the record once hashed.
  std::strcpy(reinterpret_cast<char*>(infos.data()), "mot de passe");
  ASSERT_FALSE(m_app->CreateNewDossier((m_root + "/dossiers/Secret").c_str(), "Secret", infos).IsEmpty());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(infos.data()), 32), std::string(32, '\0'));

  // Without model data nothing is made, it is said, and the open dossier
  // stays open.
  fs::remove_all(m_model);
  m_messages.Clear();
  EXPECT_TRUE(m_app->CreateNewDossier((m_root + "/dossiers/Vide").c_str(), "Vide", infos).IsEmpty());
  EXPECT_TRUE(HasMessage(m_messages, "Impossible de créer le dossier"));
  EXPECT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(m_app->GetDossierPath(), Chaine((m_root + "/dossiers/Secret/Secret.fenk").c_str()));
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(m_root + "/dossiers")) entries += entry.is_directory();
  EXPECT_EQ(entries, 2);
}

TEST_F(DossierCommands, NewDossierRefusedDuringAnImport) {
  m_app->SetImportEnCours(true);
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_FILE_NEW));
  EXPECT_TRUE(HasMessage(m_messages, "Import de données en cours"));
  EXPECT_TRUE(fs::is_empty(m_root + "/dossiers"));
}

TEST_F(DossierCommands, FilesThatAreNoDossierAreIgnored) {
  ASSERT_TRUE(Open());
  const std::string notes = m_root + "/notes.fenk";
  std::ofstream(notes) << "quelques notes\n";
  const std::string withoutData = m_root + "/Autre/Autre.fenk";
  fs::create_directories(m_root + "/Autre");
  std::ofstream(withoutData) << "[General]\nApplication=Fenk\nMajorVersion=1\nKey=42\n";
  for (const std::string& file : {notes, withoutData, m_root + "/absent.fenk"}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(m_app->OpenDossierFile(file.c_str()));
    EXPECT_TRUE(m_app->IsDossierOpen());
    EXPECT_EQ(m_app->GetDossierPath(), Chaine(m_path.c_str()));
  }
  EXPECT_TRUE(m_messages.Messages().empty());
  // A dossier proper opens in place of the open one.
  std::vector<uint8_t> infos(CNewFileWizard::kInfosSize, 0);
  const Chaine other = m_app->CreateNewDossier((m_root + "/dossiers/B").c_str(), "B", infos);
  ASSERT_TRUE(m_app->OpenDossierFile(m_path.c_str()));
  EXPECT_EQ(m_app->GetDossierPath(), Chaine(m_path.c_str()));
  EXPECT_NE(other, m_app->GetDossierPath());
}

// A dossier whose data folder has become read-only is not opened: the
// user is told which folder and why.
TEST_F(DossierCommands, OpeningADossierWithAReadOnlyDataFolderSaysWhy) {
  ASSERT_EQ(chmod(m_data.c_str(), 0555), 0);
  EXPECT_FALSE(m_app->OpenDossierFile(m_path.c_str()));
  chmod(m_data.c_str(), 0755);
  EXPECT_FALSE(m_app->IsDossierOpen());
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(std::string(m_messages.Messages()[0].content.GetString()),
            "Le répertoire de données " + m_data + " est en lecture seule : permission refusée.");
  EXPECT_TRUE(m_app->OpenDossierFile(m_path.c_str()));
}

TEST_F(DossierCommands, CloseAsksAboutUnsavedChanges) {
  ASSERT_TRUE(Open());
  struct Modified : GDocument {
    Chaine GetTitle() const override { return "Devis 12"; }
    bool IsModified() const override { return true; }
    bool DoSave() override { return false; }
  };
  m_app->AddDocument(std::make_unique<Modified>());
  m_messages.QueueAnswer(EAppServices::kIdCancel);
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_DOSSIER_CLOSE));
  EXPECT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(m_app->GetDocumentCount(), 1);
  m_messages.QueueAnswer(EAppServices::kIdNo);
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_DOSSIER_CLOSE));
  EXPECT_FALSE(m_app->IsDossierOpen());
  EXPECT_EQ(m_app->GetDocumentCount(), 0);
}

TEST_F(DossierCommands, ResetPutsBackTheThreeTablesAndReopens) {
  OnModel([](ESchema& model) {
    PutRecord(model, kVilles, "MODELE-VILLE", kVilleNom);
    PutRecord(model, kDepart, "69", kDepartNom);
    PutRecord(model, kPays, "France", kPaysNom);
  });
  ASSERT_TRUE(Open());
  PutRecord(Current(), kVilles, "DOSSIER-VILLE", kVilleNom);
  PutRecord(Current(), kVilles, "AUTRE-VILLE", kVilleNom);
  PutRecord(Current(), kPays, "Pays perso", kPaysNom);

  // No: nothing changes.
  m_messages.QueueAnswer(EAppServices::kIdNo);
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_RESET_VILLES));
  EXPECT_EQ(Records(Current(), kVilles, kVilleNom).size(), 2u);

  m_messages.Clear();
  m_messages.QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_RESET_VILLES));
  ASSERT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(m_app->GetDossierPath(), Chaine(m_path.c_str()));
  EXPECT_EQ(Records(Current(), kVilles, kVilleNom), std::vector<std::string>{"MODELE-VILLE"});
  EXPECT_EQ(Records(Current(), kDepart, kDepartNom), std::vector<std::string>{"69"});
  EXPECT_EQ(Records(Current(), kPays, kPaysNom), std::vector<std::string>{"France"});
  EXPECT_TRUE(HasMessage(m_messages, "pays terminée"));
  EXPECT_FALSE(m_app->IsInTransaction());
}

TEST_F(DossierCommands, ResetThatFailsHalfwayLeavesTheTablesAsTheyWere) {
  // The departments, second of the three, are missing from the model, or
  // there without any record: either way nothing is emptied.
  for (const bool dropped : {true, false}) {
    SCOPED_TRACE(dropped ? "missing" : "empty");
    ASSERT_TRUE(CModelData::Build(m_model.c_str(), TRALON_DIC));
    OnModel([dropped](ESchema& model) {
      PutRecord(model, kVilles, "MODELE-VILLE", kVilleNom);
      PutRecord(model, kPays, "France", kPaysNom);
      if (dropped) {
        ASSERT_TRUE(model.GetDatabase()->DropTable(model.GetRubric(kDepart)->GetFileName()));
      }
    });
    ASSERT_TRUE(Open());
    for (const int id : {kVilles, kDepart}) {
      EDataTable table(id, &Current());
      while (table.GetFirst() >= 0) ASSERT_TRUE(table.DeleteOne());
    }
    PutRecord(Current(), kVilles, "DOSSIER-VILLE", kVilleNom);
    PutRecord(Current(), kDepart, "01", kDepartNom);
    m_messages.Clear();
    m_messages.QueueAnswer(EAppServices::kIdYes);
    EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_RESET_VILLES));
    ASSERT_TRUE(m_app->IsDossierOpen());
    EXPECT_EQ(Records(Current(), kVilles, kVilleNom), std::vector<std::string>{"DOSSIER-VILLE"});
    EXPECT_EQ(Records(Current(), kDepart, kDepartNom), std::vector<std::string>{"01"});
    EXPECT_TRUE(Records(Current(), kPays, kPaysNom).empty());
    EXPECT_FALSE(HasMessage(m_messages, "terminée"));
    EXPECT_TRUE(HasMessage(m_messages, "restent telles"));
    EXPECT_TRUE(HasMessage(m_messages, dropped ? "Depart manque au mod" : "Depart du mod"));
    // Nothing stays open: the tables take writes again.
    EXPECT_FALSE(m_app->IsInTransaction());
    PutRecord(Current(), kDepart, "02", kDepartNom);
    EXPECT_EQ(Records(Current(), kDepart, kDepartNom).size(), 2u);
    m_app->CloseDossier();
  }
}

TEST_F(DossierCommands, ReadOnlyModelStillMakesAndResetsDossiers) {
  ASSERT_TRUE(CModelData::Build(m_model.c_str(), TRALON_DIC, MODEL_REFERENCES));
  OnModel([](ESchema& model) { PutRecord(model, kVilles, "MODELE-VILLE", kVilleNom); });
  // An installed program's folder: read-only, with nothing but the model.
  for (const auto& entry : fs::directory_iterator(m_model)) {
    if (entry.path().extension() == ".lck")
      fs::remove(entry.path());
    else
      chmod(entry.path().c_str(), 0444);
  }
  chmod(m_model.c_str(), 0555);
  std::map<std::string, fs::file_time_type> before;
  for (const auto& entry : fs::directory_iterator(m_model)) before[entry.path().string()] = entry.last_write_time();

  {
    CNewFileWizard wizard;
    EXPECT_GT(wizard.findChild<QComboBox*>("ctl26864")->count(), 0);
  }
  std::vector<uint8_t> infos(CNewFileWizard::kInfosSize, 0);
  const Chaine path = m_app->CreateNewDossier((m_root + "/dossiers/Neuf").c_str(), "Neuf", infos);
  ASSERT_FALSE(path.IsEmpty());
  ASSERT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(Records(Current(), kPays, kPaysNom).size(), 249u);
  const std::vector<std::string> towns = Records(Current(), kVilles, kVilleNom);
  EXPECT_GT(towns.size(), 35000u);
  PutRecord(Current(), kPays, "Pays perso", kPaysNom);
  PutRecord(Current(), kVilles, "DOSSIER-VILLE", kVilleNom);
  m_messages.QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_RESET_VILLES));
  EXPECT_TRUE(HasMessage(m_messages, "pays terminée"));
  ASSERT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(Records(Current(), kPays, kPaysNom).size(), 249u);
  EXPECT_EQ(Records(Current(), kVilles, kVilleNom), towns);
  // The activity codes come back from the model as well, with their
  // labels whole where a dossier of an older layout holds them cut.
  namespace N = dict::NAF;
  const std::string whole =
      "Extraction de pierres ornementales et de construction, de calcaire industriel, de gypse, de craie et "
      "d'ardoise";
  const auto label = [this] {
    EDataTable naf(N::kTableId, &Current());
    char code[N::Key0.length] = "0811Z";
    if (naf.GetEqual(N::Key0.number, code, sizeof code) < 0) return std::string();
    return std::string(static_cast<const char*>(naf.GetBuffer()) + N::LibelleNAF.offset);
  };
  EXPECT_EQ(label(), whole);
  {
    EDataTable naf(N::kTableId, &Current());
    char code[N::Key0.length] = "0811Z";
    ASSERT_GE(naf.GetEqual(N::Key0.number, code, sizeof code), 0);
    std::strcpy(static_cast<char*>(naf.GetBuffer()) + N::LibelleNAF.offset, whole.substr(0, 96).c_str());
    ASSERT_GE(naf.Update(), 0);
  }
  EXPECT_EQ(label(), whole.substr(0, 96));
  PutRecord(Current(), 14086, "ZZZZZ", 0);
  m_messages.QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_RESET_NAF));
  EXPECT_TRUE(HasMessage(m_messages, "codes NAF terminée"));
  ASSERT_TRUE(m_app->IsDossierOpen());
  const std::vector<std::string> activities = Records(Current(), 14086, 0);
  EXPECT_EQ(activities.size(), 732u);
  EXPECT_EQ(std::count(activities.begin(), activities.end(), "ZZZZZ"), 0);
  EXPECT_EQ(label(), whole);

  std::map<std::string, fs::file_time_type> after;
  for (const auto& entry : fs::directory_iterator(m_model)) after[entry.path().string()] = entry.last_write_time();
  EXPECT_EQ(after, before);
  chmod(m_model.c_str(), 0755);
}

TEST_F(DossierCommands, ResetNeedsTheRightAndTheDossierAlone) {
  OnModel([](ESchema& model) { PutRecord(model, 14086, "M1", 0); });
  ASSERT_TRUE(Open());
  PutRecord(Current(), 14086, "D1", 0);
  EWistral::SetCurrentUser("VENDEUR", {1, 2, 3, 5});
  for (const int command : {CTralonApp::ID_RESET_VILLES, CTralonApp::ID_RESET_NAF}) {
    SCOPED_TRACE(command);
    m_messages.Clear();
    m_messages.QueueAnswer(EAppServices::kIdYes);  // the confirmation, were it asked
    EXPECT_TRUE(m_app->ExecuteCommand(command));
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].content, Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !"));
    EXPECT_TRUE(m_app->IsDossierOpen());
  }
  EXPECT_EQ(Records(Current(), 14086, 0), std::vector<std::string>{"D1"});
  EWistral::ResetCurrentUser();

  // Another program has the dossier open.
  {
    DDicoHandler dico;
    ASSERT_TRUE(dico.Load(TRALON_DIC));
    ESchema other;
    ASSERT_TRUE(other.Open(&dico, m_data.c_str(), false));
    m_messages.Clear();
    m_messages.QueueAnswer(EAppServices::kIdYes);
    EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_RESET_NAF));
    EXPECT_TRUE(HasMessage(m_messages, "personne ne travaille"));
  }
  EXPECT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(Records(Current(), 14086, 0), std::vector<std::string>{"D1"});

  m_messages.Clear();
  m_messages.QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(m_app->ExecuteCommand(CTralonApp::ID_RESET_NAF));
  EXPECT_EQ(Records(Current(), 14086, 0), std::vector<std::string>{"M1"});
  EXPECT_TRUE(HasMessage(m_messages, "NAF terminée"));
}

}  // namespace
