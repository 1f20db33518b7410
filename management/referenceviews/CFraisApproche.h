#pragma once
// CFraisApproche: the landed-cost formula of one article as its dialog
// edits it, either in an article record (the article table's buffer and
// price calculator) or in a set of named fields ("Operateur0".."5",
// "Operande0".."3", "PxAchat", "PxRevient", "FraisApproche"). A formula
// left all zero (a cleared record) is first given the neutral default,
// purchase price x 1 + weight x 0 + packing x 0 + 0, so that the cost
// starts at the purchase price. The check computes the cost price and
// the landed costs and refuses a cost below the purchase price. No
// window. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"

class CArticle;
class ErFieldComposite;

class CFraisApproche {
 public:
  static constexpr int kNbOperateurs = 6;
  static constexpr int kNbOperandes = 4;
  enum { opAddition = 0, opSoustraction, opMultiplication, opDivision };
  // "Vérifier la formule de calcul\n le prix de revient %s est inférieur au prix d'achat %s "
  static constexpr unsigned kRevientInferieur = 4683;

  explicit CFraisApproche(CArticle& article);
  // Null `fields`: nothing is bound and the check passes.
  explicit CFraisApproche(ErFieldComposite* fields);

  bool IsBound() const;
  // The operator byte k (0 to 5); null when unbound.
  uint8_t* Operateur(int k) const;
  // The operand k (0 to 3), read and written in place.
  double GetOperande(int k) const;
  void SetOperande(int k, double value);
  // The bytes of operand k (a double); null when unbound.
  void* Operande(int k) const;
  // Neutral default when every operator and operand is zero; true when
  // it was given.
  bool DefautsSiVide();
  // Computes the cost price and the landed costs into the record; false,
  // with the message to show in `message`, when the landed costs are
  // negative (unless cost and purchase are both 0). The purchase price is
  // then rounded in place to the price decimals.
  bool Verifier(Chaine& message);

 private:
  double Get(const char* name) const;
  void Set(const char* name, double value);

  CArticle* m_article = nullptr;
  ErFieldComposite* m_fields = nullptr;
};
