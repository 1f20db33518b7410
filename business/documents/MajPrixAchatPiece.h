#pragma once
// MajPrixAchatPiece: after a receipt note or a supplier invoice is saved,
// the purchase prices of its article lines carried into the articles (as
// their pending purchase price, with the pending tariffs recomputed from
// the coefficients) and, separately, into the articles' main supplier
// prices. Works on the stored document named by its identity (type byte,
// then prefix and number).
#include <cstdint>

#include "base/Chaine.h"
#include "business/documents/CPiece.h"

class CArticle;

class MajPrixAchatPiece {
 public:
  static constexpr int kTailleCle = CPiece::kTailleIdentite;

  // The stored document of that identity is read at once.
  explicit MajPrixAchatPiece(const uint8_t* cle);

  bool IsPieceLue() const { return m_lue; }
  // "Bon de réception N° BR 12": the caption of the document read.
  Chaine GetTitre();

  // The purchase price a line gives its article: its net price, or its
  // gross price when the net price is 0; with prices including tax, the
  // gross price less the landed costs. In a foreign-currency document each
  // value is first brought back to the company's currency by `taux` (0:
  // unchanged). Rounded to the price decimals.
  static double NouveauPrixAchat(const uint8_t* ligne, bool enDevise, double taux);

  // Whether a line of the document would change its article: a new
  // purchase price or other landed costs than the article's. Lines
  // without a price change nothing.
  bool IsMajNecessaire();

  // Carries the lines into the articles (`articles`) and into the main
  // supplier prices (`fournisseurs`), in one transaction. False when a
  // write failed: nothing is changed then. `nbArticles` counts the
  // articles written; a line whose article does not exist, or without a
  // price, is skipped. The document's lines are left as saved.
  bool Appliquer(bool articles, bool fournisseurs, int& nbArticles);

 private:
  // Brings a value of the document's currency back to the company's.
  double Convertir(double valeur) const;
  bool MajArticle(CArticle& article, const uint8_t* ligne);
  bool MajFournisseurs(const uint8_t* ligne);

  CPiece m_piece;
  uint8_t m_cle[kTailleCle] = {};
  bool m_lue = false;
  bool m_enDevise = false;
  double m_taux = 0;
};
