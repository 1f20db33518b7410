#pragma once
// CLivraisonGlobaleDlg: the delivery of the open customer orders of a
// period. The user points the orders to deliver of everything they still
// have, or types on an order's lines the quantities to deliver now (the
// partial delivery, CLivraisonPartielleDlg); the order transfer
// (CTransfertCommandeVenteDlg) then makes the delivery notes or invoices
// from these marks. The marks are fields of the stored orders and lines;
// a marked order stays locked for this station until it is unmarked or the
// dialog closes, and closing clears every mark and quantity to deliver of
// the listed orders. A column tells whether the stock covers each order,
// the orders taking the stock in list order. User-interface thread.
#include <QPoint>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CArticle.h"
#include "business/documents/CPiece.h"
#include "business/documents/CTQtemp.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "framework/orvasse/grid/EGrid.h"
#include "management/editor/PieceIdentite.h"
#include "ui/GDialog.h"
#include "ui/layout/GLayoutSettings.h"

class CDateEdit;
class CLivraisonGlobaleDlg;
class CLivraisonPartielleDlg;
class CTransfertCommandeVenteDlg;
class EComboDefaultDate;
class EDataTable;
class GGridWnd;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The orders the grid lists: the dialog, as the filter object, keeps the
// orders of its search and works out their deliverable status; a second
// cursor writes that status without moving the grid's.
class CPieceLivraisonGlobale : public CPiece {
 public:
  bool IsInFilter() override;
  CPiece& GetSecond() { return m_second; }

 private:
  CPiece m_second;
};

class ELivraisonGlobaleGridMsg : public EGridMsg {
 public:
  explicit ELivraisonGlobaleGridMsg(CLivraisonGlobaleDlg& dialogue) : m_dialogue(dialogue) {}
  int IsEditCol(uint32_t column) override;
  void OnSetFocusLine(long line, uint32_t column) override;
  void OnCancel(int row) override;
  void OnClick(long line, uint32_t column) override;
  void OnDblClick(int line, unsigned flags) override;
  void OnMenu(int zone, QPoint point) override;

 private:
  CLivraisonGlobaleDlg& m_dialogue;
};


class CLivraisonGlobaleDlg : public GDialog {
 public:
  enum {
    IDD = 4017, IDC_PERIODE = 25379, IDC_DU = 25265, IDC_AU = 25267, IDC_PAR_CODE = 28126, IDC_PAR_NOM = 26554,
    IDC_CODE = 26685, IDC_NOM = 26686, IDC_GRILLE = 25357, IDC_PARTIELLE = 6223, IDC_POINTER = 6182,
    IDC_DEPOINTER = 6183, IDC_BL = 6186, IDC_FACTURE = 6187, IDC_FERMER = 2,
  };
  // The entries of the grid's menu.
  enum {
    ID_PARTIELLE = 6515, ID_POINTER = 6516, ID_DEPOINTER = 6517, ID_BL = 6518, ID_FACTURE = 6519, ID_PROPRIETES = 5584,
  };
  enum { kDroitBL = 118, kDroitFacture = 123 };
  static constexpr const char* kTitre = "Livraison partielle ou globale des commandes clients";

  explicit CLivraisonGlobaleDlg(QWidget* parent = nullptr);
  ~CLivraisonGlobaleDlg() override;

  // Runs the dialog on the orders `commandes` (shared, must outlive the
  // dialog; null or empty: every open order of the period), all of them
  // pointed at once with `pointerTout`.
  int DoModalCommandes(const std::vector<PieceIdentite>* commandes, bool pointerTout);
  int DoModal() { return DoModalCommandes(nullptr, false); }

  // The filter of the listed orders (the current record of `commandes`).
  bool FiltrerCommande(CPieceLivraisonGlobale& commandes);
  // Whether the stock simulation still covers the order in `entete`'s
  // buffer; its lines take their outstanding quantities from it.
  bool IsCommandeLivrable(const uint8_t* entete);

