// A sales journal of 50,000 invoices of three lines each (150,000 lines)
// written to PDF through the journal run and the report engine, beside
// plain SQLite reading the same rows (the documents in their key order,
// each document's lines) and QPdfWriter writing the same text lines: one
// per document, the total and the VAT breakdown. Alternated runs in one
// process; prints each side's time and the ratio with its spread.
//
//   bench_journal [rounds, default 4]   (BENCH_DOCUMENTS: another count)
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/BenchInvoices.h"
#include "bench/DataCodes.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/Devises.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/documents/Journals.h"
#include "reports/documents/SPrintJal.h"
#include "tests/data/TestAppServices.h"

namespace {

constexpr int kLinesPerDocument = 3;
constexpr int kPerPage = 40;  // document lines a page: 6 mm rows between 10 mm margins
constexpr double kRow = 6.0;

const char kModel[] = R"(<?xml version="1.0" encoding="UTF-8"?>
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
)";

// The amounts of the n-th document's lines.
double Price(int document, int line) { return 10 + (document * 7 + line * 3) % 90; }

// The dossier: the company (VAT code 1 at 20 %), the euro, and the
// invoices with their lines, written through the tables in one transaction
// and computed as a save stores them (a print then writes nothing).
bool Fill(int documents) {
  EDataTable currencies(dict::Devises::kTableId, nullptr);
  currencies.InitBuffer();
  std::strcpy(static_cast<char*>(currencies.GetBuffer()), "EUR");
  std::strcpy(static_cast<char*>(currencies.GetBuffer()) + dict::Devises::Libelle.offset, "Euro");
  RecordPut<double>(static_cast<uint8_t*>(currencies.GetBuffer()), dict::Devises::Taux.offset, 1);
  if (currencies.Insert() < 0) return false;
  CPiece pieces;
  CLigne lines;
  if (!pieces.StartTransaction()) return false;
  for (int n = 0; n < documents; ++n) {
    uint8_t* e = bench::NewInvoice(pieces, n);
    const long position = pieces.GDataTable::Insert();
    if (position < 0) return false;
    for (int i = 0; i < kLinesPerDocument; ++i) {
      bench::NewInvoiceLine(lines, e, i, Price(n, i), 1);
      if (lines.GDataTable::Insert() < 0) return false;
    }
    // Stored as a save leaves it: the lines and the header computed.
    if (pieces.RePos(position) < 0) return false;
    pieces.RecalcPiece(false);
    if (pieces.GDataTable::Update(position) < 0) return false;
  }
  return pieces.CloseTransaction();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int documents = bench::Setting("BENCH_DOCUMENTS", 50000);
  const int rounds = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 4;
  char name[] = "/tmp/bench-journal-XXXXXX";
  const std::string folder = mkdtemp(name);
  int status = 1;
  {
    DDicoHandler dico;
    ESchema schema;
    TestAppServices app;
    if (!bench::OpenDossier(dico, schema, app, folder)) return 1;
    {
      CSociete societe;
      if (societe.InitSociete() < 0) return 1;
      const double rate = 20;
      std::memcpy(static_cast<uint8_t*>(societe.GetBuffer()) + CSociete::kTableTVA + CSociete::kTailleTaux * 1 +
                      CSociete::kTaux,
                  &rate, sizeof rate);
      app.SetSociete(&societe);
      CDepot().ChargerCache();
      if (!Fill(documents)) {
        std::fprintf(stderr, "the dossier could not be filled\n");
        return 1;
      }
      const std::string pieceTable = CPiece().GetRubric()->GetFileName().GetString();
      const std::string lineTable = CLigne().GetRubric()->GetFileName().GetString();
      const QString model = QString::fromStdString(folder + "/journal.xml");
      {
        QFile file(model);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write(kModel);
      }
      const QString journalPdf = QString::fromStdString(folder + "/journal.pdf");
      const QString plainPdf = QString::fromStdString(folder + "/direct.pdf");

      auto journal = [&] {
        auto* run = new SPrintJalVente;
        run->m_printEuro = 0;
        run->m_breaks.byDay = false;
        run->SetModelFamily("Journal des ventes");
        run->SetModelPath(FromQString(model));
        run->SetOutputKind(SPrintBase::kOutputPdf);
        run->SetPrinterId(SPrintOption::kPrinterPdf);
        run->SetPrefOutputPathName(FromQString(journalPdf));
        run->m_outputCommand = ID_REPORT_PDF;
        run->RunReport(nullptr, JournalVenteCallback, "Journal");
      };

      // Plain: a connection of its own on the dossier's database.
      sqlite3* db = nullptr;
      if (sqlite3_open_v2((folder + "/" + ESchema::kDatabaseFile).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
          SQLITE_OK)
        return 1;
      sqlite3_stmt* headers = PlainPrepare(db, ("SELECT rec, k0 FROM \"" + pieceTable + "\" ORDER BY k0, pos").c_str());
      sqlite3_stmt* rows =
          PlainPrepare(db, ("SELECT rec FROM \"" + lineTable + "\" WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0, pos").c_str());
      if (!headers || !rows) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
      }
      long plainLines = 0, plainDocuments = 0;
      auto plain = [&] {
        QPdfWriter writer(plainPdf);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        const double k = 600 / 25.4;
        QFont body;
        body.setPixelSize(static_cast<int>(10 * 25.4 / 72.0 * k + 0.5));
        painter.setFont(body);
        int row = 0;
        auto line = [&](const QString& left, const QString& middle, const QString& right = {}) {
          if (row == kPerPage) {
            writer.newPage();
            row = 0;
          }
          const double y = (10 + row * kRow) * k;
          painter.drawText(QRectF(10 * k, y, 60 * k, 5 * k), Qt::AlignLeft | Qt::AlignTop, left);
          painter.drawText(QRectF(90 * k, y, 40 * k, 5 * k), Qt::AlignLeft | Qt::AlignTop, middle);
          if (!right.isEmpty()) painter.drawText(QRectF(130 * k, y, 30 * k, 5 * k), Qt::AlignLeft | Qt::AlignTop, right);
          ++row;
        };
        std::map<double, std::pair<double, double>> vat;  // rate: base, VAT
        double total = 0;
        plainLines = plainDocuments = 0;
        while (sqlite3_step(headers) == SQLITE_ROW) {
          const auto* e = static_cast<const uint8_t*>(sqlite3_column_blob(headers, 0));
          if (e[CPiece::kTypePiece] != TypePiece::kFacture && e[CPiece::kTypePiece] != TypePiece::kTicketCaisse)
            continue;
          // The document's lines: the keys that begin with its own.
          std::string low(static_cast<const char*>(sqlite3_column_blob(headers, 1)), sqlite3_column_bytes(headers, 1));
          std::string high = low + std::string(64, '\xff');
          sqlite3_bind_blob(rows, 1, low.data(), static_cast<int>(low.size()), SQLITE_STATIC);
          sqlite3_bind_blob(rows, 2, high.data(), static_cast<int>(high.size()), SQLITE_STATIC);
          double ht = 0;
          while (sqlite3_step(rows) == SQLITE_ROW) {
            const auto* l = static_cast<const uint8_t*>(sqlite3_column_blob(rows, 0));
            const double amount = RecordGet<double>(l, CLigne::kQuantite) * RecordGet<double>(l, CLigne::kPxUnitHT);
            ht += amount;
            auto& [base, tax] = vat[20];
            base += amount;
            tax += amount * 0.2;
            ++plainLines;
          }
          sqlite3_reset(rows);
          ++plainDocuments;
          total += ht;
          const auto* prefix = reinterpret_cast<const char*>(e + CPiece::kPrefixePiece);
          line(QStringLiteral("%1 %2 %3")
                   .arg(QString::fromLatin1(prefix, static_cast<int>(strnlen(prefix, 3))))
                   .arg(RecordGet<int32_t>(e, CPiece::kNumeroPiece))
                   .arg(QString::fromLatin1(reinterpret_cast<const char*>(e + CPiece::kCodeDevise))),
               QString::number(ht, 'f', 2));
        }
        sqlite3_reset(headers);
        line(QStringLiteral("Total EUR"), QString::number(total, 'f', 2));
        writer.newPage();
        row = 0;
        line(QStringLiteral("Ventilation TVA"), QString());
        double taxes = 0;
        for (const auto& [rate, sums] : vat) {
          line(QStringLiteral("TVA %1").arg(rate, 6, 'f', 2), QString::number(sums.first, 'f', 2),
               QString::number(sums.second, 'f', 2));
          taxes += sums.second;
        }
        line(QStringLiteral("Total TVA %1").arg(taxes, 0, 'f', 2), QString());
      };

      const Alternated a = Alternate(rounds, 1, journal, plain);
      const long expectedLines = static_cast<long>(documents) * kLinesPerDocument;
      std::printf("documents %d, lines read %ld (expected %ld); journal PDF %lld bytes, direct PDF %lld bytes\n",
                  documents, plainLines, expectedLines, QFileInfo(journalPdf).size(), QFileInfo(plainPdf).size());
      std::printf("journal %7.2f s | SQLite + QPdfWriter %7.2f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework,
                  a.plain, a.ratio, a.low, a.high, rounds);
      status = plainDocuments == documents && plainLines == expectedLines && QFileInfo(journalPdf).size() > 0 ? 0 : 1;
      sqlite3_finalize(headers);
      sqlite3_finalize(rows);
      sqlite3_close(db);
      app.SetSociete(nullptr);
    }
    EAppServices::Register(nullptr);
    ESchema::SetCurrent(nullptr);
    schema.Close();
  }
  std::filesystem::remove_all(folder);
  return status;
}
