#pragma once
// CModeReglView: the record window of one payment mode: code (typed once,
// for a new mode), type, label, the bank of a card mode, the accounts and
// journals its payments go to, and its schedule of up to ten due dates,
// each a percentage of the amount and a term, edited in a grid of ten
// fixed rows. The rows reach the record only at the save, packed from the
// top; without "Echéance" the mode has one row, 100 % net. A schedule
// whose percentages do not add up to 100 is refused with its sum. Changes
// need right 59; a mode is deleted from its list only.
#include <cstdint>
#include <memory>

#include "framework/orvasse/grid/EGridMsg.h"
#include "ui/layout/GLayoutSettings.h"
#include "ui/views/CFichiersView.h"

class CModeReglView;
class EEdit;
class EEditCodejal;
class EEditNoCompta;
class EGrid;
class EGridWnd;
class GEditCombo;
class QAction;
class QCheckBox;
class QComboBox;

// The due-date grid's rules: which cells may be edited, the percentage a
// row starts from, and the values brought into their bounds.
class CGridEchModeReglMsg : public EGridMsg {
 public:
  explicit CGridEchModeReglMsg(CModeReglView& view) : m_view(view) {}
  int IsEditCol(uint32_t column) override;
  EControl* GetControl(uint32_t column, QWidget* parent) override;
  Chaine GetTitleLine(long line) override;
  void OnModifyControl(uint32_t column, long value) override;

 private:
  CModeReglView& m_view;
};

class CModeReglView : public CFichiersView {
 public:
  enum {
    IDD = 4101, IDC_CODE = 26883, IDC_TYPE = 26888, IDC_LIBELLE = 26887, IDC_COMMENTAIRE = 27578,
    IDC_BANQUE = 28148, IDC_ECHEANCE = 26909, IDC_GRILLE = 26742, IDC_TRAITE = 26904, IDC_COMPTE_CAISSE = 26772,
    IDC_COMPTE_ENCAISSEMENT = 26906, IDC_COMPTE_DECAISSEMENT = 26918, IDC_JOURNAL_ENCAISSEMENT = 26908,
    IDC_JOURNAL_DECAISSEMENT = 26915, IDC_DATE_BANQUE = 26074
  };
  // The grid's columns.
  enum { colPourcentage = 1, colJours = 2, colRegle = 3, colLe = 4, colTrenteJours = 5 };
  static constexpr int kNbLignes = 10;
  static constexpr int kRightModes = 59;
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;
  // "Le cumul des pourcentages doit faire 100, or actuellement il est de %d"
  static constexpr unsigned kCumulFaux = 7236;

  // One due date of the grid.
  struct Ligne {
    uint8_t pourcentage = 0;
    int16_t jours = 0;
    uint8_t regle = 0xFF;  // 0xFF: an empty row
    uint8_t le = 0;
    uint8_t trenteJours = 0;
    char libelleRegle[32] = {};  // the rule's name, as the grid shows it
  };

  explicit CModeReglView(QWidget* parent = nullptr);
  ~CModeReglView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  bool Validate() override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;

  EGrid& GetGrid() { return *m_grid; }
  Ligne* GetLignes() { return m_lignes; }
  EEdit* GetCodeEdit() const { return m_code; }
  QComboBox* GetType() const { return m_type; }
  GEditCombo* GetBanque() const { return m_banque; }
  QCheckBox* GetEcheance() const { return m_echeance; }
  QCheckBox* GetTraite() const { return m_traite; }
  EEditNoCompta* GetCompte(int id) const;
  EEditCodejal* GetJournal(int id) const;

  // The rule of a row set to `regle` (above 3: net), with its name.
  static void SetRegle(Ligne& ligne, uint8_t regle);
  // The row in edition of the grid (its buffer), for the grid's rules.
  Ligne& LigneEnEdition();

 protected:
  void ClearCopiedFields(uint8_t* record) override;
  void OnDestroy() override;

 private:
  uint8_t Type() const;
  // The account lists and journal filters that the type decides, and the
  // bank enabled for cards only.
  void AppliquerType();
  // "Impression d'une traite" and the grid follow "Echéance".
  void AppliquerEcheance();

  Ligne m_lignes[kNbLignes];
  std::unique_ptr<EGrid> m_grid;
  CGridEchModeReglMsg m_msg;
  GLayoutSettings m_layout;
  EGridWnd* m_fenetre = nullptr;
  EEdit* m_code = nullptr;
  QComboBox* m_type = nullptr;
  GEditCombo* m_banque = nullptr;
  QCheckBox* m_echeance = nullptr;
  QCheckBox* m_traite = nullptr;
  QCheckBox* m_commentaire = nullptr;
  QCheckBox* m_dateBanque = nullptr;
  EEditNoCompta* m_compteCaisse = nullptr;
  EEditNoCompta* m_compteEncaissement = nullptr;
  EEditNoCompta* m_compteDecaissement = nullptr;
  EEditCodejal* m_journalEncaissement = nullptr;
  EEditCodejal* m_journalDecaissement = nullptr;
};
