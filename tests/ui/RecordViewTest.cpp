// Record windows over the depots and departments of a test dossier: the
// record's lock on the first change, the save, the questions, and the
// messages that pages pass on to the view.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest/QTest>
#include <cstring>
#include <memory>

#include "business/catalogue/CDepot.h"
#include "business/company/CDepart.h"
#include "framework/ketrine/DRubric.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/CFichiersMDIChildWnd.h"
#include "ui/views/CFichiersView.h"
#include "ui/views/EPropertySheet.h"
#include "ui/views/GResizablePage.h"

namespace record_view_test {

namespace {

enum { ctlCode = 1001, ctlLibelle = 1002 };

// A record form of one table: its first two text fields.
class FicheView : public CFichiersView {
 public:
  FicheView(uint32_t table, bool onPage) : CFichiersView(4100 + table % 100) {
    QWidget* holder = this;
    if (onPage) {
      m_sheet = new EPropertySheet(this);
      m_page = new GResizablePage(4200, nullptr);
      m_sheet->addTab(m_page, QStringLiteral("Page"));
      holder = m_page;
    }
    m_code = new EEdit(ctlCode, holder);
    m_libelle = new EEdit(ctlLibelle, holder);
    DDicoBase* rubric = ESchema::GetCurrent()->GetDico()->GetItem(table);
    auto* variables = dynamic_cast<DRubric*>(rubric);
    const char* codeName = table == CDepot::kTableId ? "Code" : "CodeDepartement";
    const char* nameName = table == CDepot::kTableId ? "Libelle" : "NomDepartement";
    const DVariable* code = variables->FindVariable(Chaine(codeName));
    m_code->Bind(*code);
    m_libelle->Bind(*variables->FindVariable(Chaine(nameName)));
    SetKeyText(code->GetOffset(), code->GetSize());
  }
  EEdit* m_code;
  EEdit* m_libelle;
  EPropertySheet* m_sheet = nullptr;
  GResizablePage* m_page = nullptr;
};

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CDepot::kTableId) return std::make_unique<CDepot>();
  if (id == CDepart::kTableId) return std::make_unique<CDepart>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

class RecordView : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    m_depot = m_dossier.AddDepot("D1", "Dépôt un");
    ASSERT_GE(m_depot, 0);
    m_area.resize(900, 700);
    m_area.show();
    CFichiersView::SetLockWaitMs(300);
  }

  FicheView* Open(uint32_t table, long position, bool onPage = false) {
    CFichiersDoc* document =
        m_template.OpenFiche(table, [table, onPage] { return new FicheView(table, onPage); }, position);
    if (!document || document->GetViews().empty()) return nullptr;
    return static_cast<FicheView*>(document->GetViews().back());
  }
  static void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, ToQString(Chaine(text)));
  }
  std::vector<ERecordedMessage> Messages() { return m_dossier.Messages().Messages(); }
  Chaine StoredName(long position) {
    CDepot depots;
    if (depots.RePos(position, true) != position) return Chaine("<none>");
    return Chaine(static_cast<const char*>(depots.GetBuffer()) + CDepot::kLibelle);
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  CatalogueDossier m_dossier;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable, CViewFactory()};
  long m_depot = -1;
};

TEST_F(RecordView, OneRecordWindowPerOpeningOfEachTable) {
  CDepart departs;
  departs.InitBuffer();
  std::strcpy(static_cast<char*>(departs.GetBuffer()) + CDepart::kCode, "29");
  std::strcpy(static_cast<char*>(departs.GetBuffer()) + CDepart::kNom, "Finistère");
  const long depart = departs.Insert();
  ASSERT_GE(depart, 0);

  FicheView* depot = Open(CDepot::kTableId, m_depot);
  FicheView* dept = Open(CDepart::kTableId, depart);
  ASSERT_TRUE(depot && dept);
  EXPECT_EQ(depot->m_libelle->text(), ToQString(Chaine("Dépôt un")));
  EXPECT_EQ(dept->m_libelle->text(), ToQString(Chaine("Finistère")));
  EXPECT_TRUE(std::string(depot->GetTitle()).rfind("Fiche ", 0) == 0);
  EXPECT_TRUE(std::string(depot->GetTitle()).find(" : D1") != std::string::npos);
  // Record documents are never reused: a second opening is a second window.
  ASSERT_TRUE(Open(CDepot::kTableId, m_depot));
  EXPECT_EQ(m_area.subWindowList().size(), 3);
  EXPECT_EQ(m_area.subWindowList()[0]->windowTitle(), ToQString(depot->GetTitle()));
  // A dictionary id that is no table opens nothing.
  EXPECT_EQ(m_template.OpenFiche(1000479, CViewFactory(), 0), nullptr);
  EXPECT_EQ(m_area.subWindowList().size(), 3);
}

