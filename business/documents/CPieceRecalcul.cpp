// Recalculating a document from its lines: every line brought in line with
// its header (and with its article when asked), the sub-total lines rebuilt,
// the totals, payments, due dates and amount still due computed again.
#include <cmath>
#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/documents/AbonnementsPiece.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/LignesArticle.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/Societe.h"

namespace {

// Company: VAT codes are taken from the articles even for sales without
// VAT.
constexpr int kSocieteTVAArticlesSansTVA = dict::Societe::AppliedTaxeSecondParties.offset;
constexpr int kArticleCodeDEEE = dict::Article::ValeurFamille2.offset;  // int16

uint8_t* RecPieceRecalcul(EDataTable& table) { return static_cast<uint8_t*>(table.GetBuffer()); }

Chaine TextePieceRecalcul(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset), static_cast<int>(strnlen(reinterpret_cast<const char*>(r + offset), taille - 1)));
}

bool MemeTexte(const uint8_t* a, const uint8_t* b, int taille) {
  return std::strncmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b), taille) == 0;
}

// Whether the document's sales carry VAT by its tax regime.
bool TVAParRegime(const uint8_t* e) {
  return e[CPiece::kRegimeTaxe] == 0 || (e[CPiece::kRegimeTaxe] == 1 && e[CPiece::kNumTVAIntra] == 0);
}

bool TVAApplicable(const uint8_t* e) {
  return e[CPiece::kTypePiece] == TypePiece::kTicketCaisse ? e[CPiece::kTVAPortTicket] != 0 : TVAParRegime(e);
}

bool RegimeSansTaxes(const uint8_t* e) { return e[CPiece::kRegimeTaxe] >= 4 && e[CPiece::kRegimeTaxe] <= 6; }

// Copies the line (or component line) in `source`'s buffer into `cible`:
// the record with the same key is replaced; with `identiteCible` the copy
// takes the identity of header record `entete`.
long CopierEnregistrement(EDataTable& source, EDataTable& cible, int taille, int tailleCle, const uint8_t* identite) {
  std::vector<uint8_t> r(RecPieceRecalcul(source), RecPieceRecalcul(source) + taille);
  if (identite) std::memcpy(r.data(), identite, CPiece::kTailleIdentite);
  if (cible.GetEqual(0, r.data(), tailleCle) >= 0 && !cible.DeleteOne(cible.GetCurrent())) return -1;
  cible.InitBuffer();
  std::memcpy(RecPieceRecalcul(cible), r.data(), taille);
  return cible.Insert();
}

}  // namespace

void CPiece::CompleterTauxCode(uint8_t codeTVA, uint8_t codeTPF) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return;
  uint8_t* e = Record();
  if (codeTVA > 0 && codeTVA < kNbCodesTaxe && RecordGet<double>(e, kTauxTVA + 8 * codeTVA) == 0)
    RecordPut<double>(e, kTauxTVA + 8 * codeTVA, CSociete::GetTaux(societe, 0, codeTVA));
  if (codeTPF > 0 && codeTPF < kNbCodesTaxe && RecordGet<double>(e, kTauxTPF + 8 * codeTPF) == 0) {
    RecordPut<double>(e, kTauxTPF + 8 * codeTPF, CSociete::GetTaux(societe, 1, codeTPF));
    e[kTPFUnitaire + codeTPF] = societe[CSociete::kTableTPF + CSociete::kTailleTaux * codeTPF + CSociete::kTauxParKg];
  }
}

