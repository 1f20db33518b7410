// Re-pricing the lines of a document after a change of its header.
#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/LignesArticle.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TypePiece.h"
#include "dict/Ligne.h"

namespace {

using LignesArticle::LireArticle;
using LignesArticle::NouveauCumul;

constexpr int kTailleCodeGrille = dict::Ligne::CodeGrille.width;

void CopierTextePieceTarif(uint8_t* r, int offset, int taille, const uint8_t* source) {
  std::memset(r + offset, 0, taille);
  std::memcpy(r + offset, source, strnlen(reinterpret_cast<const char*>(source), taille - 1));
}

}  // namespace

bool CPiece::ModifTarifLignes(int flags) { return ParcourirLignes(flags & 0xFF); }

bool CPiece::MajTVALignes() { return ParcourirLignes(-1); }

bool CPiece::ParcourirLignes(int flags) {
  const bool tva = flags < 0;
  if (tva) flags = 0;
  const uint8_t* e = Record();
  CLigne& lignes = *m_lignes;
  SetKeyRangeLignes();
  const bool liens = lignes.IsReadLinks();
  lignes.SetReadLinks(false);
  lignes.SetEnregistrerDescriptions(false);
  const uint8_t type = e[kTypePiece];
  const auto* tauxTVA = reinterpret_cast<const double*>(e + kTauxTVA);
  const auto* tauxTPF = reinterpret_cast<const double*>(e + kTauxTPF);
  double tvaRates[10], tpfRates[10];
  std::memcpy(tvaRates, tauxTVA, sizeof tvaRates);
  std::memcpy(tpfRates, tauxTPF, sizeof tpfRates);
  const double tauxDevise = RecordGet<double>(e, kTauxDevise);
  const bool dateSeule = flags & mtDateLivraison;
  const bool representantSeul = !dateSeule && (flags & mtRepresentant);
  CArticle articles;
  std::vector<uint8_t> cumul = NouveauCumul();
  bool ecrit = false, echec = false;
  if (!lignes.StartTransaction()) {
    m_echecTarifLignes = true;
    lignes.SetEnregistrerDescriptions(true);
    lignes.SetReadLinks(liens);
    return false;
  }
  auto ecrire = [&]() {
    if (lignes.Update() < 0) {
      echec = true;
    } else {
      ecrit = true;
    }
  };
  // The component lines of a re-priced line follow it, from the line as it
  // was before.
  CLigneComp* composants = m_lignesComp.get();
  auto majComposants = [&](const std::vector<uint8_t>& avant) {
    if (echec || !composants) return;
    uint8_t* l = static_cast<uint8_t*>(lignes.GetBuffer());
    if (composants->GetFirstComposant(l) < 0) return;
    if (!composants->GenererComposants(l, avant.data(), Record(), false, true)) echec = true;
  };
  for (long pos = lignes.GetFirst(CLigne::kCleLigne); pos >= 0 && !echec; pos = lignes.GetNext()) {
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    const int tarif = type == TypePiece::kTicketCaisse ? l[CLigne::kNumTarif] : e[kNumTarif];
    if (l[CLigne::kTypeLigneTicket] != 0) {
      // A special till line raised to its price incl. tax.
      if (!(flags & mtLignesSpecialesTTC) || type != TypePiece::kTicketCaisse || !e[kTVAPortTicket] ||
          l[CLigne::kTypeLigne] != CLigne::kLigneArticle || !LireArticle(articles, l) || tarif >= 5)
        continue;
      const uint8_t code = static_cast<const uint8_t*>(articles.GetBuffer())[CArticle::kCodeTVA + tarif];
      if (code >= 10 || tvaRates[code] == 0) continue;
      RecordPut<double>(l, CLigne::kPxUnitTTC, RecordGet<double>(l, CLigne::kPxUnitTTC) * (1 + tvaRates[code] / 100));
      ecrire();
      continue;
    }
    if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle) {
      char ancienneDevise[CLigne::kTailleCodeDevise] = {};
      std::memcpy(ancienneDevise, l + CLigne::kCodeDevise, CLigne::kTailleCodeDevise - 1);
      l[CLigne::kSaisieTTC] = e[kSaisieTTC];
      CopierTextePieceTarif(l, CLigne::kCodeDevise, CLigne::kTailleCodeDevise, e + kCodeDevise);
      if (dateSeule) {
        RecordPut<EDate>(l, CLigne::kDateLivraison, RecordGet<EDate>(e, kDateLivraison));
        ecrire();
        continue;
      }
      if (representantSeul) {
        CopierTextePieceTarif(l, CLigne::kCodeRepresentant, kTailleCodeRepresentant, e + kCodeRepresentant);
        ecrire();
        continue;
      }
      if (!LireArticle(articles, l)) continue;
      const std::vector<uint8_t> avant(l, l + lignes.GetSizeBuffer());
      auto* a = static_cast<uint8_t*>(articles.GetBuffer());
      LineAmountCalculator& calcul = lignes.GetCalcul();
      if (tva) {
        l[CLigne::kCodeTVA] = a[CArticle::kTVAAchat];
      } else if (!(flags & mtSansTarif)) {
        bool actualiser = flags & mtActualiser;
        if (flags & mtChangeDevise) {
          CDevises devises;
          const double taux = devises.GetTauxConversion(ancienneDevise, reinterpret_cast<const char*>(e + kCodeDevise),
                                                        RecordGet<EDate>(e, kDatePiece), false);
          actualiser = calcul.ActualiserPrixDevise(actualiser, taux, tarif);
          // The pricing read the article again: position it back.
          LireArticle(articles, l);
        }
        articles.ConvertirPrix(tauxDevise);
        if (flags & mtGrilleClient) {
          // The grid where the line or the header has one; the article's
          // price where the line's grid gave none, and for a line without
          // a grid when it is to be re-priced.
          const bool grilleLigne = l[CLigne::kCodeGrille] != 0;
          const bool grilleRefusee = (grilleLigne || e[kCodeGrille] != 0) && !calcul.AppliquerGrilleTarif(e, a);
          if ((grilleRefusee && grilleLigne) || (actualiser && !grilleLigne))
            lignes.AppliquerPrixArticle(e, a, actualiser, flags & mtPrixArticle);
        } else {
          lignes.AppliquerPrixArticle(e, a, actualiser, flags & mtPrixArticle);
        }
      }
      lignes.GetCalcul().CalcLigneDevise(tvaRates, tpfRates, tauxDevise, false);
      CLigne::CumulerSousLigne(cumul.data(), l, true);
      ecrire();
      majComposants(avant);
      continue;
    }
    if (l[CLigne::kTypeLigne] == CLigne::kLigneSousTotal && !dateSeule && !representantSeul) {
      cumul[CLigne::kCumulQuantite] = l[CLigne::kCumulQuantite];
      lignes.CopierSousLigne(cumul.data());
      ecrire();
      cumul = NouveauCumul();
    }
  }
  m_echecTarifLignes = echec;
  if (echec) {
    lignes.AbortTransaction();
    ecrit = false;
  } else if (!lignes.CloseTransaction()) {
    m_echecTarifLignes = true;
    ecrit = false;
  }
  lignes.SetEnregistrerDescriptions(true);
  lignes.SetReadLinks(liens);
  return ecrit;
}
