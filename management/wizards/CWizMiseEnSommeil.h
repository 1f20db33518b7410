#pragma once
// CWizMiseEnSommeil: the article sleep wizard (commands 20415 and 20807).
// Its first page chooses every article or ranges of articles, families,
// suppliers and collections (a page for each range ticked), and the
// zero-stock option (sleep) or the kinds of articles to make active again
// (activation); Finish, once confirmed, runs SommeilArticles and tells its
// count. User-interface thread.
#include "management/wizards/CWizPageBornes.h"
#include "management/wizards/SommeilArticles.h"
#include "ui/wizard/CWizPropertyPage.h"

class QCheckBox;
class QRadioButton;
class CWizMiseEnSommeil;

class CWizMiseEnSommeil1 : public CWizPropertyPage {
 public:
  enum { IDD = 4707, IDC_TOUS = 25540, IDC_SELECTION = 25532, IDC_ARTICLES = 25539, IDC_FAMILLES = 25537,
         IDC_FOURNISSEURS = 25538, IDC_COLLECTIONS = 25541, IDC_STOCK_NUL = 27503, IDC_SOMMEIL = 26520,
         IDC_NON_FACTURABLES = 26540 };
  explicit CWizMiseEnSommeil1(CWizMiseEnSommeil& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;
  bool OnWizardFinish() override;

 protected:
  bool OnInitDialog() override;

 private:
  void Choisir(bool tous);
  void MajBoutons();
  // Stores the choices; false, told, without a kind of article to activate.
  bool Prendre();

  CWizMiseEnSommeil& m_sheet;
  QRadioButton* m_tous = nullptr;
  QRadioButton* m_selection = nullptr;
  QCheckBox* m_criteres[4] = {};
  QCheckBox* m_stockNul = nullptr;
  QCheckBox* m_sommeil = nullptr;
  QCheckBox* m_nonFacturables = nullptr;
};

// A range page: articles, families, suppliers or collections.
class CWizMiseEnSommeilBornes : public CWizPageBornes {
 public:
  enum { IDD_ARTICLES = 4708, IDD_FAMILLES = 4709, IDD_FOURNISSEURS = 4710, IDD_COLLECTIONS = 4711 };
  CWizMiseEnSommeilBornes(CWizMiseEnSommeil& sheet, unsigned templateId);
  void OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;

 protected:
  bool OnInitDialog() override;

 private:
  CWizMiseEnSommeil& m_sheet;
};

class CWizMiseEnSommeil : public CWizPropertySheet {
 public:
  enum { IDS_SOMMEIL = 6587, IDS_ACTIVATION = 7453 };
  // `mode`: SommeilArticles::modeSommeil or modeActivation.
  CWizMiseEnSommeil(int mode, QWidget* parent);

  // The command: the wizard, modal; after Finish and the confirmation, the
  // run and its count.
  static void Executer(QWidget* parent, int mode);

  // The pages of the ranges, in their order.
  static constexpr unsigned kBornes[4] = {CWizMiseEnSommeilBornes::IDD_ARTICLES, CWizMiseEnSommeilBornes::IDD_FAMILLES,
                                          CWizMiseEnSommeilBornes::IDD_FOURNISSEURS,
                                          CWizMiseEnSommeilBornes::IDD_COLLECTIONS};
  // The first ticked range page after (`sens` 1) or before (-1) `index`;
  // 0 forward when none is left, the first page backward.
  unsigned Suivante(int index, int sens) const;
  bool Coche(int index) const;

  // What the pages chose, with the ranges of the ticked criteria.
  SommeilArticles GetChoix() const;
  SommeilArticles m_choix;
};
