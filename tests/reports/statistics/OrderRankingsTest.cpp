#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/Devises.h"
#include "dict/Fourn.h"
#include "dict/Ligne.h"
#include "dict/TQstat.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/SPrintPalmaresCommandesArt.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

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
