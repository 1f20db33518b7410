#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionCRM.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportKeys.h"
#include "reports/framework/SPrintCRM.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace relation_pages_test {

namespace {

const char kReport[] = "Impression Relation Client";

QStringList Captions(const COptionCRM* page) {
  QStringList captions;
  for (int i = 0; i < page->GetRoot()->childCount(); ++i) captions << page->GetRoot()->child(i)->text(0);
  return captions;
}

class RelationPages : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
    Write(QStringLiteral("Modeles/crm.xml"), R"(<model family="ImprRelationClient" name="Standard"/>)");
    Write(QStringLiteral("Modeles/affaires.xml"),
          R"(<model family="ImprRelationClient!Affaires Uniquement" name="Par affaire"/>)");
    m_library = std::make_unique<ObjLib>(FromQString(m_dir.path()), "FR");
    m_savedLibrary = SPrintOption::GetServices().modelLibrary;
    SPrintOption::GetServices().modelLibrary = [this] { return m_library.get(); };
  }
  void TearDown() override { SPrintOption::GetServices().modelLibrary = m_savedLibrary; }

  void Write(const QString& name, const QByteArray& bytes) {
    const QString path = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  // The customer-relation report dialog with its general page.
  std::unique_ptr<CPrintDlg> Open(COptionCRM*& page) {
    m_provider = std::make_unique<SPrintCRM>();
    auto dialog = std::make_unique<CPrintDlg>(1190, m_provider.get());
    dialog->SetReportName(kReport);
    page = new COptionCRM;
    dialog->AddOptionPage(page);
    page->SetProvider(m_provider.get());
    dialog->show();
    QCoreApplication::processEvents();
    return dialog;
  }
  static void SaveOrder(std::initializer_list<uint32_t> types) {
    int i = 0;
    for (uint32_t type : types) {
      Chaine name;
      name.Format("Ordre%d", i++);
      ReportKey(kReport)[name].Set(type);
    }
  }

  CompanyDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  std::unique_ptr<ObjLib> m_library;
  std::function<ObjLib*()> m_savedLibrary;
  std::unique_ptr<SPrintCRM> m_provider;
};

TEST_F(RelationPages, FirstUseClearsTheBreaksAndShowsTheDefaultOrder) {
  COptionCRM* page = nullptr;
  auto dialog = Open(page);
  EXPECT_EQ(Captions(page), (QStringList{"Code Affaire", "Type d'action", "Date", "Code Client", "Commercial/Vendeur"}));
  EXPECT_EQ(page->GetRoot()->text(0), QStringLiteral("Ordre de tri"));
  for (int r = 0; r < SPrintCRM::ruptureCount; ++r) {
    EXPECT_FALSE(page->GetRuptureBox(static_cast<SPrintCRM::Rupture>(r))->isChecked()) << r;
    EXPECT_FALSE(m_provider->m_rupture[r]) << r;
  }
  EXPECT_EQ(page->GetTypeActionCombo()->count(), 8);
  EXPECT_EQ(page->GetTypeActionCombo()->currentText(), QStringLiteral("Toutes"));
  EXPECT_EQ(page->GetPrioriteCombo()->currentText(), QStringLiteral("Aucune"));
  EXPECT_EQ(ToQString(m_provider->GetModelFamily()), QStringLiteral("ImprRelationClient"));
  EXPECT_EQ(page->GetModelCombo()->currentText(), QStringLiteral("Standard"));
}

TEST_F(RelationPages, SavedOrderIsReadAllOrDefault) {
  struct Case {
    std::initializer_list<uint32_t> saved;
    QStringList shown;
  };
  const QStringList byDefault{"Code Affaire", "Type d'action", "Date", "Code Client", "Commercial/Vendeur"};
  const Case cases[] = {
      {{2, 0, 1, 4, 3}, {"Date", "Code Affaire", "Type d'action", "Commercial/Vendeur", "Code Client"}},
      {{2, 0, 1, 7, 3}, byDefault},
      {{4, 3}, byDefault},  // the third value missing
  };
  for (const Case& c : cases) {
    DeleteReportKey(kReport);
    SaveOrder(c.saved);
    COptionCRM* page = nullptr;
    auto dialog = Open(page);
    EXPECT_EQ(Captions(page), c.shown);
  }
}

