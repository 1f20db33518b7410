#pragma once
// The dashboard window ("Tableau de bord"): the monthly turnover or margin
// of up to four fiscal years of the open dossier, or of the dossiers chosen
// beside it added together, in a grid with the evolution from one year to
// the next, and drawn below in a chart. Which dossiers may be chosen is
// kept in "Tableaub.ini" of the open dossier's data folder, edited by the
// dialog "Sélection des dossiers". The choices "KF" and "Marge" are kept
// under the key "Tableau Bord"; "CATTC" is read there.
#include <QDate>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "reports/charts/TableauBordFigures.h"
#include "ui/GDialog.h"

class CGraphView;
class QCheckBox;
class QComboBox;
class QListWidget;
class QSplitter;
class QStandardItemModel;
class QTableView;

namespace tableau_bord {

// A dossier of the installation: its parameter file, its key, its data
// folder and the name it is shown by.
struct Dossier {
  Chaine path;
  uint64_t key = 0;
  Chaine dataFolder;
  Chaine name;
};
// Whether the user may read the figures of dossier `d` (its password
// given, its users kept); set by the program. Until one is set no dossier
// but the open one is offered.
using AccessCheck = std::function<bool(const Dossier& d)>;
void SetAccessCheck(AccessCheck check);
// The dossiers of the installation's dossiers folder that the user may
// read, the open one first (always offered).
std::vector<Dossier> InstallationDossiers(const Chaine& openPath);
// The dashboard records of kind 20 of the dossier of `dataFolder`, in
// year order; none when it has no dashboard table or cannot be read.
std::vector<Record> ReadDossier(const Chaine& dataFolder);
// The dossiers chosen beside the one of key `openKey`, as "Tableaub.ini"
// of `dataFolder` lists them; `Save` replaces the file, or deletes it when
// none is chosen.
std::vector<uint64_t> ChosenDossiers(const Chaine& dataFolder, uint64_t openKey);
void SaveChosenDossiers(const Chaine& dataFolder, uint64_t openKey, const std::vector<uint64_t>& keys);
constexpr const char* kChoiceFile = "Tableaub.ini";

}  // namespace tableau_bord

class CTableauBordView : public QWidget {
 public:
  enum { IDC_MARGE = 26069, IDC_KF = 25828, IDC_DOSSIERS = 26106, IDC_GRID = 27207, ID_DEFINIR_DOSSIERS = 20140,
         ID_FILE_PRINT = 57607 };
  // The dashboard of the open dossier of parameter file `dossierPath`,
  // its rows titled for `today`.
  CTableauBordView(const Chaine& dossierPath, const QDate& today, QWidget* parent = nullptr);
  ~CTableauBordView() override;

  void OnKF();
  void OnMarge();
  // After the choice of the combo: the figures computed again.
  void Recompute();
  // "Définir les dossiers...": the selection dialog, then the combo again.
  void OnDefinirDossiers();
  // Fills the combo from "Tableaub.ini".
  void LoadDossierCombo();
  // The print of the figures shown: "KF" kept first, then the dashboard
  // report of the open dossier's own figures or of those of the dossiers
  // chosen.
  void OnPrint();

  const std::vector<tableau_bord::Year>& GetYears() const { return m_years; }
  const std::vector<tableau_bord::Column>& GetColumns() const { return m_columns; }
  QTableView* GetGrid() const { return m_grid; }
  QComboBox* GetCombo() const { return m_combo; }
  CGraphView* GetChart() const { return m_chart; }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Fill();

  Chaine m_path, m_dataFolder;
  uint64_t m_key = 0;
  QDate m_today;
  tableau_bord::Flags m_flags;
  std::vector<tableau_bord::Record> m_records;
  bool m_own = true;
  std::vector<tableau_bord::Year> m_years;
  std::vector<tableau_bord::Column> m_columns;
  QSplitter* m_splitter;
  QCheckBox* m_marge;
  QCheckBox* m_kf;
  QComboBox* m_combo;
  QTableView* m_grid;
  QStandardItemModel* m_model;
  CGraphView* m_chart;
};

// "Sélection des dossiers": the installation's dossiers but the open one,
// those of "Tableaub.ini" ticked; OK replaces the file.
class CSelectionDossier : public GDialog {
 public:
  enum { IDD = 4080, IDC_LISTE = 26107 };
  CSelectionDossier(const Chaine& dossierPath, QWidget* parent = nullptr);
  QListWidget* GetList() const { return m_list; }

 protected:
  void OnOK() override;

 private:
  Chaine m_dataFolder;
  uint64_t m_key = 0;
  QListWidget* m_list;
};
