// The stock check before sales documents are transformed, delivered or
// invoiced: the demand of their stocked articles, cumulated per article
// and depot over all the documents examined, against the stock.
#include <cstring>
#include <set>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "framework/palvik/GenerateBTSetting.h"
#include "dict/Piece.h"
#include "dict/Societe.h"

using Reglements::Texte;

namespace {

constexpr int kSocieteControleStock = dict::Societe::WarnNegativeStockMakes.offset;
constexpr int kNomTiers = dict::Piece::NomTiers.offset;
constexpr int kTailleNomTiers = CPiece::kAdresse1 - kNomTiers;
constexpr int kLivraisonSurReste = dict::Piece::Partiel.offset;  // an order delivered on what remains
constexpr unsigned kMsgRuptureStock = 7032;
// Transfer notes between depots made on shortages.
constexpr int kSocieteBonsTransfert = dict::Societe::OptionStockDepot.offset;

CPiece::DialoguesRupture& Dialogues() {
  static CPiece::DialoguesRupture dialogues;
  return dialogues;
}

// The article of `code`, read into `articles`; false when it does not
// exist.
bool LireArticlePieceControleStock(CArticle& articles, const Chaine& code) {
  char cle[CArticle::kCodeArtSize] = {};
  std::strncpy(cle, code.GetString(), sizeof cle - 1);
  return articles.GetEqual(0, cle, sizeof cle) >= 0;
}

// The stock the line's depot can give: the article's whole stock, or with
// more than two depots the stock of that depot.
double StockDisponible(const CArticle& articles, const Chaine& depot) {
  const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
  if (!CDepot::IsMultiDepots()) return RecordGet<double>(a, CArticle::kStockReel);
  return articles.GetStockDepot(depot);
}

struct Demande {
  Chaine article, designation, depot;
  double quantite;
};

}  // namespace

void CPiece::CalcRupturesStock(bool pieceCourante, bool inverser, ListeProgression* progression,
                               RupturesStock& ruptures) {
  Reglements::SansLiens sansLiens(*this);
  const long courant = GetCurrent();
  CArticle articles;
  articles.SetReadLinks(false);

  // One demand of a document: counted into the pair, noted when short.
  auto compter = [&](const uint8_t* piece, const Chaine& titre, const Demande& d) {
    if (progression) progression->Ajouter(d.designation.IsEmpty() ? d.article : d.designation);
    if (!LireArticlePieceControleStock(articles, d.article) || articles.IsHorsStock(true)) return;
    const double disponible = StockDisponible(articles, d.depot);
    double& cumul = ruptures.demande[{d.article, d.depot}];
    const double demande = (inverser ? -d.quantite : d.quantite) + cumul;
    cumul = demande;
    if (demande > 0 && demande > disponible) {
      RupturesStock::Piece& p = ruptures.pieces[titre];
      p.nomTiers = Texte(piece, kNomTiers, kTailleNomTiers);
      p.articles.push_back(d.article);
      p.depots.push_back(d.depot);
    }
  };

  for (long pos = pieceCourante ? courant : GetFirst(0); pos >= 0; pos = pieceCourante ? -1 : GetNext()) {
    const uint8_t* r = Record();
    if (TypePiece::IsAchat(r[kTypePiece])) continue;
    const Chaine titre = GetTitrePiece(false);
    const bool surReste = r[kTypePiece] == TypePiece::kCommandeClient && r[kLivraisonSurReste] != 0;

    SetKeyRangeLignes();
    for (long l = m_lignes->GetFirst(CLigne::kCleLigne); l >= 0; l = m_lignes->GetNext()) {
      const auto* g = static_cast<const uint8_t*>(m_lignes->GetBuffer());
      if (g[CLigne::kTypeLigne] != CLigne::kLigneArticle) continue;
      compter(r, titre,
              {Texte(g, CLigne::kCodeArticle, CLigne::kTailleCodeArticle),
               Texte(g, CLigne::kDesignation, CLigne::kTailleDesignation),
               Texte(g, CLigne::kCodeDepot, CLigne::kTailleCodeDepot),
               RecordGet<double>(g, surReste ? CLigne::kQteSoldee : CLigne::kQuantite)});
    }
    m_lignesComp->SetKeyRange(CLigneComp::kCleComposant, r, kTailleIdentite, nullptr, 0);
    for (long l = m_lignesComp->GetFirst(CLigneComp::kCleComposant); l >= 0; l = m_lignesComp->GetNext()) {
      const auto* g = static_cast<const uint8_t*>(m_lignesComp->GetBuffer());
      compter(r, titre,
              {Texte(g, CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle),
               Texte(g, CLigneComp::kDesignation, CLigneComp::kTailleDesignation),
               Texte(g, CLigneComp::kCodeDepot, CLigneComp::kTailleCodeDepot),
               RecordGet<double>(g, surReste ? CLigneComp::kQteSoldee : CLigneComp::kQuantite)});
    }
    if (pieceCourante) break;
  }
  if (courant >= 0) RePosPiece(courant);
}

