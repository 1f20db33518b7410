#include "reports/stock/SPrintDispoStock.h"

#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CStatArt.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/Famille.h"
#include "dict/Ligne.h"
#include "dict/StatArt.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/RunStructure.h"

namespace {

namespace A = dict::Article;
namespace L = dict::Ligne;

Chaine CodeDispo(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

// Reads the record of `code` on key 0 into the table's buffer; cleared
// when the code is empty or not found.
void LireDispo(EDataTable& table, const Chaine& code, int width) {
  std::vector<char> key(static_cast<size_t>(width), 0);
  std::memcpy(key.data(), code.GetString(), static_cast<size_t>(std::min(code.GetLength(), width - 1)));
  if (code.IsEmpty() || table.GetEqual(0, key.data(), width) < 0) table.InitBuffer();
}

// The options block as the structure "Dispo" of the run.
bool DeclarerDispo(CRunStructure& structure) {
  if (!structure.Create("Dispo", sizeof(DispoStockOptions))) return false;
  const int article = offsetof(DispoStockOptions, article);
  structure.AddField("DateLivraison", 4, offsetof(DispoStockOptions, dateLivraison), 4);
  structure.AddField("CodeDe", 7, article + offsetof(SCritereArticle, codeDe), 17);
  structure.AddField("CodeA", 7, article + offsetof(SCritereArticle, codeA), 17);
  structure.AddField("FamilleDe", 7, article + offsetof(SCritereArticle, familleDe), 9);
  structure.AddField("FamilleA", 7, article + offsetof(SCritereArticle, familleA), 9);
  structure.AddField("DepotDe", 7, offsetof(DispoStockOptions, depotDe), 5);
  structure.AddField("DepotA", 7, offsetof(DispoStockOptions, depotA), 5);
  structure.AddField("Disponible", 2, offsetof(DispoStockOptions, disponible), 8);
  structure.AddField("Reserve", 2, offsetof(DispoStockOptions, reserve), 8);
  structure.AddField("AVenir", 2, offsetof(DispoStockOptions, aVenir), 8);
  structure.AddField("Commande", 2, offsetof(DispoStockOptions, commande), 8);
  return true;
}

}  // namespace

SPrintDispoStock::SPrintDispoStock() {
  m_tableId = A::kTableId;
  m_options.article.nature = -1;
}

int SPrintDispoStock::Callback(SReport* handle) {
  return static_cast<SPrintDispoStock*>(handle->pProvider)->Play(handle);
}

int SPrintDispoStock::Play(SReport* handle) {
  TReportTralon report(handle);
  CArticle articles;
  CLigne lignes;
  CPiece pieces;
  CStatArt statistiques, sommeGenerique, sommeDepot;
  EDataTable familles(dict::Famille::kTableId, nullptr), generiques(dict::ArtMaster::kTableId, nullptr);
  EDataTable depots(dict::Depot::kTableId, nullptr);
  DispoStockOptions& o = m_options;

  // The depots walked: those of the bounds, each its block; else all
  // together once.
  const Chaine depotDe = Chaine(o.depotDe, sizeof o.depotDe, true), depotA = Chaine(o.depotA, sizeof o.depotA, true);
  const bool parDepot = !depotDe.IsEmpty() || !depotA.IsEmpty();
  std::vector<Chaine> codes;
  if (parDepot) {
    char de[dict::Depot::Code.width] = {}, a[dict::Depot::Code.width];
    std::memset(a, 0xFF, sizeof a);
    std::memcpy(de, o.depotDe, sizeof o.depotDe);
    if (!depotA.IsEmpty()) {
      std::memset(a, 0, sizeof a);
      std::memcpy(a, o.depotA, sizeof o.depotA);
    }
    depots.SetKeyRange(0, de, sizeof de, a, sizeof a);
    for (long pos = depots.GetFirst(0); pos >= 0; pos = depots.GetNext())
      codes.push_back(CodeDispo(static_cast<const uint8_t*>(depots.GetBuffer()), dict::Depot::Code));
    depots.SetKeyRange(0, nullptr, 0, nullptr, 0);
  } else if (depots.GetFirst(0) >= 0) {
    codes.emplace_back();
  }
  if (codes.empty()) return 0;

  CRunStructure structure;
  if (DeclarerDispo(structure)) AddRubricToReport("Dispo", &o, GetEngineParams());
  AddInfosRubrics();
  // What sections show of the statistics: an article's, a generic
  // article's or a depot's sum.
  std::vector<uint8_t> stats(dict::StatArt::kSize, 0);
  auto enregistrer = [&](EDataTable& table) {
    if (table.GetRubric())
      AddRubricToReport(table.GetRubric()->GetName(), table.GetBuffer(), GetEngineParams());
  };
  for (EDataTable* table : {static_cast<EDataTable*>(&articles), &familles, static_cast<EDataTable*>(&lignes),
                            static_cast<EDataTable*>(&pieces), &generiques, &depots})
    enregistrer(*table);
  if (statistiques.GetRubric())
    AddRubricToReport(statistiques.GetRubric()->GetName(), stats.data(), GetEngineParams());
  auto montrer = [&](const CStatArt& table) {
    std::memcpy(stats.data(), table.GetBuffer(), std::min<size_t>(stats.size(), table.GetSizeBuffer()));
  };

  // Twelve whole months up to the planned date's.
  const EDate prevue = GetDateLivraison();
  EDate debut(prevue.GetYear(), prevue.GetMonth(), 1);
  debut.SetNbMonths(-11);
  const EDate fin(prevue.GetYear(), prevue.GetMonth(), prevue.GetLastDayOfMonth());
  const bool parGenerique = m_sortFieldId == static_cast<int>(A::CodeArt.id) ||
                            m_sortFieldId == static_cast<int>(A::CodeArtMaster.id);

  const CArticle::Selection selection = etatstock::SelectionOf(o.article);
  articles.SetSelection(&selection);
  articles.SetCondition(m_articleCondition.get());
  ApplyRangeTo(articles);

  bool imprime = false;
  for (const Chaine& depot : codes) {
    if (parDepot) LireDispo(depots, depot, dict::Depot::Code.width);
    bool depotImprime = false;
    double totaux[4] = {};  // available, reserved, incoming, ordered
    statistiques.InitBuffer();
    sommeGenerique.InitBuffer();
    sommeDepot.InitBuffer();
    Chaine generique;
    auto enTete = [&] {
      if (!parDepot || depotImprime) return 1;
      if (!report.EnsureStarted()) return 0;
      if (imprime) report.StartPage();
      depotImprime = imprime = true;
      return report.StartAndPlay(sectionDepot);
    };
    auto finGenerique = [&] {
      if (generique.IsEmpty()) return 1;
      LireDispo(generiques, generique, dict::ArtMaster::CodeArtMaster.width);
      montrer(sommeGenerique);
      depotImprime = imprime = true;
      return report.StartAndPlay(sectionGenerique);
    };
    for (long pos = articles.GetFirst(); pos >= 0; pos = articles.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(articles.GetBuffer());
      if (parGenerique) {
        const Chaine code = CodeDispo(r, A::CodeArtMaster);
        if (code != generique) {
          if (!enTete() || !finGenerique()) return 1;
          sommeGenerique.InitBuffer();
          generique = code;
        }
      }
      if (articles.IsHorsStock(true)) continue;
      if (!enTete()) return 1;
      const bool calcule = parDepot ? statistiques.CalcStats(r, depot, debut, fin)
                                    : statistiques.CalcStatsAllDepots(r, debut, fin);
      if (!calcule) statistiques.InitBuffer();
      const double stock =
          RecordGet<double>(static_cast<const uint8_t*>(statistiques.GetBuffer()), dict::StatArt::QteStock.offset);
      LireDispo(familles, CodeDispo(r, A::CodeFam), A::CodeFam.width);
      o.disponible = stock;
      o.reserve = o.aVenir = o.commande = 0;
      montrer(statistiques);
      if (!report.StartAndPlay(sectionArticle)) return 1;
      imprime = depotImprime = true;
      sommeGenerique.AjouterStats(static_cast<uint8_t*>(statistiques.GetBuffer()));
      sommeDepot.AjouterStats(static_cast<uint8_t*>(statistiques.GetBuffer()));

      // The open order lines due by the planned date.
      double reserve = 0, aVenir = 0, commande = 0;
      std::vector<uint8_t> derniere;
      char cle[L::CodeArticle.width] = {};
      std::memcpy(cle, r + A::CodeArt.offset, sizeof cle - 1);
      lignes.SetKeyRange(8, cle, sizeof cle, nullptr, 0);
      for (long l = lignes.GetFirst(8); l >= 0; l = lignes.GetNext()) {
        auto* ligne = static_cast<uint8_t*>(lignes.GetBuffer());
        const uint8_t type = ligne[L::TypePiece.offset];
        if (type != TypePiece::kCommandeClient && type != TypePiece::kCommandeFournisseur) continue;
        if (ligne[L::AvecComposants.offset] || RecordGet<double>(ligne, L::QteRestante.offset) == 0) continue;
        // The line's date: its delivery date, else its document's.
        const EDate livraison = RecordGet<EDate>(ligne, L::DateLivraison.offset);
        const EDate date = livraison.IsValid() ? livraison : RecordGet<EDate>(ligne, L::DatePiece.offset);
        if (date > prevue) continue;
        if (parDepot && CodeDispo(ligne, L::CodeDepot) != depot) continue;
        const Chaine prefixe = CodeDispo(ligne, L::Prefixe);
        const long document = pieces.GetPiece(type, prefixe.GetString(), RecordGet<int32_t>(ligne, L::NumPiece.offset));
        const auto* piece = static_cast<const uint8_t*>(pieces.GetBuffer());
        if (document < 0 || piece[CPiece::kCloture]) continue;
        if (derniere.empty() && !report.StartAndPlay(sectionLignes)) return 1;
        if (ligne[L::TypeLigne.offset] == CLigne::kLigneArticle) CalcLigneDocument(lignes, piece, false);
        ligne = static_cast<uint8_t*>(lignes.GetBuffer());
        const double reste = RecordGet<double>(ligne, L::QteRestante.offset);
        if (type == TypePiece::kCommandeClient) {
          o.disponible -= reste;
          o.reserve = reste;
          o.commande = RecordGet<double>(ligne, L::Quantite.offset);
          o.aVenir = 0;
          reserve += reste;
          commande += o.commande;
        } else {
          o.disponible += reste;
          o.aVenir = reste;
          o.reserve = o.commande = 0;
          aVenir += reste;
        }
        if (!report.StartAndPlay(type == TypePiece::kCommandeClient ? sectionClient : sectionFournisseur)) return 1;
        derniere.assign(ligne, ligne + lignes.GetSizeBuffer());
      }
      lignes.SetKeyRange(8, nullptr, 0, nullptr, 0);
      if (!derniere.empty()) {
        // The totals of the article, the last line's date with them.
        std::memcpy(lignes.GetBuffer(), derniere.data(), derniere.size());
        o.reserve = reserve;
        o.aVenir = aVenir;
        o.commande = commande;
        if (!report.StartAndPlay(sectionTotalArticle)) return 1;
      }
      totaux[0] += o.disponible;
      totaux[1] += reserve;
      totaux[2] += aVenir;
      totaux[3] += commande;
    }
    if (parGenerique && !finGenerique()) return 1;
    if (parDepot && depotImprime) {
      LireDispo(depots, depot, dict::Depot::Code.width);
      o.disponible = totaux[0];
      o.reserve = totaux[1];
      o.aVenir = totaux[2];
      o.commande = totaux[3];
      montrer(sommeDepot);
      if (!report.StartAndPlay(sectionTotalDepot)) return 1;
    }
  }
  if (!imprime) return 0;
  return report.End() ? 0 : 1;
}
