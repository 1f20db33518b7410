#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CTQtemp.h"
#include "dict/Devises.h"
#include "dict/FraisPort.h"
#include "dict/ModeRegl.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "reports/documents/CPiecePrintJal.h"
#include "reports/documents/SPrintJal.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/QtWindows.h"

namespace {

namespace P = dict::Piece;

QByteArray Utf8(const char8_t* text) { return QByteArray(reinterpret_cast<const char*>(text)); }

// Sections: 0 a document, 2 to 4 the day, week and month subtotals, 9 the total, 10-12 the VAT
// breakdown, 16-18 the payment modes.
const QByteArray kJournalModel = Utf8(u8R"(<?xml version="1.0" encoding="UTF-8"?>
<model family="Tests!Journal" name="Journal" margin="10">
  <section number="0" height="6">
    <text x="0" y="0" w="20" h="5">{Piece.PrefixePiece}</text>
    <text x="20" y="0" w="20" h="5">{Piece.NumeroPiece}</text>
    <text x="45" y="0" w="30" h="5">{Piece.DatePiece}</text>
    <text x="80" y="0" w="40" h="5">{Piece.TotalHTNetPort}</text>
  </section>
  <section number="2" height="6"><text x="0" y="0" w="40" h="5">Jour {Piece.TotalHTNetPort}</text></section>
  <section number="4" height="6"><text x="0" y="0" w="40" h="5">Mois {Piece.TotalHTNetPort}</text></section>
  <section number="3" height="6">
    <text x="0" y="0" w="40" h="5">Semaine du {Piece.DatePiece}</text>
    <text x="80" y="0" w="40" h="5">{Piece.TotalHTNetPort}</text>
  </section>
  <section number="9" height="6">
    <text x="0" y="0" w="40" h="5">Total</text>
    <text x="80" y="0" w="40" h="5">{Piece.TotalHTNetPort}</text>
  </section>
  <section number="10" height="6"><text x="0" y="0" w="60" h="5">Ventilation TVA</text></section>
  <section number="11" height="6">
    <text x="0" y="0" w="50" h="5">TVA {TQtemp.Code}</text>
    <text x="80" y="0" w="30" h="5">{TQtemp.QtePremier}</text>
    <text x="120" y="0" w="30" h="5">{TQtemp.QteSecond}</text>
  </section>
  <section number="12" height="6">
    <text x="0" y="0" w="50" h="5">Total TVA</text>
    <text x="80" y="0" w="30" h="5">{TQtemp.QtePremier}</text>
  </section>
  <section number="16" height="6"><text x="0" y="0" w="60" h="5">Modes de paiement</text></section>
  <section number="17" height="6">
    <text x="0" y="0" w="20" h="5">{TQtemp.Code}</text>
    <text x="20" y="0" w="50" h="5">({ModeRegl.Libelle})</text>
    <text x="80" y="0" w="30" h="5">{Devises.Libelle}</text>
    <text x="120" y="0" w="30" h="5">{TQtemp.QteSecond}</text>
  </section>
  <section number="18" height="6">
    <text x="0" y="0" w="50" h="5">Total paiements</text>
    <text x="120" y="0" w="30" h="5">{TQtemp.QteSecond}</text>
  </section>
</model>
)");

struct Doc {
  int number;
  EDate date;
  double base20, vat20;  // VAT code 1, rate 20
  double exempt;         // VAT code 0 base
  double shipping;       // net, footer discount 5 %
  double taxable;        // the document's taxable total
  int regime;
  int shippingCode = 2;  // VAT code 2 has rate 0
  double shippingVat = 0;
};

void Put(uint8_t* r, const DFieldLayout& field, double value, int i = 0) {
  RecordPut<double>(r, field.offset + 8 * i, value);
}

class JournalRun : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_TRUE(m_dir.isValid());
    QFile model(m_dir.filePath(QStringLiteral("journal.xml")));
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    model.write(kJournalModel);
    EDataTable modes(dict::ModeRegl::kTableId, nullptr);
    modes.InitBuffer();
    std::strcpy(static_cast<char*>(modes.GetBuffer()), "CB");
    std::strcpy(static_cast<char*>(modes.GetBuffer()) + dict::ModeRegl::Libelle.offset, "Carte");
    ASSERT_GE(modes.Insert(), 0);
    EDataTable currencies(dict::Devises::kTableId, nullptr);
    currencies.InitBuffer();
    std::strcpy(static_cast<char*>(currencies.GetBuffer()), "EUR");
    std::strcpy(static_cast<char*>(currencies.GetBuffer()) + dict::Devises::Libelle.offset, "Euro");
    ASSERT_GE(currencies.Insert(), 0);
  }

  static void Fill(CPiece& table, const Doc& d) {
    table.InitBuffer();
    auto* r = static_cast<uint8_t*>(table.GetBuffer());
    r[P::TypePiece.offset] = 23;
    std::strcpy(reinterpret_cast<char*>(r + P::PrefixePiece.offset), "FA");
    RecordPut<int32_t>(r, P::NumeroPiece.offset, d.number);
    std::memcpy(r + P::DatePiece.offset, &d.date.GetSDate(), 4);
    std::strcpy(reinterpret_cast<char*>(r + P::CodeTiers.offset), "C1");
    Put(r, P::TauxTVA, 20, 1);
    Put(r, P::BaseHT, d.base20, 1);
    Put(r, P::MontantTVA, d.vat20, 1);
    Put(r, P::BaseHT, d.exempt, 0);
    r[P::RegimeTaxe.offset] = static_cast<uint8_t>(d.regime);
    r[P::CodeTVAPort.offset] = static_cast<uint8_t>(d.shippingCode);
    Put(r, P::TVAPort, d.shippingVat);
    Put(r, P::FraisPortHT, d.shipping);
    Put(r, P::TauxEscompte, 5);
    Put(r, P::TotalHTNetPort, d.taxable);
    Put(r, P::TotalTVA, d.vat20);
  }

  // A journal of `docs` in that order: week subtotals ending on Sunday,
  // then the total and the VAT breakdown. The trace's lines.
  QStringList Run(bool sales, const std::vector<Doc>& docs, const QString& pdf, bool everySubtotal = false) {
    auto* provider = sales ? static_cast<SPrintJal*>(new SPrintJalVente) : new SPrintJalAchat;
    provider->m_breaks.byWeek = true;
    provider->m_breaks.byDay = provider->m_breaks.byMonth = everySubtotal;
    provider->m_breaks.weekDay = 7;
    provider->SetModelFamily("Tests!Journal");
    provider->SetModelPath(FromQString(m_dir.filePath(m_model)));
    provider->SetOutputKind(SPrintBase::kOutputPdf);
    provider->SetPrinterId(SPrintOption::kPrinterPdf);
    provider->SetPrefOutputPathName(FromQString(pdf));
    const QString trace = m_dir.filePath(QStringLiteral("trace.txt"));
    QFile::remove(trace);
    provider->SetTraceOutput(FromQString(trace));
    provider->m_outputCommand = ID_REPORT_PDF;
    provider->RunReport(nullptr, [&](SReport* handle) {
      auto* journal = static_cast<SPrintJal*>(handle->pProvider);
      TReportTralon report(handle);
      journal->AddJournalRubrics();
      std::unique_ptr<CPiecePrintJal> table;
      if (sales) table = std::make_unique<CPiecePrintJalVente>();
      else table = std::make_unique<CPiecePrintJalAchat>();
      table->BuildBreakGroups(*journal);
      uint8_t shipping[dict::FraisPort::kSize] = {};
      shipping[dict::FraisPort::SoumisTVA.offset] = 1;
      for (const Doc& d : docs) {
        Fill(*table, d);
        m_played = table->PlayDocument(report, *journal, shipping);
        m_cumulated = RecordGet<double>(journal->GetTotal(SPrintJal::totalAll), P::TotalHTNetPort.offset);
        if (!m_played) return 0;
      }
      if (!table->PlayBreaks(report, *journal, true)) return 0;
      journal->CopyToReport(journal->GetTotal(SPrintJal::totalAll));
      if (!report.StartAndPlay(9)) return 0;
      journal->AdjustBreakdown(journal->GetTotal(SPrintJal::totalAll));
      // Payments: one by a known mode, one by a mode the table lacks.
      journal->GetBreakdown().Cumulate(SPrintJal::kindPaymentMode, "CB", 0, 70, nullptr, "EUR");
      journal->GetBreakdown().Cumulate(SPrintJal::kindPaymentMode, "ZZ", 0, 5, nullptr, "EUR");
      report.StartPage();
      if (!journal->PrintBreakdowns(report, {{SPrintJal::kindVat, 10}, {SPrintJal::kindPaymentMode, 16}}, true))
        return 0;
      journal->GetBreakdown().SetKeyRange(0, nullptr, 0, nullptr, 0);
      m_leftInBreakdown = journal->GetBreakdown().GetFirst(0) >= 0;
      return report.End();
    }, "Journal");
    QFile file(trace);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }


  CompanyDossier m_dossier;
  QTemporaryDir m_dir;
  bool m_leftInBreakdown = true;
  QString m_model = QStringLiteral("journal.xml");
  int m_played = -1;
  double m_cumulated = -1;
};

