// The computation pass of the crossed statistics: which documents and lines
// of the dossier count, and what each line adds.
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "business/parties/CRepresentant.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/Representant.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/statistics/CrossedStats.h"

namespace crossed {

namespace {

namespace CrsL = dict::Ligne;
namespace CrsP = dict::Piece;

std::string CrossedText(const uint8_t* r, const DFieldLayout& f) {
  return std::string(reinterpret_cast<const char*>(r + f.offset), strnlen(reinterpret_cast<const char*>(r + f.offset), f.width));
}

// Positions `table` on the record whose code (key 0) is `code`: its
// buffer, or null when there is none.
const void* CrossedFind(EDataTable& table, const std::string& code, int width) {
  if (code.empty()) return nullptr;
  std::vector<char> key(static_cast<size_t>(width), 0);
  std::memcpy(key.data(), code.data(), std::min<size_t>(code.size(), static_cast<size_t>(width) - 1));
  return table.GetEqual(0, key.data(), width) >= 0 ? table.GetBuffer() : nullptr;
}

// The reading state shared by the two passes.
class CrossedReader {
 public:
  CrossedReader(const ReadOptions& o, Accumulator& totals) : m_o(o), m_totals(totals) {
    if (o.report == Report::clients) {
      m_parties = std::make_unique<CClient>();
      m_partyWidth = dict::Client::Code.width;
    } else {
      m_parties = std::make_unique<CFourn>();
      m_partyWidth = dict::Fourn::Code.width;
    }
    if (o.prepare) o.prepare(m_articles, *m_parties, m_representatives);
  }

  // Adds the line in `lines`' buffer of the document in `pieces`' buffer
  // when it counts.
  void Consider(CLigne& lines, CPiece& pieces, int kind) {
    const auto* r = static_cast<const uint8_t*>(lines.GetBuffer());
    if (r[CrsL::TypeLigne.offset] != CLigne::kLigneArticle) return;
    const bool customers = m_o.report == Report::clients;
    // A line delivering a loyalty gift is the gift, not a sale.
    if (customers && RecordGet<int16_t>(r, CrsL::NumFidelite.offset) != 0) return;
    const std::string code = CrossedText(r, CrsL::CodeArticle);
    // Each article is read once per pass: whether it counts, its family
    // and generic article.
    auto known = m_articleCache.find(code);
    if (known == m_articleCache.end()) {
      CrossedArticle seen;
      if (const auto* article = static_cast<const uint8_t*>(CrossedFind(m_articles, code, dict::Article::CodeArt.width))) {
        seen.counts = !m_o.articleCriteria || Passes(m_articles);
        seen.family = CrossedText(article, dict::Article::CodeFam);
        seen.generic = CrossedText(article, dict::Article::CodeArtMaster);
      }
      known = m_articleCache.emplace(code, std::move(seen)).first;
    }
    if (!known->second.counts) return;
    Line line;
    line.kind = kind;
    line.article = code;
    line.family = known->second.family;
    line.generic = known->second.generic;
    line.party = CrossedText(r, CrsL::CodeTiers);
    if (m_o.partyCriteria && CrossedFind(*m_parties, line.party, m_partyWidth) && !Passes(*m_parties)) return;
    if (customers) {
      line.representative = CrossedText(r, CrsL::CodeRepresentant);
      if (m_o.representativeCriteria) {
        // No code is tested as an empty record; a code not found passes.
        const bool found = CrossedFind(m_representatives, line.representative, dict::Representant::Code.width);
        if (line.representative.empty()) m_representatives.InitBuffer();
        if ((found || line.representative.empty()) && !Passes(m_representatives)) return;
      }
    }
    line.depot = CrossedText(r, CrsL::CodeDepot);
    if (m_o.byDepot && ((!m_o.depotFrom.empty() && line.depot < m_o.depotFrom) ||
                        (!m_o.depotTo.empty() && line.depot > m_o.depotTo)))
      return;
    if (!m_o.byDepot) line.depot.clear();
    const EDate date = RecordGet<EDate>(r, CrsL::DatePiece.offset);
    line.year = date.GetYear();
    line.month = date.GetMonth();
    // The amounts in the company's currency.
    if (pieces.IsEnDevise()) CalcLigneDocument(lines, static_cast<const uint8_t*>(pieces.GetBuffer()), true);
    const auto* c = static_cast<const uint8_t*>(lines.GetBuffer());
    line.quantity = RecordGet<double>(c, CrsL::Quantite.offset);
    line.received = RecordGet<double>(c, CrsL::QteLivree.offset);
    line.pieces = RecordGet<double>(c, CrsL::QteSaisie.offset);
    if (customers) {
      line.amount = RecordGet<double>(c, CrsL::MontantHTNet.offset);
      line.margin = RecordGet<double>(c, CrsL::MargeNette.offset);
    } else {
      line.amount = RecordGet<double>(c, CrsL::MontantHT.offset);
    }
    m_totals.Add(line);
  }

  bool Tell(const ReadProgress& progress, CPiece& pieces) {
    if (!progress) return true;
    const auto* p = static_cast<const uint8_t*>(pieces.GetBuffer());
    return progress(RecordGet<EDate>(p, CrsP::DatePiece.offset).DateToString(EDate::formatFull).GetString(),
                    pieces.GetTitrePiece(false).GetString());
  }