  // The user's actions, on the order at grid position `position`.
  void PointerCommande(long position);
  void ToutPointer(bool pointer);
  void LivraisonPartielle(long position);
  // The order under the grid's cursor.
  void LivraisonPartielleCourante();
  void Transferer(bool bonLivraison);
  // The list read again from the period and the search texts.
  void Rafraichir();
  // The grid read again after the orders changed elsewhere (the transfer);
  // the count of marked orders taken from the records.
  void Recharger();
  void ActiverBoutons();
  void OnCommande(int commande);
  void OnMenu(QPoint point, bool titres);

  // Whether the order header `r` answers the search by customer code or
  // company name (the text begins the field, whatever the case); the
  // transfer applies it too.
  bool IsDansRecherche(const uint8_t* r) const;
  const EDate& GetDebut() const { return m_debut; }
  const EDate& GetFin() const { return m_fin; }
  CPieceLivraisonGlobale& GetCommandes() { return m_commandes; }

  EGrid& GetGrille() { return *m_grille; }
  QPushButton* GetBouton(int id) const;
  QLineEdit* GetCode() const { return m_code; }
  QLineEdit* GetNom() const { return m_nom; }
  QRadioButton* GetParNom() const { return m_radioNom; }
  CDateEdit* GetDu() const { return m_du; }
  CDateEdit* GetAu() const { return m_au; }
  EComboDefaultDate* GetPeriode() const { return m_periode; }
  int GetNbMarquees() const { return m_marquees; }
  // The entries of the last menu shown, by command: whether enabled.
  const std::vector<std::pair<int, bool>>& GetDernierMenu() const { return m_dernierMenu; }

  // How the partial delivery and the transfer run (the tests give theirs),
  // and what is done with the documents the transfer made.
  std::function<int(CLivraisonPartielleDlg& dialogue)> m_executerPartielle;
  std::function<int(CTransfertCommandeVenteDlg& dialogue)> m_executerTransfert;
  std::function<void(QWidget* parent, const std::vector<long>& positions)> m_piecesGenerees;
  // Menus are shown through this (the tests answer with an entry, 0 none).
  std::function<int(const std::vector<std::pair<int, bool>>& entrees, QPoint point)> m_choisirMenu;

 protected:
  bool OnInitDialog() override;
  void done(int result) override;
  bool event(QEvent* event) override;

 private:
  // Applies the period and the filter to the order table.
  void AppliquerFiltre();
  // The order at `position` read again by its key into the marking cursor;
  // false when it is gone.
  bool RelireCommande(long position);
  // Whether the order in the marking cursor may be marked: not transferred
  // in full, and already marked here or free (then locked for this
  // station). `message`: the lock test tells why it refuses.
  bool PeutMarquer(long position, bool message);
  // Whether any line of the order in the marking cursor carries a
  // quantity to deliver.
  bool ALignesALivrer();
  // Writes the marks of the marking cursor's buffer; false when the order
  // could not be written.
  bool EcrireMarques(long position);
  void LibererCommande(long position);
  // Clears every mark and quantity to deliver of the orders of the range.
  void EffacerMarques();
  uint8_t* Marque() const;

  const std::vector<PieceIdentite>* m_preselection = nullptr;
  bool m_pointerTout = false;
  bool m_parCode = true;
  Chaine m_texteCode, m_texteNom;
  EDate m_debut, m_fin;
  int m_marquees = 0;
  bool m_initialise = false;
  bool m_rafraichissement = false;
  bool m_ferme = false;

  CPieceLivraisonGlobale m_commandes;
  CPiece m_marquage;
  CPiece m_lecture;
  CTQtemp m_simulation;
  CArticle m_articles;
  ELivraisonGlobaleGridMsg m_msg;
  std::unique_ptr<EGrid> m_grille;
  GGridWnd* m_fenetre = nullptr;
  GLayoutSettings m_layout;
  bool m_layoutCharge = false;
  Chaine m_cleReglages;
  EComboDefaultDate* m_periode = nullptr;
  CDateEdit* m_du = nullptr;
  CDateEdit* m_au = nullptr;
  QRadioButton* m_radioCode = nullptr;
  QRadioButton* m_radioNom = nullptr;
  QLineEdit* m_code = nullptr;
  QLineEdit* m_nom = nullptr;
  std::vector<std::pair<int, QPushButton*>> m_boutons;
  std::vector<std::pair<int, bool>> m_dernierMenu;
};
