#pragma once
// CLivraisonPartielleDlg: the quantities of one customer order to deliver
// now (CPartielleCommandeDlg). User-interface thread.
#include "management/editor/CPartielleCommandeDlg.h"

// A customer order.
class CLivraisonPartielleDlg : public CPartielleCommandeDlg {
 public:
  enum { IDD = 4029, IDC_GRILLE = 25475, IDC_CODE_CLIENT = 25476 };
  static constexpr const char* kTitre = "Livraison partielle de la  ";
  CLivraisonPartielleDlg(CPiece& commande, QWidget* parent)
      : CPartielleCommandeDlg(commande, IDD, kTitre, IDC_GRILLE, IDC_CODE_CLIENT, parent) {}
};
using CLigneLivraisonPartielle = CLigneCommandePartielle;
using ELivraisonPartielleGridMsg = EPartielleCommandeGridMsg;
