#pragma once
// The general pages of the monthly statistics that can rank their lines:
// by quantity, turnover or margin, printing the first N only. The report
// dialog reads the ranking members after the apply message.
#include "reports/framework/COptionPeriode.h"

class QRadioButton;
class QSpinBox;

class COptionStatClassement : public COptionPeriodeMensuelle {
 public:
  enum { IDC_NONE = 25594, IDC_QUANTITY = 25757, IDC_TURNOVER = 25603, IDC_MARGIN = 25614, IDC_COUNT = 26125,
         IDC_SPIN = 26785 };
  enum { kMaxCount = 1000 };
  // The rankings a page offers.
  enum Choices : unsigned { byQuantity = 1u << 0, byTurnover = 1u << 1, byMargin = 1u << 2 };

  // `forwardPeriod`: a period change is passed on to the report dialog.
  COptionStatClassement(unsigned templateId, unsigned choices, bool forwardPeriod, QWidget* parent = nullptr);

  void OnInitDialog() override;
  void OnTriAucun();
  void OnTriQuantite();
  void OnTriChiffreAffaires();
  void OnTriMarge();
  // The count edit changed (its leading decimal digits, else 0); the
  // period controls' changes go on to the report dialog when the page
  // forwards them.
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;

  // The ranking asked; all false when none.
  bool TriQuantite = false;
  bool TriChiffreAffaires = false;
  bool TriMarge = false;
  int32_t NombrePremiers = 0;

  // The radio of `id`; null when the page does not offer it.
  QRadioButton* Choice(int id) const;
  QSpinBox* GetCountEdit() const { return m_countEdit; }

 private:
  void SetRanking(bool quantity, bool turnover, bool margin);

  QRadioButton* m_none = nullptr;
  QRadioButton* m_quantity = nullptr;
  QRadioButton* m_turnover = nullptr;
  QRadioButton* m_margin = nullptr;
  QSpinBox* m_countEdit = nullptr;
  bool m_forwardPeriod;
};

// Collections by article: quantity, turnover or margin.
class COptionStatCollArt : public COptionStatClassement {
 public:
  enum { IDD = 4729 };
  explicit COptionStatCollArt(QWidget* parent = nullptr);
};

// Article families: quantity, turnover or margin.
class COptionStatFamArt : public COptionStatClassement {
 public:
  enum { IDD = 4405 };
  explicit COptionStatFamArt(QWidget* parent = nullptr);
};

// Customer families: turnover or margin; the table's keys 0 and 1.
class COptionStatFamTiers : public COptionStatClassement {
 public:
  enum { IDD = 4408 };
  explicit COptionStatFamTiers(QWidget* parent = nullptr);
  void InitSortKeys() override;
};

// Supplier families: turnover only.
class COptionStatFamFrn : public COptionStatClassement {
 public:
  enum { IDD = 4584 };
  explicit COptionStatFamFrn(QWidget* parent = nullptr);
};
