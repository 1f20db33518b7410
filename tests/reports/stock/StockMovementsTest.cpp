#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include <QCheckBox>
#include <QCoreApplication>

#include "dict/ArtInventaire.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "reports/stock/SPrintMouvements.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/IProgressDlg.h"

namespace {

namespace L = dict::Ligne;

QByteArray Utf8(const char8_t* text) { return QByteArray(reinterpret_cast<const char*>(text)); }

const QByteArray kModel = Utf8(u8R"(<?xml version="1.0" encoding="UTF-8"?>
<model family="Articles!Mouvements" name="Mouvements" margin="10">
  <section number="0" height="6"><text x="0" y="0" w="60" h="5">Dépôt {Depot.Code}</text></section>
  <section number="1" height="6">
    <text x="0" y="0" w="20" h="5">{Ligne.TypePiece}</text>
    <text x="20" y="0" w="20" h="5">{Ligne.CodeDepot}</text>
    <text x="40" y="0" w="30" h="5">{Ligne.CodeArticle}</text>
    <text x="80" y="0" w="30" h="5">{Ligne.Quantite}</text>
  </section>
  <section number="2" height="6"><text x="0" y="0" w="80" h="5">Article {Ligne.CodeArticle} {Ligne.Quantite}</text></section>
  <section number="3" height="6"><text x="0" y="0" w="80" h="5">Total {Ligne.Quantite}</text></section>
  <section number="8" height="6"><text x="0" y="0" w="80" h="5">Total dépôt {Ligne.CodeDepot} {Ligne.Quantite}</text></section>
</model>
)");

QStringList Lines(std::initializer_list<const char8_t*> lines) {
  QStringList list;
  for (const char8_t* line : lines) list << QString::fromUtf8(reinterpret_cast<const char*>(line));
  return list;
}

struct Line {
  uint8_t type;
  const char* prefix;
  int number;
  const char* article;
  const char* depot;
  const char* destination;
  double quantity;
  bool transferredDocument = false;
  int lineYear = 2024;   // of the line's date
  int stockYear = 2024;  // of its movement date
};

class StockMovements : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
    QFile model(m_dir.filePath(QStringLiteral("mvt.xml")));
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    model.write(kModel);
    for (const char* code : {"A", "B"}) {
      EDataTable depots(dict::Depot::kTableId, nullptr);
      depots.InitBuffer();
      std::strcpy(static_cast<char*>(depots.GetBuffer()), code);
      ASSERT_GE(depots.Insert(), 0);
    }
    AddArticle("ART1", 0);
    AddArticle("PACK", 2);
  }
  static void AddArticle(const char* code, uint8_t kind) {
    EDataTable articles(dict::Article::kTableId, nullptr);
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(r), code);
    r[dict::Article::TypeArt.offset] = kind;
    ASSERT_GE(articles.Insert(), 0);
  }
  static void Add(const Line& l) {
    EDataTable pieces(dict::Piece::kTableId, nullptr);
    pieces.InitBuffer();
    auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
    p[0] = l.type;
    std::strcpy(reinterpret_cast<char*>(p + dict::Piece::PrefixePiece.offset), l.prefix);
    RecordPut<int32_t>(p, dict::Piece::NumeroPiece.offset, l.number);
    p[dict::Piece::Cloture.offset] = l.transferredDocument;
    ASSERT_GE(pieces.Insert(), 0);
    EDataTable lines(L::kTableId, nullptr);
    lines.InitBuffer();
    auto* r = static_cast<uint8_t*>(lines.GetBuffer());
    r[L::TypePiece.offset] = l.type;
    std::strcpy(reinterpret_cast<char*>(r + L::Prefixe.offset), l.prefix);
    RecordPut<int32_t>(r, L::NumPiece.offset, l.number);
    RecordPut<double>(r, L::Position.offset, 1);
    std::strcpy(reinterpret_cast<char*>(r + L::CodeArticle.offset), l.article);
    std::strcpy(reinterpret_cast<char*>(r + L::CodeDepot.offset), l.depot);
    std::strcpy(reinterpret_cast<char*>(r + L::CodeDepotDest.offset), l.destination);
    RecordPut<double>(r, L::Quantite.offset, l.quantity);
    RecordPut<sDate>(r, L::DatePiece.offset, EDate(l.lineYear, 3, 10).GetSDate());
    RecordPut<sDate>(r, L::DateLivraison.offset, EDate(l.stockYear, 3, 10).GetSDate());
    ASSERT_GE(lines.Insert(), 0);
  }
  static SPrintMouvements* NewProvider() {
    auto* provider = new SPrintMouvements;
    MouvementsOptions& o = provider->m_options;
    o.entrees = o.ventes = o.sorties = o.achats = o.receptions = o.bl = o.of = o.inventaires = o.tickets = 1;
    o.transferts = 1;
    provider->m_debut = EDate(2024, 1, 1);
    provider->m_fin = EDate(2024, 12, 31);
    provider->m_keyField = L::CodeArticle.id;
    return provider;
  }
  // Runs the report to a PDF; the trace's lines.
  QStringList Run(SPrintMouvements* provider, const QString& pdf) {
    provider->SetModelPath(FromQString(m_dir.filePath(QStringLiteral("mvt.xml"))));
    provider->SetOutputKind(SPrintBase::kOutputPdf);
    provider->SetPrinterId(SPrintOption::kPrinterPdf);
    provider->SetPrefOutputPathName(FromQString(pdf));
    const QString trace = m_dir.filePath(QStringLiteral("trace.txt"));
    QFile::remove(trace);
    provider->SetTraceOutput(FromQString(trace));
    provider->m_outputCommand = ID_REPORT_PDF;
    provider->RunReport(nullptr, &SPrintMouvements::Callback, "Mouvements");
    QFile file(trace);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }

  CompanyDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
};

