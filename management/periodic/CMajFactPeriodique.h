#pragma once
// CMajFactPeriodique "Mise à jour des facturations périodiques": the wizard
// that switches one generation option ("Actualiser les prix de la pièce"
// or "Appliquer les promotions ou soldes") on or off for many schedule
// entries at once: those of every customer, of a range of customers, of
// the customers of a range of families, or of customer families (with
// their customers' entries when asked). Its pages choose, the summary
// shows the choice and Finish asks for confirmation; nothing is written
// before. Executer then walks the chosen entries from the last key to the
// first (the families' entries before their customers'), each entry's
// change in one transaction; a failed entry stops the run, it and the
// entries after it left as they were. User-interface thread.
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "business/parties/CFactPeriode.h"
#include "ui/wizard/CWizPropertyPage.h"

class GEditCombo;
class IProgressDlg;
class QCheckBox;
class QLabel;
class QRadioButton;
class CMajFactPeriodique;

// What the pages chose.
struct ChoixMajFactPeriodique {
  bool prix = true;      // the option: update the prices (else the promotions)
  bool activer = true;   // switch it on (else off)
  bool clients = true;   // the customers' entries (else the families')
  bool selectionClients = false;
  bool selectionFamilles = false;
  bool appliquerClients = true;  // a family's change reaches its customers
  Chaine du, au;                 // the range's codes
};

class CWizTypeOperationFP : public CWizPropertyPage {
 public:
  enum { IDD = 4745, IDC_PRIX = 28138, IDC_PROMOTIONS = 26554 };
  explicit CWizTypeOperationFP(CMajFactPeriodique& sheet);
  void OnSetActive() override;

 private:
  CMajFactPeriodique& m_sheet;
  QRadioButton* m_prix;
  QRadioButton* m_promotions;
};

class CWizActiveOptionFP : public CWizPropertyPage {
 public:
  enum { IDD = 4746, IDC_ACTIVER = 28138, IDC_DESACTIVER = 26554 };
  explicit CWizActiveOptionFP(CMajFactPeriodique& sheet);
  void OnSetActive() override;

 private:
  CMajFactPeriodique& m_sheet;
  QRadioButton* m_activer;
  QRadioButton* m_desactiver;
};

class CWizSelectFP1 : public CWizPropertyPage {
 public:
  enum { IDD = 4747, IDC_TITRE = 25988, IDC_CLIENTS = 25933, IDC_FAMILLES = 26114 };
  explicit CWizSelectFP1(CMajFactPeriodique& sheet);
  void OnSetActive() override;

 private:
  CMajFactPeriodique& m_sheet;
  QRadioButton* m_clients;
  QRadioButton* m_familles;
};

class CWizSelectFP2 : public CWizPropertyPage {
 public:
  enum {
    IDD = 4750,
    IDC_TITRE = 25988,
    IDC_TOUS_CLIENTS = 27048,
    IDC_SEL_CLIENTS = 25933,
    IDC_TOUTES_FAMILLES = 28138,
    IDC_SEL_FAMILLES = 26114,
    IDC_APPLIQUER = 25728,
  };
  explicit CWizSelectFP2(CMajFactPeriodique& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;
  QCheckBox* GetAppliquer() const { return m_appliquer; }

 private:
  void Montrer();
  CMajFactPeriodique& m_sheet;
  QRadioButton* m_tousClients;
  QRadioButton* m_selClients;
  QRadioButton* m_toutesFamilles;
  QRadioButton* m_selFamilles;
  QCheckBox* m_appliquer;
};

// The two range pages: customer codes, customer-family codes.
class CWizBornesFP : public CWizPropertyPage {
 public:
  enum { IDD_CLIENTS = 4748, IDD_FAMILLES = 4749, IDC_TITRE_DU = 25989, IDC_TITRE_AU = 25985 };
  CWizBornesFP(CMajFactPeriodique& sheet, bool familles);
  void OnSetActive() override;
  // Refuses empty bounds (5678) and a last code before the first (5679).
  int OnWizardNext() override;
  int OnWizardBack() override;
  GEditCombo* GetDu() const { return m_du; }
  GEditCombo* GetAu() const { return m_au; }
  QLabel* GetLibelleDu() const { return m_libelleDu; }

 protected:
  bool OnInitDialog() override;
  bool event(QEvent* event) override;

 private:
  void Libelle(GEditCombo* combo);
  CMajFactPeriodique& m_sheet;
  bool m_familles;
  GEditCombo* m_du;
  GEditCombo* m_au;
  QLabel* m_libelleDu;
  QLabel* m_libelleAu;
};

class CWizFinishFP : public CWizPropertyPage {
 public:
  enum { IDD = 4751, IDC_OPERATION = 27074, IDC_OPTION = 27076, IDC_DONNEES = 27077, IDC_BORNES = 27078 };
  explicit CWizFinishFP(CMajFactPeriodique& sheet);
  void OnSetActive() override;
  int OnWizardBack() override;
  // Asks 5654, No by default; the wizard ends on Yes only.
  bool OnWizardFinish() override;
  QLabel* GetTexte(int i) const { return m_textes[i]; }

 private:
  CMajFactPeriodique& m_sheet;
  QLabel* m_textes[4];
};

class CMajFactPeriodique : public CWizPropertySheet {
 public:
  enum { IDS_CAPTION = 6960 };
  explicit CMajFactPeriodique(QWidget* parent = nullptr);

  ChoixMajFactPeriodique m_choix;

  // The summary's four lines for `choix`.
  static std::vector<Chaine> Recapitulatif(const ChoixMajFactPeriodique& choix);
  // The positions of the entries `choix` reaches, in the order they are
  // changed.
  static std::vector<long> EntreesChoisies(const ChoixMajFactPeriodique& choix);
  // Switches the option of the chosen entries, each in one transaction;
  // `ecrire` writes one entry (tests make it fail). The number changed;
  // -1 when one failed, `echec` then naming its party.
  static long Executer(const ChoixMajFactPeriodique& choix, IProgressDlg* progression = nullptr,
                       Chaine* echec = nullptr,
                       const std::function<long(CFactPeriode&, long)>& ecrire = {});
  // The menu command: the wizard, then, after Finish, the run with its
  // progress window and its failure said.
  static void Commande(QWidget* parent);
};
