#pragma once
// CRemiseBqFenetre: the bank remittance window ("Remise en banque"), a
// sub-window of the main window, as both programs carry it. The customer
// payments not yet remitted of a source (back office, registers, both),
// payment type, mode, currency and period are listed in a grid whose first
// column ticks them; the remittance takes a bank, a label, a date and the
// next number of the remittance counter. "Imprimer" prints the statement of
// the ticked payments and changes nothing; "Valider" checks the number and
// the bank, has the program write the bank file its payment type calls for
// (`PreparerFichier`: the back office asks the file's options and writes it
// under a temporary name; the register writes none), prints the statement,
// and only then records the remittance in one transaction
// (business/payments) and puts the file in place: a cancel or a failure at
// any step leaves no payment remitted, the counter and the mandates as they
// were and no bank file. One such window per program; the lock "RemiseBq"
// is held while it is open, and it does not open while customer payments
// are being entered ("ReglCli").
// The register's window (`kCaisse`) has no bank details of a payment
// ("&Modifier la banque...", "&Référence du tiré et nom du tireur"), no
// currency condition, no bank file and the payment mode and the mandate
// sequence shown, not edited. The back office's (management/payments,
// `CRemiseBqView`) fills the bank file, the bank details and the cell
// editors; it also serves the disbursements of supplier payments
// (`CRemiseVirementView`: its own counter, lock "Virement", no source tabs,
// transfers its only bank file, cheque letters), its kind told by a
// `GenreRemise`. User-interface thread.
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/payments/CPaiementRemise.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "framework/yelbrin/EIxIndexer.h"
#include "ui/layout/GLayoutSettings.h"

class CDateEdit;
class EControl;
class EComboDefaultDate;
class EGridPropSheet;
class ELockFile;
class GGridWnd;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPushButton;
class QTabBar;
class QTimer;
class SPrintRemiseBq;
class CRemiseBqFenetre;

// What tells the remittance windows apart.
struct GenreRemise {
  bool fournisseurs;
  const char* titre;
  int idd;
  int commande;                 // its menu command, the right to open it
  int droitValidation;          // the right to validate
  unsigned verrouSaisie;        // the lock of the payments' entry, tested free
  unsigned messageSaisie;       // ... shown when it is held
  unsigned verrou;              // the lock held while the window is open
  unsigned messageAutrePoste;   // ... shown when another station holds it
  unsigned messageDroit, messageNumero;
  const char* cleTri;           // the registry key of the sort options
  const char* cleReprise;       // what the generation of payments hands over
  const remise_bq::Sorte* sorte;
  int idValider, idImprimer;    // the window's own command ids
  const std::pair<int, const char*>* types;  // the type combo, "Tous" last
  int nbTypes;
  // The register's window: no bank details, no currency condition.
  bool caisse = false;
};

// A validation's bank file, written under `temporaire` until the remittance
// is recorded, then renamed to `chemin`; removed when it is not.
struct FichierRemise {
  Chaine chemin;
  Chaine temporaire;
  // Run inside the recording's transaction with the records of the
  // payments remitted (the FIRST mandates of a SEPA direct debit).
  std::function<bool(const std::vector<std::vector<uint8_t>>& remis)> dansLaTransaction;
  FichierRemise() = default;
  FichierRemise(const FichierRemise&) = delete;
  FichierRemise& operator=(const FichierRemise&) = delete;
  ~FichierRemise();
};

class CRemiseBqFenetre : public QWidget, public EIxINotify {
 public:
  enum {
    IDD = 4145, IDC_SOURCE = 26118, IDC_CAISSE = 26241, IDC_TYPE = 25663, IDC_SEQUENCE = 26242, IDC_MODE = 25205,
    IDC_DEVISE = 25506, IDC_PERIODE = 25379, IDC_DU = 25265, IDC_AU = 25267, IDC_BANQUE = 25206,
    IDC_LIBELLE = 25209, IDC_DATE = 25210, IDC_PREFIXE = 25242, IDC_NUMERO = 25211, IDC_TOTAL = 25214,
    IDC_GRILLE = 27207, IDC_TRI_NUMERO = 26104, IDC_TRI_DATE = 27578,
  };
  // Building a sort index takes this right.
  enum { kDroitIndex = 248 };
  enum {
    ID_COMMANDE = 5748, ID_TOUT_POINTER = 5749, ID_TOUT_DEPOINTER = 5750, ID_COMMENTAIRE = 20091, ID_TIRE = 5753,
    ID_BANQUE = 4114, ID_VALIDER_DOC = 57603, ID_VALIDER = 20173, ID_IMPRIMER_DOC = 57607, ID_IMPRIMER = 20174,
    ID_PROPRIETES = 5584, IDM_REMISE = 4481, IDM_DECAISSEMENT = 4633, ID_AFFICHER_TOTAL = 20456,
  };
  // The disbursements' own commands.
  enum { ID_LETTRE_CHEQUE_MENU = 20111, ID_LETTRE_CHEQUE = 20179 };
  enum { kTimerTotaux = 1994, kLignesParPas = 2000 };
  enum {
    kStringReglCli = 4159, kStringVerrou = 4157, kStringImpossible = 6553, kStringSaisieReglements = 6061,
    kStringAutrePoste = 5925, kStringBanque = 6472, kStringValidationEnCours = 5726, kStringPatienter = 6834,
    kStringNumeroUtilise = 29509, kStringEchec = 29510, kStringDroit = 29511, kStringModeIncorrect = 5645,
  };
  // The column whose addition in the properties makes the list read again.
  enum { kColonneRelecture = 25682 };
  // The payment types of the type combo, by value ("Tous" last, 100).
  static const std::pair<int, const char*> kTypes[13];
  static const GenreRemise kClients;
  // The register program's.
  static const GenreRemise kCaisse;

