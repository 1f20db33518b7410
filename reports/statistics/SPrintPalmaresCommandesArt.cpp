#include "reports/statistics/SPrintPalmaresCommandesArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/CTQstat.h"
#include "data/EAppServices.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Collection.h"
#include "dict/Depot.h"
#include "dict/Devises.h"
#include "dict/Fourn.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "dict/Ligne.h"
#include "dict/Societe.h"
#include "dict/TQstat.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportRecords.h"
#include "ui/controls/COptionsCumulListBox.h"

namespace L = dict::Ligne;
namespace A = dict::Article;
namespace PQ = dict::TQstat;

namespace palmares {

Chaine Record::Field(uint32_t field) const {
  if (field == PQ::CodeArtMaster.id) return generic;
  if (field == PQ::GammeVariante.id) return axis[0];
  if (field == PQ::GammeVariante2.id) return axis[1];
  if (field == PQ::GammeVariante3.id) return axis[2];
  if (field == PQ::CodeFourn.id) return supplier;
  return Chaine();
}

std::vector<Level> GroupingChoices(int axisCount) {
  std::vector<Level> levels{{PQ::CodeArtMaster.id, static_cast<int>(dict::ArtMaster::kTableId), false},
                            {PQ::GammeVariante.id, static_cast<int>(dict::Gamme1::kTableId), false},
                            {PQ::GammeVariante2.id, static_cast<int>(dict::Gamme2::kTableId), false}};
  if (axisCount >= 3) levels.push_back({PQ::GammeVariante3.id, static_cast<int>(dict::Gamme3::kTableId), false});
  levels.push_back({PQ::CodeFourn.id, static_cast<int>(dict::Fourn::kTableId), false});
  return levels;
}

bool InBounds(const Chaine& value, const Chaine& from, const Chaine& to) {
  if (!from.IsEmpty() && value.CompareBytes(from) < 0) return false;
  if (!to.IsEmpty() && value.CompareBytes(to) > 0) return false;
  return true;
}

void SetGroupValues(std::vector<Record>& records, uint32_t firstField) {
  using Key = std::tuple<std::string, std::string, std::string>;  // depot, currency, value
  std::map<Key, double> groups;
  auto keyOf = [&](const Record& r, const Chaine& value) {
    return Key{r.depot.GetString(), r.currency.GetString(), value.GetString()};
  };
  for (const Record& r : records) {
    const Chaine value = r.Field(firstField);
    if (!value.IsEmpty()) groups[keyOf(r, value)] += r.value;
  }
  for (Record& r : records) {
    const Chaine value = r.Field(firstField);
    r.group = value.IsEmpty() ? r.value : groups[keyOf(r, value)];
  }
}

size_t FirstChangedLevel(const Record& previous, const Record* next, const std::vector<Level>& levels) {
  if (levels.empty()) return 0;
  if (!next || next->depot.CompareBytes(previous.depot) != 0 || next->currency.CompareBytes(previous.currency) != 0)
    return 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const Chaine before = previous.Field(levels[i].field);
    if (next->Field(levels[i].field).CompareBytes(before) != 0 || (i == 0 && before.IsEmpty())) return i;
  }
  return levels.size();
}

Chaine GroupLabel(const Record& acc, const std::vector<Level>& levels, size_t l, CCumulLabels* labels) {
  ESchema* schema = ESchema::GetCurrent();
  DDicoHandler* handler = schema ? schema->GetDico() : nullptr;
  DDico* dico = handler ? handler->GetDico() : nullptr;
  DRubricTable* rubric = dico ? dico->FindRubric(PQ::kFile) : nullptr;
  DVariable* variable = rubric ? rubric->FindVariable(levels[l].field) : nullptr;
  Chaine label;
  if (acc.Field(levels[0].field).IsEmpty()) label = acc.article;
  if (!label.IsEmpty()) label += " / ";
  if (variable) label += variable->GetHeader();
  label += " : ";
  const Chaine code = acc.Field(levels[l].field);
  label += labels ? labels->Get(levels[l].tableId, code) : GetCumulLabel(levels[l].tableId, code);
  return label.Left(127);
}

PrintedArticles::PrintedArticles(const CArticle::Selection* selection, CCondition* condition, bool collectionFilter,
                                 const Chaine& collectionFrom, const Chaine& collectionTo)
    : m_collections(dict::Collection::kTableId, nullptr),
      m_collection(dict::Collection::kSize, 0),
      m_collectionFilter(collectionFilter),
      m_collectionFrom(collectionFrom),
      m_collectionTo(collectionTo) {
  m_articles.SetSelection(selection);
  m_articles.SetCondition(condition);
}

