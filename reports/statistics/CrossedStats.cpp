#include "reports/statistics/CrossedStats.h"

#include <algorithm>
#include <utility>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CTQstat.h"
#include "dict/TQstat.h"

namespace crossed {

namespace {

constexpr Field kCrossedSupplierFields[] = {Field::year, Field::month, Field::party, Field::family, Field::article};
constexpr Field kCrossedCustomerFields[] = {Field::year,  Field::month,  Field::representative,
                                            Field::party, Field::family, Field::article};

// -1, 0 or 1 as a's value of `field` sorts before, with or after b's.
int CrossedCompareField(const Key& a, const Key& b, Field field) {
  const auto cmpText = [](const std::string& x, const std::string& y) { return x < y ? -1 : (y < x ? 1 : 0); };
  const auto cmpInt = [](int x, int y) { return x < y ? -1 : (y < x ? 1 : 0); };
  switch (field) {
    case Field::year: return cmpInt(a.year, b.year);
    case Field::month: return cmpInt(a.month, b.month);
    case Field::representative: return cmpText(a.representative, b.representative);
    case Field::party: return cmpText(a.party, b.party);
    case Field::family: return cmpText(a.family, b.family);
    case Field::article: return cmpText(a.article, b.article);
  }
  return 0;
}

}  // namespace

int LevelCount(Report report) { return report == Report::clients ? 6 : 5; }

Field FieldOfCode(Report report, int code) {
  return report == Report::clients ? kCrossedCustomerFields[code] : kCrossedSupplierFields[code];
}

std::vector<int> ResolveOrder(Report report, const std::vector<int>& saved, std::string* trace) {
  const int count = LevelCount(report);
  std::vector<int> order(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
  std::vector<int> sorted = saved;
  std::sort(sorted.begin(), sorted.end());
  if (sorted == order) return saved;
  if (trace) {
    std::string text = "Ordre des niveaux invalide (";
    for (size_t i = 0; i < saved.size(); ++i) text += (i ? "," : "") + std::to_string(saved[i]);
    *trace += text + ") : ordre par défaut\n";
  }
  return order;
}

KindBounds BoundsOf(const CustomerKinds& k) {
  KindBounds b;
  b.low = k.commandes ? 21 : k.livraisons ? 22 : k.ventes ? 23 : k.tickets ? 24 : 23;
  b.high = k.tickets ? 24 : k.ventes ? 23 : k.livraisons ? 22 : k.commandes ? 21 : 23;
  return b;
}

KindBounds BoundsOf(const SupplierKinds& k) {
  KindBounds b;
  b.low = k.commandes ? 10 : k.receptions ? 11 : 12;
  b.high = k.achats ? 12 : k.receptions ? 11 : k.commandes ? 10 : 12;
  return b;
}

bool IsCounted(const CustomerKinds& k, int kind) {
  const KindBounds b = BoundsOf(k);
  if (kind < b.low || kind > b.high) return false;
  switch (kind) {
    case 21: return k.commandes;
    case 22: return k.livraisons;
    case 23: return k.ventes;
    case 24: return k.tickets;
    default: return false;
  }
}

bool IsCounted(const SupplierKinds& k, int kind) {
  const KindBounds b = BoundsOf(k);
  if (kind < b.low || kind > b.high) return false;
  switch (kind) {
    case 10: return k.commandes;
    case 11: return k.receptions;
    case 12: return k.achats;
    default: return false;
  }
}

void Figures::Add(const Figures& o, bool withQuantities) {
  if (withQuantities) {
    quantity += o.quantity;
    pieces += o.pieces;
  }
  amountOverQuantity += o.amountOverQuantity;
  amountOverPieces += o.amountOverPieces;
  marginOverQuantity += o.marginOverQuantity;
  marginOverPieces += o.marginOverPieces;
}

void Figures::SetAverages() {
  averagePerUnit = quantity != 0 ? amountOverQuantity / quantity : 0;
  averagePerPiece = pieces != 0 ? amountOverPieces / pieces : 0;
}

bool Figures::IsEmpty(Report report) const {
  // A supplier subtotal without amounts is left out even with quantities.
  if (report == Report::fournisseurs) return amountOverQuantity == 0 && amountOverPieces == 0;
  return quantity == 0 && pieces == 0 && amountOverQuantity == 0 && amountOverPieces == 0;
}

Accumulator::Accumulator(Report report, std::vector<int> order, bool byDepot)
    : m_report(report), m_order(std::move(order)), m_byDepot(byDepot), m_rows(Less{this}) {}

bool Accumulator::Less::operator()(const Key& a, const Key& b) const {
  if (owner->m_byDepot && a.depot != b.depot) return a.depot < b.depot;
  for (int code : owner->m_order) {
    const int c = CrossedCompareField(a, b, FieldOfCode(owner->m_report, code));
    if (c) return c < 0;
  }
  return false;
}

void Accumulator::Add(const Line& line) {
  Key key;
  if (m_byDepot) key.depot = line.depot;
  key.year = line.year;
  key.month = line.month;
  if (m_report == Report::clients) key.representative = line.representative;
  key.party = line.party;
  key.family = line.family;
  key.article = line.article;
  Row& row = m_rows.try_emplace(key).first->second;
  row.key = key;
  row.generic = line.generic;
  Figures& f = row.figures;
  // A supplier order counts what is still to receive, with its whole amount.
  f.quantity += (m_report == Report::fournisseurs && line.kind == 10) ? line.quantity - line.received : line.quantity;
  f.pieces += line.pieces;
  if (line.quantity != 0) {
    f.amountOverQuantity += line.amount;
    if (m_report == Report::clients) f.marginOverQuantity += line.margin;
  }
  if (line.pieces != 0) {
    f.amountOverPieces += line.amount;
    if (m_report == Report::clients) f.marginOverPieces += line.margin;
  }
}

std::vector<Row> Accumulator::Rows() const {
  std::vector<Row> rows;
  rows.reserve(m_rows.size());
  for (const auto& [key, row] : m_rows) {
    rows.push_back(row);
    rows.back().figures.SetAverages();
  }
  return rows;
}

Sections SectionsOf(Report report) {
  Sections s;
  if (report == Report::clients) {
    s.depotSubtotal = 8;
    s.firstSubtotal = 9;
    s.genericSubtotal = 15;
    s.total = 16;
  } else {
    s.depotSubtotal = 7;
    s.firstSubtotal = 8;
    s.genericSubtotal = 13;
    s.total = 14;
  }
  return s;
}

namespace {

// The state of one break play.
class CrossedPlayer {
 public:
  CrossedPlayer(const PlayOptions& o, const PlaySink& sink, const std::function<void()>& startPage)
      : m_o(o), m_sink(sink), m_startPage(startPage), m_sections(SectionsOf(o.report)),
        m_count(LevelCount(o.report)), m_levels(static_cast<size_t>(m_count)),
        m_reprint(static_cast<size_t>(m_count), false) {}

  int Run(const std::vector<Row>& rows) {
    if (rows.empty()) return 0;
    bool ok = true;
    for (const Row& r : rows) {
      ok = Close(&r) && ok;
      const bool depotChanged = m_o.byDepot && (!m_played || r.key.depot != m_previous.key.depot);
      if (ok && (depotChanged || m_depotReprint)) {
        ok = m_sink(m_sections.depotHeader, r);
        m_depotReprint = false;
      }
      bool outerChanged = depotChanged || !m_played;
      for (int i = 0; i < m_count && ok; ++i) {
        const int code = m_o.order[static_cast<size_t>(i)];
        const bool changed = outerChanged || CrossedCompareField(r.key, m_previous.key, FieldOfCode(m_o.report, code)) != 0;
        outerChanged = changed;
        if (changed || m_reprint[static_cast<size_t>(code)]) {
          ok = m_sink(m_sections.Header(code), r);
          m_reprint[static_cast<size_t>(code)] = false;
        }
      }
      Accumulate(r);
      ok = m_sink(m_sections.detail, r) && ok;
      m_previous = r;
      m_played = true;
      if (!ok) break;
    }
    // Every open level closes, then the last depot; no page after it.
    const bool closed = Close(nullptr);
    ok = ok && closed;
    Row total;
    total.figures = m_total;
    total.figures.SetAverages();
    const bool totalOk = m_sink(m_sections.total, total);
    return ok && totalOk ? 0 : 1;
  }

 private:
  bool Ticked(int code) const {
    return static_cast<size_t>(code) < m_o.subtotals.size() && m_o.subtotals[static_cast<size_t>(code)];
  }
  int ArticleCode() const { return m_count - 1; }

  bool PlaySubtotal(Figures& acc, int section, const Row& shownKey, bool ticked) {
    if (!ticked || acc.IsEmpty(m_o.report)) return true;
    Row shown = shownKey;
    shown.figures = acc;
    shown.figures.SetAverages();
    const bool result = m_sink(section, shown);
    acc = Figures{};
    return result;
  }

  bool LevelSubtotal(int code) {
    if (!Ticked(code) || m_levels[static_cast<size_t>(code)].IsEmpty(m_o.report)) return true;
    const bool result =
        PlaySubtotal(m_levels[static_cast<size_t>(code)], m_sections.Subtotal(code), m_previous, true);
    m_reprint[static_cast<size_t>(code)] = true;
    return result;
  }

  bool GenericSubtotal() {
    Row shown = m_previous;
    shown.key.article.clear();
    return PlaySubtotal(m_generic, m_sections.genericSubtotal, shown, Ticked(ArticleCode()));
  }

  // Subtotals of the levels deeper than position `i`, innermost first.
  bool CloseInnerLevels(int i) {
    bool result = true;
    for (int j = m_count - 1; j > i; --j) {
      const int code = m_o.order[static_cast<size_t>(j)];
      result = LevelSubtotal(code);
      if (code == ArticleCode()) result = GenericSubtotal();
    }
    return result;
  }

  // The close pass before `r` (nullptr: the end). An inner level closes on
  // any change of an outer one, whether the outer level totals or not.
  bool Close(const Row* r) {
    if (!m_played) return true;
    bool ok = true;
    const bool depotChanged = m_o.byDepot && (!r || r->key.depot != m_previous.key.depot);
    bool outerChanged = depotChanged || !r;
    for (int i = 0; i < m_count; ++i) {
      const int code = m_o.order[static_cast<size_t>(i)];
      const bool changed = outerChanged || CrossedCompareField(r->key, m_previous.key, FieldOfCode(m_o.report, code)) != 0;
      outerChanged = changed;
      if (!changed || !Ticked(code)) continue;
      if (CloseInnerLevels(i)) ok = LevelSubtotal(code) && ok;
      else ok = false;
      if (code == ArticleCode() && (!r || r->generic != m_previous.generic) && ok) ok = GenericSubtotal();
    }
    // Inner levels whose own box is off still lose their group.
    if (depotChanged) {
      ok = CloseInnerLevels(m_count - 1) && ok;
      if (m_o.byDepot && !m_depot.IsEmpty(m_o.report)) {
        Row shown = m_previous;
        ok = PlaySubtotal(m_depot, m_sections.depotSubtotal, shown, true) && ok;
        m_depotReprint = true;
      }
      if (r && ok && m_startPage) m_startPage();
    }
    return ok;
  }

  void Accumulate(const Row& r) {
    const Figures& f = r.figures;
    if (Ticked(ArticleCode())) {
      m_levels[static_cast<size_t>(ArticleCode())].Add(f, true);
      m_generic.Add(f, true);
    }
    for (int code = 0; code < ArticleCode(); ++code) {
      if (!Ticked(code)) continue;
      bool withQuantities = true;
      if (FieldOfCode(m_o.report, code) == Field::family && m_o.familyTotalsQuantities)
        withQuantities = m_o.familyTotalsQuantities(r.key.family);
      m_levels[static_cast<size_t>(code)].Add(f, withQuantities);
    }
    if (m_o.byDepot) m_depot.Add(f, true);
    m_total.Add(f, true);
  }

  const PlayOptions& m_o;
  const PlaySink& m_sink;
  const std::function<void()>& m_startPage;
  Sections m_sections;
  int m_count;
  std::vector<Figures> m_levels;
  std::vector<bool> m_reprint;
  Figures m_generic, m_depot, m_total;
  bool m_depotReprint = false;
  bool m_played = false;
  Row m_previous;
};

}  // namespace

int Play(const PlayOptions& options, const std::vector<Row>& rows, const PlaySink& sink,
         const std::function<void()>& startPage) {
  CrossedPlayer player(options, sink, startPage);
  return player.Run(rows);
}

namespace {

namespace CrossedTQ = dict::TQstat;

uint32_t CrossedFieldId(Field field) {
  switch (field) {
    case Field::year: return CrossedTQ::Annee.id;
    case Field::month: return CrossedTQ::Mois.id;
    case Field::representative: return CrossedTQ::CodeVendeur.id;
    case Field::party: return CrossedTQ::CodeFourn.id;
    case Field::family: return CrossedTQ::CodeFamArt.id;
    case Field::article: return CrossedTQ::Code.id;
  }
  return 0;
}

}  // namespace

void PutWorkRow(uint8_t* r, const Row& row) {
  RecordPutText(r, CrossedTQ::CodeDepot.offset, CrossedTQ::CodeDepot.width, row.key.depot.c_str());
  RecordPut<uint16_t>(r, CrossedTQ::Annee.offset, static_cast<uint16_t>(row.key.year));
  RecordPut<int16_t>(r, CrossedTQ::Mois.offset, static_cast<int16_t>(row.key.month));
  RecordPutText(r, CrossedTQ::CodeVendeur.offset, CrossedTQ::CodeVendeur.width, row.key.representative.c_str());
  RecordPutText(r, CrossedTQ::CodeFourn.offset, CrossedTQ::CodeFourn.width, row.key.party.c_str());
  RecordPutText(r, CrossedTQ::CodeFamArt.offset, CrossedTQ::CodeFamArt.width, row.key.family.c_str());
  RecordPutText(r, CrossedTQ::Code.offset, CrossedTQ::Code.width, row.key.article.c_str());
  RecordPutText(r, CrossedTQ::CodeArtMaster.offset, CrossedTQ::CodeArtMaster.width, row.generic.c_str());
  const Figures& f = row.figures;
  RecordPut<double>(r, CrossedTQ::Qte.offset, f.quantity);
  RecordPut<double>(r, CrossedTQ::NbPieces.offset, f.pieces);
  RecordPut<double>(r, CrossedTQ::MontantSurQte.offset, f.amountOverQuantity);
  RecordPut<double>(r, CrossedTQ::MontantSurPieces.offset, f.amountOverPieces);
  RecordPut<double>(r, CrossedTQ::MargeSurQte.offset, f.marginOverQuantity);
  RecordPut<double>(r, CrossedTQ::MargeSurPieces.offset, f.marginOverPieces);
  RecordPut<double>(r, CrossedTQ::MoyenneUnite.offset, f.averagePerUnit);
  RecordPut<double>(r, CrossedTQ::MoyennePiece.offset, f.averagePerPiece);
}

std::vector<uint32_t> WorkKeyFields(Report report, const std::vector<int>& order, bool byDepot) {
  std::vector<uint32_t> fields;
  if (byDepot) fields.push_back(CrossedTQ::CodeDepot.id);
  for (int code : order) fields.push_back(CrossedFieldId(FieldOfCode(report, code)));
  return fields;
}

int WriteWorkTable(CTQstat& table, Report report, const std::vector<int>& order, bool byDepot,
                   const std::vector<Row>& rows) {
  // One row per key: a duplicate is a fault of the caller and refused.
  const int key = table.CreerIndex(WorkKeyFields(report, order, byDepot), 0x02);
  if (key < 0 || !table.StartTransaction()) return -1;
  for (const Row& row : rows) {
    table.InitBuffer();
    PutWorkRow(static_cast<uint8_t*>(table.GetBuffer()), row);
    if (table.Insert() < 0) {
      table.AbortTransaction();
      return -1;
    }
  }
  return table.CloseTransaction() ? key : -1;
}

}  // namespace crossed