bool CPiece::RecalculTaxesLigne(CLigne& lignes, const CPiece* copie) {
  const uint8_t* e = Record();
  uint8_t* l = RecPieceRecalcul(lignes);
  const uint8_t type = e[kTypePiece];
  const bool tva = TVAApplicable(e);
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const bool tvaArticles = societe && societe[kSocieteTVAArticlesSansTVA];
  if ((type < TypePiece::kDevis && !TVAParRegime(e)) ||
      (type >= TypePiece::kDevis && !tva && !RegimeSansTaxes(e) && !tvaArticles)) {
    lignes.RAZEcoTaxes();
    return true;
  }
  CArticle articles;
  articles.SetReadLinks(false);
  if (!LignesArticle::LireArticle(articles, l)) return false;  // kept as it is
  const uint8_t* a = RecPieceRecalcul(articles);
  if (RegimeSansTaxes(e)) {
    lignes.RAZEcoTaxes();
    return true;
  }
  if (copie && static_cast<const uint8_t*>(copie->GetBuffer())[kAutoLiquidation]) {
    l[CLigne::kCodeTVA] = 0;
    l[CLigne::kCodeTVAOrigine] = a[CArticle::kTVAAchat];
  } else if (tva) {
    if (type < TypePiece::kDevis) {
      l[CLigne::kCodeTVA] = a[CArticle::kTVAAchat];
    } else {
      int tarif = type == TypePiece::kTicketCaisse ? l[CLigne::kNumTarif] : e[kNumTarif];
      if (tarif > 5) tarif = 0;
      l[CLigne::kCodeTVA] = a[CArticle::kCodeTVA + tarif];
    }
  }
  l[CLigne::kCodeTPF] = a[CArticle::kCodeTPF];
  lignes.AppliquerEcoDEEE(e, RecordGet<int16_t>(a, kArticleCodeDEEE));
  lignes.CalcEcoTaxes(e, a[CArticle::kTypeEcoMobilier],
                      TextePieceRecalcul(a, CArticle::kCodeEcoMobilier, CArticle::kCodeEcoMobilierSize), nullptr);
  return true;
}

