// The line calculator's pricing from the catalogue: tariff prices, the
// customer's tariff grid, grid brackets and discount codes, and the
// re-pricing after a change of exchange rate.
#include <cstring>

#include "base/Chaine.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/CGTArtFam.h"
#include "business/catalogue/CRemise.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "data/Rounding.h"
#include "dict/Client.h"
#include "dict/Piece.h"
#include "dict/Societe.h"

namespace {

// Company settings read here (company record).
constexpr int kSocieteFlagPrixRevientLineAmountPricing = dict::Societe::PxCout.offset;  // purchase lines carry landed costs and cost
constexpr int kSocieteRemiseClient = dict::Societe::ClientSurArtSur.offset;  // the customer's discount code comes first
constexpr int kSocieteTPFRegimesLineAmountPricing =
    dict::Societe::AppliedTaxeSecondParties.offset;  // the second tax also for parties not national
// The customer table (read without its class: the parties build on the
// documents) and its discount code.
constexpr int kTableClientsLineAmountPricing = dict::Client::kTableId, kClientCodeSize = dict::Client::Code.width,
              kClientCodeRemise = dict::Client::CodeRemise.offset;
constexpr int kPieceTVAPortTicketLineAmountPricing = dict::Piece::TVAPortTicket.offset;

Chaine TexteLineAmountPricing(const uint8_t* r, int offset, int taille) {
  return Chaine(std::string(reinterpret_cast<const char*>(r + offset),
                            strnlen(reinterpret_cast<const char*>(r + offset), taille))
                    .c_str());
}

bool FlagSociete(int offset) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe && societe[offset] != 0;
}

// The party pays VAT: national, or European without an intra-EU number; a
// till receipt says it in its own flag.
bool PartieAssujettieLineAmountPricing(const uint8_t* piece) {
  if (piece[CPiece::kTypePiece] == TypePiece::kTicketCaisse) return piece[kPieceTVAPortTicketLineAmountPricing] != 0;
  return piece[CPiece::kRegimeTaxe] == 0 || (piece[CPiece::kRegimeTaxe] == 1 && piece[CPiece::kNumTVAIntra] == 0);
}

uint8_t CodeTVAArticle(const uint8_t* article, int tarif) { return article[CArticle::kCodeTVA + tarif]; }

}  // namespace

int LineAmountCalculator::Tarif(const uint8_t* piece) const {
  int tarif = piece ? piece[CPiece::kNumTarif] : 0;
  if (piece && piece[CPiece::kTypePiece] == TypePiece::kTicketCaisse) tarif = GetByte(sNumTarif);
  return tarif < CArticle::kNbTarifs ? tarif : 0;
}

double LineAmountCalculator::ConvertirMontant(double valeur, double taux) const {
  if (IsDeviseEtrangere() && taux != 0) {
    MultiplyRounded(valeur, valeur, taux, DecimalesMontant());
    RoundToDecimals(valeur, DecimalesPrix());
  }
  return valeur;
}

void LineAmountCalculator::AppliquerRemiseGrille(double valeur, double taux, int mode) {
  if (mode != 0) {
    Set(sTauxRemise, valeur);
    return;
  }
  valeur = ConvertirMontant(valeur, taux);
  const double quantite = Get(sQuantite);
  // An amount off above the gross total leaves a total of 0, never less.
  if (SaisieTTC()) {
    const double brut = Get(sMontantBrutTTC);
    Set(sMontantTTC, valeur <= brut ? brut - valeur : 0);
    double net = quantite != 0 ? Get(sMontantTTC) / quantite : 0;
    if (IsLigneTicketSansArrondi(TypePiece(), GetByte(sTypeLigneTicket))) {
      Set(sPxNetTTC, net);
      return;
    }
    Set(sPxNetTTC, totaux::Arrondi(net, DecimalesPrix()));
  } else {
    const double brut = Get(sMontantBrutHT);
    Set(sMontantHT, valeur <= brut ? brut - valeur : 0);
    Set(sPxNetHT, totaux::Arrondi(quantite != 0 ? Get(sMontantHT) / quantite : 0, DecimalesPrix()));
  }
  CalcTauxRemise();
}

