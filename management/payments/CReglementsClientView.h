#pragma once
// CReglementsClientView: the payments of one customer ("Règlements"), a
// record window on the customer. Its grid enters the payments
// (CGridReglementsClientMsg, the line rules being CLignesReglements'), its
// header shows the totals of the due dates and of the payments in the
// documents' currency chosen, and how much of each is allocated; the five
// tabs filter the payments, the period bounds a customer's. Its commands
// open the allocation window of a payment, allocate or release the whole
// account (CPointageTiers) and ignore or restore a period. The customer's
// record is held while the window is open (another station holding it
// closes the window at once, nothing read), and so is the lock "ReglCli";
// the window does not open while a bank remittance runs elsewhere.
// CReglementsFournView is the supplier's window: no period, its own tabs,
// lock "ReglFrn", no sort by date, no selection release nor balance
// recalculation. User-interface thread.
#include <QMessageBox>
#include <memory>
#include <vector>

#include "business/payments/CLignesReglements.h"
#include "business/payments/CReglementsTiers.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "framework/orvasse/grid/EStyle.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/CFichiersView.h"

class CDateEdit;
class CReglementsClientView;
class EComboDefaultDate;
class ELockFile;
class GDataTable;
class GGridWnd;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QTabBar;
class QTimer;

// "Pointage du règlement": a new payment that one open due date matches;
// Yes allocates it. Its check box "Copier le paiement dans la pièce" is
// kept under the caller's settings key.
class CMessagePointerReglDlg : public QMessageBox {
 public:
  enum { kMsgTitre = 6820, kMsgCopie = 4542 };
  CMessagePointerReglDlg(QWidget* parent, const Chaine& question, const Chaine& cle);
  ~CMessagePointerReglDlg() override;
  QCheckBox* GetCopie() const { return m_copie; }

 private:
  Chaine m_cle;
  QCheckBox* m_copie = nullptr;
};

// The grid's callbacks: each step goes to the view's line rules.
class CGridReglementsClientMsg : public EGridMsg {
 public:
  explicit CGridReglementsClientMsg(CReglementsClientView& vue) : m_vue(vue) {}
  int IsEditCol(uint32_t column) override;
  void BeforeInsertLine(const void* previous, const void* next) override;
  int BeforeWriteLine() override;
  void AfterWriteLine() override;
  int BeforeDeleteLine() override;
  void AfterDeleteLine() override;
  void OnSetFocusLine(long line, uint32_t column) override;
  const EStyle* GetStyleInLineCol(long line, uint32_t column) override;
  int OnKeyDown(int key, int repeat, unsigned flags) override;
  void OnSetData(uint32_t column, EEditCombo* combo) override;
  void OnModifyControl(uint32_t column, long value) override;
  // The mode's and the currency's edit combos, the mandate sequence's list.
  EControl* GetControl(uint32_t column, QWidget* parent) override;
  // False, after message 5823, for a former currency of the euro zone.
  bool ZoneEuro(const Chaine& code);
  void OnDblClick(int line, unsigned flags) override;
  void OnMenu(int zone, QPoint point) override;
  void OnCancel(int) override {}

  // The due date the line being written settles (-1: none), and whether it
  // takes the due date's document.
  long GetEcheance() const { return m_echeance; }
  bool GetCopie() const { return m_copie; }
  void Oublier() { m_echeance = -1; }

 private:
  uint8_t* Ligne() const;
  CReglementsClientView& m_vue;
  EStyle m_gris;
  long m_echeance = -1;
  bool m_copie = false;
};