bool CPiece::RecalculLignes(CPiece* copie, ListeProgression* progression, bool recalcArticles, bool garderNumero,
                            int pas, bool garderDates) {
  uint8_t* e = Record();
  const uint8_t type = e[kTypePiece];
  CLigne& lignes = *m_lignes;
  SetKeyRangeLignes();
  InitTotaux();
  const bool liens = lignes.IsReadLinks();
  lignes.SetReadLinks(false);
  const uint8_t* identiteCopie = copie && garderNumero ? static_cast<const uint8_t*>(copie->GetBuffer()) : nullptr;
  const bool commandeOuverte = (type == TypePiece::kCommandeClient || type == TypePiece::kCommandeFournisseur) &&
                               !e[kCloture] && e[kTypeTransfert] == 0 &&
                               RecordGet<int32_t>(e, kNumeroTransfert) == 0 && e[kPrefixeTransfert] == 0 &&
                               e[CPiece::kEtatLivraisonPartielle] == 0;
  const bool fidelite = EAppServices::CurrentRecalculEnCours();
  const EDate dateEntete = RecordGet<EDate>(e, kDatePiece);
  std::vector<uint8_t> cumul = LignesArticle::NouveauCumul(true);

  // Only their positions: each line is read again below, with its derived
  // fields.
  std::vector<long> positions;
  const bool positionsSeules = lignes.IsPositionsOnly();
  lignes.SetPositionsOnly(true);
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) positions.push_back(p);
  lignes.SetPositionsOnly(positionsSeules);
  // A line as it was read, for the copy.
  std::vector<uint8_t> lue;

  // Each line into the totals, the sub-total in progress, and the date,
  // currency and depot of its header; true when the line changed (a line
  // that stays as it was is not written again).
  auto cumulerLigne = [&](uint8_t* l) {
    uint8_t avant[CLigne::kTailleRecord];
    std::memcpy(avant, l, sizeof avant);
    MajTotauxLigne(&lignes, nullptr);
    CLigne::CumulerSousLigne(cumul.data(), l, true);
    const bool dateValide = RecordGet<EDate>(l, CLigne::kDatePiece).IsValid();
    if (l[CLigne::kCodeDepot] != 0 && dateValide && garderDates &&
        MemeTexte(l + CLigne::kCodeDevise, e + kCodeDevise, CLigne::kTailleCodeDevise))
      return false;
    std::memset(l + CLigne::kCodeDevise, 0, CLigne::kTailleCodeDevise);
    std::memcpy(l + CLigne::kCodeDevise, e + kCodeDevise, strnlen(reinterpret_cast<const char*>(e + kCodeDevise), CLigne::kTailleCodeDevise - 1));
    if (!dateValide || !garderDates) RecordPut<EDate>(l, CLigne::kDatePiece, dateEntete);
    if (l[CLigne::kCodeDepot] == 0) std::memcpy(l + CLigne::kCodeDepot, e + kCodeDepot, CLigne::kTailleCodeDepot);
    return std::memcmp(avant, l, sizeof avant) != 0;
  };

  bool arrete = false;
  for (const long p : positions) {
    if (lignes.RePos(p) < 0) continue;
    lignes.SetEntete(e);
    uint8_t* l = RecPieceRecalcul(lignes);
    if (copie) lue.assign(l, l + CLigne::kTailleRecord);
    bool ecrite = false;  // the line, or what goes with it, written
    if (progression) {
      if (progression->IsArretDemande()) {
        arrete = true;
        break;
      }
      progression->Ajouter(pas == 0 ? TextePieceRecalcul(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle)
                                    : TextePieceRecalcul(l, CLigne::kDesignation, CLigne::kTailleDesignation));
    }
    bool ecrire = false;
    if (l[CLigne::kTypeLigne] == CLigne::kLigneTexte && l[CLigne::kCodeArticle] != 0) {
      l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
      ecrire = true;
    }
    const uint8_t genre = l[CLigne::kTypeLigne];
    if (genre == CLigne::kLigneArticle || (genre == CLigne::kLigneAbonnement && type >= TypePiece::kDevis)) {
      if (genre == CLigne::kLigneArticle) {
        ecrire = ecrire || l[CLigne::kSaisieTTC] != e[kSaisieTTC];
        l[CLigne::kSaisieTTC] = e[kSaisieTTC];
        if (recalcArticles) ecrire = RecalculTaxesLigne(lignes, copie) || ecrire;
      } else if (recalcArticles && TVAApplicable(e)) {
        // A subscription line is taxed as its subscription says.
        IAbonnementsPiece* abonnements = documents::GetAbonnementsPiece();
        const int code = abonnements ? abonnements->CodeTVA(lignes) : -1;
        if (code >= 0 && l[CLigne::kCodeTVA] != code) {
          l[CLigne::kCodeTVA] = static_cast<uint8_t>(code);
          ecrire = true;
        }
      }
      CompleterTauxCode(l[CLigne::kCodeTVA], l[CLigne::kCodeTPF]);
      ecrire = cumulerLigne(l) || ecrire;
      if (commandeOuverte && genre == CLigne::kLigneArticle && RecordGet<double>(l, CLigne::kQteLivree) != 0) {
        RecordPut<double>(l, CLigne::kQteLivree, 0);
        RecordPut<double>(l, CLigne::kQteSoldee, 0);
        ecrire = true;
      }
      if (type == TypePiece::kTicketCaisse && !e[kTVAPortTicket]) ecrire = true;
      if (ecrire) {
        lignes.Update(p);
        ecrite = true;
      }
      if (fidelite && l[CLigne::kFlagFidelite] && RecordGet<int32_t>(l, CLigne::kNumAbonnement) == 0) {
        lignes.CalcFideliteLigne(true);
        ecrite = true;
      }
    } else if (genre == CLigne::kLigneSousTotal) {
      cumul[CLigne::kCumulQuantite] = l[CLigne::kCumulQuantite];
      cumul[CLigne::kCumulQteSaisie] = l[CLigne::kCumulQteSaisie];
      CLigne::CopierSousLigne(l, cumul.data());
      std::memset(l + CLigne::kCodeDevise, 0, CLigne::kTailleCodeDevise);
      std::memcpy(l + CLigne::kCodeDevise, e + kCodeDevise, strnlen(reinterpret_cast<const char*>(e + kCodeDevise), CLigne::kTailleCodeDevise - 1));
      lignes.Update(p);
      ecrite = true;
      cumul = LignesArticle::NouveauCumul(true);
      RecordPut<int16_t>(e, kCompteurTotaux, static_cast<int16_t>(RecordGet<int16_t>(e, kCompteurTotaux) + 1));
    } else if (genre == CLigne::kLigneBonAchat) {
      MajTotauxLigne(&lignes, nullptr);
      CLigne::CumulerSousLigne(cumul.data(), l, true);
      if (!copie) continue;
      lignes.MajBonAchat(copie->IsCascade(), false, false);
      ecrite = true;
    } else if (ecrire) {
      lignes.Update(p);
      ecrite = true;
    }
    if (copie) {
      // A line that nothing wrote and that is as it was read goes into the
      // copy as it is; any other as it is stored now.
      if ((ecrite || std::memcmp(l, lue.data(), lue.size()) != 0) && lignes.RePos(p) < 0) continue;
      CopierLigne(*copie, identiteCopie);
    }
  }
  lignes.SetReadLinks(liens);
  if (arrete) return false;
  CalcTotaux();
  MajFraisPort();
  CalcResteAPayer();
  return true;
}

