// The inventory steps of a stock document's save: the merge of duplicate
// counts, the reset of the counted articles' figures, the deletion of
// earlier stock documents, the replay of the month's later movements, and
// the per-article records of a rotating inventory. They run inside the
// save's transaction: any failure leaves the dossier as it was.
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/StringText.h"
#include "business/catalogue/ArticleStockTables.h"
#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CStatArt.h"
#include "business/catalogue/CStatGroupe.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/RejeuStock.h"
#include "business/documents/TypePiece.h"
#include "data/CLockDossier.h"
#include "management/stock/CStockDoc.h"
#include "ui/controls/CProgressDlg.h"

namespace {

Chaine TexteInventaireStock(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset), taille, true);
}

Chaine ArticleLigneInventaire(const uint8_t* l) {
  return TexteInventaireStock(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
}
Chaine DepotLigneInventaire(const uint8_t* l) {
  return TexteInventaireStock(l, CLigne::kCodeDepot, CLigne::kTailleCodeDepot);
}

// The lines of a document in the line table, their positions in key 0
// order.
std::vector<long> PositionsLignesInventaire(CLigne& lignes) {
  std::vector<long> positions;
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) positions.push_back(p);
  return positions;
}

constexpr int kClePieceDate = 1;  // document type, date

}  // namespace

bool CStockDoc::IsTournant() const { return Entete()[dict::Piece::Tournant.offset] != 0; }

bool CStockDoc::IsTousDepots() const { return CDepot::IsMultiDepots() && !Entete()[CPiece::kCodeDepot]; }

int64_t CStockDoc::GetIdInventaire() const {
  const uint8_t* e = Entete();
  return CDepot::MakeIdInventaire(reinterpret_cast<const char*>(e + CPiece::kPrefixePiece),
                                  RecordGet<int32_t>(e, CPiece::kNumeroPiece));
}

void CStockDoc::Progresser(const Chaine& action, const Chaine& detail) {
  if (!m_progres) return;
  if (!action.IsEmpty()) m_progres->SetActionText(action);
  m_progres->SetDetailText(detail);
  m_progresMontre = std::chrono::steady_clock::now();
}

bool CStockDoc::ProgresDu() {
  return m_progres && std::chrono::steady_clock::now() - m_progresMontre >= std::chrono::milliseconds(40);
}

bool CStockDoc::FusionnerLignesInventaire() {
  CLigne& travail = *m_copie->GetLignes();
  m_copie->SetKeyRangeLignes();
  // The first line of each (article, depot) in key order takes the counts
  // of the others, which go.
  std::map<std::pair<std::string, std::string>, std::vector<long>> paires;
  for (long p = travail.GetFirst(CLigne::kCleLigne); p >= 0; p = travail.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(travail.GetBuffer());
    if (l[CLigne::kTypeLigne] != CLigne::kLigneArticle || !l[CLigne::kCodeArticle]) continue;
    paires[{ArticleLigneInventaire(l).GetString(), DepotLigneInventaire(l).GetString()}].push_back(p);
  }
  for (const auto& [paire, positions] : paires) {
    if (positions.size() < 2) continue;
    double quantite = 0, ecart = 0;
    for (size_t i = 1; i < positions.size(); ++i) {
      if (travail.RePos(positions[i]) < 0) return false;
      const auto* l = static_cast<const uint8_t*>(travail.GetBuffer());
      quantite += RecordGet<double>(l, CLigne::kQuantite);
      ecart += RecordGet<double>(l, CLigne::kEcartInventaire);
      if (!travail.GDataTable::DeleteOne(positions[i])) return false;
    }
    if (travail.RePos(positions[0]) < 0) return false;
    auto* l = static_cast<uint8_t*>(travail.GetBuffer());
    if (ProgresDu())
      Progresser(Chaine(), ArticleLigneInventaire(l) + " " +
                               TexteInventaireStock(l, CLigne::kDesignation, CLigne::kTailleDesignation));
    RecordPut<double>(l, CLigne::kQuantite, RecordGet<double>(l, CLigne::kQuantite) + quantite);
    RecordPut<double>(l, CLigne::kEcartInventaire, RecordGet<double>(l, CLigne::kEcartInventaire) + ecart);
    if (travail.GDataTable::Update(positions[0]) < 0) return false;
  }
  return true;
}

