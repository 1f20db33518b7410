#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/Libelles.h"
#include "data/GTableClasses.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CArticleQteReappro.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/DEEE.h"
#include "dict/EcoMobilier.h"
#include "dict/Fourn.h"
#include "dict/Societe.h"

namespace {

constexpr int kSocieteDernierPxSansFormule = dict::Societe::PxCout.offset;
constexpr int kDEEETableId = dict::DEEE::kTableId, kDEEELibelle = dict::DEEE::Libelle.offset,
              kDEEELibelleSize = dict::DEEE::Libelle.width;
constexpr int kEcoMobilierTableId = dict::EcoMobilier::kTableId;

// -1, 0 or 1 as `value` comes before, within or after the bound text
// (an empty bound does not limit).
int HorsBorne(const char* value, const uint8_t* de, const uint8_t* a, int size, bool sansCasse) {
  const Chaine v(value, size, true), bas(reinterpret_cast<const char*>(de), size, true),
      haut(reinterpret_cast<const char*>(a), size, true);
  auto cmp = [&](const Chaine& x, const Chaine& y) { return sansCasse ? x.CompareNoCase(y) : x.Compare(y); };
  if (!bas.IsEmpty() && cmp(v, bas) < 0) return -1;
  if (!haut.IsEmpty() && cmp(v, haut) > 0) return 1;
  return 0;
}

}  // namespace

CArtFourn::CArtFourn() : GDataTable(kTableId) {}
CArtFourn::CArtFourn(unsigned id, const char* path, int option1, int option2, bool option3)
    : GDataTable(id, path, option1, option2, option3) {}
CArtFourn::~CArtFourn() = default;

EDate CArtFourn::GetAujourdhui() const {
  EDate today;
  today.Today();
  return today;
}

CArticle& CArtFourn::Articles() {
  if (!m_articles) {
    if (m_reappro) m_articles = std::make_unique<CArticleQteReappro>();
    else m_articles = std::make_unique<CArticle>();
  }
  return *m_articles;
}

void CArtFourn::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  const int16_t deee = RecordGet<int16_t>(r, kCodeDEEE);
  if (deee != 0) {
    GDataTable codes(kDEEETableId);
    if (codes.GetEqual(0, &deee, sizeof deee) >= 0)
      std::memcpy(r + kLibelleDEEE, static_cast<const uint8_t*>(codes.GetBuffer()) + kDEEELibelle, kDEEELibelleSize);
  }
  if (r[kCodeEcoMobilier]) {
    GDataTable codes(kEcoMobilierTableId);
    char key[kCodeEcoMobilierSize + 1];
    std::memcpy(key, r + kCodeEcoMobilier, kCodeEcoMobilierSize);
    key[kCodeEcoMobilierSize] = static_cast<char>(r[kTypeEcoMobilier]);
    if (codes.GetEqual(1, key, sizeof key) >= 0)
      RecordPut(r, kIdEcoMobilier, RecordGet<int16_t>(static_cast<const uint8_t*>(codes.GetBuffer()), 0));
  }
  const EDate annonce = RecordGet<EDate>(r, kDateNouveauPrix);
  if (annonce.IsValid() && annonce <= GetAujourdhui()) {
    RecordPut(r, kPrixAchat, RecordGet<double>(r, kNouveauPrixAchat));
    RecordPut(r, kNouveauPrixAchat, 0.0);
    RecordPut(r, kDateNouveauPrix, EDate());
  }
}

bool CArtFourn::IsInFilter() {
  if (!m_selection) return true;
  const uint8_t* r = Record();
  CArticle& articles = Articles();
  if (HorsBorne(reinterpret_cast<const char*>(r + kCodeArticle), m_selection + kSelArticleDe,
                m_selection + kSelArticleA, kCodeArticleSize, false) != 0)
    return false;
  if (articles.GetEqual(0, r + kCodeArticle, kCodeArticleSize) < 0) return true;
  const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
  if (HorsBorne(reinterpret_cast<const char*>(a + CArticle::kCodeFam), m_selection + kSelFamilleDe,
                m_selection + kSelFamilleA, 9, false) != 0)
    return false;
  constexpr int kCodeCollection = dict::Article::CodeCollection.offset,
                kCollectionSize = dict::Article::CodeCollection.width;
  return HorsBorne(reinterpret_cast<const char*>(a + kCodeCollection), m_selection + kSelCollectionDe,
                   m_selection + kSelCollectionA, kCollectionSize, true) == 0;
}

void CArtFourn::SetRangeArticle(const Chaine& article) {
  char key[kCodeArticleSize];
  PutCode(key, article, kCodeArticleSize);
  SetKeyRange(kClePaire, key, kCodeArticleSize, nullptr, 0);
}