 private:
  static bool Passes(EDataTable& table) { return table.IsInFilter() && table.IsInCondition(); }

  struct CrossedArticle {
    bool counts = false;  // found and within the criteria
    std::string family, generic;
  };

  const ReadOptions& m_o;
  Accumulator& m_totals;
  std::unordered_map<std::string, CrossedArticle> m_articleCache;
  CArticle m_articles;
  std::unique_ptr<EDataTable> m_parties;
  int m_partyWidth = 0;
  CRepresentant m_representatives;
};

bool CrossedInPeriod(const ReadOptions& o, const EDate& date) { return !(date < o.start) && !(o.end < date); }

bool ReadSupplierLines(const ReadOptions& o, CrossedReader& reader, const ReadProgress& progress) {
  CLigne lines;
  lines.SetLireDescriptions(false);  // the pass reads no line's text
  CPiece pieces;
  uint8_t low[4], high[4];
  RecordPut<EDate>(low, 0, o.start);
  RecordPut<EDate>(high, 0, o.end);
  lines.SetKeyRange(CrsL::Key3.number, low, sizeof low, high, sizeof high);
  uint8_t lastKind = 0;
  char lastPrefix[CrsL::Prefixe.width] = {};
  int32_t lastNumber = -1;
  bool found = false;
  for (long pos = lines.GetFirst(CrsL::Key3.number); pos >= 0; pos = lines.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(lines.GetBuffer());
    const uint8_t kind = r[CrsL::TypePiece.offset];
    if (!CrossedInPeriod(o, RecordGet<EDate>(r, CrsL::DatePiece.offset)) || !IsCounted(o.supplierKinds, kind)) continue;
    const int32_t number = RecordGet<int32_t>(r, CrsL::NumPiece.offset);
    if (kind != lastKind || number != lastNumber || std::memcmp(lastPrefix, r + CrsL::Prefixe.offset, sizeof lastPrefix)) {
      lastKind = kind;
      lastNumber = number;
      std::memcpy(lastPrefix, r + CrsL::Prefixe.offset, sizeof lastPrefix);
      char prefix[CrsL::Prefixe.width + 1] = {};
      std::memcpy(prefix, lastPrefix, sizeof lastPrefix);
      found = pieces.GetPiece(kind, prefix, number) >= 0;
    }
    if (!found) continue;
    // A closed order or receipt note no longer counts; invoices always do.
    const auto* p = static_cast<const uint8_t*>(pieces.GetBuffer());
    if (kind != TypePiece::kFactureFournisseur && p[CrsP::Cloture.offset]) continue;
    reader.Consider(lines, pieces, kind);
    if (!reader.Tell(progress, pieces)) return false;
  }
  return true;
}

bool ReadCustomerDocuments(const ReadOptions& o, CrossedReader& reader, const ReadProgress& progress) {
  CPiece pieces;
  const KindBounds bounds = BoundsOf(o.customerKinds);
  uint8_t low[5], high[5];
  low[0] = static_cast<uint8_t>(bounds.low);
  high[0] = static_cast<uint8_t>(bounds.high);
  RecordPut<EDate>(low, 1, o.start);
  RecordPut<EDate>(high, 1, o.end);
  pieces.SetKeyRange(CrsP::Key1.number, low, sizeof low, high, sizeof high);
  for (long pos = pieces.GetFirst(CrsP::Key1.number); pos >= 0; pos = pieces.GetNext()) {
    const auto* p = static_cast<const uint8_t*>(pieces.GetBuffer());
    const uint8_t kind = p[CrsP::TypePiece.offset];
    if (!IsCounted(o.customerKinds, kind) || !CrossedInPeriod(o, RecordGet<EDate>(p, CrsP::DatePiece.offset))) continue;
    // An invoiced ticket counts through its invoice; a closed order or
    // delivery note no longer counts.
    if (kind == TypePiece::kTicketCaisse && pieces.IsTicketTransfereFacture()) continue;
    if ((kind == TypePiece::kCommandeClient || kind == TypePiece::kBonLivraison) && p[CrsP::Cloture.offset]) continue;
    pieces.SetKeyRangeLignes();
    CLigne* lines = pieces.GetLignes();
    if (lines) lines->SetLireDescriptions(false);  // the pass reads no line's text
    if (lines)
      for (long l = lines->GetFirst(); l >= 0; l = lines->GetNext()) reader.Consider(*lines, pieces, kind);
    if (!reader.Tell(progress, pieces)) return false;
  }
  return true;
}

}  // namespace

bool ReadLines(const ReadOptions& options, Accumulator& totals, const ReadProgress& progress) {
  // The pass writes nothing of the dossier: its reads take one view of it.
  ESchema* schema = ESchema::GetCurrent();
  const EDbReadSnapshot view(schema ? schema->GetDatabase() : nullptr);
  CrossedReader reader(options, totals);
  return options.report == Report::clients ? ReadCustomerDocuments(options, reader, progress)
                                           : ReadSupplierLines(options, reader, progress);
}

}  // namespace crossed