long CPiece::CopierLigne(CPiece& copie, const uint8_t* identite) {
  CLigne& lignes = *m_lignes;
  CLigne& cibles = *copie.GetLignes();
  CLigneComp& composants = *m_lignesComp;
  CLigneComp& ciblesComp = *copie.GetLignesComp();
  // The component lines first: the line's insertion must not find them.
  std::vector<long> comp;
  for (long c = composants.GetFirstComposant(RecPieceRecalcul(lignes)); c >= 0; c = composants.GetNext()) comp.push_back(c);
  for (const long c : comp)
    if (composants.RePos(c) >= 0)
      CopierEnregistrement(composants, ciblesComp, CLigneComp::kTailleRecord, CLigneComp::kTailleCle, identite);
  const std::string description = lignes.GetDescription();
  std::vector<uint8_t> r(RecPieceRecalcul(lignes), RecPieceRecalcul(lignes) + CLigne::kTailleRecord);
  if (identite) std::memcpy(r.data(), identite, kTailleIdentite);
  if (cibles.GetEqual(CLigne::kCleLigne, r.data(), CLigne::kTailleCle) >= 0) {
    // Its old component lines are the ones just copied: keep them.
    CLigneComp* garde = cibles.GetLignesComp();
    cibles.SetLignesComp(nullptr);
    const bool supprime = cibles.DeleteOne(cibles.GetCurrent());
    cibles.SetLignesComp(garde);
    if (!supprime) return -1;
  }
  cibles.InitBuffer();
  CLigne::CopierDonnees(RecPieceRecalcul(cibles), r.data());
  cibles.SetDescription(description);
  return cibles.Insert();
}

void CPiece::RecalculLignesArticles() {
  SetFraisPortARecalculer(true);
  RecalculLignes(this, nullptr, true, false, 0, false);
}

void CPiece::RecalcPiece(bool enDevise) {
  RazCumuls();
  RecalculLignes(nullptr, nullptr, false, false, 0, false);
  CalcTotalTTCBrut();
  uint8_t* e = Record();
  if (enDevise && IsEnDevise()) {
    if (RecordGet<double>(e, kTauxDevise) == 0) {
      CDevises devises;
      char code[CDevises::kTailleCode] = {};
      std::memcpy(code, e + kCodeDevise, kTailleCodeDevise - 1);
      if (devises.GetEqual(0, code, CDevises::kTailleCode) >= 0)
        RecordPut<double>(e, kTauxDevise, devises.GetTauxADate(RecordGet<EDate>(e, kDatePiece)));
    }
    const double taux = RecordGet<double>(e, kTauxDevise);
    for (int offset : {kTotalTTCBrut, kTotalMarge}) {
      double valeur = RecordGet<double>(e, offset);
      DivideRounded(valeur, valeur, taux, totaux::DecimalesMontant());
      RecordPut<double>(e, offset, valeur);
    }
  }
  ConvertirTotaux(enDevise, false, 0);
  CalcTotaux();
  CalcTotalReglements(nullptr, enDevise);
  MajEcheancesPiece(nullptr, !enDevise, true);
  CalcResteAPayer();
  double total = RecordGet<double>(e, kTotalEcheances);
  const Chaine texte = FormatAmount(total, totaux::DecimalesMontant(), false);
  std::memset(e + kEchMontantTexte, 0, kTailleEchMontantTexte);
  std::memcpy(e + kEchMontantTexte, texte.GetString(), std::min<size_t>(std::strlen(texte.GetString()), kTailleEchMontantTexte - 1));
}

void CPiece::PreparerImpression(bool enDevise) {
  RecalcPiece(enDevise);
  MajEcheancesImpression(enDevise);
  ResumerReglements(enDevise);
}

void CPiece::GetDetailTVASaisie(double (&detail)[kNbCodesTaxe][kTailleDetailTaux]) {
  std::memset(detail, 0, sizeof detail);
  const uint8_t* e = Record();
  if (e[kTypePiece] != TypePiece::kFactureFournisseur || !e[kAutoLiquidation]) return;
  CLigne& lignes = *m_lignes;
  SetKeyRangeLignes();
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) {
    const uint8_t* l = RecPieceRecalcul(lignes);
    if (l[CLigne::kTypeLigne] != CLigne::kLigneArticle) continue;
    const int code = l[CLigne::kCodeTVAOrigine];
    if (code >= kNbCodesTaxe) continue;
    const double taux = RecordGet<double>(e, kTauxTVA + 8 * code);
    // The line's own second tax subject to VAT is taxed with its net value.
    const double base = RecordGet<double>(l, CLigne::kMontantHTNet) + GetTPFSoumiseTVALigne(l);
    detail[code][0] = taux;
    detail[code][1] += base;
    detail[code][2] += taux / 100 * base;
  }
}
