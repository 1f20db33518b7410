#pragma once
// CStratTiers: "Classification des clients", the settings of the customer
// classification: the mode (none, simplified, advanced), the strategy's
// turnover thresholds, periods and grid of statuses (CStratDef), and the
// user's own statuses (CStratStatut). The pages edit copies; nothing is
// stored before the sheet is confirmed, and then the statuses, the mode
// and the strategy go in together, in one transaction, once the
// classification wizard that OK starts has finished. Modal.
// User-interface thread.
#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/Chaine.h"

class GSpinButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class CStratTiers;

class CStratDef : public QWidget {
 public:
  enum {
    IDD = 4494,
    IDC_SIMPLIFIEE = 27578,
    IDC_AVANCEE = 26540,
    IDC_AVEC_SEUILS = 26441,
    IDC_AVEC_PERIODES = 26440,
    IDC_TEXTE_SIMPLIFIEE = 27040,
    IDC_TEXTE_SIMPLIFIEE2 = 27041,
    IDC_SEPARATEUR = 27042,
    IDC_HORS_GRILLE = 26282,
    IDC_TEXTE_HORS_GRILLE = 28045,
  };
  static constexpr int kSeuils[4] = {26363, 26376, 26381, 26383};
  static constexpr int kMois[4] = {26020, 26025, 26027, 26028};
  static constexpr int kSpins[4] = {26782, 25708, 26786, 26789};
  static constexpr int kDebuts[4] = {26433, 26434, 26436, 26438};
  // Row: the period; column: the turnover threshold.
  static constexpr int kGrille[4][4] = {{26243, 26251, 26254, 26258},
                                        {26262, 26266, 26268, 26270},
                                        {26272, 26275, 26277, 26279},
                                        {26281, 26283, 26285, 26286}};

  explicit CStratDef(CStratTiers& sheet);

  // The page comes to the front: the combos offer the statuses as they are
  // now, and the enabling follows.
  void OnSetActive();
  QLineEdit* GetSeuil(int i) const { return m_seuils[i]; }
  QLineEdit* GetMois(int i) const { return m_mois[i]; }

 private:
  void FillCombos();
  void UpdateEnabling();
  void ChooseMode(int mode, bool checked);
  void OnMoisChanged(int periode);
  void ShowDebut(int periode);

  CStratTiers& m_sheet;
  QCheckBox* m_simplifiee;
  QCheckBox* m_avancee;
  QCheckBox* m_avecSeuils;
  QCheckBox* m_avecPeriodes;
  QLabel* m_texteSimplifiee;
  QLabel* m_texteSimplifiee2;
  QFrame* m_separateur;
  QGroupBox* m_groupeSeuils;
  QGroupBox* m_groupePeriodes;
  QLineEdit* m_seuils[4];
  QLineEdit* m_mois[4];
  GSpinButton* m_spins[4];
  QLabel* m_debuts[4];
  QComboBox* m_grille[4][4];
  QComboBox* m_horsGrille;
  QLabel* m_texteHorsGrille;
};

class CStratStatut : public QWidget {
 public:
  enum { IDD = 4495, kMaxStatuts = 16 };

  explicit CStratStatut(CStratTiers& sheet);

  void OnSetActive();
  bool WasShown() const { return m_shown; }
  QListWidget* GetList() const { return m_list; }
  // The list's non-empty lines, the first 16 only.
  std::vector<Chaine> GetLines() const;

 private:
  void UpdateButtons();

  CStratTiers& m_sheet;
  QListWidget* m_list;
  QWidget* m_buttons;
  bool m_shown = false;
};

class CStratTiers : public QDialog {
 public:
  enum { IDS_CAPTION = 4768, kModeTransition = 3 };
  using Statuts = std::vector<std::pair<int16_t, Chaine>>;

  // The sheet over the dossier's strategy (its defaults when it has none),
  // mode and user statuses.
  explicit CStratTiers(QWidget* parent);
  ~CStratTiers() override;

  // The classification wizard on the sheet's settings. Once it finished,
  // the settings are stored and the chosen customers classified (neither
  // when the wizard was left from its intro); a first run marks the status
  // feature ready. True when it finished.
  bool LancerAssistant(bool modeChanged, bool firstRun);
  // Writes one byte of the company record under its lock, and into the
  // program's copy; false when it could not.
  static bool EcrireOctetSociete(int offset, uint8_t value);
  // A byte of the dossier's company record; 0 without one.
  static uint8_t OctetSociete(int offset);

  // OK: the periods and thresholds checked, then the wizard (mode 1 or 2)
  // or the mode stored (mode 0); the sheet stays open when a check refuses
  // or the wizard was cancelled.
  void accept() override;

  uint8_t* GetStrategie() { return m_strategie.data(); }
  uint8_t GetMode() const { return m_mode; }
  void SetMode(uint8_t mode) { m_mode = mode; }
  // The user's statuses as the sheet holds them: those of the table, or
  // the lines of the statuses page once it was shown and left.
  const Statuts& GetStatuts() const { return m_statuts; }
  bool IsFeatureReady() const { return m_ready; }
  QTabWidget* GetTabs() const { return m_tabs; }
  CStratDef* GetDefPage() const { return m_def; }
  CStratStatut* GetStatutPage() const { return m_statut; }
  void EnableOk(bool enable);

 private:
  void OnPageChanged(int index);
  // The first period (1-based) or threshold that is not above the one
  // before it (a zero imposes nothing), 0 when none.
  int BadPeriod() const;
  int BadThreshold() const;
  // Stores the statuses (when changed), the mode and, with `strategie`,
  // the strategy: all or nothing. False when nothing could be stored.
  bool Enregistrer(bool strategie);

  std::vector<uint8_t> m_strategie;
  uint8_t m_mode = 0;
  uint8_t m_modeDossier = 0;
  bool m_ready = false;
  Statuts m_statuts;
  Statuts m_statutsInitiaux;
  QTabWidget* m_tabs;
  CStratDef* m_def;
  CStratStatut* m_statut;
  QDialogButtonBox* m_boutons = nullptr;
};
