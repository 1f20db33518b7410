// The inter-depot transfer document made from quantities chosen per depot:
// numbered, its lines filled from their articles with their stock moved,
// all in one transaction.
#include <algorithm>
#include <cstring>
#include <set>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/ReglementsCommon.h"
#include "business/documents/TransactionPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"

using Reglements::Ecrire;
using Reglements::Texte;

long CPiece::CreerTransfertDepots(const std::vector<LigneTransfert>& lignes, const EDate& date,
                                  const EDate& dateLivraison, QWidget* parent) {
  std::vector<const LigneTransfert*> aEcrire;
  for (const LigneTransfert& l : lignes)
    if (l.quantite != 0) aEcrire.push_back(&l);
  if (aEcrire.empty() || !m_lignes) return -1;

  TransactionPiece transaction(*this);
  if (!IsInTransaction()) return -1;
  InitBuffer();
  uint8_t* e = Record();
  e[kTypePiece] = TypePiece::kTransfertDepots;
  EDate jour;
  jour.Today();
  RecordPut<EDate>(e, kDatePiece, date.IsValid() ? date : jour);
  RecordPut<EDate>(e, kDateLivraison, dateLivraison.IsValid() ? dateLivraison : jour);
  Ecrire(e, kCodeDepot, kTailleCodeDepot, aEcrire.front()->depot);
  Ecrire(e, kCodeDepotDest, kTailleCodeDepot, aEcrire.front()->depotDest);
  CSociete societe;
  if (!societe.GetNumeroPiece(parent, TypePiece::kTransfertDepots, e + kPrefixePiece, true, false)) return -1;

  const uint8_t* societeRecord = EAppServices::CurrentSocieteRecord();
  const Chaine devise = societeRecord ? Texte(societeRecord, CSociete::kCodeDevise, kTailleCodeDevise) : Chaine();
  CArticle articles;
  articles.SetReadLinks(false);
  CLigne& lignesPiece = *m_lignes;
  std::set<Chaine> sources, destinations;
  int32_t groupe = 0;
  for (const LigneTransfert* l : aEcrire) {
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, l->article.GetString(), sizeof cle - 1);
    if (articles.GetEqual(0, cle, sizeof cle) < 0) return -1;
    lignesPiece.SetEntete(e);
    lignesPiece.InitBuffer();
    auto* r = static_cast<uint8_t*>(lignesPiece.GetBuffer());
    std::memcpy(r, e, kTailleIdentite);
    lignesPiece.InitLigneArticle(articles, e);
    r[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    RecordPut<int32_t>(r, CLigne::kGroupe, ++groupe);
    RecordPut<double>(r, CLigne::kPosition, CLigne::kPositionFin);
    RecordPut<double>(r, CLigne::kQuantite, l->quantite);
    Ecrire(r, CLigne::kCodeDepot, CLigne::kTailleCodeDepot, l->depot);
    Ecrire(r, CLigne::kCodeDepotDest, CLigne::kTailleCodeDepot, l->depotDest);
    Ecrire(r, CLigne::kCodeDevise, CLigne::kTailleCodeDevise, devise);
    RecordPut<EDate>(r, CLigne::kDatePiece, RecordGet<EDate>(e, kDatePiece));
    RecordPut<EDate>(r, CLigne::kDateLivraison, RecordGet<EDate>(e, kDateLivraison));
    if (!articles.MAJStockLigne(r, true)) return -1;
    if (lignesPiece.Insert() < 0) return -1;
    sources.insert(l->depot);
    destinations.insert(l->depotDest);
  }
  if (sources.size() == 1 && destinations.size() == 1) {
    Ecrire(e, kCodeDepot, kTailleCodeDepot, *sources.begin());
    Ecrire(e, kCodeDepotDest, kTailleCodeDepot, *destinations.begin());
  }
  const long pos = EnregistrerEntete();
  if (pos < 0 || !transaction.Valider()) return -1;
  return pos;
}
