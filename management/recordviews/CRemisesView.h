#pragma once
// CRemisesView: the record window of one discount code: its code (typed
// once, for a new one) and label over two pages. "Ventes": the basis of
// the tiers (quantity or turnover), discounts as a percentage or a value,
// and the five tiers with their thresholds and a discount per sales
// tariff. "Achats": the same basis and kind, five thresholds and one
// discount per tier. The save refuses an empty code and thresholds that go
// down. Changes need right 80; a discount code is never deleted from here.
// User-interface thread.
#include "ui/views/CFichiersView.h"

class EEdit;
class EPropertySheet;
class QAction;
class QLabel;
class QRadioButton;

class CRemisesView : public CFichiersView {
 public:
  enum { IDD = 4131, IDC_CODE = 26929, IDC_LIBELLE = 26931, IDC_QUANTITE = 26932, IDC_CA = 26934,
         IDC_POURCENTAGE = 26206, IDC_VALEUR = 26121 };
  static constexpr int kRightRemises = 80;
  static constexpr int kNbPaliers = 5, kNbTarifs = 5;
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;
  // "La valeur de la colonne renfermant %10.*f\ndoit être supérieure à %10.*f"
  static constexpr unsigned kSeuilDecroissant = 4687;
  enum Page { pageVentes, pageAchats, kNbPages };

  explicit CRemisesView(QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  bool Validate() override;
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

 protected:
  // A copy takes a code of its own.
  void ClearCopiedFields(uint8_t* record) override;

 private:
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
};