  class EGridMsgRemise : public EGridMsg {
   public:
    explicit EGridMsgRemise(CRemiseBqFenetre& vue) : m_vue(vue) {}
    int IsEditCol(uint32_t column) override;
    void OnClick(long line, uint32_t column) override;
    int OnKeyDown(int key, int repeat, unsigned flags) override;
    void OnModifyControl(uint32_t column, long value) override;
    void OnMenu(int zone, QPoint point) override;
    // The payment mode's edit combo (1948) and the mandate sequence's
    // drop-down (28720).
    EControl* GetControl(uint32_t column, QWidget* parent) override;
    // A payment mode must exist.
    int BeforeWriteLine() override;
    // A new mode may take the payment out of the list: read again.
    void AfterWriteLine() override;
    void OnCancel(int) override {}

   private:
    CRemiseBqFenetre& m_vue;
  };

  // The register's window of this process: brought forward when it
  // exists; else made in `area` (null: a window of its own). Null when the
  // user lacks the remittance right, payments are being entered, or
  // another workstation remits (the message shown).
  static CRemiseBqFenetre* Ouvrir(QMdiArea* area, QWidget* parent = nullptr);
  static CRemiseBqFenetre* GetOuverte();
  ~CRemiseBqFenetre() override;
  const GenreRemise& GetGenre() const { return m_genre; }

  EGrid& GetGrid() { return m_grid; }
  GGridWnd* GetGridWindow() const { return m_fenetre; }
  CPaiementRemise& GetListe() { return *m_liste; }
  const remise_bq::Filtre& GetFiltre() const { return m_filtre; }
  const remise_bq::Totaux& GetTotaux() const { return m_totaux; }
  const remise_bq::Numero& GetNumero() const { return m_numero; }
  QPushButton* GetBouton(int id) const;
  QTabBar* GetSource() const { return m_source; }
  QComboBox* GetTypes() const { return m_types; }
  QComboBox* GetModes() const { return m_modes; }
  QComboBox* GetBanques() const { return m_banques; }
  QLabel* GetTotal() const { return m_total; }
  bool IsValidation() const { return m_validation; }
  QCheckBox* GetTri(bool parDate) const { return parDate ? m_triDate : m_triNumero; }
  // A sort index asked of the indexer has not come yet.
  bool IsIndexEnCours() const { return m_indexEnCours; }

  // The sort index's results, on the window's thread.
  void OnError(const EIxError& error) override;
  void OnDone(const EIxIndex& index) override;

  // Whether the extended columns of the disbursements show (types 1, 2).
  bool IsColonnesEtendues() const { return m_filtre.type == 1 || m_filtre.type == 2; }

  // The list read again for the controls' filter, the columns of its type
  // and source; the totals follow in the background (timer 1994), the
  // buttons that need them greyed until they are known.
  void Relire();
  // The totals' pass run to its end now; true when it was running.
  bool TerminerTotaux();
  bool IsTotauxEnCours() const { return m_positionTotaux >= 0; }
  // Ticks or unticks the payment of grid line `line`.
  void Pointer(long line);
  void PointerTout(bool pointe);
  // "&Modifier la banque...": the bank details of the current payment
  // (the back office's; the register has none).
  virtual void ModifierBanque() {}
  // "&Commentaire", "&Référence du tiré et nom du tireur": their columns
  // added when missing, the first one edited on the current line.
  void EditerColonnes(const std::vector<std::pair<uint32_t, const char*>>& colonnes);
  // "Imprimer": the statement, nothing recorded.
  void Imprimer();
  // "Imprimer une lettre-chèque" (disbursements of cheques).
  void ImprimerLettresCheques();
  // "Valider": the whole validation; true when the remittance was recorded.
  bool Valider();
  void OnProprietes();
  QMenu* CreerMenu();

  // Shows the statement's dialog and prints it (true: printed whole);
  // tests answer.
  std::function<bool(SPrintRemiseBq* provider)> m_imprimer;
  // Shows the grid's properties sheet (exec); tests answer.
  std::function<void(EGridPropSheet& feuille)> m_proprietes;

