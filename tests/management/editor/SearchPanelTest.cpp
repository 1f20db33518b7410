// The search pane of the lists: one group open at a time, the group kept
// under the list's key, the date page, the keys and the pane commands.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/ketrine/DRubric.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "ui/browse/CSearchDateDlg.h"
#include "ui/browse/CSearchMDIChildWnd.h"
#include "ui/browse/CSearchPanel.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

// The list view: what it hears.
class ListView : public QWidget {
 public:
  bool event(QEvent* event) override {
    if (EWindowMessage* m = EWindowMessage::From(event)) {
      if (m->message == 2125) modified.push_back(static_cast<int>(m->wParam));
      if (m->message == 2366) ++focusGrid;
      m->result = 5;
      return true;
    }
    return QWidget::event(event);
  }
  std::vector<int> modified;
  int focusGrid = 0;
};

class Panel : public CSearchPanel {
 public:
  void CreateGroups() override {
    AddGroup(kGroupeDate, "Date");
    dates = new CSearchDateDlg(this);
    AddControlItem(kGroupeDate, dates);
    dates->Create("Pièces d'achat", 0, 10, EDate(2017, 3, 15));
    AddGroup(kGroupeNumero, "Numéro de pièce");
    numero = new QLineEdit;
    AddControlItem(kGroupeNumero, numero);
    AddGroup(kGroupeAutre, "Autre recherche");
    AddGroup(kGroupeFiltres, "Filtres");
  }
  EIxIndex* BuildSearchIndex() override { return nullptr; }
  bool ExpandOtherSearchGroup() override { return ExpandOnlyGroup(kGroupeAutre); }
  bool ExpandDefaultGroup() override { return ExpandOnlyGroup(kGroupeNumero); }
  void ExpandGroupForField(uint32_t) override { ExpandOtherSearchGroup(); }
  CSearchDateDlg* dates = nullptr;
  QLineEdit* numero = nullptr;
};

class Frame : public CSearchMDIChildWnd {
 public:
  Frame() {
    view = new ListView;
    SetListView(view);
  }
  CSearchPanel* GetSearchPanel() override { return &panel; }
  Panel panel;
  ListView* view;
};

class SearchPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    root = "/tmp/search-panel-XXXXXX";
    ASSERT_TRUE(mkdtemp(root.data()));
    settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (root + "/settings").c_str());
  }
  void TearDown() override {
    settings.reset();
    std::filesystem::remove_all(root);
  }
  static std::unique_ptr<Frame> Ouvrir(QMdiArea& area) {
    auto frame = std::make_unique<Frame>();
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    area.addSubWindow(frame.get());
    frame->CreatePanelGroups();
    frame->panel.RestoreExpandedGroup("Pièces d'achat");
    frame->show();
    QCoreApplication::processEvents();
    return frame;
  }
  static void Touche(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
  }
  std::string root;
  std::unique_ptr<ScopedEnv> settings;
  const ERegKey key{"Pièces d'achat"};
};

TEST_F(SearchPanelTest, OneGroupOpenAtATimeAndTheOpenGroupKept) {
  QMdiArea area;
  {
    auto frame = Ouvrir(area);
    Panel& panel = frame->panel;
    // Nothing saved: "Numéro de pièce".
    EXPECT_EQ(panel.GetExpandedGroup(), CSearchPanel::kGroupeNumero);
    EXPECT_FALSE(panel.ExpandOnlyGroup(CSearchPanel::kGroupeNumero));  // open already
    panel.FindGroup(CSearchPanel::kGroupeDate)->header->click();
    EXPECT_EQ(panel.GetExpandedGroup(), CSearchPanel::kGroupeDate);
    EXPECT_FALSE(panel.FindGroup(CSearchPanel::kGroupeNumero)->expanded);
    EXPECT_TRUE(panel.ExpandOnlyGroup(CSearchPanel::kGroupeAutre));
    int open = 0;
    for (const auto& g : panel.GetGroups()) open += g->expanded;
    EXPECT_EQ(open, 1);
    panel.FindGroup(CSearchPanel::kGroupeDate)->header->click();
    frame->close();
  }
  EXPECT_EQ(key["Panneau de recherche"].Get(0u), static_cast<uint32_t>(CSearchPanel::kGroupeDate));
  {
    auto frame = Ouvrir(area);
    EXPECT_EQ(frame->panel.GetExpandedGroup(), CSearchPanel::kGroupeDate);
    frame->panel.CollapseAllGroups();
    frame->close();
  }
  EXPECT_FALSE(key["Panneau de recherche"].Exist());  // nothing open: deleted
  // A group that no longer exists: the first one.
  key["Panneau de recherche"].Set(1234u);
  auto frame = Ouvrir(area);
  EXPECT_EQ(frame->panel.GetExpandedGroup(), CSearchPanel::kGroupeDate);
}

