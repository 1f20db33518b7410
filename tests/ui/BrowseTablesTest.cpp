// The lists of the tables that have a strategy of their own (the another
// combo's choice as the leading part of every sort), the back office's
// chooser and account chooser, the code fields that make their table, and
// the bulk commands of the lists (active flags, purchase VAT, shortcuts).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QThread>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDossier.h"
#include "business/company/CRaccourcis.h"
#include "business/company/CSociete.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CFourn.h"
#include "business/parties/CClient.h"
#include "dict/Adresses.h"
#include "dict/ArtMaster.h"
#include "dict/Compte.h"
#include "dict/Dossier.h"
#include "dict/Famille.h"
#include "dict/ModeTransport.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/browse/CBrowseGridMethodTables.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/browse/CListeComptesDlg.h"
#include "ui/browse/CMajTvaAchatDlg.h"
#include "ui/browse/EEditTableCombos.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/EEditVariable.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/layout/CListeIni.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/ETabCtrl.h"

namespace browse_tables_test {

namespace {

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CArticle::kTableId) return std::make_unique<CArticle>();
  if (id == CFourn::kTableId) return std::make_unique<CFourn>();
  if (id == CFamille::kTableId) return std::make_unique<CFamille>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

std::vector<long> Rows(CGridCtrl* grid) {
  std::vector<long> rows;
  for (long position : grid->GetDataSource()->GetRowPositions())
    if (position >= 0) rows.push_back(position);
  return rows;
}

// A sort index may be built in the background first.
void WaitRows(CGridCtrl* grid, size_t count) {
  for (int i = 0; i < 400 && Rows(grid).size() != count; ++i) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
}

void Select(CGridCtrl* grid, const std::vector<long>& positions) {
  grid->clearSelection();
  for (long position : positions) {
    const int row = grid->GetDataSource()->FindRow(position, false, true);
    ASSERT_GE(row, 0) << position;
    grid->selectionModel()->select(grid->GetDataSource()->index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
}

std::string Sorted(std::vector<long> rows) {
  std::sort(rows.begin(), rows.end());
  std::string text;
  for (long row : rows) text += std::to_string(row) + " ";
  return text;
}

class BrowseTables : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(mkdtemp(m_root.data()));
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str());
    CListeIni::SetFolder(m_root.c_str());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    m_area.resize(900, 700);
    m_area.show();
  }
  void TearDown() override {
    for (QMdiSubWindow* window : m_area.subWindowList()) window->close();
    Settle();
    EWistral::ResetCurrentUser();
    CListeIni::SetFolder(Chaine());
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  CBrowseViewTralon* Open(uint32_t table) {
    const Chaine ddf = NewTable(table)->GetRubric()->GetDDFName();
    CFichiersDoc* document = m_template.OpenDocumentFile(ddf);
    return document ? document->FindView<CBrowseViewTralon>() : nullptr;
  }
  long AddArticle(const char* code, int16_t statut, const char* famille = "", uint8_t tva = 0) {
    CArticle articles;
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(r) + CArticle::kCodeArt, code);
    std::strcpy(reinterpret_cast<char*>(r) + CArticle::kCodeFam, famille);
    RecordPut<int16_t>(r, CArticle::kStatut, statut);
    r[CArticle::kTVAAchat] = tva;
    return articles.Insert();
  }
  unsigned CountMessages(unsigned id) {
    unsigned n = 0;
    const Chaine text(id, FindResourceModule("ui_browse"));
    for (const ERecordedMessage& message : m_dossier.Messages().Messages()) {
      const Chaine shown = message.instruction.IsEmpty() ? message.content : message.instruction;
      if (std::strncmp(shown.GetString(), text.GetString(), 20) == 0) ++n;
    }
    return n;
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  PartiesDossier m_dossier;
  std::string m_root = "/tmp/browse-tables-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable,
                                  [] { return new CBrowseViewTralon; }};
};

}  // namespace

