#pragma once
// CWizCopieDossier: the wizard "Recopie de données": the source dossier
// (checked before the wizard goes on), then the documents, payments,
// history and trade declarations of chosen periods, the reference files
// (with the files the chosen documents need forced), and the records to
// delete afterwards when nothing uses them. Its options object is what
// the copy reads; the wizard copies nothing itself. Finish, once
// confirmed, holds the open dossier for this program alone: the caller
// gives it back (CTralonApp's loader, SetExclusive false) after the copy.
// User-interface thread.
#include <QString>
#include <vector>

#include "management/maintenance/copy/CopieCasesFichiers.h"
#include "management/maintenance/copy/CopieDossierOptions.h"
#include "ui/wizard/CWizPropertyPage.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class CDateEdit;
class EComboDefaultDate;
class CWizCopieDossier;

// Step 1: the source dossier.
class CWizCopieDossier1 : public CWizPropertyPage {
 public:
  enum { IDD = 4316, IDC_LISTE = 25720 };
  explicit CWizCopieDossier1(CWizCopieDossier& sheet);
  void OnSetActive() override;
  // The checks of the chosen dossier; -1 (told) when it is refused.
  int OnWizardNext() override;
  QListWidget* GetListe() const { return m_liste; }

 protected:
  bool OnInitDialog() override;

 private:
  CWizCopieDossier& m_sheet;
  QListWidget* m_liste = nullptr;
  Chaine m_dossier;
};

// Steps 2 to 8: a main box, a period and, for documents, their types.
class CWizCopieDossierPeriode : public CWizPropertyPage {
 public:
  enum { IDC_PERIODE = 25379, IDC_DU = 25265, IDC_AU = 25267, IDC_LIBELLE_DU = 25377, IDC_LIBELLE_AU = 25375 };
  struct Type {
    unsigned id;
    const char* texte;
    CopieEntier option;
  };
  struct Etape {
    unsigned templateId;
    const char* sousTitre;
    const char* explication;
    unsigned idPrincipale;
    const char* textePrincipale;
    CopieEntier principale;
    std::vector<Type> types;
    EDate CopieDossierOptions::*debut;
    EDate CopieDossierOptions::*fin;
  };
  // The seven steps, in the wizard's order.
  static const std::vector<Etape>& Etapes();

  CWizCopieDossierPeriode(CWizCopieDossier& sheet, const Etape& etape);
  void OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;

 protected:
  bool OnInitDialog() override;

 private:
  // The main box's state into its option, the controls enabled to match,
  // and Next withheld while documents are asked without a type.
  void MajPage();
  void Prendre();

  CWizCopieDossier& m_sheet;
  const Etape& m_etape;
  QCheckBox* m_principale = nullptr;
  std::vector<QCheckBox*> m_types;
  EComboDefaultDate* m_periode = nullptr;
  CDateEdit* m_du = nullptr;
  CDateEdit* m_au = nullptr;
  QLabel* m_libelleDu = nullptr;
  QLabel* m_libelleAu = nullptr;
};

// Step 9: the reference files.
class CWizCopieDossier2 : public CWizPropertyPage {
 public:
  enum { IDD = 4317, IDC_TOUT = 25911 };
  explicit CWizCopieDossier2(CWizCopieDossier& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;
  QCheckBox* GetCase(CopieCasesFichiers::Case c) const { return m_cases[c]; }

 protected:
  bool OnInitDialog() override;

 private:
  void Montrer();
  void Lire();
  void MajBoutons();

  CWizCopieDossier& m_sheet;
  CopieCasesFichiers m_etats;
  QCheckBox* m_cases[CopieCasesFichiers::kNbCases] = {};
  QPushButton* m_tout = nullptr;
};

// Step 10: the records to delete after the copy when nothing uses them.
class CWizCopieDossier9 : public CWizPropertyPage {
 public:
  enum { IDD = 4515 };
  explicit CWizCopieDossier9(CWizCopieDossier& sheet);
  void OnSetActive() override;
  // Confirmed, and the open dossier held for this program alone.
  bool OnWizardFinish() override;

 private:
  CWizCopieDossier& m_sheet;
};

class CWizCopieDossier : public CWizPropertySheet {
 public:
  enum { IDS_TITRE = 5986 };
  // `dossiers`: the dossier files offered as sources (the open one left
  // out); `dossierOuvert` the open dossier's file.
  CWizCopieDossier(const std::vector<Chaine>& dossiers, const Chaine& dossierOuvert, QWidget* parent);

  // The dossiers of the workstation that may be a source: those the
  // welcome screen lists, less the open one (by its dossier key).
  static std::vector<Chaine> DossiersSources(const Chaine& dossierOuvert);

  const std::vector<Chaine>& GetDossiers() const { return m_dossiers; }
  const Chaine& GetDossierOuvert() const { return m_dossierOuvert; }
  // The caption before a source was chosen.
  const QString& GetTitre() const { return m_titre; }

  CopieDossierOptions m_options;

 private:
  std::vector<Chaine> m_dossiers;
  Chaine m_dossierOuvert;
  QString m_titre;
};
