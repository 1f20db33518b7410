// The archive of a dossier: the names it proposes and accepts, and the
// commands 20400 and 20401 run as a user would, with their refusals: the
// right, what the archive holds (no password hash), its mode, its log.
#include "management/maintenance/archive/CWizArchivage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/AppIdentity.h"
#include "base/NativePath.h"
#include "data/GDataTable.h"
#include "dict/Infos.h"
#include "dict/Representant.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "tests/fixtures/ZipEntries.h"
#include "tests/management/app/DossierFixture.h"

namespace {

namespace fs = std::filesystem;

Chaine ArchTestDefault(const Chaine& f) { return CWizArchivage::DefaultArchivePath(f, "Archive", "DF", "Durand & Fils", QDate(2025, 7, 7)); }

class ArchiveNames : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/archive-names-XXXXXX";
    m_folder = mkdtemp(name);
    fs::create_directories(m_folder + "/jean.dupont");
  }
  void TearDown() override { fs::remove_all(m_folder); }
  std::string Typed(const std::string& typed) {
    return CWizArchivage::TypedArchivePath(typed.c_str(), m_folder.c_str(), ArchTestDefault).GetString();
  }
  std::string m_folder;
};

TEST_F(ArchiveNames, TheDefaultNameCarriesCompanyAndDateAndTheFirstFreeCounter) {
  const Chaine folder(m_folder.c_str());
  EXPECT_EQ(std::string(ArchTestDefault(folder).GetString()), m_folder + "/Archive-DF-Durand & Fils-20250707.zip");
  std::ofstream(m_folder + "/Archive-DF-Durand & Fils-20250707.zip") << "x";
  EXPECT_EQ(std::string(ArchTestDefault(folder).GetString()), m_folder + "/Archive-DF-Durand & Fils-20250707(1).zip");
  fs::create_directory(m_folder + "/Archive-DF-Durand & Fils-20250707(1).zip");
  EXPECT_EQ(std::string(ArchTestDefault(folder).GetString()), m_folder + "/Archive-DF-Durand & Fils-20250707(2).zip");
  // The year's and the month's last day; an empty company leaves two
  // dashes; what no file name takes goes from the table's header and the
  // company's name.
  EXPECT_EQ(std::string(CWizArchivage::DefaultArchivePath(folder, "Articles", "DF", "", QDate(2025, 12, 31)).GetString()),
            m_folder + "/Articles-DF--20251231.zip");
  EXPECT_EQ(std::string(CWizArchivage::DefaultArchivePath(folder, "Tarifs/Prix", "DF", "A:B", QDate(2024, 2, 29)).GetString()),
            m_folder + "/TarifsPrix-DF-AB-20240229.zip");
}

TEST_F(ArchiveNames, ATypedNameLosesOnlyItsOwnExtension) {
  const std::string zip = "/Archive-DF-Durand & Fils-20250707.zip";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {m_folder + "/jean.dupont/arch", m_folder + "/jean.dupont/arch.zip"},
      {m_folder + "/dossier.txt", m_folder + "/dossier.zip"},
      {m_folder + "/dossier.tar.gz", m_folder + "/dossier.tar.zip"},
      {m_folder + "/arch.zip", m_folder + "/arch.zip"},
      {"  " + m_folder + "/espace  ", m_folder + "/espace.zip"},
      {"relatif", m_folder + "/relatif.zip"},
      // A folder alone, or a folder's name with an extension typed.
      {m_folder + "/jean.dupont", m_folder + "/jean.dupont" + zip},
      {m_folder + "/jean.dupont.zip", m_folder + "/jean.dupont" + zip},
      {m_folder, m_folder + zip},
      // Refused: a forbidden character, "." and "..", a missing folder, a
      // name made only of an extension, nothing.
      {m_folder + "/a*b", ""},
      {m_folder + "/a?b.zip", ""},
      {m_folder + "/a\"b", ""},
      {m_folder + "/a<b>", ""},
      {m_folder + "/a|b", ""},
      {m_folder + "/a:b", ""},
      {m_folder + "/a\\b", ""},
      {m_folder + "/.", ""},
      {m_folder + "/..", ""},
      {m_folder + "/...", ""},
      {m_folder + "/absent/arch", ""},
      {m_folder + "/.zip", m_folder + "/.zip.zip"},
      {"", ""},
  };
  for (const auto& [typed, expected] : cases) EXPECT_EQ(Typed(typed), expected) << typed;
}

