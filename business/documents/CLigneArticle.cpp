// The line table's operations that take their data from the article.
#include <algorithm>
#include <cstring>

#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CDescArt.h"
#include "business/catalogue/CEcoMobilier.h"
#include "business/catalogue/CGrilleZelk.h"
#include "business/catalogue/CPromo.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/Fidelite.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/palvik/InternalModeSettings.h"

namespace {

// Article fields the line takes (article record).
constexpr int kArtQteDefaut = dict::Article::QteDefaut.offset;            // float
constexpr int kArtPoidsNetUnitaire = dict::Article::PoidsUnite.offset;    // float
constexpr int kArtPoidsUnitaire = dict::Article::PrecisionUnique.offset;  // float
constexpr int kArtCodeComplement = dict::Article::UniteVente.offset;
constexpr int kArtNonRemisable = dict::Article::Option4.offset, kArtHorsEscompte = dict::Article::Option5.offset,
              kArtExclu = dict::Article::Option6.offset;
constexpr int kArtPoints = dict::Article::ValeurFamille.offset;     // int32
constexpr int kArtCodeDEEE = dict::Article::ValeurFamille2.offset;  // int16
constexpr int kArtDEEEAchat = dict::Article::Octet1215.offset;
constexpr int kArtHorsFidelite = dict::Article::OptionFamille1.offset;
constexpr int kArtVariables[] = {1081, 1077, 1085};  // floats
constexpr int kLigneVariables[] = {502, 510, 518};
constexpr int kLigneFormule = dict::Ligne::Formule.offset;
constexpr int kLigneCodeComplement2 = dict::Ligne::CodeComplement2.offset;
constexpr int kArtEcoAchat = dict::Article::Octet2407.offset;
constexpr int kSocieteFlagPrixRevient = dict::Societe::PxCout.offset;
constexpr int kSocieteTPFRegimes = dict::Societe::AppliedTaxeSecondParties.offset;

// The loyalty programme that rules the lines: the first active one in the
// order of card kinds and amounts.
constexpr int kTableFidelite = dict::Fidelite::kTableId;
constexpr int kCleFideliteType = 3;
constexpr int kFidActive = dict::Fidelite::Active.offset, kFidExclurePromo = dict::Fidelite::ExclurePromo.offset,
              kFidExclureAbonnements = dict::Fidelite::ExclureAbonnements.offset,
              kFidExclureRemisesLigne = dict::Fidelite::ExclureRemisesLigne.offset;

std::vector<uint8_t> ProgrammeActif() {
  GDataTable programmes(kTableFidelite);
  for (long p = programmes.GetFirst(kCleFideliteType); p >= 0; p = programmes.GetNext()) {
    const auto* f = static_cast<const uint8_t*>(programmes.GetBuffer());
    if (f[kFidActive]) return std::vector<uint8_t>(f, f + programmes.GetSizeBuffer());
  }
  return {};
}

bool Exclut(const std::vector<uint8_t>& programme, int option) {
  return !programme.empty() && programme[option] != 0;
}

void CopierTexteLigneArticle(uint8_t* r, int offset, int taille, const uint8_t* source, int tailleSource) {
  std::memset(r + offset, 0, taille);
  std::memcpy(r + offset, source, strnlen(reinterpret_cast<const char*>(source), std::min(taille - 1, tailleSource)));
}

Chaine TexteLigneArticle(const uint8_t* r, int offset, int taille) {
  return Chaine(std::string(reinterpret_cast<const char*>(r + offset),
                            strnlen(reinterpret_cast<const char*>(r + offset), taille))
                    .c_str());
}

bool PartieAssujettie(const uint8_t* e) {
  return e[CPiece::kRegimeTaxe] == 0 || (e[CPiece::kRegimeTaxe] == 1 && e[CPiece::kNumTVAIntra] == 0);
}

// The regimes under which the eco-furniture contribution is charged.
bool PaieEcoMobilier(const uint8_t* e) {
  const uint8_t regime = e[CPiece::kRegimeTaxe];
  return regime == 0 || regime == 5 || regime == 6 || (regime == 1 && e[CPiece::kNumTVAIntra] == 0);
}

// The eco-furniture amount of one unit from the article's own amount, or
// the scale's (per kilogram of the unit measure when the scale says so).
double MontantEcoMobilier(const uint8_t* article, const uint8_t* bareme, float poidsUnite, uint8_t unitePoids) {
  const double propre = RecordGet<double>(article, CArticle::kEcoMontant);
  if (propre != 0) return propre;
  double montant = RecordGet<double>(bareme, CEcoMobilier::kMontantBareme);
  if (bareme[CEcoMobilier::kIndicBareme]) {
    montant *= ArticlePriceCalculator::ConvertPoidsEnKg(poidsUnite, unitePoids);
    RoundToDecimals(montant, EAppServices::CurrentDecimals().weights);
  }
  return montant;
}

// The eco-furniture category, code and amount of a line from a scale
// entry.
void PoserEcoMobilier(uint8_t* r, const uint8_t* article, const uint8_t* bareme, uint8_t categorie,
                      const uint8_t* code, int tailleCode) {
  r[CLigne::kCategorieEcoMobilier] = categorie;
  CopierTexteLigneArticle(r, CLigne::kCodeEcoMobilier, CArticle::kCodeEcoMobilierSize, code, tailleCode);
  RecordPut<double>(r, CLigne::kMontantEcoMobilier,
                    MontantEcoMobilier(article, bareme, RecordGet<float>(r, CLigne::kPoidsUnite),
                                       r[CLigne::kUnitePoids]));
}

// The supplier price of an article for a supplier, read into `fournisseurs`.
bool LirePrixFournisseur(CArtFourn& fournisseurs, const uint8_t* codeArticle, const uint8_t* codeFournisseur) {
  uint8_t cle[CArtFourn::kCodeArticleSize + CArtFourn::kCodeFournisseurSize] = {};
  std::memcpy(cle, codeArticle, strnlen(reinterpret_cast<const char*>(codeArticle), CArtFourn::kCodeArticleSize - 1));
  std::memcpy(cle + CArtFourn::kCodeArticleSize, codeFournisseur,
              strnlen(reinterpret_cast<const char*>(codeFournisseur), CArtFourn::kCodeFournisseurSize - 1));
  return fournisseurs.GetEqual(CArtFourn::kClePaire, cle, sizeof cle) >= 0;
}

bool LireArticleParCode(CArticle& articles, const uint8_t* code) {
  char cle[CArticle::kCodeArtSize] = {};
  std::strncpy(cle, reinterpret_cast<const char*>(code), CArticle::kCodeArtSize - 1);
  return articles.GetEqual(0, cle, CArticle::kCodeArtSize) >= 0;
}

// The valuation price of the article in `articles`, in the document's
// currency (`devise`: a foreign one, prices converted).
double PrixValorisation(CArticle& articles, bool devise) {
  const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
  const bool dernier = articles.IsValoDernierPxAchat();
  return RecordGet<double>(a, devise ? (dernier ? CArticle::kDernierPxAchatConv : CArticle::kPMPConv)
                                     : (dernier ? CArticle::kDernierPxAchat : CArticle::kPMP));
}

// The rich description of an article, empty when it has none.
std::string DescriptionRiche(const uint8_t* codeArticle) {
  CDescArt descriptions;
  std::string texte;
  if (descriptions.Find(CDescArt::texteArticle, TexteLigneArticle(codeArticle, 0, CArticle::kCodeArtSize)) >= 0)
    descriptions.GetBlobValue(CDescArt::kVarTexte, texte);
  return texte;
}

}  // namespace