class CReglementsClientView : public CFichiersView {
 public:
  enum {
    IDD = 4331,
    IDC_DEVISE = 25506, IDC_SOC = 25227, IDC_PERIODE = 25379, IDC_DU = 25265, IDC_AU = 25267,
    IDC_TOTAL_ECHEANCES = 25191, IDC_TOTAL_PAIEMENTS = 25193, IDC_ECART = 25194, IDC_POINTE_ECHEANCES = 25200,
    IDC_POINTE_PAIEMENTS = 25201, IDC_ECART_POINTE = 25203, IDC_ONGLETS = 26118, IDC_GRILLE = 25185,
  };
  // Commands.
  enum {
    ID_INSERER = 5608, ID_SUPPRIMER = 5607, ID_TRI_DATE = 20533, ID_ECHEANCES = 20236, ID_TOUT_POINTER = 20237,
    ID_TOUT_DEPOINTER = 20238, ID_DEBLOQUER_REMISE = 6301, ID_DEPOINTAGE = 20114, ID_DEPOINTAGE_SELECTION = 20735,
    ID_IGNORER_PERIODE = 20544, ID_RETABLIR_PERIODE = 20534, ID_RECALCUL_SOC = 20536, ID_PROPRIETES = 5584,
    ID_IGNORER_LIGNE = 20540, ID_RETABLIR_LIGNE = 20543, ID_RETABLIR_TOUT = 20539,
    ID_TRANSFERT_COMPTA = 20113, ID_COPIER_AFFECTES = 20119, ID_IMPRIMER_PAIEMENTS = 20234,
    ID_IMPRIMER_ECHEANCIER = 20235, ID_PAIEMENTS_SEULS = 26292, ID_ECHEANCIER_SEUL = 25832,
  };
  enum {
    kMsgTitre = 4654, kMsgImpossible = 6553, kMsgRemiseEnCours = 5925, kMsgFicheUtilisee = 5934,
    kMsgSuppressionImpossible = 6817, kMsgPointer = 6259, kVerrouSaisie = 4159, kVerrouRemise = 4157,
    kCleReglages = 6139,
  };

  explicit CReglementsClientView(QWidget* parent = nullptr);
  ~CReglementsClientView() override;

  void OnInitialUpdate() override;
  void OnUpdate(CFichiersView* sender, long hint) override;
  void UpdateTitle() override;
  void UpdateControls() override;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  bool CanDelete() override { return false; }
  bool CanInsert() override { return false; }
  bool CanModify() override { return false; }
  void OnDelete() override {}
  void NewFiche() override {}
  void SaveFiche() override {}
  bool OnFrameCommand(int id) override;

  // The commands, their state and their run.
  bool IsCommandeActive(int id) const;
  void OnCommande(int id);
  QAction* GetAction(int id) const;
  // The popup of the grid as it is now (the caller shows and deletes it).
  QMenu* CreerMenu();

  EGrid& GetGrid() { return m_grid; }
  GGridWnd* GetGridWindow() const { return m_fenetre; }
  CLignesReglements& GetLignes() { return *m_lignes; }
  CPaiementRegl& GetPaiements() { return m_paiements; }
  const FiltreReglements& GetFiltre() const { return m_filtre; }
  // The totals, complete (a pass under way completes them first).
  const TotauxReglements& GetTotaux() const {
    const_cast<CReglementsClientView*>(this)->TerminerTotaux();
    return m_totaux;
  }
  QTabBar* GetOnglets() const { return m_onglets; }
  QLabel* GetTotal(int id) const;
  CDateEdit* GetDu() const { return m_du; }
  CDateEdit* GetAu() const { return m_au; }
  QComboBox* GetDevises() const { return m_devises; }
  bool IsFermeture() const { return m_fermeture; }
  uint8_t GetOrigine() const { return m_filtre.origine; }
  const Chaine& GetCle() const { return m_cle; }
  // The size of the party's record the window holds.
  int GetBufferSize() const;
  // The last message the window showed (empty: none since the last
  // command).
  const Chaine& GetDernierMessage() const { return m_dernierMessage; }