TEST_F(BrowseTables, EachTableGetsItsOwnStrategy) {
  struct Case {
    uint32_t table;
    const char* name;
  };
  const Case cases[] = {
      {1097, "CBrowseGridMethodArtFourn"},     {1116, "CBrowseGridMethodArticles"},
      {1190, "CBrowseGridMethodClients"},      {1349, "CBrowseGridMethodDepart"},
      {1427, "CBrowseGridMethodFourn"},        {2118, "CBrowseGridMethodRepresentant"},
      {2145, "CBrowseGridMethodCP"},           {14979, "CBrowseGridMethodContacts"},
      {16128, "CBrowseGridMethodObjet"},       {16967, "CBrowseGridMethodBA"},
      {22765, "CBrowseGridMethodAdresses"},    {22766, "CBrowseGridMethodAdresses"},
      {1991, "CBrowseGridMethodTralon"},
  };
  QWidget parent;
  for (const Case& c : cases) {
    std::unique_ptr<CBrowseGridMethod> method = CreateBrowseMethod(c.table, &parent);
    EXPECT_STREQ(method->metaObject()->className(), c.name) << c.table;
  }
}

TEST_F(BrowseTables, TheChoosersAnotherComboShowsItsLabelAndTooltip) {
  const struct {
    uint32_t table;
    QString label, tip;
  } cases[] = {
      {1427, QStringLiteral("Classification"), QStringLiteral("Choix de la classification des clients")},
      {2145, QStringLiteral("&Pays :"), QStringLiteral("Pays")},
      {1349, QStringLiteral("&Pays :"), QStringLiteral("Liste des pays...")},
  };
  for (const auto& c : cases) {
    CBrowseDlgTralon chooser(c.table, nullptr);
    chooser.show();
    Settle();
    auto* another = chooser.findChild<QComboBox*>(QStringLiteral("ctl26805"));
    ASSERT_TRUE(another) << c.table;
    EXPECT_TRUE(another->isVisible()) << c.table;
    QLabel* label = nullptr;
    for (QLabel* candidate : chooser.findChildren<QLabel*>())
      if (candidate->buddy() == another) label = candidate;
    ASSERT_TRUE(label) << c.table;
    EXPECT_TRUE(label->isVisible()) << c.table;
    EXPECT_EQ(label->text(), c.label) << c.table;
    EXPECT_TRUE(another->toolTip().contains(c.tip)) << c.table << " " << another->toolTip().toStdString();
  }
  // A list without another combo shows no label either.
  CBrowseDlgTralon plain(1991, nullptr);
  plain.show();
  Settle();
  for (QLabel* candidate : plain.findChildren<QLabel*>())
    if (candidate->buddy()) {
      EXPECT_FALSE(candidate->isVisible());
    }
}

// With the search box emptied on opening, the customer chooser of a combo
// shows every customer and stands on the first whose code begins with the
// combo's text, as the other choosers do.
TEST_F(BrowseTables, TheCustomerChooserWithTheSearchBoxClearedStandsOnTheCombosText) {
  struct SearchBoxCleared {
    SearchBoxCleared() { ERegValue(ERegKey("Settings"), "Supprimer coontenu zone recherche").Set(1u); }
    ~SearchBoxCleared() { ERegValue(ERegKey("Settings"), "Supprimer coontenu zone recherche").Delete(); }
  } cleared;
  long dubois = -1;
  for (const char* code : {"ALBERT", "DUBOIS", "DUPONT", "MARTIN"}) {
    CClient clients;
    const long position = PartiesDossier::AddClient(clients, code);
    ASSERT_GE(position, 0) << code;
    if (std::strcmp(code, "DUBOIS") == 0) dubois = position;
  }
  std::vector<long> positions;
  CClient clients;
  for (long p = clients.GetFirst(0); p >= 0; p = clients.GetNext()) positions.push_back(p);
  QWidget owner;
  GEditCombo combo(1001, &owner);
  combo.Init(CClient::kTableId, 0, 1, 1196);
  combo.setText(QStringLiteral("DU"));
  CBrowseDlgTralon chooser(&combo, nullptr);
  chooser.show();
  WaitRows(chooser.GetGrid(), positions.size());
  Settle();
  EXPECT_EQ(Sorted(Rows(chooser.GetGrid())), Sorted(positions));
  const QModelIndex current = chooser.GetGrid()->currentIndex();
  ASSERT_TRUE(current.isValid());
  EXPECT_EQ(chooser.GetGrid()->GetDataSource()->GetRowPosition(current.row()), dubois);
}

