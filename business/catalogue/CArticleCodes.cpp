// The article selection and filter modes, the codes built from a
// designation or from a generic article and its axis values, the copy of a
// family's settings, the duplication of an article, and the in-store bar
// codes of price and weight labels.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/sTime.h"
#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CopierPlage.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/CGamme.h"
#include "business/catalogue/EtiquetteCodeBarre.h"
#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/VariantCode.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/ArtFourn.h"
#include "dict/ArtLie.h"
#include "dict/Composant.h"
#include "dict/DescArt.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "dict/Images.h"
#include "dict/Memos.h"
#include "dict/Societe.h"

namespace {

// Company record.
constexpr int kSocieteLgCode = dict::Societe::LongueurCodeArt.offset;
constexpr int kSocieteOptionFamille = dict::Societe::ParamBaremeWeighing.offset;
// Family record fields read by the copy (the others are CFamille's).
constexpr int kFamArrondiDefaut = dict::Famille::bCalculTTCAchatCoef.offset,
              kFamMethodeArrondi = dict::Famille::MethodeArrondi0.offset;
constexpr int kFamOptionGroupe1 = dict::Famille::OptionGroupe1.offset,
              kFamOptionGroupe0 = dict::Famille::OptionGroupe0.offset;
constexpr int kFamTVAAchat = dict::Famille::TVAAchat.offset, kFamCalculTPF = dict::Famille::CalculTPF.offset,
              kFamFournisseur = dict::Famille::CodeFournisseur.offset;
constexpr int kFamClassement = dict::Famille::CodeClassement.offset,
              kFamCodeOption2 = dict::Famille::CodeOption2.offset, kFamCodeOption1 = dict::Famille::CodeOption1.offset;
constexpr int kFamValeur = dict::Famille::ValeurFamille.offset, kFamValeur2 = dict::Famille::ValeurFamille2.offset,
              kFamIdEco = dict::Famille::IdEcoMobilier.offset;
constexpr int kFamOption4 = dict::Famille::Option4.offset;  // then Option5, Option6
constexpr int kFamQteEnGrammes = dict::Famille::bQteEnGrammes.offset,
              kFamOptionFamille = dict::Famille::OptionFamille1.offset;  // then 1260, 1261
// Supplier record.
constexpr int kFournTable = dict::Fourn::kTableId, kFournCodeSize = dict::Fourn::Code.width,
              kFournDelai = dict::Fourn::DelaiLivraison.offset;
// Tables copied with an article.
constexpr int kArtFournArticleCodes = dict::ArtFourn::kTableId, kComposantArticleCodes = dict::Composant::kTableId,
              kComposantComposeArticleCodes = dict::Composant::CodeCompose.offset, kArtLieArticleCodes = dict::ArtLie::kTableId;
constexpr int kMemoArticleArticleCodes = 4;

void PutTextArticleCodes(uint8_t* p, int offset, int size, const Chaine& text) {
  std::memset(p + offset, 0, size);
  std::strncpy(reinterpret_cast<char*>(p + offset), text.GetString(), size - 1);
}
void CopyText(uint8_t* to, int offset, int size, const uint8_t* from, int fromOffset, int fromSize) {
  PutTextArticleCodes(to, offset, size, ChampTexte(from, fromOffset, fromSize));
}

// Outside [de, a], ignoring case; an empty bound does not restrict.
bool HorsArticleCodes(const Chaine& valeur, const Chaine& de, const Chaine& a) {
  return (!de.IsEmpty() && valeur.CompareNoCase(de) < 0) || (!a.IsEmpty() && valeur.CompareNoCase(a) > 0);
}

int16_t Societe16(int offset) {
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  return s ? RecordGet<int16_t>(s, offset) : 0;
}

sTime Maintenant() {
  sTime now;
  now.SetCurrent(1);
  return now;
}

std::vector<char> CleArticleCodes(const Chaine& code, int size) {
  std::vector<char> key(size, 0);
  std::strncpy(key.data(), code.GetString(), size - 1);
  return key;
}

}  // namespace

// --- selection --------------------------------------------------------------