void CLigne::RAZEcoTaxes() {
  uint8_t* r = Record();
  r[kCodeTVA] = r[kCodeTPF] = 0;
  RecordPut<int16_t>(r, kCodeDEEE, 0);
  RecordPut<double>(r, kMontantDEEE, 0);
  RecordPut<double>(r, kMontantEcoMobilier, 0);
  r[kCategorieEcoMobilier] = 0;
  std::memset(r + kCodeEcoMobilier, 0, CArticle::kCodeEcoMobilierSize);
}

void CLigne::AppliquerEcoDEEE(const uint8_t* entete, int16_t code) {
  if (code == 0 || !entete) return;
  const uint8_t regime = entete[CPiece::kRegimeTaxe];
  if (!(regime == 0 || regime == 4 || regime == 6 || (regime == 1 && entete[CPiece::kNumTVAIntra] == 0))) return;
  CDEEE bareme;
  if (bareme.GetEqual(0, &code, sizeof code) < 0) return;
  RecordPut<int16_t>(Record(), kCodeDEEE, code);
  RecordPut<double>(Record(), kMontantDEEE,
                    RecordGet<double>(static_cast<const uint8_t*>(bareme.GetBuffer()), CDEEE::kMontantContribution));
}

void CLigne::AppliquerPrixArticle(const uint8_t* entete, const uint8_t* article, bool appliquer, bool codeTVA) {
  m_entete = entete ? entete : m_entete;
  GetCalcul().AppliquerPrixArticle(m_entete, article, appliquer, codeTVA);
}

