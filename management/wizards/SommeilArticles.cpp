#include "management/wizards/SommeilArticles.h"

#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/CDepot.h"
#include "business/parties/CFourn.h"

namespace {

enum : unsigned {
  kTitreSommeilArticles = 6587,     // "Mise en sommeil des articles"
  kTitreActivationArticles = 7453,  // "Activation des articles"
  kArticleOccupeArticles = 61744,
};

// Whether `code` (a record's field of `width` bytes) lies between the
// bounds; an empty bound does not restrict.
bool EntreBornesArticles(const char* code, int width, const Chaine& de, const Chaine& a) {
  const Chaine valeur(code, width, true);
  return (de.IsEmpty() || valeur.Compare(de) >= 0) && (a.IsEmpty() || valeur.Compare(a) <= 0);
}

}  // namespace

bool SommeilArticles::Retenu(const uint8_t* r) const {
  const int16_t statut = RecordGet<int16_t>(r, CArticle::kStatut);
  if (mode == modeSommeil) {
    if (statut != CArticle::statutActif) return false;
    if (!stockNul) return true;
    if (RecordGet<double>(r, CArticle::kStockReel) != 0.0) return false;
    // Stock in one depot and as much missing in another is no empty stock.
    if (CDepot::IsMultiDepots())
      for (int k = 0; k < CArticle::kNbDepots && r[CArticle::kDepots + CArticle::kTailleDepot * k]; ++k)
        if (RecordGet<double>(r, CArticle::kStocksDepots + CArticle::kTailleStocksDepot * k) != 0.0) return false;
    return true;
  }
  return (statut == CArticle::statutSommeil && sommeil) || (statut == CArticle::statutNonFacturable && nonFacturables);
}

classement::Result SommeilArticles::Traiter(QWidget* parent) const {
  CArticle articles;
  CFourn fournisseurs;
  if (articles.IsError() != 0 || fournisseurs.IsError() != 0) {
    classement::Result failed;
    failed.failed = true;
    return failed;
  }
  int key = 0;
  CArticle::Selection selection;
  if (!tous) {
    if (parFamilles) {
      key = 2;
      classement::SetCodeRange(articles, key, familleDe, familleA, CArticle::kCodeFamSize);
    } else if (parCollections) {
      key = 7;
      classement::SetCodeRange(articles, key, collectionDe, collectionA, CArticle::kCodeCollectionSize);
    } else if (parArticles) {
      classement::SetCodeRange(articles, key, articleDe, articleA, CArticle::kCodeArtSize);
    }
    if (parArticles) selection.codeDe = articleDe, selection.codeA = articleA;
    if (parFamilles) selection.familleDe = familleDe, selection.familleA = familleA;
    if (parCollections) selection.collectionDe = collectionDe, selection.collectionA = collectionA;
    articles.SetSelection(&selection);
  }
  classement::Lot lot;
  lot.parent = parent;
  lot.title = classement::Text(mode == modeSommeil ? kTitreSommeilArticles : kTitreActivationArticles);
  lot.codeOffset = CArticle::kCodeArt, lot.codeWidth = CArticle::kCodeArtSize;
  lot.nameOffset = CArticle::kDesignation, lot.nameWidth = CArticle::kDesignationSize;
  lot.heldMessage = kArticleOccupeArticles;
  const bool parFourn = !tous && parFournisseurs;
  const int16_t nouveau = mode == modeSommeil ? CArticle::statutSommeil : CArticle::statutActif;
  return classement::Run(
      articles, key, lot,
      [nouveau](uint8_t* r) {
        RecordPut<int16_t>(r, CArticle::kStatut, nouveau);
        return true;
      },
      [&](const uint8_t* r) {
        if (!Retenu(r)) return false;
        if (!parFourn) return true;
        const char* code = reinterpret_cast<const char*>(r) + CArticle::kCodeFourn;
        if (!EntreBornesArticles(code, CArticle::kCodeFournSize, fournDe, fournA)) return false;
        std::vector<char> cle(static_cast<size_t>(CArticle::kCodeFournSize));
        std::memcpy(cle.data(), code, cle.size());
        return fournisseurs.GetEqual(0, cle.data(), CArticle::kCodeFournSize) >= 0;
      });
}
