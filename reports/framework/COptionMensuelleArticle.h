#pragma once
// COptionMensuellleArticle: the "Général" page of the monthly article
// statistics: a period of whole months, a free sort or a ranking of the
// first N articles by quantity, turnover or margin, and a grouping of the
// articles by generic article, variant axis values or supplier (the levels
// ticked, in the order the user gives them).
#include "reports/framework/COptionPeriode.h"

class COptionsCumulListBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

class COptionMensuellleArticle : public COptionPeriodeMensuelle {
 public:
  enum {
    IDD = 4303,
    IDC_CUSTOM = 25594,
    IDC_QUANTITY = 25757,
    IDC_TURNOVER = 25603,
    IDC_MARGIN = 25614,
    IDC_GROUP = 27578,
    IDC_LEVELS = 27614,
    IDC_UP = 26136,
    IDC_DOWN = 26138,
    IDC_COUNT = 26125,
    IDC_SPIN = 26785,
  };
  enum { kMaxCount = 1000, kIconDown = 4052, kIconUp = 4053, kStringDown = 20534, kStringUp = 20533 };

  explicit COptionMensuellleArticle(QWidget* parent = nullptr);

  void OnInitDialog() override;
  // The ranking choices.
  void OnRanking(int id);
  void OnGroup();
  void OnUp();
  void OnDown();
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;

  bool TriChiffreAffaires = false;
  bool TriQuantite = false;
  bool TriMarge = false;
  // The number of first articles to print.
  int NombrePremiers = 0;

  QRadioButton* Choice(int id) const;
  QSpinBox* GetCountEdit() const { return m_count; }
  QCheckBox* GetGroupBox() const { return m_group; }
  COptionsCumulListBox* GetLevels() const { return m_levels; }
  // Grouping is on when the box is ticked and a level is ticked.
  bool IsGrouping() const;

 private:
  QRadioButton* m_choices[4] = {};
  QSpinBox* m_count = nullptr;
  QCheckBox* m_group = nullptr;
  COptionsCumulListBox* m_levels = nullptr;
  QPushButton* m_up = nullptr;
  QPushButton* m_down = nullptr;
};