// The tables kept in the secondary file (price grids, workstations, journal
// codes) are chosen without filters; another table keeps its filter combo.
TEST_F(BrowseTables, TheChoosersOfTheSecondaryFileHaveNoFilterCombo) {
  for (const uint32_t table : {10013u, 10033u, 13184u, 1991u}) {
    CBrowseDlgTralon chooser(table, nullptr);
    chooser.show();
    Settle();
    ASSERT_NE(chooser.GetTable(), nullptr) << table;
    ASSERT_NE(chooser.GetTable()->GetRubric(), nullptr) << table;
    EXPECT_EQ(chooser.GetTable()->GetRubric()->GetAccelerator(), table);
    auto* filter = chooser.findChild<QComboBox*>(QStringLiteral("ctl5539"));
    ASSERT_TRUE(filter) << table;
    EXPECT_EQ(filter->isVisible(), table == 1991u) << table;
  }
}

// The article state narrows every sort; the choice is kept for the next
// opening.
TEST_F(BrowseTables, TheArticleStateNarrowsTheListAndIsKept) {
  const long active = AddArticle("A1", CArticle::statutActif);
  const long dormant = AddArticle("A2", CArticle::statutSommeil);
  const long other = AddArticle("A3", CArticle::statutSommeil);
  ASSERT_GE(AddArticle("A4", CArticle::statutNonFacturable), 0);
  ASSERT_GE(other, 0);
  CBrowseViewTralon* list = Open(CArticle::kTableId);
  ASSERT_TRUE(list);
  auto* method = dynamic_cast<CBrowseGridMethodArticles*>(list->GetMethod());
  ASSERT_TRUE(method);
  QComboBox* another = method->GetAnotherCombo();
  ASSERT_TRUE(another && another->isVisible());
  ASSERT_EQ(another->count(), 4);
  EXPECT_EQ(another->currentData().toInt(), CArticle::statutActif) << "the default state";
  WaitRows(list->GetGrid(), 1);
  EXPECT_EQ(Rows(list->GetGrid()), std::vector<long>{active});
  // "En sommeil": only the dormant ones, in any sort.
  another->setCurrentIndex(another->findText(QStringLiteral("En sommeil")));
  WaitRows(list->GetGrid(), 2);
  EXPECT_EQ(Sorted(Rows(list->GetGrid())), Sorted({dormant, other}));
  ASSERT_GE(method->GetKeyPrefix().Count(), 1);
  EXPECT_EQ(method->GetKeyPrefix().GetField(0), 16472u);
  // A typed code keeps to the state.
  list->findChild<EEditVariable*>()->SetValue(QStringLiteral("A3"));
  method->OnChangeSearch(false);
  WaitRows(list->GetGrid(), 1);
  EXPECT_EQ(Rows(list->GetGrid()), std::vector<long>{other});
  const ERegKey key = method->GetListKey();
  list->CloseFrame();
  Settle();
  EXPECT_EQ(ERegValue(key, "Etat").Get(9u), static_cast<uint32_t>(CArticle::statutSommeil));

  CBrowseViewTralon* again = Open(CArticle::kTableId);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetMethod()->GetAnotherCombo()->currentText(), QStringLiteral("En sommeil"));
  WaitRows(again->GetGrid(), 2);
  EXPECT_EQ(Sorted(Rows(again->GetGrid())), Sorted({dormant, other}));
}