void CLigne::InitLigneArticle(CArticle& articles, const uint8_t* e) {
  if (e) SetEntete(e);
  e = m_entete;
  uint8_t* r = Record();
  auto* a = static_cast<uint8_t*>(articles.GetBuffer());
  if (!r || !a || !e) return;
  LineAmountCalculator& calcul = GetCalcul();
  const bool vente = !TypePiece::IsAchat(e[CPiece::kTypePiece]);
  const double tauxDevise = RecordGet<double>(e, CPiece::kTauxDevise);
  RAZEcoTaxes();
  CopierTexteLigneArticle(r, kCodeArticle, kTailleCodeArticle, a + CArticle::kCodeArt, CArticle::kCodeArtSize);
  if (e[CPiece::kCodeDepot]) CopierTexteLigneArticle(r, kCodeDepot, kTailleCodeDepot, e + CPiece::kCodeDepot, kTailleCodeDepot);
  CopierTexteLigneArticle(r, kCodeDevise, kTailleCodeDevise, e + CPiece::kCodeDevise, CPiece::kTailleCodeDevise);
  RecordPut<EDate>(r, kDateLivraison, RecordGet<EDate>(e, CPiece::kDateLivraison));
  articles.ConvertirPrix(tauxDevise);
  const bool devise = calcul.IsDeviseEtrangere();
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!vente) {
    const bool revient = societe && societe[kSocieteFlagPrixRevient];
    const bool ttc = r[kSaisieTTC] != 0;
    if (revient) RecordPut(r, kFraisApproche, RecordGet<double>(a, devise ? CArticle::kFraisApprocheConv : CArticle::kFraisApproche));
    int prixRevient = devise ? (revient ? (ttc ? CArticle::kPxRevientTTCConv : CArticle::kPxRevientConv)
                                        : (ttc ? CArticle::kPxAchatTTCConv : CArticle::kPxAchatConv))
                             : (revient ? (ttc ? CArticle::kPxRevientTTC : CArticle::kPxRevient) : CArticle::kPxAchat);
    RecordPut(r, kPxRevient, RecordGet<double>(a, prixRevient));
    RecordPut(r, kPxAchat, RecordGet<double>(a, devise ? (ttc ? CArticle::kPxAchatTTCConv : CArticle::kPxAchatConv)
                                                       : CArticle::kPxAchat));
    RecordPut(r, kPxValorisation, RecordGet<double>(a, devise ? CArticle::kPMPConv : CArticle::kPMP));
    if (PartieAssujettie(e) && a[CArticle::kTVAAchat] <= 9)
      r[e[CPiece::kAutoLiquidation] ? kCodeTVAOrigine : kCodeTVA] = a[CArticle::kTVAAchat];
  } else {
    const int tarif = e[CPiece::kNumTarif] < CArticle::kNbTarifs ? e[CPiece::kNumTarif] : 0;
    const bool assujettie = e[CPiece::kTypePiece] == TypePiece::kTicketCaisse
                                ? e[dict::Piece::TVAPortTicket.offset] != 0
                                : PartieAssujettie(e);
    if (assujettie && e[CPiece::kAutoLiquidation] == 0 && a[CArticle::kCodeTVA + tarif] <= 9)
      r[kCodeTVA] = a[CArticle::kCodeTVA + tarif];
    if ((e[CPiece::kRegimeTaxe] == 0 || (societe && societe[kSocieteTPFRegimes])) && a[CArticle::kCodeTPF] <= 9)
      r[kCodeTPF] = a[CArticle::kCodeTPF];
  }
  calcul.AppliquerPrixArticle(e, a, true, true);
  if (!vente) AppliquerPrixFournisseur(e, a);
  r[kCalculTPF] = a[CArticle::kCalculTPF];
  // The default quantity; an article counted negatively on sales.
  double quantite = RecordGet<float>(a, kArtQteDefaut);
  if (quantite == 0 && (RecordGet<double>(a, CArticle::kStockReel) > 0 || articles.IsHorsStock(false))) quantite = 1;
  if (a[CArticle::kNonFacturable] && vente) quantite = quantite == 0 ? -1 : -quantite;
  RecordPut(r, kQuantite, quantite);
  RecordPut(r, kQteSaisie, quantite);
  RecordPut<int32_t>(r, kPointsUnitaires, a[kArtHorsFidelite] ? 0 : RecordGet<int32_t>(a, kArtPoints));
  CopierTexteLigneArticle(r, kDesignation, kTailleDesignation, a + CArticle::kDesignation, CArticle::kDesignationSize);
  CopierTexteLigneArticle(r, kCodeRepresentant, 7, e + CPiece::kCodeRepresentant, CPiece::kTailleCodeRepresentant);
  CopierTexteLigneArticle(r, kCodeComplement, 5, a + kArtCodeComplement, 5);
  RecordPut<float>(r, kPoidsUnitaire, RecordGet<float>(a, kArtPoidsUnitaire));
  RecordPut<float>(r, kPoidsNetUnitaire, RecordGet<float>(a, kArtPoidsNetUnitaire));
  RecordPut<float>(r, kPoidsUnite, RecordGet<float>(a, CArticle::kPoidsNet));
  RecordPut<float>(r, kColisage, RecordGet<float>(a, CArticle::kColisage));
  r[kUnitePoids] = a[CArticle::kUnitePoids];
  RecordPut<double>(r, kCoefficient, RecordGet<double>(a, CArticle::kQteFormule));
  r[kNonRemisable] = a[kArtNonRemisable];
  r[kHorsEscompte] = a[kArtHorsEscompte];
  r[kExclu] = a[kArtExclu];
  for (int k = 0; k < 3; ++k)
    CopierTexteLigneArticle(r, kCodeClasse1 + k * kTailleCodeClasse, kTailleCodeClasse, a + CArticle::kCodeGamme1 + 10 * k,
                CArticle::kCodeGammeSize);
  CopierTexteLigneArticle(r, kCodeClasse4, 8, a + CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize);
  CopierTexteLigneArticle(r, kLigneCodeComplement2, 7, a + CArticle::kCodeClassement, CArticle::kCodeClassementSize);
  if (vente || a[kArtDEEEAchat] == 0) AppliquerEcoDEEE(e, RecordGet<int16_t>(a, kArtCodeDEEE));
  if (vente || a[kArtEcoAchat] == 0)
    CalcEcoTaxes(e, a[CArticle::kTypeEcoMobilier], TexteLigneArticle(a, CArticle::kCodeEcoMobilier, CArticle::kCodeEcoMobilierSize),
                 nullptr);
  if (vente) {
    // The valuation price, in the document's currency.
    const double valorisation = PrixValorisation(articles, devise);
    RecordPut(r, kPxValorisation, valorisation);
    RecordPut(r, kPxRevient, valorisation);
  }
  calcul.CalcRemiseLigne(tauxDevise, false);
  if (RecordGet<double>(r, kCoefficient) != 0 && RecordGet<double>(r, kQteSaisie) != 0) calcul.CalcQuantite();
  m_description = DescriptionRiche(a + CArticle::kCodeArt);
  for (int k = 0; k < 3; ++k) RecordPut<double>(r, kLigneVariables[k], RecordGet<float>(a, kArtVariables[k]));
  CopierTexteLigneArticle(r, kLigneFormule, 32, a + CArticle::kFormule, CArticle::kFormuleSize);
  r[dict::Ligne::Art.offset] = a[dict::Article::ArtLigne.offset];
  r[dict::Ligne::Art2.offset] = a[dict::Article::ArtLigne2.offset];
  if (e[CPiece::kTypePiece] == TypePiece::kTicketCaisse) r[kNumTarif] = e[CPiece::kNumTarif];
  CalcExtensionsLigne();
  if (!vente) AppliquerArticleFournisseur(e, a);
  // A sale showing the supplier's reference: the article's only supplier's.
  if (e[CPiece::kTypePiece] > TypePiece::kDevis && EAppServices::CurrentColonneRefFournisseur()) {
    CArtFourn fournisseurs;
    char cle[CArtFourn::kCodeArticleSize] = {};
    std::strncpy(cle, reinterpret_cast<const char*>(a + CArticle::kCodeArt), CArtFourn::kCodeArticleSize - 1);
    fournisseurs.SetKeyRange(CArtFourn::kClePrincipal, cle, sizeof cle, nullptr, 0);
    if (fournisseurs.GetFirst(CArtFourn::kClePrincipal) >= 0) {
      const std::vector<uint8_t> seul(static_cast<const uint8_t*>(fournisseurs.GetBuffer()),
                                      static_cast<const uint8_t*>(fournisseurs.GetBuffer()) + CArtFourn::kRefFournisseur +
                                          CArtFourn::kRefFournisseurSize);
      if (fournisseurs.GetNext() < 0)
        CopierTexteLigneArticle(r, kRefFournisseur, kTailleRefFournisseur, seul.data() + CArtFourn::kRefFournisseur,
                    CArtFourn::kRefFournisseurSize);
    }
  }
  const uint8_t genre = a[CArticle::kTypeArt];
  if (genre == 2 || genre == 3) CalcCoutCompose(e, a);
}

