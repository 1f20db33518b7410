#pragma once
// CWizCombinaisons: adds combinations to a variant tree in bulk. The user
// chooses the axes (unless the caller fixed them), then the values of each
// axis in turn, and the wizard gives the tree one row for every
// combination of the chosen values, under the node selected in it: the
// first axis chosen varies slowest, the last fastest, each in the order of
// its value list (by code when the tree sorts by code, else by label). The
// rows stay in the tree until its owner saves them. The chosen values of
// each axis are kept while the user goes back and forth. During the run
// Cancel stops the appending after the current row; the rows appended so
// far stay. User-interface thread.
#include <QPointer>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "ui/controls/IProgressDlg.h"
#include "ui/wizard/CWizPropertyPage.h"

class CFilterTableStorage;
class GDataTable;
class CCondition;
class EDataListCtrl;
class EFilters;
class GGammeDataTreeCtrl;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class CWizCombinaisons;

// The choice of the axes; a check box per axis in use, all ticked at first.
class CWizCombinaisonsChoixGammes : public CWizPropertyPage {
 public:
  enum { IDD = 107, IDC_GAMMES = 27551 };
  explicit CWizCombinaisonsChoixGammes(CWizCombinaisons& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;
  QListWidget* GetListe() const { return m_liste; }

 private:
  void MajBoutons();
  CWizCombinaisons& m_sheet;
  QListWidget* m_liste;
};

// The values of each chosen axis, one axis after the other.
class CWizCombinaisonsGamme : public CWizPropertyPage {
 public:
  enum {
    IDD = 4742, IDC_LIBELLE = 27605, IDC_VALEURS = 26388, IDC_GERER_FILTRES = 27320, IDC_FILTRE = 26241,
    IDC_TOUT_COCHER = 27606, IDC_TOUT_DECOCHER = 27607
  };
  // The command whose right the filter manager needs.
  enum { kDroitFiltres = 6200 };
  explicit CWizCombinaisonsGamme(CWizCombinaisons& sheet);
  ~CWizCombinaisonsGamme() override;
  void OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;

  // The axis shown.
  int GetGamme() const { return m_gamme; }
  EDataListCtrl* GetListe() const { return m_liste; }
  QComboBox* GetFiltres() const { return m_filtres; }
  void ToutCocher(bool coche);
  // The filter of the combo's entry `index` on the values; the manager of
  // the axis's filters (for a user with the right), then the combo again.
  void ChoisirFiltre(int index);
  void GererFiltres();

 private:
  // Keeps the ticks of the axis shown, then shows the axis at `index` of
  // the chosen list (the same one: read again).
  void Afficher(int index);
  void RemplirFiltres();
  void MajBoutons();
  int NbCoches() const;

  CWizCombinaisons& m_sheet;
  int m_index = 0;
  int m_gamme = 0;
  std::unique_ptr<GDataTable> m_table;
  std::unique_ptr<EFilters> m_tableFiltres;
  std::unique_ptr<CFilterTableStorage> m_stockFiltres;
  std::unique_ptr<CCondition> m_condition;
  QLabel* m_libelle;
  EDataListCtrl* m_liste;
  QComboBox* m_filtres;
};

// The count of combinations asked for, and the progress of the run.
class CWizCombinaisonsResume : public CWizPropertyPage, public IProgressDlg {
 public:
  enum { IDD = 4743, IDC_NOMBRE = 27620, IDC_PROGRESSION = 26029 };
  explicit CWizCombinaisonsResume(CWizCombinaisons& sheet);
  void OnSetActive() override;
  bool OnWizardFinish() override;
  QLabel* GetNombre() const { return m_nombre; }
  QProgressBar* GetProgression() const { return m_progression; }

  bool IsRunning() const { return m_enCours; }
  void DemanderArret() { m_arret = true; }

  bool IsCancelled() override;
  void SetRange(int32_t lower, int32_t upper) override;
  void SetStep(int32_t step) override;
  void SetPos(int32_t position) override;
  void OffsetPos(int32_t delta) override;
  void StepIt() override;
  void ShowProgress(bool show, int32_t count) override;

 private:
  CWizCombinaisons& m_sheet;
  QString m_format;
  QLabel* m_nombre;
  QProgressBar* m_progression;
  bool m_enCours = false;
  bool m_arret = false;
  int32_t m_diviseur = 1, m_pas = 1, m_compteur = 0;
};

class CWizCombinaisons : public CWizPropertySheet {
 public:
  enum : unsigned { kTitre = 61844 };
  // For `arbre`: with `gammesFixees` the axes are those of `masque` (bit n
  // for axis n) and the choice page is left out; `tri` 1 orders the values
  // by code, else by label.
  CWizCombinaisons(GGammeDataTreeCtrl* arbre, bool gammesFixees, unsigned masque, int tri, QWidget* parent);
  ~CWizCombinaisons() override;

  GGammeDataTreeCtrl* GetArbre() const { return m_arbre; }
  bool HasChoixGammes() const { return m_choix != nullptr; }
  CWizCombinaisonsChoixGammes* GetPageChoix() const { return m_choix; }
  CWizCombinaisonsGamme* GetPageGamme() const { return m_gamme; }
  CWizCombinaisonsResume* GetPageResume() const { return m_resume; }
  int GetTri() const { return m_tri; }
  unsigned GetMasque() const { return m_masque; }
  const std::vector<int>& GetGammes() const { return m_gammes; }
  void SetGammes(std::vector<int> gammes);
  // The chosen values of an axis: record positions of its table, in the
  // order of its list.
  std::vector<long>& Valeurs(int gamme) { return m_valeurs[gamme]; }
  // The product of the counts of chosen values of the chosen axes.
  int64_t GetNbCombinaisons() const;
  // Builds the values of every combination and gives them to the tree.
  bool Lancer(IProgressDlg* progression);

  void reject() override;

 private:
  GGammeDataTreeCtrl* m_arbre;
  unsigned m_masque;
  int m_tri;
  std::vector<int> m_gammes;
  std::map<int, std::vector<long>> m_valeurs;
  CWizCombinaisonsChoixGammes* m_choix = nullptr;
  CWizCombinaisonsGamme* m_gamme = nullptr;
  CWizCombinaisonsResume* m_resume = nullptr;
};
