// The back office's list windows: the strategy of every table (its context
// menu, filters, the payment modes it shows), the colours of the cells,
// the record commands per table, deletions (a record held elsewhere, the
// delete right), labels, copies, and the commands of the tables (customer
// statuses, purge of the transfer history, shortcuts, e-mail and web).
#include <gtest/gtest.h>

#include <QAction>
#include <functional>
#include <QHeaderView>
#include <QDateEdit>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>
#include <QThread>
#include <QMdiSubWindow>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <fstream>
#include <map>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CArtLie.h"
#include "business/catalogue/RecordBytes.h"
#include "business/parties/CFidelite.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CRaccourcis.h"
#include "business/company/CSociete.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "business/parties/CRepresentant.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CStatut.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/Gamme2.h"
#include "dict/Contacts.h"
#include "dict/HistoTransfertsCompta.h"
#include "dict/Ligne.h"
#include "dict/ModeRegl.h"
#include "dict/Representant.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/catalogue/pictures/PicturesFixture.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/browse/CBrowseGridMethodTralon.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/browse/CSaisirCodeDlg.h"
#include "tests/fixtures/Engine.h"
#include "ui/layout/GLayoutSettings.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/orvasse/grid/EGrid.h"
#include "business/documents/TypePiece.h"
#include "business/documents/CPiece.h"
#include "business/documents/CLigne.h"
#include "ui/browse/CSaisirCodeArt.h"
#include "ui/browse/CSaisirCodeArtMultiDepot.h"
#include "ui/browse/CFicheGeneriqueView.h"
#include "ui/controls/EEditVariable.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/layout/CListeIni.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/CFichiersMDIChildWnd.h"

namespace browse_tralon_test {

namespace {

enum : uint32_t { kHisto = 29011, kConnexions = 14565 };

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CDepot::kTableId) return std::make_unique<CDepot>();
  if (id == CClient::kTableId) return std::make_unique<CClient>();
  if (id == CRaccourcis::kTableId) return std::make_unique<CRaccourcis>();
  if (id == CModeRegl::kTableId) return std::make_unique<CModeRegl>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

class BrowseTralon : public ::testing::Test {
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
    CBrowseViewTralon::SetUrlOpener(nullptr);
    CBrowseViewTralon::SetApplicationCommand(nullptr);
    CBrowseViewTralon::SetPendingCustomer(nullptr);
    CBrowseViewTralon::SetPartyReport(nullptr);
    CBrowseViewTralon::SetArticleLabels(nullptr);
    CBrowseViewTralon::SetCodeDialogRunner(nullptr);
    CBrowseViewTralon::SetFormulaCopy(nullptr);
    EWistral::ResetCurrentUser();
    CListeIni::SetFolder(Chaine());
    m_settings.reset();
    std::filesystem::remove_all(m_root);
  }

  CBrowseViewTralon* Open(uint32_t table) {
    const Chaine ddf = NewTable(table)->GetRubric()->GetDDFName();
    CFichiersDoc* document = m_template.OpenDocumentFile(ddf);
    return document ? document->FindView<CBrowseViewTralon>() : nullptr;
  }
  static std::vector<long> Rows(CBrowseViewTralon* list) {
    std::vector<long> rows;
    for (long position : list->GetGrid()->GetDataSource()->GetRowPositions())
      if (position >= 0) rows.push_back(position);
    return rows;
  }
  static void Select(CBrowseViewTralon* list, std::vector<long> positions) {
    CGridCtrl* grid = list->GetGrid();
    grid->clearSelection();
    for (long position : positions) {
      const int row = grid->GetDataSource()->FindRow(position, false, true);
      ASSERT_GE(row, 0) << position;
      grid->selectionModel()->select(grid->GetDataSource()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  long AddClient(const char* code) {
    CClient clients;
    return PartiesDossier::AddClient(clients, code);
  }
  // The sort index of a list may be built in the background first.
  static void WaitRows(CBrowseViewTralon* list, size_t count) {
    for (int i = 0; i < 400 && Rows(list).size() < count; ++i) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
  }
  static int16_t Status(long position) {
    CClient clients;
    if (clients.RePos(position, true) != position) return -1;
    return RecordGet<int16_t>(static_cast<const uint8_t*>(clients.GetBuffer()), CClient::kStatut);
  }
  static bool Exists(uint32_t table, long position) {
    auto t = NewTable(table);
    return t->RePos(position, true) == position;
  }
  std::vector<unsigned> MessageIds(std::initializer_list<unsigned> known) {
    std::vector<unsigned> ids;
    for (const ERecordedMessage& message : m_dossier.Messages().Messages())
      for (unsigned id : known)
        if ((message.instruction.IsEmpty() ? message.content : message.instruction) ==
            Chaine(id, FindResourceModule("ui_browse")))
          ids.push_back(id);
    return ids;
  }
  // Types `code` in the copy's dialog as a person does and presses OK;
  // the dialog's result (a dialog that refused stays open).
  static int TypeCode(CSaisirCodeDlg& dialog, const char* code) {
    dialog.show();
    QApplication::processEvents();
    QTest::keyClicks(dialog.GetCodeEdit(), code);
    QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    return dialog.result();
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  PartiesDossier m_dossier;
  std::string m_root = "/tmp/browse-tralon-XXXXXX";
  std::unique_ptr<ScopedEnv> m_settings;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable,
                                  [] { return new CBrowseViewTralon; }};
};

}  // namespace

// --- cells, menus and filters ------------------------------------------------------------

TEST(BrowseTralonCells, ColoursComeFromTheFieldsValue) {
  struct Case {
    uint32_t field;
    double value;
    bool background;
    QColor expected;  // invalid: the line style's
  };
  const Case cases[] = {
      {12973, -5, false, QColor(0, 0, 255)}, {12973, 0, false, QColor(0, 0, 0)}, {12981, 0.5, false, QColor(255, 0, 0)},
      {14640, 0, true, QColor(0, 192, 0)},   {14640, 3, true, QColor(255, 0, 0)}, {14565, 1, true, QColor()},
      {14565, 2, true, QColor(255, 0, 0)},   {1367, 4, true, QColor()},          {1367, 4, false, QColor()},
  };
  for (const Case& c : cases) {
    const QColor got = c.background ? CBrowseGridData::BackColorFor(c.field, c.value)
                                    : CBrowseGridData::TextColorFor(c.field, c.value);
    EXPECT_EQ(got, c.expected) << c.field << " " << c.value;
  }
  // A cell reads its field's value, not its text: "0,50" is 0.5.
  std::vector<uint8_t> record(dict::Client::kSize, 0);
  CGridCol column;
  column.field = FieldDesc(dict::Client::Remise);
  column.buffer = record.data();
  ASSERT_TRUE(WriteFieldText(column.field, record.data(), Chaine("0,50")));
  EXPECT_DOUBLE_EQ(CBrowseGridData::FieldValue(column), 0.5);
}

TEST_F(BrowseTralon, EachTableGetsItsMenuFiltersAndThePaymentModesAllShow) {
  // The customers' menu, merged four items before the end of the list's own.
  CBrowseViewTralon* customers = Open(CClient::kTableId);
  ASSERT_TRUE(customers);
  EXPECT_EQ(customers->GetMethod()->GetContextMenuId(), 4475);
  EXPECT_TRUE(customers->GetMethod()->IsFilterEnabled());
  const std::unique_ptr<QMenu> menu = customers->BuildContextMenu();
  std::vector<int> ids;
  for (QAction* action : menu->actions()) ids.push_back(action->isSeparator() ? -1 : action->data().toInt());
  const auto at = std::find(ids.begin(), ids.end(), 20089);
  ASSERT_NE(at, ids.end());
  ASSERT_GE(ids.size(), 6u);
  EXPECT_EQ(*(at - 1), -1) << "a separator before the merged items";
  EXPECT_EQ(std::vector<int>(ids.end() - 5, ids.end()), (std::vector<int>{6275, -1, 6200, 2761, 5584}))
      << "merged before the last four items";
  // Commands of features not built stay disabled; e-mail follows the rows.
  for (QAction* action : menu->actions())
    if (action->data().toInt() == 20089 || action->data().toInt() == 6177) {
      EXPECT_FALSE(action->isEnabled());
    }

  // Departments: the country combo, no menu; a table not listed: a filter
  // combo and no menu.
  CBrowseViewTralon* departs = Open(1349);
  ASSERT_TRUE(departs);
  EXPECT_TRUE(departs->GetMethod()->IsAnotherEnabled());
  EXPECT_EQ(departs->GetMethod()->GetContextMenuId(), 0);
  CBrowseViewTralon* countries = Open(1991);
  ASSERT_TRUE(countries);
  EXPECT_EQ(countries->GetMethod()->GetContextMenuId(), 0);
  EXPECT_TRUE(countries->GetMethod()->IsFilterEnabled());

  // Payment modes: filter mode 2, every kind shown, sorted or not.
  CModeRegl modes;
  modes.InitBuffer();
  std::strcpy(static_cast<char*>(modes.GetBuffer()) + CModeRegl::kCode, "ZZ");
  ASSERT_GE(modes.Insert(), 0);
  CBrowseViewTralon* list = Open(CModeRegl::kTableId);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetTable()->GetFilterKind(), 2);
  EXPECT_TRUE(list->GetTable()->IsFilter());
  EXPECT_FALSE(Rows(list).empty());
}

// A new sales document from the customer list takes the first selected
// customer, unless that customer may not be invoiced or is over its
// outstanding limit and the user stops: then no customer is kept and the
// application is not asked. Other lists ask without a customer.
TEST_F(BrowseTralon, ANewSalesDocumentTakesTheSelectedCustomerUnlessItIsRefused) {
  CClient clients;
  const long libre = AddClient("C1");
  const long second = AddClient("C2");
  const long bloque = AddClient("C3");
  const long depasse = AddClient("C4");
  ASSERT_GE(clients.RePos(bloque, true), 0);
  static_cast<uint8_t*>(clients.GetBuffer())[CClient::kCompteBloque] = 1;
  ASSERT_GE(clients.Update(), 0);
  ASSERT_GE(clients.RePos(depasse, true), 0);
  RecordPut<double>(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kEncoursMax, 100);
  RecordPut<double>(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kCAVentes, 250);
  ASSERT_GE(clients.Update(), 0);
  CBrowseViewTralon* customers = Open(CClient::kTableId);
  ASSERT_TRUE(customers);
  WaitRows(customers, 4);
  std::vector<int> ran;
  std::vector<Chaine> kept;
  CBrowseViewTralon::SetPendingCustomer([&kept](std::vector<uint8_t> record) {
    kept.push_back(record.empty() ? Chaine("-") : Chaine(reinterpret_cast<const char*>(record.data()) + CClient::kCode));
  });
  Select(customers, {second, libre});
  EXPECT_FALSE(customers->IsCommandEnabled(5541)) << "no application";
  EXPECT_FALSE(customers->NewSalesDocument());
  EXPECT_TRUE(kept.empty());
  CBrowseViewTralon::SetApplicationCommand([&ran](int id) { ran.push_back(id); });
  EXPECT_TRUE(customers->IsCommandEnabled(5541));

  struct Cas {
    long position;
    int answer;  // to the outstanding question; 0: none asked
    bool asked;
    std::vector<Chaine> kept;
  };
  const Cas cas[] = {
      {second, 0, true, {"C2"}},
      {bloque, 0, false, {"C3", "-"}},
      {depasse, EAppServices::kIdNo, false, {"C4", "-"}},
      {depasse, EAppServices::kIdYes, true, {"C4"}},
  };
  for (const Cas& c : cas) {
    kept.clear();
    ran.clear();
    m_dossier.Messages().Clear();
    if (c.answer) m_dossier.Messages().QueueAnswer(c.answer);
    Select(customers, {c.position});
    customers->OnGridCommand(5541);
    EXPECT_EQ(kept, c.kept) << c.position;
    EXPECT_EQ(ran, c.asked ? std::vector<int>{5541} : std::vector<int>{}) << c.position;
    EXPECT_EQ(m_dossier.Messages().Messages().size(), c.position == second ? 0u : 1u) << c.position;
  }
  // Without a row, and from another list: no customer.
  kept.clear();
  ran.clear();
  Select(customers, {});
  EXPECT_TRUE(customers->NewSalesDocument());
  CBrowseViewTralon* depots = Open(CDepot::kTableId);
  ASSERT_TRUE(depots);
  EXPECT_TRUE(depots->NewSalesDocument());
  EXPECT_TRUE(kept.empty());
  EXPECT_EQ(ran, (std::vector<int>{5541, 5541}));
  CBrowseViewTralon::SetPendingCustomer(nullptr);
}

// The payments and the schedule of the selected customers are printed by
// the application, given their positions in the selection's order.
// "Recopier les formules...": the selected representatives go to the
// copy the application gives; without one, or without a selection, the
// command is disabled.
TEST_F(BrowseTralon, TheFormulaCopyTakesTheSelectedRepresentatives) {
  CRepresentant representants;
  std::vector<long> positions;
  for (const char* code : {"R1", "R2", "R3"}) {
    representants.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(representants.GetBuffer()), dict::Representant::Code.offset,
                  dict::Representant::Code.width, code);
    positions.push_back(representants.Insert());
    ASSERT_GE(positions.back(), 0);
  }
  CBrowseViewTralon* list = Open(CRepresentant::kTableId);
  ASSERT_TRUE(list);
  WaitRows(list, 3);
  Select(list, {positions[2], positions[0]});
  EXPECT_FALSE(list->IsCommandEnabled(CBrowseViewTralon::cmdRecopierFormules)) << "no copy";
  std::vector<std::vector<long>> copies;
  CBrowseViewTralon::SetFormulaCopy(
      [&copies](const std::vector<long>& selected, QWidget*) { copies.push_back(selected); });
  EXPECT_TRUE(list->IsCommandEnabled(CBrowseViewTralon::cmdRecopierFormules));
  list->OnGridCommand(CBrowseViewTralon::cmdRecopierFormules);
  ASSERT_EQ(copies.size(), 1u);
  std::vector<long> selected = copies[0];
  std::sort(selected.begin(), selected.end());
  std::vector<long> expected{positions[0], positions[2]};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(selected, expected);
  Select(list, {});
  EXPECT_FALSE(list->IsCommandEnabled(CBrowseViewTralon::cmdRecopierFormules));
  CBrowseViewTralon* customers = Open(CClient::kTableId);
  ASSERT_TRUE(customers);
  EXPECT_FALSE(customers->IsCommandEnabled(CBrowseViewTralon::cmdRecopierFormules));
}

