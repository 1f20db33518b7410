// The import wizard: the file, the format, the caller's pages, the columns
// and their fields, the run and its result, over the contacts of the
// import tests' dictionary.
#include "reports/framework/ImportWizard.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <fstream>
#include <memory>

#include "data/EAuxImport.h"
#include "data/GDataTable.h"
#include "data/ImportDestinationTable.h"
#include "framework/fennick/CsvFormat.h"
#include "framework/qt/QtText.h"
// The import tests' dictionary is the only one this test gives the
// dossier.
#ifndef RECORDS_DICTIONARY
#define RECORDS_DICTIONARY IMPORT_DICTIONARY
#endif
#include "tests/data/RecordDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace {

const char kImportWizardCsv[] =
    "Code;Nom;Naissance;Montant\r\n"
    "C1;H\xC3\xA9l\xC3\xA8ne Durand;31/12/2024;1 234,50\r\n"
    "C2;Paul;29/02/2024;12\r\n"
    "C3;No\xC3\xABl;;\r\n"
    "C9;Zo\xC3\xA9 Martin;01/01/2025;3.5\r\n"
    "C4;\xC3\x88ve;31/02/2025;1\r\n";

// The wizard of an import that refuses to start without the name.
class ImportWizardNeedingName : public ImportWizard {
 public:
  using ImportWizard::ImportWizard;
  bool CheckAssociations() override {
    ++checks;
    return IsFieldImported(Chaine("Nom"));
  }
  int checks = 0;
};

const QString kNotImported = QStringLiteral("(non importée)");

class ImportWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
    m_path = m_dir.filePath(QStringLiteral("contacts.csv"));
    std::ofstream(m_path.toStdString(), std::ios::binary) << kImportWizardCsv;
  }
  void AddContact(const char* code, const char* nom) {
    m_table.InitBuffer();
    std::strncpy(static_cast<char*>(m_table.GetBuffer()), code, 10);
    std::strncpy(static_cast<char*>(m_table.GetBuffer()) + 11, nom, 30);
    ASSERT_NE(m_table.Insert(), -1);
  }
  std::string NameOf(const char* code) {
    char key[11] = {};
    std::strncpy(key, code, 10);
    if (m_table.GetEqual(0, key, 11) < 0) return std::string();
    return std::string(static_cast<const char*>(m_table.GetBuffer()) + 11);
  }
  // From the file page to the association page.
  void ToColumns(ImportWizard& wizard, const char* saveAs = "") {
    wizard.restart();
    wizard.GetPathEdit()->setText(m_path);
    wizard.next();
    ASSERT_EQ(wizard.currentId(), ImportWizard::FormatPage);
    wizard.GetSaveAs()->setText(QString::fromUtf8(saveAs));
    wizard.next();
    ASSERT_EQ(wizard.currentId(), ImportWizard::ReconciliationPage);
  }
  QString FieldOf(ImportWizard& wizard, int row) {
    return wizard.GetAssociationModel()->index(row, 2).data().toString();
  }

  RecordDossier m_dossier{IMPORT_DICTIONARY};
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  QString m_path;
  GDataTable m_table{900};
};

