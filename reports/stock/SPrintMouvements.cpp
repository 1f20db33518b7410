#include "reports/stock/SPrintMouvements.h"

#include <QApplication>
#include <cstring>

#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/LigneStock.h"
#include "data/EAppServices.h"
#include "dict/ArtInventaire.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Piece.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "dict/Societe.h"
#include <QCheckBox>
#include <set>
#include "framework/lunaro/EFieldSet.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "ui/controls/CProgressDlg.h"

namespace L = dict::Ligne;
namespace LC = dict::LigneComp;
using namespace LigneStock;

namespace {

// The identity of a line: type, prefix, number, group, position (key 0).
constexpr int kLineIdentity = L::Position.End();
// The identity of a component: the same and the component's number.
constexpr int kComponentIdentity = LC::NumComposant.End();

Chaine FieldText(const uint8_t* r, const DFieldLayout& field) { return Texte(r, field.offset, field.width); }

bool Outside(const Chaine& value, const Chaine& from, const Chaine& to) {
  return (!from.IsEmpty() && value < from) || (!to.IsEmpty() && value > to);
}

bool InPeriod(const EDate& date, const EDate& from, const EDate& to) {
  return !((from.IsValid() && date < from) || (to.IsValid() && date > to));
}

// The work table: the line fields of the records' identity, in the order
// of the report: the currency first when amounts are in each document's
// currency, the depot first with a depot range, then the key field and
// the rest once each.
class CCreateTemporaryRubricHistoMvt : public CCreateTemporaryRubric {
 public:
  CCreateTemporaryRubricHistoMvt(bool byCurrency, bool byDepot) : m_byCurrency(byCurrency), m_byDepot(byDepot) {}

  bool AcceptItem(DDicoBase* rubric) override {
    DDicoHandler* handler = rubric->GetDicoHandler();
    if (!handler) return false;
    if (m_byCurrency && !Copy(rubric, L::CodeDevise.id)) return false;
    return !m_byDepot || Copy(rubric, L::CodeDepot.id);
  }
  bool AddField(uint32_t id, bool key) override {
    if (m_copied.count(id)) return true;
    m_copied.insert(id);
    return CCreateTemporaryRubric::AddField(id, key);
  }

 private:
  bool Copy(DDicoBase* rubric, uint32_t id) {
    m_copied.insert(id);
    return AddItemCopy(rubric, rubric->GetDicoHandler()->GetItem(id), true);
  }
  bool m_byCurrency, m_byDepot;
  std::set<uint32_t> m_copied;
};

}  // namespace

namespace mouvements {

int Sign(int type) { return type >= typeLivraison && type <= typeSortie ? -1 : 1; }

std::vector<Record> RecordsOfLine(const uint8_t* line, const Chaine& from, const Chaine& to) {
  const bool filter = !from.IsEmpty() || !to.IsEmpty();
  Record record;
  record.type = line[L::TypePiece.offset];
  std::memcpy(record.prefix, line + L::Prefixe.offset, 4);
  record.number = RecordGet<int32_t>(line, L::NumPiece.offset);
  record.group = RecordGet<int32_t>(line, L::Groupe.offset);
  record.position = RecordGet<double>(line, L::Position.offset);
  record.article = FieldText(line, L::CodeArticle);
  record.currency = FieldText(line, L::CodeDevise);
  record.date = Date(line, L::DatePiece.offset);
  record.depot = FieldText(line, L::CodeDepot);
  const Chaine destination = FieldText(line, L::CodeDepotDest);
  const bool transfer = record.type == kTypeTransfert;
  std::vector<Record> records;
  if (!filter || !Outside(record.depot, from, to)) {
    Record source = record;
    if (transfer) source.type = kTypeTransfertSource;
    records.push_back(source);
    if (!transfer) return records;
  } else if (!transfer) {
    return records;
  }
  if (filter && Outside(destination, from, to)) return records;
  record.depot = destination;
  records.push_back(record);
  return records;
}

}  // namespace mouvements

// --- SPrintMouvements ---------------------------------------------------------------------