TEST_F(StockMovements, TransferGivesARecordPerDepotOfTheRange) {
  uint8_t line[L::kSize] = {};
  line[L::TypePiece.offset] = 27;
  std::strcpy(reinterpret_cast<char*>(line + L::CodeDepot.offset), "A");
  std::strcpy(reinterpret_cast<char*>(line + L::CodeDepotDest.offset), "B");
  struct Case {
    const char* from;
    const char* to;
    std::vector<std::pair<int, const char*>> records;
  };
  const Case cases[] = {
      {"", "", {{100, "A"}, {27, "B"}}},
      {"A", "B", {{100, "A"}, {27, "B"}}},
      {"B", "B", {{27, "B"}}},
      {"A", "A", {{100, "A"}}},
      {"C", "D", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + ".." + c.to);
    const auto records = mouvements::RecordsOfLine(line, c.from, c.to);
    ASSERT_EQ(records.size(), c.records.size());
    for (size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].type, c.records[i].first);
      EXPECT_EQ(ToQString(records[i].depot), QString::fromLatin1(c.records[i].second));
    }
  }
  // Any other line: once, for its own depot only.
  line[L::TypePiece.offset] = 23;
  EXPECT_EQ(mouvements::RecordsOfLine(line, "A", "B").size(), 1u);
  EXPECT_TRUE(mouvements::RecordsOfLine(line, "B", "B").empty());

  // The totals: types below 22, 26 and 27 add, 22 to 25 take away.
  for (int type : {9, 11, 12, 13, 26, 27}) EXPECT_EQ(mouvements::Sign(type), 1) << type;
  for (int type : {22, 23, 24, 25}) EXPECT_EQ(mouvements::Sign(type), -1) << type;
}