TEST_F(RelationPages, DropMovesAfterTheTargetOrFirstOnTheRoot) {
  COptionCRM* page = nullptr;
  auto dialog = Open(page);
  QTreeWidgetItem* root = page->GetRoot();
  page->MoveItem(root->child(2), root->child(3));  // Date onto Code Client
  EXPECT_EQ(page->GetOrdre(), (std::vector<int>{0, 1, 3, 2, 4}));
  EXPECT_EQ(page->GetTree()->currentItem()->text(0), QStringLiteral("Date"));
  page->MoveItem(root->child(3), root);  // Date onto the root
  EXPECT_EQ(page->GetOrdre(), (std::vector<int>{2, 0, 1, 3, 4}));
  // Nothing moves onto itself, from the root, to nowhere, or onto a
  // collapsed root.
  page->MoveItem(root->child(1), root->child(1));
  page->MoveItem(root, root->child(1));
  page->MoveItem(root->child(1), nullptr);
  root->setExpanded(false);
  page->MoveItem(root->child(4), root);
  EXPECT_EQ(page->GetOrdre(), (std::vector<int>{2, 0, 1, 3, 4}));

  dialog->OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(std::vector<int>(m_provider->m_ordre, m_provider->m_ordre + 5), (std::vector<int>{2, 0, 1, 3, 4}));
  COptionCRM* again = nullptr;
  auto reopened = Open(again);
  EXPECT_EQ(again->GetOrdre(), (std::vector<int>{2, 0, 1, 3, 4}));
}

TEST_F(RelationPages, ChoicesReachTheProviderAndComeBack) {
  {
    COptionCRM* page = nullptr;
    auto dialog = Open(page);
    page->GetRuptureBox(SPrintCRM::ruptureDate)->click();
    page->GetRuptureBox(SPrintCRM::ruptureCommercial)->click();
    EXPECT_TRUE(m_provider->m_rupture[SPrintCRM::ruptureDate]);
    // Unchecked, checked, either.
    QCheckBox* executed = page->GetActionsExecuteesBox();
    for (auto [state, expected] : {std::pair{Qt::Checked, 1}, {Qt::PartiallyChecked, 2}, {Qt::Unchecked, 0},
                                   {Qt::Checked, 1}}) {
      executed->click();
      EXPECT_EQ(executed->checkState(), state);
      EXPECT_EQ(m_provider->m_actionsExecutees, expected);
    }
    QComboBox* kinds = page->GetTypeActionCombo();
    kinds->setCurrentIndex(kinds->findData(6));
    page->OnSelchangeTypeAction();
    EXPECT_EQ(m_provider->m_typeAction, 6);
    page->GetPrioriteCombo()->setCurrentIndex(1);  // Faible
    EXPECT_EQ(m_provider->m_priorite, 3);

    page->GetAffairesBox()->click();
    EXPECT_TRUE(m_provider->m_affairesUniquement);
    EXPECT_EQ(ToQString(m_provider->GetModelFamily()), QStringLiteral("ImprRelationClient!Affaires Uniquement"));
    EXPECT_EQ(page->GetModelCombo()->currentText(), QStringLiteral("Par affaire"));
    page->GetAffairesBox()->click();
    EXPECT_EQ(ToQString(m_provider->GetModelFamily()), QStringLiteral("ImprRelationClient"));
    EXPECT_EQ(page->GetModelCombo()->currentText(), QStringLiteral("Standard"));
    page->GetAffairesBox()->click();
    dialog->OnCommand(ID_REPORT_PREVIEW);
  }
  EXPECT_EQ(ReportKey(kReport)["Date"].Get(9u), 1u);
  EXPECT_EQ(ReportKey(kReport)["Code Affaire"].Get(9u), 0u);
  COptionCRM* page = nullptr;
  auto dialog = Open(page);
  EXPECT_TRUE(page->GetRuptureBox(SPrintCRM::ruptureDate)->isChecked());
  EXPECT_TRUE(page->GetRuptureBox(SPrintCRM::ruptureCommercial)->isChecked());
  EXPECT_FALSE(page->GetRuptureBox(SPrintCRM::ruptureClient)->isChecked());
  EXPECT_TRUE(m_provider->m_rupture[SPrintCRM::ruptureDate]);
  EXPECT_FALSE(m_provider->m_rupture[SPrintCRM::ruptureClient]);
  EXPECT_EQ(page->GetActionsExecuteesBox()->checkState(), Qt::Checked);
  EXPECT_EQ(m_provider->m_actionsExecutees, 1);
  EXPECT_EQ(page->GetPrioriteCombo()->currentText(), QStringLiteral("Faible"));
  EXPECT_EQ(m_provider->m_priorite, 3);
  EXPECT_TRUE(m_provider->m_affairesUniquement);
  EXPECT_EQ(ToQString(m_provider->GetModelFamily()), QStringLiteral("ImprRelationClient!Affaires Uniquement"));
}

TEST_F(RelationPages, OutOfRangeSavedValuesTakeTheirDefaults) {
  ReportKey(kReport)["Priorité"].Set(7u);
  ReportKey(kReport)["Action Exécutée"].Set(3u);
  COptionCRM* page = nullptr;
  auto dialog = Open(page);
  EXPECT_EQ(m_provider->m_priorite, 0);
  EXPECT_EQ(m_provider->m_actionsExecutees, 0);
  EXPECT_EQ(page->GetActionsExecuteesBox()->checkState(), Qt::Unchecked);
  EXPECT_EQ(page->GetPrioriteCombo()->currentText(), QStringLiteral("Aucune"));
}

}  // namespace

}  // namespace relation_pages_test
