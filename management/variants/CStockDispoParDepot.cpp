#include "management/variants/CStockDispoParDepot.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/ReglementsCommon.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"

using Reglements::Ecrire;
using Reglements::Texte;

namespace {

constexpr int kSocieteTransfertsAuto = dict::Societe::OptionStockDepot.offset;
enum : unsigned { kMsgTitreTransfert = 7008, kMsgPiecesGenerees = 5940 };

bool TransfertsAuto() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe && societe[kSocieteTransfertsAuto] != 0;
}

void CopierCode(char* out, size_t taille, const Chaine& code) {
  std::memset(out, 0, taille);
  std::strncpy(out, code.GetString(), taille - 1);
}

// The article `code` read into `articles`; false when it does not exist.
bool LireArticle(CArticle& articles, const Chaine& code) {
  char cle[CArticle::kCodeArtSize] = {};
  std::strncpy(cle, code.GetString(), sizeof cle - 1);
  return articles.GetEqual(0, cle, sizeof cle) >= 0;
}

}  // namespace

CStockDispoParDepot::CStockDispoParDepot(const Chaine& article, const uint8_t* piece, const Chaine& depot,
                                         double quantite, const uint8_t* ligne)
    : m_transfert(TransfertsAuto()), m_articles{article}, m_depots{depot}, m_quantites{quantite} {
  if (piece) m_piece.assign(piece, piece + CPiece::kTailleRecord);
  if (ligne) m_ligne.assign(ligne, ligne + CLigne::kTailleRecord);
}

CStockDispoParDepot::CStockDispoParDepot(const std::vector<Chaine>& articles, const std::vector<Chaine>& depots,
                                         const std::vector<double>& quantites)
    : m_transfert(TransfertsAuto()), m_liste(true), m_articles(articles), m_depots(depots), m_quantites(quantites) {
  // The lists go together: what one lacks the others lose.
  const size_t n = std::min({m_articles.size(), m_depots.size(), m_quantites.size()});
  m_articles.resize(n);
  m_depots.resize(n);
  m_quantites.resize(n);
}

Chaine CStockDispoParDepot::GetNomDepot(const Chaine& code) {
  CDepot depots;
  char cle[CDepot::kCodeSize] = {};
  std::strncpy(cle, code.GetString(), sizeof cle - 1);
  if (depots.GetEqual(0, cle, sizeof cle) < 0) return code;
  const Chaine nom = Texte(static_cast<const uint8_t*>(depots.GetBuffer()), CDepot::kLibelle, CDepot::kLibelleSize);
  return nom.IsEmpty() ? code : nom;
}

void CStockDispoParDepot::ChargerArticle() {
  m_rows.clear();
  m_stockDispo = 0;
  if (m_articles.empty()) return;
  CArticle articles;
  articles.SetReadLinks(false);
  const bool article = LireArticle(articles, GetArticle());
  if (article) m_stockDispo = articles.GetStockDepot(GetDepot());
  const auto stockes = m_lignesTransfert.find(m_courant);
  size_t suivante = 0;
  CDepot depots;
  for (int i = 1; i < CDepot::GetNbCache(); ++i) {
    const Chaine code = Texte(CDepot::GetCacheEntry(i), CDepot::kCacheCode, CDepot::kCodeSize);
    char cle[CDepot::kCodeSize] = {};
    std::strncpy(cle, code.GetString(), sizeof cle - 1);
    if (depots.GetEqual(0, cle, sizeof cle) < 0) continue;
    if (m_transfert && code == GetDepot()) continue;
    Row row{};
    CopierCode(row.depot, sizeof row.depot, code);
    const Chaine nom = Texte(static_cast<const uint8_t*>(depots.GetBuffer()), CDepot::kLibelle, CDepot::kLibelleSize);
    CopierCode(row.nom, sizeof row.nom, nom.IsEmpty() ? code : nom);
    row.stock = article ? articles.GetStockDepot(code) : 0.0;
    if (stockes != m_lignesTransfert.end() && suivante < stockes->second.size())
      row.quantite = stockes->second[suivante++].quantite;
    m_rows.push_back(row);
  }
}

