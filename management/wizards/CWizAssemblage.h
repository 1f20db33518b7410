#pragma once
// CWizAssemblage: the assembly wizard. Its pages choose the operation
// (assembly or dismantling) and the composed articles (all of them, or a
// range of article, family or main-supplier codes), then the depot, the
// quantity per composed article, the date, a comment and whether the
// availability of the articles is checked first; the last page sums the
// choices up. Executer runs the whole command: the wizard, the check (its
// shortages offered to the reorder wizard) and the run (CAssemblage), then
// the count of composed articles processed.
// User-interface thread.
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CArticle.h"
#include "framework/orvasse/EDate.h"
#include "management/wizards/CAssemblage.h"
#include "management/wizards/ChampsAssemblage.h"
#include "management/wizards/CWizPageBornes.h"
#include "ui/wizard/CWizPropertyPage.h"

class CTQtemp;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class CWizAssemblage;

class CWizAssemblage2 : public CWizPropertyPage {
 public:
  enum { IDD = 4209, IDC_ASSEMBLAGE = 25327, IDC_DESASSEMBLAGE = 25328, IDC_TOUS = 27048, IDC_ARTICLES = 25433,
         IDC_FAMILLES = 26114, IDC_FOURNISSEURS = 25934 };
  explicit CWizAssemblage2(CWizAssemblage& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;

 protected:
  bool OnInitDialog() override;

 private:
  CWizAssemblage& m_sheet;
  QRadioButton* m_operations[2] = {};
  QRadioButton* m_portees[4] = {};
};

class CWizAssemblageBornes : public CWizPageBornes {
 public:
  enum { IDD_ARTICLES = 4210, IDD_FAMILLES = 4211, IDD_FOURNISSEURS = 4212 };
  CWizAssemblageBornes(CWizAssemblage& sheet, unsigned templateId);
  int OnWizardNext() override;
  int OnWizardBack() override;
  // The articles' chooser lists the composed articles only.
  intptr_t OnOpenListe(intptr_t wParam, intptr_t lParam) override;

 private:
  char m_typeCompose = 1;  // the composed kind of the articles
};

class CWizAssemblage6 : public CWizPropertyPage {
 public:
  enum { IDD = 4213, IDC_DEPOT = 26241, IDC_LIBELLE_DEPOT = 28073, IDC_QUANTITE = 4574, IDC_DATE = 26841,
         IDC_COMMENTAIRE = 4558, IDC_CONTROLE = 26084 };
  explicit CWizAssemblage6(CWizAssemblage& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;
  QLineEdit* GetQuantite() const { return m_champs->quantite; }
  QCheckBox* GetControle() const { return m_controle; }

 protected:
  bool OnInitDialog() override;

 private:
  void MajBoutons();

  CWizAssemblage& m_sheet;
  std::unique_ptr<champs_lot::ChampsAssemblage> m_champs;
  QCheckBox* m_controle = nullptr;
};

class CWizAssemblage8 : public CWizPropertyPage {
 public:
  enum { IDD = 4214, IDC_LIGNE1 = 27074, IDC_LIGNE2 = 27076, IDC_LIGNE3 = 27077, IDC_TEXTE = 25340 };
  explicit CWizAssemblage8(CWizAssemblage& sheet);
  void OnSetActive() override;
  bool OnWizardFinish() override;
  QLabel* GetLigne(int i) const { return m_lignes[i]; }

 private:
  CWizAssemblage& m_sheet;
  QLabel* m_lignes[3] = {};
};

class CWizAssemblage : public CWizPropertySheet {
 public:
  enum { IDS_CAPTION = 63860 };
  enum Portee { porteeTous = 0, porteeArticles, porteeFamilles, porteeFournisseurs };
  explicit CWizAssemblage(QWidget* parent);
  ~CWizAssemblage() override;

  bool m_assemblage = true;
  int m_portee = porteeTous;
  bool m_controle = false;
  double m_quantite = 0;
  EDate m_date;
  Chaine m_commentaire;
  Chaine m_depot;
  // The articles visited, its key range set at Finish.
  CArticle m_articles;

  CWizAssemblageBornes* GetBornes(unsigned templateId) const;
  CAssemblage::Parametres GetParametres() const;
  // Sets the article table's key range from the range page of the scope:
  // article codes on key 0, family codes on key 2, main-supplier codes on
  // key 4 (the typed codes as key values).
  void AppliquerPortee();

  // The whole command 6175: the wizard, the check and the run; `ouvrirReappro`
  // the reorder wizard of the shortages (null: not offered). The count of
  // composed articles processed (0 when nothing was written).
  // `ouvrirEntree` the new stock entry made of the shortages (null: not
  // offered).
  static int Executer(QWidget* parent, const std::function<void(std::unique_ptr<CTQtemp>, const Chaine& depot)>& ouvrirReappro,
                      const std::function<void(std::unique_ptr<CTQtemp>)>& ouvrirEntree = {});
  // The check when `controle` (its shortages shown, nothing written), else
  // the run of `p` on `articles` (or the positions `selection`), then its
  // message: the count, and the selected articles left out. The count.
  static int Traiter(QWidget* parent, const CAssemblage::Parametres& p, bool controle, CArticle& articles,
                     const std::vector<long>* selection,
                     const std::function<void(std::unique_ptr<CTQtemp>, const Chaine& depot)>& ouvrirReappro,
                     const std::function<void(std::unique_ptr<CTQtemp>)>& ouvrirEntree = {});
  // A quantity typed the French way ("2,5") or with a point; 0 when none.
  static double LireQuantite(const QString& texte);
};

// The components (or composed articles) that are short: their list and
// what to do about it, one choice of three: print the list (ticked at the
// opening), start the automatic reorder (offered for the components of
// an assembly when the caller has the wizard) or generate a stock entry
// of the short articles (offered for an assembly when the caller opens
// stock documents). The caller reads the three flags after OK.
class CComposantsNonDispo : public QDialog {
 public:
  enum { IDD = 4078, IDC_LISTE = 26500, IDC_IMPRIMER = 26087, IDC_REAPPRO = 26088, IDC_ENTREE = 26089, IDC_OK = 1 };
  CComposantsNonDispo(CTQtemp& manques, bool assemblage, bool reappro, QWidget* parent, bool entree = false);
  QTableWidget* GetListe() const { return m_liste; }
  QRadioButton* GetChoix(int id) const;

  uint8_t m_imprimer = 1;
  uint8_t m_reappro = 0;
  uint8_t m_entree = 0;

  // Keeps the choice in the three flags.
  void accept() override;

 private:
  QTableWidget* m_liste = nullptr;
  QRadioButton* m_choix[3] = {};
};
