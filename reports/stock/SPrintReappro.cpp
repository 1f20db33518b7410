#include "reports/stock/SPrintReappro.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CArticleQteReappro.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CStatArt.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/ArtFourn.h"
#include "dict/Article.h"
#include "dict/Collection.h"
#include "dict/Depot.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "dict/Localisation.h"
#include "dict/StatArt.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/tervil/CCondition.h"

namespace {

namespace A = dict::Article;

// The text of a code field of a record.
Chaine CodeReappro(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

// Reads the record of `code` (a key 0 of `width` bytes, the record's first
// field) into the table's buffer, unless the buffer holds it already; the
// buffer cleared when the code is empty or not found.
bool LireCodeReappro(EDataTable& table, const Chaine& code, int width) {
  std::vector<char> key(static_cast<size_t>(width), 0);
  std::memcpy(key.data(), code.GetString(), static_cast<size_t>(std::min(code.GetLength(), width - 1)));
  if (code.IsEmpty()) {
    table.InitBuffer();
    return false;
  }
  if (table.GetBuffer() && std::memcmp(table.GetBuffer(), key.data(), key.size()) == 0) return true;
  if (table.GetEqual(0, key.data(), width) >= 0) return true;
  table.InitBuffer();
  return false;
}

// The same for the code of `field` in `record`.
bool LireReappro(EDataTable& table, const uint8_t* record, const DFieldLayout& field) {
  return LireCodeReappro(table, CodeReappro(record, field), field.width);
}

// A text within bounds ignoring case; an empty bound is open.
bool DansBornes(const Chaine& value, const Chaine& de, const Chaine& a) {
  return (de.IsEmpty() || value.CompareNoCase(de) >= 0) && (a.IsEmpty() || value.CompareNoCase(a) <= 0);
}

void Enregistrer(EDataTable& table, SPrintOption& provider) {
  if (table.GetRubric()) AddRubricToReport(table.GetRubric()->GetName(), table.GetBuffer(), provider.GetEngineParams());
}

}  // namespace

SPrintReappro::SPrintReappro() { m_tableId = A::kTableId; }

SPrintReappro::~SPrintReappro() = default;

CArticleQteReappro& SPrintReappro::Articles() {
  if (!m_table) m_table = std::make_unique<CArticleQteReappro>();
  return *m_table;
}

int SPrintReappro::Callback(SReport* handle) { return static_cast<SPrintReappro*>(handle->pProvider)->Play(handle); }

int SPrintReappro::Play(SReport* handle) {
  CArticleQteReappro& articles = Articles();
  TReportTralon report(handle);
  CArtFourn prix;
  CStatArt statistiques;
  CFourn fournisseurs;
  CArtReappro reappro;
  EDataTable familles(dict::Famille::kTableId, nullptr), localisations(dict::Localisation::kTableId, nullptr);
  EDataTable depots(dict::Depot::kTableId, nullptr), collections(dict::Collection::kTableId, nullptr);

  AddInfosRubrics();
  ApplyRangeTo(articles);
  articles.SetSelection(&m_articles);
  articles.bExclureSansGenerique = false;
  articles.SetCondition(m_articleCondition.get());
  fournisseurs.SetFiltre(m_testFournisseur ? &m_fournisseurs : nullptr);
  for (EDataTable* table : {static_cast<EDataTable*>(&articles), static_cast<EDataTable*>(&statistiques), &familles,
                            static_cast<EDataTable*>(&fournisseurs), &localisations, &depots})
    Enregistrer(*table, *this);

  // The breaks of the order: by family, main supplier or location.
  struct Rupture {
    const DFieldLayout* field;
    EDataTable* table;
    int section;
  };
  const Rupture ruptures[] = {{&A::CodeFam, &familles, sectionFamille},
                              {&A::CodeFourn, &fournisseurs, sectionFournisseur},
                              {&A::CodeClassement, &localisations, sectionLocalisation}};
  const Rupture* rupture = nullptr;
  for (const Rupture& r : ruptures)
    if (m_sortFieldId == static_cast<int>(r.field->id)) rupture = &r;

  // The depots walked: those of the range, each a block; else the whole
  // dossier once.
  const bool parDepot = !m_depotDe.IsEmpty() || !m_depotA.IsEmpty();
  std::vector<Chaine> codes;
  if (parDepot) {
    char de[dict::Depot::Code.width] = {}, a[dict::Depot::Code.width] = {};
    std::strncpy(de, m_depotDe.GetString(), sizeof de - 1);
    std::strncpy(a, m_depotA.GetString(), sizeof a - 1);
    depots.SetKeyRange(0, de, sizeof de, a, sizeof a);
    for (long pos = depots.GetFirst(0); pos >= 0; pos = depots.GetNext())
      codes.push_back(CodeReappro(static_cast<const uint8_t*>(depots.GetBuffer()), dict::Depot::Code));
    depots.SetKeyRange(0, nullptr, 0, nullptr, 0);
  } else if (depots.GetFirst(0) >= 0) {
    codes.emplace_back();
  }

  const bool plusieursDepots = CDepot::IsMultiDepots();
  // What the period's sales take off the virtual stock in one depot (empty:
  // every depot).
  auto ventes = [&](const uint8_t* article, const Chaine& depot) {
    if (!m_periodeVentes) return 0.0;
    const bool calcule = plusieursDepots && depot.IsEmpty() ? statistiques.CalcStatsAllDepots(article, m_debut, m_fin)
                                                            : statistiques.CalcStats(article, depot, m_debut, m_fin);
    return calcule ? RecordGet<double>(static_cast<const uint8_t*>(statistiques.GetBuffer()),
                                       dict::StatArt::QteVentes3.offset)
                   : 0.0;
  };
  // The multiple of a depot: the main supplier's, or under the article's
  // flag the depot's own.
  auto multiple = [&](const uint8_t* article, float fournisseur, const Chaine& depot) {
    if (plusieursDepots && article[A::MultipleDepot.offset])
      return static_cast<double>(reappro.GetMultipleReappro(CodeReappro(article, A::CodeArt), depot));
    return static_cast<double>(fournisseur);
  };
  auto quantite = [&](const Chaine& depot) {
    const auto* r = static_cast<const uint8_t*>(articles.GetBuffer());
    // The main supplier's record gives the multiple; without one, none.
    float multipleFournisseur = 0;
    char cle[dict::ArtFourn::CodeArticle.width + dict::ArtFourn::CodeFournisseur.width] = {};
    std::memcpy(cle, r + A::CodeArt.offset, dict::ArtFourn::CodeArticle.width - 1);
    std::memcpy(cle + dict::ArtFourn::CodeArticle.width, r + A::CodeFourn.offset, dict::ArtFourn::CodeFournisseur.width - 1);
    if (r[A::CodeFourn.offset] && prix.GetEqual(0, cle, sizeof cle) >= 0)
      multipleFournisseur = RecordGet<float>(static_cast<const uint8_t*>(prix.GetBuffer()), CArtFourn::kMultipleReappro);
    if (parDepot) return articles.CalcQteACommanderDepot(m_mode, multiple(r, multipleFournisseur, depot), depot, ventes(r, depot));
    if (!plusieursDepots)
      return articles.CalcQteACommanderDepot(m_mode, multipleFournisseur, CArticle::GetDepotPoste(), ventes(r, Chaine()));
    // Each depot with its own figures and open orders, added up.
    double total = 0;
    for (int i = 1; i < CDepot::GetNbCache(); ++i) {
      const Chaine code(reinterpret_cast<const char*>(CDepot::GetCacheEntry(i) + CDepot::kCacheCode), CDepot::kCodeSize,
                        true);
      total += articles.CalcQteACommanderDepot(m_mode, multiple(r, multipleFournisseur, code), code, ventes(r, code));
    }
    RecordPut<double>(static_cast<uint8_t*>(articles.GetBuffer()), CArticle::kQteACommander, total);
    return total;
  };
  // The supplier and collection tests of an article to order.
  auto retenu = [&](const uint8_t* r) {
    if (m_testFournisseur) {
      prix.SetRangeArticle(CodeReappro(r, A::CodeArt));
      const bool premier = prix.GetFirst(0) >= 0;
      prix.SetKeyRange(0, nullptr, 0, nullptr, 0);
      if (!premier || !LireReappro(fournisseurs, static_cast<const uint8_t*>(prix.GetBuffer()),
                                   dict::ArtFourn::CodeFournisseur) ||
          !fournisseurs.IsInFilter() || (m_supplierCondition && !m_supplierCondition->Evaluate(fournisseurs.GetBuffer())))
        return false;
    }
    if (m_testCollection && !(m_collectionDe.IsEmpty() && m_collectionA.IsEmpty() && m_collectionLibelleDe.IsEmpty() &&
                              m_collectionLibelleA.IsEmpty())) {
      if (!LireReappro(collections, r, A::CodeCollection)) return false;
      const auto* c = static_cast<const uint8_t*>(collections.GetBuffer());
      if (!DansBornes(CodeReappro(c, dict::Collection::Code), m_collectionDe, m_collectionA) ||
          !DansBornes(CodeReappro(c, dict::Collection::Libelle), m_collectionLibelleDe, m_collectionLibelleA))
        return false;
    }
    return true;
  };

  bool imprime = false;
  int blocs = 0;
  for (const Chaine& depot : codes) {
    bool depotImprime = false, groupeImprime = false;
    std::string groupe;
    auto enTeteDepot = [&] { LireCodeReappro(depots, depot, dict::Depot::Code.width); };
    // The break of the group just closed, its record read again.
    auto finGroupe = [&] {
      if (!rupture || !groupeImprime) return 1;
      LireCodeReappro(*rupture->table, Chaine(groupe.data(), static_cast<int>(groupe.size()), true),
                      rupture->field->width);
      groupeImprime = false;
      return report.StartAndPlay(rupture->section);
    };
    for (long pos = articles.GetFirst(); pos >= 0; pos = articles.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(articles.GetBuffer());
      if (articles.IsHorsStock(true)) continue;
      const int16_t statut = RecordGet<int16_t>(r, A::Statut.offset);
      if ((statut == CArticle::statutNonFacturable && !m_nonFacturables) ||
          (statut == CArticle::statutSommeil && !m_sommeil))
        continue;
      if (quantite(depot) == 0) continue;
      r = static_cast<const uint8_t*>(articles.GetBuffer());
      if (!retenu(r)) continue;
      if (!depotImprime && parDepot) {
        if (!report.EnsureStarted()) return 1;
        if (blocs > 0) report.StartPage();
        enTeteDepot();
        if (!report.StartAndPlay(sectionDepot)) return 1;
      }
      if (rupture) {
        const std::string cle(reinterpret_cast<const char*>(r + rupture->field->offset),
                              static_cast<size_t>(rupture->field->width));
        if (cle != groupe) {
          if (!finGroupe()) return 1;
          groupe = cle;
        }
      }
      // The article's own family, main supplier and location for its line.
      LireReappro(familles, r, A::CodeFam);
      LireReappro(fournisseurs, r, A::CodeFourn);
      LireReappro(localisations, r, A::CodeClassement);
      if (!report.StartAndPlay(sectionArticle)) return 1;
      imprime = depotImprime = groupeImprime = true;
    }
    if (!finGroupe()) return 1;
    if (parDepot && depotImprime) {
      enTeteDepot();
      if (!report.StartAndPlay(sectionFinDepot)) return 1;
    }
    if (depotImprime) ++blocs;
  }
  if (imprime && !report.StartAndPlay(sectionFin)) return 1;
  if (!report.EnsureStarted()) return 1;
  return report.End() ? 0 : 1;
}
