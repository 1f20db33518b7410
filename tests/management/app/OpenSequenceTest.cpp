// The opening of a dossier made by the test: its password in every run
// mode, the messages of each refusal, its tables, the one-shot upgrades in
// their order, closing and opening again.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QApplication>
#include <QInputDialog>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CInfos.h"
#include "business/company/CSociete.h"
#include "business/parties/CCalendarEvents.h"
#include "business/parties/CCalendarIndexes.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/qt/QtText.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/EIniFile.h"
#include "framework/quenti/EPasswordHash.h"
#include "framework/wistral/EUserList.h"
#include "management/app/CWizStatut.h"
#include "tests/management/app/DossierFixture.h"
#include "ui/CProgressBar.h"

namespace {

namespace fs = std::filesystem;
using dossier_fixture::Dossier;

// Answers the password prompt with each of `passwords` in turn (null:
// Cancel); the prompts seen go into `prompts` when given.
void AnswerPasswords(std::vector<const char*> passwords, std::vector<std::string>* prompts = nullptr) {
  if (passwords.empty()) return;
  OnNextModal([passwords, prompts](QWidget* modal) {
    auto* dialog = qobject_cast<QInputDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textEchoMode(), QLineEdit::Password);
    if (prompts) prompts->push_back(FromQString(dialog->labelText()).GetString());
    AnswerPasswords({passwords.begin() + 1, passwords.end()}, prompts);
    if (!passwords.front()) return dialog->reject();
    dialog->setTextValue(passwords.front());
    dialog->accept();
  });
}

void AnswerPassword(const char* password) { AnswerPasswords({password}); }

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
  static Chaine Message(unsigned id, const std::string& path) {
    Chaine text;
    text.LoadString(id);
    text.Replace("%1", path.c_str());
    return text;
  }
  // A parameter file of its own, in another folder, naming the dossier's
  // data; its path.
  std::string OtherParameterFile(const char* name) {
    CFolder other;
    EXPECT_TRUE(other.Create((m_root + "/" + name).c_str(), name, 1, 0, ""));
    EXPECT_TRUE(EIniFile(other.GetPath()).WritePrivateProfileStringA("Exercices", "Fenk.0", m_data.c_str()));
    return other.GetPath().GetString();
  }
  // The identity record of the dossier, written before it opens.
  void StoreIdentity(const std::function<void(void* record)>& fill) {
    DDicoHandler dico;
    ASSERT_TRUE(dico.Load(TRALON_DIC));
    ESchema schema;
    ASSERT_TRUE(schema.Open(&dico, m_data.c_str(), false));
    EDataTable infos(CInfos::kTableId, &schema);
    infos.InitBuffer();
    fill(infos.GetBuffer());
    ASSERT_EQ(infos.Insert(), 1);
  }
  // Whether the open dossier's identity record keeps a password, and which.
  static bool KeptPassword(std::string& hash) {
    CInfos infos;
    return infos.RePos(1) >= 0 && CInfos::GetMotDePasse(infos.GetBuffer(), hash);
  }
  // Opens the dossier of parameter file `path` as a job whose password is
  // `password` (none: null).
  bool OpenAsJob(const std::string& path, const char* password) {
    m_app->SetRunMode(1);
    ScopedEnv given("TRALON_DOSSIER_PASSWORD", password), file("TRALON_DOSSIER_PASSWORD_FILE", nullptr);
    const bool opened = m_app->OpenDossier(path.c_str());
    m_app->SetRunMode(0);
    return opened;
  }
};

}  // namespace

TEST_F(OpenSequence, APasswordIsAskedInTheInteractiveMode) {
  ASSERT_TRUE(EFolder(m_path.c_str()).SetPassword("secret"));
  const std::string wrong = "Le mot de passe du dossier " + m_path + " est incorrect.";
  // Three wrong tries: one message, nothing open. Each prompt names the
  // dossier; after a wrong one it says so.
  std::vector<std::string> prompts;
  AnswerPasswords({"faux", "faux", "faux"}, &prompts);
  EXPECT_FALSE(Open());
  ASSERT_EQ(prompts.size(), 3u);
  EXPECT_EQ(prompts[0].find(m_path), 0u);
  EXPECT_EQ(prompts[0].find("incorrect"), std::string::npos);
  EXPECT_EQ(prompts[1].find(wrong), 0u);
  EXPECT_EQ(prompts[2].find(wrong), 0u);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(LastMessage(), Chaine(wrong.c_str()));
  ExpectNothingOpen();
  // Cancelled on the second try: nothing said, nothing open.
  m_messages.Clear();
  AnswerPasswords({"faux", nullptr});
  EXPECT_FALSE(Open());
  EXPECT_TRUE(m_messages.Messages().empty());
  ExpectNothingOpen();
  // Right on the third try.
  AnswerPasswords({"faux", "autre", "secret"});
  EXPECT_TRUE(Open());
  EXPECT_TRUE(m_messages.Messages().empty());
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

// While the prompt waits, nothing holds the dossier's database open, with
// or without an identity record read before it.
TEST_F(OpenSequence, NothingHoldsTheDatabaseWhileThePasswordIsAsked) {
  ASSERT_TRUE(EFolder(m_path.c_str()).SetPassword("secret"));
  const std::string database = m_data + "/tralon.db";
  const auto held = [&database] {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error))
      if (fs::equivalent(entry.path(), database, error)) return true;
    return false;
  };
  for (const bool identity : {false, true}) {
    SCOPED_TRACE(identity ? "identity record" : "no identity record");
    if (identity)
      StoreIdentity([](void* record) { std::strcpy(static_cast<char*>(record) + 40, "Boulangerie"); });
    ASSERT_FALSE(held());
    bool asked = false;
    OnNextModal([&](QWidget* modal) {
      asked = true;
      EXPECT_FALSE(held());
      qobject_cast<QInputDialog*>(modal)->reject();
    });
    EXPECT_FALSE(Open());
    EXPECT_TRUE(asked);
    ExpectNothingOpen();
  }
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