TEST_F(StockMovements, ReportPrintsBothSidesOfATransferAndTotalsBySign) {
  Add({13, "EN", 1, "ART1", "A", "", 10});
  Add({23, "FA", 2, "ART1", "A", "", 2});
  Add({22, "BL", 3, "ART1", "A", "", 1});
  Add({22, "BL", 4, "ART1", "A", "", 7, true});  // transferred to an invoice: left out
  Add({11, "BR", 5, "ART1", "B", "", 3});
  Add({27, "TR", 6, "ART1", "A", "B", 5});
  Add({13, "EN", 7, "PACK", "A", "", 4});        // a package: never listed
  {
    SPrintMouvements* provider = NewProvider();
    provider->m_depotFrom = "A";
    provider->m_depotTo = "B";
    const QString pdf = m_dir.filePath(QStringLiteral("ab.pdf"));
    const QStringList trace = Run(provider, pdf);
    // Depot A: entry, invoice, delivery note, the transfer out; depot B: the
    // receipt and the transfer in.
    // (5: the date subtotal of an article sort, which the model leaves out.)
    const QStringList expected = Lines({
        u8"0\tDépôt A",
        u8"1\t13\tA\tART1\t10", u8"1\t22\tA\tART1\t1", u8"1\t23\tA\tART1\t2", u8"1\t27\tA\tART1\t-5",
        u8"5\t-", u8"2\tArticle ART1 2",
        u8"8\tTotal dépôt A 2",
        u8"0\tDépôt B",
        u8"1\t11\tB\tART1\t3", u8"1\t27\tB\tART1\t5",
        u8"5\t-", u8"2\tArticle ART1 8",
        u8"8\tTotal dépôt B 8",
        u8"3\tTotal 10"});
    EXPECT_EQ(trace, expected);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QString::fromUtf8(u8"27 A ART1 -5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total 10"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("PACK")));
  }
  SPrintMouvements* provider = NewProvider();
  provider->m_depotFrom = provider->m_depotTo = "B";
  const QStringList trace = Run(provider, m_dir.filePath(QStringLiteral("b.pdf")));
  const QStringList expected = Lines({u8"0\tDépôt B", u8"1\t11\tB\tART1\t3", u8"1\t27\tB\tART1\t5", u8"5\t-",
                                      u8"2\tArticle ART1 8", u8"8\tTotal dépôt B 8", u8"3\tTotal 8"});
  EXPECT_EQ(trace, expected);
}

// The period reads the line's date for entries, exits, inventories and
// manufacturing orders and the movement date for the others; a receipt note
// transferred into a supplier invoice counts once, with the invoice; an
// article outside stock management only with the non-stock box.
TEST_F(StockMovements, TheLineFilterReadsTheRightDateCountsAMovementOnceAndHonoursTheNonStockBox) {
  AddArticle("HORS", 0);
  {
    EDataTable articles(dict::Article::kTableId, nullptr);
    char code[dict::Article::CodeArt.width] = "HORS";
    ASSERT_GE(articles.GetEqual(0, code, sizeof code), 0);
    static_cast<uint8_t*>(articles.GetBuffer())[dict::Article::HorsStock.offset] = 1;
    ASSERT_GE(articles.Update(articles.GetCurrent()), 0);
  }
  Add({25, "SO", 1, "ART1", "A", "", 1, false, 2024, 2023});  // an exit of the period by its line's date
  Add({25, "SO", 2, "ART1", "A", "", 2, false, 2023, 2024});
  Add({23, "FA", 3, "ART1", "A", "", 4, false, 2023, 2024});  // a sale of the period by its movement date
  Add({23, "FA", 4, "ART1", "A", "", 8, false, 2024, 2023});
  Add({11, "BR", 5, "ART1", "A", "", 16, true});  // transferred into the supplier invoice below
  Add({12, "FF", 6, "ART1", "A", "", 16});
  Add({13, "EN", 7, "HORS", "A", "", 32});
  for (const uint8_t horsStock : {1, 0}) {
    SCOPED_TRACE(static_cast<int>(horsStock));
    SPrintMouvements* provider = NewProvider();
    provider->m_options.horsStock = horsStock;
    QStringList lines;
    for (const QString& line : Run(provider, m_dir.filePath(QStringLiteral("filtre.pdf"))))
      if (line.startsWith(QStringLiteral("1\t"))) lines << line;
    lines.sort();
    QStringList expected = Lines({u8"1\t12\tA\tART1\t16", u8"1\t23\tA\tART1\t4", u8"1\t25\tA\tART1\t1"});
    if (horsStock) expected << QStringLiteral("1\t13\tA\tHORS\t32");
    expected.sort();
    EXPECT_EQ(lines, expected);
  }
}