// --- the commands -------------------------------------------------------------------------



constexpr char kArchTestHash[] = "$argon2id$v=19$m=65536,t=2,p=1$c2VjcmV0c2FsdA$secret";

class ArchiveCommands : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    SetAppShortName("DF");
    m_archives = m_root + "/archives";
    SpecialZelkPath::Set(34, m_archives.c_str());
    GDataTable infos(dict::Infos::kTableId);
    const bool exists = infos.GetNextPhysical(-1) >= 0;
    if (!exists) infos.InitBuffer();
    auto* bytes = static_cast<char*>(infos.GetBuffer());
    std::memset(bytes + dict::Infos::NomSociete.offset, 0, dict::Infos::NomSociete.width);
    std::strcpy(bytes + dict::Infos::NomSociete.offset, "Durand & Fils");
    std::strcpy(bytes + dict::Infos::HashMotDePasse.offset, kArchTestHash);
    ASSERT_GE(exists ? infos.Update() : infos.Insert(), 0);
    GDataTable reps(dict::Representant::kTableId);
    reps.InitBuffer();
    std::strcpy(static_cast<char*>(reps.GetBuffer()) + dict::Representant::Code.offset, "REP1");
    std::strcpy(static_cast<char*>(reps.GetBuffer()) + dict::Representant::HashMotDePasseWeb.offset, kArchTestHash);
    ASSERT_GE(reps.Insert(), 0);
  }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    SpecialZelkPath::Reset();
    Dossier::TearDown();
  }
  std::vector<std::string> Archives() const {
    std::vector<std::string> names;
    if (fs::is_directory(m_archives))
      for (const auto& entry : fs::directory_iterator(m_archives)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Today() const { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString(); }

  std::string m_archives;
};

TEST_F(ArchiveCommands, TheWholeDossierGoesIntoAPrivateArchiveWithoutAnyPasswordHash) {
  m_messages.Clear();
  OnNextModal([](QWidget* modal) {
    auto* wizard = static_cast<CWizArchivage*>(modal);
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Archivage des données"));
    EXPECT_EQ(wizard->GetActivePage(), wizard->GetAccueil());
    ASSERT_TRUE(wizard->PressNext());
    EXPECT_EQ(wizard->GetActivePage(), wizard->GetFichier());
    EXPECT_FALSE(wizard->GetFichier()->GetTableCombo()->isVisible());
    EXPECT_TRUE(wizard->GetFichier()->GetFichierEdit()->text().endsWith(
        QString::fromStdString("/Archive-DF-Durand & Fils-" + QDate::currentDate().toString("yyyyMMdd").toStdString() + ".zip")));
    // On 7 July 2025.
    wizard->m_date = QDate(2025, 7, 7);
    wizard->GetFichier()->OnSelchangeTable();
    EXPECT_TRUE(wizard->PressFinish());
  });
  m_app->ExecuteCommand(CTralonApp::ID_ARCHIVAGE);
  const std::string name = "Archive-DF-Durand & Fils-20250707.zip";
  ASSERT_EQ(Archives(), std::vector<std::string>{name});
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(std::string(m_messages.Messages()[0].content.GetString()),
            "L'archive " + m_archives + "/" + name + " est \xE9" "crite.");
  struct stat st {};
  ASSERT_EQ(::stat((m_archives + "/" + name).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(m_archives.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const auto entries = ZipArchiveEntriesByName(m_archives + "/" + name);
  EXPECT_GT(entries.size(), 50u);
  ASSERT_TRUE(entries.count("Infos.csv"));
  EXPECT_NE(entries.at("Infos.csv").find("Durand & Fils"), std::string::npos);
  ASSERT_TRUE(entries.count("Representant.csv"));
  EXPECT_NE(entries.at("Representant.csv").find("REP1"), std::string::npos);
  for (const auto& [entry, text] : entries) {
    EXPECT_EQ(text.find("argon2"), std::string::npos) << entry;
    EXPECT_EQ(text.find("Empreinte"), std::string::npos) << entry;
  }
  // The logins' tables stay out; the users and their rights are no table
  // of the dossier.
  EXPECT_FALSE(entries.count("Connexions.csv"));
  EXPECT_FALSE(entries.count("HistUser.csv"));
  for (const auto& [entry, text] : entries) EXPECT_EQ(entry.find("Utilisateur"), std::string::npos) << entry;
  EXPECT_EQ(dossier_fixture::EventKinds().find("215;"), std::string::npos);

  // A second run takes the next name; the dossier was given back.
  OnNextModal([](QWidget* modal) {
    auto* wizard = static_cast<CWizArchivage*>(modal);
    wizard->PressNext();
    wizard->m_date = QDate(2025, 7, 7);
    wizard->GetFichier()->OnSelchangeTable();
    wizard->PressFinish();
  });
  m_app->ExecuteCommand(CTralonApp::ID_ARCHIVAGE);
  EXPECT_EQ(Archives(), (std::vector<std::string>{"Archive-DF-Durand & Fils-20250707(1).zip", name}));
  ASSERT_TRUE(m_app->GetDicoLoader()->SetExclusive(true));
  m_app->GetDicoLoader()->SetExclusive(false);
}

TEST_F(ArchiveCommands, ATypedNameAndACancelledWizard) {
  fs::create_directories(m_root + "/jean.dupont");
  OnNextModal([this](QWidget* modal) {
    auto* wizard = static_cast<CWizArchivage*>(modal);
    wizard->PressNext();
    QLineEdit* edit = wizard->GetFichier()->GetFichierEdit();
    edit->setText(QString::fromStdString(m_root + "/jean.dupont/arch"));
    edit->setModified(true);
    wizard->GetFichier()->OnFichierChange();
    EXPECT_EQ(edit->text().toStdString(), m_root + "/jean.dupont/arch.zip");
    EXPECT_EQ(wizard->GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kFinish);
    edit->setText(QStringLiteral("/tmp/a*b"));
    edit->setModified(true);
    wizard->GetFichier()->OnFichierChange();
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(wizard->GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kDisabledFinish);
    EXPECT_FALSE(wizard->PressFinish());
    // Typed again: Finish takes the name as it stands.
    edit->setText(QString::fromStdString(m_root + "/jean.dupont/arch.txt"));
    edit->setModified(true);
    emit edit->textEdited(edit->text());
    EXPECT_EQ(wizard->GetWizardButtons(), CWizPropertySheet::kBack | CWizPropertySheet::kFinish);
    EXPECT_TRUE(wizard->PressFinish());
  });
  m_app->ExecuteCommand(CTralonApp::ID_ARCHIVAGE);
  EXPECT_TRUE(fs::exists(m_root + "/jean.dupont/arch.zip"));
  EXPECT_EQ(fs::directory_iterator(m_root + "/jean.dupont")->path().filename(), "arch.zip");

  m_messages.Clear();
  OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  m_app->ExecuteCommand(CTralonApp::ID_ARCHIVAGE);
  EXPECT_TRUE(Archives().empty());
  EXPECT_TRUE(m_messages.Messages().empty());
  ASSERT_TRUE(m_app->GetDicoLoader()->SetDBExclusive(true, false));
  m_app->GetDicoLoader()->SetDBExclusive(false, false);
}

TEST_F(ArchiveCommands, OneTableIsLoggedOnlyWhenItsArchiveIsWritten) {
  OnNextModal([](QWidget* modal) {
    auto* wizard = static_cast<CWizArchivage*>(modal);
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Export d'une table"));
    EXPECT_EQ(wizard->GetActivePage(), wizard->GetFichier());
    EXPECT_EQ(wizard->GetWizardButtons(), CWizPropertySheet::kFinish);
    QComboBox* combo = wizard->GetFichier()->GetTableCombo();
    EXPECT_GT(combo->count(), 50);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_LT(combo->findText(QStringLiteral("Utilisateurs connectés")), 0);
    EXPECT_LT(combo->findText(QStringLiteral("Historique des connexions")), 0);
    EXPECT_GE(combo->findText(QStringLiteral("Dépôts")), 0);
    const int infos = combo->findText(QStringLiteral("Informations"));
    ASSERT_GE(infos, 0);
    combo->setCurrentIndex(infos);
    wizard->GetFichier()->OnSelchangeTable();
    EXPECT_TRUE(wizard->GetFichier()->GetFichierEdit()->text().contains(QStringLiteral("/Informations-DF-Durand & Fils-")));
    EXPECT_EQ(wizard->m_nTable, dict::Infos::kTableId);
    wizard->PressFinish();
  });
  m_app->ExecuteCommand(CTralonApp::ID_EXPORT_L2153);
  const std::string name = "Informations-DF-Durand & Fils-" + Today() + ".zip";
  ASSERT_EQ(Archives(), std::vector<std::string>{name});
  const auto entries = ZipArchiveEntriesByName(m_archives + "/" + name);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries.count("Infos.csv"));
  EXPECT_NE(dossier_fixture::EventKinds().find("215;"), std::string::npos);

  // The table gone from the database: the export fails, is told, leaves
  // no file and logs nothing.
  const std::string before = dossier_fixture::EventKinds();
  ASSERT_TRUE(ESchema::GetCurrent()->GetDatabase()->DropTable("Representant"));
  m_messages.Clear();
  OnNextModal([](QWidget* modal) {
    auto* wizard = static_cast<CWizArchivage*>(modal);
    QComboBox* combo = wizard->GetFichier()->GetTableCombo();
    combo->setCurrentIndex(combo->findData(QVariant::fromValue(dict::Representant::kTableId)));
    wizard->GetFichier()->OnSelchangeTable();
    wizard->PressFinish();
  });
  m_app->ExecuteCommand(CTralonApp::ID_EXPORT_L2153);
  EXPECT_EQ(Archives(), std::vector<std::string>{name});
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_EQ(dossier_fixture::EventKinds(), before);
}

TEST_F(ArchiveCommands, RefusedWhileAnotherProgramHasTheDossier) {
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load((m_data + "/tralon.dic").c_str()));
  m_messages.Clear();
  bool shown = false;
  QPointer<QTimer> watch = new QTimer;
  QObject::connect(watch.data(), &QTimer::timeout, [&shown] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      shown = true;
      modal->close();
    }
  });
  watch->start(50);
  for (int command : {CTralonApp::ID_ARCHIVAGE, CTralonApp::ID_EXPORT_L2153}) {
    ESchema other;
    ASSERT_TRUE(other.Open(&dico, m_data.c_str(), false));
    m_app->ExecuteCommand(command);
  }
  delete watch.data();
  EXPECT_FALSE(shown);
  ASSERT_EQ(m_messages.Messages().size(), 2u);
  for (const ERecordedMessage& message : m_messages.Messages()) {
    EXPECT_EQ(message.content, Chaine("Impossible de lancer l'archivage , V\xE9rifiez que personne ne travaille sur le "
                                      "dossier !"));
    EXPECT_EQ(message.icon, EAppServices::kTaskIconError);
  }
  EXPECT_TRUE(Archives().empty());
  EXPECT_TRUE(m_app->IsDossierOpen());
  // Nothing kept of the refused runs: the dossier is the program's again.
  ASSERT_TRUE(m_app->GetDicoLoader()->SetDBExclusive(true, false));
  ASSERT_TRUE(m_app->GetDicoLoader()->SetExclusive(true));
  m_app->GetDicoLoader()->SetExclusive(false);
  m_app->GetDicoLoader()->SetDBExclusive(false, false);
}

TEST_F(ArchiveCommands, EachCommandAsksItsOwnRight) {
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  guard.start(500);
  for (int command : {CTralonApp::ID_ARCHIVAGE, CTralonApp::ID_EXPORT_L2153}) {
    SCOPED_TRACE(command);
    // The other command's right and the maintenance's do not serve.
    EWistral::SetCurrentUser("VENDEUR", {4, command == CTralonApp::ID_ARCHIVAGE ? 20401 : 20400});
    m_messages.Clear();
    EXPECT_TRUE(m_app->ExecuteCommand(command));
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].content, Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !"));
    EXPECT_TRUE(Archives().empty());
  }
  EWistral::SetCurrentUser("ARCHIVISTE", {20400});
  bool shown = false;
  OnNextModal([&shown](QWidget* modal) {
    shown = true;
    static_cast<QDialog*>(modal)->reject();
  });
  m_app->ExecuteCommand(CTralonApp::ID_ARCHIVAGE);
  EXPECT_TRUE(shown);
}

}  // namespace