// A dossier on a server that cannot be reached says why, in libpq's words
// or the engine's, under the message of a database that does not open.
TEST_F(OpenSequence, ADossierWhoseServerCannotBeReachedSaysWhy) {
  const std::string connection = m_data + "/" + ESchema::kConnectionFile;
  const struct {
    const char* file;
    const char* reason;
  } cases[] = {
      {"host = /nonexistent-tralon-socket\nschema = a\n", "/nonexistent-tralon-socket/.s.PGSQL"},
      {"host = /tmp\nschema = pg_catalog\n", "schema pg_catalog is the server's own"},
  };
  for (const auto& c : cases) {
    std::ofstream(connection) << c.file;
    m_messages.Clear();
    EXPECT_FALSE(Open()) << c.file;
    ASSERT_EQ(m_messages.Messages().size(), 1u) << c.file;
    const std::string said = LastMessage().GetString();
    EXPECT_EQ(said.find("Impossible d'ouvrir la base de données associée au dossier"), 0u) << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    fs::remove(connection);
    ExpectNothingOpen();
  }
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
  // stored one has every other marker cleared), the customer statuses
  // ready unless `statusesReady` is false.
  void WriteCompany(const std::vector<int>& done, uint16_t counter, bool statusesReady = true) {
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
    record[CSociete::kStatutsClientsPrets] = statusesReady ? 1 : 0;
    std::memcpy(record + 3386, &counter, sizeof counter);
    // A currency: the opening asks for none.
    std::memcpy(record + CSociete::kCodeDevise, "EUR", 4);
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
                                          CTralonApp::upgradeMiseANiveauComptesClients,
                                          CTralonApp::upgradeVerifierDatesLivraison,
                                          CTralonApp::upgradeMAJReapproMultiDepot}));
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

  // As the program stands, a dossier is marked with the markers of the
  // steps it has and those that stand for no step; the counter goes to its
  // end. The customer classification it offers is cancelled here.
  m_app->CloseAllFiles();
  m_app = std::make_unique<dossier_fixture::App>();
  WriteCompany({}, 0, false);
  int offered = 0;
  QTimer refuse;
  QObject::connect(&refuse, &QTimer::timeout, [&offered] {
    if (auto* wizard = dynamic_cast<CWizStatut*>(QApplication::activeModalWidget()); wizard && wizard->isVisible()) {
      ++offered;
      wizard->reject();
    }
  });
  refuse.start(10);
  ASSERT_TRUE(Open());
  refuse.stop();
  EXPECT_EQ(offered, 1);
  EXPECT_EQ(Markers(counter), (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 2, 2}));
  EXPECT_EQ(counter, 8);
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


TEST_F(OpenSequence, EveryParameterFileOfTheDataAsksItsPassword) {
  ASSERT_TRUE(EFolder(m_path.c_str()).SetPassword("secret"));
  AnswerPassword("secret");
  ASSERT_TRUE(Open());
  // From its first opening on, the dossier's data keeps the password too.
  std::string kept;
  ASSERT_TRUE(KeptPassword(kept));
  EXPECT_EQ(kept, EFolder(m_path.c_str()).GetPasswordHash());
  m_app->CloseAllFiles();

  const std::string without = OtherParameterFile("Copie");
  const std::string other = OtherParameterFile("Autre");
  ASSERT_TRUE(EFolder(other.c_str()).SetPassword("autre"));
  for (const std::string& path : {without, other, m_path}) {
    SCOPED_TRACE(path);
    AnswerPassword(nullptr);  // Cancel
    EXPECT_FALSE(m_app->OpenDossier(path.c_str()));
    ExpectNothingOpen();
    AnswerPasswords({"faux", "faux", "faux"});
    EXPECT_FALSE(m_app->OpenDossier(path.c_str()));
    EXPECT_EQ(LastMessage(), Message(61242, path));
    ExpectNothingOpen();
    EXPECT_FALSE(OpenAsJob(path, nullptr));
    EXPECT_EQ(LastMessage(), Message(61243, path));
    EXPECT_EQ(m_app->GetExitCode(), CTralonApp::kExitLogin);
    ExpectNothingOpen();
    EXPECT_FALSE(OpenAsJob(path, "autre"));  // the other file's own
    ExpectNothingOpen();
    EXPECT_TRUE(OpenAsJob(path, "secret"));
    m_app->CloseAllFiles();
  }
}

