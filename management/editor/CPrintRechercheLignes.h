#pragma once
// CPrintRechercheLignes: the report dialog of the line search ("Impression
// de la recherche des lignes de pièce"): the model, the outputs, and
// "Imprimer la sélection", offered ticked when several lines are selected.
#include "reports/framework/CDlgPrintDefault.h"

class CRechercheLigPiecesView;
class SPrintRechercheLigne;

class CPrintRechercheLignes : public CDlgPrintDefault {
 public:
  enum { IDD = 20472, IDR_SORTIES = 6975, IDS_APERCU = 7038 };
  static constexpr const char* kTitre = "Recherche des Lignes";
  static constexpr const char* kFamille = "Lignes de pieces!Recherche";

  explicit CPrintRechercheLignes(SPrintRechercheLigne* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;

  // The print command of the line search: the lines of the view's search,
  // or those selected, through the dialog to the output chosen. Nothing
  // is printed when the dialog is cancelled.
  static void PrintLines(CRechercheLigPiecesView& view);

 private:
  SPrintRechercheLigne* m_lignes;
};