Chaine CPiece::DetailRupturesStock(const RupturesStock& ruptures, bool pieceCourante,
                                   TransfertsRupture* transferts) {
  CArticle articles;
  articles.SetReadLinks(false);
  const bool multiDepots = CDepot::IsMultiDepots();
  Chaine detail;
  for (const auto& [titre, piece] : ruptures.pieces) {
    if (!pieceCourante) {
      detail += titre;
      detail += " (";
      detail += piece.nomTiers;
      detail += ")\n";
    }
    std::set<Chaine> vus;
    for (size_t i = 0; i < piece.articles.size(); ++i) {
      const Chaine& code = piece.articles[i];
      if (!vus.insert(code).second) continue;
      detail += "    - ";
      detail += code;
      if (LireArticlePieceControleStock(articles, code)) {
        detail += " ";
        detail += Texte(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kDesignation,
                        CLigne::kTailleDesignation);
      }
      if (multiDepots) {
        detail += " (";
        detail += piece.depots[i];
        detail += " ";
        detail += CDepot::GetNomDepot(piece.depots[i]);
        detail += ")";
      }
      detail += "\n";
      if (transferts) {
        transferts->articles.push_back(code);
        transferts->depots.push_back(piece.depots[i]);
        const auto demande = ruptures.demande.find({code, piece.depots[i]});
        transferts->quantites.push_back(demande == ruptures.demande.end() ? 0.0 : demande->second);
      }
    }
  }
  return detail;
}

void CPiece::SetDialoguesRupture(DialoguesRupture dialogues) { Dialogues() = std::move(dialogues); }

bool CPiece::VerifierStockTransfert(bool pieceCourante, bool inverser, ListeProgression* progression,
                                    QWidget* parent) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe || societe[kSocieteControleStock] == 0) return true;
  RupturesStock ruptures;
  CalcRupturesStock(pieceCourante, inverser, progression, ruptures);
  if (ruptures.pieces.empty()) return true;
  Chaine question;
  question.LoadString(kMsgRuptureStock);
  const DialoguesRupture& dialogues = Dialogues();
  const bool bonsTransfert = societe[kSocieteBonsTransfert] != 0;
  TransfertsRupture transferts;
  const Chaine detail = DetailRupturesStock(ruptures, pieceCourante, bonsTransfert ? &transferts : nullptr);
  if (!bonsTransfert || !dialogues.avertir) {
    return EAppServices::ShowTaskMessage(parent, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                         detail, EAppServices::kTaskIconWarning,
                                         EAppServices::kTaskButtonNo) == EAppServices::kIdYes;
  }
  bool coche = ReadGenerateBT();
  if (dialogues.avertir(parent, question, detail, coche) != EAppServices::kIdYes) return false;
  WriteGenerateBT(coche);
  const size_t n = transferts.articles.size();
  if (!coche || n == 0 || transferts.depots.size() != n || transferts.quantites.size() != n ||
      !dialogues.stockParDepot)
    return true;
  return dialogues.stockParDepot(parent, transferts);
}
