#pragma once
// CRemisesView: the record window of one discount code: its code (typed
// once, for a new one) and label over two pages. "Ventes": the basis of
// the tiers (quantity or turnover), discounts as a percentage or a value,
// and the five tiers with their thresholds and a discount per sales
// tariff. "Achats": the same basis and kind, five thresholds and one
// discount per tier. The save refuses an empty code and thresholds that go
// down. Under the tiers, the discounts that replace them for given price
// grids: one line per price grid, edited in a working copy restricted to
// the discount's code and written after the discount, in its transaction
// (a line without a price grid is not written). Price grids chosen at once
// in their list each add a line. Changes need right 80; a discount code is
// never deleted from here. The register shows no price-grid lines.
// User-interface thread.
#include <memory>
#include <vector>

#include "business/catalogue/CRemise.h"
#include "management/recordviews/CFicheTravailView.h"
#include "management/recordviews/CTravailLignes.h"
#include "ui/layout/GLayoutSettings.h"

class CGridCodeMsg;
class EEdit;
class EGrid;
class GGridWnd;
class EPropertySheet;
class QAction;
class QLabel;
class QRadioButton;

class CRemisesView : public CFicheTravailView {
 public:
  enum { IDD = 4131, IDC_CODE = 26929, IDC_LIBELLE = 26931, IDC_QUANTITE = 26932, IDC_CA = 26934,
         IDC_POURCENTAGE = 26206, IDC_VALEUR = 26121, IDC_GRILLES = 25363 };
  // The price-grid column and the five tier columns of the lines.
  static constexpr uint32_t kColGrille = 19959, kColTaux = 19987;
  static constexpr int kRightRemises = 80;
  static constexpr int kNbPaliers = 5, kNbTarifs = 5;
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;
  // "La valeur de la colonne renfermant %10.*f\ndoit être supérieure à %10.*f"
  static constexpr unsigned kSeuilDecroissant = 4687;
  enum Page { pageVentes, pageAchats, kNbPages };

  explicit CRemisesView(QWidget* parent = nullptr);
  ~CRemisesView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  // Price grids chosen in their list each become a line.
  void OnChosenRecords(const std::vector<int32_t>& positions, EEditCombo* combo) override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;

  EEdit* GetCodeEdit() const { return m_code; }
  EPropertySheet* GetSheet() const { return m_sheet; }
  void ShowPage(Page page);
  // Row 0 the thresholds, rows 1 to 5 the discounts of the five tariffs.
  EEdit* GetVente(int row, int tier) const { return m_ventes[row][tier]; }
  EEdit* GetSeuilAchat(int tier) const { return m_seuilsAchat[tier]; }
  EEdit* GetTauxAchat(int tier) const { return m_tauxAchat[tier]; }
  QRadioButton* GetRadio(Page page, int id) const;
  EGrid& GetGrilles() { return *m_grilles; }
  CRemiseGrilleTemp& GetTravail() { return m_travail; }

 protected:
  // A copy takes a code of its own.
  void ClearCopiedFields(uint8_t* record) override;

 private:
  bool ValiderFiche() override;
  bool EcrireTravail() override;
  // The working lines of the code shown, copied from the stored ones;
  // those of the code shown before are forgotten.
  void ChargerLignes();
  Chaine Code() const;
  // The five tier columns, titled for the sales kind, each keeping its
  // width.
  void TitrerColonnes(bool pourcentage);
  // The radios, captions and decimals of both pages from the record.
  void ShowChoix();
  // The first of five thresholds at `offset` lower than the one before
  // it (-1: none).
  int SeuilDecroissant(int offset) const;

  EEdit* m_code = nullptr;
  EPropertySheet* m_sheet = nullptr;
  QWidget* m_pages[kNbPages] = {};
  EEdit* m_ventes[1 + kNbTarifs][kNbPaliers] = {};
  EEdit* m_seuilsAchat[kNbPaliers] = {};
  EEdit* m_tauxAchat[kNbPaliers] = {};
  QLabel* m_titresVente[kNbPaliers] = {};
  QLabel* m_seuilAchatLabel = nullptr;
  QLabel* m_tauxAchatLabel = nullptr;
  bool m_filling = false;
  CRemiseGrilleTemp m_travail;
  std::unique_ptr<CGridCodeMsg> m_msg;
  std::unique_ptr<EGrid> m_grilles;
  GLayoutSettings m_layout;
  GGridWnd* m_window = nullptr;
  CTravailLignes m_lignes;
  // The kind the tier columns are titled for (-1: none yet).
  int m_titresPourcentage = -1;
};
