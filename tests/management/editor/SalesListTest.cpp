// The sales document list: its tabs and layouts, the criteria of its
// search pane, the state boxes and the tickets turned into invoices.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "business/documents/TypePiece.h"
#include "data/CDynKeyRange.h"
#include "dict/Client.h"
#include "dict/FraisPort.h"
#include "dict/Pays.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "ui/browse/CCliSearchPanel.h"
#include "ui/browse/EEditSearchNoPiece.h"
#include "tests/management/editor/ListePiecesFixture.h"
#include "ui/browse/CBrowseGridPiecesMethod.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridProperty.h"
#include "ui/views/ETabCtrl.h"

namespace sales_list_test {

namespace {

using SalesListTest = ListePiecesFixture;

std::vector<uint32_t> Columns(COuvrirPiecesView* view) {
  std::vector<uint32_t> ids;
  for (int i = 0; i < view->GetRows().GetColumnCount(); ++i)
    if (const CGridCol* c = view->GetRows().GetColumn(i); c && c->variable) ids.push_back(c->variable->GetAccelerator());
  return ids;
}

void ChooseTab(COuvrirPiecesView* view, uint8_t type) {
  for (int i = 0; i < view->GetTabs()->count(); ++i)
    if (view->GetTabs()->tabData(i).toInt() == type) view->GetTabs()->setCurrentIndex(i);
  view->OnCritereModifie(COuvrirPiecesView::IDC_TABS);
}

TEST_F(SalesListTest, DefaultColumnsAndTheDownPaymentLayout) {
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  const std::vector<uint32_t> sales{17412, 17413, 17414, 17416, 17417, 17419, 17455, 19877};
  EXPECT_EQ(Columns(view), sales);
  ASSERT_EQ(view->GetTabs()->count(), 6);
  EXPECT_EQ(view->GetTabs()->tabData(0).toInt(), 19);
  EXPECT_EQ(view->GetTabs()->tabData(5).toInt(), 24);

  ChooseTab(view, TypePiece::kFacture);  // two tabs other than 19: same columns
  EXPECT_EQ(Columns(view), sales);
  ChooseTab(view, TypePiece::kFactureAcompte);
  const std::vector<uint32_t> acompte{17412, 17413, 17414, 17416, 17417, 17419};
  EXPECT_EQ(Columns(view), acompte);
  EXPECT_EQ(view->GetMethod()->GetListName(), Chaine("v20/Facture d'acompte"));
  ChooseTab(view, TypePiece::kBonLivraison);
  EXPECT_EQ(Columns(view), sales);
  EXPECT_EQ(view->GetMethod()->GetListName(), Chaine("v20/Pièces de vente"));
  EXPECT_EQ(CPieceEditorApp::Get().GetTypeVente(), TypePiece::kBonLivraison);
}

// Types `chars` into the document-number box as a user would, leaving it.
void TypeNumber(CCliSearchPanel* panel, const char* chars) {
  panel->GetNumero()->SetMaskedChars(Chaine(chars));
  panel->GetNumero()->OnModifyValue();
}

void TypeName(CCliSearchPanel* panel, const char* text) {
  panel->GetNom()->setText(QString::fromLatin1(text));
  SendWindowMessage(panel, 2125, CCliSearchPanel::IDC_NOM, 0);
}

TEST_F(SalesListTest, NumberSearchFollowsTheSortDirectionAndKeepsToTheEmptyPrefix) {
  for (int32_t n : {999, 1000, 1001}) ASSERT_GE(AddPiece(TypePiece::kDevis, "", n), 0);
  ASSERT_GE(AddPiece(TypePiece::kDevis, "DV", 1000), 0);
  ASSERT_GE(AddPiece(TypePiece::kDevis, "DV", 5), 0);
  ASSERT_GE(AddPiece(TypePiece::kFacture, "", 1002), 0);
  struct Case {
    bool ascending;
    const char* typed;
    std::vector<int32_t> shown;
  } cases[] = {
      {true, "   1000", {1000, 1001}},
      {false, "   1000", {1000, 999}},
      {true, "DV ", {5, 1000}},  // a prefix alone: all its numbers
      {false, "DV ", {1000, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ERegValue(ERegKey("v20/Pièces de vente"), "Ordre").Set(static_cast<uint32_t>(c.ascending));
    COuvrirPiecesView* view = Open(TypePiece::kDevis);
    CCliSearchPanel* panel = view->GetPanel();
    ASSERT_EQ(panel->GetExpandedGroup(), CSearchPanel::kGroupeNumero);
    EXPECT_EQ(Numbers(view).size(), 5u);  // every quote, whatever the order
    TypeNumber(panel, c.typed);
    TypeNumber(panel, c.typed);
    EXPECT_EQ(Numbers(view), c.shown);

    // The bounds, as key bytes: (type, prefix, number).
    const CDynKeyRange* range = view->GetMethod()->GetKeyRange();
    ASSERT_NE(range, nullptr);
    const auto* low = static_cast<const uint8_t*>(range->Min().GetData());
    const auto* high = static_cast<const uint8_t*>(range->Max().GetData());
    ASSERT_EQ(range->Min().FieldsTotalSize(), 9);
    EXPECT_EQ(low[0], TypePiece::kDevis);
    EXPECT_EQ(high[0], TypePiece::kDevis);
    if (c.typed[0] == ' ') {
      EXPECT_EQ(std::memcmp(low + 1, "\0\0\0\0", 4), 0);
      EXPECT_EQ(std::memcmp(high + 1, "\0\0\0\0", 4), 0);
      int32_t from = 0, to = 0;
      std::memcpy(&from, low + 5, 4);
      std::memcpy(&to, high + 5, 4);
      EXPECT_EQ(from, c.ascending ? 1000 : INT32_MIN);
      EXPECT_EQ(to, c.ascending ? INT32_MAX : 1000);
    }
    frame.reset();
  }
}

TEST_F(SalesListTest, NameCriterionKeepsTheNamesThatBeginWithIt) {
  int32_t n = 0;
  for (const char* name : {"DUPONT", "DUPUIS", "ADUPONT", "MARTIN"}) ASSERT_GE(AddPiece(TypePiece::kDevis, "", ++n, name), 0);
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  CCliSearchPanel* panel = view->GetPanel();
  panel->ExpandOnlyGroup(CCliSearchPanel::kGroupeNom);
  // No index on the name yet: built in the background, the message shown
  // in place of the rows meanwhile.
  EXPECT_TRUE(view->GetMethod()->IsBuilding());
  EXPECT_FALSE(view->GetWarning()->isHidden());
  for (int i = 0; i < 500 && view->GetMethod()->IsBuilding(); ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(10);
  }
  ASSERT_FALSE(view->GetMethod()->IsBuilding());
  EXPECT_TRUE(view->GetWarning()->isHidden());
  EXPECT_EQ(Numbers(view).size(), 4u);
  TypeName(panel, "DU");
  EXPECT_EQ(Numbers(view).size(), 2u);
  TypeName(panel, "DUP");
  std::vector<std::string> names;
  CPiece reader;
  for (long p : view->GetRows().GetRowPositions())
    if (reader.RePos(p) >= 0)
      names.emplace_back(reinterpret_cast<const char*>(reader.GetBuffer()) + dict::Piece::NomTiers.offset);
  EXPECT_EQ(names, (std::vector<std::string>{"DUPONT", "DUPUIS"}));
  // A criterion of a collapsed group bounds nothing.
  panel->ExpandOnlyGroup(CSearchPanel::kGroupeNumero);
  EXPECT_EQ(Numbers(view).size(), 4u);
}

// A customer's code typed into the pane's "Code Client" keeps that
// customer's documents, from the first code typed.
TEST_F(SalesListTest, TheCustomerCodeKeepsThatCustomersDocuments) {
  const auto code = [](const char* c) {
    return [c](uint8_t* r) {
      std::memset(r + CPiece::kCodeTiers, 0, 11);
      std::strcpy(reinterpret_cast<char*>(r + CPiece::kCodeTiers), c);
    };
  };
  ASSERT_GE(AddPiece(TypePiece::kFacture, "", 1, "Hôtel Belle-Île", code("HOTBEL")), 0);
  ASSERT_GE(AddPiece(TypePiece::kFacture, "", 2, "Crêperie Kerbrat", code("KERBRAT")), 0);
  ASSERT_GE(AddPiece(TypePiece::kFacture, "", 3, "Hôtel Belle-Île", code("HOTBEL")), 0);
  COuvrirPiecesView* view = Open(TypePiece::kFacture);
  CCliSearchPanel* panel = view->GetPanel();
  panel->ExpandOnlyGroup(CCliSearchPanel::kGroupeCode);
  for (int i = 0; i < 500 && view->GetMethod()->IsBuilding(); ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(10);
  }
  ASSERT_FALSE(view->GetMethod()->IsBuilding());
  EXPECT_EQ(Numbers(view).size(), 3u);
  // Typed, then left by Return as by Tab: the focus goes to the grid.
  area->show();
  area->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
  GEditCombo* combo = panel->GetCode();
  combo->setFocus();
  QTest::keyClicks(combo, u"HOTBEL"_qs);
  QTest::keyClick(combo, Qt::Key_Return);
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{1, 3}));
  combo->setFocus();
  combo->selectAll();
  QTest::keyClicks(combo, u"KER"_qs);
  QTest::keyClick(combo, Qt::Key_Tab);
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{2}));
}