bool CArticle::IsInFilter() {
  const uint8_t* r = Record();
  if (!r) return false;
  if (const Selection* s = m_selection) {
    const Chaine generique = ChampTexte(r, kCodeArtMaster, kCodeArtMasterSize);
    if (bExclureSansGenerique && !s->genericA.IsEmpty() && generique.IsEmpty()) return false;
    if (HorsArticleCodes(generique, s->genericDe, s->genericA)) return false;
    for (int n = 0; n < 3; ++n)
      if (HorsArticleCodes(ChampTexte(r, kCodeGamme1 + kCodeGammeSize * n, kCodeGammeSize), s->gammeDe[n], s->gammeA[n])) return false;
    if (HorsArticleCodes(ChampTexte(r, kCodeCollection, kCodeCollectionSize), s->collectionDe, s->collectionA)) return false;
    if (HorsArticleCodes(ChampTexte(r, kCodeClassement, kCodeClassementSize), s->classementDe, s->classementA)) return false;
    if (s->statut != -1 && RecordGet<int16_t>(r, kStatut) != s->statut) return false;
    if (HorsArticleCodes(ChampTexte(r, kCodeArt, kCodeArtSize), s->codeDe, s->codeA)) return false;
    if (HorsArticleCodes(ChampTexte(r, kDesignation, kDesignationSize), s->designationDe, s->designationA)) return false;
    if (HorsArticleCodes(ChampTexte(r, kCodeFam, kCodeFamSize), s->familleDe, s->familleA)) return false;
  }
  const auto* param = static_cast<const char*>(GetFilter());
  auto autreCode = [&] { return !param || std::strncmp(param, reinterpret_cast<const char*>(r), kCodeArtSize) != 0; };
  switch (GetFilterKind()) {
    case filtreTypeArt: return param && r[kTypeArt] == static_cast<uint8_t>(param[0]);
    case filtreAutreCode: return autreCode();
    case filtreActif: return r[kActif] != 0;
    case filtreSimpleAutreCode: return r[kTypeArt] == typeSimple && autreCode();
    case filtreStock: return r[kTypeArt] != typeForfait && r[kTypeArt] != typeHorsStock && !r[kHorsStock];
    case filtreNonSommeil: return RecordGet<int16_t>(r, kStatut) != statutSommeil;
    case filtreCompose: return r[kTypeArt] == typeCompose;
    default: return true;
  }
}

void CArticle::SetPlage(int key, const Chaine& bas, const Chaine& haut) {
  if (bas.IsEmpty() && haut.IsEmpty()) {
    SetKeyRange(key, nullptr, 0, nullptr, 0);
    return;
  }
  // Bounds are prefixes, both included; an open bound runs to the end.
  static const char kDebut[1] = {0};
  const std::vector<char> fin(kDesignationSize, static_cast<char>(0xFF));
  SetKeyRange(key, bas.IsEmpty() ? kDebut : bas.GetString(), bas.IsEmpty() ? 1 : bas.GetLength(),
              haut.IsEmpty() ? fin.data() : haut.GetString(),
              haut.IsEmpty() ? static_cast<int>(fin.size()) : haut.GetLength());
}

void CArticle::BornesCle(int key, int offset, int size, Chaine& premier, Chaine& dernier) {
  premier.Empty();
  dernier.Empty();
  SetKeyRange(key, nullptr, 0, nullptr, 0);
  const bool sans = bSansCalcExtensions;
  bSansCalcExtensions = true;
  if (GetFirst(key) >= 0) premier = ChampTexte(Record(), offset, size);
  if (GetLast(key) >= 0) dernier = ChampTexte(Record(), offset, size);
  bSansCalcExtensions = sans;
}

void CArticle::GetBornesCode(Chaine& premier, Chaine& dernier) { BornesCle(0, kCodeArt, kCodeArtSize, premier, dernier); }
void CArticle::GetBornesDesignation(Chaine& premier, Chaine& dernier) {
  BornesCle(1, kDesignation, kDesignationSize, premier, dernier);
}
void CArticle::GetBornesFamille(Chaine& premier, Chaine& dernier) {
  BornesCle(2, kCodeFam, kCodeFamSize, premier, dernier);
}

bool CArticle::IsVariante() const {
  const uint8_t* r = Record();
  return r && (r[kCodeGamme1] || r[kCodeGamme1 + kCodeGammeSize] || r[kCodeGamme1 + 2 * kCodeGammeSize] ||
               r[kCodeArtMaster]);
}

