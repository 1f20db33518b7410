#pragma once
// CFOSaisieReglements: the payments-entry window of the register, over one
// customer record: its open tickets and the register payments that settled
// some of them in two list grids (columns kept under the window's registry
// name, the payments' under that name followed by "Regl"), the remaining
// total and the total of the selected tickets, the menu "Paiements" and a
// context menu on each grid. What it knows and writes lives in its
// controller (CSaisieReglementsModele); the window shows it and forwards
// the commands. The window holds the entry's lock file and the customer's
// record lock for its life; at most one is open, and while one is open (or
// being opened) the entry command does nothing. User-interface thread.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "register/payment/CSaisieReglementsModele.h"

class CClient;
class CClientListe;
class CFOPaiement;
class CGridCtrl;
class CTicketNonRegle;
class QAction;
class QLabel;
class QMenu;

class CFOSaisieReglements : public QWidget {
 public:
  enum {
    IDD = 4602,
    IDC_TICKETS = 27377,
    IDC_PAIEMENTS = 27378,
    IDC_GROUPE_TICKETS = 27379,
    IDC_GROUPE_PAIEMENTS = 27380,
    IDC_TOTAL_POINTE = 27383,
    IDC_TOTAL_RESTANT = 27384,
  };
  enum {
    cmdRegler = 20335,
    cmdAvance = 20695,
    cmdSupprimer = 20336,
    cmdDetails = 20696,
    cmdImprimer = 20234,
    cmdProprietesTickets = 5584,
    cmdProprietesPaiements = 20338,
  };
  // The entry command of the main window, the menus, the texts.
  enum { kCommandeSaisie = 20322, kMenuTicket = 6662, kMenuPaiement = 20621, kMenuPaiements = 7635 };
  // "Bloquée par un autre poste": the entry is open on another workstation.
  enum { kMsgEntreeAilleurs = 7627 };
  // The selection of the tickets grid changed (WPARAM its current row).
  enum { WM_SELECTION_TICKETS = 2162 };
  static constexpr const char* kNomRegistre = "CFOSaisieReglements";

  // The payments-entry flag: set by the entry command, cleared when the
  // window goes or when opening it fails.
  static bool IsSaisieEnCours();
  static void SetSaisieEnCours(bool enCours);
  // The window open now, or null.
  static CFOSaisieReglements* Instance();

  // The entry command: nothing while the flag is set; else the flag is set
  // and `choisir` asks for the customer (the customers with an open
  // ticket first); the window opens for the one chosen. Without a choice
  // the flag is cleared.
  static void Commande(QWidget* parent, const std::function<bool(Chaine& code)>& choisir);
  // The register's customer chooser on the customers with an open ticket
  // ("En compte"): the code chosen.
  static bool ChoisirClient(QWidget* parent, Chaine& code);
  // The window of customer `code`, shown: null, the flag cleared, when the
  // bank remittance runs elsewhere, the entry is open on another
  // workstation, or the customer's record is held elsewhere (after the
  // message).
  static CFOSaisieReglements* Ouvrir(const Chaine& code, QWidget* parent);

  ~CFOSaisieReglements() override;

  CSaisieReglementsModele& GetModele() { return *m_modele; }
  CGridCtrl* GetGrilleTickets() const;
  CGridCtrl* GetGrillePaiements() const;
  QLabel* GetTotalRestant() const { return m_totalRestant; }
  QLabel* GetTotalPointe() const { return m_totalPointe; }
  // The action of command `id` (the menu "Paiements"), null for another.
  QAction* Action(int id) const;
  // The context menus of the grids, enabled as now.
  QMenu* MenuTickets() const;
  QMenu* MenuPaiements() const;

  // Both lists and both totals read again; the selection is dropped.
  void Actualiser();
  // The selected tickets changed (2162 from the tickets grid): the selected
  // total again, unless neither the current row nor the count moved.
  void SelectionTicketsChangee(int ligneCourante);
  // The commands are enabled as the selections allow.
  void MajCommandes();
  bool IsCommandeActive(int id) const;
  void Executer(int id);

 protected:
  // The window's position is kept under its registry name when it closes.
  void closeEvent(QCloseEvent* event) override;

 private:
  void SauverPlacement();
  CFOSaisieReglements(const Chaine& code, std::unique_ptr<CClient> client, long position, QWidget* parent);
  void Construire();
  // The selected rows of a grid, in selection order, as rows of the
  // controller's list of the same records.
  std::vector<int> LignesTickets() const;
  std::vector<int> LignesPaiements() const;
  void Regler();
  void Avance();
  void Supprimer();
  void Details();
  void Imprimer();

  std::unique_ptr<CSaisieReglementsModele> m_modele;
  std::unique_ptr<CClient> m_client;
  long m_positionClient = -1;
  std::unique_ptr<CTicketNonRegle> m_tickets;
  std::unique_ptr<CFOPaiement> m_paiements;
  std::unique_ptr<CClientListe> m_listeTickets;
  std::unique_ptr<CClientListe> m_listePaiements;
  QLabel* m_totalRestant = nullptr;
  QLabel* m_totalPointe = nullptr;
  std::vector<std::pair<int, QAction*>> m_actions;
  int m_derniereLigne = -1;
  int m_dernierNombre = -1;
  bool m_pret = false;
  bool m_placementSauve = false;
};