// With variant axes the article list has a tab for the generic articles:
// the same window then lists them, its article windows closed first, and
// goes back by the other tab. Without axes there are no tabs.
TEST_F(BrowseTables, TheArticleListTurnsToTheGenericArticlesByItsTab) {
  const long article = AddArticle("A1", CArticle::statutActif);
  ASSERT_GE(article, 0);
  GDataTable masters(static_cast<int>(dict::ArtMaster::kTableId));
  masters.InitBuffer();
  std::strcpy(static_cast<char*>(masters.GetBuffer()) + dict::ArtMaster::CodeArtMaster.offset, "G1");
  const long master = masters.Insert();
  ASSERT_GE(master, 0);

  const int16_t axes = RecordGet<int16_t>(m_dossier.SocieteRecord(), CSociete::kNbGammes);
  RecordPut<int16_t>(m_dossier.SocieteRecord(), CSociete::kNbGammes, 0);
  CBrowseViewTralon* plain = Open(CArticle::kTableId);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->GetMethod()->HasTabs());
  EXPECT_TRUE(plain->GetTabCtrl()->isHidden());
  plain->CloseFrame();
  Settle();

  RecordPut<int16_t>(m_dossier.SocieteRecord(), CSociete::kNbGammes, 2);
  CBrowseViewTralon* list = Open(CArticle::kTableId);
  ASSERT_TRUE(list);
  ETabCtrl* tabs = list->GetTabCtrl();
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_FALSE(tabs->isHidden());
  EXPECT_EQ(tabs->tabData(0).toUInt(), CArticle::kTableId);
  EXPECT_EQ(tabs->tabData(1).toUInt(), dict::ArtMaster::kTableId);
  EXPECT_EQ(tabs->tabText(1), ToQString(masters.GetRubric()->GetHeader()));
  EXPECT_EQ(tabs->currentIndex(), 0);
  WaitRows(list->GetGrid(), 1);
  Select(list->GetGrid(), {article});
  list->OnGridCommand(CBrowseView::cmdModify);
  Settle();
  ASSERT_EQ(list->GetDocument()->GetViews().size(), 2u) << "the article's window";

  // The current tab again changes nothing; the other one turns the list.
  emit tabs->tabBarClicked(0);
  Settle();
  EXPECT_EQ(list->GetTableId(), CArticle::kTableId);
  emit tabs->tabBarClicked(1);
  Settle();
  EXPECT_EQ(list->GetTableId(), dict::ArtMaster::kTableId);
  EXPECT_EQ(list->GetDocument()->GetViews().size(), 1u) << "the article's window closed";
  EXPECT_EQ(list->GetTable()->GetRubric()->GetAccelerator(), dict::ArtMaster::kTableId);
  EXPECT_EQ(list->GetMethod()->GetTable(), list->GetTable());
  EXPECT_EQ(list->GetCurrentTab(), 1);
  EXPECT_EQ(tabs->count(), 2);
  WaitRows(list->GetGrid(), 1);
  EXPECT_EQ(Rows(list->GetGrid()), std::vector<long>{master});
  EXPECT_TRUE(list->IsCommandEnabled(CBrowseView::cmdNew)) << "the generic articles' form";
  // The articles' state narrowed their sorts: none of the generic
  // articles' orders leads with it (an index built over it fails, and the
  // list shows the failure in place of its grid).
  CTriVariableCombo* sort = list->GetMethod()->GetSortCombo();
  ASSERT_TRUE(sort);
  EXPECT_EQ(sort->GetPrefix().Count(), 0);
  for (int i = 0; i < sort->count(); ++i)
    for (uint32_t field : sort->GetIndex(i)->Fields())
      EXPECT_TRUE(masters.GetRubric()->FindVariable(field)) << sort->itemText(i).toStdString() << " " << field;
  EXPECT_TRUE(list->GetGrid()->isVisibleTo(list));

  emit tabs->tabBarClicked(0);
  Settle();
  EXPECT_EQ(list->GetTableId(), CArticle::kTableId);
  EXPECT_TRUE(dynamic_cast<CBrowseGridMethodArticles*>(list->GetMethod()));
  WaitRows(list->GetGrid(), 1);
  EXPECT_EQ(Rows(list->GetGrid()), std::vector<long>{article});

  // An article field asks for its list while it shows the generic
  // articles: the list goes back to the articles, without tabs.
  emit tabs->tabBarClicked(1);
  Settle();
  ASSERT_EQ(list->GetTableId(), dict::ArtMaster::kTableId);
  QWidget form;
  GEditCombo field(1001, &form);
  field.Init(CArticle::kTableId, 0, 1, dict::Article::CodeArt.id);
  const size_t documents = m_template.GetDocuments().size();
  m_template.OpenListeForCombo(CArticle().GetRubric()->GetDDFName(), &field);
  Settle();
  EXPECT_EQ(m_template.GetDocuments().size(), documents) << "the open list serves the field";
  EXPECT_EQ(list->GetTableId(), CArticle::kTableId);
  EXPECT_EQ(list->GetEditCombo(), &field);
  EXPECT_TRUE(tabs->isHidden());
  EXPECT_FALSE(list->GetMethod()->HasTabs());
  list->CloseFrame();
  Settle();
  RecordPut<int16_t>(m_dossier.SocieteRecord(), CSociete::kNbGammes, axes);
}

