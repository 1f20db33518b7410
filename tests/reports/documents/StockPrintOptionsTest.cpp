// The print options of stock documents: the dialog the document printing
// opens for them, its enable rules and what it writes into the print's
// settings, and the lines of a stock document played in the order and with
// the sub-totals chosen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/Famille.h"
#include "dict/Piece.h"
#include "framework/qt/QtText.h"
#include "reports/documents/CPrintPiecesMvt.h"
#include "reports/documents/PrintDocuments.h"
#include "reports/documents/SPrintPiece.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/reports/ReportBench.h"

namespace stock_print_options_test {

using report_bench::Document;
using report_bench::Section;
using M = CPrintPiecesMvt;

const EDate kDate(2024, 5, 6);

class StockPrintOptions : public report_bench::DialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DialogTest::SetUp());
    m_dossier.AddDepot("2", "Annexe");
    m_dossier.Family("F1", "Fruits");
    m_dossier.Family("F2", "Pains");
    m_dossier.Location("R1", "Rayon 1");
    m_dossier.Location("R2", "Rayon 2");
    // Codes, families and locations in orders of their own.
    m_dossier.Article("A1", {{"CodeFam", "F2"}, {"CodeClassement", "R1"}, {"Designation", "Pain"}});
    m_dossier.Article("A2", {{"CodeFam", "F1"}, {"CodeClassement", "R2"}, {"Designation", "Cerise"}});
    m_dossier.Article("A3", {{"CodeFam", "F1"}, {"CodeClassement", "R1"}, {"Designation", "Abricot"}});
  }
  static QAbstractButton* Control(QWidget& dialog, int id) {
    auto* control = dialog.findChild<QAbstractButton*>(QStringLiteral("ctl%1").arg(id));
    EXPECT_TRUE(control) << id;
    return control;
  }
  static std::vector<uint8_t> Header(uint8_t type) {
    std::vector<uint8_t> header(CPiece::kTailleRecord, 0);
    header[CPiece::kTypePiece] = type;
    return header;
  }
};

TEST_F(StockPrintOptions, TheRadiosFollowTheSortBoxAndTheSubtotalsTheirChoice) {
  SPrintPiece settings;
  settings.m_header = Header(TypePiece::kEntreeStock);
  settings.SetModelFamily(DocumentFamilyName(TypePiece::kEntreeStock, false));
  settings.m_lineOrder = SPrintPiece::LineOrder{};
  // An earlier print grouped by depot: not this one.
  settings.m_lineOrder.byDepot = 1;
  M dialog(&settings, nullptr);
  Show(dialog);
  EXPECT_EQ(settings.m_lineOrder.byDepot, 0);
  EXPECT_FALSE(static_cast<QCheckBox*>(Control(dialog, M::IDC_BY_DEPOT))->isChecked());
  EXPECT_FALSE(Control(dialog, M::IDC_BY_DEPOT)->isVisibleTo(&dialog)) << "two depots";
  const int radios[] = {M::IDC_BY_ARTICLE, M::IDC_BY_FAMILY, M::IDC_BY_DESIGNATION, M::IDC_BY_LOCATION,
                        M::IDC_BY_BARCODE};
  EXPECT_TRUE(Control(dialog, M::IDC_BY_ARTICLE)->isChecked());
  for (int id : radios) EXPECT_FALSE(Control(dialog, id)->isEnabled()) << id;
  EXPECT_FALSE(Control(dialog, M::IDC_SUBTOTAL_FAMILY)->isEnabled());
  Control(dialog, M::IDC_APPLY_SORT)->click();
  EXPECT_EQ(settings.m_lineOrder.apply, 1);
  for (int id : radios) EXPECT_TRUE(Control(dialog, id)->isEnabled()) << id;
  // By family: its sub-total offered, not the location's.
  Control(dialog, M::IDC_BY_FAMILY)->click();
  EXPECT_TRUE(Control(dialog, M::IDC_SUBTOTAL_FAMILY)->isEnabled());
  EXPECT_FALSE(Control(dialog, M::IDC_SUBTOTAL_LOCATION)->isEnabled());
  Control(dialog, M::IDC_SUBTOTAL_FAMILY)->click();
  EXPECT_EQ(settings.m_lineOrder.subtotalFamily, 1);
  // Another choice clears the others; the family sub-total keeps its
  // setting, its box greyed.
  Control(dialog, M::IDC_BY_DESIGNATION)->click();
  const SPrintPiece::LineOrder& order = settings.m_lineOrder;
  EXPECT_EQ(std::vector<int>({order.byArticle, order.byFamily, order.byDesignation, order.byLocation, order.byBarcode}),
            std::vector<int>({0, 0, 1, 0, 0}));
  for (int id : radios) EXPECT_EQ(Control(dialog, id)->isChecked(), id == M::IDC_BY_DESIGNATION) << id;
  EXPECT_EQ(order.subtotalFamily, 1);
  EXPECT_FALSE(Control(dialog, M::IDC_SUBTOTAL_FAMILY)->isEnabled());
  Control(dialog, M::IDC_BY_LOCATION)->click();
  EXPECT_TRUE(Control(dialog, M::IDC_SUBTOTAL_LOCATION)->isEnabled());
  // The sort off: the radios greyed again, their choice kept.
  Control(dialog, M::IDC_APPLY_SORT)->click();
  EXPECT_EQ(order.apply, 0);
  for (int id : radios) EXPECT_FALSE(Control(dialog, id)->isEnabled()) << id;
  EXPECT_FALSE(Control(dialog, M::IDC_SUBTOTAL_LOCATION)->isEnabled());
  EXPECT_EQ(order.byLocation, 1);
  // Stock documents have no down-payment invoices.
  EXPECT_FALSE(dialog.IsDownPaymentGroupActive() &&
               dialog.findChild<QWidget*>(QStringLiteral("ctl25924"))->isVisibleTo(&dialog));

  // Three depots: the depot box offered, and it writes the setting.
  m_dossier.AddDepot("3", "Réserve");
  M three(&settings, nullptr);
  Show(three);
  ASSERT_TRUE(Control(three, M::IDC_BY_DEPOT)->isVisibleTo(&three));
  Control(three, M::IDC_BY_DEPOT)->click();
  EXPECT_EQ(settings.m_lineOrder.byDepot, 1);
}

