#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <memory>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/Devises.h"
#include "dict/Fourn.h"
#include "dict/Ligne.h"
#include "dict/TQstat.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CCondition.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/statistics/CPrintPalmaresCommandes.h"
#include "reports/statistics/SPrintPalmaresCommandesArt.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/reports/ReportBench.h"

namespace {

namespace L = dict::Ligne;
namespace A = dict::Article;

QByteArray Utf8(const char8_t* text) { return QByteArray(reinterpret_cast<const char*>(text)); }

const QByteArray kModel = Utf8(u8R"(<?xml version="1.0" encoding="UTF-8"?>
<model family="PalmaresCommandesArt!Client" name="Palmares" margin="10">
  <section number="0" height="6"><text x="0" y="0" w="60" h="5">Dépôt {Depot.Code}</text></section>
  <section number="1" height="6">
    <text x="0" y="0" w="30" h="5">{TQstat.Code}</text>
    <text x="30" y="0" w="20" h="5">{TQstat.Ranking}</text>
    <text x="50" y="0" w="20" h="5">{TQstat.CodeDevisePiece}</text>
    <text x="70" y="0" w="20" h="5">{TQstat.CodeDepot}</text>
  </section>
  <section number="2" height="6"><text x="0" y="0" w="190" h="5">Groupe {TQstat.Designation} = {TQstat.MontantPeriode}</text></section>
  <section number="3" height="6"><text x="0" y="0" w="60" h="5">Fin dépôt {Depot.Code}</text></section>
  <section number="4" height="6"><text x="0" y="0" w="80" h="5">Total {TQstat.CodeDevisePiece} {TQstat.MontantPeriode} {TQstat.MontantPeriode2}</text></section>
</model>
)");

QStringList Lines(std::initializer_list<const char8_t*> lines) {
  QStringList list;
  for (const char8_t* line : lines) list << QString::fromUtf8(reinterpret_cast<const char*>(line));
  return list;
}

struct Line {
  const char* article;
  double quantity;
  double amount = 0;
  const char* depot = "";
  const char* currency = "";
  EDate date = EDate(2024, 6, 15);
  uint8_t type = 21;
  const char* supplier = "";  // the line's (supplier orders)
};

class OrderRankings : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
    QFile model(m_dir.filePath(QStringLiteral("palmares.xml")));
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    model.write(kModel);
  }
  static void AddArticle(const char* code, const char* supplier = "", const char* generic = "") {
    EDataTable articles(A::kTableId, nullptr);
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(r, A::CodeArt.offset, A::CodeArt.width, code);
    RecordPutText(r, A::CodeFourn.offset, A::CodeFourn.width, supplier);
    RecordPutText(r, A::CodeArtMaster.offset, A::CodeArtMaster.width, generic);
    ASSERT_GE(articles.Insert(), 0);
  }
  static void AddSupplier(const char* code, const char* name) {
    EDataTable suppliers(dict::Fourn::kTableId, nullptr);
    suppliers.InitBuffer();
    auto* r = static_cast<uint8_t*>(suppliers.GetBuffer());
    RecordPutText(r, dict::Fourn::Code.offset, dict::Fourn::Code.width, code);
    RecordPutText(r, dict::Fourn::Nom.offset, dict::Fourn::Nom.width, name);
    ASSERT_GE(suppliers.Insert(), 0);
  }
  void Add(const Line& l) {
    EDataTable lines(L::kTableId, nullptr);
    lines.InitBuffer();
    auto* r = static_cast<uint8_t*>(lines.GetBuffer());
    r[L::TypePiece.offset] = l.type;
    r[L::TypeLigne.offset] = 1;
    RecordPutText(r, L::Prefixe.offset, L::Prefixe.width, "CC");
    RecordPut<int32_t>(r, L::NumPiece.offset, ++m_number);
    RecordPut<double>(r, L::Position.offset, 1);
    RecordPutText(r, L::CodeArticle.offset, L::CodeArticle.width, l.article);
    RecordPutText(r, L::CodeDepot.offset, L::CodeDepot.width, l.depot);
    RecordPutText(r, L::CodeDevise.offset, L::CodeDevise.width, l.currency);
    RecordPutText(r, L::CodeFournisseur.offset, L::CodeFournisseur.width, l.supplier);
    RecordPut<double>(r, L::Quantite.offset, l.quantity);
    RecordPut<double>(r, L::MontantHTNet.offset, l.amount);
    RecordPut<sDate>(r, L::DatePiece.offset, l.date.GetSDate());
    ASSERT_GE(lines.Insert(), 0);
  }
  static SPrintPalmaresCommandesArt* NewProvider() {
    auto* provider = new SPrintPalmaresCommandesArt;
    provider->m_debut = EDate(2024, 1, 1);
    provider->m_fin = EDate(2024, 12, 31);
    provider->m_deviseSociete = "EUR";
    return provider;
  }
  // The codes of the work records, in printing order.
  static QStringList Codes(const SPrintPalmaresCommandesArt& provider) {
    QStringList codes;
    for (const auto& r : provider.GetRecords()) codes << ToQString(r.article);
    return codes;
  }
  // Fills and runs the report to a PDF; the trace's lines.
  QStringList Run(SPrintPalmaresCommandesArt* provider, QString* pdfText = nullptr) {
    EXPECT_TRUE(provider->Fill());
    provider->SetModelFamily("PalmaresCommandesArt!Client");
    provider->SetModelPath(FromQString(m_dir.filePath(QStringLiteral("palmares.xml"))));
    provider->SetOutputKind(SPrintBase::kOutputPdf);
    provider->SetPrinterId(SPrintOption::kPrinterPdf);
    const QString pdf = m_dir.filePath(QStringLiteral("palmares.pdf"));
    QFile::remove(pdf);
    provider->SetPrefOutputPathName(FromQString(pdf));
    const QString trace = m_dir.filePath(QStringLiteral("trace.txt"));
    QFile::remove(trace);
    provider->SetTraceOutput(FromQString(trace));
    provider->m_outputCommand = ID_REPORT_PDF;
    provider->RunReport(nullptr, &SPrintPalmaresCommandesArt::Callback, "Palmares");
    if (pdfText) *pdfText = PdfText(pdf);
    m_pdf = pdf;
    QFile file(trace);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }

  CompanyDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  int m_number = 0;
  QString m_pdf;  // of the last run
};

