// The custom fields of a dossier the application opened: a field added in
// the editor restructures the dossier and opens it again with every record
// kept; a restructuring that fails halfway, a cancelled editor, a dossier
// in use and a missing right leave it as it was.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dict/Client.h"
#include "framework/dravik/CDlgSauvegarderDossier.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ERubricReOrg.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "framework/orvasse/EVarPerso.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "management/app/CTralonLauncher.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/controls/ECommandMessage.h"
#include "tests/management/app/AppFolders.h"
#include "tests/management/app/DossierFixture.h"

namespace champs_perso_test {

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kClient = dict::Client::kTableId;

// Refuses the second customer it copies, as a restructuring that fails
// halfway.
class FailingLauncher : public CTralonLauncher {
 public:
  using CTralonLauncher::CTralonLauncher;

 protected:
  int BeforeInsertOnReorg(ERubricReOrg* newRecord, ERubricReOrg*, SVersion*) override {
    return newRecord->GetRubric()->GetAccelerator() == kClient && ++m_clients == 2 ? 1 : 0;
  }

 private:
  int m_clients = 0;
};

// The dictionary's exclusive use refused while the database's is granted,
// as when another station holds the dictionary alone.
class RefusingLoader : public TralonLoader {
 public:
  RefusingLoader(const Chaine& dataFolder, const bool& refuse)
      : TralonLoader(dataFolder + "/tralon.dic", TRALON_DIC, Chaine(), Chaine()), m_refuse(refuse) {}
  bool SetExclusive(bool exclusive) override {
    return !(exclusive && m_refuse) && TralonLoader::SetExclusive(exclusive);
  }

 private:
  const bool& m_refuse;
};

// The program, whose restructuring fails halfway when asked to.
class App : public dossier_fixture::App {
 public:
  bool failHalfway = false;
  bool refuseDictionary = false;
  int launchers = 0;

 protected:
  std::unique_ptr<TralonLoader> NewDicoLoader(const Chaine& dataFolder) override {
    return std::make_unique<RefusingLoader>(dataFolder, refuseDictionary);
  }
  std::unique_ptr<CTralonLauncher> NewChampsPersoLauncher(DDicoHandler* handler, uint32_t table) override {
    ++launchers;
    if (failHalfway) return std::make_unique<FailingLauncher>(handler, table);
    return CTralonApp::NewChampsPersoLauncher(handler, table);
  }
};

// Adds a field in the custom-field editor, then OK; Cancel with `cancel`.
void AddInEditor(uint32_t table, const char* label, int type, int length, bool cancel = false) {
  OnNextModal([=](QWidget* modal) {
    auto* tables = modal->findChild<QComboBox*>("tables");
    ASSERT_NE(tables, nullptr);
    tables->setCurrentIndex(tables->findData(table));
    modal->findChild<QLineEdit*>("label")->setText(QString::fromUtf8(label));
    auto* types = modal->findChild<QComboBox*>("type");
    types->setCurrentIndex(types->findData(type));
    modal->findChild<QSpinBox*>("length")->setValue(length);
    modal->findChild<QPushButton*>("add")->click();
    if (cancel)
      static_cast<QDialog*>(modal)->reject();
    else
      static_cast<QDialog*>(modal)->accept();
  });
}

class ChampsPerso : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    dossier_fixture::Dossier::SetUp();
    {
      DDicoHandler dico;
      ASSERT_TRUE(dico.Load((m_data + "/tralon.dic").c_str()));
      ESchema schema;
      ASSERT_TRUE(schema.Open(&dico, m_data.c_str(), false));
      for (const char* code : {"C1", "C2", "C3"}) {
        EDataTable clients(kClient, &schema);
        clients.InitBuffer();
        std::strcpy(static_cast<char*>(clients.GetBuffer()), code);
        ASSERT_GE(clients.Insert(), 0);
      }
    }
    m_app = std::make_unique<App>();
    ASSERT_TRUE(Open());
    m_tables = Tables();
  }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    dossier_fixture::Dossier::TearDown();
  }
  App& app() { return static_cast<App&>(*m_app); }

  static DRubricTable* OpenTable(uint32_t id) {
    return static_cast<DRubricTable*>(ESchema::GetCurrent()->GetDico()->GetItem(id));
  }
  // The customers' codes, with the value of custom field `field` when given.
  static std::string Clients(const Chaine& field = Chaine()) {
    EDataTable clients(kClient, ESchema::GetCurrent());
    const DVariable* v = field.IsEmpty() ? nullptr : OpenTable(kClient)->FindVariable(field);
    std::string out;
    for (long pos = clients.GetFirst(0); pos >= 0; pos = clients.GetNext()) {
      const char* r = static_cast<const char*>(clients.GetBuffer());
      out += std::string(r) + (v ? "=" + std::string(r + v->GetOffset()) : "") + ";";
    }
    return out;
  }
  static bool SetValue(const char* code, const Chaine& field, const char* value) {
    EDataTable clients(kClient, ESchema::GetCurrent());
    const DVariable* v = OpenTable(kClient)->FindVariable(field);
    if (!v || clients.GetEqual(0, code, 0) < 0) return false;
    std::strcpy(static_cast<char*>(clients.GetBuffer()) + v->GetOffset(), value);
    return clients.Update(-1) >= 0;
  }
  // The custom fields of the customers in the dossier's stored dictionary.
  std::vector<std::string> StoredFields() const {
    DDicoHandler dico;
    std::vector<std::string> fields;
    if (!dico.Load((m_data + "/tralon.dic").c_str())) return {"unreadable"};
    for (const DVariable* v : EVarPerso::GetFields(*static_cast<DRubricTable*>(dico.GetItem(kClient))))
      fields.push_back(std::string(v->GetName().GetString()) + "|" + v->GetHeader().GetString());
    return fields;
  }
  // The SQL tables of the dossier.
  std::set<std::string> Tables() const {
    std::set<std::string> names;
    DDicoHandler dico;
    if (!dico.Load((m_data + "/tralon.dic").c_str())) return names;
    for (int i = 0; i < dico.GetDico()->GetNbRubrics(); ++i) {
      const DRubricTable* table = dico.GetDico()->GetRubric(i);
      if (!table->IsTemporary() && ESchema::GetCurrent()->GetDatabase()->TableExists(table->GetFileName()))
        names.insert(table->GetFileName().GetString());
    }
    return names;
  }
  // No exclusive use is left: another program opens the dossier.
  bool OthersMayOpen() const {
    DDicoHandler dico;
    ESchema other;
    return !ESchema::GetCurrent()->IsExclusive() && dico.Load((m_data + "/tralon.dic").c_str()) &&
           other.Open(&dico, m_data.c_str(), false);
  }

  std::set<std::string> m_tables;
};

