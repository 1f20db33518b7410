// The line search offscreen, on lines stored in a test dossier: the menus
// and their tabs, the one window, the key ranges of each group, the kinds
// listed, the column exchange, the rights to open a document and the
// printed lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "ui/browse/CLigSearchPanel.h"
#include "management/recordviews/COuvrirPiece.h"
#include "management/editor/CPrintRechercheLignes.h"
#include "management/editor/CRechercheLigPiecesDocTemplate.h"
#include "management/editor/CRechercheLigPiecesMDIChildWnd.h"
#include "management/editor/CRechercheLigPiecesView.h"
#include "reports/framework/SPrintOption.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/browse/CBrowseGridLignesMethod.h"
#include "ui/controls/CSortIndexBuild.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridData.h"
#include "ui/views/ETabCtrl.h"

namespace {

namespace L = dict::Ligne;
namespace P = dict::Piece;
using M = CBrowseGridLignesMethod;

struct Opened {
  uint8_t type;
  std::string prefix;
  int32_t number;
  bool stock;
  bool operator==(const Opened&) const = default;
};

class LineSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
    EWistral::ResetCurrentUser();
    m_area.resize(1000, 700);
    m_area.show();
    COuvrirPiece::Set([this](uint8_t type, const Chaine& prefix, int32_t number, bool stock) {
      m_opened.push_back({type, prefix.GetString(), number, stock});
    });
  }
  void TearDown() override {
    if (m_template.GetFrame()) m_template.GetFrame()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    COuvrirPiece::Set({});
    EWistral::ResetCurrentUser();
  }

  static void AddDocument(uint8_t type, const char* prefix, int32_t number) {
    GDataTable pieces(P::kTableId);
    pieces.InitBuffer();
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    r[P::TypePiece.offset] = type;
    RecordPutText(r, P::PrefixePiece.offset, 4, prefix);
    RecordPut<int32_t>(r, P::NumeroPiece.offset, number);
    ASSERT_GE(pieces.Insert(), 0);
  }
  // A line of the document (type, prefix, number), written with its
  // document unless `orphan`.
  static long AddLine(uint8_t type, const char* prefix, int32_t number, double position, uint8_t kind,
                      const char* article, const EDate& date = EDate(2026, 3, 10), bool orphan = false) {
    GDataTable lines(L::kTableId);
    lines.InitBuffer();
    auto* r = static_cast<uint8_t*>(lines.GetBuffer());
    r[L::TypePiece.offset] = type;
    RecordPutText(r, L::Prefixe.offset, L::Prefixe.width, prefix);
    RecordPut<int32_t>(r, L::NumPiece.offset, number);
    RecordPut<double>(r, L::Position.offset, position);
    r[L::TypeLigne.offset] = kind;
    RecordPutText(r, L::CodeArticle.offset, L::CodeArticle.width, article);
    RecordPutText(r, L::Designation.offset, L::Designation.width, article);
    RecordPut<EDate>(r, L::DatePiece.offset, date);
    RecordPut<double>(r, L::Quantite.offset, position);
    const long at = lines.Insert();
    if (!orphan) {
      GDataTable pieces(P::kTableId);
      uint8_t key[9] = {type};
      std::memcpy(key + 1, prefix, std::min<size_t>(std::strlen(prefix), 3));
      std::memcpy(key + 5, &number, 4);
      if (pieces.GetEqual(0, key, 9) < 0) AddDocument(type, prefix, number);
    }
    return at;
  }

  CRechercheLigPiecesView* Open(int command) {
    CRechercheLigPiecesMDIChildWnd* frame = m_template.RunCommand(command);
    return frame ? frame->GetView() : nullptr;
  }
  // The rows: "prefix number article".
  static std::vector<std::string> Rows(CRechercheLigPiecesView* view) {
    std::vector<std::string> rows;
    CGridData* data = view->GetData();
    COpenLigne& lines = view->GetLignes();
    for (int row = 0; row < data->rowCount(); ++row) {
      if (lines.RePos(data->GetRowPosition(row), true) < 0) continue;
      const auto* r = static_cast<const uint8_t*>(lines.GetBuffer());
      rows.push_back(std::string(reinterpret_cast<const char*>(r + L::Prefixe.offset)) + " " +
                     std::to_string(RecordGet<int32_t>(r, L::NumPiece.offset)) + " " +
                     reinterpret_cast<const char*>(r + L::CodeArticle.offset));
    }
    return rows;
  }
  // Waits for an index built off the window's thread.
  static void WaitForIndex(CRechercheLigPiecesView* view) {
    const CSortIndexBuild* builder = view->GetMethod()->GetIndexBuilder();
    for (int i = 0; i < 500 && builder && builder->IsBuilding(); ++i) {
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
    QCoreApplication::processEvents();
  }
  static void Expand(CRechercheLigPiecesView* view, int group) {
    view->GetPanel()->ExpandOnlyGroup(group);
  }
  static void Select(CRechercheLigPiecesView* view, std::vector<int> rows) {
    CGridCtrl* grid = view->GetGrid();
    grid->clearSelection();
    for (int row : rows)
      grid->selectionModel()->select(view->GetData()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  int Messages(unsigned id) {
    Chaine text;
    text.LoadString(id);
    int n = 0;
    for (const ERecordedMessage& m : m_dossier.Messages().Messages())
      if (m.instruction == text || m.content == text) ++n;
    return n;
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  PartiesDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  QMdiArea m_area;
  CRechercheLigPiecesDocTemplate m_template{&m_area};
  std::vector<Opened> m_opened;
};

// The sales menu opens on the invoices unless a type was set, the purchase
// menu on the supplier invoices, the stock menu on the inventories; asked
// again, the one window comes forward on the tab asked for, and the type
// set by a list serves once.
TEST_F(LineSearch, MenusOpenTheirTabAndASecondCallReusesTheWindow) {
  CRechercheLigPiecesView* view = Open(20392);
  ASSERT_NE(view, nullptr);
  const auto tabType = [&] { return view->GetTabs()->tabData(view->GetTabs()->currentIndex()).toInt(); };
  EXPECT_EQ(view->GetDocumentType(), 23);
  EXPECT_EQ(tabType(), 23);
  ASSERT_EQ(view->GetTabs()->count(), 13);
  const std::vector<int> order = {10, 11, 12, 9, 13, 25, 26, 27, 20, 21, 22, 23, 24};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(view->GetTabs()->tabData(i).toInt(), order[static_cast<size_t>(i)]);

  for (auto [command, type] : {std::pair{20393, 12}, std::pair{20394, 9}, std::pair{20392, 23}}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Open(command), view);
    EXPECT_EQ(view->GetDocumentType(), type);
    EXPECT_EQ(tabType(), type);
  }
  m_template.SetInitialType(21);
  EXPECT_EQ(Open(20392), view);
  EXPECT_EQ(view->GetDocumentType(), 21);
  EXPECT_EQ(m_template.GetInitialType(), 0);
  EXPECT_EQ(m_area.subWindowList().size(), 1);
  EXPECT_EQ(Open(5581), nullptr) << "not a line-search command";
}

// Only article lines and the two other kinds that carry an article are
// listed, of the tab's type alone; the first screen is one step of rows,
// however many lines the type has.
TEST_F(LineSearch, ListsKindsOneFourAndFiveOfTheTypeOnePageAtATime) {
  int position = 1;
  for (uint8_t kind : {1, 2, 3, 4, 5}) AddLine(23, "FA", 1, position++, kind, ("K" + std::to_string(kind)).c_str());
  AddLine(22, "BL", 1, 1, 1, "BL1");
  CRechercheLigPiecesView* view = Open(20392);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetPanel()->GetExpandedGroup(), CSearchPanel::kGroupeNumero);
  EXPECT_EQ(Rows(view), (std::vector<std::string>{"FA 1 K1", "FA 1 K4", "FA 1 K5"}));
  for (uint8_t kind : {1, 2, 3, 4, 5}) EXPECT_EQ(COpenLigne::IsListedKind(kind), kind == 1 || kind == 4 || kind == 5);

  for (int n = 0; n < 120; ++n) AddLine(23, "FA", 2, n + 1, 1, "ART");
  view->RunSearch(true, true, false);
  EXPECT_EQ(view->GetData()->rowCount(), CGridData::kStep) << "a reload reads one step";
  EXPECT_FALSE(view->GetData()->IsEndReached());
  view->OnCommand(CRechercheLigPiecesView::ID_DERNIER);
  EXPECT_LT(view->GetData()->rowCount(), 123) << "the last line without reading every line";
  EXPECT_EQ(Rows(view).back(), "FA 2 ART");
}

// The groups' key ranges: the number from which (ascending) or up to which
// (descending) the lines go, every line of the type without a number, the
// codes that begin with the letters typed, the lines of the period, the
// till's own documents in the register program, and a numeric key left
// open by an empty search box.
TEST_F(LineSearch, EachGroupBoundsItsIndex) {
  AddLine(23, "FA", 1, 1, 1, "ABC");
  AddLine(23, "FA", 5, 1, 1, "ABD", EDate(2026, 4, 2));
  AddLine(23, "FA", 9, 1, 1, "XYZ", EDate(2026, 5, 1));
  AddLine(23, "T1", 3, 1, 1, "ABE");
  AddLine(22, "FA", 5, 1, 1, "ABF");
  CRechercheLigPiecesView* view = Open(20392);
  ASSERT_NE(view, nullptr);
  M* method = view->GetMethod();
  const auto search = [&](int group) {
    Expand(view, group);
    view->RunSearch(true, true, false);
    WaitForIndex(view);
    return Rows(view);
  };
  using V = std::vector<std::string>;
  method->SetDocument("FA", 5);
  EXPECT_EQ(search(CSearchPanel::kGroupeNumero), (V{"FA 5 ABD", "FA 9 XYZ"}));
  view->GetLignes().SetOrder(false);
  EXPECT_EQ(search(CSearchPanel::kGroupeNumero), (V{"FA 5 ABD", "FA 1 ABC"}));
  view->GetLignes().SetOrder(true);
  method->SetDocument("", 0);
  EXPECT_EQ(search(CSearchPanel::kGroupeNumero), (V{"FA 1 ABC", "FA 5 ABD", "FA 9 XYZ", "T1 3 ABE"}));

  // The article code typed in the pane, through the pane's message.
  view->GetPanel()->GetArticle()->setText(QStringLiteral("AB"));
  SendWindowMessage(view->GetPanel(), CSearchPanel::WM_VALUE_MODIFIED, CLigSearchPanel::IDC_ARTICLE);
  EXPECT_EQ(method->GetArticle(), Chaine("AB"));
  EXPECT_EQ(search(CLigSearchPanel::kGroupeArticle), (V{"FA 1 ABC", "FA 5 ABD", "T1 3 ABE"}));

  method->SetPeriod(EDate(2026, 4, 1), EDate(2026, 4, 30));
  EXPECT_EQ(search(CSearchPanel::kGroupeDate), (V{"FA 5 ABD"}));

  // The register: the till's documents whatever prefix was typed.
  method->SetTillPrefix("T1");
  method->SetDocument("FA", 0);
  EXPECT_EQ(search(CSearchPanel::kGroupeNumero), (V{"T1 3 ABE"}));
  method->SetTillPrefix("");

  // Another sort whose search box is empty: the whole type (the search
  // box's numeric key left open); no order of the groups' fields offered.
  method->SetDocument("FA", 0);
  CTriVariableCombo* sorts = view->GetPanel()->GetSortCombo();
  ASSERT_GT(sorts->count(), 0);
  for (int i = 0; i < sorts->count(); ++i) {
    const EIxIndex* index = sorts->GetIndex(i);
    ASSERT_GT(index->Count(), 1);
    EXPECT_EQ(index->GetField(0), M::kChampType);
    for (uint32_t field : {M::kChampPrefixe, M::kChampNumero, M::kChampArticle, M::kChampDate})
      EXPECT_NE(index->GetField(1), field) << sorts->itemText(i).toStdString();
  }
  const int quantity = sorts->findText(u"Quantité"_qs);
  ASSERT_GE(quantity, 0);
  sorts->setCurrentIndex(quantity);
  EXPECT_EQ(search(CSearchPanel::kGroupeAutre).size(), 4u);
}

// A column dragged from position 1 to position 4 is saved as the grid shows
// it: entry 2 goes to entry 5 with its links, entries 3 to 5 move up one;
// the longer chain of the entry replaced goes.
TEST_F(LineSearch, ColumnDragMovesTheStoredEntryWithItsLinksAsTheGridShows) {
  CRechercheLigPiecesView* view = Open(20392);
  ASSERT_NE(view, nullptr);
  CGridLayout& layout = view->GetGridLayout();
  ASSERT_FALSE(layout.GetKeyName().IsEmpty());
  const std::vector<uint32_t> twoLinks = {300, 301}, none;
  for (int n = 1; n <= 6; ++n) layout.WriteColumn(n, 100 + n, 10 * n, 0, &none);
  layout.WriteColumn(2, 102, 20, 7, &twoLinks);
  layout.SetColumnCount(6);
  std::vector<uint32_t> stored;
  layout.ReadLinks(2, stored, 2);
  ASSERT_EQ(stored.size(), 2u);
  view->OnGridMessage(CGridCtrl::msgColumnMoved, 1, 4);
  const auto entry = [&](int n) {
    uint32_t field = 0, third = 0;
    int width = 0, links = 0;
    EXPECT_TRUE(layout.ReadColumn(n, field, third, width, links));
    std::vector<uint32_t> chain;
    layout.ReadLinks(n, chain, links);
    return std::make_tuple(field, third, width, chain);
  };
  EXPECT_EQ(entry(2), std::make_tuple(103u, 0u, 30, std::vector<uint32_t>{}));
  EXPECT_EQ(entry(3), std::make_tuple(104u, 0u, 40, std::vector<uint32_t>{}));
  EXPECT_EQ(entry(4), std::make_tuple(105u, 0u, 50, std::vector<uint32_t>{}));
  EXPECT_EQ(entry(5), std::make_tuple(102u, 7u, 20, stored));
  for (int n : {1, 6}) EXPECT_EQ(std::get<0>(entry(n)), 100u + n);
  // An entry not stored: nothing moves.
  view->OnGridMessage(CGridCtrl::msgColumnMoved, 1, 30);
  EXPECT_EQ(std::get<0>(entry(2)), 103u);
}

// Opening the document of a line asks the right of its type (the register
// ticket that of the sales documents); a refusal opens nothing; a line
// whose document is gone opens nothing either; "Modifier" stays disabled on
// the down-payment invoices and printing on an empty list.
TEST_F(LineSearch, OpeningALineAsksTheRightOfItsType) {
  struct Case {
    uint8_t type;
    int right;
    bool stock;
  } cases[] = {{10, 170, false}, {12, 170, false}, {20, 169, false}, {24, 169, false}, {13, 171, true}, {9, 171, true}};
  for (const Case& c : cases) AddLine(c.type, "P", c.type, 1, 1, "ART");
  AddLine(23, "Z", 77, 1, 1, "ART", EDate(2026, 3, 10), true);
  CRechercheLigPiecesView* view = Open(20392);
  ASSERT_NE(view, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    ASSERT_TRUE(view->SelectType(c.type));
    ASSERT_EQ(view->GetData()->rowCount(), 1);
    Select(view, {0});
    m_opened.clear();
    m_dossier.Messages().Clear();
    EWistral::SetCurrentUser("U", {});
    EXPECT_FALSE(view->OpenDocument());
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(Messages(CRechercheLigPiecesView::kMsgDroit), 1);
    EWistral::SetCurrentUser("U", {c.right});
    EXPECT_TRUE(view->OpenDocument());
    EXPECT_EQ(m_opened, (std::vector<Opened>{{c.type, "P", c.type, c.stock}}));
    EWistral::ResetCurrentUser();
  }
  // The document of the line no longer exists.
  ASSERT_TRUE(view->SelectType(23));
  Select(view, {0});
  m_opened.clear();
  m_dossier.Messages().Clear();
  EXPECT_FALSE(view->OpenDocument());
  EXPECT_TRUE(m_opened.empty());
  EXPECT_TRUE(m_dossier.Messages().Messages().empty());

  ASSERT_TRUE(view->SelectType(24));
  EXPECT_TRUE(view->IsCommandEnabled(CRechercheLigPiecesView::ID_MODIFIER));
  EXPECT_FALSE(view->IsCommandEnabled(CRechercheLigPiecesView::ID_SUPPRIMER)) << "no deletion of tickets";
  ASSERT_TRUE(view->SelectType(21));
  EXPECT_EQ(view->GetData()->rowCount(), 0);
  EXPECT_FALSE(view->IsCommandEnabled(CRechercheLigPiecesView::ID_IMPRIMER));
  EXPECT_TRUE(view->IsCommandChecked(CRechercheLigPiecesView::ID_RECHERCHE));
  EXPECT_FALSE(view->IsCommandEnabled(CRechercheLigPiecesView::ID_NOUVEAU_FILTRE, true));
  EXPECT_FALSE(view->IsCommandEnabled(CRechercheLigPiecesView::ID_SUIVANT, true));

  // The down-payment invoices, asked for by their list.
  m_template.GetFrame()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m_template.SetInitialType(TypePiece::kFactureAcompte);
  view = Open(20392);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetDocumentType(), TypePiece::kFactureAcompte);
  EXPECT_FALSE(view->IsCommandEnabled(CRechercheLigPiecesView::ID_MODIFIER));
}