TEST_F(RecordView, FirstChangeLocksTheRecordAndSaveReleasesIt) {
  FicheView* view = Open(CDepot::kTableId, m_depot);
  ASSERT_TRUE(view);
  Type(view->m_libelle, "Nouveau");
  EXPECT_TRUE(view->IsModified());
  const std::string title = view->GetTitle().GetString();
  EXPECT_EQ(title.substr(title.size() - 2), " *");
  EXPECT_EQ(title.find('*'), title.size() - 1);  // one star, however many keys
  {
    const long depot = m_depot;
    OtherStation other(m_dossier.Folder(), [depot] { return CDepot().MultipleLock(depot, false) == -1; });
    EXPECT_TRUE(other.IsReady()) << "the other station could lock the record";
  }
  QTest::keyClick(view->m_libelle, Qt::Key_S, Qt::ControlModifier);  // not in a page: nothing
  SendWindowMessage(view, CFichiersView::WM_SAVE_REQUEST);
  EXPECT_FALSE(view->IsModified());
  EXPECT_EQ(std::string(StoredName(m_depot)), "Nouveau");
  // The save request asks first; the recorder answers Yes.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(std::string(Messages()[0].content), "Enregistrer les informations ?\n");
  const long depot = m_depot;
  OtherStation other(m_dossier.Folder(), [depot] { return CDepot().MultipleLock(depot, false) == depot; });
  EXPECT_TRUE(other.IsReady()) << "the record stayed locked after the save";
}

TEST_F(RecordView, RecordHeldByAnotherProcessGives5281AndKeepsTheStoredValues) {
  FicheView* view = Open(CDepot::kTableId, m_depot);
  ASSERT_TRUE(view);
  const long depot = m_depot;
  auto other = std::make_unique<OtherStation>(m_dossier.Folder(),
                                              [depot] { return CDepot().MultipleLock(depot, false) == depot; });
  ASSERT_TRUE(other->IsReady());
  // Retry waits a bounded time, then asks again; Cancel gives up.
  m_dossier.Messages().QueueAnswer(EAppServices::kIdRetry);
  m_dossier.Messages().QueueAnswer(EAppServices::kIdCancel);
  Type(view->m_libelle, "X");
  ASSERT_EQ(Messages().size(), 2u);
  for (const ERecordedMessage& message : Messages()) {
    EXPECT_EQ(std::string(message.content), "Fiche en cours d'utilisation\nsur un autre poste\n");
    EXPECT_EQ(message.buttons, EAppServices::kTaskButtonCancel | EAppServices::kTaskButtonRetry);
  }
  EXPECT_FALSE(view->IsModified());
  EXPECT_EQ(view->m_libelle->text(), ToQString(Chaine("Dépôt un")));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(view->GetBuffer()) + CDepot::kLibelle), "Dépôt un");

  // Retry while the other station lets go within the wait: no second
  // question, and the window answered events meanwhile.
  m_dossier.Messages().Clear();
  m_dossier.Messages().QueueAnswer(EAppServices::kIdRetry);
  bool ranDuringWait = false;
  QTimer::singleShot(50, [&] {
    ranDuringWait = true;
    other.reset();
  });
  Type(view->m_libelle, "Y");
  EXPECT_TRUE(ranDuringWait);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_FALSE(view->IsModified());
  // The next change takes the lock.
  Type(view->m_libelle, "Z");
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(Messages().size(), 1u);
}

// A record written by another window shows again in a view without
// changes; a view with changes keeps them.
TEST_F(RecordView, ARecordWrittenElsewhereShowsAgainUnlessTheViewHasChanges) {
  FicheView* view = Open(CDepot::kTableId, m_depot);
  ASSERT_TRUE(view);
  auto ecrire = [this](const char* nom) {
    CDepot depots;
    ASSERT_EQ(depots.RePos(m_depot, true), m_depot);
    std::strcpy(static_cast<char*>(depots.GetBuffer()) + CDepot::kLibelle, nom);
    ASSERT_GE(depots.Update(m_depot), 0);
  };
  ecrire("Ailleurs");
  EXPECT_TRUE(view->Relire());
  EXPECT_EQ(view->m_libelle->text(), QStringLiteral("Ailleurs"));
  Type(view->m_libelle, "Saisi");
  ASSERT_TRUE(view->IsModified());
  EXPECT_FALSE(view->Relire());
  EXPECT_EQ(view->m_libelle->text(), QStringLiteral("Saisi"));
}