TEST_F(BrowseTralon, PartyReportsTakeTheSelectedParties) {
  const long first = AddClient("C1"), second = AddClient("C2");
  CBrowseViewTralon* customers = Open(CClient::kTableId);
  ASSERT_TRUE(customers);
  Select(customers, {second, first});
  EXPECT_FALSE(customers->IsCommandEnabled(CBrowseViewTralon::cmdImprimerEcheancier)) << "no application";
  std::vector<std::pair<int, std::vector<int32_t>>> ran;
  CBrowseViewTralon::SetPartyReport([&ran](int command, bool suppliers, const std::vector<int32_t>& positions) {
    EXPECT_FALSE(suppliers);
    ran.emplace_back(command, positions);
  });
  customers->OnGridCommand(CBrowseViewTralon::cmdImprimerEcheancier);
  customers->OnGridCommand(CBrowseViewTralon::cmdImprimerReglements);
  Select(customers, {});
  EXPECT_FALSE(customers->IsCommandEnabled(CBrowseViewTralon::cmdImprimerReglements)) << "no row";
  customers->OnGridCommand(CBrowseViewTralon::cmdImprimerReglements);
  ASSERT_EQ(ran.size(), 2u);
  EXPECT_EQ(ran[0].first, int(CBrowseViewTralon::cmdImprimerEcheancier));
  EXPECT_EQ(ran[1].first, int(CBrowseViewTralon::cmdImprimerReglements));
  EXPECT_EQ(ran[0].second.size(), 2u);
}

// The contact lists, the connection history and the resets of reference
// files are the application's: the list hands their command on, once per
// click, and keeps them disabled without rows (or without an application).
TEST_F(BrowseTralon, ContactListsHistoryAndResetsGoToTheApplication) {
  std::vector<int> ran;
  const long customer = AddClient("C1");
  CBrowseViewTralon* customers = Open(CClient::kTableId);
  ASSERT_TRUE(customers);
  Select(customers, {customer});
  EXPECT_FALSE(customers->IsCommandEnabled(20190)) << "no application";
  CBrowseViewTralon::SetApplicationCommand([&ran](int id) { ran.push_back(id); });
  EXPECT_TRUE(customers->IsCommandEnabled(20190));
  EXPECT_FALSE(customers->IsCommandEnabled(6246)) << "the customer history window does not exist";
  customers->OnGridCommand(20190);
  customers->OnGridCommand(6246);
  Select(customers, {});
  EXPECT_FALSE(customers->IsCommandEnabled(20190));
  customers->OnGridCommand(20190);
  EXPECT_EQ(ran, (std::vector<int>{6428}));

  GDataTable connexions(static_cast<int>(kConnexions));
  connexions.InitBuffer();
  std::strcpy(static_cast<char*>(connexions.GetBuffer()), "U1");
  const long user = connexions.Insert();
  ASSERT_GE(user, 0);
  CBrowseViewTralon* users = Open(kConnexions);
  ASSERT_TRUE(users);
  Select(users, {user});
  ran.clear();
  users->OnGridCommand(6246);
  users->OnGridCommand(20190);
  EXPECT_EQ(ran, (std::vector<int>{20153}));

  // Each reference file has its own reset, offered without rows; the
  // waste scales' item says what it resets.
  const struct {
    uint32_t table;
    int command;
    const char* text;
  } resets[] = {{2145, 2371, nullptr}, {14086, 2372, "&R\xE9initialiser le fichier"},
                {22613, 2373, "&R\xE9initialiser les bar\xE8mes DEEE"}, {15431, 2382, "&R\xE9initialiser le fichier"}};
  for (const auto& reset : resets) {
    CBrowseViewTralon* list = Open(reset.table);
    ASSERT_TRUE(list) << reset.table;
    ran.clear();
    list->OnGridCommand(20404);
    EXPECT_EQ(ran, (std::vector<int>{reset.command})) << reset.table;
    if (!reset.text) continue;
    const std::unique_ptr<QMenu> menu = list->BuildContextMenu();
    QAction* item = nullptr;
    for (QAction* action : menu->actions())
      if (action->data().toInt() == 20404) item = action;
    ASSERT_TRUE(item) << reset.table;
    EXPECT_EQ(item->text(), QString::fromLatin1(reset.text));
    EXPECT_TRUE(item->isEnabled());
  }
  CBrowseViewTralon* countries = Open(1991);
  ASSERT_TRUE(countries);
  ran.clear();
  countries->OnGridCommand(20404);
  EXPECT_TRUE(ran.empty());
}