SPrintMouvements::SPrintMouvements() {
  m_tableId = L::kTableId;
  SetModelFamily("Articles!Mouvements");
}

SPrintMouvements::~SPrintMouvements() = default;

bool SPrintMouvements::IsKindChosen(int type) const {
  switch (type) {
    case typeInventaire: return m_options.inventaires;
    case typeEntree: return m_options.entrees;
    case typeFacture: return m_options.ventes;
    case typeSortie: return m_options.sorties;
    case typeFactureFourn: return m_options.achats;
    case typeLivraison: return m_options.bl;
    case typeReception: return m_options.receptions;
    case typeFabrication: return m_options.of;
    case typeTransfert: return m_options.transferts;
    case typeTicket: return m_options.tickets;
    default: return false;
  }
}

bool SPrintMouvements::IsLineInFilter(const uint8_t* line, const uint8_t* piece, const uint8_t* article) const {
  // Lines followed by their components leave the stock to them.
  if (line[kSansEffetStock] || FieldText(line, L::CodeArticle).IsEmpty()) return false;
  if (article && article[dict::Article::HorsStock.offset] && !m_options.horsStock) return false;
  const int type = line[L::TypePiece.offset];
  if (!IsKindChosen(type)) return false;
  if (m_codeFrom[0] || m_codeTo[0]) {
    const Chaine currency = FieldText(line, L::CodeDevise);
    if (Outside(currency, m_codeFrom, m_codeTo)) return false;
  }
  if (HasDepotFilter() && mouvements::RecordsOfLine(line, m_depotFrom, m_depotTo).empty()) return false;
  const bool byRecordDate = type == typeInventaire || type == typeEntree || type == typeSortie || type == typeFabrication;
  if (!InPeriod(Date(line, byRecordDate ? kDate : kDateEffetStock), m_debut, m_fin)) return false;
  if (Outside(FieldText(line, L::CodeArticle), m_selection.codeDe, m_selection.codeA)) return false;
  const bool transferred = piece && piece[kPieceCloture];
  if ((type == typeLivraison || type == typeReception) && transferred) return false;
  if (type == typeInventaire && !transferred) return false;
  return true;
}

bool SPrintMouvements::IsComponentInFilter(const uint8_t* component, const uint8_t* piece, const uint8_t* article,
                                           int parentKind) const {
  const int type = component[LC::TypePiece.offset];
  if (!IsKindChosen(type)) return false;
  if (m_codeFrom[0] || m_codeTo[0]) {
    if (Outside(FieldText(component, LC::CodeDevise), m_codeFrom, m_codeTo)) return false;
  }
  if (HasDepotFilter() && Outside(FieldText(component, LC::CodeDepot), m_depotFrom, m_depotTo)) return false;
  // A composed article moves its stock on its line, except in
  // manufacturing orders and under a package.
  const bool stockArticle = article && !article[dict::Article::HorsStock.offset] &&
                            article[dict::Article::TypeArt.offset] != CArticle::typeForfait &&
                            article[dict::Article::TypeArt.offset] != CArticle::typeHorsStock;
  if (stockArticle && type != typeFabrication && parentKind != CArticle::typeForfait) return false;
  if (!InPeriod(Date(component, LC::DatePiece.offset), m_debut, m_fin)) return false;
  if (Outside(FieldText(component, LC::CodeArticle), m_selection.codeDe, m_selection.codeA)) return false;
  if (type == typeLivraison && piece && piece[kPieceCloture]) return false;
  return true;
}

