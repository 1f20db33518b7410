#pragma once
// A code chosen from a fixed list in a cell of a price grid: the company's
// VAT rates, the rounding methods or the basis of a price grid line's
// threshold ("Quantité", "C.A."). The cell's field holds the code; the
// list shows its text.
#include "framework/orvasse/controls/EComboBox.h"

#include <QString>
#include <utility>
#include <vector>

class CComboCodeTarif : public EComboBox {
 public:
  enum Liste { listeTVA, listeArrondi, listeBaseSeuil };
  CComboCodeTarif(int id, QWidget* parent, Liste liste);
  void UpdateFromRecord() override;

  // The texts of a list's codes, read once, for the cells that show them.
  class Textes {
   public:
    explicit Textes(Liste liste) : m_liste(liste) {}
    // The list's text of the code `text` holds; `text` when none.
    Chaine Texte(const Chaine& text);

   private:
    Liste m_liste;
    std::vector<std::pair<int, QString>> m_items;
  };
};