bool LineAmountCalculator::AppliquerPaliers(const uint8_t* remise, const uint8_t* grille, bool vente, int tarif,
                                             double taux) {
  double seuilTaux = IsDeviseEtrangere() ? taux : 0;
  const double brut = Get(sMontantBrutHT), quantite = Get(sQuantite);
  bool applique = false;
  // Each threshold reached applies in turn: the last one reached wins.
  const uint8_t base = remise[vente ? CRemise::kBaseVente : CRemise::kBaseAchat];
  for (int s = 0; s < CRemise::kNbSeuils; ++s) {
    double seuil = RecordGet<double>(remise, (vente ? CRemise::kSeuilVente : CRemise::kSeuilAchat) + 8 * s);
    if (seuil == 0) continue;
    if (base == CRemise::baseCA && seuilTaux != 0) MultiplyRounded(seuil, seuil, seuilTaux, DecimalesMontant());
    if (seuil > (base == CRemise::baseCA ? brut : quantite)) continue;
    double valeur;
    int mode;
    if (!vente) {
      valeur = RecordGet<double>(remise, CRemise::kTauxAchat + 8 * s);
      mode = remise[CRemise::kTypeRemiseAchat];
    } else if (grille) {
      valeur = RecordGet<double>(grille, CRemiseGrille::kTauxGrille + 8 * s);
      mode = grille[CRemiseGrille::kTypeRemiseGrille];
    } else {
      valeur = RecordGet<double>(remise, CRemise::kTauxVente + 40 * tarif + 8 * s);
      mode = remise[CRemise::kTypeRemiseVente];
    }
    AppliquerRemiseGrille(valeur, taux, mode);
    applique = true;
  }
  return applique;
}