bool SPrintMouvements::WriteRecord(const mouvements::Record& record, const uint8_t* source, bool component) {
  EDataTable* table = m_work->GetTable();
  EFieldSet& fields = table->Fields();
  table->InitBuffer();
  auto put = [&](uint32_t id, const void* bytes, int length) {
    EField field = m_work->GetSourceField(fields, id);
    return !field.IsBound() || field.SetValue(bytes, length);
  };
  auto putText = [&](uint32_t id, const Chaine& text, int width) {
    std::vector<char> bytes(width, 0);
    std::strncpy(bytes.data(), text.GetString(), width - 1);
    return put(id, bytes.data(), width);
  };
  // The key field takes the source's value of the chosen field; a
  // component's from its own field of the same name.
  if (m_keyField && source) {
    const DFieldLayout* keyLayout = nullptr;
    for (const DFieldLayout* f : {&L::CodeArticle, &L::DatePiece, &L::TypePiece, &L::Prefixe, &L::CodeDepot,
                                  &L::CodeDevise, &L::Designation, &L::Quantite, &L::CodeTiers})
      if (f->id == m_keyField) keyLayout = f;
    if (keyLayout) {
      const DFieldLayout* from = keyLayout;
      const DFieldLayout* compFields[] = {&LC::CodeArticle, &LC::DatePiece, &LC::TypePiece, &LC::Prefixe,
                                          &LC::CodeDepot,   &LC::CodeDevise, &LC::Designation, &LC::Quantite,
                                          &LC::CodeTiers};
      const DFieldLayout* lineFields[] = {&L::CodeArticle, &L::DatePiece, &L::TypePiece, &L::Prefixe, &L::CodeDepot,
                                          &L::CodeDevise,  &L::Designation, &L::Quantite, &L::CodeTiers};
      if (component)
        for (size_t i = 0; i < std::size(lineFields); ++i)
          if (lineFields[i] == keyLayout) from = compFields[i];
      if (!put(m_keyField, source + from->offset, from->width)) return false;
    }
  }
  const sDate date = record.date.GetSDate();
  const bool ok = putText(L::CodeArticle.id, record.article, L::CodeArticle.width) &&
                  putText(L::CodeDevise.id, record.currency, L::CodeDevise.width) &&
                  putText(L::CodeDepot.id, record.depot, L::CodeDepot.width) && put(L::DatePiece.id, &date, 4) &&
                  put(L::TypePiece.id, &record.type, 1) && put(L::Prefixe.id, record.prefix, 4) &&
                  put(L::NumPiece.id, &record.number, 4) && put(L::Groupe.id, &record.group, 4) &&
                  put(L::Position.id, &record.position, 8) && put(LC::NumComposant.id, &record.component, 2);
  if (!ok || table->Insert() < 0) return false;
  ++m_written;
  return true;
}