TEST_F(OpenSequence, ADossierWithoutPasswordOrUsersOpensWithoutAQuestion) {
  // A job asks nothing of a dossier without a password: it would be
  // refused if one were asked.
  EXPECT_TRUE(OpenAsJob(m_path, nullptr));
  EXPECT_TRUE(OpenAsJob(OtherParameterFile("Copie"), nullptr));
  EXPECT_TRUE(m_messages.Messages().empty());
  // Nothing to keep: the dossier got no identity record for it.
  EXPECT_LT(CInfos().RePos(1), 0);
  m_app->CloseAllFiles();

  // A dossier with an identity keeps there that it has no password: no
  // hash, and a parameter file that says otherwise is not asked.
  StoreIdentity([](void* record) { std::strcpy(static_cast<char*>(record) + 40, "Boulangerie"); });
  EXPECT_TRUE(OpenAsJob(m_path, nullptr));
  std::string kept = "?";
  EXPECT_TRUE(KeptPassword(kept));
  EXPECT_EQ(kept, "");
  m_app->CloseAllFiles();
  ASSERT_TRUE(EFolder(m_path.c_str()).SetPassword("tardif"));
  EXPECT_TRUE(OpenAsJob(m_path, nullptr));
  EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(OpenSequence, AStoredPasswordOfOtherCostsIsRefusedAsDamagedAtOnce) {
  std::string hash;
  ASSERT_TRUE(HashPassword("secret", hash));
  const std::string costs = "m=65536,t=2,p=1";
  const size_t at = hash.find(costs);
  ASSERT_NE(at, std::string::npos);
  const std::string damaged[] = {hash.substr(0, at) + "m=2097152,t=1,p=1" + hash.substr(at + costs.size()),
                                 hash.substr(0, at) + "m=65536,t=4294967295,p=1" + hash.substr(at + costs.size()),
                                 "$argon2id$garbled"};
  // In the parameter file, then in the dossier's data.
  for (const std::string& bad : damaged) {
    SCOPED_TRACE(bad);
    ASSERT_TRUE(EFolder(m_path.c_str()).SetPasswordHash(bad));
    m_messages.Clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(OpenAsJob(m_path, "secret"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(LastMessage(), Message(61217, m_path));
    ExpectNothingOpen();
  }
  ASSERT_TRUE(EFolder(m_path.c_str()).SetPasswordHash(hash));
  StoreIdentity([&](void* record) { CInfos::SetMotDePasse(record, damaged[0]); });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(OpenAsJob(m_path, "secret"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(LastMessage(), Message(61217, m_path));
  ExpectNothingOpen();
}

TEST_F(OpenSequence, ADossierThatHadUsersIsRefusedWithoutTheirList) {
  const std::string list = m_data + "/" + EUserList::kFileName;
  EUserList users;
  ASSERT_TRUE(users.Add("MARIE", "s3cret", {4}, false));
  ASSERT_TRUE(users.Save(m_data.c_str()));
  ASSERT_TRUE(Open());  // the dossier's data keeps that it has users
  m_app->CloseAllFiles();
  const struct {
    const char* name;
    std::function<void()> lose;
  } cases[] = {
      {"deleted", [&] { fs::remove(list); }},
      {"emptied", [&] { std::ofstream(list, std::ios::trunc).flush(); }},
      {"damaged", [&] { std::ofstream(list, std::ios::app) << "PAUL\t0\t\tmotdepasse\n"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.lose();
    m_messages.Clear();
    EXPECT_FALSE(Open());
    EXPECT_EQ(LastMessage(), Message(61218, m_path));
    ExpectNothingOpen();
    // Through any parameter file.
    const std::string other = OtherParameterFile(c.name);
    EXPECT_FALSE(m_app->OpenDossier(other.c_str()));
    EXPECT_EQ(LastMessage(), Message(61218, other));
    ExpectNothingOpen();
    ASSERT_TRUE(users.Save(m_data.c_str()));
    EXPECT_TRUE(Open());
    m_app->CloseAllFiles();
  }
  // The register program logs no users in: it opens the dossier all the same.
  fs::remove(list);
  m_app->SetFrontOffice(true);
  EXPECT_TRUE(Open());
}