TEST_F(ImportWizardTest, TheColumnsGoIntoTheirFieldsAndTheRunKeepsItsCounts) {
  AddContact("C9", "Ancien nom");
  ImportEData destination(&m_table);
  EAuxImport aux;
  ImportWizardNeedingName wizard(Chaine("Import des contacts"), nullptr);
  wizard.SetDestination(&destination);
  wizard.SetAuxData(&aux);
  wizard.SetFormatUserChaine(Chaine("0,1,1"));
  QAbstractItemModelTester tester(wizard.GetAssociationModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);

  // A missing file keeps the user on the file page.
  wizard.restart();
  wizard.GetPathEdit()->setText(m_dir.filePath(QStringLiteral("absent.csv")));
  wizard.next();
  EXPECT_EQ(wizard.currentId(), ImportWizard::FilePage);

  // The header's titles give the fields of the same names.
  ToColumns(wizard, "Contacts");
  QAbstractItemModel* model = wizard.GetAssociationModel();
  ASSERT_EQ(model->rowCount(), 4);
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Champ"));
  EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("Nom"));
  EXPECT_EQ(model->index(1, 1).data().toString(), QString::fromUtf8("H\xC3\xA9l\xC3\xA8ne Durand"));
  EXPECT_EQ(FieldOf(wizard, 0), QStringLiteral("Code"));
  EXPECT_TRUE(wizard.IsFieldImported(Chaine("Montant")));
  EXPECT_TRUE(wizard.IsFieldImported(904u));

  // A field withdrawn leaves its column; a field goes into one column only.
  wizard.RemoveField(904u);
  EXPECT_FALSE(wizard.IsFieldImported(904u));
  EXPECT_EQ(FieldOf(wizard, 3), kNotImported);
  wizard.GetAssociations()->selectRow(3);
  EXPECT_EQ(wizard.GetFieldChoice()->findData(QStringLiteral("Montant")), -1);
  wizard.ResetFields();
  wizard.restart();
  ToColumns(wizard, "Contacts");
  wizard.GetAssociations()->selectRow(3);
  const int nom = wizard.GetFieldChoice()->findData(QStringLiteral("Nom"));
  ASSERT_GT(nom, 0);
  wizard.GetFieldChoice()->setCurrentIndex(nom);
  emit wizard.GetFieldChoice()->activated(nom);
  EXPECT_EQ(FieldOf(wizard, 1), kNotImported);
  EXPECT_EQ(FieldOf(wizard, 3), QStringLiteral("Nom"));
  // Without the name the import's own check refuses: nothing is written.
  emit wizard.GetFieldChoice()->activated(0);
  EXPECT_FALSE(wizard.IsFieldImported(Chaine("Nom")));
  wizard.next();
  EXPECT_EQ(wizard.currentId(), ImportWizard::ReconciliationPage);
  EXPECT_EQ(wizard.checks, 1);
  EXPECT_EQ(m_table.GetNbDatas(true), 1);
  EXPECT_FALSE(m_table.IsInTransaction());
  // The name back in its column, the amount in none.
  wizard.GetAssociations()->selectRow(1);
  emit wizard.GetFieldChoice()->activated(nom);
  wizard.next();
  ASSERT_EQ(wizard.currentId(), ImportWizard::ResultPage);
  EXPECT_TRUE(wizard.WasImported());
  EXPECT_EQ(aux.m_nCounters[0], 3);
  EXPECT_EQ(aux.m_nCounters[1], 1);
  EXPECT_EQ(aux.m_nCounters[3], 1);
  EXPECT_EQ(NameOf("C9"), "Zo\xE9 Martin");
  EXPECT_EQ(NameOf("C1"), "H\xE9l\xE8ne Durand");
  EXPECT_EQ(wizard.GetResultLabel()->text(),
            QString::fromUtf8("3 ajout\xC3\xA9(s), 1 modifi\xC3\xA9(s), 0 inchang\xC3\xA9(s), 1 refus\xC3\xA9(s) ou "
                              "incorrect(s)."));
  ASSERT_EQ(wizard.GetLogLines().size(), 1u);
  EXPECT_STREQ(wizard.GetLogLines()[0], "contacts.csv, ligne 6, colonne 3 (Naissance) : valeur incorrecte \"31/02/2025\"");
  EXPECT_STREQ(wizard.GetSource(), Chaine("File#") + FromQString(m_path));

  // The format was kept with its associations and the caller's text.
  CsvFormat kept;
  ASSERT_TRUE(kept.Load(Chaine("Contacts")));
  EXPECT_STREQ(kept.userText, "0,1,1");
  ASSERT_EQ(kept.columns.size(), 3u);
  EXPECT_EQ(kept.FindColumn(3), nullptr);
  // A new wizard offers it, and choosing it gives its associations back.
  ImportWizard again(Chaine("Import des contacts"), nullptr);
  again.SetDestination(&destination);
  const int index = again.GetKeptFormats()->findText(QStringLiteral("Contacts"));
  ASSERT_GT(index, 0);
  again.restart();
  again.GetPathEdit()->setText(m_path);
  again.next();
  again.GetKeptFormats()->setCurrentIndex(index);
  EXPECT_STREQ(again.GetFormatUserChaine(), "0,1,1");
  again.next();
  ASSERT_EQ(again.currentId(), ImportWizard::ReconciliationPage);
  EXPECT_EQ(FieldOf(again, 2), QStringLiteral("Naissance"));
  EXPECT_EQ(FieldOf(again, 3), kNotImported);
}

TEST_F(ImportWizardTest, TheCallersPagesComeBetweenTheFormatAndTheColumnsWithItsFields) {
  ImportEData destination(&m_table);
  ImportWizard wizard(Chaine("Import des contacts"), nullptr);
  wizard.SetDestination(&destination);
  auto* first = new QWizardPage;
  auto* second = new QWizardPage;
  const int one = wizard.AddUserPage(first, true);
  const int two = wizard.AddUserPage(second, true);
  wizard.AddUserField(Chaine("Famille"), 0, 0, -1);
  wizard.AddUserField(Chaine("Nom2"), 902, 0, -1);
  const ErFieldComposite& offered = wizard.GetOfferedFields();
  EXPECT_GE(offered.IndexOf(Chaine("Famille")), 0);
  EXPECT_GE(offered.IndexOf(Chaine("Nom2")), 0);
  EXPECT_GE(offered.IndexOf(Chaine("Nom")), 0);
  wizard.restart();
  wizard.GetPathEdit()->setText(m_path);
  wizard.next();
  EXPECT_EQ(wizard.currentId(), ImportWizard::LastSchemaPage);
  wizard.next();
  EXPECT_EQ(wizard.currentId(), one);
  wizard.next();
  EXPECT_EQ(wizard.currentId(), two);
  wizard.back();
  EXPECT_EQ(wizard.currentId(), one);
  wizard.back();
  EXPECT_EQ(wizard.currentId(), ImportWizard::LastSchemaPage);
  wizard.SetActiveUserPage(two);
  EXPECT_EQ(wizard.currentId(), two);
  wizard.next();
  EXPECT_EQ(wizard.currentId(), ImportWizard::ReconciliationPage);
  // The caller's fields are offered to the columns too.
  EXPECT_GT(wizard.GetFieldChoice()->findData(QStringLiteral("Famille")), 0);
  wizard.RemoveField(Chaine("Famille"));
  EXPECT_EQ(wizard.GetOfferedFields().IndexOf(Chaine("Famille")), -1);
}