bool SPrintMouvements::FillWorkTable() {
  m_written = 0;
  m_work = std::make_unique<CCreateTemporaryRubricHistoMvt>(!m_printEuro, HasDepotFilter());
  const uint32_t key = m_keyField ? m_keyField : L::DatePiece.id;
  m_work->SetKeyField(key);
  for (uint32_t id : {L::CodeArticle.id, L::DatePiece.id, L::TypePiece.id, L::Prefixe.id, L::NumPiece.id,
                      L::Groupe.id, L::Position.id, LC::NumComposant.id, L::CodeDepot.id, L::CodeDevise.id})
    m_work->FieldsToAdd().SetAt(id, id != L::CodeDevise.id);
  if (!m_work->Create()) {
    m_work.reset();
    return false;
  }
  std::unique_ptr<CProgressPrintDlg> dialog;
  IProgressDlg* progress = m_progress;
  if (!progress && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    dialog = std::make_unique<CProgressPrintDlg>(true);
    dialog->Create(nullptr);
    dialog->SetCaption(FromQString(LoadText(kStringPreparing)));
    progress = dialog.get();
  }
  EDataTable lines(L::kTableId, nullptr);
  EDataTable components(LC::kTableId, nullptr);
  EDataTable pieces(dict::Piece::kTableId, nullptr);
  CArticle articles;
  auto readPiece = [&](const uint8_t* r) -> const uint8_t* {
    return pieces.GetEqual(0, r, kIdentiteSize) >= 0 ? static_cast<const uint8_t*>(pieces.GetBuffer()) : nullptr;
  };
  auto readArticle = [&](const Chaine& code) -> const uint8_t* {
    char bytes[dict::Article::CodeArt.width] = {};
    std::strncpy(bytes, code.GetString(), sizeof bytes - 1);
    return articles.GetEqual(0, bytes, sizeof bytes) >= 0 ? static_cast<const uint8_t*>(articles.GetBuffer())
                                                          : nullptr;
  };
  articles.SetSelection(&m_selection);
  bool ok = true;
  // With a range of article codes, the lines and the components are read
  // by article (their key 1); the filters still check the exact bounds.
  const bool byArticle = !m_selection.codeDe.IsEmpty() || !m_selection.codeA.IsEmpty();
  auto setRange = [&](EDataTable& table) {
    if (!byArticle) {
      table.SetKeyRange(0, nullptr, 0, nullptr, 0);
      return;
    }
    static const char kLowest[1] = {0};
    const std::vector<char> highest(L::CodeArticle.width, static_cast<char>(0xFF));
    const Chaine& from = m_selection.codeDe;
    const Chaine& to = m_selection.codeA;
    table.SetKeyRange(1, from.IsEmpty() ? kLowest : from.GetString(), from.IsEmpty() ? 1 : from.GetLength(),
                      to.IsEmpty() ? highest.data() : to.GetString(),
                      to.IsEmpty() ? static_cast<int>(highest.size()) : to.GetLength());
  };
  setRange(lines);
  for (long pos = lines.GetFirst(); ok && pos >= 0; pos = lines.GetNext()) {
    const auto* line = static_cast<const uint8_t*>(lines.GetBuffer());
    const uint8_t* article = readArticle(FieldText(line, L::CodeArticle));
    if (!IsLineInFilter(line, readPiece(line), article)) continue;
    if (dialog) {
      Chaine detail;
      detail.Format("%s\n%s", FieldText(line, L::CodeArticle).GetString(),
                    article ? FieldText(article, dict::Article::Designation).GetString() : "");
      dialog->SetDetailText(detail);
    }
    if (article && articles.IsInFilter() && article[dict::Article::TypeArt.offset] != CArticle::typeForfait)
      for (const mouvements::Record& record : mouvements::RecordsOfLine(line, m_depotFrom, m_depotTo))
        ok = ok && WriteRecord(record, line, false);
    if (progress && progress->IsCancelled()) ok = false;
  }
  setRange(components);
  for (long pos = components.GetFirst(); ok && pos >= 0; pos = components.GetNext()) {
    const auto* component = static_cast<const uint8_t*>(components.GetBuffer());
    int parentKind = -1;
    if (lines.GetEqual(0, component, kLineIdentity) >= 0) {
      if (const uint8_t* parent = readArticle(FieldText(static_cast<const uint8_t*>(lines.GetBuffer()), L::CodeArticle)))
        parentKind = parent[dict::Article::TypeArt.offset];
    }
    const uint8_t* article = readArticle(FieldText(component, LC::CodeArticle));
    if (!IsComponentInFilter(component, readPiece(component), article, parentKind)) continue;
    if (article && articles.IsInFilter()) {
      mouvements::Record record;
      record.type = component[LC::TypePiece.offset];
      std::memcpy(record.prefix, component + LC::Prefixe.offset, 4);
      record.number = RecordGet<int32_t>(component, LC::NumPiece.offset);
      record.group = RecordGet<int32_t>(component, LC::NumeroLigneParent.offset);
      record.position = RecordGet<double>(component, LC::Position.offset);
      record.component = RecordGet<int16_t>(component, LC::NumComposant.offset);
      record.article = FieldText(component, LC::CodeArticle);
      record.currency = FieldText(component, LC::CodeDevise);
      record.depot = FieldText(component, LC::CodeDepot);
      record.date = Date(component, LC::DatePiece.offset);
      ok = WriteRecord(record, component, true);
    }
    if (progress && progress->IsCancelled()) ok = false;
  }
  if (dialog) dialog->DestroyWindow();
  return ok;
}

int SPrintMouvements::CreateReportFromProvider() {
  if (!FillWorkTable()) {
    // No report: the run ends here and owns the provider.
    delete this;
    return 0;
  }
  return SPrintOption::CreateReportFromProvider();
}