CStockDispoParDepot::Saisie CStockDispoParDepot::CheckQuantite(int row, double quantite) const {
  if (quantite < 0) return saisieRefusee;
  if (m_transfert && row >= 0 && row < static_cast<int>(m_rows.size()) && quantite > m_rows[row].stock)
    return saisieAConfirmer;
  return saisieAcceptee;
}

Chaine CStockDispoParDepot::GetTitreListe() const {
  Chaine titre;
  titre.LoadString(kMsgTitreTransfert);
  if (GetNbArticles() > 1) {
    Chaine rang;
    rang.Format(" (%d/%d)", m_courant + 1, static_cast<int>(m_quantites.size()));
    titre += rang;
  }
  return titre;
}

void CStockDispoParDepot::StockerLignesTransfert() {
  std::vector<CPiece::LigneTransfert>& lignes = m_lignesTransfert[m_courant];
  lignes.clear();
  for (const Row& row : m_rows)
    lignes.push_back({GetArticle(), Chaine(row.depot), GetDepot(), row.quantite});
}

bool CStockDispoParDepot::Valider(QWidget* parent) {
  if (!m_transfert) {
    RepartirLignes();
    return true;
  }
  StockerLignesTransfert();
  if (!IsDernier()) {
    ++m_courant;
    ChargerArticle();
    return false;
  }
  return CreerTransfert(parent);
}

void CStockDispoParDepot::Precedent() {
  if (m_transfert) StockerLignesTransfert();
  if (m_courant == 0) return;
  --m_courant;
  ChargerArticle();
}

bool CStockDispoParDepot::CreerTransfert(QWidget* parent) {
  std::vector<CPiece::LigneTransfert> lignes;
  for (const auto& [rang, article] : m_lignesTransfert) lignes.insert(lignes.end(), article.begin(), article.end());
  bool quantite = false;
  for (const CPiece::LigneTransfert& l : lignes) quantite = quantite || l.quantite != 0;
  if (!quantite) return true;
  EDate date, livraison;
  if (!m_piece.empty()) {
    date = RecordGet<EDate>(m_piece.data(), CPiece::kDatePiece);
    livraison = RecordGet<EDate>(m_piece.data(), CPiece::kDateLivraison);
  }
  CPiece pieces;
  m_posTransfert = pieces.CreerTransfertDepots(lignes, date, livraison, parent);
  Chaine texte;
  if (m_posTransfert < 0) {
    texte.LoadString(kMsgTransfertImpossible);
    EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return false;
  }
  texte.FormatId(kMsgPiecesGenerees, 1);
  EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconInformation, 0);
  return true;
}

void CStockDispoParDepot::RepartirLignes() {
  m_resultat.clear();
  CArticle articles;
  articles.SetReadLinks(false);
  const bool article = LireArticle(articles, GetArticle());
  CLigne lignes;
  if (!m_piece.empty()) lignes.SetEntete(m_piece.data());
  for (const Row& row : m_rows) {
    if (row.quantite == 0) continue;
    lignes.InitBuffer();
    auto* r = static_cast<uint8_t*>(lignes.GetBuffer());
    if (!m_ligne.empty())
      std::memcpy(r, m_ligne.data(), CLigne::kTailleRecord);
    else if (article && !m_piece.empty())
      lignes.InitLigneArticle(articles, m_piece.data());
    RecordPut<double>(r, CLigne::kQuantite, row.quantite);
    Ecrire(r, CLigne::kCodeDepot, CLigne::kTailleCodeDepot, Chaine(row.depot));
    m_resultat.emplace_back(r, r + CLigne::kTailleRecord);
  }
}