Chaine CArticle::GetNomRubriqueGamme(int n) {
  Chaine name;
  name.Format("Gamme%d", n);
  return name;
}
Chaine CArticle::GetLibelleGamme(int n) const { return CGamme1::GetLibelleGamme(n); }
int CArticle::GetRaccourciGamme(int n) const { return CGamme1::GetAcceleratorGamme(n); }

// --- codes --------------------------------------------------------------------

void CArticle::GenererCodeAuto() {
  uint8_t* r = Record();
  if (!r) return;
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  int longueur = s ? s[kSocieteLgCode] : 0;
  if (longueur == 0 || longueur >= kCodeArtSize) longueur = kCodeArtSize - 1;
  const int moitie = longueur / 2;
  Chaine designation = ChampTexte(r, kDesignation, kDesignationSize);
  designation.MakeUpper();
  Chaine prefixe;
  for (int i = 0; i < moitie; ++i) {
    const char c = i < designation.GetLength() ? designation[i] : '0';
    prefixe += std::isalnum(static_cast<unsigned char>(c)) ? Chaine(c, 1) : Chaine("0");
  }
  Chaine sonde = prefixe;
  while (sonde.GetLength() < longueur - 1) sonde += "9";
  long numero = 1;
  {
    CArticle articles;
    articles.bSansCalcExtensions = true;
    const std::vector<char> cle = CleArticleCodes(sonde, kCodeArtSize);
    if (articles.GetLessEqual(0, cle.data(), kCodeArtSize) >= 0) {
      const Chaine code = ChampTexte(articles.Record(), kCodeArt, kCodeArtSize);
      bool chiffres = code.GetLength() == longueur && code.Left(moitie) == prefixe;
      for (int i = longueur / 2; chiffres && i < code.GetLength(); ++i)
        chiffres = std::isdigit(static_cast<unsigned char>(code[i])) != 0;
      if (chiffres) numero = std::atol(code.Right(moitie).GetString()) + 1;
    }
    const int chiffresNumero = longueur - moitie;
    for (;; ++numero) {
      Chaine candidat;
      candidat.Format("%s%0*ld", prefixe.GetString(), chiffresNumero, numero);
      if (candidat.GetLength() > longueur) return;  // every number of this prefix is taken
      const std::vector<char> k = CleArticleCodes(candidat, kCodeArtSize);
      if (articles.GetEqual(0, k.data(), kCodeArtSize) < 0) {
        PutTextArticleCodes(r, kCodeArt, kCodeArtSize, candidat);
        return;
      }
    }
  }
}

static_assert(CArticle::kCodeArtMasterSize - 1 == kVariantPrefixLength && CArticle::kCodeArtSize - 1 == kVariantCodeLength &&
              CArticle::kDesignationSize - 1 == kVariantDesignationLength);

Chaine CArticle::AssemblerCodeGamme() const {
  const uint8_t* r = Record();
  if (!r) return Chaine();
  const int nbGammes = Societe16(CSociete::kNbGammes);
  std::vector<Chaine> valeurs;
  std::vector<int> largeurs;
  for (int n = 0; n < 3; ++n) {
    if (n > 0 && nbGammes <= n) break;
    valeurs.push_back(ChampTexte(r, kCodeGamme1 + kCodeGammeSize * n, kCodeGammeSize));
    largeurs.push_back(Societe16(CSociete::kLgGamme + 2 * n));
  }
  return VariantCode(ChampTexte(r, kCodeArtMaster, kCodeArtMasterSize), valeurs, largeurs);
}

bool CArticle::CalcCodeArticleGamme() {
  uint8_t* r = Record();
  if (!r) return false;
  const Chaine code = AssemblerCodeGamme();
  // Cut to the field, two variants could share a code: a code that does
  // not fit is refused, as is one that another article holds.
  if (!VariantCodeFits(code)) return false;
  if (code != ChampTexte(r, kCodeArt, kCodeArtSize)) {
    CArticle articles;
    articles.bSansCalcExtensions = true;
    const std::vector<char> cle = CleArticleCodes(code, kCodeArtSize);
    if (articles.GetEqual(0, cle.data(), kCodeArtSize) >= 0) return false;
  }
  PutTextArticleCodes(r, kCodeArt, kCodeArtSize, code);
  return true;
}

