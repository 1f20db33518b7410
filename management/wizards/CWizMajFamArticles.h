#pragma once
// CWizMajFamArticles: the family VAT update wizard (command 20816). Its
// first page chooses the tariffs ("TOUS" or one), the rate to replace
// ("Tous" or one) and whether every family is taken; the second, shown
// only otherwise, the range of family codes; the last the new rate,
// whether the articles follow and which of their prices is recalculated.
// Finish, once confirmed, leaves the choice to MajFamillesTVA.
// User-interface thread.
#include "management/wizards/CWizPageBornes.h"
#include "management/wizards/MajFamillesTVA.h"
#include "ui/wizard/CWizPropertyPage.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class CWizMajFamArticles;

class CWizMajFamArticles2 : public CWizPropertyPage {
 public:
  enum { IDD = 4818, IDC_TOUTES_FAMILLES = 27308, IDC_TARIF = 27045, IDC_TAUX = 26241 };
  explicit CWizMajFamArticles2(CWizMajFamArticles& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;

 protected:
  bool OnInitDialog() override;

 private:
  CWizMajFamArticles& m_sheet;
  QCheckBox* m_toutes = nullptr;
  QComboBox* m_tarif = nullptr;
  QComboBox* m_taux = nullptr;
};

class CWizMajFamArticles5 : public CWizPageBornes {
 public:
  enum { IDD = 4821 };
  explicit CWizMajFamArticles5(CWizMajFamArticles& sheet);
  int OnWizardNext() override;
  int OnWizardBack() override;

 protected:
  bool OnInitDialog() override;

 private:
  CWizMajFamArticles& m_sheet;
};

class CWizMajFamArticles7 : public CWizPropertyPage {
 public:
  enum { IDD = 4823, IDC_TAUX = 26238, IDC_ARTICLES = 28149, IDC_PRIX_HT = 28138, IDC_PRIX_TTC = 26554 };
  explicit CWizMajFamArticles7(CWizMajFamArticles& sheet);
  void OnSetActive() override;
  int OnWizardBack() override;
  bool OnWizardFinish() override;

 protected:
  bool OnInitDialog() override;

 private:
  CWizMajFamArticles& m_sheet;
  QComboBox* m_taux = nullptr;
  QCheckBox* m_articles = nullptr;
  QRadioButton* m_prixHT = nullptr;
  QRadioButton* m_prixTTC = nullptr;
};

class CWizMajFamArticles : public CWizPropertySheet {
 public:
  enum { IDS_TITRE = 6230 };
  explicit CWizMajFamArticles(QWidget* parent);

  // The command, once its right was checked: the warning that the update
  // cannot be undone, the wizard, modal, then the run and its counts.
  static void Executer(QWidget* parent);

  MajFamillesTVA m_choix;
};