void CLigne::AppliquerPrixFournisseur(const uint8_t* e, const uint8_t* a) {
  CArtFourn& fournisseurs = m_prixFournisseurs.Get();
  CArticle& articles = m_articlesPrixFourn.Get();
  if (!LirePrixFournisseur(fournisseurs, a + CArticle::kCodeArt, e + CPiece::kCodeTiers) ||
      !LireArticleParCode(articles, a + CArticle::kCodeArt))
    return;
  uint8_t* r = Record();
  fournisseurs.CalcPrixAchatLigne(articles, e, r);
  const int champ = r[kSaisieTTC] ? kPxUnitTTC : kPxUnitHT;
  double prix = RecordGet<double>(r, champ);
  RoundToDecimals(prix, LineAmountCalculator::DecimalesPrix());
  RecordPut(r, champ, prix);
}

void CLigne::AppliquerArticleFournisseur(const uint8_t* e, const uint8_t* a) {
  CArtFourn fournisseurs;
  if (!LirePrixFournisseur(fournisseurs, a + CArticle::kCodeArt, e + CPiece::kCodeTiers)) return;
  const auto* f = static_cast<const uint8_t*>(fournisseurs.GetBuffer());
  uint8_t* r = Record();
  if (e[CPiece::kTypePiece] == TypePiece::kCommandeFournisseur) {
    EDate livraison = RecordGet<EDate>(e, CPiece::kDatePiece);
    livraison += RecordGet<int16_t>(f, CArtFourn::kDelaiFournisseur);
    RecordPut<EDate>(r, kDateLivraison, livraison);
  }
  CopierTexteLigneArticle(r, kRefFournisseur, kTailleRefFournisseur, f + CArtFourn::kRefFournisseur, CArtFourn::kRefFournisseurSize);
  if (a[kArtDEEEAchat]) {
    RecordPut<int16_t>(r, kCodeDEEE, 0);
    RecordPut<double>(r, kMontantDEEE, 0);
    int16_t code = RecordGet<int16_t>(f, CArtFourn::kCodeDEEE);
    CDEEE bareme;
    if (code != 0 && bareme.GetEqual(0, &code, sizeof code) >= 0) {
      RecordPut<int16_t>(r, kCodeDEEE, code);
      RecordPut<double>(r, kMontantDEEE,
                        RecordGet<double>(static_cast<const uint8_t*>(bareme.GetBuffer()), CDEEE::kMontantContribution));
    }
  }
  if (PaieEcoMobilier(e) && a[kArtEcoAchat]) {
    RecordPut<double>(r, kMontantEcoMobilier, 0);
    int16_t id = RecordGet<int16_t>(f, CArtFourn::kIdEcoMobilier);
    CEcoMobilier baremes;
    if (id != 0 && baremes.GetEqual(0, &id, sizeof id) >= 0)
      PoserEcoMobilier(r, a, static_cast<const uint8_t*>(baremes.GetBuffer()), f[CArtFourn::kTypeEcoMobilier],
                       f + CArtFourn::kCodeEcoMobilier, CArtFourn::kCodeEcoMobilierSize);
  }
}

