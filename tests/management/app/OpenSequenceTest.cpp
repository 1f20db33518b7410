// The opening of a dossier made by the test: its password in every run
// mode, the messages of each refusal, its tables, the one-shot upgrades in
// their order, closing and opening again.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QInputDialog>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CCalendarEvents.h"
#include "business/parties/CCalendarIndexes.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "tests/management/app/DossierFixture.h"
#include "ui/CProgressBar.h"

namespace {

namespace fs = std::filesystem;
using dossier_fixture::Dossier;

void AnswerPassword(const char* password) {
  OnNextModal([password](QWidget* modal) {
    auto* dialog = qobject_cast<QInputDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textEchoMode(), QLineEdit::Password);
    if (!password) return dialog->reject();
    dialog->setTextValue(password);
    dialog->accept();
  });
}

class OpenSequence : public Dossier {
 protected:
  // Nothing of the dossier is left open or locked: another program can
  // have it alone.
  void ExpectNothingOpen() {
    EXPECT_FALSE(m_app->IsDossierOpen());
    EXPECT_FALSE(m_app->IsInTransaction());
    EXPECT_EQ(ESchema::GetCurrent(), nullptr);
    DDicoHandler dico;
    ASSERT_TRUE(dico.Load(TRALON_DIC));
    // As stored: a dossier refused for its damage opens so too.
    ESchema other;
    ASSERT_TRUE(other.OpenAsStored(&dico, m_data.c_str()));
    EXPECT_TRUE(other.SetExclusive(true));
  }
  Chaine LastMessage() const {
    return m_messages.Messages().empty() ? Chaine() : m_messages.Messages().back().content;
  }
};

}  // namespace

TEST_F(OpenSequence, APasswordIsAskedInTheInteractiveMode) {
  ASSERT_TRUE(EFolder(m_path.c_str()).SetPassword("secret"));
  AnswerPassword("faux");
  EXPECT_FALSE(Open());
  EXPECT_EQ(LastMessage(), Chaine(("Le mot de passe du dossier " + m_path + " est incorrect.").c_str()));
  ExpectNothingOpen();
  m_messages.Clear();
  AnswerPassword(nullptr);  // Cancel
  EXPECT_FALSE(Open());
  EXPECT_TRUE(m_messages.Messages().empty());
  AnswerPassword("secret");
  EXPECT_TRUE(Open());
  EXPECT_TRUE(m_app->IsDossierOpen());
  // Unlocked once, the dossier opens again without a question.
  m_app->CloseAllFiles();
  EXPECT_TRUE(Open());
  // The parameter file keeps a hash, never the password.
  std::ifstream params(m_path);
  const std::string text((std::istreambuf_iterator<char>(params)), {});
  EXPECT_EQ(text.find("secret"), std::string::npos);
  EXPECT_NE(text.find("$argon2id$"), std::string::npos);
}

TEST_F(OpenSequence, ABatchRunTakesThePasswordFromItsJobAndNeverAsks) {
  ASSERT_TRUE(EFolder(m_path.c_str()).SetPassword("secret"));
  m_app->SetRunMode(1);
  EXPECT_FALSE(Open());
  EXPECT_NE(std::string(LastMessage().GetString()).find("TRALON_DOSSIER_PASSWORD"), std::string::npos);
  EXPECT_EQ(m_app->GetExitCode(), CTralonApp::kExitLogin);
  ExpectNothingOpen();
  {
    ScopedEnv password("TRALON_DOSSIER_PASSWORD", "faux");
    EXPECT_FALSE(Open());
    EXPECT_EQ(LastMessage(), Chaine(("Le mot de passe du dossier " + m_path + " est incorrect.").c_str()));
  }
  // A file that others may read is refused; one of the user's alone is read.
  const std::string file = m_root + "/password";
  { std::ofstream(file) << "secret\n"; }
  ScopedEnv fromFile("TRALON_DOSSIER_PASSWORD_FILE", file.c_str());
  chmod(file.c_str(), 0644);
  EXPECT_FALSE(Open());
  chmod(file.c_str(), 0600);
  EXPECT_TRUE(Open());
}

