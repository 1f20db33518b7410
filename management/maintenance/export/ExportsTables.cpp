#include "management/maintenance/export/ExportsTables.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CFamille.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DKey.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionRanges.h"
#include "ui/controls/GEditCombo.h"

namespace {

// The customer's link whose table the export also offers.
constexpr uint32_t kExportsTablesLienClient = 2235;

// `text` in a zero-filled value of `width` bytes.
std::vector<char> ExportsTablesValue(const Chaine& text, int width) {
  std::vector<char> value(static_cast<size_t>(width), 0);
  std::memcpy(value.data(), text.GetString(), static_cast<size_t>(std::min(text.GetLength(), width)));
  return value;
}

// Key `key` from `from` to `to`, values of `width` bytes. Without an
// upper bound the range stays as it was: a minimum alone would keep only
// the keys beginning with it, and the criteria bound the walk anyway.
void ExportsTablesRange(GDataTable& table, int key, const Chaine& from, const Chaine& to, int width) {
  if (to.IsEmpty()) return;
  const std::vector<char> low = ExportsTablesValue(from, width), high = ExportsTablesValue(to, width);
  table.SetKeyRange(key, low.data(), width, high.data(), width);
}

// `text` into the criteria field of `width` bytes at `at` (zero-ended).
void ExportsTablesCopy(uint8_t* at, const Chaine& text, int width) {
  std::memset(at, 0, static_cast<size_t>(width));
  std::memcpy(at, text.GetString(), static_cast<size_t>(std::min(text.GetLength(), width - 1)));
}

template <class Page>
void ExportsTablesCondition(GDataTable& table, const Page& page) {
  if (const auto condition = page.GetCondition()) table.SetCondition(condition.get());
}

}  // namespace

std::unique_ptr<ExportTableSelection> ExportTableSelection::Clients(const COptionClient& page) {
  auto selection = std::make_unique<ExportTableSelection>();
  auto clients = std::make_unique<CClient>();
  clients->SetReadLinks(true);
  clients->AddLink(kExportsTablesLienClient);
  selection->m_client = page.GetFilter();
  using R = COptionClient;
  auto bound = [&](R::Range range, bool to) { return page.HasRange(range) ? page.GetBound(range, to) : Chaine(); };
  ExportsTablesRange(*clients, dict::Client::Key0.number, bound(R::rangeCode, false), bound(R::rangeCode, true),
                     dict::Client::Key0.length);
  const struct {
    R::Range range;
    int key, width;
  } others[] = {{R::rangeName, dict::Client::Key1.number, dict::Client::Key1.length},
                {R::rangePostCode, dict::Client::Key2.number, dict::Client::Key2.length},
                {R::rangeRep, dict::Client::Key3.number, dict::Client::Key3.length},
                {R::rangeFamily, dict::Client::Key4.number, dict::Client::Key4.length}};
  for (const auto& o : others) {
    const Chaine from = bound(o.range, false);
    if (!from.IsEmpty()) ExportsTablesRange(*clients, o.key, from, bound(o.range, true), o.width);
  }
  ExportsTablesCondition(*clients, page);
  clients->SetFiltre(&selection->m_client);
  selection->m_table = std::move(clients);
  return selection;
}

std::unique_ptr<ExportTableSelection> ExportTableSelection::Fournisseurs(const COptionFournisseur& page) {
  auto selection = std::make_unique<ExportTableSelection>();
  auto fournisseurs = std::make_unique<CFourn>();
  fournisseurs->SetReadLinks(true);
  selection->m_fournisseur = page.GetFilter();
  using R = COptionFournisseur;
  auto bound = [&](R::Range range, bool to) { return page.HasRange(range) ? page.GetBound(range, to) : Chaine(); };
  ExportsTablesRange(*fournisseurs, dict::Fourn::Key0.number, bound(R::rangeCode, false), bound(R::rangeCode, true),
                     dict::Fourn::Key0.length);
  // The post code has no key of its own: the criteria alone keep to it.
  const struct {
    R::Range range;
    int key, width;
  } others[] = {{R::rangeName, dict::Fourn::Key1.number, dict::Fourn::Key1.length},
                {R::rangeFamily, dict::Fourn::Key3.number, dict::Fourn::Key3.length}};
  for (const auto& o : others) {
    const Chaine from = bound(o.range, false);
    if (!from.IsEmpty()) ExportsTablesRange(*fournisseurs, o.key, from, bound(o.range, true), o.width);
  }
  ExportsTablesCondition(*fournisseurs, page);
  fournisseurs->SetFiltre(&selection->m_fournisseur);
  selection->m_table = std::move(fournisseurs);
  return selection;
}