// A supplier's pick-up addresses: the chooser lists those alone.
TEST_F(BrowseTables, ASuppliersPickUpAddressChooserListsOnlyItsPickUpAddresses) {
  auto add = [](uint8_t kind, const char* party, uint8_t usage, const char* text, uint8_t number) {
    GDataTable addresses(static_cast<int>(dict::Adresses::kTableId));
    addresses.InitBuffer();
    auto* r = static_cast<uint8_t*>(addresses.GetBuffer());
    r[dict::Adresses::TypeTiers.offset] = kind;
    std::strcpy(reinterpret_cast<char*>(r) + dict::Adresses::CodeTiers.offset, party);
    r[dict::Adresses::Usage.offset] = usage;
    r[dict::Adresses::NumAdresse.offset] = number;
    std::strcpy(reinterpret_cast<char*>(r) + dict::Adresses::Adresse.offset, text);
    return addresses.Insert();
  };
  const long pickUp1 = add(2, "F1", 0, "Quai 1", 1);
  const long pickUp2 = add(2, "F1", 0, "Quai 2", 2);
  ASSERT_GE(add(2, "F1", 1, "Siege", 3), 0);
  ASSERT_GE(add(2, "F2", 0, "Autre quai", 1), 0);
  ASSERT_GE(add(0, "F1", 0, "Client", 1), 0);
  ASSERT_GE(pickUp2, 0);

  CBrowseDlgAdresses chooser(false, nullptr);
  chooser.m_typeTiers = 2;
  chooser.m_typeAdresse = 2;
  std::strcpy(chooser.m_codeTiers, "F1");
  chooser.show();
  QApplication::processEvents();
  WaitRows(chooser.GetGrid(), 2);
  EXPECT_EQ(Sorted(Rows(chooser.GetGrid())), Sorted({pickUp1, pickUp2}));
  QComboBox* another = chooser.GetMethod()->GetAnotherCombo();
  ASSERT_EQ(another->count(), 3);
  EXPECT_EQ(another->itemText(1), QStringLiteral("Commande"));
  EXPECT_EQ(another->itemText(2), QStringLiteral("Enlèvement"));
  EXPECT_EQ(another->currentIndex(), 2);
  // "Tous": every address of the supplier.
  another->setCurrentIndex(0);
  WaitRows(chooser.GetGrid(), 3);
  EXPECT_EQ(Rows(chooser.GetGrid()).size(), 3u);
  chooser.reject();
}

// The accounts: the field's kind presets its family's root, and a typed
// number chooses the tab whose root it begins with.
TEST_F(BrowseTables, TheAccountChooserFollowsTheRootsOfTheDossier) {
  CDossier dossier;
  dossier.InitBuffer();
  auto* d = static_cast<char*>(dossier.GetBuffer());
  std::strcpy(d + dict::Dossier::CompteRacineClientsOnglet.offset, "411");
  std::strcpy(d + dict::Dossier::CompteRacineFournisseursOnglet.offset, "401");
  std::strcpy(d + dict::Dossier::CompteRacineBanquesOnglet.offset, "512");
  ASSERT_GE(dossier.Insert(), 0);
  GDataTable accounts(static_cast<int>(dict::Compte::kTableId));
  std::vector<long> positions;
  for (const char* number : {"401000", "411000", "411100", "512000"}) {
    accounts.InitBuffer();
    std::strcpy(static_cast<char*>(accounts.GetBuffer()) + dict::Compte::NumeroCompte.offset, number);
    positions.push_back(accounts.Insert());
    ASSERT_GE(positions.back(), 0) << number;
  }
  {
    CListeComptesDlg chooser(nullptr, nullptr);
    chooser.SetPresetKind(411);
    chooser.show();
    QApplication::processEvents();
    EXPECT_EQ(chooser.GetSearch()->GetValue().toString(), QStringLiteral("411"));
    EXPECT_EQ(chooser.GetTabs()->currentIndex(), 0);
    EXPECT_EQ(chooser.GetTabs()->tabText(0), QStringLiteral("Clients"));
    WaitRows(chooser.GetGrid(), 2);
    EXPECT_EQ(Rows(chooser.GetGrid()), (std::vector<long>{positions[1], positions[2]}));
    // A supplier's account moves to the suppliers' tab.
    chooser.GetSearch()->SetValue(QStringLiteral("401"));
    chooser.GetMethod()->OnChangeSearch(false);
    WaitRows(chooser.GetGrid(), 1);
    EXPECT_EQ(chooser.GetTabs()->currentIndex(), 1);
    EXPECT_EQ(Rows(chooser.GetGrid()), std::vector<long>{positions[0]});
    chooser.reject();
  }
  // A dossier without its record: no preset text.
  ASSERT_TRUE(dossier.DeleteOne(dossier.GetFirst(0)));
  CListeComptesDlg bare(nullptr, nullptr);
  bare.SetPresetKind(411);
  bare.show();
  QApplication::processEvents();
  EXPECT_TRUE(bare.GetSearch()->GetValue().toString().isEmpty());
  bare.reject();
}

