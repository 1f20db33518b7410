#pragma once
// CLivraisonPartielleDlg: the quantities of one customer order to deliver
// now (CPartielleCommandeDlg). Given the quantities a reception brought
// for the customer orders (article code to quantity), the first line of
// each article starts with what it can be given: that quantity, else the
// stock of its depot, never more than it waits for; Cancel gives the
// quantities back. User-interface thread.
#include "base/FDictionnary.h"
#include "management/editor/CPartielleCommandeDlg.h"

class CLivraisonPartielleDlg : public CPartielleCommandeDlg {
 public:
  enum { IDD = 4029, IDC_GRILLE = 25475, IDC_CODE_CLIENT = 25476 };
  static constexpr const char* kTitre = "Livraison partielle de la  ";
  // `allocation` (may be null) must outlive the dialog.
  CLivraisonPartielleDlg(CPiece& commande, QWidget* parent, FDictionnary<double>* allocation = nullptr)
      : CPartielleCommandeDlg(commande, IDD, kTitre, IDC_GRILLE, IDC_CODE_CLIENT, parent),
        m_allocation(allocation),
        m_copie(allocation ? *allocation : FDictionnary<double>()) {}

 protected:
  void PreRemplir() override;
  void OnCancel() override;

 private:
  FDictionnary<double>* m_allocation;
  const FDictionnary<double> m_copie;
};
using CLigneLivraisonPartielle = CLigneCommandePartielle;
using ELivraisonPartielleGridMsg = EPartielleCommandeGridMsg;