void CLigne::CalcCoutCompose(const uint8_t* e, const uint8_t* a) {
  uint8_t* r = Record();
  const bool devise = GetCalcul().IsDeviseEtrangere();
  const double taux = RecordGet<double>(e, CPiece::kTauxDevise);
  double cout = 0;
  CComposant composants;
  composants.SetRangeCompose(TexteLigneArticle(a, CArticle::kCodeArt, CArticle::kCodeArtSize));
  CArticle articles;
  for (long p = composants.GetFirst(0); p >= 0; p = composants.GetNext()) {
    const auto* c = static_cast<const uint8_t*>(composants.GetBuffer());
    if (!LireArticleParCode(articles, c + CComposant::kCodeComposant)) continue;
    articles.ConvertirPrix(taux);
    const auto* composant = static_cast<const uint8_t*>(articles.GetBuffer());
    cout += RecordGet<double>(composant, devise ? CArticle::kPMPConv : CArticle::kPMP) *
            RecordGet<double>(c, CComposant::kQuantite);
  }
  RecordPut<double>(r, kPxValorisation, 0);
  RecordPut<double>(r, kPxRevient, cout);
}

std::vector<uint8_t> CLigne::ProgrammeFidelite() {
  if (!m_lectures.actives) return ProgrammeActif();
  if (!m_lectures.programmeLu) {
    m_lectures.programme = ProgrammeActif();
    m_lectures.programmeLu = true;
  }
  return m_lectures.programme;
}

void CLigne::AppliquerTarif(const uint8_t* article, const uint8_t* entete) {
  if (!article || !entete) return;
  if (entete != m_entete) SetEntete(entete);
  GetCalcul().AppliquerRemises(article, entete);
  SInternalModeSettings modes;
  if (ReadInternalModeSettings(modes).internalMode) {
    CGrilleZelk grille;
    RecordPut<double>(Record(), kTauxRemise,
                      grille.GetPrixArticleClient(TexteLigneArticle(article, CArticle::kCodeArt, CArticle::kCodeArtSize),
                                                  TexteLigneArticle(entete, CPiece::kCodeTiers, CPiece::kTailleCodeTiers)));
  }
  AppliquerPointsTicket(article, entete);
}

void CLigne::AppliquerPointsTicket(const uint8_t* article, const uint8_t* entete) {
  if (!article || !entete || entete[CPiece::kTypePiece] != TypePiece::kTicketCaisse) return;
  if (!Exclut(ProgrammeFidelite(), kFidExclureRemisesLigne)) return;
  uint8_t* r = Record();
  RecordPut<int32_t>(r, kPointsUnitaires,
                     RecordGet<double>(r, kTauxRemise) == 0 ? RecordGet<int32_t>(article, kArtPoints) : 0);
}

void CLigne::RechargerArticle(CArticle& articles, uint8_t type) {
  uint8_t* r = Record();
  const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
  if (!r || !a) return;
  if (type == TypePiece::kEntreeStock) {
    RecordPut<double>(r, kPxRevient, RecordGet<double>(a, CArticle::kPxRevient));
  } else {
    RecordPut<double>(r, kPxRevient, PrixValorisation(articles, false));
    if (type == TypePiece::kInventaire) {
      // The article's stock in the line's depot, all movements counted.
      Chaine depot = TexteLigneArticle(r, kCodeDepot, kTailleCodeDepot);
      if (depot.IsEmpty()) depot = EAppServices::Get() ? EAppServices::Get()->GetCurrentDepot() : Chaine();
      double stock = RecordGet<double>(a, CArticle::kStockReel);
      if (CDepot::IsMultiDepots() && !depot.IsEmpty()) {
        const int k = articles.FindDepotEntry(depot);
        stock = k >= 0 && a[CArticle::kDepots + CArticle::kTailleDepot * k]
                    ? RecordGet<double>(a, CArticle::kStocksDepots + CArticle::kTailleStocksDepot * k)
                    : 0.0;
      }
      RecordPut<double>(r, kStockTheorique, stock);
    }
  }
  const std::string riche = DescriptionRiche(a + CArticle::kCodeArt);
  if (!riche.empty()) m_description = riche;
  CopierTexteLigneArticle(r, kDesignation, kTailleDesignation, a + CArticle::kDesignation, CArticle::kDesignationSize);
  CopierTexteLigneArticle(r, kLigneCodeComplement2, 7, a + CArticle::kCodeClassement, CArticle::kCodeClassementSize);
  RecordPut<float>(r, kPoidsUnitaire, RecordGet<float>(a, kArtPoidsUnitaire));
  RecordPut<float>(r, kPoidsNetUnitaire, RecordGet<float>(a, kArtPoidsNetUnitaire));
  RecordPut<float>(r, kPoidsUnite, RecordGet<float>(a, CArticle::kPoidsNet));
  RecordPut<float>(r, kColisage, RecordGet<float>(a, CArticle::kColisage));
}