void LineAmountCalculator::AppliquerRemises(const uint8_t* article, const uint8_t* piece) {
  const auto* promo = static_cast<const char*>(Slot(sCodePromo));
  if (!article || !piece || (promo && *promo)) return;
  SetByte(sRemisesAppliquees, 0);
  const double taux = GetPiece(CPiece::kTauxDevise);
  const bool vente = !TypePiece::IsAchat(piece[CPiece::kTypePiece]);
  const Chaine grille = TexteLineAmountPricing(static_cast<const uint8_t*>(Slot(sLigne)), kOffsets[sCodeGrille], 7);
  const Chaine codeArticle = TexteLineAmountPricing(article, CArticle::kCodeOption1, CRemise::kCodeRemiseSize);
  // The customer's discount code.
  Chaine codeClient;
  if (vente) {
    char cle[kClientCodeSize] = {};
    std::memcpy(cle, piece + CPiece::kCodeTiers, kClientCodeSize - 1);
    SLecturesLigne* lu = m_lectures && m_lectures->actives ? m_lectures : nullptr;
    if (lu && lu->clientLu && lu->client == cle) {
      codeClient = Chaine(lu->codeRemise.c_str());
    } else {
      GDataTable clients(kTableClientsLineAmountPricing);
      if (cle[0] && clients.GetEqual(0, cle, kClientCodeSize) >= 0)
        codeClient = TexteLineAmountPricing(static_cast<const uint8_t*>(clients.GetBuffer()), kClientCodeRemise,
                                            CRemise::kCodeRemiseSize);
      if (lu) {
        lu->clientLu = true;
        lu->client = cle;
        lu->codeRemise = codeClient.GetString();
      }
    }
  }
  bool codesSimples = grille.IsEmpty() || !vente;
  if (!grille.IsEmpty() && vente) {
    // The brackets of the grid entry.
    CGTArtFam entrees;
    if (!entrees.FindTarif(grille, article, taux)) return;
    Set(sTauxRemise, 0);
    double valeur = 0;
    bool pourcentage = false;
    if (entrees.RemiseAtteinte(Get(sQuantite), Get(sMontantBrutHT), IsDeviseEtrangere() ? taux : 0, valeur,
                               pourcentage))
      AppliquerRemiseGrille(valeur, taux, pourcentage ? 1 : 0);
    // The discount code's values for this grid.
    if (FlagSociete(kSocieteRemiseClient) && (codeArticle.IsEmpty() || Get(sTauxRemise) == 0)) {
      const Chaine code = !codeClient.IsEmpty() ? codeClient : codeArticle;
      if (!code.IsEmpty()) {
        CRemiseGrille lignesGrille;
        if (!lignesGrille.Chercher(code, grille)) {
          codesSimples = true;
        } else {
          Set(sTauxRemise, 0);
          CRemise remises;
          char cle[CRemise::kCodeRemiseSize] = {};
          std::strncpy(cle, code.GetString(), CRemise::kCodeRemiseSize - 1);
          if (remises.GetEqual(0, cle, CRemise::kCodeRemiseSize) >= 0)
            AppliquerPaliers(static_cast<const uint8_t*>(remises.GetBuffer()),
                             static_cast<const uint8_t*>(lignesGrille.GetBuffer()), true, 0, taux);
        }
      }
    }
  }
  if (!codesSimples) return;
  const bool parClient = vente && (FlagSociete(kSocieteRemiseClient) || codeArticle.IsEmpty());
  const Chaine code = parClient && !codeClient.IsEmpty() ? codeClient : codeArticle;
  if (code.IsEmpty()) return;
  Set(sTauxRemise, 0);
  CRemise remises;
  char cle[CRemise::kCodeRemiseSize] = {};
  std::strncpy(cle, code.GetString(), CRemise::kCodeRemiseSize - 1);
  if (remises.GetEqual(0, cle, CRemise::kCodeRemiseSize) < 0) return;
  const auto* remise = static_cast<const uint8_t*>(remises.GetBuffer());
  if (!vente) {
    AppliquerPaliers(remise, nullptr, false, 0, taux);
    return;
  }
  const Chaine grillePiece = TexteLineAmountPricing(piece, CPiece::kCodeGrille, 7);
  CRemiseGrille lignesGrille;
  CGTArtFam entrees;
  if (!grillePiece.IsEmpty() && lignesGrille.Chercher(code, grillePiece) &&
      entrees.FindTarif(grillePiece, article, taux))
    AppliquerPaliers(remise, static_cast<const uint8_t*>(lignesGrille.GetBuffer()), true, 0, taux);
  else
    AppliquerPaliers(remise, nullptr, true, Tarif(piece), taux);
}

bool LineAmountCalculator::AppliquerGrilleTarif(const uint8_t* piece, const uint8_t* article) {
  auto* champ = static_cast<char*>(Slot(sCodeGrille));
  const Chaine grille = piece ? TexteLineAmountPricing(piece, CPiece::kCodeGrille, 7) : Chaine();
  if (grille.IsEmpty() || !article) {
    if (champ) std::memset(champ, 0, 7);
    return false;
  }
  const int tarif = Tarif(piece);
  CGTArtFam entrees;
  if (!entrees.FindTarif(grille, article, GetPiece(CPiece::kTauxDevise))) return false;
  const auto* e = static_cast<const uint8_t*>(entrees.GetBuffer());
  SetByte(sCodeTPF, 0);
  SetByte(sCalculTPF, 0);
  const bool prixArticle = e[CGTArtFam::kPrixArticle] != 0;
  if (PartieAssujettieLineAmountPricing(piece)) {
    if (prixArticle) SetByte(sCodeTVA, CodeTVAArticle(article, tarif));
    else if (e[CGTArtFam::kCodeTVA] <= 9) SetByte(sCodeTVA, e[CGTArtFam::kCodeTVA]);
  }
  if (article[CArticle::kCodeTPF] <= 9 && (piece[CPiece::kRegimeTaxe] == 0 || FlagSociete(kSocieteTPFRegimesLineAmountPricing))) {
    SetByte(sCodeTPF, article[CArticle::kCodeTPF]);
    SetByte(sCalculTPF, article[CArticle::kCalculTPF]);
  }
  const bool devise = IsDeviseEtrangere();
  if (prixArticle) {
    Set(sPxUnitHT, RecordGet<double>(article, (devise ? CArticle::kPxVenteHTConv : CArticle::kPxVenteHT) + 8 * tarif));
    Set(sPxUnitTTC,
        RecordGet<double>(article, (devise ? CArticle::kPxVenteTTCConv : CArticle::kPxVenteTTC) + 8 * tarif));
  } else {
    Set(sPxUnitHT, RecordGet<double>(e, devise ? CGTArtFam::kPrixHTDevise : CGTArtFam::kPrixHT));
    Set(sPxUnitTTC, RecordGet<double>(e, devise ? CGTArtFam::kPrixTTCDevise : CGTArtFam::kPrixTTC));
  }
  if (champ) {
    std::memset(champ, 0, 7);
    std::memcpy(champ, grille.GetString(), std::min(grille.GetLength(), 6));
  }
  AppliquerRemises(article, piece);
  return true;
}