void CArticle::RAZStatsStock() {
  uint8_t* r = Record();
  if (!r) return;
  for (int f : {kQteInventaire, kValInventaire, kQteEntrees, kValEntrees, kQteSorties, kValSorties, kQteCdeClient,
                kValCdeClient, kQteCdeFourn, kValCdeFourn, kQteVenteCaisse, kValVenteCaisse, kDerniereQteAchat,
                kDernierPxAchat})
    RecordPut(r, f, 0.0);
  for (int f : {kDateDerniereVente, kDateDernierAchat, kDateDernierTicket}) std::memset(r + f, 0, 12);
  std::memset(r + kDateInventaire, 0, 4);
  std::memset(r + kPrefixeInventaire, 0, 8);
  r[kTypeDernierAchat] = 0;
  std::memset(r + kDepots, 0, kNbDepots * kTailleDepot);
}

// --- family settings ------------------------------------------------------------

bool CArticle::LireParamFamille() {
  uint8_t* r = Record();
  if (!r) return false;
  if (!m_famille) m_famille = std::make_unique<GDataTable>(CFamille::kTableId);
  const std::vector<char> cle = CleArticleCodes(ChampTexte(r, kCodeFam, kCodeFamSize), kCodeFamSize);
  if (m_famille->GetEqual(0, cle.data(), kCodeFamSize) < 0) return false;
  const auto* f = static_cast<const uint8_t*>(m_famille->GetBuffer());
  r[kCalculTPF] = f[kFamCalculTPF];
  for (int i = 0; i < kNbTarifs; ++i)
    r[kArrondi + i] = f[CFamille::kArrondi + i] ? f[CFamille::kArrondi + i] : r[kCalculTTCAchatCoef];
  return true;
}