bool CStockDoc::RazInventaire(ArticleStockTables& stock, LignesMouvementees& mouvementees) {
  m_erreurValidation.Empty();
  const uint8_t* e = Entete();
  const EDate date = RecordGet<EDate>(e, CPiece::kDatePiece);
  const bool tous = IsTousDepots();
  CLigne& travail = *m_copie->GetLignes();
  m_copie->SetKeyRangeLignes();
  CStatArt stats;
  CArticle articles;
  articles.SetReadLinks(false);
  const auto raz = [&](const uint8_t* ligne, long pos) {
    std::vector<uint8_t> a(static_cast<const uint8_t*>(articles.GetBuffer()),
                           static_cast<const uint8_t*>(articles.GetBuffer()) + articles.GetSizeBuffer());
    if (!(tous ? stats.RazAvantInventaireTousDepots(ligne, a.data(), date)
               : stats.RazAvantInventaire(ligne, a.data(), date)))
      return false;
    if (articles.RePos(pos) < 0) return false;
    std::memcpy(articles.GetBuffer(), a.data(), a.size());
    return articles.Update(pos) >= 0;
  };
  if (IsTournant()) {
    // Only the counted articles, in the depots they are counted in.
    CArtInventaire inventaires;
    std::set<std::pair<std::string, std::string>> faits;
    for (const long p : PositionsLignesInventaire(travail)) {
      if (travail.RePos(p) < 0) return false;
      const std::vector<uint8_t> l(static_cast<const uint8_t*>(travail.GetBuffer()),
                                   static_cast<const uint8_t*>(travail.GetBuffer()) + travail.GetSizeBuffer());
      const Chaine article = ArticleLigneInventaire(l.data()), depot = DepotLigneInventaire(l.data());
      if (article.IsEmpty() || !faits.insert({article.GetString(), tous ? "" : depot.GetString()}).second) continue;
      char cle[CArticle::kCodeArtSize] = {};
      std::strncpy(cle, article.GetString(), sizeof cle - 1);
      const long pos = articles.GetEqual(0, cle, sizeof cle);
      if (pos < 0) continue;
      if (ProgresDu()) Progresser(Chaine(), article);
      if (!raz(l.data(), pos)) return false;
      if (!(tous ? inventaires.EnregistrerTousDepots(article, GetIdInventaire(), date, true)
                 : inventaires.Enregistrer(article, depot, GetIdInventaire(), date, true)))
        return false;
    }
    return true;
  }
  // A full inventory: every article, then every generic article, in the
  // inventory's depot (that of its first line) or in every depot.
  std::vector<uint8_t> ligne(static_cast<size_t>(travail.GetSizeBuffer()), 0);
  if (travail.GetFirst(CLigne::kCleLigne) >= 0)
    std::memcpy(ligne.data(), travail.GetBuffer(), ligne.size());
  else
    std::memcpy(ligne.data() + CLigne::kCodeDepot, e + CPiece::kCodeDepot, CLigne::kTailleCodeDepot);
  Progresser(Texte(kTexteRaz), Chaine());
  // The working lines of each article, in key order. Their movements are
  // made with the article's reset, on the record just reset, unless the
  // earlier documents go first (their deletion comes between) or the
  // article is a variant (its generic article is reset after every
  // article, and takes the movements after that).
  std::unordered_map<std::string, std::vector<long>> lignesArticle;
  std::unordered_set<std::string> variantes;
  if (!m_supprimerAnterieurs)
    for (long p = travail.GetFirst(CLigne::kCleLigne); p >= 0; p = travail.GetNext()) {
      const auto* l = static_cast<const uint8_t*>(travail.GetBuffer());
      if (!l[CLigne::kCodeArticle]) continue;
      std::string code = ArticleLigneInventaire(l).GetString();
      if (l[LigneStock::kCodeArtMaster]) variantes.insert(code);
      lignesArticle[std::move(code)].push_back(p);
    }
  // The articles in key order, with what chooses their way: an article
  // with lines is read again by its movements, the others by their reset.
  struct ArticleARaz {
    long position;
    Chaine code;
    bool variante;
  };
  std::vector<ArticleARaz> aRaz;
  for (long p = articles.GetFirst(0); p >= 0; p = articles.GetNext()) {
    const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
    aRaz.push_back(
        {p, TexteInventaireStock(a, CArticle::kCodeArt, CArticle::kCodeArtSize), a[CArticle::kCodeArtMaster] != 0});
  }
  size_t nombre = 0;
  for (const auto& [code, lignes] : lignesArticle) nombre += lignes.size();
  mouvementees.octets.reserve(nombre * static_cast<size_t>(m_piece.GetLignes()->GetSizeBuffer()));
  mouvementees.descriptions.reserve(nombre);
  for (const ArticleARaz& article : aRaz) {
    if (ProgresDu()) Progresser(Chaine(), article.code);
    const auto lignes = lignesArticle.find(article.code.GetString());
    if (lignes != lignesArticle.end() && !article.variante && !variantes.count(lignes->first)) {
      if (!RazEtMouvements(ligne.data(), article.position, lignes->second, stock, mouvementees)) return false;
    } else if (articles.RePos(article.position) < 0 || !raz(ligne.data(), article.position)) {
      return false;
    }
  }
  CArtMaster generiques;
  CStatArtMaster statsGeneriques;
  std::vector<long> positions;
  for (long p = generiques.GetFirst(0); p >= 0; p = generiques.GetNext()) positions.push_back(p);
  for (const long p : positions) {
    if (generiques.RePos(p) < 0) return false;
    auto* g = static_cast<uint8_t*>(generiques.GetBuffer());
    std::vector<uint8_t> copie(g, g + generiques.GetSizeBuffer());
    if (!(tous ? statsGeneriques.RazAvantInventaireTousDepots(ligne.data(), copie.data(), date)
               : statsGeneriques.RazAvantInventaire(ligne.data(), copie.data(), date)))
      return false;
    if (generiques.RePos(p) < 0) return false;
    std::memcpy(generiques.GetBuffer(), copie.data(), copie.size());
    if (generiques.Update(p) < 0) return false;
  }
  return true;
}

