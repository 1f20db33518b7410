#pragma once
// CWizReappro: the automatic reorder wizard. The full wizard chooses the
// articles (all of them, or ranges of articles, families, suppliers and
// collections, each range on a page of its own), the depot, what the open
// orders and past sales count for and the orders' date; in list mode
// (after an assembly found shortages) the options page alone orders the
// articles of the shortage table. Finish runs the reorder (CReapproRun)
// and lists the orders written in CResultatReapproDlg.
// User-interface thread.
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "management/wizards/CReapproRun.h"
#include "management/wizards/CWizPageBornes.h"
#include "ui/wizard/CWizPropertyPage.h"

class EComboDefaultMonth;
class MonthYearEdit;

class CTQtemp;
class GEditCombo;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class CWizReappro;

// The first page: the articles and the depot.
class CWizReappro1 : public CWizPropertyPage {
 public:
  enum { IDD = 4236, IDC_TOUS = 25540, IDC_SELECTION = 25532, IDC_ARTICLES = 25539, IDC_FAMILLES = 25537,
         IDC_FOURNISSEURS = 25538, IDC_COLLECTIONS = 25541, IDC_DEPOT = 26241, IDC_GROUPE_DEPOT = 28073 };
  explicit CWizReappro1(CWizReappro& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;
  QComboBox* GetDepot() const { return m_depot; }

 protected:
  bool OnInitDialog() override;

 private:
  void Choisir(bool tous);
  void MajBoutons();

  CWizReappro& m_sheet;
  QRadioButton* m_tous = nullptr;
  QRadioButton* m_selection = nullptr;
  QCheckBox* m_criteres[4] = {};
  QComboBox* m_depot = nullptr;
  QWidget* m_groupeDepot = nullptr;
};

// A range page: articles, families, suppliers or collections.
class CWizReapproBornes : public CWizPageBornes {
 public:
  enum { IDD_ARTICLES = 4238, IDD_FAMILLES = 4239, IDD_FOURNISSEURS = 4240, IDD_COLLECTIONS = 4712 };
  CWizReapproBornes(CWizReappro& sheet, unsigned templateId);
  int OnWizardNext() override;
  int OnWizardBack() override;

 private:
  CWizReappro& m_sheet;
};

// The options page, always the last one; Finish runs the reorder.
class CWizReappro2 : public CWizPropertyPage {
 public:
  enum { IDD = 4237, IDC_VIRTUEL = 25528, IDC_CLIENTS = 25529, IDC_FOURNISSEURS = 25530, IDC_STOCK = 25531,
         IDC_VENTES = 27519, IDC_DU = 25265, IDC_AU = 25267, IDC_SOMMEIL = 27517, IDC_NON_FACTURABLES = 26540,
         IDC_DATE = 26841, IDC_PERIODE = 25379 };
  explicit CWizReappro2(CWizReappro& sheet);
  void OnSetActive() override;
  int OnWizardBack() override;
  bool OnWizardFinish() override;
  CReapproRun& GetRun() { return *m_run; }
  EComboDefaultMonth* GetPeriode() const { return m_periode; }
  // The options as the page shows them.
  CReapproRun::Options GetOptions() const;

 private:
  CWizReappro& m_sheet;
  QRadioButton* m_modes[4] = {};
  QCheckBox* m_ventes = nullptr;
  // The sales period: month-and-year edits bound to the period combo.
  EComboDefaultMonth* m_periode = nullptr;
  MonthYearEdit* m_du = nullptr;
  MonthYearEdit* m_au = nullptr;
  EDate m_debut, m_fin;
  QCheckBox* m_sommeil = nullptr;
  QCheckBox* m_nonFacturables = nullptr;
  QDateEdit* m_date = nullptr;
  // Kept across the runs of the wizard: an article ordered once is not
  // ordered again by a second Finish.
  std::unique_ptr<CReapproRun> m_run;
};

class CWizReappro : public CWizPropertySheet {
 public:
  enum { IDS_CAPTION = 5988 };
  // `complet` the six pages, else the options page alone (list mode);
  // `depot` the run's depot (kept with several depots only).
  CWizReappro(QWidget* parent, bool complet, const Chaine& depot = Chaine());
  ~CWizReappro() override;

  // List mode: the shortage table, which the sheet then owns.
  void SetManques(std::unique_ptr<CTQtemp> manques);
  CTQtemp* GetManques() const { return m_manques.get(); }

  // The command 6245 (`manques` null) or the list mode of an assembly's
  // shortages: the wizard, modal, its run at Finish.
  static void Executer(QWidget* parent, const std::function<void(const std::vector<uint8_t>& entete)>& ouvrir,
                       std::unique_ptr<CTQtemp> manques = nullptr, const Chaine& depot = Chaine());

  bool IsComplet() const { return m_complet; }
  bool m_tous = true;
  bool m_criteres[4] = {};  // articles, families, suppliers, collections
  Chaine m_depot;

  CWizReappro1* GetPage1() const { return m_page1; }
  CWizReapproBornes* GetBornes(unsigned templateId) const;
  CWizReappro2* GetOptions() const { return m_options; }
  // Opens the orders ticked in the result dialog (their header records);
  // empty: the result dialog's "&Modifier" stays hidden.
  std::function<void(const std::vector<uint8_t>& entete)> m_ouvrir;

  // The pages of the ranges, in their order, and whether each is ticked.
  static constexpr unsigned kBornes[4] = {CWizReapproBornes::IDD_ARTICLES, CWizReapproBornes::IDD_FAMILLES,
                                          CWizReapproBornes::IDD_FOURNISSEURS, CWizReapproBornes::IDD_COLLECTIONS};
  // The first ticked range page after (`sens` 1) or before (-1) `index`,
  // else the options page (forward) or the first page (back).
  unsigned Suivante(int index, int sens) const;

 private:
  bool m_complet;
  std::unique_ptr<CTQtemp> m_manques;
  CWizReappro1* m_page1 = nullptr;
  CWizReappro2* m_options = nullptr;
};

// The orders a reorder run wrote: ticked ones are opened or printed.
class CResultatReapproDlg : public QDialog {
 public:
  enum { IDD = 4262, IDC_LISTE = 25320, IDC_MODIFIER = 5543, IDC_IMPRIMER = 27251, IDC_FERMER = 1 };
  CResultatReapproDlg(const std::vector<long>& commandes, QWidget* parent);
  std::function<void(const std::vector<uint8_t>& entete)> m_ouvrir;
  QListWidget* GetListe() const { return m_liste; }
  QPushButton* GetModifier() const { return m_modifier; }
  QPushButton* GetImprimer() const { return m_imprimer; }
  // The positions of the entries ticked.
  std::vector<long> GetCochees() const;
  void showEvent(QShowEvent* event) override;

 private:
  void MajBoutons();
  void Modifier();
  void Imprimer();

  QListWidget* m_liste = nullptr;
  QPushButton* m_modifier = nullptr;
  QPushButton* m_imprimer = nullptr;
};