class LineSearchPrint : public LineSearch {
 protected:
  void SetUp() override {
    LineSearch::SetUp();
    QDir().mkpath(m_dir.filePath(QStringLiteral("Modeles")));
    QFile model(m_dir.filePath(QStringLiteral("Modeles/lignes.xml")));
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    model.write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model family=\"") +
                CPrintRechercheLignes::kFamille +
                "\" name=\"Lignes\" margin=\"10\">\n  <section number=\"0\" height=\"7\"><text x=\"0\" y=\"0\" "
                "w=\"190\" h=\"6\">Ligne {Ligne.Prefixe} {Ligne.NumPiece} {Ligne.CodeArticle}</text></section>\n"
                "</model>\n");
    model.close();
    m_library = std::make_unique<ObjLib>(FromQString(m_dir.path()), "FR");
    m_saved = SPrintOption::GetServices();
    SPrintOption::GetServices().modelLibrary = [this] { return m_library.get(); };
    SPrintOption::GetServices().createReport = [this](const Chaine& title, const ReportCallback& callback,
                                                      SPrintBase* provider, CompositeDoc* composite, int mode) {
      ++m_runs;
      return m_saved.createReport(title, callback, provider, composite, mode);
    };
    // "Fichier PDF" answered with a file of the test's folder.
    m_pdf = m_dir.filePath(QStringLiteral("lignes.pdf"));
    SPrintOption::GetServices().pdfFile = [this](const Chaine&, const Chaine&, QWidget*) { return FromQString(m_pdf); };
  }
  void TearDown() override {
    SPrintOption::GetServices() = m_saved;
    LineSearch::TearDown();
  }
  static Chaine Texte(unsigned id) {
    Chaine text;
    text.LoadString(id);
    return text;
  }
  // Prints with the dialog answered by `answer`; the PDF's text.
  QString Print(CRechercheLigPiecesView* view, const std::function<void(CPrintRechercheLignes*)>& answer) {
    QFile::remove(m_pdf);
    OnNextModal([answer](QWidget* modal) {
      auto* dialog = dynamic_cast<CPrintRechercheLignes*>(modal);
      ASSERT_NE(dialog, nullptr);
      answer(dialog);
    });
    view->Print();
    return QFile::exists(m_pdf) ? PdfText(m_pdf) : QString();
  }

  std::unique_ptr<ObjLib> m_library;
  SPrintOption::Services m_saved;
  QString m_pdf;
  int m_runs = 0;
};

