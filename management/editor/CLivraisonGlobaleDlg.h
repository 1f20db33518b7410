#pragma once
// CLivraisonGlobaleDlg: the delivery of the open customer orders of a
// period. The user points the orders to deliver of everything they still
// have, or types on an order's lines the quantities to deliver now (the
// partial delivery, CLivraisonPartielleDlg); the order transfer
// (CTransfertCommandeVenteDlg) then makes the delivery notes or invoices
// from these marks (the marking and its locks: CMarquageCommandesDlg). The
// list can be searched by customer code or company name, and a column
// tells whether the stock covers each order, the orders taking the stock
// in list order. User-interface thread.
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "base/FDictionnary.h"
#include "business/catalogue/CArticle.h"
#include "business/documents/CTQtemp.h"
#include "management/editor/CMarquageCommandesDlg.h"

class CLivraisonGlobaleDlg;
class CLivraisonPartielleDlg;
class CTransfertCommandeVenteDlg;
class QLineEdit;
class QRadioButton;

// The orders the grid lists: a second cursor writes their deliverable
// status without moving the grid's.
class CPieceLivraisonGlobale : public CPieceMarquee {
 public:
  CPiece& GetSecond() { return m_second; }

 private:
  CPiece m_second;
};

using ELivraisonGlobaleGridMsg = EMarquageCommandesGridMsg;

class CLivraisonGlobaleDlg : public CMarquageCommandesDlg {
 public:
  enum {
    IDD = 4017, IDC_PAR_CODE = 28126, IDC_PAR_NOM = 26554, IDC_CODE = 26685, IDC_NOM = 26686, IDC_GRILLE = 25357,
    IDC_PARTIELLE = 6223, IDC_POINTER = 6182, IDC_DEPOINTER = 6183, IDC_BL = 6186, IDC_FACTURE = 6187,
  };
  // The entries of the grid's menu.
  enum { ID_PARTIELLE = 6515, ID_POINTER = 6516, ID_DEPOINTER = 6517, ID_BL = 6518, ID_FACTURE = 6519 };
  enum { kDroitBL = 118, kDroitFacture = 123 };
  static constexpr const char* kTitre = "Livraison partielle ou globale des commandes clients";

  explicit CLivraisonGlobaleDlg(QWidget* parent = nullptr);

  // As DoModalCommandes, the partial delivery pre-filling its lines from
  // `allocation` (article code to the quantity received for the orders;
  // may be null, must outlive the dialog).
  int DoModalCommandes(const std::vector<PieceIdentite>* commandes, bool pointerTout,
                       FDictionnary<double>* allocation);
  using CMarquageCommandesDlg::DoModalCommandes;

  bool FiltrerCommande(CPieceMarquee& commandes) override;
  bool IsDansRecherche(const uint8_t* r) const override;
  // Whether the stock simulation still covers the order in `entete`'s
  // buffer; its lines take their outstanding quantities from it.
  bool IsCommandeLivrable(const uint8_t* entete);

  void LivraisonPartielle(long position) { Partielle(position); }

  QLineEdit* GetCode() const { return m_code; }
  QLineEdit* GetNom() const { return m_nom; }
  QRadioButton* GetParNom() const { return m_radioNom; }

  // How the partial delivery and the transfer run (the tests give theirs).
  std::function<int(CLivraisonPartielleDlg& dialogue)> m_executerPartielle;
  std::function<int(CTransfertCommandeVenteDlg& dialogue)> m_executerTransfert;

 protected:
  bool OnInitDialog() override;
  int ExecuterPartielle(double& total) override;
  void Transferer(uint8_t choix) override;

 private:
  FDictionnary<double>* m_allocation = nullptr;
  bool m_parCode = true;
  Chaine m_texteCode, m_texteNom;
  CPieceLivraisonGlobale* m_livraisons;
  CPiece m_lecture;
  CTQtemp m_simulation;
  CArticle m_articles;
  QRadioButton* m_radioCode = nullptr;
  QRadioButton* m_radioNom = nullptr;
  QLineEdit* m_code = nullptr;
  QLineEdit* m_nom = nullptr;
};
