// The line table's operations that take their data from the article.
#include <algorithm>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CEcoMobilier.h"
#include "business/catalogue/CPromo.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"

namespace {

// Article fields the line takes (article record).
constexpr int kArtQteDefaut = 276;        // float
constexpr int kArtPoidsNetUnitaire = 280;  // float
constexpr int kArtPoidsUnitaire = 284;     // float
constexpr int kArtCodeComplement = 316;
constexpr int kArtNonRemisable = 334, kArtHorsEscompte = 335, kArtExclu = 336;
constexpr int kArtPoints = 1177;           // int32
constexpr int kArtCodeDEEE = 1213;         // int16
constexpr int kArtDEEEAchat = 1215;
constexpr int kArtHorsFidelite = 2404;
constexpr int kArtVariables[] = {1081, 1077, 1085};  // floats
constexpr int kLigneVariables[] = {502, 510, 518};
constexpr int kLigneFormule = 526;
constexpr int kLigneCodeComplement2 = 664;
constexpr int kSocieteFlagPrixRevient = 2776;
constexpr int kSocieteTPFRegimes = 2652;

void CopierTexte(uint8_t* r, int offset, int taille, const uint8_t* source, int tailleSource) {
  std::memset(r + offset, 0, taille);
  std::memcpy(r + offset, source, strnlen(reinterpret_cast<const char*>(source), std::min(taille - 1, tailleSource)));
}

Chaine Texte(const uint8_t* r, int offset, int taille) {
  return Chaine(std::string(reinterpret_cast<const char*>(r + offset),
                            strnlen(reinterpret_cast<const char*>(r + offset), taille))
                    .c_str());
}

bool PartieAssujettie(const uint8_t* e) {
  return e[CPiece::kRegimeTaxe] == 0 || (e[CPiece::kRegimeTaxe] == 1 && e[CPiece::kNumTVAIntra] == 0);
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
  CopierTexte(r, kCodeArticle, kTailleCodeArticle, a + CArticle::kCodeArt, CArticle::kCodeArtSize);
  if (e[CPiece::kCodeDepot]) CopierTexte(r, kCodeDepot, kTailleCodeDepot, e + CPiece::kCodeDepot, kTailleCodeDepot);
  CopierTexte(r, kCodeDevise, kTailleCodeDevise, e + CPiece::kCodeDevise, CPiece::kTailleCodeDevise);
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
    const bool assujettie = e[CPiece::kTypePiece] == TypePiece::kTicketCaisse ? e[3112] != 0 : PartieAssujettie(e);
    if (assujettie && e[CPiece::kAutoLiquidation] == 0 && a[CArticle::kCodeTVA + tarif] <= 9)
      r[kCodeTVA] = a[CArticle::kCodeTVA + tarif];
    if ((e[CPiece::kRegimeTaxe] == 0 || (societe && societe[kSocieteTPFRegimes])) && a[CArticle::kCodeTPF] <= 9)
      r[kCodeTPF] = a[CArticle::kCodeTPF];
  }
  calcul.AppliquerPrixArticle(e, a, true, true);
  r[kCalculTPF] = a[CArticle::kCalculTPF];
  // The default quantity; an article counted negatively on sales.
  double quantite = RecordGet<float>(a, kArtQteDefaut);
  if (quantite == 0 && (RecordGet<double>(a, CArticle::kStockReel) > 0 || articles.IsHorsStock(false))) quantite = 1;
  if (a[CArticle::kNonFacturable] && vente) quantite = quantite == 0 ? -1 : -quantite;
  RecordPut(r, kQuantite, quantite);
  RecordPut(r, kQteSaisie, quantite);
  RecordPut<int32_t>(r, kPointsUnitaires, a[kArtHorsFidelite] ? 0 : RecordGet<int32_t>(a, kArtPoints));
  CopierTexte(r, kDesignation, kTailleDesignation, a + CArticle::kDesignation, CArticle::kDesignationSize);
  CopierTexte(r, kCodeRepresentant, 7, e + CPiece::kCodeRepresentant, CPiece::kTailleCodeRepresentant);
  CopierTexte(r, kCodeComplement, 5, a + kArtCodeComplement, 5);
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
    CopierTexte(r, kCodeClasse1 + k * kTailleCodeClasse, kTailleCodeClasse, a + CArticle::kCodeGamme1 + 10 * k,
                CArticle::kCodeGammeSize);
  CopierTexte(r, kCodeClasse4, 8, a + CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize);
  CopierTexte(r, kLigneCodeComplement2, 7, a + CArticle::kCodeClassement, CArticle::kCodeClassementSize);
  if (vente || a[kArtDEEEAchat] == 0) AppliquerEcoDEEE(e, RecordGet<int16_t>(a, kArtCodeDEEE));
  if (vente) {
    // The valuation price, in the document's currency.
    const double valorisation = RecordGet<double>(a, devise ? CArticle::kPMPConv : CArticle::kPMP);
    RecordPut(r, kPxValorisation, valorisation);
    RecordPut(r, kPxRevient, valorisation);
  }
  calcul.CalcRemiseLigne(tauxDevise, false);
  if (RecordGet<double>(r, kCoefficient) != 0 && RecordGet<double>(r, kQteSaisie) != 0) calcul.CalcQuantite();
  for (int k = 0; k < 3; ++k) RecordPut<double>(r, kLigneVariables[k], RecordGet<float>(a, kArtVariables[k]));
  CopierTexte(r, kLigneFormule, 32, a + CArticle::kFormule, CArticle::kFormuleSize);
  if (e[CPiece::kTypePiece] == TypePiece::kTicketCaisse) r[kNumTarif] = e[CPiece::kNumTarif];
  CalcExtensionsLigne();
}