std::vector<uint32_t> Ids(const CPiecePrintJal::Group* group) {
  std::vector<uint32_t> ids;
  for (int i = 0; group && i < group->fields.GetSize(); ++i) ids.push_back(group->fields.GetAt(i).GetAccelerator());
  return ids;
}

TEST_F(JournalRun, GroupsFollowTheModeTheSubtotalsAndTheDepotRange) {
  struct Want {
    std::vector<uint32_t> ids;
    int section;
    int kind;
    bool header;
  };
  struct Case {
    const char* name;
    bool sales;
    int mode;
    bool depots;
    std::vector<Want> groups;
  };
  const Case cases[] = {
      {"by date", true, 1, false, {{{17414}, 2, 0, false}, {{17414}, 3, 1, false}, {{17414}, 4, 2, false}}},
      {"by party, depots", true, 2, true,
       {{{23876, 17416, 17414}, 2, 0, false},
        {{23876, 17416, 17414}, 3, 1, false},
        {{23876, 17416, 17414}, 4, 2, false},
        {{23876, 17416}, 5, 0, true},
        {{23876}, 8, 0, true}}},
      {"by representative", true, 3, false,
       {{{17440, 17414}, 2, 0, false},
        {{17440, 17414}, 3, 1, false},
        {{17440, 17414}, 4, 2, false},
        {{17440}, 6, 0, true}}},
      {"purchases by representative: the depots only", false, 3, true, {{{23876}, 7, 0, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SPrintJal provider(c.sales);
    provider.m_breaks.mode = c.mode;
    provider.m_breaks.byDay = provider.m_breaks.byWeek = provider.m_breaks.byMonth = true;
    provider.m_breaks.byParty = provider.m_breaks.byRepresentative = true;
    if (c.depots) std::strcpy(provider.m_lastDepot, "9");
    CPiecePrintJal table(c.sales);
    ASSERT_EQ(table.BuildBreakGroups(provider), static_cast<int>(c.groups.size()));
    for (size_t i = 0; i < c.groups.size(); ++i) {
      const CPiecePrintJal::Group* group = table.GetGroup(static_cast<int>(i));
      EXPECT_EQ(Ids(group), c.groups[i].ids) << i;
      EXPECT_EQ(group->section, c.groups[i].section) << i;
      EXPECT_EQ(group->kind, c.groups[i].kind) << i;
      EXPECT_EQ(group->header, c.groups[i].header) << i;
    }
  }

  // No subtotal chosen: no group; a slot or a field that does not exist
  // is refused and leaves the groups as they were.
  SPrintJal provider(true);
  CPiecePrintJal table(true);
  EXPECT_EQ(table.BuildBreakGroups(provider), 0);
  table.AddBreakGroup(0, 2, 0, SPrintJal::totalDay, false, {17414});
  for (int slot : {-1, 10})
    EXPECT_THROW(table.AddBreakGroup(slot, 2, 0, SPrintJal::totalDay, false, {17414}), std::invalid_argument);
  EXPECT_THROW(table.AddBreakGroup(1, 2, 0, SPrintJal::totalDay, false, {17414, 99999999}), std::invalid_argument);
  EXPECT_THROW(table.IsBreak(10, provider, false), std::invalid_argument);
  EXPECT_EQ(table.GetGroupCount(), 1);
  EXPECT_EQ(table.GetGroup(1), nullptr);
}

TEST_F(JournalRun, WeekAndMonthBreaksAndTheDatesTheirSubtotalsCarry) {
  struct Case {
    int kind;
    int weekDay;
    EDate previous, current;
    bool breaks;
    EDate subtotal;
  };
  const Case cases[] = {
      {1, 7, EDate(2024, 3, 10), EDate(2024, 3, 11), true, EDate(2024, 3, 10)},   // Sunday then Monday
      {1, 1, EDate(2024, 3, 10), EDate(2024, 3, 11), false, EDate()},
      {1, 3, EDate(2024, 3, 1), EDate(2024, 3, 11), true, EDate(2024, 3, 6)},     // ten days apart
      {1, 7, EDate(2024, 3, 11), EDate(2024, 3, 10), true, EDate(2024, 3, 17)},   // read backwards
      {2, 7, EDate(2024, 3, 15), EDate(2024, 4, 15), true, EDate(2024, 3, 15)},
      {2, 7, EDate(2024, 3, 1), EDate(2024, 3, 31), false, EDate()},
      {2, 7, EDate(2023, 1, 10), EDate(2024, 1, 10), true, EDate(2023, 1, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.previous.GetDay() << "/" << c.previous.GetMonth() << " "
                                    << c.current.GetDay() << "/" << c.current.GetMonth());
    SPrintJal provider(true);
    provider.m_breaks.weekDay = c.weekDay;
    const auto total = c.kind == 1 ? SPrintJal::totalWeek : SPrintJal::totalMonth;
    CPiecePrintJal table(true);
    table.AddBreakGroup(0, 3, c.kind, total, false, {17414});
    auto* record = static_cast<uint8_t*>(table.GetBuffer());
    std::memcpy(record + P::DatePiece.offset, &c.previous.GetSDate(), 4);
    table.KeepBreakValues();
    EDate before;
    std::memcpy(&before, provider.GetTotal(total) + P::DatePiece.offset, 4);
    std::memcpy(record + P::DatePiece.offset, &c.current.GetSDate(), 4);
    EXPECT_EQ(table.IsBreak(0, provider, false), c.breaks);
    EDate dated;
    std::memcpy(&dated, provider.GetTotal(total) + P::DatePiece.offset, 4);
    EXPECT_EQ(dated, c.breaks ? c.subtotal : before);
    // Final: always a break.
    EXPECT_TRUE(table.IsBreak(0, provider, true));
  }
}

TEST_F(JournalRun, SubtotalsTotalAndAdjustedBreakdownReachThePdf) {
  const std::vector<Doc> docs = {
      {1, EDate(2024, 3, 10), 100.00, 20.00, 0, 0, 100.00, 0},
      // 33.33 at 20 %, 50 exempt (EU), shipping 10.00 less 5 %; the
      // document's taxable total is 0.01 above its lines.
      {2, EDate(2024, 3, 11), 33.33, 6.67, 50.00, 10.00, 92.84, 1},
  };
  struct Case {
    bool sales;
    const char* adjusted;  // the line that takes the 0.01
  };
  for (const Case& c : {Case{true, "TVA 20.00 133.34 26.67"}, Case{false, "TVA 20.00 133.33 26.67 TVA Frais de Port Exo. 9.5 0 TVA U.E. 50.01"}}) {
    SCOPED_TRACE(c.sales ? "sales" : "purchases");
    const QString pdf = m_dir.filePath(QStringLiteral("journal.pdf"));
    const QStringList trace = Run(c.sales, docs, pdf);
    QStringList sections;
    for (const QString& line : trace) sections << line.section(u'\t', 0, 0);
    EXPECT_EQ(sections, (QStringList{"0", "3", "0", "3", "9", "10", "11", "11", "11", "12", "16", "17", "17", "18"}));
    ASSERT_EQ(trace.size(), 14);
    // The week subtotal between Sunday 10 March and Monday 11 March carries
    // the Sunday and the first document only; the last one's week ends on
    // the 17th (the engine writes dates month first).
    EXPECT_EQ(trace[1], QStringLiteral("3\tSemaine du 03/10/2024\t100"));
    EXPECT_EQ(trace[3], QStringLiteral("3\tSemaine du 03/17/2024\t92.84"));
    EXPECT_EQ(trace[4], QStringLiteral("9\tTotal\t192.84"));
    EXPECT_EQ(trace[9], QStringLiteral("12\tTotal TVA\t192.84"));
    EXPECT_EQ(trace[11], QStringLiteral("17\tCB\t(Carte)\tEuro\t70"));
    EXPECT_EQ(trace[12], QStringLiteral("17\tZZ\t()\tEuro\t5"));
    EXPECT_EQ(trace[13], QStringLiteral("18\tTotal paiements\t75"));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.adjusted))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TVA Frais de Port Exo. 9.5 0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("FA 2 03/11/2024 92.84"))) << text.toStdString();
    // The currency total emptied the breakdown.
    EXPECT_FALSE(m_leftInBreakdown);
    QFile::remove(pdf);
  }
}

