// The price grids list: each grid, then its prices by article (grouped by
// the article's family when asked), then its prices by family.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/CGTArtFam.h"
#include "business/catalogue/CGrilleTarifs.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "dict/GTArtFam.h"
#include "dict/GrilleTarifs.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/lists/ListReport.h"

namespace {

// The criteria record: codes (byte by byte) and labels (without case),
// then the box "Famille article puis par code article".
enum { kGtCodeWidth = 7, kGtLabelWidth = 33, kGtByFamily = 80, kGtCriteriaSize = 81 };

Chaine GtText(const uint8_t* at, int width) {
  return Chaine(std::string(reinterpret_cast<const char*>(at), strnlen(reinterpret_cast<const char*>(at), width)).c_str());
}

// The sections of one grid after its section 0; 0 when a play failed.
class GtGridPlayer {
 public:
  explicit GtGridPlayer(bool byFamily) : m_byFamily(byFamily) {}
  CGTArtFam& Prices() { return m_prices; }
  CFamille& Family() { return m_family; }

  int Play(TReportTralon& report, const uint8_t* grid) {
    const Chaine code = GtText(grid + dict::GrilleTarifs::CodeGrille.offset, dict::GrilleTarifs::CodeGrille.width);
    bool first = false;
    int last = 1;
    // The article prices by the family code of their article, in byte
    // order; an article that no longer exists leaves its price out.
    std::map<std::string, std::vector<long>> groups;
    m_prices.SelectArticles(code);
    for (long position = m_prices.GetFirst(); position >= 0 && last; position = m_prices.GetNext()) {
      if (!m_byFamily) {
        if (!first) {
          first = true;
          last = report.Play(1);
        }
        if (last) last = report.Play(3);
        continue;
      }
      const auto* price = static_cast<const uint8_t*>(m_prices.GetBuffer());
      uint8_t article[dict::Article::Key0.length] = {};
      std::memcpy(article, price + dict::GTArtFam::Code.offset,
                  std::min<int>(dict::GTArtFam::Code.width, sizeof article));
      if (m_articles.GetEqual(dict::Article::Key0.number, article, sizeof article) < 0) continue;
      const auto* record = static_cast<const uint8_t*>(m_articles.GetBuffer());
      const Chaine family = GtText(record + dict::Article::CodeFam.offset, dict::Article::CodeFam.width);
      groups[std::string(family.GetString(), family.GetLength())].push_back(position);
    }
    for (const auto& [family, positions] : groups) {
      if (!last) break;
      uint8_t key[dict::Famille::Code.width] = {};
      std::memcpy(key, family.data(), std::min<size_t>(family.size(), sizeof key - 1));
      // A code without family record heads its group with an empty family.
      if (m_family.GetEqual(0, key, sizeof key) < 0) m_family.InitBuffer();
      if (first) last = report.Play(2);
      for (long position : positions) {
        if (!last) break;
        if (m_prices.RePos(position) < 0) continue;
        if (!first) {
          first = true;
          last = report.Play(1);
          if (last) last = report.Play(2);
        }
        if (last) last = report.Play(3);
      }
    }
    if (first && last) last = report.Play(4);
    bool any = false;
    m_prices.SelectFamilles(code);
    for (long position = m_prices.GetFirst(); position >= 0 && last; position = m_prices.GetNext()) {
      if (!any) {
        any = true;
        last = report.Play(5);
      }
      if (last) last = report.Play(6);
    }
    if (any && last) last = report.Play(7);
    return last;
  }

 private:
  bool m_byFamily;
  CGTArtFam m_prices;
  CFamille m_family;
  CArticle m_articles;
};

int PrintGrillesTarifsCallback(SReport* handle) {
  auto* provider = static_cast<SPrintList*>(handle->pProvider);
  GtGridPlayer grids(provider->CriteriaData()[kGtByFamily] != 0);
  TableListHooks hooks;
  hooks.registerMore = [&] {
    for (EDataTable* table : {static_cast<EDataTable*>(&grids.Prices()), static_cast<EDataTable*>(&grids.Family())})
      if (table->GetRubric())
        AddRubricToReport(table->GetRubric()->GetName(), table->GetBuffer(), provider->GetEngineParams());
  };
  hooks.afterRecord = [&](TReportTralon& report, int) {
    return grids.Play(report, static_cast<const uint8_t*>(provider->Table().GetBuffer()));
  };
  return PlayTableList(handle, provider->Table(), provider->CriteriaData(), kGtCriteriaSize, hooks) ? 0 : 1;
}

ListReportDesc MakePriceGridsList() {
  ListReportDesc s{dict::GrilleTarifs::kTableId, 20290, "GrillesTarifs", "Liste des Grilles de Tarifs", true,
                   COptionFicheGrillesTarifs::IDD, [] { return static_cast<CPrintDefaultPage*>(new COptionPrintGrillesTarifs); },
                   dict::GrilleTarifs::CodeGrille, dict::GrilleTarifs::Libelle, kGtCodeWidth, kGtLabelWidth, true,
                   false, false, nullptr, &MakeListTable<CGrilleTarifs>};
  s.criteriaSize = kGtCriteriaSize;
  s.makeGeneralPage = [](SPrintList& p) -> CPrintDefaultPage* {
    auto* page = new COptionFicheGrillesTarifs;
    page->m_byFamily = p.Criteria().data() + kGtByFamily;
    return page;
  };
  s.callback = &PrintGrillesTarifsCallback;
  return s;
}
const ListReportDesc kPriceGrids = MakePriceGridsList();

}  // namespace

const ListReportDesc& PriceGridsList() { return kPriceGrids; }
int PriceGridsByFamilyOffset() { return kGtByFamily; }