// The customers' classification update is the application's; not with
// the Prospect and Inactif statuses on while the statuses are off.
// The customers' 6268: in the register, the payments entry of the one
// customer selected, handed to the application; in the back office it
// stays the payments page not built here.
TEST_F(BrowseTralon, TheRegistersPaymentsEntryOfOneCustomerGoesToTheApplication) {
  const long c1 = AddClient("C1");
  const long c2 = AddClient("C2");
  CBrowseViewTralon* customers = Open(CClient::kTableId);
  ASSERT_TRUE(customers);
  WaitRows(customers, 2);
  std::vector<int> ran;
  CBrowseViewTralon::SetApplicationCommand([&ran](int id) { ran.push_back(id); });
  struct Cas {
    bool caisse;
    std::vector<long> choisis;
    const char* texte;
    bool actif;
  };
  const Cas cas[] = {
      {true, {c1}, "Saisie des r\xC3\xA8glements (Vente en compte)", true},
      {true, {}, "Saisie des r\xC3\xA8glements (Vente en compte)", false},
      {true, {c1, c2}, "Saisie des r\xC3\xA8glements (Vente en compte)", false},
      {false, {c1}, "&R\xC3\xA8glements", false},
  };
  for (const Cas& c : cas) {
    m_dossier.App().SetFrontOffice(c.caisse);
    ran.clear();
    Select(customers, c.choisis);
    const std::unique_ptr<QMenu> menu = customers->BuildContextMenu();
    QAction* item = nullptr;
    for (QAction* action : menu->actions())
      if (action->data().toInt() == 6268) item = action;
    ASSERT_TRUE(item) << c.caisse;
    EXPECT_EQ(item->text(), QString::fromUtf8(c.texte)) << c.caisse << c.choisis.size();
    EXPECT_EQ(item->isEnabled(), c.actif) << c.caisse << c.choisis.size();
    customers->OnGridCommand(6268);
    EXPECT_EQ(ran, c.actif ? std::vector<int>{6268} : std::vector<int>{}) << c.caisse << c.choisis.size();
  }
  m_dossier.App().SetFrontOffice(false);
}

TEST_F(BrowseTralon, TheCustomersClassificationUpdateGoesToTheApplication) {
  std::vector<int> ran;
  CBrowseViewTralon::SetApplicationCommand([&ran](int id) { ran.push_back(id); });
  const long customer = AddClient("C1");
  CBrowseViewTralon* customers = Open(CClient::kTableId);
  ASSERT_TRUE(customers);
  Select(customers, {});
  EXPECT_FALSE(customers->IsCommandEnabled(20488)) << "no row";
  Select(customers, {customer});
  uint8_t* societe = m_dossier.SocieteRecord();
  const struct {
    uint8_t prospectInactif, mode;
    bool enabled;
  } cases[] = {{0, 0, true}, {1, 2, true}, {1, 0, false}, {0, 1, true}};
  for (const auto& c : cases) {
    societe[CSociete::kStatutsProspectInactif] = c.prospectInactif;
    societe[CSociete::kModeStatuts] = c.mode;
    EXPECT_EQ(customers->IsCommandEnabled(20488), c.enabled) << int(c.prospectInactif) << int(c.mode);
    customers->OnGridCommand(20488);
  }
  EXPECT_EQ(ran, (std::vector<int>{20488, 20488, 20488}));
  CBrowseViewTralon* suppliers = Open(dict::Fourn::kTableId);
  ASSERT_TRUE(suppliers);
  ran.clear();
  suppliers->OnGridCommand(20488);
  EXPECT_TRUE(ran.empty());
}

// Pictures of cells: each rule reads its byte of the record; the record's
// own image is found once and kept, a missing one looked up again.
TEST_F(BrowseTralon, CellsShowTheirRecordsPictures) {
  using P = CBrowseGridData::Picture;
  struct Case {
    uint32_t table, field;
    int offset;  // the byte set; -1 none
    P expected;
  };
  const int art = dict::Article::kTableId, cli = dict::Client::kTableId, frn = dict::Fourn::kTableId;
  const Case cases[] = {
      {art, 1144, dict::Article::Option2.offset, P::picturePrinter}, {art, 1144, -1, P::pictureNone},
      {art, 14808, dict::Article::Option3.offset, P::picturePrinter}, {art, 15268, -1, P::pictureNoEntry},
      {art, 15268, dict::Article::Option1.offset, P::pictureNone},   {art, 1143, -1, P::pictureNoEntry},
      {art, 1143, dict::Article::bActif.offset, P::pictureNone},
      {art, 1143, dict::Article::bNonFacturable.offset, P::pictureNone},
      {cli, 8369, dict::Client::Octet1594.offset, P::picturePhone},  {cli, 8369, -1, P::pictureNone},
      {cli, 1294, dict::Client::CompteBloque.offset, P::pictureNoEntry}, {frn, 1455, dict::Fourn::Octet862.offset, P::pictureNoEntry},
      {frn, 1455, -1, P::pictureNone},                               {cli, 1144, dict::Client::Octet1594.offset, P::pictureNone},
      {art, 7974, -1, P::pictureImage},                              {1362, 7974, -1, P::pictureNone},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> record(dict::Article::kSize, 0);
    if (c.offset >= 0) record[static_cast<size_t>(c.offset)] = 1;
    EXPECT_EQ(CBrowseGridData::PictureFor(c.table, c.field, record.data()), c.expected) << c.table << " " << c.field;
  }
  // The image's code: a variant value's computed field, else the record's head.
  {
    std::vector<uint8_t> value(dict::Article::kSize, 0);
    std::strcpy(reinterpret_cast<char*>(value.data()), "ROUGE");
    std::strcpy(reinterpret_cast<char*>(value.data()) + dict::Gamme2::CodeImage.offset, "2ROUGE");
    EXPECT_EQ(CBrowseGridData::ImageCodeOf(dict::Gamme2::kTableId, value.data()), Chaine("2ROUGE"));
    EXPECT_EQ(CBrowseGridData::ImageKindOf(dict::Gamme2::kTableId), CImages::imageValeurAxe);
    EXPECT_EQ(CBrowseGridData::ImageCodeOf(dict::Client::kTableId, value.data()), Chaine("ROUGE"));
  }
  // The article kind: 1 is a composed article.
  std::vector<uint8_t> record(dict::Article::kSize, 0);
  record[dict::Article::TypeArt.offset] = 1;
  EXPECT_EQ(CBrowseGridData::PictureFor(art, 6401, record.data()), P::pictureCubes);
  record[dict::Article::TypeArt.offset] = 2;
  EXPECT_EQ(CBrowseGridData::PictureFor(art, 6401, record.data()), P::pictureNone);

  // A cell of the article list, on the table's record.
  CArticle articles;
  articles.InitBuffer();
  std::strcpy(static_cast<char*>(articles.GetBuffer()), "A1");
  static_cast<uint8_t*>(articles.GetBuffer())[dict::Article::TypeArt.offset] = 1;
  CBrowseGridData rows;
  CGridCol column;
  column.source = &articles;
  column.fieldId = 6401;
  EXPECT_TRUE(rows.HasCellPicture(column));
  EXPECT_FALSE(rows.GetCellPicture(column, 0).isNull());
  column.fieldId = dict::Article::CodeArt.id;
  EXPECT_FALSE(rows.HasCellPicture(column)) << "a column without pictures is not read for them";
  column.fieldId = 7974;
  EXPECT_TRUE(rows.GetCellPicture(column, 0).isNull()) << "no image yet";
  const std::string file = m_root + "/a1.bmp";
  {
    std::ofstream out(file, std::ios::binary);
    out << Pictures::Qt("BMP");
  }
  CImages images;
  ASSERT_TRUE(images.LoadFromFile(file.c_str()));
  ASSERT_GE(images.Enregistrer(CImages::imageArticle, "A1"), 0);
  EXPECT_FALSE(rows.GetCellPicture(column, 0).isNull()) << "looked up again";
  images.InitBuffer();
  images.Enregistrer(CImages::imageArticle, "A1");
  ASSERT_LT(CImages().Find(CImages::imageArticle, "A1"), 0);
  EXPECT_FALSE(rows.GetCellPicture(column, 0).isNull()) << "kept once found";
}

// --- record commands, deletion, labels, copies ------------------------------------------------