void CArtFourn::SetRangeArticles(const Chaine& de, const Chaine& a) {
  if (de.IsEmpty() && a.IsEmpty()) {
    SetKeyRange(kCleFournisseur, nullptr, 0, nullptr, 0);
    return;
  }
  char bas[kCodeFournisseurSize] = {}, haut[kCodeFournisseurSize];
  std::memset(haut, 0xFF, sizeof haut);
  if (!de.IsEmpty()) PutCode(bas, de, kCodeFournisseurSize);
  if (!a.IsEmpty()) PutCode(haut, a, kCodeFournisseurSize);
  SetKeyRange(kCleFournisseur, bas, kCodeFournisseurSize, haut, kCodeFournisseurSize);
}

void CArtFourn::SetRangeCouples(const Chaine& articleDe, const Chaine& fournDe, const Chaine& articleA,
                                const Chaine& fournA) {
  char bas[kCodeArticleSize + kCodeFournisseurSize], haut[kCodeArticleSize + kCodeFournisseurSize];
  PutCode(bas, articleDe, kCodeArticleSize);
  PutCode(bas + kCodeArticleSize, fournDe, kCodeFournisseurSize);
  PutCode(haut, articleA, kCodeArticleSize);
  PutCode(haut + kCodeArticleSize, fournA, kCodeFournisseurSize);
  SetKeyRange(kClePaire, bas, sizeof bas, haut, sizeof haut);
}

bool CArtFourn::PoserDefautsFournisseur(uint8_t* pair, double prixAchat, float multiple) {
  namespace F = dict::Fourn;
  GDataTable fournisseurs(static_cast<int>(F::kTableId));
  char cle[F::Code.width] = {};
  std::memcpy(cle, pair + kCodeFournisseur, std::min<size_t>(sizeof cle, kCodeFournisseurSize));
  cle[sizeof cle - 1] = 0;
  if (fournisseurs.GetEqual(0, cle, sizeof cle) < 0) return false;
  const auto* f = static_cast<const uint8_t*>(fournisseurs.GetBuffer());
  RecordPut<double>(pair, kPrixAchat, prixAchat);
  RecordPut<float>(pair, kMultipleReappro, multiple);
  std::memcpy(pair + kDelaiFournisseur, f + F::DelaiLivraison.offset, dict::ArtFourn::DelaiFournisseur.width);
  return true;
}

long CArtFourn::RetirerAutresPrincipaux(const Chaine& article, const Chaine& fournisseur) {
  char code[kCodeFournisseurSize];
  PutCode(code, fournisseur, kCodeFournisseurSize);
  SetRangeArticle(article);
  for (long p = GetFirst(kClePaire); p >= 0; p = GetNext()) {
    uint8_t* r = Record();
    if (std::memcmp(r + kCodeFournisseur, code, kCodeFournisseurSize) == 0 || !r[kPrincipal]) continue;
    r[kPrincipal] = 0;
    const long pos = Update(p);
    SetKeyRange(kClePaire, nullptr, 0, nullptr, 0);
    return pos < 0 ? -1 : pos;
  }
  SetKeyRange(kClePaire, nullptr, 0, nullptr, 0);
  return 0;
}

void CArtFourn::CalcPrixAchat(CArticle& article, const uint8_t* piece, double& prix, double& prixTTC, double& frais,
                              double& prixLigne, double& prixBase) {
  const uint8_t* r = Record();
  auto* a = static_cast<uint8_t*>(article.GetBuffer());
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  if (!r || !a) return;
  ArticlePriceCalculator* calcul = article.GetCalculPrix();
  const double prixPaire = RecordGet<double>(r, kPrixAchat);
  double base = prixPaire != 0 ? prixPaire : RecordGet<double>(a, CArticle::kPxAchat);
  double cout = base, fraisArticle = 0;
  if (calcul) calcul->CalcPrixRevient(base, cout, fraisArticle);
  RecordPut(a, CArticle::kFraisApproche, fraisArticle);
  if (a[CArticle::kTVAAchat] > 9) a[CArticle::kTVAAchat] = 0;
  const double taux = CSociete::GetTaux(s, 0, a[CArticle::kTVAAchat]);
  double baseTTC = base, coutTTC = cout;
  if (taux != 0) {
    baseTTC = base + taux * base / 100;
    coutTTC = cout + taux * cout / 100;
  }
  prix = base;
  prixTTC = baseTTC;
  const bool sansFormule = s && s[kSocieteDernierPxSansFormule];
  if (sansFormule) {
    double c = prixPaire, f = 0;
    if (calcul) calcul->CalcPrixRevient(prixPaire, c, f);
    prix = c;
    frais = f;
  }
  const double facteur = piece ? RecordGet<double>(piece, LigneStock::kPieceTauxConversion) : 0.0;
  if (facteur != 0) {
    const int decimals = EAppServices::CurrentDecimals().unitPrices;
    for (double* v : {&prix, &prixTTC, &baseTTC, &base, &cout, &coutTTC, &frais}) MultiplyRounded(*v, *v, facteur, decimals);
  }
  const bool ttc = piece && piece[LigneStock::kPieceSaisieTTC];
  if (sansFormule) prixLigne = ttc ? coutTTC : cout;
  else prixLigne = ttc ? baseTTC : base;
  prixBase = base;
}

