#pragma once
// The commission formulas of a sales representative's record window: the
// page "Formules de commissions" (CRepFormule) lists the window's working
// copy of the formulas and runs the commands on it: a new formula or the
// selected one through the three-page wizard CWizRepresFormuleSheet (what
// it applies to, the base and its bounds, what it pays; nothing reaches the
// working copy before Finish), the removal of the selected one, and the
// copy of another representative's formulas (CRecopieFormuleDlg). The
// working copy is written to the stored formulas with the representative,
// in its save's transaction. User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/parties/CFormule.h"
#include "ui/wizard/CWizPropertyPage.h"

class CClientListe;
class EEdit;
class GEditCombo;
class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The wizard of one formula: a copy of its stored bytes that the pages
// edit in place.
class CWizRepresFormuleSheet : public CWizPropertySheet {
 public:
  // "Formules de commissions"
  static constexpr unsigned kCaption = 5994;
  // `formule`: the formula's record, null for a new one (the pages then
  // show quantity, all articles and an amount).
  CWizRepresFormuleSheet(const uint8_t* formule, QWidget* parent);
  ~CWizRepresFormuleSheet() override;

  uint8_t* GetCopie() { return m_copie.data(); }
  const std::vector<uint8_t>& Copie() const { return m_copie; }

 private:
  std::vector<uint8_t> m_copie;
};

// Page 1: a commission per document, or the articles it applies to.
class CWizRepresSelectArticles : public CWizPropertyPage {
 public:
  enum { IDD = 4124, IDC_GLOBALE = 25821, IDC_GROUPE = 27040, IDC_TOUS = 27111, IDC_ARTICLE = 27112,
         IDC_CODE_ARTICLE = 27109, IDC_FAMILLE = 27113, IDC_CODE_FAMILLE = 27110, IDC_CLASSIFICATION = 27535,
         IDC_CODE_CLASSIFICATION = 27534 };
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;
  explicit CWizRepresSelectArticles(CWizRepresFormuleSheet& sheet);

  void OnSetActive() override;
  int OnWizardNext() override;
  // The scope of the radio selected (CFormule::porteeTous ...).
  int GetPortee() const;
  bool IsGlobale() const;

  QCheckBox* GetGlobale() const { return m_globale; }
  QRadioButton* GetRadio(int portee) const { return m_radios[portee - 1]; }
  GEditCombo* GetCombo(int portee) const { return portee > 1 ? m_combos[portee - 2] : nullptr; }

 protected:
  bool OnInitDialog() override;

 private:
  void Activer();

  CWizRepresFormuleSheet& m_sheet;
  QCheckBox* m_globale;
  QRadioButton* m_radios[4];
  GEditCombo* m_combos[3];
};

// Page 2: the base and its interval.
class CRepresBaseCalcul : public CWizPropertyPage {
 public:
  enum { IDD = 4123, IDC_QUANTITE = 27114, IDC_MARGE = 27115, IDC_CA = 27116, IDC_CA_ENCAISSE = 27122,
         IDC_CA_TTC_ENCAISSE = 27123, IDC_DE = 27124, IDC_A = 27126 };
  // "Base de calcul", a blank.
  static constexpr unsigned kTitre = 6088, kSousTitre = 6089;
  // "Vous devez préciser les bornes...", "La borne supérieure doit être
  // supérieure ou égale\n à la borne inférieure..."
  static constexpr unsigned kBornesVides = 5678, kBornesInversees = 5679;
  CRepresBaseCalcul(CWizRepresFormuleSheet& sheet, CWizRepresSelectArticles& portee);

  void OnSetActive() override;
  int OnWizardNext() override;
  // The base of the radio selected (CFormule::baseQuantite ...).
  int GetBase() const;

  QRadioButton* GetRadio(int base) const { return m_radios[base - 1]; }
  EEdit* GetDe() const { return m_de; }
  EEdit* GetA() const { return m_a; }

 protected:
  bool OnInitDialog() override;

 private:
  // Both bounds shown with the decimals of `base`.
  void Decimales(int base);

  CWizRepresFormuleSheet& m_sheet;
  CWizRepresSelectArticles& m_portee;
  QRadioButton* m_radios[5];
  EEdit* m_de;
  EEdit* m_a;
};

// Page 3: what the formula pays.
class CWizRepresResultat : public CWizPropertyPage {
 public:
  enum { IDD = 4125, IDC_MONTANT = 27117, IDC_POURCENT_MARGE = 27118, IDC_POURCENT_CA = 27119,
         IDC_LABEL_MONTANT = 27121, IDC_VALEUR_MONTANT = 27120, IDC_LABEL_POURCENT = 27123,
         IDC_VALEUR_POURCENT = 27125 };
  // "Type de résultat", a blank.
  static constexpr unsigned kTitre = 6090, kSousTitre = 6091;
  CWizRepresResultat(CWizRepresFormuleSheet& sheet, CWizRepresSelectArticles& portee, CRepresBaseCalcul& base);

  void OnSetActive() override;
  bool OnWizardFinish() override;
  int GetMode() const;

  QRadioButton* GetRadio(int mode) const;
  EEdit* GetMontant() const { return m_montant; }
  EEdit* GetPourcentage() const { return m_pourcentage; }

 protected:
  bool OnInitDialog() override;

 private:
  void Afficher();

  CWizRepresFormuleSheet& m_sheet;
  CWizRepresSelectArticles& m_portee;
  CRepresBaseCalcul& m_base;
  QRadioButton* m_radios[3];
  QLabel* m_labelMontant;
  QLabel* m_labelPourcentage;
  EEdit* m_montant;
  EEdit* m_pourcentage;
};

// The page of the record window.
class CRepFormule : public QWidget {
 public:
  enum { IDD = 4007, IDC_LISTE = 27207, ID_NOUVEAU = 5779, ID_MODIFIER = 5780, ID_MODIFIER2 = 5581,
         ID_SUPPRIMER = 5602, ID_RECOPIER = 20764 };
  // What the page asks of its record window.
  struct Hote {
    // The representative's code as typed (empty: none yet).
    std::function<Chaine()> code;
    // The window enters the modified state (false when it may not: the
    // right is lacking); the formulas are then marked changed.
    std::function<bool()> modifier;
  };
  CRepFormule(CFormuleTemp& travail, Hote hote, QWidget* parent);
  ~CRepFormule() override;

  // The rows read again, the formula at `position` current.
  void Remplir(long position = -1);
  // The commands; false when nothing was done.
  bool Nouveau();
  bool Modifier();
  bool Supprimer();
  bool Recopier();
  bool IsEnabled(int command) const;
  void UpdateButtons();

  CClientListe* GetListe() const { return m_liste.get(); }
  QPushButton* GetBouton(int command) const;

  // How the wizard and the copy dialog run (the tests drive them): exec by
  // default.
  static void SetWizardRunner(std::function<int(CWizRepresFormuleSheet&)> runner);
  static void SetCopyRunner(std::function<int(QDialog&)> runner);
  static int RunWizard(CWizRepresFormuleSheet& sheet);
  static int RunCopy(QDialog& dialog);

 private:
  // The wizard on the formula at `position` (-1: a new one).
  bool Editer(long position);
  long Selection() const;

  CFormuleTemp& m_travail;
  Hote m_hote;
  std::unique_ptr<CClientListe> m_liste;
  QPushButton* m_boutons[4] = {};
};