bool CLigne::CalcEcoTaxes(const uint8_t* e, uint8_t categorie, const Chaine& code, CLigneComp* composants) {
  if (!e || RecordGet<int32_t>(e, CPiece::kModeEcoMobilier) == 0 || !PaieEcoMobilier(e)) return true;
  uint8_t* r = Record();
  const bool vente = !TypePiece::IsAchat(e[CPiece::kTypePiece]);
  // Without a scale code nor components there is nothing to read.
  if (!composants && code.IsEmpty()) return true;
  CArticle articles;
  if (!LireArticleParCode(articles, r + kCodeArticle)) return true;
  const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
  if (!vente && !a[CArticle::kOptionSociete]) return true;
  if (!composants) {
    if (code.IsEmpty()) return true;
    CEcoMobilier baremes;
    // Key 1 of the scale: the code, then the category.
    uint8_t cle[CEcoMobilier::kCleCodeSize] = {};
    std::memcpy(cle, code.GetString(), std::min<int>(code.GetLength(), CEcoMobilier::kCodeEcoMobilierSize - 1));
    cle[CEcoMobilier::kCodeEcoMobilierSize] = categorie;
    if (baremes.GetEqual(CEcoMobilier::kCleCode, cle, sizeof cle) < 0) return true;
    PoserEcoMobilier(r, a, static_cast<const uint8_t*>(baremes.GetBuffer()), a[CArticle::kTypeEcoMobilier],
                     a + CArticle::kCodeEcoMobilier, CArticle::kCodeEcoMobilierSize);
    return true;
  }
  if (RecordGet<double>(a, CArticle::kEcoMontant) != 0) return true;
  // Each component priced from its own article, all written together.
  const bool fournisseur = !vente && a[kArtEcoAchat];
  const double quantiteLigne = RecordGet<double>(r, kQuantite);
  const int decimales = LineAmountCalculator::DecimalesMontant();
  std::vector<long> positions;
  for (long p = composants->GetFirstComposant(r); p >= 0; p = composants->GetNext()) positions.push_back(p);
  if (!composants->StartTransaction()) return false;
  bool ok = true, trouve = false;
  double somme = 0;
  for (long p : positions) {
    if (composants->RePos(p) < 0) continue;
    uint8_t* c = static_cast<uint8_t*>(composants->GetBuffer());
    CArticle article;
    if (!LireArticleParCode(article, c + CLigneComp::kCodeArticle)) continue;
    const auto* ac = static_cast<const uint8_t*>(article.GetBuffer());
    int16_t id = RecordGet<int16_t>(ac, CArticle::kIdEcoMobilier);
    if (fournisseur) {
      CArtFourn fournisseurs;
      id = LirePrixFournisseur(fournisseurs, c + CLigneComp::kCodeArticle, e + CPiece::kCodeTiers)
               ? RecordGet<int16_t>(static_cast<const uint8_t*>(fournisseurs.GetBuffer()), CArtFourn::kIdEcoMobilier)
               : 0;
    }
    CEcoMobilier baremes;
    if (id == 0 || baremes.GetEqual(0, &id, sizeof id) < 0) continue;
    const auto* b = static_cast<const uint8_t*>(baremes.GetBuffer());
    CopierTexteLigneArticle(c, CLigneComp::kCodeEcoMobilier, CLigneComp::kTailleCodeEcoMobilier, b + CEcoMobilier::kCodeEcoMobilier,
                CEcoMobilier::kCodeEcoMobilierSize);
    c[CLigneComp::kCategorieEcoMobilier] = b[CEcoMobilier::kOrganisme];
    double montant =
        MontantEcoMobilier(ac, b, RecordGet<float>(c, CLigneComp::kPoidsUnite), c[CLigneComp::kUnitePoids]);
    RecordPut<double>(c, CLigneComp::kMontantEcoMobilier, montant);
    ok = composants->Update(p) >= 0;
    if (!ok) break;
    // The component's share of one unit of the line.
    const double parUnite = quantiteLigne != 0 ? RecordGet<double>(c, CLigneComp::kQuantite) / quantiteLigne : 1;
    montant *= parUnite;
    RoundToDecimals(montant, decimales);
    somme += montant;
    trouve = true;
  }
  if (!ok) {
    composants->AbortTransaction();
    return false;
  }
  if (!composants->CloseTransaction()) return false;
  if (trouve) {
    std::memset(r + kCodeEcoMobilier, 0, CArticle::kCodeEcoMobilierSize);
    RoundToDecimals(somme, EAppServices::CurrentDecimals().weights);
    RecordPut<double>(r, kMontantEcoMobilier, somme);
  }
  return true;
}

bool CLigne::ExisteInventaire(const Chaine& article, const uint8_t* identite, const Chaine& depot, const EDate& date) {
  // Key 5: type, line kind, article, date.
  uint8_t du[2 + kTailleCodeArticle + sizeof(EDate)] = {TypePiece::kInventaire, kLigneArticle};
  std::memcpy(du + 2, article.GetString(), std::min<int>(article.GetLength(), kTailleCodeArticle - 1));
  uint8_t au[sizeof du];
  std::memcpy(au, du, sizeof du);
  RecordPut<EDate>(au, 2 + kTailleCodeArticle, date);
  GDataTable lignes(kTableId);
  lignes.SetKeyRange(kCleArticle, du, sizeof du, au, sizeof au);
  char code[kTailleCodeDepot] = {};
  std::memcpy(code, depot.GetString(), std::min<int>(depot.GetLength(), kTailleCodeDepot - 1));
  for (long p = lignes.GetLast(kCleArticle); p >= 0; p = lignes.GetPrevious()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (std::memcmp(l, identite, kTailleIdentite) == 0) continue;
    if (l[kTypePiece] == TypePiece::kInventaire && l[kTypeLigne] == kLigneArticle &&
        std::strncmp(reinterpret_cast<const char*>(l + kCodeDepot), code, kTailleCodeDepot) == 0)
      return true;
  }
  return false;
}