 protected:
  void closeEvent(QCloseEvent* event) override;
  CRemiseBqFenetre(const GenreRemise& genre, std::unique_ptr<ELockFile> verrou, QWidget* parent);
  // The window of `genre` of this process brought forward, or made by
  // `creer` once the right and the locks allow it (null otherwise).
  static CRemiseBqFenetre* OuvrirGenre(
      const GenreRemise& genre, QMdiArea* area, QWidget* parent,
      const std::function<CRemiseBqFenetre*(std::unique_ptr<ELockFile> verrou)>& creer);
  static CRemiseBqFenetre* GetOuverte(const GenreRemise& genre);
  // The disbursements' statement (true: printed whole) and cheque letters.
  virtual bool ImprimerVirement(bool /*validation*/) { return false; }
  virtual void LettresCheques() {}
  // The remittance's bank, label and date as the window shows them.
  Chaine GetLibelleRemise() const;
  EDate GetDateDeRemise() const;
  // The remittance bank's record (empty when none is chosen).
  std::vector<uint8_t> Banque() const;
  // The bank file of a validation of `type` (1 bills, 2 direct debits, 8
  // transfers, any other none) for the payments of `filtre` to `banque`,
  // before the statement: false ends the validation (cancelled or failed,
  // its messages shown, no file left). The register writes none.
  virtual bool PreparerFichier(int /*type*/, const std::vector<uint8_t>& /*banque*/,
                               const remise_bq::Filtre& /*filtre*/, FichierRemise& /*fichier*/) {
    return true;
  }
  // The cell editor of `column` (the payment mode, the mandate sequence);
  // null: the column is shown, not edited.
  virtual EControl* EditeurCellule(uint32_t /*column*/, QWidget* /*parent*/) { return nullptr; }
  // A payment table of the window's kind.
  std::unique_ptr<CPaiementRemise> NouvelleListe() const;
  // Adds those of `colonnes` the grid lacks.
  void AjouterColonnes(const std::vector<std::pair<uint32_t, const char*>>& colonnes);
  void AfficherTotaux();
  void Message(unsigned id, int icone, const Chaine& detail = Chaine());

 private:
  void RemplirCombos();
  // The mode, date and currency the generation of payments hands over
  // (registry key "Générer Règlements/Client"), each taken and cleared.
  void RepriseGeneration();
  void LireFiltre();
  void ConstruireColonnes();
  // One step of the totals' pass: up to `lignes` payments.
  void AvancerTotaux(int lignes);
  void AfficherNumero();
  // The payment-mode type of the chosen mode, -1 without mode.
  int TypeMode() const;
  SPrintRemiseBq* Bordereau(bool validation) const;
  bool Imprimer(SPrintRemiseBq* provider);

  // The key of the file that sorts like `champs`, -1 when none does.
  int CleFichier(const std::vector<uint32_t>& champs);
  void Trier(QCheckBox* coche);

  const GenreRemise& m_genre;
  std::unique_ptr<ELockFile> m_verrou;
  std::unique_ptr<EIxIndexer> m_indexer;
  bool m_indexEnCours = false;
  QCheckBox* m_triNumero = nullptr;
  QCheckBox* m_triDate = nullptr;
  remise_bq::Filtre m_filtre;
  remise_bq::Totaux m_totaux;
  remise_bq::Numero m_numero;
  std::unique_ptr<CPaiementRemise> m_liste;
  // The totals' pass, on a table of its own so that the grid's stays put.
  std::unique_ptr<CPaiementRemise> m_calcul;
  remise_bq::Totaux m_partiels;
  long m_positionTotaux = -1;
  QTimer* m_timerTotaux = nullptr;
  EGridMsgRemise m_msg{*this};
  EGrid m_grid;
  GLayoutSettings m_layout;
  GGridWnd* m_fenetre = nullptr;
  QTabBar* m_source = nullptr;
  QComboBox* m_caisses = nullptr;
  QComboBox* m_types = nullptr;
  QComboBox* m_sequences = nullptr;
  QComboBox* m_modes = nullptr;
  QComboBox* m_devises = nullptr;
  EComboDefaultDate* m_periode = nullptr;
  CDateEdit* m_du = nullptr;
  CDateEdit* m_au = nullptr;
  QComboBox* m_banques = nullptr;
  QLineEdit* m_libelle = nullptr;
  CDateEdit* m_date = nullptr;
  QLabel* m_prefixe = nullptr;
  QLabel* m_numeroTexte = nullptr;
  QLabel* m_total = nullptr;
  QLabel* m_labelCaisse = nullptr;
  QLabel* m_labelSequence = nullptr;
  QPushButton* m_boutons[6] = {};
  // The layout key of the columns shown: they are built again when it
  // changes.
  Chaine m_cleColonnes;
  EDate m_debut, m_fin;
  bool m_validation = false;
  bool m_remplissage = false;
};