TEST_F(BrowseTralon, RecordCommandsAreEnabledPerTable) {
  const long depot = m_dossier.AddDepot("D2", "Deux");
  const long other = m_dossier.AddDepot("D3", "Trois");
  CBrowseViewTralon* depots = Open(CDepot::kTableId);
  ASSERT_TRUE(depots);
  Select(depots, {depot});
  for (int command : {5582, 5581, 5580, 6171}) EXPECT_TRUE(depots->IsCommandEnabled(command)) << command;
  EXPECT_FALSE(depots->IsCommandEnabled(57607)) << "no list report yet";
  Select(depots, {});
  EXPECT_FALSE(depots->IsCommandEnabled(5581));
  EXPECT_TRUE(depots->IsCommandEnabled(5582));
  // Two rows: modify and duplicate take one record, delete takes both.
  Select(depots, {depot, other});
  EXPECT_FALSE(depots->IsCommandEnabled(5581));
  EXPECT_FALSE(depots->IsCommandEnabled(6171));
  EXPECT_TRUE(depots->IsCommandEnabled(5580));
  EXPECT_TRUE(depots->IsCommandEnabled(5582));

  // Connections: no record view, nothing but refresh and e-mail.
  GDataTable connexions(static_cast<int>(kConnexions));
  connexions.InitBuffer();
  std::strcpy(static_cast<char*>(connexions.GetBuffer()), "U1");
  const long user = connexions.Insert();
  ASSERT_GE(user, 0);
  CBrowseViewTralon* users = Open(kConnexions);
  ASSERT_TRUE(users);
  Select(users, {user});
  for (int command : {5582, 5581, 5580, 6171}) EXPECT_FALSE(users->IsCommandEnabled(command)) << command;
  EXPECT_TRUE(users->IsCommandEnabled(6274));
  EXPECT_TRUE(users->IsCommandEnabled(20151));

  // Shortcuts: no record view, but delete stays.
  ASSERT_TRUE(CRaccourcis().SetRaccourciAction(5, 0x0241));
  CBrowseViewTralon* shortcuts = Open(CRaccourcis::kTableId);
  ASSERT_TRUE(shortcuts);
  ASSERT_FALSE(Rows(shortcuts).empty());
  Select(shortcuts, {Rows(shortcuts).front()});
  EXPECT_TRUE(shortcuts->IsCommandEnabled(5580));
  EXPECT_FALSE(shortcuts->IsCommandEnabled(5582));
}

TEST_F(BrowseTralon, OneCustomerHeldElsewhereStopsTheWholeDeletion) {
  const long a = AddClient("CA"), b = AddClient("CB"), c = AddClient("CC");
  ASSERT_GE(c, 0);
  CBrowseViewTralon* list = Open(CClient::kTableId);
  ASSERT_TRUE(list);
  // Held elsewhere, the first, a middle or the last one selected.
  for (const auto& [held, code] : {std::pair{a, "CA"}, std::pair{b, "CB"}, std::pair{c, "CC"}}) {
    SCOPED_TRACE(code);
    OtherStation other(m_dossier.Folder(), [held = held] {
      static CClient* holder = new CClient;  // holds the record until the process ends
      return holder->RePos(held, true) == held && holder->Lock(held, false) >= 0;
    });
    ASSERT_TRUE(other.IsReady());
    Select(list, {a, b, c});
    m_dossier.Messages().Clear();
    list->OnDelete();
    ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
    EXPECT_EQ(MessageIds({7011}), std::vector<unsigned>{7011});
    EXPECT_EQ(std::string(m_dossier.Messages().Messages()[0].content.GetString()), code) << "the held one is named";
    for (long position : {a, b, c}) EXPECT_TRUE(Exists(CClient::kTableId, position));
  }
  // A user without the delete right deletes nothing.
  EWistral::SetCurrentUser("U", {}, false);
  Select(list, {a, b, c});
  m_dossier.Messages().Clear();
  list->OnDelete();
  EXPECT_EQ(MessageIds({5805}), std::vector<unsigned>{5805});
  for (long position : {a, b, c}) EXPECT_TRUE(Exists(CClient::kTableId, position));

  // With it, the list is confirmed once (No by default keeps them), then
  // Yes deletes the three.
  EWistral::SetCurrentUser("U", {5580, 1}, false);
  Select(list, {a, b, c});
  m_dossier.Messages().Clear();
  list->OnDelete();
  EXPECT_EQ(MessageIds({5653}), std::vector<unsigned>{5653});
  const Chaine content = m_dossier.Messages().Messages()[0].content;
  EXPECT_EQ(std::string(content.GetString()), "Supprimer : \nCA\nCB\nCC\n");
  for (long position : {a, b, c}) EXPECT_TRUE(Exists(CClient::kTableId, position));
  m_dossier.Messages().QueueAnswer(EAppServices::kTaskButtonYes);
  Select(list, {a, b, c});
  list->OnDelete();
  for (long position : {a, b, c}) EXPECT_FALSE(Exists(CClient::kTableId, position));
  const std::vector<long> left = Rows(list);
  for (long position : {a, b, c}) EXPECT_EQ(std::count(left.begin(), left.end(), position), 0);
}

TEST_F(BrowseTralon, AnArticleInADocumentStaysAndItsReasonIsShownOnceAfterTheOthersWent) {
  const auto add = [](const char* code) {
    CArticle articles;
    articles.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), CArticle::kCodeArt, CArticle::kCodeArtSize, code);
    return articles.Insert();
  };
  const long used = add("USED"), free1 = add("FREE1"), free2 = add("FREE2");
  ASSERT_GE(free2, 0);
  {
    GDataTable lignes(static_cast<int>(dict::Ligne::kTableId));
    lignes.InitBuffer();
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    RecordPutText(l, dict::Ligne::CodeArticle.offset, dict::Ligne::CodeArticle.width, "USED");
    ASSERT_GE(lignes.Insert(), 0);
  }
  CBrowseViewTralon* list = Open(CArticle::kTableId);
  ASSERT_TRUE(list);
  WaitRows(list, 3);
  Select(list, {free1, used, free2});
  m_dossier.Messages().Clear();
  m_dossier.Messages().QueueAnswer(EAppServices::kTaskButtonYes);
  list->OnDelete();
  EXPECT_FALSE(Exists(CArticle::kTableId, free1));
  EXPECT_FALSE(Exists(CArticle::kTableId, free2));
  EXPECT_TRUE(Exists(CArticle::kTableId, used));
  EXPECT_EQ(MessageIds({5653, 6817}), (std::vector<unsigned>{5653, 6817}));
  const std::vector<ERecordedMessage> messages = m_dossier.Messages().Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(std::string(messages[1].content.GetString()), "L'article USED a \xE9t\xE9 mouvement\xE9...\n");
  EXPECT_TRUE(list->GetDeletionReport().IsEmpty());
  const std::vector<long> left = Rows(list);
  EXPECT_EQ(left, std::vector<long>{used});
}

TEST_F(BrowseTralon, RecordsAreNamedByTheirTablesText) {
  std::vector<uint8_t> history(dict::HistoTransfertsCompta::kSize, 0);
  RecordPut<int32_t>(history.data(), 0, 42);
  EXPECT_EQ(std::string(CBrowseViewTralon::RecordLabel(kHisto, history.data(), int(history.size())).GetString()),
            "Historique Transfert Veduva n\xB0" "42");
  std::vector<uint8_t> voucher(CBonAchats::kTailleRecord, 0);
  voucher[CBonAchats::kTypeBon] = 2;
  RecordPut<int32_t>(voucher.data(), CBonAchats::kNumBon, 15);
  EXPECT_EQ(std::string(CBrowseViewTralon::RecordLabel(16967, voucher.data(), int(voucher.size())).GetString()),
            "Ch\xE8que Cadeau N\xB0 15");
  // A contact by the text at byte 33; a table without a label: nothing.
  std::vector<uint8_t> contact(200, 0);
  std::strcpy(reinterpret_cast<char*>(contact.data()) + 33, "Martin");
  EXPECT_EQ(std::string(CBrowseViewTralon::RecordLabel(14979, contact.data(), 200).GetString()), "Martin");
  EXPECT_TRUE(CBrowseViewTralon::RecordLabel(99999, contact.data(), 200).IsEmpty());
  EXPECT_TRUE(CBrowseViewTralon::RecordLabel(14979, contact.data(), 20).IsEmpty()) << "past the record";
}

