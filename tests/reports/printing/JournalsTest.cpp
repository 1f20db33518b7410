// The sales and purchase journals: the document filter, the till read for
// the run, a run over invoices and register tickets in two currencies, and
// the sales journal model that comes with the program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/Devises.h"
#include "dict/IDCaisse.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/documents/CPiecePrintJal.h"
#include "reports/documents/Journals.h"
#include "reports/documents/SPrintJal.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/QtWindows.h"

namespace {

namespace P = dict::Piece;

QByteArray Utf8(const char8_t* text) { return QByteArray(reinterpret_cast<const char*>(text)); }

const QByteArray kModel = Utf8(u8R"(<?xml version="1.0" encoding="UTF-8"?>
<model family="Journal des ventes" name="Journal" margin="10">
  <section number="0" height="6">
    <text x="0" y="0" w="60" h="5">{Piece.PrefixePiece} {Piece.NumeroPiece} {Piece.CodeDevise}</text>
    <text x="80" y="0" w="40" h="5">{Piece.TotalHTNetPort}</text>
  </section>
  <section number="9" height="6">
    <text x="0" y="0" w="60" h="5">Total {Devises.Code}</text>
    <text x="80" y="0" w="40" h="5">{Piece.TotalHTNetPort}</text>
  </section>
  <section number="10" height="6"><text x="0" y="0" w="60" h="5">Ventilation TVA</text></section>
  <section number="11" height="6">
    <text x="0" y="0" w="50" h="5">TVA {TQtemp.Code}</text>
    <text x="80" y="0" w="30" h="5">{TQtemp.QtePremier}</text>
    <text x="120" y="0" w="30" h="5">{TQtemp.QteSecond}</text>
  </section>
  <section number="12" height="6"><text x="0" y="0" w="50" h="5">Total TVA {TQtemp.QtePremier}</text></section>
</model>
)");

const QByteArray kPurchaseModel = Utf8(u8R"(<?xml version="1.0" encoding="UTF-8"?>
<model family="Journal des achats" name="Journal" margin="10">
  <section number="0" height="6">
    <text x="0" y="0" w="60" h="5">{Piece.PrefixePiece} {Piece.NumeroPiece} {Piece.CodeDevise}</text>
  </section>
  <section number="8" height="6"><text x="0" y="0" w="60" h="5">Total {Devises.Code} {Piece.TotalHTNetPort}</text></section>
  <section number="10" height="6"><text x="0" y="0" w="60" h="5">TVA {TQtemp.Code} {TQtemp.QtePremier}</text></section>
</model>
)");

class Journals : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(m_dir.isValid());
    QFile model(m_dir.filePath(QStringLiteral("journal.xml")));
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    model.write(kModel);
    QFile purchases(m_dir.filePath(QStringLiteral("achats.xml")));
    ASSERT_TRUE(purchases.open(QIODevice::WriteOnly));
    purchases.write(kPurchaseModel);
    m_dossier.SetTauxTVA(1, 20);
    for (auto [code, name] : {std::pair{"EUR", "Euro"}, std::pair{"USD", "Dollar"}}) {
      EDataTable currencies(dict::Devises::kTableId, nullptr);
      currencies.InitBuffer();
      std::strcpy(static_cast<char*>(currencies.GetBuffer()), code);
      std::strcpy(static_cast<char*>(currencies.GetBuffer()) + dict::Devises::Libelle.offset, name);
      RecordPut<double>(static_cast<uint8_t*>(currencies.GetBuffer()), dict::Devises::Taux.offset, 1);
      ASSERT_GE(currencies.Insert(), 0);
    }
  }

  // A document with one article line of `amount` at 20 %.
  static void Document(uint8_t type, const char* prefix, int32_t number, const char* currency, double amount,
                       uint8_t invoicedInto = 0) {
    CPiece pieces;
    DocumentsDossier::NouvellePiece(pieces, type, prefix, number);
    auto* e = static_cast<uint8_t*>(pieces.GetBuffer());
    RecordPutText(e, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    RecordPutText(e, CPiece::kCodeDevise, CPiece::kTailleCodeDevise, currency);
    RecordPut<double>(e, CPiece::kTauxDevise, 1);
    RecordPut<EDate>(e, CPiece::kDatePiece, EDate(2026, 3, 2));
    e[P::TypeTransfert.offset] = invoicedInto;
    ASSERT_GE(pieces.GDataTable::Insert(), 0);
    CLigne lignes;
    lignes.InitBuffer();
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    std::memcpy(l, e, CPiece::kTailleIdentite);
    RecordPut<int32_t>(l, CLigne::kGroupe, 1);
    RecordPut<double>(l, CLigne::kPosition, 1);
    RecordPut<double>(l, CLigne::kQuantite, 1);
    RecordPut<double>(l, CLigne::kPxUnitHT, amount);
    l[CLigne::kCodeTVA] = 1;
    l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "A");
    ASSERT_GE(lignes.GDataTable::Insert(), 0);
  }

  static std::vector<uint8_t> Record(uint8_t type, const char* prefix, int32_t number) {
    std::vector<uint8_t> r(P::kSize, 0);
    r[P::TypePiece.offset] = type;
    std::strcpy(reinterpret_cast<char*>(r.data() + P::PrefixePiece.offset), prefix);
    RecordPut<int32_t>(r.data(), P::NumeroPiece.offset, number);
    return r;
  }

  // The sales journal without day breaks, as a PDF at `pdf`, with its
  // sections traced into `trace`.
  static void RunSalesJournal(const QString& model, const QString& pdf, const QString& trace) {
    auto* journal = new SPrintJalVente;
    journal->m_printEuro = 0;
    journal->m_breaks.byDay = false;
    journal->SetModelFamily("Journal des ventes");
    journal->SetModelPath(FromQString(model));
    journal->SetOutputKind(SPrintBase::kOutputPdf);
    journal->SetPrinterId(SPrintOption::kPrinterPdf);
    journal->SetPrefOutputPathName(FromQString(pdf));
    journal->SetTraceOutput(FromQString(trace));
    journal->m_outputCommand = ID_REPORT_PDF;
    journal->RunReport(nullptr, JournalVenteCallback, "Journal");
  }

  DocumentsDossier m_dossier;
  QTemporaryDir m_dir;
};