// An account field opens the account chooser preset on its kind's root;
// Cancel leaves it as it was.
TEST_F(BrowseTables, AnAccountFieldOpensTheChooserOnItsKind) {
  CDossier dossier;
  dossier.InitBuffer();
  std::strcpy(static_cast<char*>(dossier.GetBuffer()) + dict::Dossier::CompteRacineFournisseursOnglet.offset, "401");
  ASSERT_GE(dossier.Insert(), 0);
  std::vector<uint8_t> record(dict::Compte::kSize, 0);
  QWidget owner;
  EEditNoCompta field(1002, &owner);
  ASSERT_TRUE(field.SetBuffer(dict::Compte::NumeroCompte.id, record.data()));
  field.SetAccountKind(401);
  QString preset;
  int tab = -1;
  OnNextModal([&](QWidget* modal) {
    auto* chooser = dynamic_cast<CListeComptesDlg*>(modal);
    ASSERT_TRUE(chooser);
    preset = chooser->GetSearch()->GetValue().toString();
    tab = chooser->GetTabs()->currentIndex();
    chooser->reject();
  });
  field.CallFunction();
  EXPECT_EQ(preset, QStringLiteral("401"));
  EXPECT_EQ(tab, 1);
  EXPECT_EQ(record[0], 0);
  // Without the accounting tables: no table, nothing opens.
  m_dossier.App().SetTablesOptionnelles(false);
  EEditNoCompta bare(1003, &owner);
  EXPECT_TRUE(bare.SetBuffer(dict::Compte::NumeroCompte.id, record.data()));
  EXPECT_FALSE(bare.GetData());
  EXPECT_EQ(bare.OpenListe(-1), -1);
  m_dossier.App().SetTablesOptionnelles(true);
}

// A window that keeps the messages its children send it.
struct MessageSink : QWidget {
  std::vector<int> messages;
  bool event(QEvent* event) override {
    if (EWindowMessage* message = EWindowMessage::From(event)) {
      messages.push_back(message->message);
      message->result = 0;
      return true;
    }
    return QWidget::event(event);
  }
};

TEST_F(BrowseTables, TheTransportModeFieldNeverLooksUpOnLeavingAndTakesTheChosenCode) {
  GDataTable modes(static_cast<int>(dict::ModeTransport::kTableId));
  modes.InitBuffer();
  const uint32_t seven = 7;
  std::memcpy(modes.GetBuffer(), &seven, sizeof seven);
  const long mode = modes.Insert();
  ASSERT_GE(mode, 0);
  // The field is bound to the code of a record of its own table.
  std::vector<uint8_t> record(dict::ModeTransport::kSize, 0);
  MessageSink sink;
  EEditModeTrans field(1001, &sink);
  ASSERT_TRUE(field.SetBuffer(dict::ModeTransport::Code.id, record.data()));
  ASSERT_TRUE(field.GetData());
  field.setText(QStringLiteral("ZZ"));
  field.OnKillFocus(nullptr);
  EXPECT_TRUE(sink.messages.empty()) << "no lookup and no list";
  EXPECT_FALSE(field.IsListRequested());
  EXPECT_EQ(record[0], 0) << "the record keeps its value";
  // A choice from the chooser: the code, a modified value and 2132.
  field.SetData(mode);
  uint32_t chosen = 0;
  std::memcpy(&chosen, record.data(), sizeof chosen);
  EXPECT_EQ(chosen, 7u);
  EXPECT_EQ(field.text(), QStringLiteral("7"));
  EXPECT_EQ(sink.messages, (std::vector<int>{2125, 2132}));
  EXPECT_GE(field.SeekValue(), 0);
  EXPECT_TRUE(field.IsExactMatch());
}

