#pragma once
// CArtTarifsCalc: what the prices pages of the article record view decide:
// which of the article price calculator's operations run after which edit,
// and in which order, on the current price set or on the pending one
// ("Nouveau..."). It holds the five grid rows the page shows and works in
// the record buffer of the view's article table. The family chosen in the
// view and whether the article is new come from the view (Contexte). No
// window. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"

class CArticle;

class CArtTarifsCalc {
 public:
  static constexpr int kNbTarifs = 5;
  // Grid columns, as the grid numbers them.
  enum { colCoeff = 1, colHT, colTTC, colMarge, colPourcMarge, colTVA, colMethode };
  // "Le pourcentage de marge doit être inférieur ou égal à 100.00"
  static constexpr unsigned kPourcMargeTropGrand = 5776;

  struct Ligne {
    double coeff = 0, ht = 0, ttc = 0, pourcMarge = 0, marge = 0;
    int32_t codeTVA = 0;
    int16_t methode = 0;
  };
  // What the view knows: the article is new (no record position); the
  // family chosen in its family combo (a family record, null when none);
  // the family was applied since the view was opened; the purchase data
  // are hidden (the coefficients and margins are then not edited: a save
  // keeps the stored ones).
  struct Contexte {
    bool nouvel = false;
    const uint8_t* famille = nullptr;
    bool familleAppliquee = false;
    bool pxAchatMasque = false;
  };

  CArtTarifsCalc(CArticle& article, const Contexte& contexte, bool nouveaux);

  bool IsNouveaux() const { return m_nouveaux; }
  bool IsPxAchatMasque() const { return m_contexte.pxAchatMasque; }
  Ligne& GetLigne(int row) { return m_lignes[row]; }
  // The rows from the article's fields.
  void FillRows();
  // Every tariff from its coefficient and the cost price, then rounded;
  // the coefficients follow the prices instead when the family says so
  // (not for a new article, nor with `ignoreFamily`).
  void RecalcTariffs(bool ignoreFamily);
  // Whether the cell may be edited: the HT price only while the tariff is
  // not rounded on TTC, the TTC price always; the pending set's
  // rounding method never; with the purchase data hidden, neither the
  // coefficient nor the margins.
  bool IsEditCol(int row, int column) const;
  // Row `row`'s values were changed in column `column`: into the article,
  // the calculations of that column, and the row from the article again.
  // False for a margin rate above 100 (message 5776): nothing computed and
  // the row shows the article's values again.
  bool ModifyCell(int row, int column);
  // The purchase price was changed (`editHasFocus`: typed by the user).
  void PurchaseChanged(bool editHasFocus);
  // The choice of the price a coefficient gives (TTC or HT): false when it
  // is already so. Otherwise the rounded-on-TTC flags follow and both
  // price sets are recomputed.
  bool SetCalculTTC(bool ttc);
  // The pending prices' application date set (today, with the current VAT
  // codes) or emptied.
  void SetDateApplication(bool on);

  // The eco-furniture scale chosen (its 16-bit code in the record): the
  // article takes the scale's 12-byte label and the byte after it; without
  // a code those are cleared. True when the article has a code (the forced
  // amount is then edited).
  bool EcoMobilierChoisi();
  bool HasEcoMobilier() const;
  // The labels of the article's WEEE and eco-furniture scales (empty when
  // none or not found).
  Chaine LibelleDEEE() const;
  Chaine LibelleEcoMobilier() const;

  // The family's choice: a change of the cost recomputes the coefficients.
  bool RecalculCoeff() const;
  bool FamilleAvecCode() const;
  static double CoeffDefaut(int i);

 private:
  uint8_t* Record() const;
  void RowToArticle(int row);
  void ArticleToRow(int row);
  // The application date is cleared when it is today.
  void ClearDateIfToday();
  void Tarif(int i, bool recomputeFirst);

  CArticle& m_article;
  const Contexte& m_contexte;
  bool m_nouveaux;
  Ligne m_lignes[kNbTarifs];
};
