// The wizards' sheet and page base: the walk through the pages, the
// buttons each page asks for, a page that refuses to leave, Finish, help
// and the chooser of a code field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QThread>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "business/parties/CClient.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/GHelp.h"
#include "ui/browse/CBrowseDlg.h"
#include "ui/controls/EEditCombos.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/layout/CListeIni.h"
#include "ui/wizard/CWizPropertyPage.h"

namespace wizard_page_test {

namespace {

class Page : public CWizPropertyPage {
 public:
  explicit Page(unsigned id) : CWizPropertyPage(id, 0, 62602, 62601) {}
  int next = 0, back = 0;
  bool finish = true;
  int activations = 0, initialisations = 0;
  void OnSetActive() override {
    ++activations;
    CWizPropertyPage::OnSetActive();
  }
  int OnWizardNext() override { return next; }
  int OnWizardBack() override { return back; }
  bool OnWizardFinish() override { return finish; }

 protected:
  bool OnInitDialog() override {
    ++initialisations;
    return CWizPropertyPage::OnInitDialog();
  }
};

struct Sheet {
  Sheet() {
    for (Page* page : {a, b, c}) sheet.AddPage(page);
    sheet.show();
    QApplication::processEvents();
  }
  bool Shown(const char* name) const {
    auto* button = sheet.findChild<QPushButton*>(name);
    return button && button->isVisible();
  }
  bool Enabled(const char* name) const {
    auto* button = sheet.findChild<QPushButton*>(name);
    return button && button->isVisible() && button->isEnabled();
  }
  unsigned Current() const { return sheet.GetActivePage() ? sheet.GetActivePage()->GetTemplateId() : 0; }
  CWizPropertySheet sheet{62603, nullptr};
  Page* a = new Page(4001);
  Page* b = new Page(4002);
  Page* c = new Page(4003);
};

constexpr const char* kBack = "ctl12323";
constexpr const char* kNext = "ctl12324";
constexpr const char* kFinish = "ctl12325";

}  // namespace

TEST(WizardPages, TheWalkFollowsTheOrderOfThePagesAndTheirButtons) {
  EnsureQt();
  Sheet s;
  EXPECT_EQ(s.Current(), 4001u);
  EXPECT_EQ(s.a->initialisations, 1);
  // The first page: no Back, Next and no Finish.
  EXPECT_FALSE(s.Enabled(kBack));
  EXPECT_TRUE(s.Enabled(kNext));
  EXPECT_FALSE(s.Shown(kFinish));
  EXPECT_FALSE(s.sheet.PressBack());
  EXPECT_FALSE(s.sheet.PressFinish());
  EXPECT_TRUE(s.sheet.PressNext());
  EXPECT_EQ(s.Current(), 4002u);
  EXPECT_TRUE(s.Enabled(kBack));
  EXPECT_TRUE(s.Enabled(kNext));
  ASSERT_TRUE(s.sheet.PressNext());
  // The last page: Finish in the place of Next.
  EXPECT_EQ(s.Current(), 4003u);
  EXPECT_TRUE(s.Enabled(kFinish));
  EXPECT_FALSE(s.Shown(kNext));
  EXPECT_FALSE(s.sheet.PressNext());
  EXPECT_TRUE(s.sheet.PressBack());
  EXPECT_EQ(s.Current(), 4002u);
  // Each page is set up once however often it shows.
  EXPECT_EQ(s.b->activations, 2);
  EXPECT_EQ(s.b->initialisations, 1);
  // Buttons a page switches off do nothing.
  s.sheet.SetWizardButtons(CWizPropertySheet::kBack);
  EXPECT_FALSE(s.Enabled(kNext));
  EXPECT_FALSE(s.sheet.PressNext());
  EXPECT_EQ(s.Current(), 4002u);
  s.sheet.SetWizardButtons(CWizPropertySheet::kNext);
  EXPECT_FALSE(s.Enabled(kBack));
  EXPECT_FALSE(s.sheet.PressBack());
  EXPECT_EQ(s.Current(), 4002u);
  // A page that says Finish ends the wizard from the middle.
  s.sheet.SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kFinish);
  EXPECT_TRUE(s.Enabled(kFinish));
  EXPECT_FALSE(s.Shown(kNext));
  EXPECT_TRUE(s.sheet.PressFinish());
  EXPECT_TRUE(s.sheet.IsFinished());
  EXPECT_EQ(s.sheet.result(), QDialog::Accepted);
}