void CArticle::AppliquerParamFamille(const uint8_t* f, GDataTable* artFourn, CArtReappro* reappro,
                                     const GroupesFamille& g) {
  uint8_t* r = Record();
  if (!r || !f) return;
  if (!m_famille) m_famille = std::make_unique<GDataTable>(CFamille::kTableId);
  {
    const std::vector<char> cle = CleArticleCodes(ChampTexte(r, kCodeFam, kCodeFamSize), kCodeFamSize);
    m_famille->GetEqual(0, cle.data(), kCodeFamSize);
  }
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  const bool optionFamille = s && s[kSocieteOptionFamille];
  if (g[3]) {
    r[kCalculTPF] = f[kFamCalculTPF];
    r[kCodeTPF] = f[CFamille::kCodeTPF];
  }
  if (g[12] || g[2])
    for (int i = 0; i < kNbTarifs; ++i) {
      if (g[12]) {
        RecordPut(r, kCoeff + 8 * i, RecordGet<double>(f, CFamille::kCoeff + 8 * i));
        r[kArrondi + i] = f[CFamille::kArrondi + i] ? f[CFamille::kArrondi + i] : f[kFamArrondiDefaut];
        RecordPut(r, kMethodeArrondi + 2 * i, RecordGet<int16_t>(f, kFamMethodeArrondi + 2 * i));
      }
      if (g[2]) r[kCodeTVA + i] = f[CFamille::kCodeTVA + i];
    }
  if (g[12]) r[kCalculTTCAchatCoef] = f[kFamArrondiDefaut];
  if (g[11]) RecordPut(r, kColisage, RecordGet<float>(f, CFamille::kColisage));
  if (g[4]) r[kOption1 + 1] = f[CFamille::kOption2];
  if (g[5]) r[kOption1 + 2] = f[CFamille::kOption2 + 1];
  if (g[9]) RecordPut(r, kStatut, RecordGet<int16_t>(f, CFamille::kStatut));
  for (int k = 0; k < 3; ++k)
    if (g[23 + k]) r[kOption1 + 3 + k] = f[kFamOption4 + k];
  if (g[8]) r[kOption1] = f[CFamille::kOption2 + 2];
  if (g[1]) {
    r[kOptionGroupe0 + 1] = f[kFamOptionGroupe1];
    if (f[kFamOptionGroupe1]) {
      r[kOptionGroupe0 + 6] = f[dict::Famille::OptionGroupe6.offset];
      r[kOptionGroupe0 + 5] = f[dict::Famille::OptionGroupe5.offset];
      r[kOptionGroupe0 + 4] = f[dict::Famille::OptionGroupe4.offset];
      r[kOptionGroupe0 + 2] = f[dict::Famille::OptionGroupe2.offset];
      r[kOptionGroupe0 + 3] = f[dict::Famille::OptionGroupe3.offset];
      RecordPut(r, kOptionGroupeValeur, RecordGet<int16_t>(f, dict::Famille::OptionGroupeValeur.offset));
      r[kOptionGroupe7] = f[dict::Famille::OptionGroupe7.offset];
      r[kOptionGroupe8] = f[dict::Famille::OptionGroupe8.offset];
    }
  }
  if (g[13]) CopyText(r, kCodeClassement, kCodeClassementSize, f, kFamClassement, kCodeClassementSize);
  if (g[14]) CopyText(r, kCodeOption2, kCodeOption2Size, f, kFamCodeOption2, dict::Famille::CodeOption2.width);
  if (g[15]) CopyText(r, kCodeOption1, kCodeOptionSize, f, kFamCodeOption1, dict::Famille::CodeOption1.width);
  if (g[17]) r[kOptionGroupe0] = f[kFamOptionGroupe0];
  if (g[6]) {
    std::memcpy(r + kOperateur, f + CFamille::kOperateur, 6);
    std::memcpy(r + kOperande, f + CFamille::kOperande, 4 * sizeof(double));
  }
  if (g[2]) r[kTVAAchat] = f[kFamTVAAchat];
  if (g[16]) RecordPut(r, kValeurFamille, RecordGet<int32_t>(f, kFamValeur));
  if (g[10]) {
    for (int k = 0; k < 10; ++k) {
      CopyText(r, kParamA + 32 * k, kTailleCompte, f, CFamille::kParamA + 32 * k, kTailleCompte);
      CopyText(r, kParamB + 32 * k, kTailleCompte, f, CFamille::kParamA + 16 + 32 * k, kTailleCompte);
    }
    for (int k = 0; k < 4; ++k)
      CopyText(r, kParamC + kTailleCompte * k, kTailleCompte, f, CFamille::kParamC + kTailleCompte * k, kTailleCompte);
  }
  if (g[7] && artFourn && f[kFamFournisseur]) {
    const std::vector<char> fourn = CleArticleCodes(ChampTexte(f, kFamFournisseur, kFournCodeSize), kFournCodeSize);
    GDataTable fournisseurs(kFournTable);
    if (fournisseurs.GetEqual(0, fourn.data(), kFournCodeSize) >= 0) {
      const int16_t delai = RecordGet<int16_t>(static_cast<const uint8_t*>(fournisseurs.GetBuffer()), kFournDelai);
      std::vector<char> cle(kCodeArtSize + kFournCodeSize, 0);
      std::memcpy(cle.data(), r + kCodeArt, kCodeArtSize);
      std::memcpy(cle.data() + kCodeArtSize, fourn.data(), kFournCodeSize);
      if (artFourn->GetEqual(0, cle.data(), static_cast<int>(cle.size())) < 0) {
        float multiple = RecordGet<float>(r, kMultipleReappro);
        if (CDepot::IsMultiDepots() && reappro && s) {
          float maxi = 0, seuil = 0;
          reappro->GetQtes(ChampTexte(r, kCodeArt, kCodeArtSize), ChampTexte(s, CSociete::kDepotDefaut, CDepot::kCodeSize), maxi,
                           seuil, multiple);
        }
        artFourn->InitBuffer();
        auto* a = static_cast<uint8_t*>(artFourn->GetBuffer());
        std::memcpy(a, cle.data(), cle.size());
        RecordPut(a, dict::ArtFourn::PrixAchat.offset, RecordGet<double>(r, kPxAchat));
        RecordPut(a, dict::ArtFourn::MultipleReappro.offset, multiple);
        RecordPut(a, dict::ArtFourn::DelaiFournisseur.offset, delai);
        artFourn->Insert();
      }
    }
  }
  if (g[18]) CopyText(r, kFormule, kFormuleSize, f, CFamille::kFormule, CFamille::kFormuleSize);
  if (g[19]) RecordPut(r, kValeurFamille2, RecordGet<int16_t>(f, kFamValeur2));
  if (g[20]) RecordPut(r, kIdEcoMobilier, RecordGet<int16_t>(f, kFamIdEco));
  if (g[21]) r[kOptionSociete] = f[CFamille::kOptionSociete];
  if (g[22]) r[kHorsStock] = f[CFamille::kHorsStock];
  if (g[26]) r[kOptionHorsStock] = f[CFamille::kOptionHorsStock];
  if (!r[kHorsStock]) r[kOptionHorsStock] = 0;
  if (g[27]) {
    if (optionFamille) r[kOptionFamille1 + 2] = f[kFamOptionFamille + 2];
    else r[kQteEnGrammes] = f[kFamQteEnGrammes];
  }
  if (g[28]) r[kOptionFamille1] = f[kFamOptionFamille];
  if (g[29] && optionFamille) r[kOptionFamille1 + 1] = f[kFamOptionFamille + 1];
}