int SPrintMouvements::Callback(SReport* handle) {
  return static_cast<SPrintMouvements*>(handle->pProvider)->Play(handle);
}

namespace {

// What the totals add up: the quantity and the net amount.
struct Totals {
  double quantity = 0, amount = 0;
  void Add(double q, double a, int type) {
    const int sign = mouvements::Sign(type);
    quantity += sign * q;
    amount += sign * a;
  }
};

}  // namespace

int SPrintMouvements::Play(SReport* handle) {
  TReportTralon report(handle);
  EDataTable* work = GetWorkTable();
  if (!work) return 0;
  AddOptionsRubric(&m_options, sizeof m_options);
  AddInfosRubrics();
  std::vector<uint8_t> shown(L::kSize, 0), shownComponent(LC::kSize, 0);
  EDataTable lines(L::kTableId, nullptr), components(LC::kTableId, nullptr), pieces(dict::Piece::kTableId, nullptr);
  EDataTable depots(dict::Depot::kTableId, nullptr), inventories(dict::ArtInventaire::kTableId, nullptr);
  CArticle articles;
  std::vector<uint8_t> article(dict::Article::kSize, 0), piece(dict::Piece::kSize, 0), depot(dict::Depot::kSize, 0);
  AddRubricToReport(m_work->GetRubric()->GetName(), work->GetBuffer(), GetEngineParams());
  AddRubricToReport("Ligne", shown.data(), GetEngineParams());
  AddRubricToReport("LigneComp", shownComponent.data(), GetEngineParams());
  AddRubricToReport("Article", article.data(), GetEngineParams());
  AddRubricToReport("Piece", piece.data(), GetEngineParams());
  AddRubricToReport("Depot", depot.data(), GetEngineParams());

  EFieldSet& fields = work->Fields();
  auto text = [&](uint32_t id, int width) {
    EField field = m_work->GetSourceField(fields, id);
    return field.IsBound() ? Chaine(static_cast<const char*>(field.GetData()), width, true) : Chaine();
  };
  auto value = [&](uint32_t id, auto sample) {
    decltype(sample) v{};
    EField field = m_work->GetSourceField(fields, id);
    if (field.IsBound()) std::memcpy(&v, field.GetData(), sizeof v);
    return v;
  };
  struct Keys {
    Chaine article, depot, currency, document;
    EDate date;
  };
  auto keysOf = [&]() {
    Keys k;
    k.article = text(L::CodeArticle.id, L::CodeArticle.width);
    k.depot = text(L::CodeDepot.id, L::CodeDepot.width);
    k.currency = text(L::CodeDevise.id, L::CodeDevise.width);
    k.document.Format("%s%d", text(L::Prefixe.id, 4).GetString(), value(L::NumPiece.id, int32_t{}));
    k.date = EDate(value(L::DatePiece.id, sDate{}));
    return k;
  };
  const bool byCurrency = !m_printEuro;
  const bool depotFilter = HasDepotFilter();
  const uint32_t keyField = m_keyField ? m_keyField : L::DatePiece.id;
  const bool keyArticle = keyField == L::CodeArticle.id, keyDate = keyField == L::DatePiece.id;
  const bool keyDocument = keyField == L::Prefixe.id;
  enum { levelTotal, levelDate, levelArticle, levelDocument, levelDepot, levelCurrency, levelCount };
  Totals totals[levelCount];
  Keys previous;
  bool printed = false;
  Chaine currentDepot;

  // Shows a level's totals in the line rubric, keyed by the closing keys.
  auto showTotals = [&](const Totals& t, const Keys& k) {
    std::fill(shown.begin(), shown.end(), 0);
    std::strncpy(reinterpret_cast<char*>(shown.data() + L::CodeArticle.offset), k.article.GetString(),
                 L::CodeArticle.width - 1);
    std::strncpy(reinterpret_cast<char*>(shown.data() + L::CodeDepot.offset), k.depot.GetString(),
                 L::CodeDepot.width - 1);
    RecordPut<sDate>(shown.data(), L::DatePiece.offset, k.date.GetSDate());
    RecordPut<double>(shown.data(), L::Quantite.offset, t.quantity);
    RecordPut<double>(shown.data(), L::MontantHTNet.offset, t.amount);
  };
  auto readDepot = [&](const Chaine& code) {
    std::fill(depot.begin(), depot.end(), 0);
    char bytes[dict::Depot::Code.width] = {};
    std::strncpy(bytes, code.GetString(), sizeof bytes - 1);
    if (depots.GetEqual(0, bytes, sizeof bytes) >= 0) std::memcpy(depot.data(), depots.GetBuffer(), depot.size());
  };
  auto playLevel = [&](int level, int section) {
    showTotals(totals[level], previous);
    const int result = report.StartAndPlay(section);
    totals[level] = Totals();
    return result;
  };
  // The breaks between the previous record and `k`, in their order; 0 when
  // a section was refused.
  auto breaks = [&](const Keys& k, bool last) {
    const bool currencyChanged = byCurrency && k.currency != previous.currency;
    const bool depotChanged = depotFilter && k.depot != previous.depot;
    if ((keyDate || keyArticle) &&
        (currencyChanged || depotChanged || k.date != previous.date || (keyArticle && k.article != previous.article)))
      if (!playLevel(levelDate, sectionDate)) return 0;
    if ((keyArticle || m_ruptureArticle) && (currencyChanged || depotChanged || k.article != previous.article))
      if (!playLevel(levelArticle, sectionArticle)) return 0;
    if (depotFilter && printed && (k.depot != previous.depot || currencyChanged)) {
      readDepot(previous.depot);
      if (!playLevel(levelDepot, sectionDepotTotal)) return 0;
      currentDepot = k.depot;
      if (!last && !currentDepot.IsEmpty() && !currencyChanged) {
        report.StartPage();
        readDepot(currentDepot);
        if (!report.StartAndPlay(sectionDepot)) return 0;
      }
    }
    if (keyDocument && k.document != previous.document)
      if (!playLevel(levelDocument, sectionDocument)) return 0;
    if (byCurrency && k.currency != previous.currency)
      if (!playLevel(levelCurrency, sectionTotal)) return 0;
    return 1;
  };
  auto addAll = [&](double q, double a, int type) {
    for (Totals& t : totals) t.Add(q, a, type);
  };
  // Whether the movement on `date` of `code` in `depotCode` comes after
  // the article's last validated inventory in that depot.
  auto afterInventory = [&](const Chaine& code, const Chaine& depotCode, const EDate& date) {
    uint8_t key[CArtInventaire::kCodeDepotSize + CArtInventaire::kCodeArtSize + 1] = {};
    std::strncpy(reinterpret_cast<char*>(key), depotCode.GetString(), CArtInventaire::kCodeDepotSize - 1);
    std::strncpy(reinterpret_cast<char*>(key + CArtInventaire::kCodeDepotSize), code.GetString(),
                 CArtInventaire::kCodeArtSize - 1);
    key[sizeof key - 1] = 1;
    if (inventories.GetEqual(0, key, sizeof key) < 0) return true;
    return !(date < Date(static_cast<const uint8_t*>(inventories.GetBuffer()), CArtInventaire::kDate));
  };

  bool first = true;
  int result = 1;
  work->SetKeyRange(0, nullptr, 0, nullptr, 0);
  work->SetOrder(m_ascending != 0);
  for (long pos = work->GetFirst(0); pos >= 0; pos = work->GetNext()) {
    const Keys k = keysOf();
    if (!first && !(result = breaks(k, false))) break;
    previous = k;
    first = false;
    const uint8_t recordType = value(L::TypePiece.id, uint8_t{});
    const int16_t componentNumber = value(LC::NumComposant.id, int16_t{});
    const bool source = recordType == mouvements::kTypeTransfertSource;
    uint8_t identity[kComponentIdentity] = {};
    identity[0] = source ? mouvements::kTypeTransfert : recordType;
    std::memcpy(identity + L::Prefixe.offset, text(L::Prefixe.id, 4).GetString(), text(L::Prefixe.id, 4).GetLength());
    RecordPut<int32_t>(identity, L::NumPiece.offset, value(L::NumPiece.id, int32_t{}));
    RecordPut<int32_t>(identity, L::Groupe.offset, value(L::Groupe.id, int32_t{}));
    RecordPut<double>(identity, L::Position.offset, value(L::Position.id, double{}));
    std::fill(article.begin(), article.end(), 0);
    char code[dict::Article::CodeArt.width] = {};
    std::strncpy(code, k.article.GetString(), sizeof code - 1);
    if (articles.GetEqual(0, code, sizeof code) >= 0) std::memcpy(article.data(), articles.GetBuffer(), article.size());
    const bool pieceFound = pieces.GetEqual(0, identity, kIdentiteSize) >= 0;
    if (pieceFound) std::memcpy(piece.data(), pieces.GetBuffer(), piece.size());
    const bool invoicedTicket = pieceFound && piece[0] == typeTicket &&
                                piece[dict::Piece::TypeTransfert.offset] == typeFacture;
    if (componentNumber) {
      RecordPut<int16_t>(identity, LC::NumComposant.offset, componentNumber);
      if (components.GetEqual(0, identity, kComponentIdentity) < 0) continue;
      std::memcpy(shownComponent.data(), components.GetBuffer(), shownComponent.size());
      const auto* c = shownComponent.data();
      if (pieceFound && !invoicedTicket)
        addAll(RecordGet<double>(c, LC::Quantite.offset), RecordGet<double>(c, LC::MontantHTNet.offset), c[0]);
      if (!(result = report.StartAndPlay(sectionComponent))) break;
      printed = true;
      continue;
    }
    if (lines.GetEqual(0, identity, kLineIdentity) < 0 || !pieceFound || invoicedTicket) continue;
    if (depotFilter && !printed) {
      currentDepot = k.depot;
      readDepot(currentDepot);
      if (!(result = report.StartAndPlay(sectionDepot))) break;
    }
    std::memcpy(shown.data(), lines.GetBuffer(), shown.size());
    // The record's depot: the destination of a transfer read for it.
    std::memset(shown.data() + L::CodeDepot.offset, 0, L::CodeDepot.width);
    std::strncpy(reinterpret_cast<char*>(shown.data() + L::CodeDepot.offset), k.depot.GetString(),
                 L::CodeDepot.width - 1);
    if (source) {
      RecordPut<double>(shown.data(), L::Quantite.offset, -RecordGet<double>(shown.data(), L::Quantite.offset));
      RecordPut<double>(shown.data(), L::MontantHTNet.offset, -RecordGet<double>(shown.data(), L::MontantHTNet.offset));
    }
    if (!shown[kSansEffetStock] && afterInventory(k.article, k.depot, Date(shown.data(), kDateEffetStock)))
      addAll(RecordGet<double>(shown.data(), L::Quantite.offset), RecordGet<double>(shown.data(), L::MontantHTNet.offset),
             shown[0]);
    if (!(result = report.StartAndPlay(sectionLine))) break;
    printed = true;
  }
  if (result && !first) {
    Keys end = previous;
    // Every level closes after the last record.
    end.article = end.depot = end.currency = end.document = Chaine("\x01");
    end.date = EDate();
    const Keys last = previous;
    result = breaks(end, true);
    previous = last;
    if (result && printed && !byCurrency) {
      showTotals(totals[levelTotal], Keys());
      result = report.StartAndPlay(sectionTotal);
    }
  }
  if (printed) return report.End() && result;
  return result;
}