// A repeated field shows each of its occurrences, each bound to its own
// bytes, labelled by its caption: the terms of a payment mode are typed
// instalment by instalment.
TEST_F(BrowseTralon, TheGenericFormShowsEachOccurrenceOfARepeatedField) {
  CFichiersDoc* document =
      m_template.OpenFiche(CModeRegl::kTableId, [] { return new CFicheGeneriqueView(4101); }, -1);
  ASSERT_TRUE(document);
  auto* form = document->FindView<CFicheGeneriqueView>();
  ASSERT_TRUE(form);
  std::map<QString, QLineEdit*> fields;
  for (QLabel* label : form->findChildren<QLabel*>())
    if (auto* edit = qobject_cast<QLineEdit*>(label->buddy())) fields[label->text()] = edit;
  for (const QString& name : {u"Code"_qs, u"Pourcentage 1"_qs, u"Pourcentage 10"_qs, u"Délai 2"_qs})
    EXPECT_TRUE(fields.count(name)) << name.toStdString();
  for (const QString& name : {u"Pourcentage"_qs, u"Pourcentage 11"_qs, u"Code 1"_qs})
    EXPECT_FALSE(fields.count(name)) << name.toStdString();
  for (const auto& [name, text] : {std::pair{u"Code"_qs, "T2"}, std::pair{u"Pourcentage 1"_qs, "30"},
                                   std::pair{u"Pourcentage 2"_qs, "70"}, std::pair{u"Délai 2"_qs, "60"}}) {
    QLineEdit* edit = fields[name];
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  QApplication::processEvents();
  ASSERT_TRUE(form->Save());
  CModeRegl modes;
  const char key[7] = "T2";
  ASSERT_GE(modes.GetEqual(0, key, sizeof key), 0);
  const auto* r = static_cast<const uint8_t*>(modes.GetBuffer());
  EXPECT_EQ(r[dict::ModeRegl::Pourcentage.offset], 30);
  EXPECT_EQ(r[dict::ModeRegl::Pourcentage.offset + 1], 70);
  EXPECT_EQ(r[dict::ModeRegl::Pourcentage.offset + 2], 0);
  EXPECT_EQ(RecordGet<int16_t>(r, dict::ModeRegl::Delai.offset), 0);
  EXPECT_EQ(RecordGet<int16_t>(r, dict::ModeRegl::Delai.offset + dict::ModeRegl::Delai.width), 60);
}

TEST_F(BrowseTralon, ACopyTakesItsNewCodeAndTheListSortsOnTheCode) {
  const long original = AddClient("C1");
  ASSERT_GE(original, 0);
  CBrowseViewTralon* list = Open(CClient::kTableId);
  ASSERT_TRUE(list);
  Select(list, {original});
  // Cancelled: nothing copied, no window.
  CBrowseViewTralon::SetCodeDialogRunner([](CSaisirCodeDlg& dialog) {
    dialog.reject();
    return dialog.result();
  });
  const size_t windows = m_area.subWindowList().size();
  list->Duplicate();
  EXPECT_EQ(m_area.subWindowList().size(), windows);
  CClient clients;
  EXPECT_LT(clients.GetEqual(0, "C9", 2), 0);

  CBrowseViewTralon::SetCodeDialogRunner([](CSaisirCodeDlg& dialog) {
    EXPECT_EQ(std::string(dialog.GetCodeSource().GetString()), "C1");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dupliquer le code C1"));
    return TypeCode(dialog, "c9");
  });
  Select(list, {original});
  list->Duplicate();
  const long copy = clients.GetEqual(0, "C9", 2);
  ASSERT_GE(copy, 0);
  EXPECT_EQ(list->GetMethod()->GetSortFieldId(), 1196u);
  ASSERT_TRUE(list->findChild<EEditVariable*>());
  EXPECT_EQ(list->findChild<EEditVariable*>()->GetValue().toString(), QStringLiteral("C9"));
  // The record window opens on the copy (a generic form of the table).
  ASSERT_EQ(m_area.subWindowList().size(), windows + 1);
  auto* form = dynamic_cast<CFicheGeneriqueView*>(m_area.subWindowList().back()->widget());
  ASSERT_TRUE(form);
  EXPECT_EQ(list->GetTable()->GetCurrent(), copy);
  // A code that exists already: refused, nothing more.
  bool ouvert = false;
  CBrowseViewTralon::SetCodeDialogRunner([&ouvert](CSaisirCodeDlg& dialog) {
    const int result = TypeCode(dialog, "C1");
    ouvert = dialog.isVisible();
    dialog.reject();
    return result;
  });
  Select(list, {copy});
  list->Duplicate();
  EXPECT_TRUE(ouvert) << "the dialog stays open on a code that exists";
  EXPECT_EQ(m_area.subWindowList().size(), windows + 1);
  EXPECT_EQ(MessageIds({CSaisirCodeDlg::IDS_CODE_EXISTE}), std::vector<unsigned>{CSaisirCodeDlg::IDS_CODE_EXISTE});
}

// A copy creates a record: without the right of the kind's record view
// the list says so and opens no dialog; at the register a kind the
// register does not copy opens none either.
TEST_F(BrowseTralon, ACopyAsksItsKindsRightAndTheRegistersKinds) {
  const long original = AddClient("C1");
  ASSERT_GE(original, 0);
  CBrowseViewTralon* list = Open(CClient::kTableId);
  ASSERT_TRUE(list);
  int dialogues = 0;
  CBrowseViewTralon::SetCodeDialogRunner([&dialogues](CSaisirCodeDlg& dialog) {
    ++dialogues;
    dialog.reject();
    return dialog.result();
  });
  EWistral::SetCurrentUser("VENDEUR", {}, false);
  Select(list, {original});
  list->Duplicate();
  EXPECT_EQ(dialogues, 0);
  EXPECT_EQ(MessageIds({CBrowseViewTralon::IDS_PAS_LE_DROIT}),
            std::vector<unsigned>{CBrowseViewTralon::IDS_PAS_LE_DROIT});
  EWistral::SetCurrentUser("VENDEUR", {CSaisirCodeDlg::DroitCopie(CClient::kTableId)}, false);
  Select(list, {original});
  list->Duplicate();
  EXPECT_EQ(dialogues, 1);
  list->CloseFrame();
  Settle();

  EWistral::SetCurrentUser("ADMIN", {}, true);
  CFamCli familles;
  familles.InitBuffer();
  std::strcpy(static_cast<char*>(familles.GetBuffer()), "FC1");
  const long famille = familles.Insert();
  ASSERT_GE(famille, 0);
  m_dossier.App().SetFrontOffice(true);
  CBrowseViewTralon* listeFamilles = Open(CFamCli::kTableId);
  ASSERT_TRUE(listeFamilles);
  WaitRows(listeFamilles, 1);
  Select(listeFamilles, {famille});
  const size_t fenetres = m_area.subWindowList().size();
  listeFamilles->Duplicate();
  m_dossier.App().SetFrontOffice(false);
  EXPECT_EQ(dialogues, 1);
  EXPECT_EQ(m_area.subWindowList().size(), fenetres) << "no record window in duplicate mode either";
}

// --- an article's copy and its initial stock per depot ------------------------------------

namespace {

// The stock entries' lines: depot, date and quantity of each.
struct EntreeStock {
  std::string depot;
  EDate date;
  double quantite;
  bool operator==(const EntreeStock&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const EntreeStock& e) {
    return out << e.depot << " " << e.date.DateToString().GetString() << " " << e.quantite;
  }
};
std::vector<EntreeStock> EntreesStock(const char* article) {
  std::vector<EntreeStock> entrees;
  CLigne lignes;
  for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (r[CLigne::kTypePiece] != TypePiece::kEntreeStock ||
        std::string(reinterpret_cast<const char*>(r + CLigne::kCodeArticle)) != article)
      continue;
    entrees.push_back({reinterpret_cast<const char*>(r + CLigne::kCodeDepot), RecordGet<EDate>(r, CLigne::kDatePiece),
                       RecordGet<double>(r, CLigne::kQuantite)});
  }
  return entrees;
}

}  // namespace

class ArticleCopy : public BrowseTralon {
 protected:
  long AddArticle(const char* code, uint8_t genre = CArticle::typeSimple) {
    CArticle articles;
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(r, CArticle::kCodeArt, CArticle::kCodeArtSize, code);
    RecordPutText(r, CArticle::kDesignation, CArticle::kDesignationSize, "Chaise pliante");
    r[CArticle::kTypeArt] = genre;
    return articles.Insert();
  }
  static bool Exists(const char* code) {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    return articles.GetEqual(0, cle, sizeof cle) >= 0;
  }
  // Duplicates `source` from the article list, `step` run on the dialog
  // shown; the dialog's result.
  int Duplicate(long source, const std::function<int(CSaisirCodeDlg&)>& step) {
    // The list is opened once: opening it again brings it to the front.
    if (!m_list) m_list = Open(CArticle::kTableId);
    CBrowseViewTralon* list = m_list;
    EXPECT_TRUE(list);
    if (!list) return -1;
    WaitRows(list, 1);
    Select(list, {source});
    int result = -1;
    CBrowseViewTralon::SetCodeDialogRunner([&](CSaisirCodeDlg& dialog) {
      dialog.show();
      QApplication::processEvents();
      result = step(dialog);
      if (dialog.isVisible()) dialog.reject();
      return dialog.result();
    });
    list->Duplicate();
    // The list shows the copy alone now: the next copy opens it again.
    for (QMdiSubWindow* window : m_area.subWindowList())
      if (auto* view = dynamic_cast<CFichiersView*>(window->widget())) view->CloseFrame();
    Settle();
    m_list = nullptr;
    return result;
  }
  static CSaisirCodeArtMultiDepot* Multi(CSaisirCodeDlg& dialog) {
    return dynamic_cast<CSaisirCodeArtMultiDepot*>(&dialog);
  }
  // Clicks a quantity cell and types `text` over it, leaving the cell
  // open.
  static void TypeQuantity(CSaisirCodeArtMultiDepot& dialog, int row, const char* text, int column = 0) {
    EGridWnd* window = dialog.GetGridWindow();
    const QRect cell = window->visualRect(window->model()->index(row, column));
    QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClicks(QApplication::focusWidget(), text);
  }
  static void ClickOk(CSaisirCodeDlg& dialog) { QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton); }

  CBrowseViewTralon* m_list = nullptr;
};