bool CStockDoc::RazEtMouvements(const uint8_t* ligne, long pos, const std::vector<long>& lignes,
                                ArticleStockTables& stock, LignesMouvementees& mouvementees) {
  const uint8_t* e = Entete();
  const EDate date = RecordGet<EDate>(e, CPiece::kDatePiece);
  CLigne& travail = *m_copie->GetLignes();
  CLigne& stockees = *m_piece.GetLignes();
  const size_t taille = static_cast<size_t>(stockees.GetSizeBuffer());
  // The lines as they will be stored: the depots where one of them books
  // its count in the year the reset books at zero.
  std::vector<uint8_t> preparees;
  std::vector<std::string> descriptions;
  std::vector<Chaine> comptes;
  const int annee = CStatArt::AnneeLigne(ligne, false);
  for (const long p : lignes) {
    if (travail.RePos(p) < 0) return false;
    PreparerLigneStockee(static_cast<const uint8_t*>(travail.GetBuffer()));
    descriptions.push_back(travail.GetDescription());
    const auto* l = static_cast<const uint8_t*>(stockees.GetBuffer());
    preparees.insert(preparees.end(), l, l + taille);
    if (annee > 0 && CStatArt::AnneeLigne(l, false) == annee && !l[CLigne::kAvecComposants] &&
        m_piece.IsEcritureStock())
      comptes.push_back(DepotLigneInventaire(l));
  }
  CArticle& article = stock.articles;
  // A record another station holds refuses the reset, as its writing would,
  // before any movement waits for it.
  if (article.RePos(pos) < 0 || article.Lock(pos, false) < 0) return false;
  auto* a = static_cast<uint8_t*>(article.GetBuffer());
  std::vector<uint8_t> copie(a, a + article.GetSizeBuffer());
  // The statistics the lines book into: the record of the count's year
  // the reset clears is kept there for the count, written once by it.
  CStatArt& stats = article.GetStatArt();
  if (!(IsTousDepots() ? stats.RazAvantInventaireTousDepots(ligne, copie.data(), date, &comptes)
                       : stats.RazAvantInventaire(ligne, copie.data(), date, &comptes)))
    return false;
  std::memcpy(a, copie.data(), copie.size());
  // Each line moves the record just reset, held in the buffer.
  article.SetRetenu(true);
  for (size_t i = 0; i < lignes.size(); ++i) {
    stockees.SetEntete(static_cast<const uint8_t*>(m_piece.GetBuffer()));
    std::memcpy(stockees.GetBuffer(), preparees.data() + i * taille, taille);
    if (!m_piece.MajStockLigneAEcrire(stock, true, false)) {
      article.SetRetenu(false);
      stats.OublierRetenus();
      m_erreurValidation = m_piece.GetErreurStock().IsEmpty() ? Texte(kMsgLigneNonEcrite) : m_piece.GetErreurStock();
      return false;
    }
    mouvementees.debuts[lignes[i]] = mouvementees.descriptions.size();
    const auto* l = static_cast<const uint8_t*>(stockees.GetBuffer());
    mouvementees.octets.insert(mouvementees.octets.end(), l, l + taille);
    mouvementees.descriptions.push_back(descriptions[i]);
  }
  article.SetRetenu(false);
  return stats.EcrireRetenus() && article.Update(pos) >= 0;
}