TEST_F(SalesListTest, AGroupsComboIsReadyForListsOnceItsGroupIsShown) {
  COuvrirPiecesView* view = Open(TypePiece::kFacture);
  area->show();
  CCliSearchPanel* panel = view->GetPanel();
  for (const int group : {int(CCliSearchPanel::kGroupeNom), int(CCliSearchPanel::kGroupeCode)}) {
    panel->ExpandOnlyGroup(group);
    GEditCombo* combo = group == CCliSearchPanel::kGroupeNom ? panel->GetNom() : panel->GetCode();
    ASSERT_TRUE(combo->isVisible());
    ASSERT_NE(combo->GetData(), nullptr);
    EXPECT_EQ(combo->GetVariable()->GetAccelerator(),
              group == CCliSearchPanel::kGroupeNom ? dict::Client::Nom.id : dict::Client::Code.id);
  }
  // The name keeps to the length of a choice.
  EXPECT_EQ(panel->GetNom()->maxLength(), CSearchPanel::kTailleChoix);
}

TEST_F(SalesListTest, TheFirstNumberTypedAfterTheOpeningFiltersTheList) {
  for (int32_t n : {1, 2, 3}) ASSERT_GE(AddPiece(TypePiece::kDevis, "", n), 0);
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  EXPECT_TRUE(view->IsInitDone());
  TypeNumber(view->GetPanel(), "   2");
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{2, 3}));
  TypeNumber(view->GetPanel(), "   3");
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{3}));
}

