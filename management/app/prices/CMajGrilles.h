#pragma once
// CMajGrilles: the mass update of the price-grid entries, as the grid
// update wizard sets it: a percentage, an amount or a fixed price on the
// HT or TTC prices, or a new VAT code, over all grids or a range of grid
// codes, article codes and family codes. The entries are written in one
// transaction. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"

class CMajGrilles {
 public:
  // 0 the HT price, 1 the TTC price, 2 the VAT code keeping the TTC price,
  // 3 the VAT code keeping the HT price.
  enum { modeHT = 0, modeTTC = 1, modeTVAGarderTTC = 2, modeTVAGarderHT = 3 };
  // Entry kinds.
  enum { ligneArticle = 0 };

  double Valeur = 0, Pourcentage = 0, ValeurFixe = 0;
  int32_t ModeMaj = modeHT;
  uint8_t CodeTVANouveau = 0;
  int32_t FiltreTVA = 0;
  uint8_t bTousCodesTVA = 1;
  uint8_t bToutesGrilles = 1, bTousArticles = 1, bToutesFamilles = 1;
  uint8_t bValeurFixe = 0, bValeur = 0;
  Chaine ArticleDebut, ArticleFin, FamilleDebut, FamilleFin, GrilleDebut, GrilleFin;
  int32_t NbMaj = 0;

  // The new value of a price.
  double Calculer(double ancienne) const;
  // Updates every entry the choices select: NbMaj the entries written,
  // -1 with nothing written when an entry could not be written or the
  // transaction failed, 0 without the right of the price updates.
  long MettreAJourGrilles();
};
