#pragma once
// CEcoMobilierView: the record window of the eco-furniture contribution
// data of an article code: its code (typed once), its collecting
// organisation, its scale (a scale chosen brings its organisation), its
// label and customs code. Right 315 (none in the register program).
#include "management/recordviews/CFicheCodeView.h"

class GEditCombo;
class QComboBox;
class RecordCheck;
class RecordCombo;

class CEcoMobilierView : public CFicheCodeView {
 public:
  enum { WM_VALUE_CHOSEN = 2132 };
  enum { IDD = 28179, IDC_CODE = 25262, IDC_ORGANISME = 26241, IDC_BAREME = 28331, IDC_LIBELLE = 25264,
         IDC_DOUANE = 28336 };
  static constexpr int kRight = 315;

  explicit CEcoMobilierView(QWidget* parent = nullptr);
  void UpdateControls() override;
  QComboBox* GetOrganisme() const;
  GEditCombo* GetBareme() const { return m_bareme; }

 protected:
  // A scale chosen in its combo (2132) brings its organisation.
  bool event(QEvent* event) override;

 private:
  RecordCombo* m_organisme = nullptr;
  GEditCombo* m_bareme = nullptr;
};

// CBaremeEcoMobilierView: the record window of one eco-furniture scale
// line: its code (typed once), its organisation, its amount and whether
// the amount is per kilogram. Right 315 (none in the register program).
class CBaremeEcoMobilierView : public CFicheCodeView {
 public:
  enum { IDD = 28181, IDC_CODE = 25262, IDC_ORGANISME = 26241, IDC_MONTANT = 26533, IDC_POIDS = 28330 };
  static constexpr int kRight = 315;

  explicit CBaremeEcoMobilierView(QWidget* parent = nullptr);
  void UpdateControls() override;
  QComboBox* GetOrganisme() const;

 private:
  RecordCombo* m_organisme = nullptr;
  RecordCheck* m_poids = nullptr;
};