bool PrintedArticles::Read(const Chaine& code, std::vector<uint8_t>& buffer) {
  if (!ReadByCode(m_articles, code, A::CodeArt.width, buffer) || !m_articles.IsInFilter() ||
      !m_articles.IsInCondition())
    return false;
  if (!m_collectionFilter) return true;
  const Chaine collection = RecordText(buffer.data(), A::CodeCollection);
  return !collection.IsEmpty() && InBounds(collection, m_collectionFrom, m_collectionTo) &&
         ReadByCode(m_collections, collection, dict::Collection::Code.width, m_collection);
}

int CreateRankingKey(CTQstat& table, const std::vector<Level>& levels, bool grouping,
                     const std::vector<uint32_t>& leading) {
  std::vector<uint32_t> fields = leading, flags(leading.size(), 0x03);
  fields.push_back(grouping ? PQ::CumulGroupe.id : PQ::Ranking.id);
  flags.push_back(0x43);
  if (grouping)
    for (const Level& level : levels) {
      fields.push_back(level.field);
      flags.push_back(0x03);
    }
  fields.push_back(PQ::Code.id);
  flags.push_back(0x02);
  return table.CreerIndex(fields, flags);
}

}  // namespace palmares

using palmares::Record;
using palmares::Totals;

namespace {

constexpr int kLinesReadAhead = 32;

Chaine TextPalmares(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

void PutText(uint8_t* record, const DFieldLayout& field, const Chaine& text) {
  RecordPutText(record, field.offset, field.width, text.GetString());
}

}  // namespace

SPrintPalmaresCommandesArt::SPrintPalmaresCommandesArt() {
  SetModelFamily(ModelFamily());
}

Chaine SPrintPalmaresCommandesArt::ModelFamily() const {
  return m_clients ? "PalmaresCommandesArt!Client" : "PalmaresCommandesArt!Fournisseur";
}

bool SPrintPalmaresCommandesArt::IsGrouping() const {
  return m_grouping && std::any_of(m_levels.begin(), m_levels.end(), [](const auto& l) { return l.checked; });
}

void SPrintPalmaresCommandesArt::SetArticleKeyRange(int key) {
  sKeyRange& range = KeyRange();
  range = sKeyRange();
  range.key = key == 1 || key == 2 ? key : 0;
  m_bounded = 0;
  const CArticle::Selection& s = m_selection;
  const struct {
    const Chaine& from;
    const Chaine& to;
    int width;
  } bounds[] = {{s.codeDe, s.codeA, A::CodeArt.width},
                {s.designationDe, s.designationA, A::Designation.width},
                {s.familleDe, s.familleA, A::CodeFam.width}};
  const auto& b = bounds[range.key];
  if (b.to.IsEmpty()) return;
  PutTextKeyBounds(range, 0, b.width, b.from, b.to);
  m_bounded = 1;
}

bool SPrintPalmaresCommandesArt::SelectsByCodeOnly() const {
  const CArticle::Selection& s = m_selection;
  for (const Chaine* bound : {&s.designationDe, &s.designationA, &s.familleDe, &s.familleA, &s.collectionDe,
                              &s.collectionA, &s.genericDe, &s.genericA, &s.classementDe, &s.classementA,
                              &s.gammeDe[0], &s.gammeA[0], &s.gammeDe[1], &s.gammeA[1], &s.gammeDe[2], &s.gammeA[2]})
    if (!bound->IsEmpty()) return false;
  return s.statut < 0 && !GetCondition();
}

bool SPrintPalmaresCommandesArt::IsLineInFilter(const uint8_t* line, const Chaine& articleSupplier) const {
  const uint8_t type = m_clients ? kTypeCommandeClient : kTypeCommandeFournisseur;
  if (line[L::TypePiece.offset] != type || line[L::TypeLigne.offset] != kLineKindArticle) return false;
  const EDate date(RecordGet<sDate>(line, L::DatePiece.offset));
  if (m_debut.IsValid() && date < m_debut) return false;
  if (m_fin.IsValid() && date > m_fin) return false;
  if (!m_deviseDe.IsEmpty() || !m_deviseA.IsEmpty()) {
    // The currency must exist; its name is in the range.
    const Chaine code = TextPalmares(line, L::CodeDevise);
    auto known = m_currencyNames.find(code.GetString());
    if (known == m_currencyNames.end()) {
      EDataTable currencies(dict::Devises::kTableId, nullptr);
      char key[dict::Devises::Code.width] = {};
      std::strncpy(key, code.GetString(), sizeof key - 1);
      std::optional<Chaine> name;
      if (!code.IsEmpty() && currencies.GetEqual(0, key, sizeof key) >= 0)
        name = TextPalmares(static_cast<const uint8_t*>(currencies.GetBuffer()), dict::Devises::Libelle);
      known = m_currencyNames.emplace(code.GetString(), name).first;
    }
    if (!known->second || !palmares::InBounds(*known->second, m_deviseDe, m_deviseA)) return false;
  }
  if (!palmares::InBounds(TextPalmares(line, L::CodeDepot), m_depotDe, m_depotA)) return false;
  if (!m_fournDe.IsEmpty() || !m_fournA.IsEmpty()) {
    const Chaine supplier = m_clients ? articleSupplier : TextPalmares(line, L::CodeFournisseur);
    if (supplier.IsEmpty() || !palmares::InBounds(supplier, m_fournDe, m_fournA)) return false;
  }
  return true;
}

bool SPrintPalmaresCommandesArt::Fill(const CancelCheck& cancel) {
  m_records.clear();
  m_currencyNames.clear();
  // The fill writes nothing of the dossier: its reads take one view of it.
  ESchema* schema = ESchema::GetCurrent();
  const EDbReadSnapshot view(schema ? schema->GetDatabase() : nullptr);
  const bool depotMode = IsDepotMode(), currencyMode = IsCurrencyMode();
  using Key = std::tuple<Chaine, Chaine, Chaine>;  // depot, currency, article
  auto less = [](const Key& a, const Key& b) {
    for (int c : {std::get<0>(a).CompareBytes(std::get<0>(b)), std::get<1>(a).CompareBytes(std::get<1>(b)),
                  std::get<2>(a).CompareBytes(std::get<2>(b))})
      if (c) return c < 0;
    return false;
  };
  std::map<Key, Record, decltype(less)> sums(less);

  CArticle articles;
  articles.SetSelection(&m_selection);
  // The article page's saved filter, beside its criteria.
  articles.SetCondition(GetCondition());
  // The sort's range: only the articles that can pass its bounds.
  if (m_bounded) articles.SetKeyRange(&KeyRange());
  EDataTable lines(L::kTableId, nullptr);
  // A line in another currency, recomputed from its document.
  CLigne recomputed;
  CPiece documents;
  const bool local = !currencyMode;
  if (m_deviseSociete.IsEmpty())
    if (const uint8_t* company = EAppServices::CurrentSocieteRecord())
      m_deviseSociete = Chaine(reinterpret_cast<const char*>(company + CSociete::kCodeDevise),
                               dict::Societe::CodeDevise.width, true);
  const uint8_t type = m_clients ? kTypeCommandeClient : kTypeCommandeFournisseur;

  // The articles of the selection with what their lines take of them.
  struct PalmaresArticle {
    Chaine code, designation, supplier, generic, axis[3];
  };
  std::vector<PalmaresArticle> selected;
  for (long at = articles.GetFirst(m_bounded ? KeyRange().key : 0); at >= 0; at = articles.GetNext()) {
    const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
    selected.push_back({TextPalmares(a, A::CodeArt), TextPalmares(a, A::Designation), TextPalmares(a, A::CodeFourn),
                        TextPalmares(a, A::CodeArtMaster),
                        {TextPalmares(a, A::CodeGamme1), TextPalmares(a, A::CodeGamme2), TextPalmares(a, A::CodeGamme3)}});
  }

  // Adds a line (at position `p`) of article `a` to its record; `last` is
  // the record of the article's previous line.
  auto addLine = [&](const uint8_t* line, long p, const PalmaresArticle& a, Record*& last) {
    if (!IsLineInFilter(line, a.supplier)) return;
    if (local) {
      const Chaine lineCurrency = TextPalmares(line, L::CodeDevise);
      if (!lineCurrency.IsEmpty() && lineCurrency.CompareBytes(m_deviseSociete) != 0) {
        char prefix[L::Prefixe.width + 1] = {};
        std::memcpy(prefix, line + L::Prefixe.offset, L::Prefixe.width);
        if (documents.GetPiece(type, prefix, RecordGet<int32_t>(line, L::NumPiece.offset)) >= 0) {
          recomputed.ReceiveBuffer(line);
          CalcLigneDocument(recomputed, static_cast<const uint8_t*>(documents.GetBuffer()), true);
          line = static_cast<const uint8_t*>(recomputed.GetBuffer());
        }
      }
    }
    const Chaine depot = depotMode ? TextPalmares(line, L::CodeDepot) : Chaine();
    const Chaine currency = currencyMode ? TextPalmares(line, L::CodeDevise) : Chaine();
    // The article's record of the line's depot and currency: the last
    // one used, most of the time.
    if (!last || last->depot.CompareBytes(depot) != 0 || last->currency.CompareBytes(currency) != 0) {
      last = &sums[Key{depot, currency, a.code}];
      if (last->article.IsEmpty()) {
        last->article = a.code;
        last->depot = depot;
        last->currency = currency;
        last->generic = a.generic;
        for (int i = 0; i < 3; ++i) last->axis[i] = a.axis[i];
        if (m_clients) last->supplier = a.supplier;
      }
    }
    Record& r = *last;
    // For supplier orders, the supplier of the last line read.
    if (!m_clients) r.supplier = TextPalmares(line, L::CodeFournisseur);
    const double quantity = RecordGet<double>(line, L::Quantite.offset);
    const double amount = RecordGet<double>(line, L::MontantHTNet.offset);
    r.sums.quantity += quantity;
    r.sums.amount += amount;
    r.value += m_surQuantite ? quantity : amount;
    r.position = static_cast<double>(p);
  };
  auto cancelled = [&](const PalmaresArticle& a) {
    if (!cancel || !cancel(a.code, a.designation)) return false;
    m_records.clear();
    return true;
  };
  // Index 5: type, kind, article code, date.
  auto lineKey = [type](const Chaine& code, uint8_t (&key)[2 + L::CodeArticle.width]) {
    std::memset(key, 0, sizeof key);
    key[0] = type;
    key[1] = kLineKindArticle;
    std::strncpy(reinterpret_cast<char*>(key + 2), code.GetString(), L::CodeArticle.width - 1);
  };

  if (selected.size() >= static_cast<size_t>(m_oneWalkFrom) && SelectsByCodeOnly()) {
    // Many articles, all of a code span: one walk of the span's lines
    // reads them with fewer statements than a range per article.
    std::unordered_map<std::string, size_t> byCode;
    Chaine first = selected.front().code, lastCode = first;
    for (size_t i = 0; i < selected.size(); ++i) {
      byCode.emplace(selected[i].code.GetString(), i);
      if (selected[i].code.CompareBytes(first) < 0) first = selected[i].code;
      if (selected[i].code.CompareBytes(lastCode) > 0) lastCode = selected[i].code;
    }
    uint8_t low[2 + L::CodeArticle.width], high[2 + L::CodeArticle.width];
    lineKey(first, low);
    lineKey(lastCode, high);
    lines.SetKeyRange(5, low, sizeof low, high, sizeof high);
    const PalmaresArticle* current = nullptr;
    Record* last = nullptr;
    std::string code;
    for (long p = lines.GetFirst(5); p >= 0; p = lines.GetNext()) {
      const auto* line = static_cast<const uint8_t*>(lines.GetBuffer());
      const char* text = reinterpret_cast<const char*>(line + L::CodeArticle.offset);
      code.assign(text, strnlen(text, L::CodeArticle.width));
      if (!current || code != current->code.GetString()) {
        if (current && cancelled(*current)) return false;
        const auto found = byCode.find(code);
        current = found == byCode.end() ? nullptr : &selected[found->second];
        last = nullptr;
        if (!current) continue;
      }
      addLine(line, p, *current, last);
    }
    if (current && cancelled(*current)) return false;
  } else {
    for (const PalmaresArticle& a : selected) {
      uint8_t key[2 + L::CodeArticle.width];
      lineKey(a.code, key);
      lines.SetKeyRange(5, key, sizeof key, nullptr, 0);
      // An article has few order lines: read with the first one.
      EDataTable::ReadAhead ahead(lines, kLinesReadAhead);
      Record* last = nullptr;
      for (long p = lines.GetFirst(5); p >= 0; p = lines.GetNext())
        addLine(static_cast<const uint8_t*>(lines.GetBuffer()), p, a, last);
      if (cancelled(a)) return false;
    }
  }

  // A sum that comes back to zero (within the rounding of the sums) gives
  // no record.
  for (auto& [key, record] : sums)
    if (std::fabs(record.value) > 1e-9) m_records.push_back(std::move(record));

  const bool grouping = IsGrouping();
  std::vector<uint32_t> fields;
  for (const auto& level : m_levels)
    if (level.checked) fields.push_back(level.field);
  if (grouping) palmares::SetGroupValues(m_records, fields[0]);
  // The printing order: depot, value (the group's with grouping)
  // decreasing, currency decreasing, the grouping values, article code.
  std::stable_sort(m_records.begin(), m_records.end(), [&](const Record& a, const Record& b) {
    if (int c = a.depot.CompareBytes(b.depot)) return c < 0;
    const double va = grouping ? a.group : a.value, vb = grouping ? b.group : b.value;
    if (va != vb) return va > vb;
    if (int c = a.currency.CompareBytes(b.currency)) return c > 0;
    if (grouping)
      for (uint32_t f : fields)
        if (int c = a.Field(f).CompareBytes(b.Field(f))) return c < 0;
    return a.article.CompareBytes(b.article) < 0;
  });
  return true;
}

int SPrintPalmaresCommandesArt::Callback(SReport* handle) {
  auto* provider = handle ? dynamic_cast<SPrintPalmaresCommandesArt*>(handle->pProvider) : nullptr;
  return provider ? provider->Play(handle) : 0;
}

int SPrintPalmaresCommandesArt::Play(SReport* handle) {
  // The printing writes nothing of the dossier: its reads take one view of it.
  ESchema* schema = ESchema::GetCurrent();
  const EDbReadSnapshot view(schema ? schema->GetDatabase() : nullptr);
  TReportTralon report(handle);
  AddInfosRubrics();
  std::vector<uint8_t> work(PQ::kSize, 0), article(A::kSize, 0), line(L::kSize, 0);
  std::vector<uint8_t> currency(dict::Devises::kSize, 0), depot(dict::Depot::kSize, 0);
  AddRubricToReport(PQ::kFile, work.data(), GetEngineParams());
  AddRubricToReport(A::kFile, article.data(), GetEngineParams());
  AddRubricToReport(L::kFile, line.data(), GetEngineParams());
  AddRubricToReport(dict::Devises::kFile, currency.data(), GetEngineParams());
  AddRubricToReport(dict::Depot::kFile, depot.data(), GetEngineParams());

  palmares::PrintedArticles articles(&m_selection, GetCondition(), m_collectionFilter, m_collectionDe, m_collectionA);
  EDataTable lines(L::kTableId, nullptr), currencies(dict::Devises::kTableId, nullptr);
  EDataTable depots(dict::Depot::kTableId, nullptr);
  std::vector<uint8_t> candidate(A::kSize, 0);

  const bool grouping = IsGrouping(), depotMode = IsDepotMode(), currencyMode = IsCurrencyMode();
  std::vector<palmares::Level> levels;
  for (const auto& level : m_levels)
    if (level.checked) levels.push_back(level);
  // Each level's accumulator: the last printed record, its sums added up
  // over the group.
  std::vector<Record> groups(grouping ? levels.size() : 0);

  auto show = [&](const Record& r, const Chaine& label = Chaine()) {
    std::fill(work.begin(), work.end(), 0);
    uint8_t* w = work.data();
    PutText(w, PQ::Code, r.article);
    RecordPut<double>(w, PQ::MontantPeriode.offset, r.sums.quantity);
    RecordPut<double>(w, PQ::MontantPeriode2.offset, r.sums.amount);
    RecordPut<double>(w, PQ::Ranking.offset, r.value);
    RecordPut<double>(w, PQ::Qte.offset, r.sums.quantity);
    RecordPut<double>(w, PQ::PositionCumulLigneCde.offset, r.position);
    PutText(w, PQ::CodeFourn, r.supplier);
    PutText(w, PQ::CodeDevisePiece, r.currency);
    PutText(w, PQ::CodeArtMaster, r.generic);
    PutText(w, PQ::GammeVariante, r.axis[0]);
    PutText(w, PQ::GammeVariante2, r.axis[1]);
    PutText(w, PQ::GammeVariante3, r.axis[2]);
    RecordPut<double>(w, PQ::CumulGroupe.offset, r.group);
    PutText(w, PQ::CodeDepot, r.depot);
    // A group total's label and level.
    PutText(w, PQ::Designation, label);
    RecordPut<int32_t>(w, PQ::NumeroPeriode.offset, label.IsEmpty() ? 0 : m_groupLevel);
  };

  // Closes the groups that `next` (null: the end) no longer belongs to,
  // from the innermost one out; `outer` tells that the first level closed.
  auto closeGroups = [&](const Record& previous, const Record* next, bool& outer) {
    outer = false;
    const size_t first = palmares::FirstChangedLevel(previous, next, levels);
    if (first == levels.size()) return 1;
    outer = first == 0;
    int result = 1;
    for (size_t l = levels.size(); l-- > first;) {
      Record& acc = groups[l];
      m_groupLabel = palmares::GroupLabel(acc, levels, l);
      m_groupLevel = static_cast<int>(l);
      show(acc, m_groupLabel);
      result = report.StartAndPlay(sectionGroup);
      acc = Record();
      if (!result) break;
    }
    return result;
  };

  Totals currencyTotal;
  Chaine currencyTotalCode, currentCurrency, currentDepot;
  auto showCurrencyTotal = [&]() {
    Record total;
    total.sums = currencyTotal;
    total.currency = currencyTotalCode;
    show(total);
  };
  const Record* previous = nullptr;
  bool printed = false;
  int count = 0, result = 1;
  for (const Record& r : m_records) {
    if (!result) break;
    if (m_premiers > 0 && count >= m_premiers) break;
    if (currencyMode && r.currency.CompareBytes(currentCurrency) != 0) {
      if (printed) {
        showCurrencyTotal();
        result = report.StartAndPlay(sectionCurrency);
        currencyTotal = Totals();
        if (!result) break;
      }
      currentCurrency = r.currency;
      ReadByCode(currencies, currentCurrency, dict::Devises::Code.width, currency);
    }
    if (grouping && previous) {
      bool outer = false;
      result = closeGroups(*previous, &r, outer);
      if (outer) ++count;
      if (!result) break;
    }
    if (m_premiers > 0 && count >= m_premiers) continue;
    // The article checks: the article exists and passes the selection,
    // the saved filter and the collection bounds, its order line still
    // exists.
    {
      if (!articles.Read(r.article, candidate)) continue;
      if (lines.RePos(static_cast<long>(r.position)) < 0) continue;
      std::memcpy(article.data(), candidate.data(), article.size());
      std::memcpy(line.data(), lines.GetBuffer(), line.size());
    }
    if (!printed) {
      currentCurrency = currencyMode ? r.currency : m_deviseSociete;
      ReadByCode(currencies, currentCurrency, dict::Devises::Code.width, currency);
      if (depotMode) {
        currentDepot = r.depot;
        ReadByCode(depots, currentDepot, dict::Depot::Code.width, depot);
        result = report.StartAndPlay(sectionDepot);
        if (!result) break;
      }
    } else if (depotMode && r.depot.CompareBytes(currentDepot) != 0) {
      ReadByCode(depots, currentDepot, dict::Depot::Code.width, depot);
      result = report.StartAndPlay(sectionDepotEnd);
      if (!result) break;
      report.StartPage();
      currentDepot = r.depot;
      ReadByCode(depots, currentDepot, dict::Depot::Code.width, depot);
      result = report.StartAndPlay(sectionDepot);
      if (!result) break;
    }
    show(r);
    result = report.StartAndPlay(sectionRow);
    printed = true;
    currencyTotal.Add(r.sums);
    currencyTotalCode = r.currency;
    for (Record& acc : groups) {
      const Totals sums = acc.sums;
      acc = r;
      acc.sums.Add(sums);
    }
    previous = &r;
    if (!grouping) ++count;
  }
  if (result && grouping && previous && (m_premiers <= 0 || count < m_premiers)) {
    bool outer = false;
    result = closeGroups(*previous, nullptr, outer);
  }
  if (result && printed && depotMode) {
    ReadByCode(depots, currentDepot, dict::Depot::Code.width, depot);
    result = report.StartAndPlay(sectionDepotEnd);
  }
  if (result && printed) {
    showCurrencyTotal();
    result = report.StartAndPlay(sectionCurrency);
  }
  if (printed) return report.End() && result;
  return result;
}