void LineAmountCalculator::AppliquerPrixArticle(const uint8_t* piece, const uint8_t* article, bool appliquer,
                                                bool codeTVA) {
  if (!piece || !article) return;
  const int tarif = Tarif(piece);
  const bool devise = IsDeviseEtrangere();
  if (appliquer && !TypePiece::IsAchat(piece[CPiece::kTypePiece])) {
    if (PartieAssujettieLineAmountPricing(piece) && piece[CPiece::kAutoLiquidation] == 0 && CodeTVAArticle(article, tarif) <= 9)
      SetByte(sCodeTVA, CodeTVAArticle(article, tarif));
    Set(sPxRevient, RecordGet<double>(article, devise ? CArticle::kPxAchatConv : CArticle::kPMP));
    Set(sPxUnitHT, RecordGet<double>(article, (devise ? CArticle::kPxVenteHTConv : CArticle::kPxVenteHT) + 8 * tarif));
    const bool taxes = GetByte(sCodeTVA) != 0 || GetByte(sCodeTPF) != 0;
    Set(sPxUnitTTC, taxes ? RecordGet<double>(article, (devise ? CArticle::kPxVenteTTCConv : CArticle::kPxVenteTTC) +
                                                           8 * tarif)
                          : Get(sPxUnitHT));
    AppliquerRemises(article, piece);
    AppliquerGrilleTarif(piece, article);
  } else if (appliquer) {
    // Without a supplier price the article's own purchase prices; the
    // supplier prices are applied by the line table.
    const bool revient = FlagSociete(kSocieteFlagPrixRevientLineAmountPricing);
    if (devise) {
      Set(sPxUnitHT, RecordGet<double>(article, revient ? CArticle::kPxRevientConv : CArticle::kPxAchatConv));
      Set(sPxUnitTTC, GetByte(sCodeTVA) != 0 ? RecordGet<double>(article, revient ? CArticle::kPxRevientTTCConv
                                                                                  : CArticle::kPxAchatTTCConv)
                                             : Get(sPxUnitHT));
    } else {
      Set(sPxUnitHT, RecordGet<double>(article, revient ? CArticle::kPxRevient : CArticle::kPxAchat));
      Set(sPxUnitTTC, GetByte(sCodeTVA) != 0
                          ? RecordGet<double>(article, revient ? CArticle::kPxRevientTTC : CArticle::kPxAchatTTC)
                          : Get(sPxUnitHT));
    }
  } else if (codeTVA) {
    SetByte(sCodeTVA, CodeTVAArticle(article, tarif));
  }
  if (SaisieTTC()) Set(sPxUnitTTC, totaux::Arrondi(Get(sPxUnitTTC), DecimalesPrix()));
  else Set(sPxUnitHT, totaux::Arrondi(Get(sPxUnitHT), DecimalesPrix()));
}