bool CLigne::ChercherPromo(const uint8_t* entete, int type, int typeCle, const Chaine& code) {
  CPromItem items;
  if (!items.Chercher(TexteLigneArticle(Record(), kCodePromo, 11), typeCle, code)) return false;
  const double valeur = RecordGet<double>(static_cast<const uint8_t*>(items.GetBuffer()), CPromItem::kValeurItem);
  if (valeur == 0) return false;
  uint8_t* r = Record();
  if (type == 0) {
    RecordPut(r, kTauxRemise, valeur);
  } else if (type == 1) {
    AppliquerMontantPromo(entete, valeur);
  }
  return true;
}

void CLigne::CalcPromoLigne(const uint8_t* entete, const Chaine& famille) {
  uint8_t* r = Record();
  // The loyalty programme may leave subscriptions and promotions out.
  const std::vector<uint8_t> programme = ProgrammeFidelite();
  if (RecordGet<int32_t>(r, kNumAbonnement) != 0 && Exclut(programme, kFidExclureAbonnements))
    RecordPut<int32_t>(r, kPointsUnitaires, 0);
  const Chaine code = TexteLigneArticle(r, kCodePromo, 11);
  if (code.IsEmpty()) {
    RecordPut(r, kTauxRemise, 0.0);
    return;
  }
  CPromo promos;
  char cle[CPromo::kCodePromoSize] = {};
  std::strncpy(cle, code.GetString(), CPromo::kCodePromoSize - 1);
  if (promos.GetEqual(0, cle, CPromo::kCodePromoSize) < 0) {
    RecordPut(r, kTauxRemise, 0.0);
    return;
  }
  if (Exclut(programme, kFidExclurePromo)) RecordPut<int32_t>(r, kPointsUnitaires, 0);
  const auto* p = static_cast<const uint8_t*>(promos.GetBuffer());
  const int type = p[CPromo::kTypePromo];
  // The items first: the article's, the family's, the generic article's.
  if (ChercherPromo(entete, type, 0, TexteLigneArticle(r, kCodeArticle, kTailleCodeArticle))) return;
  if (!famille.IsEmpty() && ChercherPromo(entete, type, 1, famille)) return;
  if (ChercherPromo(entete, type, 2, TexteLigneArticle(r, kCodeClasse4, 8))) return;
  const double valeur = RecordGet<double>(p, CPromo::kValeurPromo);
  if (type == 0) {
    RecordPut(r, kTauxRemise, valeur);
  } else if (type == 1) {
    AppliquerMontantPromo(entete, valeur);
  }
}

void CLigne::AppliquerMontantPromo(const uint8_t* entete, double montant) {
  uint8_t* r = Record();
  LineAmountCalculator& calcul = GetCalcul();
  const double taux = entete ? RecordGet<double>(entete, CPiece::kTauxDevise) : 0;
  if (calcul.IsDeviseEtrangere() && taux != 0) {
    MultiplyRounded(montant, montant, taux, LineAmountCalculator::DecimalesMontant());
    RoundToDecimals(montant, LineAmountCalculator::DecimalesPrix());
  }
  // An amount off above the unit price leaves a net price of 0.
  if (r[kSaisieTTC]) {
    const double unitaire = RecordGet<double>(r, kPxUnitTTC);
    RecordPut(r, kPxNetTTC, montant <= unitaire ? unitaire - montant : 0);
  } else {
    const double unitaire = RecordGet<double>(r, kPxUnitHT);
    RecordPut(r, kPxNetHT, unitaire >= montant ? unitaire - montant : 0);
  }
  calcul.CalcTauxRemise();
}

