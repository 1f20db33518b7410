#pragma once
// CLigneHisto: the lines of a customer's sales history: article lines
// only, and only those of the chosen currency when one is chosen; each
// line read is put in its document's currency with its document's rates.
// The purchase history of a supplier reads its lines the same way.
#include "base/Chaine.h"
#include "business/documents/CLigne.h"

class CPiece;

class CLigneHisto : public CLigne {
 public:
  // The table the documents are read into and the currency chosen (empty:
  // every currency); both the caller's.
  void SetCriteres(CPiece* piece, const Chaine* devise, const Chaine* article = nullptr) {
    m_piece = piece;
    m_devise = devise;
    m_article = article;
  }
  bool IsInFilter() override;
  void CalcExtensions() override;
  // The document of the line read last was found.
  bool IsPieceTrouvee() const { return m_trouvee; }

 private:
  CPiece* m_piece = nullptr;
  const Chaine* m_devise = nullptr;
  // Only the articles whose code starts with it (empty or null: all).
  const Chaine* m_article = nullptr;
  bool m_trouvee = false;
};