TEST_F(JournalRun, OneDocumentHasEveryEnabledSubtotalAfterItAndNoneBefore) {
  const QStringList trace = Run(true, {{1, EDate(2024, 3, 10), 100.00, 20.00, 0, 0, 100.00, 0}},
                                m_dir.filePath(QStringLiteral("one.pdf")), true);
  QStringList sections;
  for (const QString& line : trace) sections << line.section(u'\t', 0, 0);
  EXPECT_EQ(sections, (QStringList{"0", "2", "3", "4", "9", "10", "11", "12", "16", "17", "17", "18"}));
}

TEST_F(JournalRun, ARefusedSectionStopsBeforeTheTotals) {
  m_model = QStringLiteral("absent.xml");
  const QString pdf = m_dir.filePath(QStringLiteral("refused.pdf"));
  Run(true, {{1, EDate(2024, 3, 10), 100.00, 20.00, 0, 0, 100.00, 0}}, pdf);
  EXPECT_EQ(m_played, 0);
  EXPECT_EQ(m_cumulated, 0);  // the document was not added to the totals
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(JournalRun, BreakdownCodesOfOneDocument) {
  struct Case {
    const char* name;
    bool sales;
    int regime;
    int shippingCode;
    bool shippingSubject;  // byte 41 of the shipping-cost record
    std::vector<std::pair<std::string, double>> lines;  // kind 0: code, base
  };
  const Case cases[] = {
      {"sales, EU", true, 1, 2, true, {{" 20.00", 10}, {"Frais de Port Exo.", 9.5}, {"U.E.", 50}}},
      {"export", true, 2, 2, true, {{" 20.00", 10}, {"Export", 50}, {"Frais de Port Exo.", 9.5}}},
      {"ordinary", false, 0, 2, false, {{" 20.00", 10}, {"Exo", 50}, {"Frais de Port Exo.", 9.5}}},
      // Shipping at 20 %: exempt for sales when its code bears no VAT.
      {"sales, shipping code without VAT", true, 0, 1, false, {{" 20.00", 10}, {"Exo", 50}, {"Frais de Port Exo.", 9.5}}},
      {"sales, shipping at 20 %", true, 0, 1, true, {{" 20.00", 19.5}, {"Exo", 50}}},
      {"purchases, shipping at 20 %", false, 0, 1, false, {{" 20.00", 19.5}, {"Exo", 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SPrintJal provider(c.sales);
    CPiecePrintJal table(c.sales);
    Fill(table, {1, EDate(2024, 3, 1), 10, 2, 50, 10, 69.5, c.regime, c.shippingCode, 1.9});
    uint8_t shipping[dict::FraisPort::kSize] = {};
    shipping[dict::FraisPort::SoumisTVA.offset] = c.shippingSubject;
    provider.FillBreakdown(static_cast<const uint8_t*>(table.GetBuffer()), &shipping[0]);
    CTQtemp& breakdown = provider.GetBreakdown();
    breakdown.SeekCode(0);
    std::vector<std::pair<std::string, double>> lines;
    for (long p = breakdown.GetFirst(0); p >= 0; p = breakdown.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(breakdown.GetBuffer());
      lines.emplace_back(reinterpret_cast<const char*>(r + CTQtemp::kCode), RecordGet<double>(r, CTQtemp::kMontant1));
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_DOUBLE_EQ(provider.GetRunningSums()[0], 69.5);
    EXPECT_DOUBLE_EQ(provider.GetRunningSums()[1], 3.9);
  }
}

}  // namespace