TEST_F(StockPrintOptions, PrintingOpensTheStockDialogForStockTypesOnly) {
  struct Case {
    uint8_t type;
    bool stock;
  } cases[] = {{TypePiece::kInventaire, true},          {TypePiece::kEntreeStock, true},
               {TypePiece::kSortieStock, true},         {TypePiece::kOrdreFabrication, true},
               {TypePiece::kTransfertDepots, true},     {TypePiece::kFacture, false},
               {TypePiece::kCommandeFournisseur, false}};
  for (const Case& c : cases) {
    bool stock = false, shown = false;
    OnNextModal([&](QWidget* dialog) {
      shown = true;
      stock = dynamic_cast<CPrintPiecesMvt*>(dialog) != nullptr;
      dialog->findChild<QPushButton*>(QStringLiteral("ctl2"))->click();
    });
    const std::vector<uint8_t> header = Header(c.type);
    EXPECT_EQ(PrintDocuments(nullptr, header.data(), nullptr, nullptr, kPrintModeDialog), 0);
    EXPECT_TRUE(shown) << int(c.type);
    EXPECT_EQ(stock, c.stock) << int(c.type);
  }
}

TEST_F(StockPrintOptions, TheLinesPlayInTheOrderChosenWithTheirSubtotals) {
  // The family F1 totals its quantities, F2 not.
  {
    EDataTable families(dict::Famille::kTableId, nullptr);
    char code[9] = "F1";
    const long family = families.GetEqual(0, code, sizeof code);
    ASSERT_GE(family, 0);
    report_bench::Put(report_bench::Table("Famille"), static_cast<uint8_t*>(families.GetBuffer()), {{"QteTotalFam", 1}});
    ASSERT_GE(families.Update(family), 0);
  }
  const Document entry = m_dossier.AddDocument(TypePiece::kEntreeStock, "EN", 1, kDate, "");
  m_dossier.Line(entry, "A1", 5, {{"Designation", "Pain"}});
  m_dossier.Line(entry, "A2", 3, {{"CodeDepot", "2"}, {"Designation", "Cerise"}});
  m_dossier.Line(entry, "A3", 2, {{"Designation", "Abricot"}});
  CPiece pieces;
  const long position = pieces.GetPiece(TypePiece::kEntreeStock, "EN", 1);
  ASSERT_GE(position, 0);
  using O = SPrintPiece::LineOrder;
  struct Case {
    const char* name;
    O order;
    std::string stream;
  } cases[] = {
      {"as entered", O{}, "1 A1 5 | 1 A2 3 | 1 A3 2 | 10"},
      {"by code, no sub-total", O{1, 1, 0, 0, 0, 0, 1, 0, 0}, "1 A1 5 | 1 A2 3 | 1 A3 2"},
      {"by family with its sub-totals", O{1, 0, 1, 0, 0, 0, 1, 0, 0},
       "1 A2 3 | 1 A3 2 | 4 Sous-total F1 Fruits 5 | 1 A1 5 | 4 Sous-total F2 Pains 0"},
      {"by designation", O{1, 0, 0, 1, 0, 0, 0, 0, 0}, "1 A3 2 | 1 A2 3 | 1 A1 5"},
      {"by location with its sub-totals", O{1, 0, 0, 0, 1, 0, 0, 1, 0},
       "1 A1 5 | 1 A3 2 | 4 Sous-total R1 Rayon 1 7 | 1 A2 3 | 4 Sous-total R2 Rayon 2 3"},
      {"by depot", O{0, 1, 0, 0, 0, 0, 0, 0, 1}, "18 1 | 1 A1 5 | 1 A3 2 | 18 2 | 1 A2 3"},
  };
  for (const Case& c : cases) {
    report_bench::Run run("Pieces de stock!Entrées", {{1, {"Ligne.CodeArticle", "Ligne.Quantite"}},
                                                        {4, {"Ligne.Designation", "Ligne.Quantite"}},
                                                        {10, {}},
                                                        {18, {"Depot.Code"}}});
    auto* provider = new SPrintPiece;
    provider->m_tableId = CPiece::kTableId;
    provider->m_position = position;
    provider->m_lineOrder = c.order;
    run.Play(provider, PrintDocumentCallback);
    EXPECT_EQ(run.Text(), c.stream) << c.name;
  }
}

}  // namespace stock_print_options_test
