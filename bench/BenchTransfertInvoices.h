#pragma once
// The year of invoices the accounting transfer's benchmarks work on: one
// article of its own sales account (VAT code 1) in a family of another
// (code 2), and invoices of three lines dated within 2026, with their VAT
// of the two codes and their furniture contribution as a save leaves them,
// written in one transaction.
#include <sqlite3.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchInvoices.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/Famille.h"

namespace bench_transfert {

constexpr int kLinesPerDocument = 3;
constexpr double kEco = 1.5;
// The VAT code of each line and the rate of each code.
constexpr int kCodes[kLinesPerDocument] = {1, 1, 2};
constexpr double kRates[3] = {0, 20, 5.5};

inline double Price(int document, int line) { return 10.25 + (document * 7 + line * 3) % 90; }
inline double Rounded(double v) {
  RoundToDecimals(v, 2);
  return v;
}

// The article (its own sales account of code 1) and its family (the sales
// account of code 2), then the invoices with their lines, in one
// transaction, their VAT and totals as a save leaves them.
inline bool Fill(int documents) {
  CFamille familles;
  familles.InitBuffer();
  auto* f = static_cast<uint8_t*>(familles.GetBuffer());
  std::memset(f + dict::Famille::ParamC1.offset, 0, dict::Famille::ParamB10.End() - dict::Famille::ParamC1.offset);
  RecordPutText(f, dict::Famille::Code.offset, dict::Famille::Code.width, "F");
  RecordPutText(f, dict::Famille::ParamB3.offset, 16, "706200");  // code 2
  if (familles.Insert() < 0) return false;
  CArticle articles;
  articles.SetReadLinks(false);
  articles.InitBuffer();
  auto* a = static_cast<uint8_t*>(articles.GetBuffer());
  std::memset(a + dict::Article::ParamA1.offset, 0, dict::Article::ParamC4.End() - dict::Article::ParamA1.offset);
  RecordPutText(a, dict::Article::CodeArt.offset, dict::Article::CodeArt.width, "A");
  RecordPutText(a, dict::Article::CodeFam.offset, dict::Article::CodeFam.width, "F");
  RecordPutText(a, dict::Article::ParamB2.offset, 16, "706100");  // code 1
  if (articles.Insert() < 0) return false;

  CPiece pieces;
  CLigne lines;
  if (!pieces.StartTransaction()) return false;
  for (int n = 0; n < documents; ++n) {
    uint8_t* e = bench::NewInvoice(pieces, n);
    double bases[3] = {}, total = 0;
    for (int i = 0; i < kLinesPerDocument; ++i) {
      uint8_t* l = bench::NewInvoiceLine(lines, e, i, Price(n, i), static_cast<uint8_t>(kCodes[i]));
      RecordPut<double>(l, CLigne::kMontantHT, Price(n, i));
      if (lines.GDataTable::Insert() < 0) return false;
      bases[kCodes[i]] += Price(n, i);
      total += Price(n, i);
    }
    double vat = 0;
    for (int code = 1; code < 3; ++code) {
      RecordPut<double>(e, CPiece::kTauxTVA + 8 * code, kRates[code]);
      const double tax = Rounded(bases[code] * kRates[code] / 100);
      RecordPut<double>(e, CPiece::kMontantTVA + 8 * code, tax);
      vat += tax;
    }
    // The gross total too: a header whose totals are derived again (a run
    // that does not limit them) finds the same net.
    RecordPut<double>(e, CPiece::kTotalHTBrut, total);
    RecordPut<double>(e, CPiece::kTotalHTNet, total);
    RecordPut<double>(e, CPiece::kTotalHTNetPort, total);
    e[CPiece::kExclureEcoMobilier] = 0;
    e[CPiece::kExclureDEEE] = 1;
    RecordPut<int32_t>(e, CPiece::kModeEcoMobilier, 0);
    RecordPut<double>(e, CPiece::kTotalEcoMobilier, kEco);
    RecordPut<double>(e, CPiece::kNetAPayer, total + vat + kEco);
    if (pieces.GDataTable::Insert() < 0) return false;
  }
  return pieces.CloseTransaction();
}

// The plain side: the entries of the invoice header `e` whose lines `rows`
// (bound to its key range) gives, as plain C++ makes them: the customer's
// debit first (a negative amount), then the credits by account, its lines,
// its VAT and its contribution, the residual on the VAT; `lines` counts the
// lines read. The statement is reset.
inline std::vector<std::pair<std::string, double>> PlainEntries(const uint8_t* e, sqlite3_stmt* rows, long& lines) {
  std::map<std::string, double> credits;
  double booked = 0;
  while (sqlite3_step(rows) == SQLITE_ROW) {
    const auto* l = static_cast<const uint8_t*>(sqlite3_column_blob(rows, 0));
    const double amount = Rounded(RecordGet<double>(l, CLigne::kMontantHT));
    credits[l[CLigne::kCodeTVA] == 1 ? "706100" : "706200"] += amount;
    booked += amount;
    ++lines;
  }
  sqlite3_reset(rows);
  credits["70702"] += kEco;
  booked += kEco;
  for (int code = 1; code < 3; ++code) {
    const double tax = Rounded(RecordGet<double>(e, CPiece::kMontantTVA + 8 * code));
    credits["4457"] += tax;
    booked += tax;
  }
  credits["4457"] += Rounded(RecordGet<double>(e, CPiece::kNetAPayer) - booked);
  std::vector<std::pair<std::string, double>> amounts{{"41", -RecordGet<double>(e, CPiece::kNetAPayer)}};
  amounts.insert(amounts.end(), credits.begin(), credits.end());
  return amounts;
}

}  // namespace bench_transfert
