#pragma once
// CLigneRecord: one row of the ticket grid, built from one line of the sale
// in progress; CGrilleTicket: the rows of the grid, their selection and
// focus, filled first and shown once (Populate). The sales screen draws
// them; the ticket writes them. User-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"

class CLigneRecord {
 public:
  // Row kinds, in the order of the line kinds 1 to 5.
  enum Genre { rArticle = 0, rCommentaire = 1, rSousTotal = 2, rBonAchat = 3, rAbonnement = 4 };
  static constexpr int kTailleCle = 21;
  static constexpr int kNbGammes = 3;

  uint8_t m_cle[kTailleCle] = {};  // the line's key: identity, group, position
  int m_genre = rArticle;
  Chaine m_designation;
  Chaine m_famille;
  Chaine m_code;
  double m_quantite = 0, m_prixUnitaire = 0, m_tauxRemise = 0, m_montant = 0, m_nombre = 0;
  Chaine m_texte;    // free text, not shown
  Chaine m_vendeur;  // salesperson of the line, not shown
  int m_decQuantite = 0, m_decPrix = 2, m_decRemise = 2;
  // Decimals the cashier's number gave the quantity and the count cells
  // (the numeric pad's line keys); -1: the quantity's own, and the count
  // as the quantity. Kept when the row is filled again.
  int m_decQuantiteSaisie = -1, m_decNombre = -1;
  uint8_t m_octet = 0;  // the line's display byte
  uint8_t m_etat = 0;   // the line state
  Chaine m_nomTarif;
  Chaine m_apercu;  // the preview text
  // Variant values of the first axes; m_nbGammes of them are shown.
  Chaine m_gammes[kNbGammes];
  int m_nbGammes = 0;
};

// What shows the rows of a grid: told before and after each change, so
// that a view can follow them as they come.
class IVueGrilleTicket {
 public:
  virtual ~IVueGrilleTicket() = default;
  virtual void AvantAjout(int index) = 0;
  virtual void ApresAjout(int index) = 0;
  // Rows `first` to `last`, both included, are about to go.
  virtual void AvantSuppression(int first, int last) = 0;
  virtual void ApresSuppression() = 0;
  // Populate: the rows' texts may have changed in place.
  virtual void Montrer() = 0;
  // The selection or the focus changed.
  virtual void SelectionChangee() = 0;
};

class CGrilleTicket {
 public:
  // The view that follows the rows; null: none. Not owned.
  void SetVue(IVueGrilleTicket* vue) { m_vue = vue; }

  // Adds a row, selected (and focused with `focus`); the row stays owned by
  // the grid.
  CLigneRecord* AjouterLigne(std::unique_ptr<CLigneRecord> ligne, bool selection, bool focus);
  void RemoveAll();
  void RemoveAt(int index);
  int GetCount() const { return static_cast<int>(m_lignes.size()); }
  CLigneRecord* GetAt(int index) const { return m_lignes[static_cast<size_t>(index)].get(); }
  int IndexOf(const CLigneRecord* ligne) const;

  // Selection and focus.
  const std::vector<CLigneRecord*>& GetSelection() const { return m_selection; }
  void SetSelection(const std::vector<CLigneRecord*>& selection);
  void Selectionner(CLigneRecord* ligne);
  CLigneRecord* GetFocus() const { return m_focus; }
  void SetFocus(CLigneRecord* ligne);
  CLigneRecord* GetPremiereSelection() const { return m_selection.empty() ? nullptr : m_selection.front(); }

  // The grid groups its rows by family, with a sub-total row per group.
  bool IsModeRegroupement() const { return m_regroupement; }
  void SetModeRegroupement(bool on) { m_regroupement = on; }

  // Shows the rows as they are now; counted, so that a refresh is seen
  // to show once.
  void Populate();
  int GetNbPopulate() const { return m_nbPopulate; }

 private:
  std::vector<std::unique_ptr<CLigneRecord>> m_lignes;
  std::vector<CLigneRecord*> m_selection;
  CLigneRecord* m_focus = nullptr;
  bool m_regroupement = false;
  int m_nbPopulate = 0;
  IVueGrilleTicket* m_vue = nullptr;
};
