#include "management/editor/CArticlesRecus.h"

#include <QApplication>
#include <algorithm>
#include <cstring>
#include <memory>

#include "base/StringText.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Piece.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/controls/CProgressDlg.h"

namespace {

namespace P = dict::Piece;

}  // namespace

double CArticlesRecus::Stock(const CArticle& articles, const Chaine& depot) {
  if (CDepot::IsMultiDepots() && !depot.IsEmpty()) return articles.GetStockDepot(depot);
  return RecordGet<double>(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kStockReel);
}

void CArticlesRecus::Ajouter(std::vector<Chaine>& codes, const std::vector<Chaine>& autres) {
  const auto avant = [](const Chaine& a, const Chaine& b) { return a.Compare(b) < 0; };
  for (const Chaine& code : autres) {
    const auto it = std::lower_bound(codes.begin(), codes.end(), code, avant);
    if (it == codes.end() || it->Compare(code) != 0) codes.insert(it, code);
  }
}

bool CArticlesRecus::IsRecu(const Chaine& code) const {
  return std::binary_search(m_codes.begin(), m_codes.end(), code,
                            [](const Chaine& a, const Chaine& b) { return a.Compare(b) < 0; });
}

bool CArticlesRecus::Rechercher(std::vector<PieceIdentite>& commandes, bool& servies,
                                FDictionnary<double>& allocation, IProgressDlg* progression) const {
  commandes.clear();
  servies = true;
  CPiece pieces;
  pieces.SetReadLinks(false);
  CArticle articles;
  articles.SetReadLinks(false);
  // Key 4: closing state 0, type: the open customer orders by date.
  const uint8_t cle[2] = {0, TypePiece::kCommandeClient};
  pieces.SetKeyRange(4, cle, sizeof cle, cle, sizeof cle);
  auto* progres = dynamic_cast<CProgressPrintDlg*>(progression);
  for (long p = pieces.GetFirst(4); p >= 0; p = pieces.GetNext()) {
    if (progres) progres->SetActionText(pieces.GetTitrePiece(false));
    bool entiere = true, allouee = false;
    // One line or component line: its article, depot and what it still
    // waits for.
    const auto servir = [&](const Chaine& code, const Chaine& depot, double reste) {
      char cleArticle[CArticle::kCodeArtSize] = {};
      std::strncpy(cleArticle, code.GetString(), sizeof cleArticle - 1);
      if (reste <= 0 || articles.GetEqual(0, cleArticle, sizeof cleArticle) < 0) return;
      const double stock = Stock(articles, depot);
      if (!IsRecu(code)) {
        if (stock < reste) entiere = false;
        return;
      }
      double* donne = allocation.Lookup(code);
      const double libre = stock - (donne ? *donne : 0);
      if (libre <= 0) {
        entiere = false;
        return;
      }
      if (libre < reste) entiere = false;
      allocation.SetAt(code, (donne ? *donne : 0) + std::min(libre, reste));
      allouee = true;
    };
    pieces.SetKeyRangeLignes();
    CLigne& lignes = *pieces.GetLignes();
    std::vector<std::vector<uint8_t>> cles;
    for (long l = lignes.GetFirst(CLigne::kCleLigne); l >= 0; l = lignes.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(lignes.GetBuffer());
      cles.emplace_back(r, r + CLigne::kTailleCle);
      if (r[CLigne::kTypeLigne] != CLigne::kLigneArticle) continue;
      servir(facture::Texte(r, CLigne::kCodeArticle, CLigne::kTailleCodeArticle),
             facture::Texte(r, CLigne::kCodeDepot, CLigne::kTailleCodeDepot),
             RecordGet<double>(r, CLigne::kQuantite) - RecordGet<double>(r, CLigne::kQteLivree));
    }
    // Then the component lines, whatever their line's kind.
    CLigneComp& composants = *pieces.GetLignesComp();
    for (const std::vector<uint8_t>& cle : cles)
      for (long c = composants.GetFirstComposant(cle.data()); c >= 0; c = composants.GetNext()) {
        const auto* r = static_cast<const uint8_t*>(composants.GetBuffer());
        servir(facture::Texte(r, CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle),
               facture::Texte(r, CLigneComp::kCodeDepot, CLigneComp::kTailleCodeDepot),
               RecordGet<double>(r, CLigneComp::kQuantite) - RecordGet<double>(r, CLigneComp::kQteLivree));
      }
    if (allouee) {
      commandes.push_back(PieceIdentite::DepuisCle(static_cast<const uint8_t*>(pieces.GetBuffer())));
      if (!entiere) servies = false;
    }
    if (progression && progression->IsCancelled()) return false;
  }
  return true;
}

void CArticlesRecus::FindDeliverableOrders(QWidget* parent, const Livrer& livrer) const {
  if (m_codes.empty()) return;
  if (EAppServices::ShowTaskMessage(parent, Texte(IDS_RECHERCHER),
                                    EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                    EAppServices::kTaskIconInformation, 0) != EAppServices::kIdYes)
    return;
  std::vector<PieceIdentite> commandes;
  bool servies = true;
  FDictionnary<double> allocation;
  bool complete = true;
  {
    facture::WaitCursor attente;
    std::unique_ptr<CProgressPrintDlg> progression;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
      progression = std::make_unique<CProgressPrintDlg>(true);
      progression->Create(parent);
      progression->SetCaption(Texte(IDS_PATIENTER));
    }
    complete = Rechercher(commandes, servies, allocation, progression.get());
  }
  if (!complete) return;
  if (commandes.empty()) {
    EAppServices::ShowTaskMessage(parent, Texte(IDS_AUCUNE), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  livrer(commandes, servies, commandes.size() == 1 && !servies ? &allocation : nullptr);
}