TEST_F(RecordView, InsertWithADuplicateKeyIsRefusedAndNothingIsStored) {
  FicheView* view = Open(CDepot::kTableId, m_depot);
  ASSERT_TRUE(view);
  QTest::keyClick(view->m_code, Qt::Key_F2);
  EXPECT_EQ(view->GetPosition(), -1);
  EXPECT_TRUE(std::string(view->GetTitle()).rfind("<Nouvelle> Fiche ", 0) == 0);
  Type(view->m_code, "D1");
  Type(view->m_libelle, "Doublon");
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(std::string(Messages()[0].content), "'D1' existe déjà");
  EXPECT_EQ(Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(view->GetPosition(), -1);
  CDepot depots;
  EXPECT_EQ(depots.GetNbDatas(true), 2);  // the main depot and D1
  EXPECT_FALSE(depots.IsInTransaction());

  // Another code is inserted, and the window then shows that record.
  Type(view->m_code, "D2");
  EXPECT_TRUE(view->Save());
  EXPECT_GE(view->GetPosition(), 0);
  EXPECT_EQ(std::string(StoredName(view->GetPosition())), "Doublon");
}

TEST_F(RecordView, CancelKeepsTheChangedRecordAndNoClosesWithoutStoring) {
  FicheView* view = Open(CDepot::kTableId, m_depot);
  ASSERT_TRUE(view);
  Type(view->m_libelle, "Change");
  m_dossier.Messages().QueueAnswer(EAppServices::kIdCancel);
  QTest::keyClick(view->m_libelle, Qt::Key_Escape);
  QApplication::processEvents();
  ASSERT_EQ(m_area.subWindowList().size(), 1);
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(view->GetLastAnswer(), CFichiersView::kYes);
  EXPECT_EQ(view->m_libelle->text(), QStringLiteral("Change"));
  EXPECT_EQ(std::string(Messages()[0].content), "Enregistrer les informations ?\n");

  m_dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  QTest::keyClick(view->m_libelle, Qt::Key_Escape);
  QTest::qWait(20);
  EXPECT_TRUE(m_area.subWindowList().isEmpty());
  EXPECT_EQ(std::string(StoredName(m_depot)), "Dépôt un");
}

TEST_F(RecordView, PagesPassTheMessagesAndKeysOnAndCtrlSSaves) {
  FicheView* view = Open(CDepot::kTableId, m_depot, true);
  ASSERT_TRUE(view);
  ASSERT_EQ(RecordViewAbovePage(view->m_page), view);
  // A change in a page's control marks the view changed.
  Type(view->m_libelle, "Par la page");
  EXPECT_TRUE(view->IsModified());
  QTest::keyClick(view->m_libelle, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(view->IsModified());
  EXPECT_EQ(std::string(StoredName(m_depot)), "Par la page");
  EXPECT_TRUE(Messages().empty());
  // F2 in the page reaches the view: a new record.
  QTest::keyClick(view->m_libelle, Qt::Key_F2);
  EXPECT_EQ(view->GetPosition(), -1);
  // A page outside a record view passes nothing on.
  GResizablePage loose(4300, nullptr);
  EXPECT_EQ(RecordViewAbovePage(&loose), nullptr);
  EXPECT_EQ(SendWindowMessage(&loose, CFichiersView::WM_CONTROL_MODIFIED, 0, 0), 0);
}

}  // namespace

// Saving and closing everything (the document manager's "save all" and
// "close all") reach the record windows through their template.
TEST_F(RecordView, SaveAllAsksEachRecordWindowAndCloseAllReleasesItsRecord) {
  FicheView* view = Open(CDepot::kTableId, m_depot);
  ASSERT_TRUE(view);
  Type(view->m_libelle, "Tout");
  EXPECT_EQ(m_template.GetDocumentCount(), 1);

  m_dossier.Messages().QueueAnswer(EAppServices::kIdCancel);
  EXPECT_FALSE(m_template.SaveAllModified());
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(std::string(StoredName(m_depot)), "Dépôt un");

  m_dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(m_template.SaveAllModified());
  EXPECT_EQ(std::string(StoredName(m_depot)), "Tout");

  Type(view->m_libelle, "Jamais");  // locks the record again
  m_template.CloseAllDocuments(false);
  QApplication::processEvents();
  EXPECT_EQ(m_template.GetDocumentCount(), 0);
  EXPECT_TRUE(m_area.subWindowList().isEmpty());
  EXPECT_EQ(std::string(StoredName(m_depot)), "Tout");
  const long depot = m_depot;
  OtherStation other(m_dossier.Folder(), [depot] { return CDepot().MultipleLock(depot, false) == depot; });
  EXPECT_TRUE(other.IsReady()) << "closing every window left the record locked";
}

}  // namespace record_view_test