// With one depot the article's code dialog asks the code and one initial
// stock; with three the grid has a line per depot in the depots' order,
// each at 0 and today.
// The labels command of the article list prints the labels of the selected
// articles, in the order they were chosen; the customer list keeps its own.
TEST_F(ArticleCopy, TheLabelsCommandPrintsTheSelectedArticlesLabels) {
  const long first = AddArticle("A1"), second = AddArticle("A2");
  CBrowseViewTralon* articles = Open(CArticle::kTableId);
  ASSERT_TRUE(articles);
  WaitRows(articles, 2);
  Select(articles, {second, first});
  EXPECT_FALSE(articles->IsCommandEnabled(CBrowseViewTralon::cmdEtiquettes)) << "no label run";
  std::vector<std::vector<int32_t>> ran;
  bool party = false;
  CBrowseViewTralon::SetArticleLabels([&ran](const std::vector<int32_t>& positions) { ran.push_back(positions); });
  CBrowseViewTralon::SetPartyReport([&party](int, bool, const std::vector<int32_t>&) { party = true; });
  EXPECT_TRUE(articles->IsCommandEnabled(CBrowseViewTralon::cmdEtiquettes));
  articles->OnGridCommand(CBrowseViewTralon::cmdEtiquettes);
  Select(articles, {});
  EXPECT_FALSE(articles->IsCommandEnabled(CBrowseViewTralon::cmdEtiquettes)) << "no row";
  articles->OnGridCommand(CBrowseViewTralon::cmdEtiquettes);
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0], (std::vector<int32_t>{static_cast<int32_t>(second), static_cast<int32_t>(first)}));
  EXPECT_FALSE(party);
}

TEST_F(ArticleCopy, TheDepotsDecideWhichDialogAsksTheCode) {
  const long chaise = AddArticle("CHAISE");
  ASSERT_GE(chaise, 0);
  EXPECT_EQ(Duplicate(chaise, [](CSaisirCodeDlg& dialog) {
              EXPECT_EQ(Multi(dialog), nullptr);
              EXPECT_NE(dynamic_cast<CSaisirCodeArt*>(&dialog), nullptr);
              EXPECT_EQ(dialog.objectName(), QStringLiteral("dlg4448"));
              return TypeCode(dialog, "CHAISE2");
            }),
            QDialog::Accepted);
  EXPECT_TRUE(Exists("CHAISE2"));
  EXPECT_TRUE(EntreesStock("CHAISE2").empty());

  ASSERT_GE(m_dossier.AddDepot("3", "Entrepôt"), 0);
  ASSERT_GE(m_dossier.AddDepot("2", "Annexe"), 0);
  EDate today;
  today.Today();
  Duplicate(chaise, [&](CSaisirCodeDlg& dialog) {
    CSaisirCodeArtMultiDepot* multi = Multi(dialog);
    EXPECT_NE(multi, nullptr);
    if (!multi) return 0;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlg4642"));
    EXPECT_TRUE(multi->GetDepotsGroup()->isVisible());
    EGrid& grid = multi->GetGrid();
    EXPECT_EQ(grid.GetNbRows(), 3);
    std::vector<std::string> titles;
    for (int row = 0; row < grid.GetNbRows(); ++row) {
      titles.emplace_back(grid.GetRowTitle(row).GetString());
      EXPECT_EQ(grid.GetCellText(row, 0), Chaine("0.000"));
      EXPECT_EQ(grid.GetCellText(row, 1), today.DateToString());
    }
    std::vector<std::string> expected;
    for (int entry = 1; entry < CDepot::GetNbCache(); ++entry) expected.emplace_back(CDepot::GetCacheNom(entry).GetString());
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(grid.GetColTitle(1), Chaine("Date Initiale"));
    return 0;
  });
}

// Lines with quantities make one stock-entry line each, at their own
// dates; a line left at 0 makes none. The figure typed last is taken
// though its cell is still open when OK is pressed.
TEST_F(ArticleCopy, EachDepotWithAQuantityGetsItsInitialStock) {
  ASSERT_GE(m_dossier.AddDepot("2", "Annexe"), 0);
  ASSERT_GE(m_dossier.AddDepot("3", "Entrepôt"), 0);
  const long chaise = AddArticle("CHAISE");
  ASSERT_GE(chaise, 0);
  const EDate fin(2026, 11, 30);
  EXPECT_EQ(Duplicate(chaise, [&](CSaisirCodeDlg& dialog) {
              CSaisirCodeArtMultiDepot* multi = Multi(dialog);
              EXPECT_NE(multi, nullptr);
              if (!multi) return 0;
              QTest::keyClicks(dialog.GetCodeEdit(), "CHAISE3");
              TypeQuantity(*multi, 0, "12");
              // The third depot's date, typed over in its cell.
              TypeQuantity(*multi, 2, "30/11/2026", 1);
              TypeQuantity(*multi, 2, "5");
              ClickOk(dialog);
              return dialog.result();
            }),
            QDialog::Accepted);
  EDate today;
  today.Today();
  EXPECT_EQ(EntreesStock("CHAISE3"), (std::vector<EntreeStock>{{"1", today, 12}, {"3", fin, 5}}));
  CArticle articles;
  char cle[CArticle::kCodeArtSize] = "CHAISE3";
  ASSERT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
  EXPECT_DOUBLE_EQ(articles.GetStockDepot(Chaine("1")), 12);
  EXPECT_DOUBLE_EQ(articles.GetStockDepot(Chaine("2")), 0);
  EXPECT_DOUBLE_EQ(articles.GetStockDepot(Chaine("3")), 5);
}

// A package asks no quantity; Escape in the grid cancels and writes
// nothing; a code in use is refused before anything is written; a stock
// entry that fails on the second depot leaves neither the article nor any
// entry, and names the depot.
TEST_F(ArticleCopy, RefusalsLeaveNothing) {
  ASSERT_GE(m_dossier.AddDepot("2", "Annexe"), 0);
  const long forfait = AddArticle("POSE", CArticle::typeForfait);
  const long chaise = AddArticle("CHAISE");
  ASSERT_GE(forfait, 0);
  ASSERT_GE(chaise, 0);
  EXPECT_EQ(Duplicate(forfait, [](CSaisirCodeDlg& dialog) {
              EXPECT_TRUE(Multi(dialog) && Multi(dialog)->GetDepotsGroup()->isHidden());
              return TypeCode(dialog, "POSE2");
            }),
            QDialog::Accepted);
  EXPECT_TRUE(Exists("POSE2"));
  EXPECT_TRUE(EntreesStock("POSE2").empty());

  EXPECT_EQ(Duplicate(chaise, [](CSaisirCodeDlg& dialog) {
              QTest::keyClicks(dialog.GetCodeEdit(), "CHAISE4");
              TypeQuantity(*Multi(dialog), 0, "3");
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
              QApplication::processEvents();
              return dialog.result();
            }),
            QDialog::Rejected);
  EXPECT_FALSE(Exists("CHAISE4"));
  EXPECT_TRUE(EntreesStock("CHAISE4").empty());

  EXPECT_EQ(Duplicate(chaise, [](CSaisirCodeDlg& dialog) {
              TypeQuantity(*Multi(dialog), 0, "3");
              QTest::keyClicks(dialog.GetCodeEdit(), "POSE");
              ClickOk(dialog);
              EXPECT_TRUE(dialog.isVisible());
              return dialog.result();
            }),
            QDialog::Rejected);
  EXPECT_EQ(MessageIds({CSaisirCodeDlg::IDS_CODE_EXISTE}), std::vector<unsigned>{CSaisirCodeDlg::IDS_CODE_EXISTE});
  EXPECT_TRUE(EntreesStock("POSE").empty());

  // The second line of stock the dossier refuses.
  CLigne lignes;
  const std::string table = lignes.GetRubric()->GetName().GetString();
  ASSERT_TRUE(DossierSql(m_dossier.Folder(), "CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(length(rec))"));
  bool ouvert = false;
  EXPECT_EQ(Duplicate(chaise, [&](CSaisirCodeDlg& dialog) {
              QTest::keyClicks(dialog.GetCodeEdit(), "CHAISE5");
              TypeQuantity(*Multi(dialog), 0, "3");
              TypeQuantity(*Multi(dialog), 1, "4");
              ClickOk(dialog);
              ouvert = dialog.isVisible();
              return dialog.result();
            }),
            QDialog::Rejected);
  EXPECT_TRUE(ouvert);
  EXPECT_FALSE(Exists("CHAISE5"));
  EXPECT_TRUE(EntreesStock("CHAISE5").empty());
  CPiece pieces;
  int entrees = 0;
  for (long p = pieces.GetFirst(0); p >= 0; p = pieces.GetNext())
    if (static_cast<const uint8_t*>(pieces.GetBuffer())[CPiece::kTypePiece] == TypePiece::kEntreeStock) ++entrees;
  EXPECT_EQ(entrees, 0);
  Chaine attendu = Chaine(CSaisirCodeDlg::IDS_STOCK_DEPOT, FindResourceModule("ui_browse"));
  Chaine texte;
  texte.Format(attendu.GetString(), "Annexe");
  bool dit = false;
  for (const ERecordedMessage& message : m_dossier.Messages().Messages())
    dit = dit || message.instruction == texte || message.content == texte;
  EXPECT_TRUE(dit) << "the message names the depot";
  ASSERT_TRUE(DossierSql(m_dossier.Folder(), "DROP INDEX essai_refus"));
}