TEST_F(ChampsPerso, AFieldAddedRestructuresTheDossierAndReopensItWithEveryRecord) {
  AddInEditor(kClient, "x; DROP TABLE y", EVarPerso::kTexte, 20);
  m_app->ExecuteCommand(CTralonApp::ID_CHAMPS_PERSO);
  EXPECT_TRUE(m_messages.Messages().empty());
  ASSERT_TRUE(m_app->IsDossierOpen());
  // The user's text is the label of a field the program named.
  const std::vector<DVariable*> fields = EVarPerso::GetFields(*OpenTable(kClient));
  ASSERT_EQ(fields.size(), 1u);
  const Chaine name = fields[0]->GetName();
  EXPECT_EQ(name, EVarPerso::NameOf(fields[0]->GetAccelerator()));
  EXPECT_EQ(fields[0]->GetHeader(), Chaine("x; DROP TABLE y"));
  EXPECT_EQ(StoredFields(), std::vector<std::string>{std::string(name.GetString()) + "|x; DROP TABLE y"});
  EXPECT_EQ(Tables(), m_tables);
  EXPECT_EQ(Clients(name), "C1=;C2=;C3=;");
  EXPECT_FALSE(fs::exists(m_data + "/tralon.bak"));  // the run's own, gone with it
  EXPECT_NE(dossier_fixture::EventKinds().find("CCP;"), std::string::npos);
  EXPECT_TRUE(OthersMayOpen());

  // A second field keeps the first one's values.
  ASSERT_TRUE(SetValue("C2", name, "Lyon"));
  AddInEditor(kClient, "Secteur", EVarPerso::kTexte, 10);
  m_app->ExecuteCommand(CTralonApp::ID_CHAMPS_PERSO);
  ASSERT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(EVarPerso::GetFields(*OpenTable(kClient)).size(), 2u);
  EXPECT_EQ(Clients(name), "C1=;C2=Lyon;C3=;");
}