TEST_F(BrowseTables, ActiveAndInactiveGoOnEverySelectedSupplierOrNone) {
  CFourn suppliers;
  std::vector<long> rows;
  for (const char* code : {"F1", "F2"}) {
    suppliers.InitBuffer();
    std::strcpy(static_cast<char*>(suppliers.GetBuffer()) + CFourn::kCode, code);
    rows.push_back(suppliers.Insert());
    ASSERT_GE(rows.back(), 0);
  }
  auto state = [](long position) {
    CFourn read;
    return read.RePos(position, true) == position
               ? RecordGet<int16_t>(static_cast<const uint8_t*>(read.GetBuffer()), CFourn::kEtat)
               : int16_t(-1);
  };
  CBrowseViewTralon* list = Open(CFourn::kTableId);
  ASSERT_TRUE(list);
  // "Tous" shows both whatever their state.
  QComboBox* another = list->GetMethod()->GetAnotherCombo();
  another->setCurrentIndex(another->findData(int(CFourn::etatTous)));
  WaitRows(list->GetGrid(), 2);
  Select(list->GetGrid(), rows);
  EWistral::SetCurrentUser("U", {}, false);
  list->OnGridCommand(20595);
  EXPECT_EQ(state(rows[0]), 0) << "without the right";
  EWistral::SetCurrentUser("ADMIN", {}, true);
  {
    OtherStation other(m_dossier.Folder(), [b = rows[1]] {
      static GDataTable* held = new GDataTable(static_cast<int>(CFourn::kTableId));
      return held->RePos(b, true) == b && held->Lock(b, false) >= 0;
    });
    ASSERT_TRUE(other.IsReady());
    Select(list->GetGrid(), rows);
    EXPECT_FALSE(list->SetInactive(true));
    EXPECT_EQ(state(rows[0]), 0) << "one held elsewhere: none changes";
  }
  Select(list->GetGrid(), {rows[0]});
  EXPECT_TRUE(list->IsCommandChecked(20596));
  EXPECT_FALSE(list->IsCommandChecked(20595));
  Select(list->GetGrid(), rows);
  EXPECT_TRUE(list->SetInactive(true));
  EXPECT_EQ(state(rows[0]), 1);
  EXPECT_EQ(state(rows[1]), 1);
  EXPECT_FALSE(list->GetTable()->IsInTransaction());
  Select(list->GetGrid(), {rows[0]});
  EXPECT_TRUE(list->IsCommandChecked(20595));
  EXPECT_FALSE(list->IsCommandChecked(20727)) << "not the representatives' list";
}

TEST_F(BrowseTables, ThePurchaseVatOfFamiliesAsksOncePerFamilyForItsArticles) {
  CFamille families;
  std::vector<long> rows;
  for (const char* code : {"FA", "FB"}) {
    families.InitBuffer();
    std::strcpy(static_cast<char*>(families.GetBuffer()) + CFamille::kCode, code);
    rows.push_back(families.Insert());
    ASSERT_GE(rows.back(), 0);
  }
  const long a = AddArticle("AA", CArticle::statutActif, "FA");
  const long b = AddArticle("AB", CArticle::statutActif, "FB");
  auto vat = [](uint32_t table, long position, int offset) {
    GDataTable read(static_cast<int>(table));
    return read.RePos(position, true) == position ? static_cast<const uint8_t*>(read.GetBuffer())[offset] : 255;
  };
  CBrowseViewTralon* list = Open(CFamille::kTableId);
  ASSERT_TRUE(list);
  WaitRows(list->GetGrid(), 2);
  Select(list->GetGrid(), rows);
  // Cancel changes nothing and asks nothing.
  OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_FALSE(list->UpdatePurchaseVat());
  EXPECT_EQ(CountMessages(7407), 0u);
  // Code 2: the first family's articles take it (Yes), the second's not.
  OnNextModal([](QWidget* modal) {
    auto* dialog = dynamic_cast<CMajTvaAchatDlg*>(modal);
    ASSERT_TRUE(dialog);
    if (dialog->GetCombo()->findData(2) < 0) dialog->GetCombo()->addItem(QStringLiteral("2"), 2);
    dialog->GetCombo()->setCurrentIndex(dialog->GetCombo()->findData(2));
    dialog->accept();
  });
  m_dossier.Messages().QueueAnswer(EAppServices::kTaskButtonYes);
  m_dossier.Messages().QueueAnswer(EAppServices::kTaskButtonNo);
  Select(list->GetGrid(), rows);
  EXPECT_TRUE(list->UpdatePurchaseVat());
  EXPECT_EQ(CountMessages(7407), 2u);
  for (long row : rows) EXPECT_EQ(vat(CFamille::kTableId, row, dict::Famille::TVAAchat.offset), 2);
  EXPECT_EQ(vat(CArticle::kTableId, a, CArticle::kTVAAchat), 2);
  EXPECT_EQ(vat(CArticle::kTableId, b, CArticle::kTVAAchat), 0);
}