bool CStockDoc::SupprimerMouvementsAnterieurs() {
  const uint8_t* e = Entete();
  const EDate date = RecordGet<EDate>(e, CPiece::kDatePiece);
  const Chaine depot = TexteInventaireStock(e, CPiece::kCodeDepot, CPiece::kTailleCodeDepot);
  const bool unDepot = CDepot::IsMultiDepots() && !depot.IsEmpty();
  Progresser(Texte(kTexteSuppression), Chaine());
  CPiece pieces;
  pieces.SetCascade(false);
  for (const uint8_t type : {TypePiece::kInventaire, TypePiece::kEntreeStock, TypePiece::kSortieStock,
                             TypePiece::kOrdreFabrication}) {
    uint8_t bas[1 + sizeof(EDate)] = {type}, haut[1 + sizeof(EDate)] = {type};
    RecordPut<EDate>(bas, 1, EDate(1, 1, 1));
    RecordPut<EDate>(haut, 1, date - 1);
    pieces.SetKeyRange(kClePieceDate, bas, sizeof bas, haut, sizeof haut);
    std::vector<long> positions;
    for (long p = pieces.GetFirst(kClePieceDate); p >= 0; p = pieces.GetNext()) positions.push_back(p);
    pieces.SetKeyRange(kClePieceDate, nullptr, 0, nullptr, 0);
    for (const long p : positions) {
      if (pieces.RePos(p) < 0) return false;
      auto* h = static_cast<uint8_t*>(pieces.GetBuffer());
      if (!(RecordGet<EDate>(h, CPiece::kDatePiece) < date)) continue;
      if (type == TypePiece::kInventaire) Progresser(Chaine(), pieces.GetTitrePiece(false));
      if (!unDepot) {
        if (!pieces.DeleteOne(p)) return false;
        continue;
      }
      // Only the lines of the inventory's depot, the header's totals
      // following; the document goes with its last line.
      pieces.SetKeyRangeLignes();
      CLigne& lignes = *pieces.GetLignes();
      bool reste = false;
      for (const long l : PositionsLignesInventaire(lignes)) {
        if (lignes.RePos(l) < 0) return false;
        if (DepotLigneInventaire(static_cast<const uint8_t*>(lignes.GetBuffer())) != depot) {
          reste = true;
          continue;
        }
        if (!lignes.GDataTable::DeleteOne(l)) return false;
      }
      if (pieces.RePos(p) < 0) return false;
      if (!reste) {
        if (!pieces.DeleteOne(p)) return false;
        continue;
      }
      pieces.RazCumuls();
      pieces.SetKeyRangeLignes();
      for (long l = lignes.GetFirst(CLigne::kCleLigne); l >= 0; l = lignes.GetNext()) pieces.AjouterLigneTotaux(&lignes);
      if (pieces.GDataTable::Update(p) < 0) return false;
    }
  }
  return true;
}