TEST_F(ChampsPerso, ARestructuringFailingHalfwayLeavesTheDossierAsItWas) {
  app().failHalfway = true;
  AddInEditor(kClient, "Chantier", EVarPerso::kTexte, 20);
  m_app->ExecuteCommand(CTralonApp::ID_CHAMPS_PERSO);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].content,
            Chaine("La mise \xE0 jour des champs personnalis\xE9s a \xE9" "chou\xE9 : le dossier est rest\xE9 tel qu'il \xE9tait."));
  ASSERT_TRUE(m_app->IsDossierOpen());
  EXPECT_TRUE(EVarPerso::GetFields(*OpenTable(kClient)).empty());
  EXPECT_TRUE(StoredFields().empty());
  EXPECT_EQ(Clients(), "C1;C2;C3;");
  EXPECT_EQ(Tables(), m_tables);
  EXPECT_FALSE(fs::exists(m_data + "/tralon.dic.new"));
  EXPECT_EQ(dossier_fixture::EventKinds().find("CCP;"), std::string::npos);
  EXPECT_TRUE(OthersMayOpen());
}

TEST_F(ChampsPerso, ACancelledEditorLeavesTheDossierOpenAndUnchanged) {
  AddInEditor(kClient, "Chantier", EVarPerso::kTexte, 20, true);
  m_app->ExecuteCommand(CTralonApp::ID_CHAMPS_PERSO);
  EXPECT_TRUE(m_messages.Messages().empty());
  ASSERT_TRUE(m_app->IsDossierOpen());
  EXPECT_TRUE(StoredFields().empty());
  EXPECT_TRUE(EVarPerso::GetFields(*OpenTable(kClient)).empty());
  EXPECT_EQ(Clients(), "C1;C2;C3;");
  EXPECT_FALSE(fs::exists(m_data + "/tralon.bak"));
  EXPECT_TRUE(OthersMayOpen());
}

TEST_F(ChampsPerso, RefusedWhileAnotherProgramHasTheDossier) {
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load((m_data + "/tralon.dic").c_str()));
  {
    ESchema other;
    ASSERT_TRUE(other.Open(&dico, m_data.c_str(), false));
    m_app->ExecuteCommand(CTralonApp::ID_CHAMPS_PERSO);  // no editor: it would wait here
  }
  EXPECT_EQ(app().launchers, 0);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].content,
            Chaine("Impossible de lancer la mise \xE0 jour des champs personnalis\xE9s !\nV\xE9rifiez que personne "
                   "ne travaille sur le dossier !"));
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_TRUE(m_app->IsDossierOpen());
  EXPECT_TRUE(OthersMayOpen());
}

// The database granted, the dictionary refused: the restructuring says
// why and gives the database back, so that other programs open the dossier.
TEST_F(ChampsPerso, RefusedForTheDictionaryGivesTheDatabaseBack) {
  app().refuseDictionary = true;
  m_app->ExecuteCommand(CTralonApp::ID_CHAMPS_PERSO);  // no editor: it would wait here
  EXPECT_EQ(app().launchers, 0);
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_TRUE(m_app->IsDossierOpen());
  EXPECT_TRUE(OthersMayOpen());
}

// The add buttons of the pages: nothing without the right; with it, the
// table of the page is the one the editor shows first.
TEST_F(ChampsPerso, TheAddCommandsNeedTheRightAndOpenTheEditorOnTheirTable) {
  EWistral::SetCurrentUser("U1", {});
  m_app->ExecuteCommand(CTralonApp::ID_AJOUT_CHAMP_CLIENT);
  m_app->ExecuteCommand(CTralonApp::ID_CHAMPS_PERSO);
  EXPECT_EQ(app().launchers, 0);
  EXPECT_EQ(m_app->GetTableChampsPerso(), 0u);
  // The register program has no restructuring at all.
  EWistral::ResetCurrentUser();
  m_app->SetFrontOffice(true);
  EXPECT_FALSE(m_app->HasCommand(CTralonApp::ID_CHAMPS_PERSO));
  EXPECT_FALSE(m_app->ExecuteCommand(CTralonApp::ID_AJOUT_CHAMP_PIECE));
  EXPECT_EQ(app().launchers, 0);
  m_app->SetFrontOffice(false);
  EXPECT_TRUE(m_app->HasCommand(CTralonApp::ID_CHAMPS_PERSO));

  EWistral::SetCurrentUser("U1", {CTralonApp::ID_CHAMPS_PERSO});
  const std::pair<int, uint32_t> commands[] = {{CTralonApp::ID_AJOUT_CHAMP_ARTICLE, 1116},
                                               {CTralonApp::ID_AJOUT_CHAMP_CLIENT, 1190},
                                               {CTralonApp::ID_AJOUT_CHAMP_FOURN, 1427},
                                               {CTralonApp::ID_AJOUT_CHAMP_REPRES, 2118},
                                               {CTralonApp::ID_AJOUT_CHAMP_PIECE, 2005}};
  for (const auto& [command, table] : commands) {
    uint32_t shown = 0;
    OnNextModal([&shown](QWidget* modal) {
      shown = modal->findChild<QComboBox*>("tables")->currentData().toUInt();
      static_cast<QDialog*>(modal)->reject();
    });
    m_app->ExecuteCommand(command);
    EXPECT_EQ(m_app->GetTableChampsPerso(), table) << command;
    EXPECT_EQ(shown, table) << command;
    EXPECT_TRUE(m_app->IsDossierOpen());
  }
  EXPECT_TRUE(OthersMayOpen());
}