// --- CDlgPrintMouvements ------------------------------------------------------------------

CDlgPrintMouvements::CDlgPrintMouvements(SPrintMouvements* provider, QWidget* parent)
    : CPrintDlg(L::kTableId, provider, 0, parent), m_provider(provider) {
  MouvementsOptions& o = provider->m_options;
  o = MouvementsOptions{};
  o.entrees = o.ventes = o.sorties = o.achats = o.receptions = o.bl = o.of = o.inventaires = o.tickets = 1;
  o.horsStock = o.transferts = 1;
  m_movements = new COptionMvtStk(&o);
  AddOptionPage(m_movements);
  m_articles = new COptionArticle;
  AddOptionPage(m_articles);
  const uint8_t* company = EAppServices::CurrentSocieteRecord();
  if (company && RecordGet<int16_t>(company, dict::Societe::NbGammes.offset) > 0) {
    m_generic = new COptionArticleGenerique;
    AddOptionPage(m_generic);
  }
  m_currencies = new COptionPrintDevises;
  AddOptionPage(m_currencies);
  if (COptionPrintDepots::HasSeveralDepots()) {
    m_depots = new COptionPrintDepots;
    AddOptionPage(m_depots);
  }
}

bool CDlgPrintMouvements::OnInitDialog() {
  SetReportName(FromQString(LoadText(kStringReportName) + LoadText(kStringReport)));
  CPrintDlg::OnInitDialog();
  if (QCheckBox* transfers = m_movements->GetBox(COptionMvtStk::IDC_TRANSFERTS))
    transfers->setVisible(COptionPrintDepots::HasSeveralDepots());
  m_movements->SetPeriode(&m_provider->m_debut, &m_provider->m_fin, GetWindowKey(), true);
  if (m_depots) m_depots->SetDepotKey(GetWindowKey());
  return true;
}