// A trace compared as one text, readable on failure.
std::string Joined(const QStringList& lines) { return lines.join(u'\n').toStdString(); }

TEST_F(OrderRankings, BoundsLeaveAnEmptyEndOpen) {
  struct Case {
    const char* value;
    const char* from;
    const char* to;
    bool in;
  };
  const Case cases[] = {{"EUR", "", "", true},   {"EUR", "EUR", "", true}, {"USD", "EUR", "", true},
                        {"CHF", "EUR", "", false}, {"CHF", "", "EUR", true}, {"USD", "", "EUR", false},
                        {"EUR", "EUR", "EUR", true}, {"", "A", "", false}};
  for (const Case& c : cases)
    EXPECT_EQ(palmares::InBounds(c.value, c.from, c.to), c.in) << c.value << " " << c.from << ".." << c.to;
}

TEST_F(OrderRankings, ModelFamilyFollowsTheSide) {
  SPrintPalmaresCommandesArt provider;
  EXPECT_EQ(ToQString(provider.ModelFamily()), QStringLiteral("PalmaresCommandesArt!Client"));
  EXPECT_EQ(ToQString(provider.GetModelFamily()), QStringLiteral("PalmaresCommandesArt!Client"));
  provider.m_clients = false;
  EXPECT_EQ(ToQString(provider.ModelFamily()), QStringLiteral("PalmaresCommandesArt!Fournisseur"));
}