// The print follows the search, not the rows loaded: one selected line
// leaves "Imprimer la sélection" unticked and disabled and prints every
// line of the range; several selected lines start it ticked and print them
// alone; an empty result prints an empty report; a cancel prints nothing.
TEST_F(LineSearchPrint, PrintsTheSearchOrTheSelection) {
  AddLine(23, "FA", 1, 1, 1, "ABC");
  AddLine(23, "FA", 2, 1, 1, "ABD");
  AddLine(23, "FA", 3, 1, 2, "TXT");
  AddLine(22, "BL", 1, 1, 1, "BLX");
  CRechercheLigPiecesView* view = Open(20392);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetData()->rowCount(), 2);

  Select(view, {1});
  bool ticked = true, enabled = true;
  QString text = Print(view, [&](CPrintRechercheLignes* dialog) {
    auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("ctl25284"));
    ticked = box && box->isChecked();
    enabled = box && box->isEnabled();
    dialog->OnPdf();
  });
  EXPECT_FALSE(ticked);
  EXPECT_FALSE(enabled);
  EXPECT_EQ(text, QStringLiteral("Ligne FA 1 ABC Ligne FA 2 ABD"));

  view->GetLignes().SetOrder(false);
  Select(view, {1, 0});
  text = Print(view, [&](CPrintRechercheLignes* dialog) {
    ticked = dialog->findChild<QCheckBox*>(QStringLiteral("ctl25284"))->isChecked();
    dialog->OnPdf();
  });
  EXPECT_TRUE(ticked);
  EXPECT_EQ(text, QStringLiteral("Ligne FA 2 ABD Ligne FA 1 ABC"));

  // A saved filter chosen in the pane narrows the list and the print, and
  // is kept for the next opening.
  view->GetLignes().SetOrder(true);
  int32_t abc = 0;
  ASSERT_TRUE(view->GetPanel()->GetFilterStorage()->SaveFilter(view->GetLignes().GetRubric()->GetName(), "Seul ABC",
                                                               "18658=ABC", abc));
  QComboBox* filters = view->GetPanel()->GetFilterCombo();
  view->GetPanel()->FillFilterCombo(filters, false);
  filters->setCurrentIndex(filters->findData(abc));
  EXPECT_EQ(view->GetFilterId(), abc);
  EXPECT_EQ(Rows(view), (std::vector<std::string>{"FA 1 ABC"}));
  EXPECT_EQ(ERegKey("FiltresLignes")["Filtre"].Get(Chaine()), Chaine("Seul ABC"));
  Select(view, {});
  text = Print(view, [](CPrintRechercheLignes* dialog) { dialog->OnPdf(); });
  EXPECT_EQ(text, QStringLiteral("Ligne FA 1 ABC"));
  filters->setCurrentIndex(0);
  EXPECT_EQ(view->GetData()->rowCount(), 2);

  // Cancelled: no run.
  const int runs = m_runs;
  EXPECT_TRUE(Print(view, [](CPrintRechercheLignes* dialog) { dialog->reject(); }).isEmpty());
  EXPECT_EQ(m_runs, runs);

  // Nothing found: an empty report, not an error.
  view->GetMethod()->SetDocument("ZZ", 0);
  view->RunSearch(true, true, false);
  ASSERT_EQ(view->GetData()->rowCount(), 0);
  Select(view, {});
  m_dossier.Messages().Clear();
  text = Print(view, [](CPrintRechercheLignes* dialog) { dialog->OnPdf(); });
  EXPECT_TRUE(QFile::exists(m_pdf));
  EXPECT_TRUE(text.isEmpty()) << text.toStdString();
  EXPECT_TRUE(m_dossier.Messages().Messages().empty());
}

}  // namespace