TEST(WizardPages, APageChoosesWhereNextAndBackGoOrRefusesToLeave) {
  EnsureQt();
  Sheet s;
  // -1: the page stays, and is not activated again.
  s.a->next = -1;
  EXPECT_FALSE(s.sheet.PressNext());
  EXPECT_EQ(s.Current(), 4001u);
  EXPECT_EQ(s.a->activations, 1);
  // A page named by its layout number, past the one in between.
  s.a->next = 4003;
  ASSERT_TRUE(s.sheet.PressNext());
  EXPECT_EQ(s.Current(), 4003u);
  EXPECT_EQ(s.b->initialisations, 0);
  // Back goes to the page the user came from.
  ASSERT_TRUE(s.sheet.PressBack());
  EXPECT_EQ(s.Current(), 4001u);
  s.a->next = 0;
  ASSERT_TRUE(s.sheet.PressNext());
  ASSERT_TRUE(s.sheet.PressNext());
  // Back to a named page walked through; a page not in the sheet, or one
  // that refuses, keeps the page.
  s.c->back = 4001;
  ASSERT_TRUE(s.sheet.PressBack());
  EXPECT_EQ(s.Current(), 4001u);
  s.a->next = 4999;
  EXPECT_FALSE(s.sheet.PressNext());
  EXPECT_EQ(s.Current(), 4001u);
  s.a->next = 0;
  ASSERT_TRUE(s.sheet.PressNext());
  s.b->back = -1;
  EXPECT_FALSE(s.sheet.PressBack());
  EXPECT_EQ(s.Current(), 4002u);
  // Finish refused: the sheet stays open and unfinished.
  ASSERT_TRUE(s.sheet.PressNext());
  s.c->finish = false;
  EXPECT_FALSE(s.sheet.PressFinish());
  EXPECT_TRUE(s.sheet.isVisible());
  EXPECT_FALSE(s.sheet.IsFinished());
  // Cancel ends it unfinished.
  s.sheet.reject();
  EXPECT_FALSE(s.sheet.IsFinished());
  EXPECT_EQ(s.sheet.result(), QDialog::Rejected);
}

TEST(WizardPages, HelpAsksForTheTopicOfThePagesLayoutAndExteriorPagesHaveNoHeader) {
  EnsureQt();
  std::vector<unsigned> topics;
  SetHelpHandler([&](unsigned topic) { topics.push_back(topic); });
  CWizPropertySheet sheet(62603, nullptr);
  auto* page = new CWizPropertyPage(4707, 0, 62602, 62601);
  auto* last = new CWizPropertyPage(4708, 0, 62602, 62601);
  sheet.AddPage(page);
  sheet.AddPage(last);
  sheet.show();
  QApplication::processEvents();
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(page, &f1);
  sheet.button(QWizard::HelpButton)->click();
  EXPECT_EQ(topics, (std::vector<unsigned>{0x20000 + 4707, 0x20000 + 4707}));
  SetHelpHandler(nullptr);
  // The header's texts, gone from a page that opens or ends the wizard.
  EXPECT_EQ(page->title(), QString("Terminer"));
  EXPECT_EQ(page->subTitle(), QString("&Suivant >"));
  last->SetExterior(true);
  EXPECT_TRUE(last->title().isEmpty());
  EXPECT_TRUE(last->subTitle().isEmpty());
  last->SetExterior(false);
  EXPECT_EQ(last->title(), QString("Terminer"));
  // A page without bound controls exchanges nothing and never fails.
  EXPECT_TRUE(page->UpdateData(true));
  EXPECT_TRUE(page->UpdateData(false));
}

TEST(WizardPages, ACodeFieldOfAPageGetsOneModalChooser) {
  EnsureQt();
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  std::string root = "/tmp/wizard-page-XXXXXX";
  ASSERT_TRUE(mkdtemp(root.data()));
  ScopedEnv settings("TRALON_SETTINGS_ROOT", (root + "/settings").c_str());
  CListeIni::SetFolder(root.c_str());
  CClient clients;
  for (const char* code : {"C1", "C2", "C3"}) ASSERT_GE(PartiesDossier::AddClient(clients, code), 0);
  const long third = clients.GetEqual(0, "C3", 3);
  ASSERT_GE(third, 0);

  CWizPropertySheet sheet(62603, nullptr);
  auto* page = new CWizPropertyPage(4497);
  auto* combo = new GEditCombo(26448, page);
  ASSERT_TRUE(InitComboClient(*combo));
  sheet.AddPage(page);
  sheet.show();
  QApplication::processEvents();
  combo->setText("C2");

  // Cancelled: the field keeps its value.
  int choosers = 0;
  OnNextModal([&](QWidget* modal) {
    if (dynamic_cast<CBrowseDlg*>(modal)) ++choosers;
    EXPECT_EQ(modal->parentWidget(), nullptr);
    modal->close();
  });
  combo->CallFunction();
  EXPECT_EQ(choosers, 1);
  EXPECT_EQ(combo->text(), QString("C2"));

  // Confirmed on a row of the whole list: the field takes its record.
  combo->setText(QString());
  OnNextModal([&](QWidget* modal) {
    auto* chooser = dynamic_cast<CBrowseDlg*>(modal);
    if (!chooser) {
      modal->close();
      return;
    }
    ++choosers;
    CGridCtrl* grid = chooser->GetGrid();
    int row = -1;
    for (int i = 0; i < 400 && (row = grid->GetDataSource()->FindRow(third, false, true)) < 0; ++i) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
    EXPECT_GE(row, 0);
    grid->clearSelection();
    grid->selectionModel()->select(grid->GetDataSource()->index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    chooser->accept();
  });
  EXPECT_EQ(SendWindowMessage(page, EEditCombo::WM_OPEN_LISTE, 26448, reinterpret_cast<intptr_t>(combo)), -1);
  EXPECT_EQ(choosers, 2);
  EXPECT_EQ(combo->text(), QString("C3"));
  CListeIni::SetFolder(Chaine());
  std::filesystem::remove_all(root);
}

}  // namespace wizard_page_test