// However a restructuring ends, no backup was proposed while it closed and
// reopened the dossier, and closing the dossier afterwards proposes it again.
TEST_F(ChampsPerso, TheBackupProposalIsBackAfterARestructuringEvenAFailedOne) {
  CDlgSauvegarderDossier::SetMustShow(true);
  struct Case {
    const char* name;
    bool fails;
    bool cancel;
  };
  for (const Case& c : {Case{"done", false, false}, Case{"failed", true, false}, Case{"nothing changed", false, true}}) {
    SCOPED_TRACE(c.name);
    app().failHalfway = c.fails;
    AddInEditor(kClient, c.name, EVarPerso::kTexte, 20, c.cancel);
    m_app->ExecuteCommand(CTralonApp::ID_CHAMPS_PERSO);
    ASSERT_TRUE(m_app->IsDossierOpen());
    bool shown = false;
    OnNextModal([&shown](QWidget* modal) {
      shown = modal->objectName() == QStringLiteral("dlg62800");
      static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_FALSE(m_app->CloseDossier());
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m_app->IsDossierOpen());
  }
}

// The editor takes a number field's minimum and maximum, both or neither,
// in order; what it refuses adds nothing. The bounds are the field's in
// the dossier's dictionary and stay through the next restructuring.
TEST_F(ChampsPerso, BoundsTypedInTheEditorStayWithTheFieldThroughTheRestructurings) {
  const auto add = [](QWidget* modal, const char* label, int type, const char* min, const char* max) {
    modal->findChild<QComboBox*>("tables")->setCurrentIndex(modal->findChild<QComboBox*>("tables")->findData(kClient));
    modal->findChild<QLineEdit*>("label")->setText(QString::fromUtf8(label));
    auto* types = modal->findChild<QComboBox*>("type");
    types->setCurrentIndex(types->findData(type));
    modal->findChild<QLineEdit*>("min")->setText(QString::fromUtf8(min));
    modal->findChild<QLineEdit*>("max")->setText(QString::fromUtf8(max));
    modal->findChild<QPushButton*>("add")->click();
    return modal->findChild<QLabel*>("error")->text();
  };
  Chaine log;
  OnNextModal([&](QWidget* modal) {
    auto* types = modal->findChild<QComboBox*>("type");
    auto* min = modal->findChild<QLineEdit*>("min");
    for (int type : {EVarPerso::kTexte, EVarPerso::kEntier, EVarPerso::kDecimal, EVarPerso::kDate}) {
      types->setCurrentIndex(types->findData(type));
      EXPECT_EQ(min->isEnabled(), type == EVarPerso::kEntier || type == EVarPerso::kDecimal) << type;
    }
    auto* fields = modal->findChild<QTreeWidget*>("fields");
    for (const auto& [min, max] : {std::pair{"10", "5"}, {"10", ""}, {"", "5"}, {"1,5", "9"}, {"a", "9"}}) {
      EXPECT_FALSE(add(modal, "QuantitÃ©", EVarPerso::kEntier, min, max).isEmpty()) << min << " " << max;
      EXPECT_EQ(fields->topLevelItemCount(), 0) << min << " " << max;
    }
    EXPECT_TRUE(add(modal, "QuantitÃ©", EVarPerso::kEntier, "1", "99").isEmpty());
    // A text ignores what the bounds' edits hold.
    EXPECT_TRUE(add(modal, "Note", EVarPerso::kTexte, "1", "0").isEmpty());
    ASSERT_EQ(fields->topLevelItemCount(), 2);
    EXPECT_EQ(fields->topLevelItem(0)->text(3), QString::fromUtf8("1 Ã  99"));
    EXPECT_TRUE(fields->topLevelItem(1)->text(3).isEmpty());
    static_cast<QDialog*>(modal)->accept();
  });
  m_app->ExecuteCommand(CTralonApp::ID_CHAMPS_PERSO);
  ASSERT_TRUE(m_app->IsDossierOpen());
  EXPECT_NE(dossier_fixture::EventKinds().find("CCP;"), std::string::npos);
  const auto bounds = [](const std::vector<DVariable*>& fields) {
    std::string out;
    for (const DVariable* v : fields)
      out += v->HasMinMax() ? std::to_string(v->GetMin()) + ".." + std::to_string(v->GetMax()) + ";" : "-;";
    return out;
  };
  EXPECT_EQ(bounds(EVarPerso::GetFields(*OpenTable(kClient))), "1.000000..99.000000;-;");

  OnNextModal([&](QWidget* modal) {
    EXPECT_TRUE(add(modal, "Surface", EVarPerso::kDecimal, "0,5", "1000.25").isEmpty());
    static_cast<QDialog*>(modal)->accept();
  });
  m_app->ExecuteCommand(CTralonApp::ID_CHAMPS_PERSO);
  ASSERT_TRUE(m_app->IsDossierOpen());
  EXPECT_EQ(bounds(EVarPerso::GetFields(*OpenTable(kClient))), "1.000000..99.000000;-;0.500000..1000.250000;");
  DDicoHandler stored;
  ASSERT_TRUE(stored.Load((m_data + "/tralon.dic").c_str()));
  EXPECT_EQ(bounds(EVarPerso::GetFields(*static_cast<DRubricTable*>(stored.GetItem(kClient)))),
            "1.000000..99.000000;-;0.500000..1000.250000;");
  EXPECT_EQ(Clients(), "C1;C2;C3;");
}

// The main window shows its welcome screen on 2358 only without a dossier;
// an editor that changed nothing posts it.
TEST_F(ChampsPerso, NothingChangedPostsTheWelcomeMessageToTheMainWindow) {
  ASSERT_TRUE(app().MakeMainFrame());
  CMainFrame& frame = *m_app->GetMainFrame();
  EXPECT_EQ(SendWindowMessage(&frame, CMainFrame::WM_SHOWWELCOME), 1);
  EXPECT_FALSE(frame.IsWelcomeShown());
  AddInEditor(kClient, "Chantier", EVarPerso::kTexte, 20, true);
  m_app->ExecuteCommand(CTralonApp::ID_CHAMPS_PERSO);
  ASSERT_TRUE(m_app->IsDossierOpen());
  EXPECT_FALSE(frame.IsWelcomeShown());
  // The posted message is handled once the dossier is gone.
  m_app->CloseAllFiles();
  frame.CloseWelcome();
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame.IsWelcomeShown());
  EXPECT_EQ(SendWindowMessage(&frame, CMainFrame::WM_SHOWWELCOME), 0);
}