TEST_F(StockMovements, NothingChosenOrACancelGivesNoReport) {
  Add({13, "EN", 1, "ART1", "A", "", 10});
  struct Cancel : IProgressDlg {
    bool IsCancelled() override { return true; }
    void SetRange(int32_t, int32_t) override {}
    void SetStep(int32_t) override {}
    void SetPos(int32_t) override {}
    void OffsetPos(int32_t) override {}
    void StepIt() override {}
    void ShowProgress(bool, int32_t) override {}
  } cancel;
  SPrintMouvements* cancelled = NewProvider();
  cancelled->m_progress = &cancel;
  const QString pdf = m_dir.filePath(QStringLiteral("none.pdf"));
  EXPECT_TRUE(Run(cancelled, pdf).isEmpty());
  EXPECT_FALSE(QFile::exists(pdf));

  SPrintMouvements* none = NewProvider();
  none->m_options.entrees = 0;
  EXPECT_TRUE(Run(none, pdf).isEmpty());
  EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace

namespace {

TEST_F(StockMovements, MovementBeforeTheLastInventoryIsPrintedButNotTotalled) {
  Add({13, "EN", 1, "ART1", "A", "", 10});  // on 10/03/2024
  Add({13, "EN", 2, "ART1", "B", "", 4});
  EDataTable inventories(dict::ArtInventaire::kTableId, nullptr);
  inventories.InitBuffer();
  auto* r = static_cast<uint8_t*>(inventories.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(r + dict::ArtInventaire::CodeArt.offset), "ART1");
  std::strcpy(reinterpret_cast<char*>(r + dict::ArtInventaire::CodeDepot.offset), "A");
  r[dict::ArtInventaire::Valide.offset] = 1;
  RecordPut<sDate>(r, dict::ArtInventaire::DateInventaire.offset, EDate(2024, 4, 1).GetSDate());
  ASSERT_GE(inventories.Insert(), 0);
  SPrintMouvements* provider = NewProvider();
  provider->m_keyField = 0;  // by date
  EXPECT_EQ(Run(provider, m_dir.filePath(QStringLiteral("inv.pdf"))),
            Lines({u8"1\t13\tA\tART1\t10", u8"1\t13\tB\tART1\t4", u8"5\t-", u8"3\tTotal 4"}));
}

TEST_F(StockMovements, DialogChecksEveryKindAtTheFirstOpeningAndAppliesThem) {
  auto* provider = new SPrintMouvements;
  {
    CDlgPrintMouvements dialog(provider);
    dialog.show();
    QCoreApplication::processEvents();
    dialog.OnTimerRestore();
    EXPECT_EQ(ToQString(dialog.GetReportName()), QStringLiteral("Impression Mouvements de stock"));
    COptionMvtStk* page = dialog.GetMovementsPage();
    for (int id : COptionMvtStk::kBoxIds)
      EXPECT_EQ(page->GetBox(id)->isChecked(), id != COptionMvtStk::IDC_RUPTURE_ARTICLE) << id;
    // A single depot: no transfers to choose, no depots page.
    EXPECT_TRUE(page->GetBox(COptionMvtStk::IDC_TRANSFERTS)->isHidden());
    EXPECT_EQ(dialog.GetDepotsPage(), nullptr);
    page->GetBox(COptionMvtStk::IDC_VENTES)->setChecked(false);
    page->GetBox(COptionMvtStk::IDC_RUPTURE_ARTICLE)->setChecked(true);
    dialog.OnCommand(ID_REPORT_PREVIEW);
  }
  EXPECT_EQ(provider->m_options.ventes, 0);
  EXPECT_EQ(provider->m_options.entrees, 1);
  EXPECT_TRUE(provider->m_ruptureArticle);
  EXPECT_TRUE(provider->IsKindChosen(13));
  EXPECT_FALSE(provider->IsKindChosen(23));
  delete provider;
}

}  // namespace

namespace {

TEST_F(StockMovements, ComponentsOfAPackageMoveTheStock) {
  Add({22, "BL", 1, "PACK", "A", "", 1});  // the package's own line is never listed
  EDataTable components(dict::LigneComp::kTableId, nullptr);
  components.InitBuffer();
  auto* c = static_cast<uint8_t*>(components.GetBuffer());
  namespace LC = dict::LigneComp;
  c[LC::TypePiece.offset] = 22;
  std::strcpy(reinterpret_cast<char*>(c + LC::Prefixe.offset), "BL");
  RecordPut<int32_t>(c, LC::NumPiece.offset, 1);
  RecordPut<double>(c, LC::Position.offset, 1);
  RecordPut<int16_t>(c, LC::NumComposant.offset, 1);
  std::strcpy(reinterpret_cast<char*>(c + LC::CodeArticle.offset), "ART1");
  std::strcpy(reinterpret_cast<char*>(c + LC::CodeDepot.offset), "A");
  RecordPut<double>(c, LC::Quantite.offset, 3);
  RecordPut<sDate>(c, LC::DatePiece.offset, EDate(2024, 3, 10).GetSDate());
  ASSERT_GE(components.Insert(), 0);
  // The same component outside the period is left out.
  RecordPut<int16_t>(c, LC::NumComposant.offset, 2);
  RecordPut<sDate>(c, LC::DatePiece.offset, EDate(2023, 3, 10).GetSDate());
  ASSERT_GE(components.Insert(), 0);
  SPrintMouvements* provider = NewProvider();
  EXPECT_EQ(Run(provider, m_dir.filePath(QStringLiteral("comp.pdf"))), Lines({u8"4\t-", u8"5\t-", u8"2\tArticle ART1 -3", u8"3\tTotal -3"}));
}

}  // namespace

namespace {

TEST_F(StockMovements, OneArticleChosenReadsItsLinesOnly) {
  AddArticle("ART10", 0);
  AddArticle("ART2", 0);
  Add({13, "EN", 1, "ART1", "A", "", 10});
  Add({13, "EN", 2, "ART10", "A", "", 4});
  Add({13, "EN", 3, "ART2", "A", "", 6});
  SPrintMouvements* provider = NewProvider();
  provider->m_selection.codeDe = provider->m_selection.codeA = "ART1";
  EXPECT_EQ(Run(provider, m_dir.filePath(QStringLiteral("one.pdf"))),
            Lines({u8"1\t13\tA\tART1\t10", u8"5\t-", u8"2\tArticle ART1 10", u8"3\tTotal 10"}));
  SPrintMouvements* from = NewProvider();
  from->m_selection.codeDe = "ART10";
  EXPECT_EQ(Run(from, m_dir.filePath(QStringLiteral("from.pdf"))),
            Lines({u8"1\t13\tA\tART10\t4", u8"5\t-", u8"2\tArticle ART10 4", u8"1\t13\tA\tART2\t6", u8"5\t-",
                   u8"2\tArticle ART2 6", u8"3\tTotal 10"}));
}

}  // namespace

namespace {

TEST_F(StockMovements, InEachDocumentsCurrencyTheTotalsGoByCurrency) {
  Add({13, "EN", 1, "ART1", "A", "", 10});
  Add({13, "EN", 2, "ART1", "A", "", 4});
  EDataTable lines(dict::Ligne::kTableId, nullptr);
  for (long pos = lines.GetFirst(0); pos >= 0; pos = lines.GetNext()) {
    auto* r = static_cast<uint8_t*>(lines.GetBuffer());
    const int number = RecordGet<int32_t>(r, L::NumPiece.offset);
    std::strcpy(reinterpret_cast<char*>(r + L::CodeDevise.offset), number == 1 ? "USD" : "EUR");
    ASSERT_GE(lines.Update(), 0);
  }
  SPrintMouvements* provider = NewProvider();
  provider->m_printEuro = 0;
  provider->m_keyField = 0;
  EXPECT_EQ(Run(provider, m_dir.filePath(QStringLiteral("devises.pdf"))),
            Lines({u8"1\t13\tA\tART1\t4", u8"5\t-", u8"3\tTotal 4", u8"1\t13\tA\tART1\t10", u8"5\t-", u8"3\tTotal 10"}));
}

}  // namespace