void CArtFourn::CalcPrixAchatLigne(CArticle& article, const uint8_t* piece, uint8_t* ligne) {
  double prix = 0, prixTTC = 0, frais = RecordGet<double>(ligne, kLigneFrais), prixLigne = 0, prixBase = 0;
  CalcPrixAchat(article, piece, prix, prixTTC, frais, prixLigne, prixBase);
  RecordPut(ligne, kLignePrix, prix);
  RecordPut(ligne, kLignePrixTTC, prixTTC);
  RecordPut(ligne, kLigneFrais, frais);
  RecordPut(ligne, kLignePrixLigne, prixLigne);
  RecordPut(ligne, kLignePrixBase, prixBase);
}

// --- import -------------------------------------------------------------------

bool CArtFourn::OnImporte(ErFieldComposite& fields, EAuxImport* aux) {
  if (!StartTransaction()) return false;
  const bool ok = GDataTable::OnImporte(fields, aux);
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  return false;
}

bool CArtFourn::OnVerifyImporte(EAuxImport*, bool) {
  uint8_t* r = Record();
  if (!r || !r[kCodeArticle]) return false;
  if (Articles().GetEqual(0, r + kCodeArticle, kCodeArticleSize) < 0) return false;
  const long current = GetCurrent();
  const std::vector<uint8_t> pair(r, r + GetSizeBuffer());
  bool ok = true;
  {
    // One supplier reference of an article belongs to one supplier.
    GDataTable autres(kTableId);
    char key[kCodeArticleSize + kRefFournisseurSize];
    std::memcpy(key, r + kCodeArticle, kCodeArticleSize);
    std::memcpy(key + kCodeArticleSize, r + kRefFournisseur, kRefFournisseurSize);
    autres.SetKeyRange(kCleReference, key, sizeof key, nullptr, 0);
    for (long p = autres.GetFirst(kCleReference); ok && p >= 0; p = autres.GetNext())
      ok = std::memcmp(static_cast<const uint8_t*>(autres.GetBuffer()) + kCodeFournisseur,
                       pair.data() + kCodeFournisseur, kCodeFournisseurSize) == 0;
    // One main supplier per article: the former one loses its flag.
    if (ok && pair[kPrincipal]) {
      char cle[kCodeArticleSize + 1];
      std::memcpy(cle, pair.data() + kCodeArticle, kCodeArticleSize);
      cle[kCodeArticleSize] = 1;
      autres.SetKeyRange(kClePrincipal, cle, sizeof cle, nullptr, 0);
      for (long p = autres.GetFirst(kClePrincipal); ok && p >= 0; p = autres.GetNext()) {
        if (std::memcmp(static_cast<const uint8_t*>(autres.GetBuffer()) + kCodeFournisseur,
                        pair.data() + kCodeFournisseur, kCodeFournisseurSize) == 0)
          continue;
        ok = autres.Lock(p, true) >= 0 && autres.RePos(p) >= 0;
        if (ok) {
          static_cast<uint8_t*>(autres.GetBuffer())[kPrincipal] = 0;
          ok = autres.Update(p) >= 0;
        }
        autres.Unlock();
      }
    }
  }
  if (current >= 0) RePos(current, false);
  std::memcpy(Record(), pair.data(), pair.size());
  return ok;
}

bool CArtFourn::OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) {
  const bool result = GDataTable::OnImporteFieldsInBuffer(fields, aux, existing);
  const uint8_t* r = Record();
  if (!result || !r[kPrincipal]) return result;
  CArticle& articles = Articles();
  const long pos = articles.GetEqual(0, r + kCodeArticle, kCodeArticleSize);
  if (pos < 0) return result;  // refused by the verification
  auto* a = static_cast<uint8_t*>(articles.GetBuffer());
  if (auto* options = dynamic_cast<CArtFournImport*>(aux); options && options->bMajPxAchat) {
    RecordPut(a, CArticle::kPxAchat, RecordGet<double>(r, kPrixAchat));
    RecordPut(a, CArticle::kPxRevient,
              RecordGet<double>(a, CArticle::kFraisApproche) + RecordGet<double>(a, CArticle::kPxAchat));
    ArticlePriceCalculator* calcul = articles.GetCalculPrix();
    if (calcul && (options->bRecalculCoeff || options->bGarderCoeff))
      for (int i = 0; i < CArticle::kNbTarifs; ++i) {
        calcul->CalcTarifFromCoeff(i, options->bRecalculCoeff, false, 0);
        calcul->ArrondirPxVente(i, 0, false);
      }
  }
  std::memset(a + CArticle::kCodeFourn, 0, CArticle::kCodeFournSize);
  std::memcpy(a + CArticle::kCodeFourn, r + kCodeFournisseur, CArticle::kCodeFournSize - 1);
  // A failed write of the article refuses the pair: the transaction of the
  // row undoes the rest.
  return articles.Update(pos) >= 0;
}

TRALON_TABLE_CLASS(CArtFourn);