TEST_F(SalesListTest, PrintedBoxGoesCheckedIndeterminateClearAndIsKept) {
  ASSERT_GE(AddPiece(TypePiece::kDevis, "", 1, "C1", [](uint8_t* r) { r[dict::Piece::Imprime.offset] = 1; }), 0);
  ASSERT_GE(AddPiece(TypePiece::kDevis, "", 2), 0);
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  CCaseTroisEtats* box = view->GetPanel()->GetCase(CCliSearchPanel::IDC_IMPRIMEES);
  ASSERT_NE(box, nullptr);
  ERegValue saved(ERegKey("FiltresPiecesVente"), "Imprime");
  struct Step {
    int state;
    std::vector<int32_t> shown;
  } steps[] = {{1, {1}}, {2, {2}}, {0, {1, 2}}};
  for (const Step& step : steps) {
    box->click();
    EXPECT_EQ(box->GetEtat(), step.state);
    EXPECT_EQ(saved.Get(9u), static_cast<uint32_t>(step.state));
    EXPECT_EQ(view->GetFiltres().imprime, step.state);
    EXPECT_EQ(Numbers(view), step.shown);
  }
  // Nothing set: no filter on the table.
  EXPECT_EQ(view->GetTable().GetFiltres(), nullptr);

  // The next opening takes the box's saved state.
  saved.Set(2u);
  frame.reset();
  view = Open(TypePiece::kDevis);
  EXPECT_EQ(view->GetPanel()->GetCase(CCliSearchPanel::IDC_IMPRIMEES)->GetEtat(), 2);
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{2}));
}

TEST_F(SalesListTest, TicketsTurnedIntoAnInvoiceAreHiddenOnTheTicketTab) {
  ASSERT_GE(AddPiece(TypePiece::kTicketCaisse, "", 1, "C1", [](uint8_t* r) { r[CPiece::kTypeTransfert] = 23; }), 0);
  ASSERT_GE(AddPiece(TypePiece::kTicketCaisse, "", 2), 0);
  ASSERT_GE(AddPiece(TypePiece::kDevis, "", 3, "C1", [](uint8_t* r) { r[CPiece::kTypeTransfert] = 23; }), 0);
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  EXPECT_EQ(view->GetTable().GetFiltres(), nullptr);
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{3}));
  ChooseTab(view, TypePiece::kTicketCaisse);
  EXPECT_NE(view->GetTable().GetFiltres(), nullptr);
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{2}));
  // On the ticket tab, commands that make documents are greyed.
  for (int id : {COuvrirPiecesView::ID_VALIDER, COuvrirPiecesView::ID_COPIER2, COuvrirPiecesView::ID_REGROUPER2,
                 COuvrirPiecesView::ID_ETIQUETTES2, COuvrirPiecesView::ID_NOUVELLE, COuvrirPiecesView::ID_MAIL})
    EXPECT_FALSE(view->IsCommandEnabled(id)) << id;
}

