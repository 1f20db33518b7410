#include "reports/stock/ArticleSort.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "dict/Article.h"
#include "framework/yelbrin/EIxIndex.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/stock/SPrintInventaire.h"

namespace A = dict::Article;

uint32_t ArticleSortRange(const EIxIndex* index, const ArticleSortCriteria& c, sKeyRange& range, uint8_t& bounded) {
  const int key = range.key;
  range = sKeyRange();
  range.key = key;
  bounded = 0;
  if (!index || index->Count() == 0) return 0;
  int segment = 0;
  uint32_t field = index->GetField(0);
  int offset = 0;
  if (field == A::Statut.id) {
    RecordPut<int16_t>(range.low, 0, c.etat);
    RecordPut<int16_t>(range.high, 0, c.etat);
    range.lowLength = range.highLength = offset = A::Statut.width;
    bounded = 1;
    field = ++segment < index->Count() ? index->GetField(segment) : 0;
  }
  if (field == A::CodeArt.id && !c.codeA.IsEmpty()) {
    PutTextKeyBounds(range, offset, A::CodeArt.width, c.codeDe, c.codeA);
    bounded = 1;
  } else if (field == A::Designation.id && !c.designationA.IsEmpty()) {
    PutTextKeyBounds(range, offset, A::Designation.width, c.designationDe, c.designationA);
    bounded = 1;
  } else if (field == A::CodeFam.id && !c.familleA.IsEmpty()) {
    PutTextKeyBounds(range, offset, A::CodeFam.width, c.familleDe, c.familleA);
    bounded = 1;
  } else if (field == A::CodeFourn.id && c.fournisseur && !c.fournisseurA.IsEmpty()) {
    PutTextKeyBounds(range, offset, A::CodeFourn.width, c.fournisseurDe, c.fournisseurA);
    bounded = 1;
  } else if (field == A::CodeSecondaire.id && c.barcode != ArticleSortCriteria::barcodeIgnored) {
    const int width = A::CodeSecondaire.width;
    if (c.barcode == ArticleSortCriteria::barcodeEvery) {
      // Every bar code, those beginning with "0" (EAN, UPC) too.
      std::memset(range.low + offset, 0, width);
      bounded = 1;
    } else {
      std::memset(range.low + offset, 0x01, width);
      range.low[offset] = '1';
    }
    std::memset(range.high + offset, 0xFF, width);
    range.lowLength = range.highLength = offset + width;
  }
  return field;
}

ArticleSortCriteria ArticleSortCriteria::Of(const SCritereArticle& a) {
  ArticleSortCriteria criteria;
  criteria.etat = a.nature;
  criteria.codeDe = Chaine(a.codeDe, sizeof a.codeDe, true);
  criteria.codeA = Chaine(a.codeA, sizeof a.codeA, true);
  criteria.designationDe = Chaine(a.designationDe, sizeof a.designationDe, true);
  criteria.designationA = Chaine(a.designationA, sizeof a.designationA, true);
  criteria.familleDe = Chaine(a.familleDe, sizeof a.familleDe, true);
  criteria.familleA = Chaine(a.familleA, sizeof a.familleA, true);
  return criteria;
}