// The pages post their add command to the main window of the running
// program, which runs it; the menu command is there too.
class ChampsPersoProgram : public AppFolders {
 protected:
  EMessageRecorder m_messages;
};

TEST_F(ChampsPersoProgram, AnAddCommandPostedToTheMainWindowOpensTheEditorOnItsTable) {
  CTralonApp app;
  ASSERT_TRUE(app.InitInstance());
  ASSERT_TRUE(app.IsDossierOpen());
  CMainFrame& frame = *app.GetMainFrame();
  frame.OnUpdateCommands();
  ASSERT_TRUE(frame.FindCommand(CTralonApp::ID_CHAMPS_PERSO));
  EXPECT_TRUE(frame.FindCommand(CTralonApp::ID_CHAMPS_PERSO)->isEnabled());
  uint32_t shown = 0;
  OnNextModal([&shown](QWidget* modal) {
    shown = modal->findChild<QComboBox*>("tables")->currentData().toUInt();
    static_cast<QDialog*>(modal)->reject();
  });
  PostWindowMessage(&frame, WM_COMMAND_MESSAGE, CommandWParam(CTralonApp::ID_AJOUT_CHAMP_PIECE, 0), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, 2005u);
  EXPECT_TRUE(app.IsDossierOpen());
  app.CloseAllFiles();
}

}  // namespace

}  // namespace champs_perso_test
