#pragma once
// CWizInventaire: the wizard that prepares an inventory, full or rotating.
// Its first page chooses whether lines are prepared and for which articles
// (all, or ranges of article codes, families, suppliers, generic articles,
// storage locations or collections), whether the count starts from the
// current stock, and the depot; a range page follows for each criterion
// ticked; the last page gives the inventory's date and number, checked
// before Finish. PreparerInventaire runs the whole operation: the
// validation lock of the dossier held throughout, the wizard, then the
// preparation run (CPreparationInventaire) and the inventory opened.
// User-interface thread.
#include <functional>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "management/app/CWizBornes.h"
#include "management/editor/PieceIdentite.h"
#include "management/stock/CPreparationInventaire.h"
#include "ui/controls/EEditNoPiece.h"
#include "ui/wizard/CWizPropertyPage.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;
class CWizInventaire;

// The first page: what to count, and where.
class CWizInventaire1 : public CWizPropertyPage {
 public:
  enum {
    IDD = 4338, IDC_AVERTISSEMENT_COMPLET = 25176, IDC_AVERTISSEMENT_TOURNANT = 25177, IDC_INVENTORIER = 25827,
    IDC_TOUS = 25540, IDC_SELECTION = 25532, IDC_ARTICLES = 25539, IDC_FAMILLES = 25537, IDC_FOURNISSEURS = 25538,
    IDC_GENERIQUES = 27536, IDC_LOCALISATIONS = 25317, IDC_COLLECTIONS = 27540, IDC_PROPOSER = 26513,
    IDC_GROUPE_DEPOT = 28073, IDC_DEPOT = 26241
  };
  explicit CWizInventaire1(CWizInventaire& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;

  QCheckBox* GetCritere(int critere) const { return m_criteres[critere]; }
  QComboBox* GetDepots() const { return m_depots; }

 protected:
  bool OnInitDialog() override;

 private:
  void Actualiser();

  CWizInventaire& m_sheet;
  QCheckBox* m_inventorier;
  QRadioButton* m_tous;
  QRadioButton* m_selection;
  QCheckBox* m_criteres[6];
  QCheckBox* m_proposer;
  QGroupBox* m_groupeDepot;
  QComboBox* m_depots;
};

// A range of codes of one criterion.
class CWizInventaireBornes : public CWizBornes {
 public:
  CWizInventaireBornes(CWizInventaire& sheet, int critere);
  void OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;
  bool OnWizardFinish() override { return false; }

 protected:
  bool InitCombos(int& key) override;
  void TakeRange(const Chaine& from, const Chaine& to) override;
  bool OnInitDialog() override;

 private:
  void Prendre();

  CWizInventaire& m_sheet;
  int m_critere;
};

// The last page: the inventory's date and number.
class CWizInventaire2 : public CWizPropertyPage {
 public:
  enum { IDD = 4344, IDC_DERNIER = 25805, IDC_NUMERO = 25450, IDC_GROUPE_NUMERO = 25236, IDC_DATE = 26841,
         IDC_GROUPE_DATE = 25234 };
  explicit CWizInventaire2(CWizInventaire& sheet);
  void OnSetActive() override;
  int OnWizardBack() override;
  bool OnWizardFinish() override;

  QDateEdit* GetDate() const { return m_date; }
  EEditNoPiece* GetNumero() const { return m_numero; }

 protected:
  bool OnInitDialog() override;

 private:
  CWizInventaire& m_sheet;
  QLabel* m_dernier;
  QGroupBox* m_groupeDate;
  QDateEdit* m_date;
  EEditNoPiece* m_numero;
  // Whether the preparation continues the depot's inventory in progress
  // (its date and number shown, not edited).
  bool m_suite = false;
  SNoPiece m_enCours;
};

class CWizInventaire : public CWizPropertySheet {
 public:
  enum : unsigned { IDS_TOURNANT = 4527, IDS_COMPLET = 5981 };
  enum Critere { critArticles, critFamilles, critFournisseurs, critGeneriques, critLocalisations, critCollections,
                 kNbCriteres };
  // The layouts of the range pages, in the order they are walked.
  static constexpr unsigned kPagesBornes[kNbCriteres] = {4340, 4341, 4342, 4728, 4811, 4812};

  // `ouvrir` opens an inventory document in the stock window (the pages
  // offer to go on with the one in progress).
  CWizInventaire(bool tournant, QWidget* parent, std::function<void(const PieceIdentite&)> ouvrir = {});
  ~CWizInventaire() override;

  bool IsTournant() const { return m_tournant; }
  // The page after `depuis` (0: the first page) among those the first
  // page's choices walk, the last page at the end; the page before.
  unsigned PageSuivante(unsigned depuis) const;
  unsigned PagePrecedente(unsigned depuis) const;
  // What the run is given, once the wizard finished.
  CPreparationInventaire::Parametres GetParametres() const;
  void Ouvrir(const PieceIdentite& identite) const {
    if (m_ouvrir) m_ouvrir(identite);
  }

  // What the pages chose.
  bool m_proposerStock;
  bool m_lignes = false;
  bool m_tous = true;
  bool m_criteres[kNbCriteres] = {};
  // Empty: every depot (a dossier of several depots).
  Chaine m_depot;
  EDate m_date;
  SNoPiece m_numero;
  // Whether the inventory in progress of the depot is completed (its
  // number is not the new inventory's).
  bool m_suite = false;
  Chaine m_de[kNbCriteres], m_a[kNbCriteres];

 private:
  bool m_tournant;
  std::function<void(const PieceIdentite&)> m_ouvrir;
};

// The whole preparation (the menu's "Saisie de l'inventaire" once the kind
// is chosen): the dossier's validation lock, the wizard, the run and the
// inventory opened by `ouvrir`; the wizard again, rotating, when the user
// asked to start again. Nothing is written unless the wizard finished and
// the run succeeded.
void PreparerInventaire(QWidget* parent, bool tournant, const std::function<void(const PieceIdentite&)>& ouvrir);
// The menu command: the kind of inventory asked ("Tournant" under
// "Inventaire" its default, written back), then PreparerInventaire.
void LancerInventaire(QWidget* parent, const std::function<void(const PieceIdentite&)>& ouvrir);
