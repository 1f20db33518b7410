// The customer crossed statistics as the command runs them on a dossier:
// the invoices of one year read by kind and date with their lines, the
// lines summed per combination of the six levels, the rows written into
// the work table in one transaction, read back in the key's order and
// played with every level's header and subtotal (the sections counted),
// beside plain SQLite doing the same work on the same tables: the
// documents read by their kind-and-date key column, each one's lines by
// the line key, each article's family by its code, the lines summed in
// memory (a GROUP BY), the groups ordered by the run's key as the work
// table stores it (its ORDER BY, done in memory) and played into the
// same sections. The plain side writes no work table: its result needs
// none. Both sides' rows, figures and sections are compared. Alternated
// in one process at two line counts; prints the times, the ratio with its
// spread and the growth. Arguments: the rounds (3), then the larger line count (200,000
// by default; half of it first).
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/TQstat.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EKeyCodec.h"
#include "reports/statistics/StatCroisees.h"

namespace {

namespace CxL = dict::Ligne;
namespace CxP = dict::Piece;
constexpr int kCxArticles = 5000, kCxCustomers = 2000, kCxRepresentatives = 20, kCxLinesPerDocument = 10;

EDate CxDate(int d) { return EDate(2024, 1 + d % 12, 1 + d % 28); }

void CxDocument(uint8_t* r, int d, const uint8_t* company) {
  r[CxP::TypePiece.offset] = TypePiece::kFacture;
  RecordPut<int32_t>(r, CxP::NumeroPiece.offset, d + 1);
  RecordPut(r, CxP::DatePiece.offset, CxDate(d));
  std::snprintf(reinterpret_cast<char*>(r + CxP::CodeTiers.offset), CxP::CodeTiers.width, "C%05d", d % kCxCustomers);
  std::memcpy(r + CxP::CodeDevise.offset, company, CxP::CodeDevise.width);
}

void CxLine(uint8_t* r, int n, const uint8_t* company) {
  const int d = n / kCxLinesPerDocument;
  r[CxL::TypePiece.offset] = TypePiece::kFacture;
  RecordPut<int32_t>(r, CxL::NumPiece.offset, d + 1);
  RecordPut<double>(r, CxL::Position.offset, n % kCxLinesPerDocument);
  r[CxL::TypeLigne.offset] = 1;
  std::snprintf(reinterpret_cast<char*>(r + CxL::CodeArticle.offset), CxL::CodeArticle.width, "A%06d",
                (n * 7919) % kCxArticles);
  RecordPut(r, CxL::DatePiece.offset, CxDate(d));
  std::snprintf(reinterpret_cast<char*>(r + CxL::CodeTiers.offset), CxL::CodeTiers.width, "C%05d", d % kCxCustomers);
  std::snprintf(reinterpret_cast<char*>(r + CxL::CodeRepresentant.offset), CxL::CodeRepresentant.width, "R%02d",
                n % kCxRepresentatives);
  std::memcpy(r + CxL::CodeDepot.offset, "1", 1);
  std::memcpy(r + CxL::CodeDevise.offset, company, CxL::CodeDevise.width);
  const double quantity = 1 + n % 5;
  RecordPut(r, CxL::Quantite.offset, quantity);
  RecordPut(r, CxL::QteCommandee.offset, quantity);
  RecordPut(r, CxL::MontantHTNet.offset, 10.0 * quantity);
  RecordPut(r, CxL::MargeNette.offset, 3.0 * quantity);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int larger = argc > 2 ? std::atoi(argv[2]) : 200000;
  bench::CompanyDossier dossier("/tmp/bench-crossed-XXXXXX");
  uint8_t company[CxP::CodeDevise.width] = {};
  std::memcpy(company, EAppServices::CurrentSocieteRecord() + CSociete::kCodeDevise, sizeof company - 1);
  {
    EDataTable articles(dict::Article::kTableId, nullptr);
    if (!articles.StartTransaction()) return 1;
    for (int n = 0; n < kCxArticles; ++n) {
      articles.InitBuffer();
      auto* a = static_cast<uint8_t*>(articles.GetBuffer());
      std::snprintf(reinterpret_cast<char*>(a), dict::Article::CodeArt.width, "A%06d", n);
      std::snprintf(reinterpret_cast<char*>(a + dict::Article::CodeFam.offset), dict::Article::CodeFam.width, "F%03d",
                    n % 50);
      if (articles.Insert() < 0) return 1;
    }
    if (!articles.CloseTransaction()) return 1;
  }
  size_t ours = 0, plain = 0;
  // Both sides' sections (count and order) and figures, compared at the end.
  uint64_t ourSections = 0, plainSections = 0, ourHash = 0, plainHash = 0;
  double ourAmount = 0, plainAmount = 0;
  const auto crossedRun = [&] {
    SStatCroiseesClients provider;
    provider.DateDebut = EDate(2024, 1, 1);
    provider.DateFin = EDate(2024, 12, 31);
    provider.TotalAnnee = provider.TotalMois = provider.TotalCommercial = provider.TotalTiers = provider.TotalFamilles =
        provider.TotalArticles = true;
    provider.Prepare();
    statcroisees::Run& run = provider.GetRun();
    if (statcroisees::Compute(run, nullptr) != statcroisees::Computed::built) std::abort();
    const std::vector<crossed::Row> rows = statcroisees::WorkRows(run);
    crossed::PlayOptions play;
    play.report = crossed::Report::clients;
    play.order = run.order;
    play.subtotals = run.subtotals;
    ourSections = ourHash = 0;
    crossed::Play(
        play, rows,
        [&](int section, const crossed::Row&) {
          ++ourSections;
          ourHash = ourHash * 31 + static_cast<uint64_t>(section);
          return true;
        },
        nullptr);
    ourAmount = 0;
    for (const crossed::Row& r : rows) ourAmount += r.figures.amountOverQuantity;
    ours = rows.size();
  };

  // The plain side: the dossier's database, read only.
  sqlite3* db = nullptr;
  sqlite3_open_v2((dossier.folder + "/tralon.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* documentRows = PlainPrepare(db, "SELECT rec FROM Piece WHERE k1 >= ?1 AND k1 <= ?2 ORDER BY k1, pos");
  sqlite3_stmt* lineRows = PlainPrepare(db, "SELECT rec FROM Ligne WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0, pos");
  sqlite3_stmt* articleRow = PlainPrepare(db, "SELECT rec FROM Article WHERE k0 = ?1");
  EDataTable pieceKeys(CxP::kTableId, nullptr), lineKeys(CxL::kTableId, nullptr),
      articleKeys(dict::Article::kTableId, nullptr);
  const DKey& documentKey = *pieceKeys.GetKeyDesc(CxP::Key1.number);
  const DKey& lineKey = *lineKeys.GetKeyDesc(CxL::Key0.number);
  const DKey& articleKey = *articleKeys.GetKeyDesc(dict::Article::Key0.number);
  // The work table's keys as the report makes them for its order, kept for
  // the plain work tables.
  SStatCroiseesClients layout;
  layout.Prepare();
  CTQstat keys;
  // The plain play below takes the levels in the default order.
  for (size_t i = 0; i < layout.GetRun().order.size(); ++i)
    if (layout.GetRun().order[i] != static_cast<int>(i)) std::abort();
  const int runKey =
      keys.CreerIndex(crossed::WorkKeyFields(crossed::Report::clients, layout.GetRun().order, false), 0x02);
  namespace CxT = dict::TQstat;
  const auto plainRun = [&] {
    std::string low, high, prefix, upper, code;
    bool exact = false;
    uint8_t bound[5] = {21};
    RecordPut(bound, 1, EDate(2024, 1, 1));
    EKeyCodec::EncodePrefix(documentKey, bound, sizeof bound, low, exact);
    bound[0] = 24;
    RecordPut(bound, 1, EDate(2024, 12, 31));
    EKeyCodec::EncodePrefix(documentKey, bound, sizeof bound, high, exact);
    sqlite3_bind_blob(documentRows, 1, low.data(), static_cast<int>(low.size()), SQLITE_STATIC);
    sqlite3_bind_blob(documentRows, 2, high.data(), static_cast<int>(high.size()), SQLITE_STATIC);
    struct Sum {
      std::string generic;
      double quantity = 0, pieces = 0, amountQ = 0, amountP = 0, marginQ = 0, marginP = 0;
    };
    using Key = std::tuple<int, int, std::string, std::string, std::string, std::string>;
    std::map<Key, Sum> sums;
    struct Known {
      bool found = false;
      std::string family, generic;
    };
    std::unordered_map<std::string, Known> families;
    const auto text = [](const uint8_t* r, const DFieldLayout& f) {
      return std::string(reinterpret_cast<const char*>(r + f.offset),
                         strnlen(reinterpret_cast<const char*>(r + f.offset), f.width));
    };
    while (sqlite3_step(documentRows) == SQLITE_ROW) {
      const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(documentRows, 0));
      // The documents of this dossier are invoices in the company's currency.
      if (p[CxP::TypePiece.offset] != TypePiece::kFacture ||
          std::memcmp(p + CxP::CodeDevise.offset, company, CxP::CodeDevise.width))
        continue;
      EKeyCodec::EncodePrefix(lineKey, p, CxP::NumeroPiece.End(), prefix, exact);
      EKeyCodec::PrefixUpperBound(prefix, upper);
      sqlite3_bind_blob(lineRows, 1, prefix.data(), static_cast<int>(prefix.size()), SQLITE_STATIC);
      sqlite3_bind_blob(lineRows, 2, upper.data(), static_cast<int>(upper.size()), SQLITE_STATIC);
      while (sqlite3_step(lineRows) == SQLITE_ROW) {
        const auto* l = static_cast<const uint8_t*>(sqlite3_column_blob(lineRows, 0));
        if (l[CxL::TypeLigne.offset] != 1 || RecordGet<int16_t>(l, CxL::NumFidelite.offset) != 0) continue;
        code = text(l, CxL::CodeArticle);
        auto family = families.find(code);
        if (family == families.end()) {
          uint8_t a[dict::Article::kSize] = {};
          std::memcpy(a, code.data(), code.size());
          EKeyCodec::EncodeRecord(articleKey, a, prefix);
          sqlite3_bind_blob(articleRow, 1, prefix.data(), static_cast<int>(prefix.size()), SQLITE_STATIC);
          Known found;
          if (sqlite3_step(articleRow) == SQLITE_ROW) {
            const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(articleRow, 0));
            found = {true, text(r, dict::Article::CodeFam), text(r, dict::Article::CodeArtMaster)};
          }
          sqlite3_reset(articleRow);
          family = families.emplace(code, found).first;
        }
        if (!family->second.found) continue;  // no such article
        const EDate date = RecordGet<EDate>(l, CxL::DatePiece.offset);
        Sum& sum = sums[Key(date.GetYear(), date.GetMonth(), text(l, CxL::CodeRepresentant), text(l, CxL::CodeTiers),
                            family->second.family, code)];
        sum.generic = family->second.generic;
        const double quantity = RecordGet<double>(l, CxL::Quantite.offset),
                     pieces = RecordGet<double>(l, CxL::QteSaisie.offset);
        const double amount = RecordGet<double>(l, CxL::MontantHTNet.offset),
                     margin = RecordGet<double>(l, CxL::MargeNette.offset);
        sum.quantity += quantity;
        sum.pieces += pieces;
        if (quantity != 0) sum.amountQ += amount, sum.marginQ += margin;
        if (pieces != 0) sum.amountP += amount, sum.marginP += margin;
      }
      sqlite3_reset(lineRows);
    }
    sqlite3_reset(documentRows);
    // The grouped rows in the order of the run's key, as stored (an ORDER
    // BY over the encoded key column, done in memory: the plain side needs
    // no table to order its groups).
    std::vector<std::pair<std::string, std::vector<uint8_t>>> ordered;
    ordered.reserve(sums.size());
    {
      const DKey& order = *keys.GetKeyDesc(runKey);
      std::vector<uint8_t> w(CxT::kSize);
      const auto put = [&](const DFieldLayout& f, const std::string& v) {
        std::memset(w.data() + f.offset, 0, f.width);
        std::memcpy(w.data() + f.offset, v.data(), std::min<size_t>(v.size(), f.width - 1));
      };
      for (const auto& [key, sum] : sums) {
        std::fill(w.begin(), w.end(), 0);
        RecordPut<uint16_t>(w.data(), CxT::Annee.offset, static_cast<uint16_t>(std::get<0>(key)));
        RecordPut<int16_t>(w.data(), CxT::Mois.offset, static_cast<int16_t>(std::get<1>(key)));
        put(CxT::CodeVendeur, std::get<2>(key));
        put(CxT::CodeFourn, std::get<3>(key));
        put(CxT::CodeFamArt, std::get<4>(key));
        put(CxT::Code, std::get<5>(key));
        put(CxT::CodeArtMaster, sum.generic);
        RecordPut(w.data(), CxT::Qte.offset, sum.quantity);
        RecordPut(w.data(), CxT::NbPieces.offset, sum.pieces);
        RecordPut(w.data(), CxT::MontantSurQte.offset, sum.amountQ);
        RecordPut(w.data(), CxT::MontantSurPieces.offset, sum.amountP);
        RecordPut(w.data(), CxT::MargeSurQte.offset, sum.marginQ);
        RecordPut(w.data(), CxT::MargeSurPieces.offset, sum.marginP);
        RecordPut(w.data(), CxT::MoyenneUnite.offset, sum.quantity != 0 ? sum.amountQ / sum.quantity : 0.0);
        RecordPut(w.data(), CxT::MoyennePiece.offset, sum.pieces != 0 ? sum.amountP / sum.pieces : 0.0);
        std::string encoded;
        if (!EKeyCodec::EncodeRecord(order, w.data(), encoded)) std::abort();
        ordered.emplace_back(std::move(encoded), w);
      }
      std::stable_sort(ordered.begin(), ordered.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    }
    // Played: a header per level from the first that changed, each level's
    // subtotal innermost first (the generic article's after the article's),
    // every level ticked.
    constexpr int kLevels = 6;
    struct Acc {
      double q = 0, p = 0, aq = 0, ap = 0;
      bool Empty() const { return q == 0 && p == 0 && aq == 0 && ap == 0; }
    };
    Acc levels[kLevels], generic;
    std::string previous[kLevels], previousGeneric;
    size_t n = 0;
    plainSections = plainHash = 0;
    plainAmount = 0;
    const auto playSection = [&](int section) {
      ++plainSections;
      plainHash = plainHash * 31 + static_cast<uint64_t>(section);
    };
    const auto close = [&](int from, bool genericChanged) {
      for (int j = kLevels - 1; j >= from; --j) {
        if (!levels[j].Empty()) playSection(9 + j), levels[j] = Acc{};
        if (j == kLevels - 1 && (j > from || genericChanged) && !generic.Empty()) playSection(15), generic = Acc{};
      }
    };
    for (const auto& row : ordered) {
      const uint8_t* r = row.second.data();
      const std::string values[kLevels] = {std::to_string(RecordGet<uint16_t>(r, CxT::Annee.offset)),
                                           std::to_string(RecordGet<int16_t>(r, CxT::Mois.offset)),
                                           text(r, CxT::CodeVendeur),
                                           text(r, CxT::CodeFourn),
                                           text(r, CxT::CodeFamArt),
                                           text(r, CxT::Code)};
      const std::string g = text(r, CxT::CodeArtMaster);
      int first = 0;
      if (n > 0) {
        while (first < kLevels && values[first] == previous[first]) ++first;
        close(first, g != previousGeneric);
      }
      for (int j = first; j < kLevels; ++j) playSection(2 + j);
      const Acc f{RecordGet<double>(r, CxT::Qte.offset), RecordGet<double>(r, CxT::NbPieces.offset),
                  RecordGet<double>(r, CxT::MontantSurQte.offset), RecordGet<double>(r, CxT::MontantSurPieces.offset)};
      const auto add = [&f](Acc& a) { a.q += f.q, a.p += f.p, a.aq += f.aq, a.ap += f.ap; };
      for (Acc& a : levels) add(a);
      add(generic);
      playSection(0);
      plainAmount += f.aq;
      for (int j = 0; j < kLevels; ++j) previous[j] = values[j];
      previousGeneric = g;
      ++n;
    }
    if (n > 0) close(0, true), playSection(16);
    plain = n;
  };
  struct CxStep {
    int lines;
    Alternated a;
  };
  std::vector<CxStep> steps;
  int written = 0;
  for (const int target : {larger / 2, larger}) {
    EDataTable lines(CxL::kTableId, nullptr), documents(CxP::kTableId, nullptr);
    if (!lines.StartTransaction()) return 1;
    for (; written < target; ++written) {
      if (written % kCxLinesPerDocument == 0) {
        documents.InitBuffer();
        CxDocument(static_cast<uint8_t*>(documents.GetBuffer()), written / kCxLinesPerDocument, company);
        if (documents.Insert() < 0) return 1;
      }
      lines.InitBuffer();
      auto* l = static_cast<uint8_t*>(lines.GetBuffer());
      CxLine(l, written, company);
      if (lines.Insert() < 0) return 1;
    }
    if (!lines.CloseTransaction()) return 1;
    steps.push_back({target, Alternate(rounds, 1, crossedRun, plainRun)});
    std::printf(
        "%d lines, %zu rows (SQLite %zu), %llu sections (SQLite %llu): crossed %7.2f s | plain SQLite "
        "%7.2f s | ratio %.2f (%.2f-%.2f, %d rounds)\n",
        target, ours, plain, static_cast<unsigned long long>(ourSections),
        static_cast<unsigned long long>(plainSections), steps.back().a.framework, steps.back().a.plain,
        steps.back().a.ratio, steps.back().a.low, steps.back().a.high, rounds);
    if (ours != plain || ourSections != plainSections || ourHash != plainHash || ourAmount != plainAmount) {
      std::fprintf(stderr, "the two sides differ: rows, sections or figures\n");
      return 1;
    }
  }
  std::printf("growth from %d to %d lines: crossed x%.2f, plain x%.2f\n", steps[0].lines, steps[1].lines,
              steps[1].a.framework / steps[0].a.framework, steps[1].a.plain / steps[0].a.plain);
  for (sqlite3_stmt* s : {documentRows, lineRows, articleRow}) sqlite3_finalize(s);
  sqlite3_close(db);
  return 0;
}
