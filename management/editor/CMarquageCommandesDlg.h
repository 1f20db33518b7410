#pragma once
// CMarquageCommandesDlg: what the delivery of customer orders and the
// reception of supplier orders share. The dialog lists the open orders of
// one type over a period (or those chosen in a document list); the user
// points the orders to carry of everything they still have, or types on an
// order's lines the quantities to carry now (its partial dialog); the
// order transfer then makes the documents from these marks. The marks are
// fields of the stored orders and lines; a marked order stays locked for
// this station until it is unmarked or the dialog closes, and closing
// clears every mark and quantity to carry of the listed orders, each order
// in one transaction under its lock. User-interface thread.
#include <QPoint>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CPiece.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "management/editor/PieceIdentite.h"
#include "ui/GDialog.h"
#include "ui/layout/GLayoutSettings.h"

class CDateEdit;
class CMarquageCommandesDlg;
class EComboDefaultDate;
class GGridWnd;
class QGridLayout;
class QPushButton;

// The orders the grid lists; the dialog is their filter object.
class CPieceMarquee : public CPiece {
 public:
  bool IsInFilter() override;
};

class EMarquageCommandesGridMsg : public EGridMsg {
 public:
  explicit EMarquageCommandesGridMsg(CMarquageCommandesDlg& dialogue) : m_dialogue(dialogue) {}
  int IsEditCol(uint32_t column) override;
  void OnSetFocusLine(long line, uint32_t column) override;
  void OnCancel(int row) override;
  void OnClick(long line, uint32_t column) override;
  void OnDblClick(int line, unsigned flags) override;
  void OnMenu(int zone, QPoint point) override;

 private:
  CMarquageCommandesDlg& m_dialogue;
};

class CMarquageCommandesDlg : public GDialog {
 public:
  // What tells the delivery from the reception.
  struct Sens {
    unsigned idd;
    const char* titre;
    uint8_t type;                   // the orders listed
    int grille;                     // the grid's control
    std::vector<uint32_t> colonnes;  // default columns
    // The buttons: partial, point all, unpoint all, the two transfers.
    std::pair<int, const char*> boutons[5];
    // The grid's menu, entry by entry: its command and text.
    std::pair<int, const char*> menu[6];
    // "Tout pointer" of the menu is enabled like its button (else
    // whenever the list has rows).
    bool menuPointerCommeBouton;
    // After pointing or unpointing all, the partial button is enabled
    // while some order is marked (else while none is).
    bool partielleSiMarquees;
  };
  enum { IDC_FERMER = 2, ID_PROPRIETES = 5584 };
  enum { kPartielle, kPointer, kDepointer, kTransfert1, kTransfert2 };

  ~CMarquageCommandesDlg() override;

  // Runs the dialog on the orders `commandes` (shared, must outlive the
  // dialog; null or empty: every open order of the period), all of them
  // pointed at once with `pointerTout`.
  int DoModalCommandes(const std::vector<PieceIdentite>* commandes, bool pointerTout);
  int DoModal() { return DoModalCommandes(nullptr, false); }

  // The filter of the listed orders (the current record of `commandes`):
  // the chosen orders, by number.
  virtual bool FiltrerCommande(CPieceMarquee& commandes);
  // Whether the order header `r` answers the dialog's search; the
  // transfer applies it too.
  virtual bool IsDansRecherche(const uint8_t*) const { return true; }

  // The user's actions, on the order at grid position `position`.
  void PointerCommande(long position);
  void ToutPointer(bool pointer);
  void Partielle(long position);
  // The order under the grid's cursor.
  void PartielleCourante();
  // The list read again from the period and the search.
  void Rafraichir();
  // The grid read again after the orders changed elsewhere (the transfer);
  // the count of marked orders taken from the records.
  void Recharger();
  void ActiverBoutons();
  void OnCommande(int commande);
  void OnMenu(QPoint point, bool titres);

  const EDate& GetDebut() const { return m_debut; }
  const EDate& GetFin() const { return m_fin; }
  CPieceMarquee& GetCommandes() { return *m_commandes; }
  EGrid& GetGrille() { return *m_grille; }
  QPushButton* GetBouton(int id) const;
  CDateEdit* GetDu() const { return m_du; }
  CDateEdit* GetAu() const { return m_au; }
  EComboDefaultDate* GetPeriode() const { return m_periode; }
  int GetNbMarquees() const { return m_marquees; }
  // The entries of the last menu shown, by command: whether enabled.
  const std::vector<std::pair<int, bool>>& GetDernierMenu() const { return m_dernierMenu; }

  // What is done with the documents the transfer made.
  std::function<void(QWidget* parent, const std::vector<long>& positions)> m_piecesGenerees;
  // Menus are shown through this (the tests answer with an entry, 0 none).
  std::function<int(const std::vector<std::pair<int, bool>>& entrees, QPoint point)> m_choisirMenu;

 protected:
  enum { IDC_PERIODE = 25379, IDC_DU = 25265, IDC_AU = 25267 };

  CMarquageCommandesDlg(Sens sens, std::unique_ptr<CPieceMarquee> commandes, QWidget* parent);
  bool OnInitDialog() override;
  void done(int result) override;
  bool event(QEvent* event) override;

  // The partial dialog on the order current in the grid's table; its
  // result and the total it leaves to carry.
  virtual int ExecuterPartielle(double& total) = 0;
  // A transfer button: 1 the first, 0 the second.
  virtual void Transferer(uint8_t choix) = 0;
  // Whether the user has the right `droit`; else says so.
  bool VerifierDroit(int droit);
  // Where the search controls go, above the grid.
  QGridLayout* Criteres() const { return m_criteres; }
  bool IsInitialise() const { return m_initialise; }
  const std::vector<PieceIdentite>* Preselection() const { return m_preselection; }

 private:
  QPushButton* Bouton(int role) const { return GetBouton(m_sens.boutons[role].first); }
  // Applies the period and the filter to the order table.
  void AppliquerFiltre();
  // Whether the order in the marking cursor may be marked: not transferred
  // in full, and already marked here or free (then locked for this
  // station). `message`: the lock test tells why it refuses.
  bool PeutMarquer(long position, bool message);
  // Whether any line of the order in the marking cursor carries a
  // quantity to carry.
  bool ALignesACarrier();
  bool EcrireMarques(long position);
  void LibererCommande(long position);
  // Clears every mark and quantity to carry of the orders of the range.
  void EffacerMarques();
  uint8_t* Marque() const;

  const Sens m_sens;
  const std::vector<PieceIdentite>* m_preselection = nullptr;
  bool m_pointerTout = false;
  EDate m_debut, m_fin;
  int m_marquees = 0;
  bool m_initialise = false;
  bool m_rafraichissement = false;
  bool m_ferme = false;

  std::unique_ptr<CPieceMarquee> m_commandes;
  CPiece m_marquage;
  CPiece m_lecture;
  EMarquageCommandesGridMsg m_msg;
  std::unique_ptr<EGrid> m_grille;
  GGridWnd* m_fenetre = nullptr;
  GLayoutSettings m_layout;
  bool m_layoutCharge = false;
  Chaine m_cleReglages;
  EComboDefaultDate* m_periode = nullptr;
  CDateEdit* m_du = nullptr;
  CDateEdit* m_au = nullptr;
  QGridLayout* m_criteres = nullptr;
  std::vector<std::pair<int, QPushButton*>> m_boutons;
  std::vector<std::pair<int, bool>> m_dernierMenu;
};