std::unique_ptr<ExportTableSelection> ExportTableSelection::Articles(const COptionArticle& page) {
  auto selection = std::make_unique<ExportTableSelection>();
  auto articles = std::make_unique<CArticle>();
  articles->SetReadLinks(true);
  ReadArticleSelection(&page, nullptr, selection->m_article);
  const CArticle::Selection& a = selection->m_article;
  ExportsTablesRange(*articles, dict::Article::Key0.number, a.codeDe, a.codeA, dict::Article::Key0.length);
  if (!a.designationDe.IsEmpty())
    ExportsTablesRange(*articles, dict::Article::Key1.number, a.designationDe, a.designationA,
                       dict::Article::Key1.length);
  if (!a.familleDe.IsEmpty())
    ExportsTablesRange(*articles, dict::Article::Key2.number, a.familleDe, a.familleA, dict::Article::Key2.length);
  ExportsTablesCondition(*articles, page);
  articles->SetSelection(&selection->m_article);
  selection->m_table = std::move(articles);
  return selection;
}

std::unique_ptr<ExportTableSelection> ExportTableSelection::Familles(const COptionRanges& page) {
  auto selection = std::make_unique<ExportTableSelection>();
  auto familles = std::make_unique<CFamille>();
  familles->SetReadLinks(true);
  uint8_t* c = selection->m_famille.data();
  // Range 0 the codes, range 1 the labels.
  const Chaine codeDe = COptionRanges::GetBound(page.GetFrom(0)), codeA = COptionRanges::GetBound(page.GetTo(0));
  const Chaine libDe = page.GetRangeCount() > 1 ? COptionRanges::GetBound(page.GetFrom(1)) : Chaine();
  const Chaine libA = page.GetRangeCount() > 1 ? COptionRanges::GetBound(page.GetTo(1)) : Chaine();
  ExportsTablesCopy(c + CFamille::kSelCodeDe, codeDe, CFamille::kCodeSize);
  ExportsTablesCopy(c + CFamille::kSelCodeA, codeA, CFamille::kCodeSize);
  ExportsTablesCopy(c + CFamille::kSelLibelleDe, libDe, CFamille::kLibelleSize);
  ExportsTablesCopy(c + CFamille::kSelLibelleA, libA, CFamille::kLibelleSize);
  if (!codeDe.IsEmpty())
    ExportsTablesRange(*familles, dict::Famille::Key0.number, codeDe, codeA, dict::Famille::Key0.length);
  if (!libDe.IsEmpty())
    ExportsTablesRange(*familles, dict::Famille::Key1.number, libDe, libA, dict::Famille::Key1.length);
  ExportsTablesCondition(*familles, page);
  familles->SetSelection(c);
  selection->m_table = std::move(familles);
  return selection;
}

std::unique_ptr<ExportTableSelection> ExportTableSelection::ArticlesGeneriques(const COptionArticleMaster& page) {
  auto selection = std::make_unique<ExportTableSelection>();
  auto generiques = std::make_unique<CArtMaster>();
  generiques->SetReadLinks(true);
  uint8_t* c = selection->m_artMaster.data();
  using R = COptionArticleMaster;
  ExportsTablesCopy(c + CArtMaster::kSelCodeDe, page.GetBound(R::rangeCode, false), CArtMaster::kCodeSize);
  ExportsTablesCopy(c + CArtMaster::kSelCodeA, page.GetBound(R::rangeCode, true), CArtMaster::kCodeSize);
  ExportsTablesCopy(c + CArtMaster::kSelDesignationDe, page.GetBound(R::rangeLabel, false),
                    CArtMaster::kDesignationSize);
  ExportsTablesCopy(c + CArtMaster::kSelDesignationA, page.GetBound(R::rangeLabel, true),
                    CArtMaster::kDesignationSize);
  ExportsTablesCondition(*generiques, page);
  generiques->SetSelection(c);
  selection->m_table = std::move(generiques);
  return selection;
}

void ExportTableSelection::SetGammeRange(GDataTable& table, const Chaine& from, const Chaine& to) {
  const DKey* key = table.GetKeyDesc(0);
  const int width = key ? key->GetLength() : 0;
  if (width <= 0) return;
  const std::vector<char> low = ExportsTablesValue(from, width);
  // A minimum alone would keep only the codes beginning with it: an open
  // upper end takes every code from the minimum on.
  const std::vector<char> high = to.IsEmpty() ? std::vector<char>(static_cast<size_t>(width), '\xFF')
                                              : ExportsTablesValue(to, width);
  if (from.IsEmpty() && to.IsEmpty())
    table.SetKeyRange(0, nullptr, 0, nullptr, 0);
  else
    table.SetKeyRange(0, low.data(), width, high.data(), width);
}

Chaine ExportWizardClient::GetDestination() const {
  Chaine destination = ExportWizard::GetDestination();
  if (destination.GetLength() >= 5 && destination.Left(5).CompareNoCase("File#") == 0)
    destination = destination.Mid(5, destination.GetLength() - 5);
  return destination;
}

Chaine ExportClientEventText(bool loginActive, const Chaine& user, const Chaine& destination) {
  Chaine text;
  if (loginActive && !user.IsEmpty()) text = user + "\r\n";
  return text + destination;
}