// --- duplication ------------------------------------------------------------------

long CArticle::Dupliquer(QWidget*, const Chaine& source, const Chaine& code, const Chaine& designation,
                         double qteInitiale, const EDate&, bool pasVariante) {
  uint8_t* r = Record();
  if (!r || code.IsEmpty()) return -1;
  const std::vector<char> cle = CleArticleCodes(source, kCodeArtSize);
  if (GetEqual(0, cle.data(), kCodeArtSize) < 0) return -1;
  r = Record();
  PutTextArticleCodes(r, kCodeArt, kCodeArtSize, code);
  if (!designation.IsEmpty()) PutTextArticleCodes(r, kDesignation, kDesignationSize, designation);
  std::memset(r + kCodeSecondaire, 0, kCodeArtSize);
  RAZStatsStock();
  RecordPut(r, kDateModification, GetAujourdhui());
  RecordPut(r, kHeureModification, Maintenant());
  if (pasVariante) {
    std::memset(r + kCodeGamme1, 0, 3 * kCodeGammeSize + kCodeArtMasterSize);
  } else {
    PutTextArticleCodes(r, kCodeArtMaster, kCodeArtMasterSize, code);
    if (!CalcCodeArticleGamme()) return -1;
  }
  if (qteInitiale != 0) RecordPut(r, kQteInitiale, static_cast<float>(qteInitiale));
  const Chaine nouveau = ChampTexte(r, kCodeArt, kCodeArtSize);
  if (!StartTransaction()) return -1;
  const long pos = Insert();
  if (pos < 0) {
    AbortTransaction();
    return -1;
  }
  // What hangs on the article goes with it, or nothing does.
  const std::vector<char> art = CleArticleCodes(source, kCodeArtSize);
  bool ok = CopierPlage(kArtFournArticleCodes, 0, art.data(), kCodeArtSize, 0, kCodeArtSize, nouveau) &&
            CopierPlage(kComposantArticleCodes, 0, art.data(), kCodeArtSize, kComposantComposeArticleCodes, kCodeArtSize,
                        nouveau) &&
            CopierPlage(kArtLieArticleCodes, 0, art.data(), kCodeArtSize, 0, kCodeArtSize, nouveau) &&
            CopierMemo(kMemoArticleArticleCodes, source, nouveau);
  for (uint8_t kind : {0, 2})
    if (ok) ok = CopierTexte(kind, source, nouveau);
  for (uint8_t kind : {4, 5, 10})
    if (ok) ok = CopierImage(kind, source, nouveau);
  if (!ok) {
    AbortTransaction();
    return -1;
  }
  if (!CloseTransaction()) {
    AbortTransaction();
    return -1;
  }
  if (RePos(pos) < 0) return -1;
  return pos;
}

// --- in-store bar codes -------------------------------------------------------------

Chaine CArticle::RechercherCodeBarre(Chaine& texte, double& prix, double& quantite) {
  prix = quantite = 0;
  if (!IsEAN13Valide(texte)) return Chaine();
  const std::string code = texte.GetString();
  const char* p = nullptr;
  const RegleEtiquette* regle = TrouverRegleEtiquette(code, p);
  if (!regle) return Chaine();
  (regle->prix ? prix : quantite) = LireValeurEtiquette(code, *regle);
  texte = code.substr(regle->debutArticle, regle->lgArticle).c_str();
  const std::vector<char> cle = CleArticleCodes(texte, kCodeArtSize);
  if (GetEqual(5, cle.data(), kCodeArtSize) < 0) {
    prix = quantite = 0;
    return Chaine();
  }
  if (quantite != 0 && Record()[kQteEnGrammes]) quantite /= 1000;
  return ChampTexte(Record(), kCodeArt, kCodeArtSize);
}