bool CLigne::CreerEntreeStockInitial(const DemandeStockInitial& d) {
  if (!d.article || !GetBuffer()) return false;
  const uint8_t* a = d.article;
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  EDate date = d.date;
  if (!date.IsValid()) date.Today();
  uint8_t identite[CPiece::kTailleIdentite] = {TypePiece::kEntreeStock};
  bool trouve = false;
  const bool reprise = d.reutiliser && m_stockInitialPris;
  if (reprise) {
    // This run's stock entry of the same date takes the line.
    CPiece entetes;
    for (long pos : m_entetesStockInitial) {
      if (entetes.RePos(pos) < 0) continue;
      const auto* e = static_cast<const uint8_t*>(entetes.GetBuffer());
      if (e[CPiece::kTypePiece] == TypePiece::kEntreeStock && RecordGet<EDate>(e, CPiece::kDatePiece) == date) {
        std::memcpy(identite, e, CPiece::kTailleIdentite);
        trouve = true;
        break;
      }
    }
  }
  if (!trouve) {
    uint8_t numero[CPiece::kTailleIdentite - 1] = {};
    CSociete societes;
    if (!societes.GetNumeroPiece(nullptr, TypePiece::kEntreeStock, numero, true, false)) return false;
    std::memcpy(identite + 1, numero, sizeof numero);
    if (RecordGet<int32_t>(identite, CPiece::kNumeroPiece) == 0) return false;
  }
  InitBuffer();
  uint8_t* r = Record();
  std::memcpy(r, identite, CPiece::kTailleIdentite);
  if (reprise) {
    NouveauGroupe();
  } else {
    RecordPut<int32_t>(r, kGroupe, 1);
    RecordPut<double>(r, kPosition, kPositionFin);
  }
  r[kTypeLigne] = kLigneArticle;
  CopierTexteLigneArticle(r, kCodeArticle, kTailleCodeArticle, a + CArticle::kCodeArt, CArticle::kCodeArtSize);
  CopierTexteLigneArticle(r, kDesignation, kTailleDesignation, a + CArticle::kDesignation, CArticle::kDesignationSize);
  if (societe) CopierTexteLigneArticle(r, kCodeDevise, kTailleCodeDevise, societe + CSociete::kCodeDevise, kTailleCodeDevise);
  RecordPut<EDate>(r, kDatePiece, date);
  RecordPut<double>(r, kQuantite, RecordGet<float>(a, CArticle::kQteInitiale));
  RecordPut<double>(r, kPxRevient, RecordGet<double>(a, CArticle::kPxRevient));
  Chaine libelle;
  libelle.LoadString(5264);
  CopierTexteLigneArticle(r, kLibelle, 101, reinterpret_cast<const uint8_t*>(libelle.GetString()), 101);
  std::memset(r + kCodeDepot, 0, kTailleCodeDepot);
  std::memcpy(r + kCodeDepot, d.depot.GetString(), std::min<int>(d.depot.GetLength(), kTailleCodeDepot));
  for (int k = 0; k < 3; ++k)
    CopierTexteLigneArticle(r, kCodeClasse1 + k * kTailleCodeClasse, kTailleCodeClasse, a + CArticle::kCodeGamme1 + 10 * k,
                CArticle::kCodeGammeSize);
  CopierTexteLigneArticle(r, kCodeClasse4, 8, a + CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize);
  m_stockInitialPris = true;
  // The line, its header and the stock go in together.
  if (!StartTransaction()) return false;
  bool ok = Insert() >= 0;
  long posEntete = -1;
  if (ok) {
    CPiece entetes;
    entetes.SetCascade(false);
    entetes.InitBuffer();
    auto* e = static_cast<uint8_t*>(entetes.GetBuffer());
    std::memcpy(e, identite, CPiece::kTailleIdentite);
    RecordPut<EDate>(e, CPiece::kDatePiece, date);
    std::memset(e + CPiece::kCodeDevise, 0, CPiece::kTailleCodeDevise);
    std::memcpy(e + CPiece::kCodeDevise, r + kCodeDevise, kTailleCodeDevise - 1);
    std::memset(e + CPiece::kCodeDepot, 0, CPiece::kTailleCodeDepot);
    std::memcpy(e + CPiece::kCodeDepot, r + kCodeDepot, CPiece::kTailleCodeDepot - 1);
    posEntete = entetes.EnregistrerEntete();
    ok = posEntete >= 0;
  }
  if (ok) {
    CArticle propre;
    CArticle& articles = d.articles ? *d.articles : propre;
    if (!d.articles) articles.InitBuffer();
    ok = articles.MAJStockLigne(r, true);
  }
  if (!ok) {
    AbortTransaction();
    return false;
  }
  if (!CloseTransaction()) return false;
  auto place = std::lower_bound(m_entetesStockInitial.begin(), m_entetesStockInitial.end(), posEntete);
  if (place == m_entetesStockInitial.end() || *place != posEntete) m_entetesStockInitial.insert(place, posEntete);
  return true;
}

bool CLigne::CreerEntreesStockInitialDepots(const uint8_t* article, const std::vector<QteInitialeDepot>& lignes,
                                            CArticle* articles, int* depotEnEchec) {
  if (depotEnEchec) *depotEnEchec = 0;
  if (!article) return false;
  // The record as each depot's entry states it: its quantity.
  std::vector<uint8_t> fiche(article, article + dict::Article::kSize);
  DemandeStockInitial demande;
  demande.article = fiche.data();
  demande.reutiliser = true;
  demande.articles = articles;
  if (!StartTransaction()) return false;
  // The stock entries of this run start afresh: a failure leaves none.
  const bool pris = m_stockInitialPris;
  const std::vector<long> entetes = m_entetesStockInitial;
  for (size_t n = 1; n <= lignes.size() && static_cast<int>(n) < CDepot::GetNbCache(); ++n) {
    const QteInitialeDepot& ligne = lignes[n - 1];
    if (ligne.quantite == 0) continue;
    RecordPut(fiche.data(), CArticle::kQteInitiale, ligne.quantite);
    demande.date = ligne.date;
    demande.depot = CDepot::GetCacheCode(static_cast<int>(n));
    if (!CreerEntreeStockInitial(demande)) {
      AbortTransaction();
      m_stockInitialPris = pris;
      m_entetesStockInitial = entetes;
      if (depotEnEchec) *depotEnEchec = static_cast<int>(n);
      return false;
    }
  }
  if (CloseTransaction()) return true;
  AbortTransaction();
  m_stockInitialPris = pris;
  m_entetesStockInitial = entetes;
  return false;
}