TEST_F(OpenSequence, EachRefusalOfTheDictionaryIsSaid) {
  struct Case {
    const char* name;
    std::function<void(const std::string& dictionary)> damage;
    std::string message;
    int icon;
  };
  const std::string dictionary = m_data + "/tralon.dic";
  const Case cases[] = {
      {"missing", [](const std::string& path) { fs::remove(path); },
       "Le fichier " + dictionary + " est introuvable", EAppServices::kTaskIconError},
      {"unreadable", [](const std::string& path) { std::ofstream(path) << "pas un dictionnaire"; },
       "Le dictionnaire du dossier que vous tentez d'ouvrir n'est pas correct !\nIl est nécessaire de restaurer une "
       "sauvegarde du dossier.",
       EAppServices::kTaskIconError},
      {"newer",
       [](const std::string& path) {
         DDicoHandler dico;
         ASSERT_TRUE(dico.Load(TRALON_DIC));
         dico.SetUserVersion(dico.GetUserVersion() + 1);
         ASSERT_TRUE(dico.Save(0, path.c_str(), 0));
       },
       "Le dossier que vous tentez d'ouvrir est destiné à une version plus récente du logiciel !\nL'ouverture n'est "
       "donc pas possible avant de mettre à jour le logiciel installé sur cette machine.",
       EAppServices::kTaskIconInformation},
  };
  for (const Case& c : cases) {
    fs::copy_file(dictionary, m_root + "/saved.dic", fs::copy_options::overwrite_existing);
    c.damage(dictionary);
    m_messages.Clear();
    EXPECT_FALSE(Open()) << c.name;
    ASSERT_EQ(m_messages.Messages().size(), 1u) << c.name;
    EXPECT_EQ(LastMessage(), Chaine(c.message.c_str())) << c.name;
    EXPECT_EQ(m_messages.Messages()[0].icon, c.icon) << c.name;
    ExpectNothingOpen();
    fs::copy_file(m_root + "/saved.dic", dictionary, fs::copy_options::overwrite_existing);
  }
  EXPECT_TRUE(Open());
}

TEST_F(OpenSequence, ADamagedTableStopsTheOpening) {
  // The stored table lacks its keys: the database is refused as it opens.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((m_data + "/tralon.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE Article; CREATE TABLE Article(pos INTEGER PRIMARY KEY, rec BLOB)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  EXPECT_FALSE(Open());
  EXPECT_EQ(LastMessage().Find("Impossible d'ouvrir la base de données associée au dossier"), 0);
  ExpectNothingOpen();
}

TEST_F(OpenSequence, TablesOpenOneByOneOnTheProgressBar) {
  ASSERT_TRUE(Open());
  CProgressBar progress("Initialisation", 100, 139);
  EXPECT_TRUE(m_app->OpenTableFile(1116, &progress, ESchema::pathDefault));
  EXPECT_TRUE(m_app->OpenTableFile(2005, &progress, ESchema::pathTempCopy));
  EXPECT_TRUE(m_app->OpenTableFile(99999, &progress, ESchema::pathDefault));  // no such table
  EXPECT_EQ(progress.GetPos(), 3);
  // A field of a table in the list is a mistake.
  EXPECT_FALSE(m_app->OpenTableFile(1000014, &progress, ESchema::pathDefault));
  EXPECT_EQ(progress.GetPos(), 3);
  // The temporary copy went with its table.
  EXPECT_FALSE(fs::exists(std::string(ESchema::GetCurrent()->GetTempFolder().GetString()) + "Piece.tmp"));
  EXPECT_TRUE(m_app->InitDossierTables(EFolder(m_path.c_str())));
  EXPECT_TRUE(m_messages.Messages().empty());
}

namespace {

// Records the upgrade steps in the order they run.
class UpgradeApp : public dossier_fixture::App {
 public:
  std::vector<int> steps;
  bool refuseComponents = false;
  int unbuilt = -1;  // a step this program lacks