// A sum back to zero gives no record; the period takes both of its ends
// and nothing of the next year; equal values keep the code order; the
// first N counts printed rows.
TEST_F(OrderRankings, FillSkipsZeroSumsAndFirstNPrintsTheHighestInCodeOrder) {
  for (const char* code : {"A1", "B2", "C3", "D4", "Z9"}) AddArticle(code);
  Add({"Z9", 8});
  Add({"Z9", -8});
  Add({"A1", 50, 0, "", "", EDate(2024, 1, 1)});
  Add({"C3", 20, 0, "", "", EDate(2024, 12, 31)});
  Add({"B2", 15});
  Add({"B2", 5});
  Add({"D4", 10, 0, "", "", EDate(2024, 2, 29)});
  Add({"D4", 99, 0, "", "", EDate(2025, 1, 1)});   // next year
  Add({"D4", 99, 0, "", "", EDate(2023, 12, 31)});  // last year
  Add({"D4", 99, 0, "", "", EDate(2024, 6, 1), 10});  // a supplier order
  {
    std::unique_ptr<SPrintPalmaresCommandesArt> provider(NewProvider());
    ASSERT_TRUE(provider->Fill());
    EXPECT_EQ(Codes(*provider), QStringList({"A1", "B2", "C3", "D4"}));
  }
  {
    // Ranking on value: the amounts decide.
    std::unique_ptr<SPrintPalmaresCommandesArt> provider(NewProvider());
    provider->m_surQuantite = false;
    ASSERT_TRUE(provider->Fill());
    EXPECT_TRUE(provider->GetRecords().empty());
  }
  SPrintPalmaresCommandesArt* provider = NewProvider();
  provider->m_premiers = 2;
  const QStringList trace = Run(provider);
  EXPECT_EQ(trace, Lines({u8"1\tA1\t50\t\t", u8"1\tB2\t20\t\t", u8"4\tTotal  70 0"}));

  // An article left out by the article selection does not count.
  provider = NewProvider();
  provider->m_premiers = 2;
  provider->m_selection.codeDe = "B2";
  EXPECT_EQ(Run(provider), Lines({u8"1\tB2\t20\t\t", u8"1\tC3\t20\t\t", u8"4\tTotal  40 0"}));

  // First N 0: every article.
  provider = NewProvider();
  QString text;
  EXPECT_EQ(Run(provider, &text).size(), 5);
  EXPECT_TRUE(text.contains(QStringLiteral("D4"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Z9")));
}

TEST_F(OrderRankings, SupplierBoundsAndSupplierOrders) {
  AddArticle("A1", "F1");
  AddArticle("B2", "F2");
  Add({"A1", 3});
  Add({"B2", 4});
  Add({"A1", 7, 0, "", "", EDate(2024, 3, 1), 10, "F2"});
  Add({"B2", 9, 0, "", "", EDate(2024, 3, 1), 10, "F1"});
  std::unique_ptr<SPrintPalmaresCommandesArt> provider(NewProvider());
  provider->m_fournDe = provider->m_fournA = "F1";
  ASSERT_TRUE(provider->Fill());
  EXPECT_EQ(Codes(*provider), QStringList({"A1"}));
  // Supplier orders: the line's supplier decides.
  provider->m_clients = false;
  ASSERT_TRUE(provider->Fill());
  EXPECT_EQ(Codes(*provider), QStringList({"B2"}));
  ASSERT_EQ(provider->GetRecords().size(), 1u);
  EXPECT_EQ(ToQString(provider->GetRecords()[0].supplier), QStringLiteral("F1"));
  // A cancel keeps nothing.
  QStringList seen;
  ASSERT_FALSE(provider->Fill([&seen](const Chaine& article, const Chaine&) {
    seen << ToQString(article);
    return seen.size() == 2;
  }));
  EXPECT_EQ(seen, QStringList({"A1", "B2"}));
  EXPECT_TRUE(provider->GetRecords().empty());
}

TEST_F(OrderRankings, GroupingNeedsACheckedItemAndTheBox) {
  SPrintPalmaresCommandesArt provider;
  provider.m_levels = palmares::GroupingChoices(2);
  ASSERT_EQ(provider.m_levels.size(), 4u);  // generic, axis 1, axis 2, supplier
  EXPECT_EQ(palmares::GroupingChoices(3).size(), 5u);
  EXPECT_FALSE(provider.IsGrouping());
  provider.m_grouping = true;
  EXPECT_FALSE(provider.IsGrouping());
  provider.m_levels[3].checked = true;
  EXPECT_TRUE(provider.IsGrouping());
  provider.m_grouping = false;
  EXPECT_FALSE(provider.IsGrouping());
}

// Grouped by supplier, then generic article: a change of generic article
// alone closes that level only, a change of supplier both, inner first;
// an article without supplier is a group of its own, "Aucun".
TEST_F(OrderRankings, GroupTotalsCloseInnerLevelsFirst) {
  AddSupplier("F1", "Fourn Un");
  AddArticle("A1", "F1", "G1");
  AddArticle("A2", "F1", "G2");
  AddArticle("B1", "F2", "G1");
  AddArticle("N1", "", "");
  Add({"A1", 30});
  Add({"A2", 20});
  Add({"B1", 40});
  Add({"N1", 5});
  auto grouped = [] {
    SPrintPalmaresCommandesArt* provider = NewProvider();
    provider->m_grouping = true;
    provider->m_levels = {{dict::TQstat::CodeFourn.id, static_cast<int>(dict::Fourn::kTableId), true},
                          {dict::TQstat::CodeArtMaster.id, 19744, true}};
    return provider;
  };
  SPrintPalmaresCommandesArt* provider = grouped();
  const QStringList trace = Run(provider);
  const QStringList expected = Lines({
      u8"1\tA1\t30\t\t",
      u8"2\tGroupe Code article maître : G1 = 30",
      u8"1\tA2\t20\t\t",
      u8"2\tGroupe Code article maître : G2 = 20",
      u8"2\tGroupe Code fournisseur : Fourn Un = 50",
      u8"1\tB1\t40\t\t",
      u8"2\tGroupe Code article maître : G1 = 40",
      u8"2\tGroupe Code fournisseur : F2 = 40",
      u8"1\tN1\t5\t\t",
      u8"2\tGroupe N1 / Code article maître : Aucun = 5",
      u8"2\tGroupe N1 / Code fournisseur : Aucun = 5",
      u8"4\tTotal  95 0",
  });
  EXPECT_EQ(Joined(trace), Joined(expected));

  // First N 1: the first group with its totals, nothing of the second.
  provider = grouped();
  provider->m_premiers = 1;
  EXPECT_EQ(Run(provider), Lines({
                               u8"1\tA1\t30\t\t",
                               u8"2\tGroupe Code article maître : G1 = 30",
                               u8"1\tA2\t20\t\t",
                               u8"2\tGroupe Code article maître : G2 = 20",
                               u8"2\tGroupe Code fournisseur : Fourn Un = 50",
                               u8"4\tTotal  50 0",
                           }));
}

TEST_F(OrderRankings, DepotModeGivesEachDepotItsPage) {
  for (const char* code : {"D1", "D2"}) {
    EDataTable depots(dict::Depot::kTableId, nullptr);
    depots.InitBuffer();
    std::strcpy(static_cast<char*>(depots.GetBuffer()), code);
    ASSERT_GE(depots.Insert(), 0);
  }
  AddArticle("A1");
  AddArticle("B2");
  Add({"A1", 5, 0, "D1"});
  Add({"A1", 2, 0, "D2"});
  Add({"B2", 9, 0, "D2"});
  Add({"B2", 1, 0, "D3"});  // outside the range
  SPrintPalmaresCommandesArt* provider = NewProvider();
  provider->m_depotDe = "D1";
  provider->m_depotA = "D2";
  QString text;
  const QStringList trace = Run(provider, &text);
  EXPECT_EQ(trace, Lines({u8"0\tDépôt D1", u8"1\tA1\t5\t\tD1", u8"3\tFin dépôt D1", u8"0\tDépôt D2",
                          u8"1\tB2\t9\t\tD2", u8"1\tA1\t2\t\tD2", u8"3\tFin dépôt D2", u8"4\tTotal  16 0"}));
  // The second depot starts a page of its own.
  const QString first = PdfPageText(m_pdf, 1), second = PdfPageText(m_pdf, 2);
  EXPECT_TRUE(first.contains(QStringLiteral("Fin dépôt D1")) && !first.contains(QStringLiteral("D2")))
      << first.toStdString();
  EXPECT_TRUE(second.startsWith(QStringLiteral("Dépôt D2"))) << second.toStdString();
}

TEST_F(OrderRankings, CurrencyTotalsAtEachChangeOrOnceAtTheEnd) {
  AddArticle("A1");
  AddArticle("B2");
  Add({"A1", 10, 100, "", "EUR"});
  Add({"B2", 8, 80, "", "USD"});
  Add({"A1", 3, 30, "", "USD"});
  SPrintPalmaresCommandesArt* provider = NewProvider();
  provider->m_printEuro = 0;
  EXPECT_EQ(Run(provider), Lines({u8"1\tA1\t10\tEUR\t", u8"4\tTotal EUR 10 100", u8"1\tB2\t8\tUSD\t",
                                  u8"1\tA1\t3\tUSD\t", u8"4\tTotal USD 11 110"}));
  // Local currency: one record per article, one total at the end.
  provider = NewProvider();
  EXPECT_EQ(Run(provider), Lines({u8"1\tA1\t13\t\t", u8"1\tB2\t8\t\t", u8"4\tTotal  21 210"}));
  // The currency bounds, on the names: from "E", "to" left open; a
  // currency unknown to the table is outside any range.
  for (auto [code, name] : {std::pair{"EUR", "Euro"}, std::pair{"USD", "Dollar"}}) {
    EDataTable currencies(dict::Devises::kTableId, nullptr);
    currencies.InitBuffer();
    auto* r = static_cast<uint8_t*>(currencies.GetBuffer());
    RecordPutText(r, dict::Devises::Code.offset, dict::Devises::Code.width, code);
    RecordPutText(r, dict::Devises::Libelle.offset, dict::Devises::Libelle.width, name);
    ASSERT_GE(currencies.Insert(), 0);
  }
  Add({"B2", 1, 1, "", "XXX"});
  provider = NewProvider();
  provider->m_deviseDe = "E";
  EXPECT_EQ(Run(provider), Lines({u8"1\tA1\t10\t\t", u8"4\tTotal  10 100"}));
  provider = NewProvider();
  provider->m_deviseA = "Euro";
  EXPECT_EQ(Run(provider), Lines({u8"1\tA1\t13\t\t", u8"1\tB2\t8\t\t", u8"4\tTotal  21 210"}));
}

}  // namespace

namespace {

// Many articles of a code span are read in one walk of their lines: the
// same records as a range per article, whatever the side, the modes and
// the bounds; a line of an article left out of the selection, or gone,
// counts for none; a cancel keeps nothing.
TEST_F(OrderRankings, OneWalkOfTheLinesGivesWhatARangePerArticleGives) {
  for (const char* code : {"A1", "A10", "B2", "C3"}) AddArticle(code, code[0] == 'B' ? "F2" : "F1");
  Add({"A1", 2, 20, "D1", "EUR"});
  Add({"A10", 7, 70, "D2", "USD"});
  Add({"A10", 1, 10, "D1", "EUR", EDate(2024, 12, 31)});
  Add({"B2", 4, 40, "D1", "EUR", EDate(2024, 1, 1)});
  Add({"B2", 9, 90, "D1", "EUR", EDate(2024, 3, 1), 10, "F1"});
  Add({"C3", 5, 50, "D2", "EUR"});
  Add({"C3", -5, -50, "D2", "EUR"});
  Add({"ZZ", 99, 990});  // an article that no longer exists
  Add({"A1", 99, 990, "D1", "EUR", EDate(2025, 1, 1)});
  struct Case {
    const char* name;
    std::function<void(SPrintPalmaresCommandesArt&)> set;
  };
  const Case cases[] = {
      {"plain", [](SPrintPalmaresCommandesArt&) {}},
      {"value, supplier F1", [](SPrintPalmaresCommandesArt& p) { p.m_surQuantite = false; p.m_fournA = "F1"; }},
      {"supplier orders", [](SPrintPalmaresCommandesArt& p) { p.m_clients = false; }},
      {"depots, currencies", [](SPrintPalmaresCommandesArt& p) { p.m_depotDe = "D1"; p.m_depotA = "D2"; p.m_printEuro = 0; }},
      {"codes A10 to B2", [](SPrintPalmaresCommandesArt& p) { p.m_selection.codeDe = "A10"; p.m_selection.codeA = "B2"; p.SetArticleKeyRange(0); }},
  };
  auto records = [](SPrintPalmaresCommandesArt& provider) {
    EXPECT_TRUE(provider.Fill());
    std::vector<std::string> rows;
    for (const auto& r : provider.GetRecords())
      rows.push_back(std::string(r.article.GetString()) + "/" + r.depot.GetString() + "/" + r.currency.GetString() +
                     "/" + r.supplier.GetString() + " " + std::to_string(r.value) + " " +
                     std::to_string(r.sums.amount) + " @" + std::to_string(static_cast<long>(r.position)));
    return rows;
  };
  for (const Case& c : cases) {
    std::unique_ptr<SPrintPalmaresCommandesArt> perArticle(NewProvider()), oneWalk(NewProvider());
    c.set(*perArticle);
    c.set(*oneWalk);
    perArticle->m_oneWalkFrom = 1000000;
    oneWalk->m_oneWalkFrom = 0;
    const std::vector<std::string> expected = records(*perArticle);
    EXPECT_FALSE(expected.empty()) << c.name;
    EXPECT_EQ(records(*oneWalk), expected) << c.name;
  }
  std::unique_ptr<SPrintPalmaresCommandesArt> provider(NewProvider());
  provider->m_oneWalkFrom = 0;
  QStringList seen;
  ASSERT_FALSE(provider->Fill([&seen](const Chaine& article, const Chaine&) {
    seen << ToQString(article);
    return seen.size() == 2;
  }));
  EXPECT_EQ(seen, QStringList({"A1", "A10"}));
  EXPECT_TRUE(provider->GetRecords().empty());
}

// An article's lines are its own: a code that begins another one's takes
// none of the other's lines.
TEST_F(OrderRankings, AnArticleTakesOnlyItsOwnLines) {
  AddArticle("A1");
  AddArticle("A10");
  Add({"A1", 2});
  Add({"A10", 7});
  Add({"A10", 1});
  std::unique_ptr<SPrintPalmaresCommandesArt> provider(NewProvider());
  ASSERT_TRUE(provider->Fill());
  ASSERT_EQ(Codes(*provider), QStringList({"A10", "A1"}));
  EXPECT_EQ(provider->GetRecords()[0].value, 8);
  EXPECT_EQ(provider->GetRecords()[1].value, 2);
}

}  // namespace

namespace {

const std::vector<report_bench::Section> kOnDocumentsSections = {
    {1, {"TQstat.Code", "TQstat.Ranking", "TQstat.MontantPeriode2", "TQstat.CodeDevisePiece"}},
    {4, {"TQstat.CodeDevisePiece", "TQstat.MontantPeriode", "TQstat.MontantPeriode2"}},
};

// The rankings over a dossier with its company record: documents and
// their lines, collections, the dialog.
class OrderRankingsOnDocuments : public report_bench::DialogTest {
 protected:
  static std::string Company() {
    const uint8_t* company = EAppServices::CurrentSocieteRecord();
    if (!company) return {};
    const char* code = reinterpret_cast<const char*>(company + CSociete::kCodeDevise);
    return std::string(code, strnlen(code, dict::Societe::CodeDevise.width));
  }
  static SPrintPalmaresCommandesArt* NewProvider() {
    auto* provider = new SPrintPalmaresCommandesArt;
    provider->m_debut = EDate(2024, 1, 1);
    provider->m_fin = EDate(2024, 12, 31);
    return provider;
  }
  // Fills and plays into a PDF; the played sections, the PDF's text in
  // `text`.
  static std::string Play(SPrintPalmaresCommandesArt* provider, report_bench::Run& run, QString* text = nullptr) {
    EXPECT_TRUE(provider->Fill());
    const QString pdf = run.Folder() + QStringLiteral("/palmares.pdf");
    run.Play(provider, &SPrintPalmaresCommandesArt::Callback, nullptr, pdf);
    if (text) *text = PdfText(pdf);
    return run.Text();
  }
  // The order-line of customer order `number` (dated 15 June 2024) of
  // `article`: `quantity` at `price` in `currency`.
  void OrderLine(int32_t number, const char* article, double quantity, double price, const char* currency,
                 bool withDocument = true, double rate = 1) {
    const EDate date(2024, 6, 15);
    report_bench::Document document{21, "CC", number, date, "C1"};
    if (withDocument)
      document = m_dossier.AddDocument(21, "CC", number, date, "C1", {{"CodeDevise", currency}, {"TauxDevise", rate}});
    // Stored as a document's save leaves it: in the document's currency.
    m_dossier.Line(document, article, quantity,
                   {{"PxUnitHT", price}, {"CodeDevise", currency}, {"MontantHTNet", quantity * price}});
  }
};

// In the local currency a line in another currency counts at its
// document's rate (not the currency's), one in the company's as stored,
// one whose document is gone as stored; out of it, every line as stored,
// its currency apart.
TEST_F(OrderRankingsOnDocuments, AmountsComeFromTheDocumentInTheCompanyCurrency) {
  const std::string company = Company();
  ASSERT_FALSE(company.empty());
  ASSERT_NE(company, "USD");
  m_dossier.Currency("USD", "Dollar", 4);
  m_dossier.Article("A1");
  m_dossier.Article("B2");
  OrderLine(1, "A1", 3, 10, "USD", true, 2);          // 30 USD: 15
  OrderLine(2, "A1", 1, 7, company.c_str());          // 7
  OrderLine(3, "A1", 2, 10, "USD", false);            // no document: 20 as stored
  OrderLine(4, "B2", 1, 60, "USD", true, 2);          // 60 USD: 30
  SPrintPalmaresCommandesArt* provider = NewProvider();
  provider->m_surQuantite = false;
  report_bench::Run run("PalmaresCommandesArt!Client", kOnDocumentsSections);
  QString text;
  Play(provider, run, &text);
  ASSERT_EQ(run.Stream().size(), 3u) << run.Text();
  EXPECT_EQ(run.Stream()[0]["TQstat.Code"], "A1");
  EXPECT_DOUBLE_EQ(run.Stream()[0].Number("TQstat.Ranking"), 42);
  EXPECT_DOUBLE_EQ(run.Stream()[0].Number("TQstat.MontantPeriode2"), 42);
  EXPECT_EQ(run.Stream()[1]["TQstat.Code"], "B2");
  EXPECT_DOUBLE_EQ(run.Stream()[1].Number("TQstat.Ranking"), 30);
  EXPECT_EQ(run.Stream()[2].section, 4);
  EXPECT_DOUBLE_EQ(run.Stream()[2].Number("TQstat.MontantPeriode"), 7);
  EXPECT_DOUBLE_EQ(run.Stream()[2].Number("TQstat.MontantPeriode2"), 72);
  // The printed text holds the converted figures.
  EXPECT_TRUE(text.contains(QStringLiteral("A1 42 42 B2 30 30 7 72"))) << text.toStdString();

  // Each currency apart, nothing converted.
  provider = NewProvider();
  provider->m_surQuantite = false;
  provider->m_printEuro = 0;
  report_bench::Run byCurrency("PalmaresCommandesArt!Client", kOnDocumentsSections);
  Play(provider, byCurrency);
  std::vector<std::string> rows;
  for (const auto& played : byCurrency.Stream())
    if (played.section == 1)
      rows.push_back(played["TQstat.Code"] + " " + played["TQstat.CodeDevisePiece"] + " " +
                     std::to_string(static_cast<int>(played.Number("TQstat.Ranking"))));
  EXPECT_EQ(rows, (std::vector<std::string>{"B2 USD 60", "A1 USD 50", "A1 " + company + " 7"})) << byCurrency.Text();
}

// The collections page and the saved filter: an article without a
// collection, with one the table does not hold or outside the bounds is
// not printed and does not count for the first N; the saved filter keeps
// its articles out of the fill.
TEST_F(OrderRankingsOnDocuments, CollectionsAndTheSavedFilterKeepArticlesOut) {
  m_dossier.Add("Collection", {{"Code", "C1"}});
  m_dossier.Add("Collection", {{"Code", "C2"}});
  const struct {
    const char* code;
    const char* collection;
    double quantity;
  } articles[] = {{"K1", "C1", 20}, {"K2", "C2", 30}, {"K3", "", 50}, {"K4", "C9", 40}, {"K5", "C1", 10},
                  {"K0", "B0", 60}};
  int32_t number = 0;
  for (const auto& a : articles) {
    m_dossier.Article(a.code, {{"CodeCollection", a.collection}});
    OrderLine(++number, a.code, a.quantity, 1, Company().c_str());
  }
  SPrintPalmaresCommandesArt* provider = NewProvider();
  provider->m_collectionFilter = true;
  provider->m_collectionDe = "C1";
  provider->m_premiers = 2;
  report_bench::Run run("PalmaresCommandesArt!Client", kOnDocumentsSections);
  QString text;
  Play(provider, run, &text);
  ASSERT_EQ(run.Stream().size(), 3u) << run.Text();
  EXPECT_EQ(run.Stream()[0]["TQstat.Code"], "K2");
  EXPECT_EQ(run.Stream()[1]["TQstat.Code"], "K1");
  EXPECT_DOUBLE_EQ(run.Stream()[2].Number("TQstat.MontantPeriode"), 50);
  for (const char* out : {"K0", "K3", "K4", "K5"}) EXPECT_FALSE(text.contains(QString::fromLatin1(out))) << out;
  // Upper bound: C1 only.
  provider = NewProvider();
  provider->m_collectionFilter = true;
  provider->m_collectionDe = provider->m_collectionA = "C1";
  report_bench::Run upTo("PalmaresCommandesArt!Client", kOnDocumentsSections);
  Play(provider, upTo);
  EXPECT_EQ(upTo.Stream().size(), 3u) << upTo.Text();  // K1, K5, the total

  CArticle table;
  std::shared_ptr<CCondition> onlyK5 =
      CCondition::Compile(Chaine(std::to_string(dict::Article::CodeArt.id).c_str()) + "=K5", *table.GetRubric());
  ASSERT_TRUE(onlyK5);
  std::unique_ptr<SPrintPalmaresCommandesArt> filtered(NewProvider());
  filtered->SetCondition(onlyK5);
  ASSERT_TRUE(filtered->Fill());
  ASSERT_EQ(filtered->GetRecords().size(), 1u);
  EXPECT_EQ(ToQString(filtered->GetRecords()[0].article), QStringLiteral("K5"));
}

// The sort's key range: set only by a "to" bound of the sort's field; the
// fill reads that range and keeps what the criteria pass.
TEST_F(OrderRankingsOnDocuments, TheSortsKeyRangeBoundsTheFill) {
  int32_t number = 0;
  for (const char* code : {"A1", "B1", "C1", "CZ", "D1"}) {
    m_dossier.Article(code, {{"Designation", std::string("Art ") + code}, {"CodeFam", code[0] == 'D' ? "F2" : "F1"}});
    ++number;
    OrderLine(number, code, number, 1, Company().c_str());
  }
  struct Case {
    int key;
    CArticle::Selection selection;
    bool bounded;
    std::vector<const char*> codes;
  };
  CArticle::Selection code, fromOnly, designation, family;
  code.codeDe = "B";
  code.codeA = "C1";
  fromOnly.codeDe = "C";
  designation.designationDe = "Art B";
  designation.designationA = "Art C1";
  family.familleA = "F1";
  const Case cases[] = {{0, code, true, {"C1", "B1"}},
                        {0, fromOnly, false, {"D1", "CZ", "C1"}},
                        {1, designation, true, {"C1", "B1"}},
                        {2, family, true, {"CZ", "C1", "B1", "A1"}},
                        {1, code, false, {"C1", "B1"}}};
  for (const Case& c : cases) {
    std::unique_ptr<SPrintPalmaresCommandesArt> provider(NewProvider());
    provider->m_selection = c.selection;
    provider->SetArticleKeyRange(c.key);
    EXPECT_EQ(provider->KeyRange().key, c.key);
    EXPECT_EQ(provider->m_bounded != 0, c.bounded) << c.key;
    ASSERT_TRUE(provider->Fill());
    std::vector<std::string> codes, expected(c.codes.begin(), c.codes.end());
    for (const auto& r : provider->GetRecords()) codes.push_back(r.article.GetString());
    EXPECT_EQ(codes, expected) << c.key;
  }
}

// Without a visit to the currencies page, the saved "DeviseLocale" of the
// report decides (on when nothing is saved); the collections page comes
// with the variant axes.
TEST_F(OrderRankingsOnDocuments, TheSavedLocalCurrencyChoiceStandsInForTheCurrenciesPage) {
  for (unsigned saved : {0u, 1u, 2u}) {
    const Chaine title = FromQString(LoadText(SPrintPalmaresCommandesArt::kStringTitle));
    if (saved == 2)
      DeleteReportKey(title);
    else
      ReportKey(title)["DeviseLocale"].Set(saved);
    SPrintPalmaresCommandesArt provider;
    provider.m_printEuro = saved == 0 ? 1 : 0;
    CPrintPalmaresCommandes dialog(&provider);
    Show(dialog);
    EXPECT_EQ(dialog.GetCollectionPage() != nullptr, AxesInUse(0) > 0);
    dialog.OnCommand(ID_REPORT_PREVIEW);
    EXPECT_EQ(provider.m_printEuro, saved == 0 ? 0 : 1) << saved;
    EXPECT_TRUE(provider.m_deviseDe.IsEmpty() && provider.m_deviseA.IsEmpty());
    EXPECT_FALSE(provider.m_collectionFilter);
    EXPECT_EQ(provider.m_bounded, 0);
  }
}

}  // namespace
