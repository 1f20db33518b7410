#pragma once
// CReceptionPartielleDlg: the quantities of one supplier order received
// now (CPartielleCommandeDlg). User-interface thread.
#include "management/editor/CPartielleCommandeDlg.h"

// A supplier order: the quantity columns speak of reception.
class CReceptionPartielleDlg : public CPartielleCommandeDlg {
 public:
  enum { IDD = 4273, IDC_GRILLE = 27207, IDC_CODE_FOURNISSEUR = 25512 };
  enum { IDS_QTE_A_RECEPTIONNER = 63300, IDS_QTE_RECEPTIONNEE = 63301 };
  static constexpr const char* kTitre = "Réception partielle de la  ";
  CReceptionPartielleDlg(CPiece& commande, QWidget* parent)
      : CPartielleCommandeDlg(commande, IDD, kTitre, IDC_GRILLE, IDC_CODE_FOURNISSEUR, parent) {}
  Chaine TitreColonne(uint32_t column) const override;
};
using CLigneReceptionPartielle = CLigneCommandePartielle;
using EReceptionPartielleGridMsg = EPartielleCommandeGridMsg;