 protected:
  bool IsUpgradeStepBuilt(int step) const override { return step != unbuilt; }
  bool RunUpgradeStep(int step) override {
    steps.push_back(step);
    return !(refuseComponents && step == upgradeInsererComposants);
  }
};

class Upgrades : public Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    m_app = std::make_unique<UpgradeApp>();
  }
  UpgradeApp& App() { return static_cast<UpgradeApp&>(*m_app); }
  // Writes the company record with the given markers set and counter (a
  // stored one has every other marker cleared).
  void WriteCompany(const std::vector<int>& done, uint16_t counter) {
    DDicoHandler dico;
    ASSERT_TRUE(dico.Load(TRALON_DIC));
    ESchema schema;
    ASSERT_TRUE(schema.Open(&dico, m_data.c_str(), false));
    EDataTable company(1540, &schema);
    const bool stored = company.GetFirst(0) >= 0;
    if (!stored) company.InitBuffer();
    auto* record = static_cast<char*>(company.GetBuffer());
    for (int offset : {2651, 2662, 2663, 2732, 2733, 2734, 2735, 2736, 2737, 2738, 2841, 2842}) record[offset] = 0;
    for (int offset : done) record[offset] = 1;
    std::memcpy(record + 3386, &counter, sizeof counter);
    ASSERT_GE(stored ? company.Update() : company.Insert(), 0);
  }
  std::vector<uint8_t> Markers(uint16_t& counter) {
    GDataTable company(1540);
    EXPECT_GE(company.GetFirst(0), 0);
    const auto* record = static_cast<const uint8_t*>(company.GetBuffer());
    std::memcpy(&counter, record + 3386, sizeof counter);
    std::vector<uint8_t> markers;
    for (int offset : {2651, 2662, 2663, 2732, 2733, 2734, 2735, 2736, 2737, 2738, 2841, 2842})
      markers.push_back(record[offset]);
    return markers;
  }
};

}  // namespace

TEST_F(Upgrades, AnOlderDossierRunsEachMissingStepOnceInOrder) {
  WriteCompany({2651, 2733}, 5);
  ASSERT_TRUE(Open());
  EXPECT_EQ(App().steps, (std::vector<int>{CTralonApp::upgradeInsererComposants,
                                          CTralonApp::upgradeRelierPaiementsEcheances,
                                          CTralonApp::upgradeReconstruireLiensEcheancier,
                                          CTralonApp::upgradeMAJTempsAlertes, CTralonApp::upgradeMiseANiveauV10,
                                          CTralonApp::upgradeStrategieStatutsEtDevises,
                                          CTralonApp::upgradeArrondiTauxTVA, CTralonApp::upgradeMiseANiveauV14,
                                          CTralonApp::upgradeCounterFirst + 5, CTralonApp::upgradeCounterFirst + 6,
                                          CTralonApp::upgradeCounterFirst + 7,
                                          CTralonApp::upgradeMiseANiveauComptesClients}));
  uint16_t counter = 0;
  EXPECT_EQ(Markers(counter), (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2}));
  EXPECT_EQ(counter, 8);
  // The default customer statuses are there.
  GDataTable statuses(15824);
  std::string labels;
  for (long pos = statuses.GetFirst(0); pos >= 0; pos = statuses.GetNext())
    labels += std::string(static_cast<const char*>(statuses.GetBuffer()) + 2) + ";";
  EXPECT_EQ(labels, "Aucun;Prospect;Client;Inactif;");
  // The next start opens this dossier.
  EXPECT_EQ(ERegValue(ERegKey("Settings"), "LastDoc").Get(Chaine()), Chaine(m_path.c_str()));
  // Opened again, nothing runs twice; a correction asked for runs once.
  App().steps.clear();
  m_app->CloseAllFiles();
  ERegValue correction(ERegKey("Settings", EREG_ROOT_PROGRAM_MACHINE), "Correction des v9");
  correction.Set(1u);
  ASSERT_TRUE(Open());
  EXPECT_EQ(App().steps, std::vector<int>{CTralonApp::upgradeCorrectionV9});
  EXPECT_EQ(correction.Get(1u), 0u);
  App().steps.clear();
  ASSERT_TRUE(Open());
  EXPECT_TRUE(App().steps.empty());
}