bool CStockDoc::RejouerMouvements(ArticleStockTables& stock) {
  const uint8_t* e = Entete();
  const EDate date = RecordGet<EDate>(e, CPiece::kDatePiece);
  const Chaine depot = TexteInventaireStock(e, CPiece::kCodeDepot, CPiece::kTailleCodeDepot);
  const bool unDepot = CDepot::IsMultiDepots() && !depot.IsEmpty();
  const EDate fin(date.GetYear(), date.GetMonth(), date.GetLastDayOfMonth());
  Progresser(Texte(kTexteRejeu), Chaine());
  // The articles a rotating inventory counted.
  std::set<std::string> comptes;
  if (IsTournant()) {
    CLigne& travail = *m_copie->GetLignes();
    m_copie->SetKeyRangeLignes();
    for (long p = travail.GetFirst(CLigne::kCleLigne); p >= 0; p = travail.GetNext())
      comptes.insert(ArticleLigneInventaire(static_cast<const uint8_t*>(travail.GetBuffer())).GetString());
  }
  RejeuStock rejeu;
  rejeu.garder = [&](const uint8_t* l) {
    if (IsTournant() && !comptes.count(ArticleLigneInventaire(l).GetString())) return false;
    return !(unDepot && DepotLigneInventaire(l) != depot);
  };
  rejeu.progres = [&](CPiece& pieces, const uint8_t* l) {
    if (ProgresDu()) Progresser(Chaine(), pieces.GetTitrePiece(false) + " " + ArticleLigneInventaire(l));
  };
  if (!RejouerMouvementsStock(stock, date, fin, rejeu)) {
    m_erreurValidation = rejeu.erreur;
    return false;
  }
  return EtapeValidation(4);
}

bool CStockDoc::EnregistrerArticlesTournants() {
  // The records follow the lines stored: this document's records go, and
  // each line counts its article in its depot again.
  const uint8_t* e = Entete();
  char prefixe[CPiece::kTaillePrefixe + 1] = {};
  std::memcpy(prefixe, e + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
  CArtInventaire inventaires;
  if (!inventaires.SupprimerInventaire(prefixe, RecordGet<int32_t>(e, CPiece::kNumeroPiece))) return false;
  CPiece pieces;
  if (pieces.GetPiece(e[CPiece::kTypePiece], prefixe, RecordGet<int32_t>(e, CPiece::kNumeroPiece)) < 0) return true;
  pieces.SetKeyRangeLignes();
  CLigne& lignes = *pieces.GetLignes();
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) {
    const std::vector<uint8_t> l(static_cast<const uint8_t*>(lignes.GetBuffer()),
                                 static_cast<const uint8_t*>(lignes.GetBuffer()) + lignes.GetSizeBuffer());
    if (!l[CLigne::kCodeArticle]) continue;
    if (!inventaires.Enregistrer(ArticleLigneInventaire(l.data()), DepotLigneInventaire(l.data()), GetIdInventaire(),
                                 RecordGet<EDate>(l.data(), CLigne::kDatePiece), false))
      return false;
    if (lignes.RePos(p) < 0) return false;
  }
  return true;
}

bool CStockDoc::RestaurerInventaireArticles() {
  if (!IsInventaire() || !IsTournant() || Entete()[CPiece::kCloture]) return true;
  CArtInventaire inventaires;
  if (!inventaires.StartTransaction()) return false;
  if (EnregistrerArticlesTournants() && inventaires.CloseTransaction()) return true;
  inventaires.AbortTransaction();
  return false;
}

bool CStockDoc::ValiderEnteteInventaire() {
  const uint8_t* e = Entete();
  const Chaine depot = TexteInventaireStock(e, CPiece::kCodeDepot, CPiece::kTailleCodeDepot);
  CDepot depots;
  CArtInventaire inventaires;
  if (!depots.MAJDatesInventaire(depot, RecordGet<EDate>(e, CPiece::kDatePiece), GetIdInventaire(), true, IsTournant()))
    return Refuser(Texte(kMsgEnteteNonEcrite));
  if (!inventaires.ValiderInventaire(GetIdInventaire(), IsTournant())) return Refuser(Texte(kMsgEnteteNonEcrite));
  ArticleStockTables stock;
  if (!RejouerMouvements(stock)) {
    return Refuser(m_erreurValidation.IsEmpty() ? Texte(kMsgArticleNonMisAJour) : m_erreurValidation);
  }
  return true;
}

void CStockDoc::LibererVerrouValidation() { m_verrouValidation.reset(); }