// The grid's layout comes back at the next opening.
TEST_F(ArticleCopy, TheGridsLayoutIsKept) {
  ASSERT_GE(m_dossier.AddDepot("2", "Annexe"), 0);
  const long chaise = AddArticle("CHAISE");
  ASSERT_GE(chaise, 0);
  Duplicate(chaise, [](CSaisirCodeDlg& dialog) {
    EGridWnd* window = Multi(dialog)->GetGridWindow();
    window->horizontalHeader()->resizeSection(0, 137);
    QApplication::processEvents();
    return 0;
  });
  GLayoutSettings layout{Chaine(CSaisirCodeArtMultiDepot::kCleLayout)};
  EXPECT_GT(layout.GetColumnCount(), 0);
  Duplicate(chaise, [](CSaisirCodeDlg& dialog) {
    EXPECT_EQ(Multi(dialog)->GetGridWindow()->horizontalHeader()->sectionSize(0), 137);
    return 0;
  });
}

namespace {
// A window the customer list opens beside it.
class CompanionSheet : public CFicheGeneriqueView {
 public:
  CompanionSheet() : CFicheGeneriqueView(4192) {}
};
}  // namespace

// A companion window still open when its list closes opens again, on the
// list's first row, the next time the list opens; the list stays active.
TEST_F(BrowseTralon, ACompanionWindowLeftOpenWithTheListOpensWithItAgain) {
  CBrowseViewTralon::RegisterCompanionView<CompanionSheet>(CClient::kTableId, 4192);
  ASSERT_GE(AddClient("C2"), 0);
  const long first = AddClient("C1");
  ASSERT_GE(first, 0);
  auto companions = [&] {
    std::vector<CompanionSheet*> found;
    for (QMdiSubWindow* window : m_area.subWindowList())
      if (auto* sheet = dynamic_cast<CompanionSheet*>(window->widget())) found.push_back(sheet);
    return found;
  };
  auto closeAll = [&](bool companionFirst) {
    if (companionFirst)
      for (CompanionSheet* sheet : companions()) sheet->parentWidget()->close();
    Settle();
    for (QMdiSubWindow* window : m_area.subWindowList()) window->close();
    Settle();
    ASSERT_TRUE(m_area.subWindowList().isEmpty());
  };
  CBrowseViewTralon* list = Open(CClient::kTableId);
  ASSERT_TRUE(list);
  EXPECT_TRUE(companions().empty());
  // Opened from the list, still open as the list goes.
  ASSERT_TRUE(list->GetTable()->RePos(first, true) >= 0);
  list->OpenView([] { return new CompanionSheet; }, 1);
  ASSERT_EQ(companions().size(), 1u);
  closeAll(false);

  list = Open(CClient::kTableId);
  ASSERT_TRUE(list);
  Settle();
  ASSERT_EQ(companions().size(), 1u);
  EXPECT_EQ(companions().front()->GetPosition(), first);  // the list's first row
  EXPECT_EQ(m_area.activeSubWindow(), list->parentWidget());
  // Closed before the list: the list opens alone.
  closeAll(true);
  list = Open(CClient::kTableId);
  ASSERT_TRUE(list);
  Settle();
  EXPECT_TRUE(companions().empty());
  closeAll(false);
}

// A loyalty programme is copied without a code to ask: the next number,
// its offered articles with it, the list on the copy's label.
TEST_F(BrowseTralon, ALoyaltyProgrammeIsCopiedWithItsOfferedArticles) {
  auto programme = [](int16_t numero, const char* libelle, double seuil) {
    CFidelite programmes;
    programmes.InitBuffer();
    auto* r = static_cast<uint8_t*>(programmes.GetBuffer());
    RecordPut<int16_t>(r, CFidelite::kCodeFidelite, numero);
    std::strcpy(reinterpret_cast<char*>(r) + CFidelite::kLibelle, libelle);
    RecordPut<double>(r, CFidelite::kSeuil, seuil);
    RecordPut<int32_t>(r, CFidelite::kTypeGain, 2);
    return programmes.Insert();
  };
  auto offert = [](int16_t numero, const char* code) {
    CArticleOffertFidelite offerts;
    offerts.InitBuffer();
    auto* r = static_cast<uint8_t*>(offerts.GetBuffer());
    RecordPut<int16_t>(r, CArticleOffertFidelite::kProgramme, numero);
    std::strcpy(reinterpret_cast<char*>(r) + 2, code);
    return offerts.Insert();
  };
  auto offerts = [](int16_t numero) {
    CArticleOffertFidelite table;
    table.SetRangeFidelite(numero);
    std::vector<std::string> codes;
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext())
      codes.emplace_back(static_cast<const char*>(table.GetBuffer()) + 2);
    return codes;
  };
  const long original = programme(3, "Cadeaux", 150);
  ASSERT_GE(original, 0);
  ASSERT_GE(offert(3, "A1"), 0);
  ASSERT_GE(offert(3, "A2"), 0);
  ASSERT_GE(programme(1, "Points", 10), 0);
  CBrowseViewTralon::SetCodeDialogRunner([](CSaisirCodeDlg&) {
    ADD_FAILURE() << "no code is asked";
    return 0;
  });
  CBrowseViewTralon* list = Open(CFidelite::kTableId);
  ASSERT_TRUE(list);
  const size_t windows = m_area.subWindowList().size();
  Select(list, {original});
  list->Duplicate();
  CFidelite programmes;
  const int16_t copie = 4;
  const long copy = programmes.GetEqual(0, &copie, sizeof copie);
  ASSERT_GE(copy, 0);
  const auto* r = static_cast<const uint8_t*>(programmes.GetBuffer());
  EXPECT_STREQ(reinterpret_cast<const char*>(r) + CFidelite::kLibelle, "Cadeaux");
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, CFidelite::kSeuil), 150);
  EXPECT_EQ(RecordGet<int32_t>(r, CFidelite::kTypeGain), 2);
  EXPECT_EQ(offerts(4), (std::vector<std::string>{"A1", "A2"}));
  EXPECT_EQ(offerts(3), (std::vector<std::string>{"A1", "A2"}));
  EXPECT_EQ(list->GetMethod()->GetSortFieldId(), dict::Fidelite::Libelle.id);
  ASSERT_TRUE(list->findChild<EEditVariable*>());
  EXPECT_EQ(list->findChild<EEditVariable*>()->GetValue().toString(), QStringLiteral("Cadeaux"));
  EXPECT_EQ(m_area.subWindowList().size(), windows + 1);
  EXPECT_EQ(list->GetTable()->GetCurrent(), copy);

  // A programme with the highest number there is cannot be copied: nothing
  // is written, no window opens.
  const long last = programme(32767, "Dernier", 5);
  ASSERT_GE(last, 0);
  ASSERT_GE(offert(32767, "A9"), 0);
  const long count = programmes.GetNbTotalDatas(true);
  list->findChild<EEditVariable*>()->SetValue(QString());
  list->GetMethod()->SetSearchKeyRange();
  list->OnGridRefresh();
  Select(list, {last});
  list->Duplicate();
  EXPECT_EQ(MessageIds({28905}), std::vector<unsigned>{28905});
  EXPECT_EQ(programmes.GetNbTotalDatas(true), count);
  CArticleOffertFidelite tous;
  EXPECT_EQ(tous.GetNbTotalDatas(true), 5);
  EXPECT_EQ(m_area.subWindowList().size(), windows + 1);
}

// --- the commands of the tables --------------------------------------------------------------

TEST_F(BrowseTralon, AStatusGoesOnEverySelectedCustomerInOneGo) {
  CStatut statuts;
  statuts.InitBuffer();
  RecordPut<int16_t>(static_cast<uint8_t*>(statuts.GetBuffer()), CStatut::kCodeStatut, 7);
  std::strcpy(static_cast<char*>(statuts.GetBuffer()) + CStatut::kLibelle, "Sept");
  ASSERT_GE(statuts.Insert(), 0);
  const long a = AddClient("SA"), b = AddClient("SB"), gone = AddClient("SG");
  CBrowseViewTralon* list = Open(CClient::kTableId);
  ASSERT_TRUE(list);
  // Without the right of command 1031: nothing changes.
  const int16_t initial = Status(a);
  ASSERT_NE(initial, 7);
  EWistral::SetCurrentUser("U", {5580}, false);
  Select(list, {a, b});
  EXPECT_FALSE(list->SetCustomerStatus(7));
  EXPECT_EQ(Status(a), initial);
  // One of them deleted meanwhile: the other ones change.
  Select(list, {a, b, gone});
  ASSERT_TRUE(GDataTable(static_cast<int>(CClient::kTableId)).DeleteOne(gone));
  EWistral::SetCurrentUser("U", {1031}, false);
  list->OnGridCommand(1031);
  EXPECT_EQ(Status(a), 7);
  EXPECT_EQ(Status(b), 7);
  // A status the table does not hold changes nothing.
  EWistral::SetCurrentUser("ADMIN", {}, true);
  Select(list, {a});
  EXPECT_FALSE(list->SetCustomerStatus(53));
  EXPECT_EQ(Status(a), 7);
  // A customer held elsewhere: none of them changes.
  OtherStation other(m_dossier.Folder(), [b] {
    static CClient* held = new CClient;
    return held->RePos(b, true) == b && held->Lock(b, false) >= 0;
  });
  ASSERT_TRUE(other.IsReady());
  Select(list, {a, b});
  EXPECT_FALSE(list->SetCustomerStatus(1));
  EXPECT_EQ(Status(a), 7);
  EXPECT_EQ(Status(b), 7);
}