bool CDlgPrintMouvements::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  SPrintMouvements& p = *m_provider;
  p.m_options.deviseLocale = p.m_printEuro;
  p.m_selection = CArticle::Selection();
  if (m_articles->IsShown()) {
    p.m_selection.codeDe = m_articles->GetBound(COptionArticle::rangeCode, false);
    p.m_selection.codeA = m_articles->GetBound(COptionArticle::rangeCode, true);
    p.m_selection.designationDe = m_articles->GetBound(COptionArticle::rangeDesignation, false);
    p.m_selection.designationA = m_articles->GetBound(COptionArticle::rangeDesignation, true);
    p.m_selection.familleDe = m_articles->GetBound(COptionArticle::rangeFamily, false);
    p.m_selection.familleA = m_articles->GetBound(COptionArticle::rangeFamily, true);
    p.m_selection.statut = m_articles->GetEtat();
    p.SetCondition(m_articles->GetCondition());
  }
  if (m_generic && m_generic->IsShown()) {
    p.m_selection.genericDe = m_generic->GetBound(COptionArticleGenerique::rangeCode, false);
    p.m_selection.genericA = m_generic->GetBound(COptionArticleGenerique::rangeCode, true);
    for (int axis = 0; axis < 3; ++axis) {
      const auto range = static_cast<COptionArticleGenerique::Range>(COptionArticleGenerique::rangeAxis1 + axis);
      if (!m_generic->GetRange(range).IsShown()) continue;
      p.m_selection.gammeDe[axis] = m_generic->GetBound(range, false);
      p.m_selection.gammeA[axis] = m_generic->GetBound(range, true);
    }
  }
  p.m_ruptureArticle = m_movements->ReadBoxes(p.m_options);
  p.m_keyField = m_movements->GetSortCombo() ? m_movements->GetSortCombo()->GetSortFieldId() : 0;
  if (m_currencies->IsShown()) {
    p.m_printEuro = m_currencies->IsLocalCurrency();
  } else {
    p.m_printEuro = ReportKey(GetWindowKey())["DeviseLocale"].Get(1u) != 0;
  }
  p.m_depotFrom = p.m_depotTo = Chaine();
  if (m_depots) {
    if (m_depots->GetChoice() == COptionPrintDepots::kChoiceRange) {
      p.m_depotFrom = Chaine(m_depots->GetRange().firstCode, sizeof m_depots->GetRange().firstCode, true);
      p.m_depotTo = Chaine(m_depots->GetRange().lastCode, sizeof m_depots->GetRange().lastCode, true);
    } else if (m_depots->GetChoice() == COptionPrintDepots::kChoiceCurrent && EAppServices::Get()) {
      p.m_depotFrom = p.m_depotTo = EAppServices::Get()->GetCurrentDepot();
    }
  }
  return true;
}