// The dialog shows the company's ten rates, on the first one for a code 0;
// cancelled after another choice, it leaves every selected article as it
// was.
TEST_F(BrowseTables, ThePurchaseVatDialogListsTheTenRatesAndItsCancelChangesNothing) {
  CSociete societe;
  if (societe.GetFirst(0) < 0) {
    ASSERT_GE(societe.InitSociete(), 0);
  }
  // A company using all ten rates (exemption, then nine others).
  for (int code = 1; code < CSociete::kNbTaux; ++code) {
    const double taux = 1.5 * code;
    std::memcpy(static_cast<uint8_t*>(societe.GetBuffer()) + CSociete::kTableTVA + CSociete::kTailleTaux * code +
                    CSociete::kTaux,
                &taux, sizeof taux);
  }
  ASSERT_GE(societe.Update(), 0);
  const long a = AddArticle("VA", CArticle::statutActif, "", 0);
  const long b = AddArticle("VB", CArticle::statutActif, "", 3);
  CBrowseViewTralon* list = Open(CArticle::kTableId);
  ASSERT_TRUE(list);
  WaitRows(list->GetGrid(), 2);
  Select(list->GetGrid(), {a, b});
  QString caption, label;
  int count = -1, shown = -1;
  OnNextModal([&](QWidget* modal) {
    auto* dialog = dynamic_cast<CMajTvaAchatDlg*>(modal);
    ASSERT_TRUE(dialog);
    caption = dialog->windowTitle();
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("ctl27138"));
    ASSERT_TRUE(combo);
    count = combo->count();
    shown = combo->currentIndex();
    for (QLabel* l : dialog->findChildren<QLabel*>())
      if (l->buddy() == combo) label = l->text();
    combo->setCurrentIndex(5);
    dialog->reject();
  });
  EXPECT_FALSE(list->UpdatePurchaseVat());
  EXPECT_EQ(caption, ToQString(Chaine("Mise à jour de la TVA pour vos achats")));
  EXPECT_EQ(label, u"&TVA Achat :"_qs);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(shown, 0);
  for (const auto& [position, code] : {std::pair{a, 0}, std::pair{b, 3}}) {
    CArticle read;
    ASSERT_EQ(read.RePos(position, true), position);
    EXPECT_EQ(static_cast<const uint8_t*>(read.GetBuffer())[CArticle::kTVAAchat], code);
  }
}

TEST_F(BrowseTables, AShortcutLosesItsKeyOrGoes) {
  CRaccourcis shortcuts;
  ASSERT_TRUE(shortcuts.SetRaccourciAction(5, 0x0241));
  ASSERT_TRUE(shortcuts.SetRaccourciArticle(0x0242, "ART1"));
  CBrowseViewTralon* list = Open(CRaccourcis::kTableId);
  ASSERT_TRUE(list);
  WaitRows(list->GetGrid(), 2);
  const long article = shortcuts.FindArticle("ART1");
  ASSERT_GE(article, 0);
  long command = -1;
  for (long p = shortcuts.GetFirst(2); p >= 0; p = shortcuts.GetNext())
    if (static_cast<const uint8_t*>(shortcuts.GetBuffer())[CRaccourcis::kType] == 5) command = p;
  ASSERT_GE(command, 0);
  Select(list->GetGrid(), {command});
  ASSERT_TRUE(list->IsCommandEnabled(20279));
  list->OnGridCommand(20279);
  ASSERT_EQ(shortcuts.RePos(command, true), command);
  EXPECT_EQ(RecordGet<int32_t>(static_cast<const uint8_t*>(shortcuts.GetBuffer()), CRaccourcis::kCodeCle), 0);
  // An article's shortcut goes through the deletion, confirmed.
  m_dossier.Messages().QueueAnswer(EAppServices::kTaskButtonYes);
  Select(list->GetGrid(), {article});
  list->OnDelete();
  EXPECT_LT(shortcuts.RePos(article, true), 0);
}

}  // namespace browse_tables_test