TEST_F(BrowseTralon, ThePurgeDeletesOnlyTheSelectedHistory) {
  GDataTable history(static_cast<int>(kHisto));
  std::vector<long> entries;
  for (int32_t number : {1, 2, 3}) {
    history.InitBuffer();
    RecordPut<int32_t>(static_cast<uint8_t*>(history.GetBuffer()), 0, number);
    RecordPut<EDate>(static_cast<uint8_t*>(history.GetBuffer()), dict::HistoTransfertsCompta::DateRun.offset,
                     EDate(2026, 3, number));
    entries.push_back(history.Insert());
    ASSERT_GE(entries.back(), 0);
  }
  CBrowseViewTralon* list = Open(kHisto);
  ASSERT_TRUE(list);
  // Without the right, or answered No: nothing goes.
  EWistral::SetCurrentUser("U", {}, false);
  EXPECT_FALSE(list->PurgeTransferHistory({entries[1]}));
  EWistral::SetCurrentUser("U", {20828}, false);
  EXPECT_FALSE(list->PurgeTransferHistory({entries[1]})) << "No is the default";
  EXPECT_FALSE(list->PurgeTransferHistory({})) << "nothing selected";
  for (long entry : entries) EXPECT_TRUE(Exists(kHisto, entry));
  // Yes: the selected entries go, the others stay.
  m_dossier.Messages().QueueAnswer(EAppServices::kTaskButtonYes);
  EXPECT_TRUE(list->PurgeTransferHistory({entries[1]}));
  EXPECT_TRUE(Exists(kHisto, entries[0]));
  EXPECT_FALSE(Exists(kHisto, entries[1]));
  EXPECT_TRUE(Exists(kHisto, entries[2]));
  EXPECT_FALSE(list->GetTable()->IsInTransaction());
}

TEST_F(BrowseTralon, RemovingAllShortcutsKeepsTheCommandsWithoutKeys) {
  CRaccourcis shortcuts;
  ASSERT_TRUE(shortcuts.SetRaccourciAction(5, 0x0241));
  ASSERT_TRUE(shortcuts.SetRaccourciArticle(0x0242, "ART1"));
  CBrowseViewTralon* list = Open(CRaccourcis::kTableId);
  ASSERT_TRUE(list);
  Select(list, {Rows(list).front()});
  auto count = [] {
    int articles = 0, keys = 0, all = 0;
    CRaccourcis walk;
    for (long p = walk.GetFirst(2); p >= 0; p = walk.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(walk.GetBuffer());
      ++all;
      articles += r[CRaccourcis::kType] == 0;
      keys += RecordGet<int32_t>(r, CRaccourcis::kCodeCle) != 0;
    }
    return std::vector<int>{all, articles, keys};
  };
  const std::vector<int> before = count();
  ASSERT_EQ(before[1], 1);
  EXPECT_FALSE(list->RemoveAllShortcuts()) << "answered No";
  EXPECT_EQ(count(), before);
  m_dossier.Messages().QueueAnswer(EAppServices::kTaskButtonYes);
  EXPECT_TRUE(list->RemoveAllShortcuts());
  const std::vector<int> after = count();
  EXPECT_EQ(after[0], before[0] - 1);
  EXPECT_EQ(after[1], 0);
  EXPECT_EQ(after[2], 0);
}

TEST(BrowseTralonUrls, MailAndWebAddressesAreBuiltWithoutInjectedParts) {
  struct Case {
    const char* address;
    bool web;
    const char* url;  // empty: refused
  };
  const Case cases[] = {
      {"jean@exemple.fr", false, "mailto:jean@exemple.fr"},
      {" jean@exemple.fr ", false, "mailto:jean@exemple.fr"},
      {"jean@exemple.fr?bcc=x@y.fr", false, ""},
      {"jean@exemple.fr&x", false, ""},
      {"jean@exemple.fr\r\nBcc: x", false, ""},
      {"", false, ""},
      {"www.exemple.fr", true, "http://www.exemple.fr"},
      {"https://www.exemple.fr/a", true, "https://www.exemple.fr/a"},
      {"www.exemple.fr/?a=1&b=2", true, ""},
      {"www.exemple.fr\n", true, "http://www.exemple.fr"},
      {"www.exe\nmple.fr", true, ""},
  };
  for (const Case& c : cases) {
    const QUrl url = c.web ? CBrowseViewTralon::WebUrl(Chaine(c.address)) : CBrowseViewTralon::MailToUrl(Chaine(c.address));
    EXPECT_EQ(url.toString().toStdString(), std::string(c.url)) << c.address;
  }
}

TEST_F(BrowseTralon, EmailOfAContactOpensItsAddress) {
  CContacts contacts;
  ASSERT_GE(AddClient("CM"), 0);
  ASSERT_GE(PartiesDossier::AddContact(contacts, "CM", "Martin", true), 0);
  std::strcpy(static_cast<char*>(contacts.GetBuffer()) + dict::Contacts::AdresseMail.offset, "martin@exemple.fr");
  ASSERT_GE(contacts.Update(), 0);
  CBrowseViewTralon* list = Open(CClient::kTableId);
  ASSERT_TRUE(list);
  std::vector<QUrl> opened;
  CBrowseViewTralon::SetUrlOpener([&opened](const QUrl& url) { opened.push_back(url); });
  Select(list, {Rows(list).back()});
  CClient clients;
  const long customer = clients.GetEqual(0, "CM", 2);
  Select(list, {customer});
  list->OnGridCommand(6274);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].toString(), QStringLiteral("mailto:martin@exemple.fr"));
}

// A list reads rows ahead for their positions only: an article's computed
// fields are left out then, unless its filter reads them.
TEST_F(BrowseTralon, RowsReadAheadStillFilterOnComputedFields) {
  CArticle articles;
  for (const char* code : {"AR1", "AR2", "AR3"}) {
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(r) + CArticle::kCodeArt, code);
    RecordPut<int16_t>(r, CArticle::kStatut, code[2] == '2' ? CArticle::statutSommeil : CArticle::statutActif);
    ASSERT_GE(articles.Insert(), 0);
  }
  auto walk = [](CArticle& table) {
    int n = 0;
    table.SetPositionsOnly(true);
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) ++n;
    table.SetPositionsOnly(false);
    return n;
  };
  CArticle all, active;
  EXPECT_EQ(walk(all), 3);
  active.SetFilter(nullptr, CArticle::filtreActif);
  EXPECT_EQ(walk(active), 2) << "the active flag is computed";
}

}  // namespace browse_tralon_test

namespace browse_tralon_test {
namespace {

// An article of kind `genre` (1 composed), managed in stock unless told.
long AddArticleGenre(const char* code, uint8_t genre, bool horsStock = false) {
  CArticle articles;
  articles.InitBuffer();
  auto* a = static_cast<uint8_t*>(articles.GetBuffer());
  RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, code);
  a[CArticle::kTypeArt] = genre;
  a[CArticle::kHorsStock] = horsStock ? 1 : 0;
  RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
  return articles.Insert();
}

// The assembly of the article list: enabled while the first selected
// article is a composed article managed in stock, handed the selection.
TEST_F(BrowseTralon, TheAssemblyTakesTheSelectionWhenItsFirstArticleIsComposed) {
  const long compose = AddArticleGenre("K", 1), simple = AddArticleGenre("S", 0),
             horsStock = AddArticleGenre("KH", 1, true);
  ASSERT_GE(horsStock, 0);
  CBrowseViewTralon* articles = Open(CArticle::kTableId);
  ASSERT_TRUE(articles);
  WaitRows(articles, 3);
  Select(articles, {compose, simple});
  EXPECT_FALSE(articles->IsCommandEnabled(CBrowseViewTralon::cmdAssemblage)) << "no application";
  std::vector<std::vector<int32_t>> ran;
  CBrowseViewTralon::SetAssemblage([&ran](const std::vector<int32_t>& positions, QWidget*) { ran.push_back(positions); });
  EXPECT_TRUE(articles->IsCommandEnabled(CBrowseViewTralon::cmdAssemblage));
  articles->OnGridCommand(CBrowseViewTralon::cmdAssemblage);
  for (const std::vector<long>& selection : {std::vector<long>{simple, compose}, std::vector<long>{horsStock}}) {
    Select(articles, selection);
    EXPECT_FALSE(articles->IsCommandEnabled(CBrowseViewTralon::cmdAssemblage)) << selection.front();
    articles->OnGridCommand(CBrowseViewTralon::cmdAssemblage);
  }
  CBrowseViewTralon::SetAssemblage(nullptr);
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0], (std::vector<int32_t>{static_cast<int32_t>(compose), static_cast<int32_t>(simple)}));
}

}  // namespace
}  // namespace browse_tralon_test
