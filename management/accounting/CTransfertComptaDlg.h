#pragma once
// CTransfertComptaDlg: the accounting transfer's dialog: the period, the
// kinds of items, the destination, the options, "OK" that transfers and
// its menu (preview, print, PDF), "Sauvegarder ini" that saves the
// options as a test of "param.ini". It reads its options into the run's
// parameters and runs the transfer without a window in the batch modes.
// CFichierIniSauvegarde: the save of the options as a test of "param.ini".
// CTransfertComptaRSDlg: the same dialog towards the accountant-exchange
// product, without destination types (always the maker's text format).
// User-interface thread.
#include <functional>
#include <map>
#include <memory>

#include "base/Chaine.h"
#include "business/accounting/ParamTransfert.h"
#include "reports/accounting/PrintTransfert.h"
#include "ui/GDialog.h"

class CDateEdit;
class EComboDefaultDate;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QAction;

class CTransfertComptaDlg : public GDialog, public ITransfertComptaDlg {
 public:
  enum {
    IDD = 4147,
    IDC_PERIODE = 27360,
    IDC_DEBUT,
    IDC_FIN,
    IDC_VENTES,
    IDC_ACHATS,
    IDC_TICKETS,
    IDC_MVT,
    IDC_REGLCLI,
    IDC_REGLFRN,
    IDC_REGLCAISSE,
    IDC_TYPE,
    IDC_VALIDEES,
    IDC_CENTR_CAISSE,
    IDC_CENTR_COMPTOIR,
    IDC_CENTR_REGL,
    IDC_PIECE,
    IDC_ANALYTIQUE,
    IDC_RETRANSFERT,
    IDC_AUTRES_FORMATS,
    IDC_SAUVER_INI,
    IDOK = 1,
    IDCANCEL = 2,
  };
  enum { ID_APERCU = 27252, ID_IMPRIMER = 27251, ID_PDF = 25161 };

  // Over `provider` (which the report run owns); `typesEtendus`: the other
  // packages' formats offered at once; `apercu`: OK previews.
  CTransfertComptaDlg(QWidget* parent, SPrintTransfert* provider, bool typesEtendus, bool apercu);
  ~CTransfertComptaDlg() override;
  // The destination type the controls give (the selected type's).
  virtual int32_t GetTypeTransfert() const;

  // ITransfertComptaDlg
  SPrintTransfert* GetProvider() override { return m_provider; }
  int GetCommande() const override { return transfert_apercu::kCmdTransfert; }
  QWidget* GetWindow() override { return this; }
  bool IsDossierLie() const override { return m_dossierLie; }
  void SetDossierLie(bool on) override { m_dossierLie = on; }
  int DoModal() override;
  void TransfererSansDialogue(int modeExecution) override;

  // The options as the dialog opens: the registry's, today's period, the
  // common piece number of the start date.
  void ChargerOptions();
  // The parameters the controls give.
  ParamTransfert LireParametres() const;
  // One transfer of `param` to the file the user chooses.
  void WriteTransferTables(const ParamTransfert& param);
  // The parameters a batch run transfers (run mode 9 stores them).
  void SetParametres(const ParamTransfert& param) { m_parametres = param; }
  // The "Transfer" job's number: its day is today less that many days.
  void SetJoursEnArriere(int jours) { m_joursEnArriere = jours; }
  // The parameters of the "Transfer" job (run mode 1) at `aujourdhui`:
  // the single day that many days before, no kind, no option, type 0.
  static ParamTransfert ParametresTransfer(EDate aujourdhui, int joursEnArriere);

  // How the dialog asks for the export file (`defaut` the last one): the
  // path, empty when the user cancels. Tests and batch runs replace it.
  using ChoixFichier = std::function<Chaine(QWidget* parent, const Chaine& defaut)>;
  static ChoixFichier SetChoixFichier(ChoixFichier choix);
  // Told of the parameters of each preview that found entries (the
  // application keeps them for the preview's own transfer command).
  using ApercuPret = std::function<void(const ParamTransfert&)>;
  static ApercuPret SetApercuPret(ApercuPret pret);

  QCheckBox* Case(int id) const;
  QPushButton* BoutonOK() const { return m_ok; }
  QAction* Commande(int id) const;
  QComboBox* Types() const { return m_types; }
  QLineEdit* Piece() const { return m_piece; }
  // The command that closed the dialog (0: none).
  int GetCommandeFin() const { return m_commandeFin; }

 protected:
  // On template `idd`.
  CTransfertComptaDlg(int idd, QWidget* parent, SPrintTransfert* provider, bool typesEtendus, bool apercu);
  void OnOK() override;
  // The label of the type combo.
  QWidget* LibelleTypes() const { return m_libTypes; }

 private:
  void RemplirTypes();
  // The rules of the controls after a click on `cliquee` (null: all).
  void AppliquerRegles(QCheckBox* cliquee);
  // Preview, print, PDF: the pass without marking, then the dialog ends
  // with the command when it found entries.
  void Commander(int commande, const char* mot);
  void OnSauverIni();

  SPrintTransfert* m_provider;
  bool m_typesEtendus;
  bool m_apercu;
  bool m_dossierLie = false;
  int m_commandeFin = 0;
  int m_joursEnArriere = 0;
  ParamTransfert m_parametres;
  EDate m_debut, m_fin;
  EComboDefaultDate* m_periode = nullptr;
  CDateEdit* m_dateDebut = nullptr;
  CDateEdit* m_dateFin = nullptr;
  QComboBox* m_types = nullptr;
  QWidget* m_libTypes = nullptr;
  QLineEdit* m_piece = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_sauverIni = nullptr;
  std::map<int, QCheckBox*> m_cases;
  std::map<int, QAction*> m_commandes;
};

class CFichierIniSauvegarde : public GDialog {
 public:
  enum { IDD = 64456, IDC_SAUVER = 27390, IDC_TEST, IDC_RESULTAT, IDC_LOG, IDC_ERREUR, IDOK = 1, IDCANCEL = 2 };
  CFichierIniSauvegarde(const ParamTransfert& param, QWidget* parent);
  QCheckBox* Sauver() const { return m_sauver; }
  QLineEdit* Champ(int id) const;

 protected:
  void OnOK() override;

 private:
  ParamTransfert m_param;
  QCheckBox* m_sauver = nullptr;
  std::map<int, QLineEdit*> m_champs;
};

class CTransfertComptaRSDlg : public CTransfertComptaDlg {
 public:
  enum { IDD = 4768 };
  CTransfertComptaRSDlg(QWidget* parent, SPrintTransfert* provider);
  int32_t GetTypeTransfert() const override { return 0; }

 protected:
  // The export goes to the accountant-exchange product: without it (as on
  // this system) its message, and nothing transferred.
  void OnOK() override;
};