  // The payment names a document that exists: with `dire`, "Suppression
  // impossible" and "Règlement lié à la pièce : %s".
  bool IsPaiementLiePiece(const uint8_t* paiement, bool dire);
  void AfficherTotaux();
  // The filter applied again and the grid read again on its last line; with
  // `totaux`, the totals added up again (in the pass).
  void Rafraichir(bool totaux);
  // "&Echéances...": the allocation window of the current payment.
  void Echeances();
  // The line in edition written; when it cannot be, it is given up.
  void SauverLigne();
  // A payment written or deleted: the payment totals follow (`signe` 1 or
  // -1), with the allocated ones when it was allocated.
  void Compter(const uint8_t* paiement, int signe);
  // Shows a refusal or a failure (its text kept for the tests).
  void Dire(const Chaine& message, bool erreur = true);
  // The window opens on its first screen; the rows before it and the
  // totals are completed right after, a step at each turn of the event
  // loop (the totals show "…" meanwhile). Whatever needs them completes
  // them first.
  bool IsPasseEnCours() const { return m_totauxEnCours || m_grid.HasEarlierRows(); }
  bool IsTotauxEnCours() const { return m_totauxEnCours; }
  void TerminerPasse();
  // The totals alone completed (the grid's rows left as they are).
  void TerminerTotaux();

 protected:
  // What tells the supplier's window apart.
  struct Genre {
    uint8_t origine;
    unsigned idd;
    unsigned verrou;           // the lock held while the window is open
    unsigned verrouRemise;     // the remittance's lock, free to open
    unsigned messageRemise;
    unsigned cle;              // the settings key
    const char* grille;        // the grid's layout key
    std::vector<uint32_t> colonnes;
    const char* onglets[5];
    bool periode;
    uint32_t tableTiers;
    int codeOffset, codeWidth, nomOffset, nomWidth, deviseOffset, deviseWidth, socOffset;
  };
  CReglementsClientView(const Genre& genre, QWidget* parent);
  static const Genre& GenreClient();
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Construire();
  void ChargerTiers();
  Chaine Code() const;
  Chaine Nom() const;
  void ChoisirDevise();
  void SauverReglages();
  void Depointer(bool global, bool selection);
  void Appliquer(const CAffectationPaiement::Resultat& r, bool totaux);
  Chaine MontantTexte(double montant) const;
  long PaiementCourant();
  // One step of the pass; false once there is nothing left.
  bool EtapePasse();
  static bool BesoinTotaux(int id);

  Genre m_genre;
  FiltreReglements m_filtre;
  TotauxReglements m_totaux;
  CPaiementRegl m_paiements;
  std::unique_ptr<CLignesReglements> m_lignes;
  std::unique_ptr<GDataTable> m_tiersTable;
  long m_tiersVerrouille = -1;
  std::unique_ptr<ELockFile> m_verrou;
  CGridReglementsClientMsg m_msg{*this};
  EGrid m_grid;
  GLayoutSettings m_layout;
  GGridWnd* m_fenetre = nullptr;
  QComboBox* m_devises = nullptr;
  QLabel* m_soc = nullptr;
  EComboDefaultDate* m_periode = nullptr;
  CDateEdit* m_du = nullptr;
  CDateEdit* m_au = nullptr;
  QLabel* m_totaux6[6] = {};
  QTabBar* m_onglets = nullptr;
  std::vector<QAction*> m_actions;
  Chaine m_cle, m_symbole, m_dernierMessage;
  bool m_fermeture = false;
  bool m_initialise = false;
  bool m_remplissage = false;
  bool m_totauxEnCours = false;
  std::unique_ptr<TotauxReglements::Paiements> m_lus;  // the payments' part, once read
  QTimer* m_passe = nullptr;
};

class CReglementsFournView : public CReglementsClientView {
 public:
  enum { IDD = 4373, kVerrouSaisie = 4161, kVerrouVirement = 6105, kMsgVirementEnCours = 6106, kCleReglages = 6140 };
  explicit CReglementsFournView(QWidget* parent = nullptr);

 private:
  static const Genre& GenreFournisseur();
};
