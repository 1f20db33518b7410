#pragma once
// CReceptionGlobaleDlg: the reception of the open supplier orders of a
// period. The user points the orders received whole, or types on an
// order's lines the quantities received now (CReceptionPartielleDlg); the
// order transfer (CTransfertCommandeDlg) then makes the receipt notes or
// supplier invoices from these marks (the marking and its locks:
// CMarquageCommandesDlg). After each transfer the customer orders that the
// articles received can now serve are looked for. User-interface thread.
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "management/editor/CMarquageCommandesDlg.h"

class CReceptionPartielleDlg;
class CTransfertCommandeDlg;

class CPieceReceptionGlobale : public CPieceMarquee {};

using EReceptionGlobaleGridMsg = EMarquageCommandesGridMsg;

class CReceptionGlobaleDlg : public CMarquageCommandesDlg {
 public:
  enum {
    IDD = 4271, IDC_GRILLE = 27207, IDC_PARTIELLE = 4591, IDC_POINTER = 4592, IDC_DEPOINTER = 4593,
    IDC_RECEPTION = 6188, IDC_FACTURE = 6187,
  };
  // The entries of the grid's menu.
  enum { ID_PARTIELLE = 6524, ID_POINTER = 6521, ID_DEPOINTER = 6522, ID_RECEPTION = 6523, ID_FACTURE = 6519 };
  enum { kDroitReception = 135, kDroitFacture = 141 };
  static constexpr const char* kTitre = "Réception partielle ou globale des commandes fournisseurs";

  explicit CReceptionGlobaleDlg(QWidget* parent = nullptr);

  // How the partial reception and the transfer run (the tests give
  // theirs).
  std::function<int(CReceptionPartielleDlg& dialogue)> m_executerPartielle;
  std::function<int(CTransfertCommandeDlg& dialogue)> m_executerTransfert;
  // The search for customer orders to deliver, run after each transfer on
  // the codes of the articles it received.
  std::function<void(const std::vector<Chaine>& recus)> m_commandesALivrer;

 protected:
  int ExecuterPartielle(double& total) override;
  void Transferer(uint8_t choix) override;
};