// An option page that skips the next one while its box is unticked, and
// keeps its option in the format's user text however it is left.
class ImportWizardSkippingPage : public ImportOptionPage {
 public:
  int NextImportPage() const override { return skip ? ImportWizard::ReconciliationPage : 0; }
  void initializePage() override { shown = GetImportWizard()->GetFormatUserFlags(1)[0]; }
  void LeavePage() override {
    ++left;
    GetImportWizard()->SetFormatUserFlags({skip ? 1 : 0});
  }
  bool skip = false;
  int shown = -1, left = 0;
};

TEST_F(ImportWizardTest, AnOptionPageChoosesTheNextPageAndStoresItsOptionsBothWays) {
  ImportEData destination(&m_table);
  EAuxImport aux;
  ImportWizard wizard(Chaine("Import des contacts"), nullptr);
  wizard.SetDestination(&destination);
  wizard.SetAuxData(&aux);
  auto* first = new ImportWizardSkippingPage;
  const int one = wizard.AddUserPage(first, true);
  const int two = wizard.AddUserPage(new QWizardPage, true);
  EXPECT_EQ(first->GetAuxData(), &aux);
  wizard.SetFormatUserChaine(Chaine("1"));
  wizard.restart();
  wizard.GetPathEdit()->setText(m_path);
  wizard.next();
  wizard.next();
  ASSERT_EQ(wizard.currentId(), one);
  EXPECT_EQ(first->shown, 1);
  wizard.next();
  EXPECT_EQ(wizard.currentId(), two);
  wizard.back();
  first->skip = true;
  const int before = first->left;
  wizard.back();  // left backwards: stored all the same
  EXPECT_EQ(first->left, before + 1);
  EXPECT_STREQ(wizard.GetFormatUserChaine(), "1");
  wizard.next();
  first->skip = false;
  wizard.next();
  EXPECT_STREQ(wizard.GetFormatUserChaine(), "0");
  EXPECT_EQ(wizard.currentId(), two);
  wizard.back();
  first->skip = true;
  wizard.next();
  EXPECT_EQ(wizard.currentId(), ImportWizard::ReconciliationPage);
  EXPECT_STREQ(wizard.GetFormatUserChaine(), "1");
}

TEST_F(ImportWizardTest, ACancelDuringTheRunLeavesNothingOfIt) {
  AddContact("C9", "Ancien nom");
  // Enough rows for several batches: the cancel comes after the first.
  std::string csv = "Code;Nom\r\n";
  for (int i = 0; i < 2000; ++i) csv += "N" + std::to_string(i) + ";Nom " + std::to_string(i) + "\r\n";
  csv += "C9;Nouveau nom\r\n";
  std::ofstream(m_path.toStdString(), std::ios::binary | std::ios::trunc) << csv;
  ImportEData destination(&m_table);
  EAuxImport aux;
  ImportWizard wizard(Chaine("Import des contacts"), nullptr);
  wizard.SetDestination(&destination);
  wizard.SetAuxData(&aux);
  ToColumns(wizard);
  bool cancelled = false;
  QTimer::singleShot(0, &wizard, [&] {
    if (auto* progress = wizard.findChild<QProgressDialog*>(QStringLiteral("ImportProgress"))) {
      progress->cancel();
      cancelled = true;
    }
  });
  wizard.next();
  EXPECT_TRUE(cancelled);
  ASSERT_EQ(wizard.currentId(), ImportWizard::ResultPage);
  EXPECT_FALSE(wizard.WasImported());
  EXPECT_EQ(wizard.GetResultLabel()->text(), QStringLiteral("Import annulé : rien n'a été enregistré."));
  EXPECT_EQ(m_table.GetNbDatas(true), 1);
  EXPECT_EQ(NameOf("C9"), "Ancien nom");
  EXPECT_FALSE(m_table.IsInTransaction());
  EXPECT_EQ(aux.m_nCounters[0], 0);
}

}  // namespace