bool CLigne::ChercherPromo(const uint8_t* entete, int type, int typeCle, const Chaine& code) {
  CPromItem items;
  if (!items.Chercher(Texte(Record(), kCodePromo, 11), typeCle, code)) return false;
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
  const Chaine code = Texte(r, kCodePromo, 11);
  CPromo promos;
  char cle[CPromo::kCodePromoSize] = {};
  std::strncpy(cle, code.GetString(), CPromo::kCodePromoSize - 1);
  if (code.IsEmpty() || promos.GetEqual(0, cle, CPromo::kCodePromoSize) < 0) {
    RecordPut(r, kTauxRemise, 0.0);
    return;
  }
  const auto* p = static_cast<const uint8_t*>(promos.GetBuffer());
  const int type = p[CPromo::kTypePromo];
  // The items first: the article's, the family's, the generic article's.
  if (ChercherPromo(entete, type, 0, Texte(r, kCodeArticle, kTailleCodeArticle))) return;
  if (!famille.IsEmpty() && ChercherPromo(entete, type, 1, famille)) return;
  if (ChercherPromo(entete, type, 2, Texte(r, kCodeClasse4, 8))) return;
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
  CopierTexte(r, kCodeArticle, kTailleCodeArticle, a + CArticle::kCodeArt, CArticle::kCodeArtSize);
  CopierTexte(r, kDesignation, kTailleDesignation, a + CArticle::kDesignation, CArticle::kDesignationSize);
  if (societe) CopierTexte(r, kCodeDevise, kTailleCodeDevise, societe + CSociete::kCodeDevise, kTailleCodeDevise);
  RecordPut<EDate>(r, kDatePiece, date);
  RecordPut<double>(r, kQuantite, RecordGet<float>(a, CArticle::kQteInitiale));
  RecordPut<double>(r, kPxRevient, RecordGet<double>(a, CArticle::kPxRevient));
  Chaine libelle;
  libelle.LoadString(5264);
  CopierTexte(r, kLibelle, 101, reinterpret_cast<const uint8_t*>(libelle.GetString()), 101);
  std::memset(r + kCodeDepot, 0, kTailleCodeDepot);
  std::memcpy(r + kCodeDepot, d.depot.GetString(), std::min<int>(d.depot.GetLength(), kTailleCodeDepot));
  for (int k = 0; k < 3; ++k)
    CopierTexte(r, kCodeClasse1 + k * kTailleCodeClasse, kTailleCodeClasse, a + CArticle::kCodeGamme1 + 10 * k,
                CArticle::kCodeGammeSize);
  CopierTexte(r, kCodeClasse4, 8, a + CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize);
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