void Bounds(SPrintJal& journal, const char* first, int32_t from, const char* last, int32_t to) {
  std::strcpy(journal.m_breaks.first.prefixe, first);
  journal.m_breaks.first.numero = from;
  std::strcpy(journal.m_breaks.last.prefixe, last);
  journal.m_breaks.last.numero = to;
}

TEST_F(Journals, DocumentBoundsByPrefixThenNumber) {
  struct Case {
    bool sales;
    const char *first, *last;
    int32_t from, to;
    std::vector<std::pair<std::pair<const char*, int32_t>, bool>> documents;
  };
  const Case cases[] = {
      {true, "FA", "FA", 100, 200, {{{"FA", 150}, true}, {{"FA", 99}, false}, {{"FA", 201}, false}}},
      {true, "AV", "FA", 10, 5,
       {{{"AV", 10}, true}, {{"BX", 1}, true}, {{"FA", 5}, true}, {{"AV", 9}, false}, {{"FA", 6}, false},
        {{"AA", 50}, false}, {{"FB", 1}, false}}},
      // Purchases: with two prefixes the numbers are not tested.
      {false, "FA", "FB", 10, 5, {{{"FA", 1}, true}, {{"FB", 999}, true}, {{"FC", 1}, false}}},
      // No bound: every document; numbers alone: between them (unsigned).
      {true, "", "", 0, 0, {{{"ZZ", -1}, true}}},
      {true, "", "", 0, 10, {{{"ZZ", -1}, false}, {{"ZZ", 10}, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " " << c.from << " " << c.last << " " << c.to);
    SPrintJal journal(c.sales);
    Bounds(journal, c.first, c.from, c.last, c.to);
    for (const auto& [document, kept] : c.documents) {
      const auto r = Record(c.sales ? TypePiece::kFacture : TypePiece::kFactureFournisseur, document.first,
                            document.second);
      EXPECT_EQ(journal.AcceptsDocument(r.data(), nullptr), kept) << document.first << " " << document.second;
    }
  }
}

TEST_F(Journals, TicketsInvoicedAndOtherCriteria) {
  SPrintJal journal(true);
  auto ticket = Record(TypePiece::kTicketCaisse, "TK", 1);
  EXPECT_TRUE(journal.AcceptsDocument(ticket.data(), nullptr));
  ticket[P::TypeTransfert.offset] = TypePiece::kFacture;  // byte 2887
  EXPECT_FALSE(journal.AcceptsDocument(ticket.data(), nullptr));
  // Another type than the journal's.
  EXPECT_FALSE(journal.AcceptsDocument(Record(TypePiece::kDevis, "DE", 1).data(), nullptr));

  // Period, party range, three-state criteria, currency and depot ranges.
  auto invoice = Record(TypePiece::kFacture, "FA", 1);
  RecordPut<EDate>(invoice.data(), P::DatePiece.offset, EDate(2026, 3, 2));
  std::strcpy(reinterpret_cast<char*>(invoice.data() + P::CodeTiers.offset), "C5");
  std::strcpy(reinterpret_cast<char*>(invoice.data() + P::CodeDepot.offset), "2");
  journal.m_start = EDate(2026, 3, 2);
  journal.m_end = EDate(2026, 3, 2);
  EXPECT_TRUE(journal.AcceptsDocument(invoice.data(), "Euro"));
  journal.m_end = EDate(2026, 3, 1);
  EXPECT_FALSE(journal.AcceptsDocument(invoice.data(), "Euro"));
  journal.m_end = EDate();
  std::strcpy(journal.m_customer.codeDe, "C6");
  EXPECT_FALSE(journal.AcceptsDocument(invoice.data(), "Euro"));
  // Also sorted by customer (a customer the customer table lacks).
  journal.m_breaks.mode = SJournalBreaks::modeParty;
  EXPECT_FALSE(journal.AcceptsDocument(invoice.data(), "Euro"));
  journal.m_breaks.mode = SJournalBreaks::modeDate;
  journal.m_customer.codeDe[0] = 0;
  journal.m_printed = SPrintJal::stateWith;
  EXPECT_FALSE(journal.AcceptsDocument(invoice.data(), "Euro"));
  journal.m_printed = SPrintJal::stateWithout;
  EXPECT_TRUE(journal.AcceptsDocument(invoice.data(), "Euro"));
  journal.m_firstCurrency = "Dollar";
  journal.m_lastCurrency = "Dollar";
  EXPECT_FALSE(journal.AcceptsDocument(invoice.data(), "Euro"));
  EXPECT_TRUE(journal.AcceptsDocument(invoice.data(), nullptr));  // currency not found: not tested
  journal.m_firstCurrency = journal.m_lastCurrency = Chaine();
  std::strcpy(journal.m_firstDepot, "3");
  EXPECT_FALSE(journal.AcceptsDocument(invoice.data(), "Euro"));
}

TEST_F(Journals, TheTillNameComesFromTheTillFieldNotFromTheFirstPrefix) {
  for (auto [number, name] : {std::pair{"002", "Caisse du fond"}, std::pair{"FA", "Caisse FA"}}) {
    CIDCaisse tills;
    tills.InitBuffer();
    auto* r = static_cast<char*>(tills.GetBuffer());
    std::strcpy(r + CIDCaisse::kNumCaisse, number);
    std::strcpy(r + CIDCaisse::kNom, name);
    ASSERT_GE(tills.Insert(), 0);
  }
  SPrintJal journal(true);
  Bounds(journal, "FA", 1, "FA", 9);
  journal.ReadTillName();
  EXPECT_EQ(std::string(journal.m_tillName.GetString()), "");
  std::strcpy(journal.m_tillNumber, "002");
  journal.ReadTillName();
  EXPECT_EQ(std::string(journal.m_tillName.GetString()), "Caisse du fond");
  std::strcpy(journal.m_tillNumber, "009");
  journal.ReadTillName();
  EXPECT_EQ(std::string(journal.m_tillName.GetString()), "");
}

int PageCount(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdfinfo"), {pdf});
  if (!process.waitForFinished(30000)) return -1;
  for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
    if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

TEST_F(Journals, InvoicesAndTicketsInTwoCurrenciesGiveOneTotalAndBreakdownPerCurrency) {
  Document(TypePiece::kFacture, "FA", 1, "EUR", 100);
  Document(TypePiece::kFacture, "FA", 2, "EUR", 50);
  Document(TypePiece::kFacture, "FB", 1, "USD", 200);
  Document(TypePiece::kTicketCaisse, "TK", 1, "USD", 30);
  Document(TypePiece::kTicketCaisse, "TK", 2, "USD", 40, TypePiece::kFacture);  // invoiced: left out

  const QString pdf = m_dir.filePath(QStringLiteral("journal.pdf"));
  const QString trace = m_dir.filePath(QStringLiteral("trace.txt"));
  RunSalesJournal(m_dir.filePath(QStringLiteral("journal.xml")), pdf, trace);

  QFile file(trace);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  QStringList sections;
  for (const QString& line : lines) sections << line.section(u'\t', 0, 0);
  // EUR: two invoices, their total and VAT; USD: the invoice and the
  // ticket not invoiced, their total and VAT.
  EXPECT_EQ(sections, (QStringList{"0", "0", "9", "10", "11", "12", "0", "0", "9", "10", "11", "12"}));
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("Total EUR 150"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Total USD 230"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("TVA 20.00 150 30"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("TVA 20.00 230 46"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("TK 2"))) << text.toStdString();
  // Each currency's breakdown on a page of its own after the lines.
  EXPECT_EQ(PageCount(pdf), 4);
}

TEST_F(Journals, PurchasesByTwoPrefixesInTwoCurrencies) {
  Document(TypePiece::kFactureFournisseur, "FA", 1, "EUR", 100);
  Document(TypePiece::kFactureFournisseur, "FB", 999, "USD", 40);
  Document(TypePiece::kFactureFournisseur, "FC", 1, "USD", 70);  // after the last prefix
  Document(TypePiece::kFacture, "FA", 5, "EUR", 10);             // a sales invoice
  auto* journal = new SPrintJalAchat;
  journal->m_printEuro = 0;
  journal->m_breaks.byDay = false;
  Bounds(*journal, "FA", 10, "FB", 5);
  journal->SetModelFamily("Journal des achats");
  journal->SetModelPath(FromQString(m_dir.filePath(QStringLiteral("achats.xml"))));
  journal->SetOutputKind(SPrintBase::kOutputPdf);
  journal->SetPrinterId(SPrintOption::kPrinterPdf);
  const QString pdf = m_dir.filePath(QStringLiteral("achats.pdf"));
  journal->SetPrefOutputPathName(FromQString(pdf));
  journal->m_outputCommand = ID_REPORT_PDF;
  journal->RunReport(nullptr, JournalAchatCallback, "Journal");
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("FA 1 EUR"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("FB 999 USD"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("FC 1"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("FA 5"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Total EUR 100"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Total USD 40"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("TVA 20.00 40"))) << text.toStdString();
}

}  // namespace

namespace {

// The sales journal that comes with the program: each invoice's line, the
// currency's total and its VAT breakdown, whose total gives the bases and
// the VAT.
TEST_F(Journals, TheProgramsSalesJournalShowsEachInvoiceAndTheTotals) {
  Document(TypePiece::kFacture, "FA", 1, "EUR", 68.6);
  Document(TypePiece::kFacture, "FA", 2, "EUR", 31.4);
  const QString pdf = m_dir.filePath(QStringLiteral("ventes.pdf"));
  RunSalesJournal(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("modeles/journal-ventes.xml")),
                  pdf, m_dir.filePath(QStringLiteral("trace.txt")));
  const QString text = PdfText(pdf);
  for (const QString& expected :
       {QStringLiteral("Journal des ventes"), QStringLiteral("03/02/2026 FA 1 C1 68.60 13.72 82.32"),
        QStringLiteral("03/02/2026 FA 2 C1 31.40 6.28 37.68"), QStringLiteral("Total EUR 100.00 20.00 120.00"),
        QStringLiteral("Ventilation TVA"), QStringLiteral("TVA 20.00 100.00 20.00"),
        QStringLiteral("Total TVA 100.00 20.00")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in: " << text.toStdString();
}

}  // namespace