TEST_F(SearchPanelTest, MessagesAndKeysGoToTheListView) {
  QMdiArea area;
  area.show();
  auto frame = Ouvrir(area);
  Panel& panel = frame->panel;
  ListView& view = *frame->view;
  // The date page applied its period once set up: 2125 with the start
  // date's number, through the panel.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_FALSE(view.modified.empty());
  EXPECT_EQ(view.modified.back(), CSearchDateDlg::IDC_DEBUT);
  EXPECT_TRUE(panel.dates->m_debut == EDate(2016, 3, 15));  // "Douze derniers mois"
  EXPECT_EQ(SendWindowMessage(&panel, 2125, 77, 0), 5);  // the view's answer
  EXPECT_EQ(view.modified.back(), 77);

  // A chosen value of more than 38 characters is cut.
  QLineEdit combo;
  combo.setText(QString(45, u'n'));
  EXPECT_EQ(SendWindowMessage(&panel, 2132, 0, reinterpret_cast<intptr_t>(&combo)), 0);
  EXPECT_EQ(combo.text(), QString(38, u'n'));

  // Tab gives the grid the focus, from the panel and from a page.
  Touche(panel.numero, Qt::Key_Tab);
  Touche(panel.dates->GetCombo(), Qt::Key_Tab);
  EXPECT_EQ(view.focusGrid, 2);
  // Enter in a page closes nothing; Escape closes the list's window.
  Touche(panel.dates->GetCombo(), Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame->isVisible());
  Touche(panel.numero, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_FALSE(frame->isVisible());
  // Closed: the group kept under the list's key; the period once the
  // window is gone.
  EXPECT_TRUE(key["Panneau de recherche"].Exist());
  frame.reset();
  EXPECT_EQ(key["Période"].Get(99u), 2u);
}

TEST_F(SearchPanelTest, PaneCommandsShowAndHideThePane) {
  QMdiArea area;
  area.show();
  auto frame = Ouvrir(area);
  EXPECT_TRUE(frame->IsPaneOpen());
  EXPECT_TRUE(frame->IsCommandChecked(CSearchMDIChildWnd::ID_VOLET));
  EXPECT_FALSE(frame->IsCommandEnabled(CSearchMDIChildWnd::ID_AFFICHER_VOLET));
  EXPECT_TRUE(frame->IsCommandEnabled(CSearchMDIChildWnd::ID_MASQUER_VOLET));
  EXPECT_TRUE(frame->OnCommand(CSearchMDIChildWnd::ID_MASQUER_VOLET));
  EXPECT_FALSE(frame->IsPaneOpen());
  EXPECT_TRUE(frame->IsCommandEnabled(CSearchMDIChildWnd::ID_AFFICHER_VOLET));
  EXPECT_TRUE(frame->IsCommandEnabled(CSearchMDIChildWnd::ID_VOLET));
  EXPECT_FALSE(frame->IsCommandChecked(CSearchMDIChildWnd::ID_VOLET));
  EXPECT_TRUE(frame->OnCommand(CSearchMDIChildWnd::ID_VOLET));
  EXPECT_TRUE(frame->IsPaneOpen());
  EXPECT_EQ(frame->GetPane()->widget(), &frame->panel);
  EXPECT_FALSE(frame->OnCommand(1));

  // One layout for every search list: closed with its pane hidden, the
  // next list opens with the pane hidden.
  EXPECT_TRUE(frame->OnCommand(CSearchMDIChildWnd::ID_MASQUER_VOLET));
  frame->close();
  auto next = Ouvrir(area);
  EXPECT_FALSE(next->IsPaneOpen());
  EXPECT_TRUE(next->IsCommandEnabled(CSearchMDIChildWnd::ID_AFFICHER_VOLET));
}

// The window, and so its tab in the document area, is named as its list,
// and follows the list when it shows another kind of documents.
TEST_F(SearchPanelTest, TheWindowTakesItsListsTitle) {
  QMdiArea area;
  area.show();
  auto frame = Ouvrir(area);
  frame->view->setWindowTitle(u"Devis"_qs);
  EXPECT_EQ(frame->windowTitle(), u"Devis"_qs);
  frame->view->setWindowTitle(u"Factures"_qs);
  EXPECT_EQ(frame->windowTitle(), u"Factures"_qs);
  // A list named before it is set in its window names it at once.
  Frame named;
  auto* view = new ListView;
  view->setWindowTitle(u"Bons de livraison"_qs);
  named.SetListView(view);
  EXPECT_EQ(named.windowTitle(), u"Bons de livraison"_qs);
}

TEST_F(SearchPanelTest, FilterComboWithoutSavedFiltersOffersNone) {
  Panel panel;
  QComboBox combo;
  combo.addItem(QStringLiteral("ancien"));
  panel.FillFilterCombo(&combo, false);  // no table yet: left as it was
  ASSERT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.itemText(0), QStringLiteral("ancien"));

  DRubric rubric(0, 2005, "Piece");
  panel.SetRubric(&rubric);
  panel.FillFilterCombo(&combo, false);
  ASSERT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.itemText(0), ToQString(Chaine("Aucun")));
  EXPECT_EQ(combo.itemData(0).toInt(), 0);
  EXPECT_EQ(combo.currentIndex(), 0);
}

}  // namespace