TEST_F(SalesListTest, StateItemsFollowTheTab) {
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  CCliSearchPanel* panel = view->GetPanel();
  EXPECT_EQ(panel->GetCase(CCliSearchPanel::IDC_VALIDEES), nullptr);  // validation not in use
  const auto shown = [&](int id) {
    QWidget* item = id == CCliSearchPanel::IDC_ETAT_DEVIS ? static_cast<QWidget*>(panel->GetEtatDevis())
                                                          : static_cast<QWidget*>(panel->GetCase(id));
    return !item->isHidden();
  };
  const int ids[] = {CCliSearchPanel::IDC_IMPRIMEES, CCliSearchPanel::IDC_REGLEES, CCliSearchPanel::IDC_TRANSFEREES,
                     CCliSearchPanel::IDC_AVOIRS, CCliSearchPanel::IDC_PARTIEL, CCliSearchPanel::IDC_ETAT_DEVIS};
  struct Case {
    uint8_t type;
    std::vector<bool> visible;
  } cases[] = {
      {TypePiece::kDevis, {true, true, true, false, false, true}},
      {TypePiece::kCommandeClient, {true, true, true, false, true, false}},
      {TypePiece::kFacture, {true, true, true, true, false, false}},
      {TypePiece::kFactureAcompte, {true, false, false, false, false, false}},
      {TypePiece::kTicketCaisse, {true, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    ChooseTab(view, c.type);
    for (size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(shown(ids[i]), c.visible[i]) << int(c.type) << " " << ids[i];
  }
}

}  // namespace

namespace {

// The tables the display properties offer through links at the first
// level, and the node of a link to `table` (null when none).
std::vector<uint32_t> TablesOffertes(QTreeWidget* tree) {
  std::vector<uint32_t> tables;
  const QTreeWidgetItem* root = tree->topLevelItem(0);
  for (int i = 0; root && i < root->childCount(); ++i)
    if (const uint32_t table = root->child(i)->data(0, CGridPropData::roleTable).toUInt()) tables.push_back(table);
  return tables;
}

// The display properties offer the fields of the linked tables that the
// list does not exclude: the shipping costs outside the down-payment tab.
// A linked field chosen becomes a column read through its link.
TEST_F(SalesListTest, DisplayPropertiesOfferOnlyTheLinkedTablesTheListDoesNotExclude) {
  COuvrirPiecesView* view = Open(TypePiece::kFacture);
  for (const auto& [type, fraisPort] :
       {std::pair{TypePiece::kFacture, true}, std::pair{TypePiece::kFactureAcompte, false}}) {
    SCOPED_TRACE(static_cast<int>(type));
    ChooseTab(view, type);
    const int colonnes = view->GetRows().GetColumnCount();
    uint32_t ajoute = 0;
    auto* minuterie = new QTimer;
    minuterie->setInterval(5);
    QObject::connect(minuterie, &QTimer::timeout, [&, minuterie] {
      auto* sheet = dynamic_cast<CGridProperty*>(QApplication::activeModalWidget());
      if (!sheet) return;
      minuterie->stop();
      minuterie->deleteLater();
      CGridPropData* page = sheet->GetColumnsPage();
      const std::vector<uint32_t> tables = TablesOffertes(page->GetTree());
      EXPECT_NE(std::find(tables.begin(), tables.end(), dict::Pays::kTableId), tables.end());
      EXPECT_EQ(std::find(tables.begin(), tables.end(), dict::FraisPort::kTableId) != tables.end(), fraisPort);
      const QTreeWidgetItem* root = page->GetTree()->topLevelItem(0);
      for (int i = 0; i < root->childCount(); ++i) {
        const QTreeWidgetItem* lien = root->child(i);
        if (lien->data(0, CGridPropData::roleTable).toUInt() != dict::Pays::kTableId || !lien->childCount()) continue;
        ajoute = lien->child(0)->data(0, Qt::UserRole).toUInt();
        EXPECT_TRUE(page->AddField(ajoute, {lien->data(0, CGridPropData::roleLink).toUInt()}));
        EXPECT_FALSE(page->AddField(ajoute, {lien->data(0, CGridPropData::roleLink).toUInt()})) << "once";
        break;
      }
      sheet->accept();
    });
    minuterie->start();
    ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_PROPRIETES));
    ASSERT_NE(ajoute, 0u);
    ASSERT_EQ(view->GetRows().GetColumnCount(), colonnes + 1);
    const CGridCol* colonne = view->GetRows().GetColumn(colonnes);
    ASSERT_NE(colonne, nullptr);
    EXPECT_EQ(colonne->variable ? colonne->variable->GetAccelerator() : 0u, ajoute);
    EXPECT_NE(colonne->link, nullptr) << "read through its link";
  }
}

}  // namespace

}  // namespace sales_list_test