TEST_F(Upgrades, AFailedComponentStepRunsAgainAtTheNextOpening) {
  WriteCompany({}, 8);
  App().refuseComponents = true;
  ASSERT_TRUE(Open());
  uint16_t counter = 0;
  EXPECT_EQ(Markers(counter)[1], 0);
  App().refuseComponents = false;
  App().steps.clear();
  // A status the user renamed keeps its label.
  {
    GDataTable statuses(15824);
    const int16_t code = 52;
    ASSERT_GE(statuses.GetEqual(0, &code, sizeof code), 0);
    std::strcpy(static_cast<char*>(statuses.GetBuffer()) + 2, "Clientèle");
    ASSERT_GE(statuses.Update(), 0);
  }
  ASSERT_TRUE(Open());  // the open dossier is closed and opened again
  GDataTable statuses(15824);
  EXPECT_EQ(statuses.GetNbDatas(true), 4);
  const int16_t code = 52;
  ASSERT_GE(statuses.GetEqual(0, &code, sizeof code), 0);
  EXPECT_STREQ(static_cast<const char*>(statuses.GetBuffer()) + 2, "Clientèle");
  EXPECT_EQ(App().steps, std::vector<int>{CTralonApp::upgradeInsererComposants});
  EXPECT_EQ(Markers(counter)[1], 1);
}

// A step the program lacks leaves its marker unset (the counter stops
// before it), so that it runs once it exists; the steps around it run.
TEST_F(Upgrades, AStepThatDoesNotExistWritesNoMarker) {
  WriteCompany({}, 0);
  App().unbuilt = CTralonApp::upgradeMiseANiveauV10;
  ASSERT_TRUE(Open());
  uint16_t counter = 0;
  EXPECT_EQ(Markers(counter), (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 2, 2}));
  EXPECT_EQ(counter, 8);
  m_app->CloseAllFiles();

  App().unbuilt = CTralonApp::upgradeCounterFirst + 3;
  App().steps.clear();
  ASSERT_TRUE(Open());
  EXPECT_EQ(App().steps, std::vector<int>{CTralonApp::upgradeMiseANiveauV10});
  EXPECT_EQ(Markers(counter)[6], 1);
  m_app->CloseAllFiles();
  WriteCompany({}, 0);
  App().steps.clear();
  ASSERT_TRUE(Open());
  Markers(counter);
  EXPECT_EQ(counter, 3) << "the counter waits before the missing step";

  // Without any step, as the program stands, a dossier is marked with
  // nothing but the markers that stand for no step.
  m_app->CloseAllFiles();
  m_app = std::make_unique<dossier_fixture::App>();
  WriteCompany({}, 0);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Markers(counter), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
  EXPECT_EQ(counter, 0);
}

TEST_F(OpenSequence, ADossierClosesAndOpensAgain) {
  ASSERT_TRUE(Open());
  ESchema* first = ESchema::GetCurrent();
  ASSERT_NE(first, nullptr);
  // The opening gave the empty dossier its company record, which the
  // application keeps until the dossier closes.
  ASSERT_NE(m_app->GetSociete(), nullptr);
  EXPECT_GE(GDataTable(1540).GetFirst(0), 0);
  // The depot cache holds the blank entry and the main depot.
  EXPECT_FALSE(m_app->GetDepotCache().empty());
  m_app->CloseAllFiles();
  EXPECT_EQ(m_app->GetSociete(), nullptr);
  ExpectNothingOpen();
  ASSERT_TRUE(Open());
  EXPECT_TRUE(m_app->IsDossierOpen());
  // Opening the open dossier closes it first.
  ASSERT_TRUE(Open());
  EXPECT_TRUE(m_app->IsDossierOpen());
  EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(OpenSequence, AnAgendaWithoutItsDayIndexGetsItBackAtTheOpening) {
  ASSERT_TRUE(Open());
  {
    CCalendarEvents events;
    events.InitBuffer();
    auto* e = static_cast<uint8_t*>(events.GetBuffer());
    RecordPut<sDate>(e, CCalendarEvents::kDateDebut, sDate(3, 2, 2025));
    RecordPut<sDate>(e, CCalendarEvents::kDateFin, sDate(5, 2, 2025));
    ASSERT_GE(events.Insert(), 0);
  }
  auto rows = [] {
    int n = 0;
    CCalendarIndexes index;
    for (long pos = index.GetFirst(); pos >= 0; pos = index.GetNext()) ++n;
    return n;
  };
  const int days = rows();
  ASSERT_EQ(days, 3);
  // The index lost, as when the events table alone was copied in.
  {
    CCalendarIndexes index;
    for (long pos = index.GetFirst(); pos >= 0; pos = index.GetFirst()) ASSERT_TRUE(index.DeleteOne(pos));
  }
  ASSERT_EQ(rows(), 0);
  m_app->CloseAllFiles();
  ASSERT_TRUE(Open());
  EXPECT_EQ(rows(), days);
}