bool LineAmountCalculator::ActualiserPrixDevise(bool suivreTarif, double taux, int tarif) {
  if (tarif < 0 || tarif >= CArticle::kNbTarifs) tarif = 0;
  CArticle articles;
  char cle[CArticle::kCodeArtSize] = {};
  std::strncpy(cle, static_cast<const char*>(Slot(sCodeArticle)), CArticle::kCodeArtSize - 1);
  const bool existe = articles.GetEqual(0, cle, CArticle::kCodeArtSize) >= 0;
  auto* article = static_cast<uint8_t*>(articles.GetBuffer());
  const bool devise = IsDeviseEtrangere();
  const bool revient = FlagSociete(kSocieteFlagPrixRevientLineAmountPricing);
  const int prix = DecimalesPrix();
  auto multiplier = [&](int s) {
    double v = Get(s);
    MultiplyRounded(v, v, taux, prix);
    Set(s, v);
  };
  auto diviser = [&](int s) {
    double v = Get(s);
    DivideRounded(v, v, taux, prix);
    Set(s, v);
  };
  if (existe) {
    CArticle::ConvertirPrix(article, taux);
    if (suivreTarif) {
      const bool ttc = SaisieTTC();
      const int slot = ttc ? sPxUnitTTC : sPxUnitHT;
      const double conv = RecordGet<double>(article, (ttc ? CArticle::kPxVenteTTCConv : CArticle::kPxVenteHTConv) + 8 * tarif);
      const double propre = RecordGet<double>(article, (ttc ? CArticle::kPxVenteTTC : CArticle::kPxVenteHT) + 8 * tarif);
      if (devise) {
        if (Get(slot) != conv) multiplier(slot);
        multiplier(sPxAchat);
        if (revient && (ttc || !devise)) multiplier(sFraisApproche);
      } else {
        if (conv != 0 && Get(slot) == conv) Set(slot, propre);
        else diviser(slot);
        diviser(sPxAchat);
        if (revient) diviser(sFraisApproche);
      }
    }
    const bool vente = !TypePiece::IsAchat(TypePiece());
    bool valorisationAchat = false;
    {
      CFamille familles;
      char fam[CFamille::kCodeSize] = {};
      std::memcpy(fam, article + CArticle::kCodeFam, CFamille::kCodeSize - 1);
      if (fam[0] && familles.GetEqual(0, fam, CFamille::kCodeSize) >= 0)
        valorisationAchat = static_cast<const uint8_t*>(familles.GetBuffer())[CFamille::kValoDernierPxAchat] != 0;
    }
    if (devise) {
      if (articles.IsHorsStock(false)) {
        if (taux != 0) multiplier(sPxRevient);
      } else if (vente || valorisationAchat) {
        multiplier(sPxValorisation);
        multiplier(sPxRevient);
      } else if (suivreTarif) {
        if (revient) multiplier(sFraisApproche);
        multiplier(sPxRevient);
      } else {
        if (revient) Set(sFraisApproche, RecordGet<double>(article, CArticle::kFraisApprocheConv));
        Set(sPxRevient, RecordGet<double>(article, revient ? CArticle::kPxRevientConv : CArticle::kPxAchatConv));
        Set(sPxAchat, RecordGet<double>(article, CArticle::kPxAchatConv));
      }
    } else if (articles.IsHorsStock(false)) {
      diviser(sPxRevient);
    } else if (vente) {
      const double valorisation =
          RecordGet<double>(article, valorisationAchat ? CArticle::kDernierPxAchat : CArticle::kPMP);
      Set(sPxValorisation, valorisation);
      Set(sPxRevient, valorisation);
    } else {
      if (revient) Set(sFraisApproche, RecordGet<double>(article, CArticle::kFraisApproche));
      Set(sPxRevient, RecordGet<double>(article, revient ? CArticle::kPxRevient : CArticle::kPxAchat));
      Set(sPxAchat, RecordGet<double>(article, CArticle::kPxAchat));
    }
  }
  return !(suivreTarif && existe);
}
