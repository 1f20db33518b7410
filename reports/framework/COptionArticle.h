#pragma once
// The article pages of the report dialogs.
//
// COptionArticle ("Articles"): ranges of article codes, designations and
// families, and the article state ("Tous" -1, "Actifs" 1, "En sommeil" 2,
// "Non facturables" 0); choosing a state makes the first page's article
// sort begin with the state. COptionArticleGenerique: ranges of generic
// articles and of the values of the variant axes the company uses.
// COptionArticleMaster: generic articles by code and label.
// COptionCollection: collections by code and label.
//
// The ranges stay in the combos: an untouched range runs from the first to
// the last record; the report dialog reads the combos' records after the
// apply message.
#include "business/catalogue/CArticle.h"
#include "reports/framework/CPrintDefaultPage.h"
#include "ui/controls/EEditCombos.h"

// The lookup combos of the article ranges.
class EEditCodeArt : public GEditCombo {
 public:
  EEditCodeArt(int id, QWidget* parent) : GEditCombo(id, parent) {}
};
class EEditDesigArt : public GEditCombo {
 public:
  EEditDesigArt(int id, QWidget* parent) : GEditCombo(id, parent) {}
};
class EEditCodeFam : public GEditCombo {
 public:
  EEditCodeFam(int id, QWidget* parent) : GEditCombo(id, parent) {}
};

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

// A pair of lookup combos in a group box.
struct ArticleRange {
  QGroupBox* group = nullptr;
  GEditCombo* from = nullptr;
  GEditCombo* to = nullptr;
  // The value the record of the combo shows; empty when it holds none.
  Chaine Bound(bool upper) const;
  void Show(bool shown) const;
  bool IsShown() const;
};

class COptionArticle : public CPrintDefaultPage {
 public:
  enum {
    IDD = 4200,
    IDC_STATE_LABEL = 26461,
    IDC_STATE = 27459,
    IDC_CODE_FROM = 25079,
    IDC_CODE_TO = 25080,
    IDC_DESIGNATION_FROM = 25070,
    IDC_DESIGNATION_TO = 25073,
    IDC_FAMILY_FROM = 25082,
    IDC_FAMILY_TO = 25083,
  };
  enum Range { rangeCode, rangeDesignation, rangeFamily, rangeCount };
  enum { kAllStates = -1 };

  explicit COptionArticle(QWidget* parent = nullptr);

  DRubricTable* GetDicoTable() const override;
  void OnInitDialog() override;
  int OnApplyPrintOptions() override;
  // The state combo's choice: the first page's sort follows it.
  void OnSelchangeEtat();

  const ArticleRange& GetRange(Range range) const { return m_ranges[range]; }
  Chaine GetBound(Range range, bool to) const { return m_ranges[range].Bound(to); }
  QComboBox* GetStateCombo() const { return m_stateCombo; }
  // The chosen state, as of the last choice or apply; -1 all.
  int16_t GetEtat() const { return m_etat; }

  // Fills `combo` with the article states, "Tous" first and selected.
  static void FillStateCombo(QComboBox* combo);

 private:
  ArticleRange m_ranges[rangeCount];
  QComboBox* m_stateCombo = nullptr;
  int16_t m_etat = kAllStates;
};

class COptionArticleGenerique : public CPrintDefaultPage {
 public:
  enum {
    IDD = 4717,
    IDC_CODE_GROUP = 27480,
    IDC_CODE_FROM = 27481,
    IDC_CODE_TO = 27482,
    IDC_AXIS1_GROUP = 27483,
    IDC_AXIS1_FROM = 27484,
    IDC_AXIS1_TO = 27485,
    IDC_AXIS2_GROUP = 27486,
    IDC_AXIS2_FROM = 27487,
    IDC_AXIS2_TO = 27488,
    IDC_AXIS3_GROUP = 27489,
    IDC_AXIS3_FROM = 27490,
    IDC_AXIS3_TO = 27491,
    IDC_LABEL_GROUP = 27079,
    IDC_LABEL_FROM = 27498,
    IDC_LABEL_TO = 27499,
    IDC_BREAK_CODE = 26543,
    IDC_BREAK_AXIS1 = 26540,
    IDC_BREAK_AXIS2 = 26541,
    IDC_BREAK_AXIS3 = 26542,
  };
  enum Range { rangeCode, rangeAxis1, rangeAxis2, rangeAxis3, rangeLabel, rangeCount };

  explicit COptionArticleGenerique(QWidget* parent = nullptr);

  DRubricTable* GetDicoTable() const override;
  void OnInitDialog() override;

  const ArticleRange& GetRange(Range range) const { return m_ranges[range]; }
  Chaine GetBound(Range range, bool to) const { return m_ranges[range].Bound(to); }
  // The break box of the code range (0) or of axis 1 to 3.
  QCheckBox* GetBreakBox(int axis) const { return m_breaks[axis]; }

  // Show the break boxes, show the designation range.
  bool m_showBreaks = false;
  bool m_showLabels = false;

 private:
  ArticleRange m_ranges[rangeCount];
  QCheckBox* m_breaks[4] = {};
};

class COptionArticleMaster : public CPrintDefaultPage {
 public:
  enum {
    IDD = 4723,
    IDC_CODE_GROUP = 27480,
    IDC_CODE_FROM = 27481,
    IDC_CODE_TO = 27482,
    IDC_LABEL_GROUP = 27497,
    IDC_LABEL_FROM = 27498,
    IDC_LABEL_TO = 27569,
    IDC_SUBTOTALS = 27501,
  };
  enum Range { rangeCode, rangeLabel, rangeCount };

  explicit COptionArticleMaster(QWidget* parent = nullptr);

  DRubricTable* GetDicoTable() const override;
  void OnInitDialog() override;

  const ArticleRange& GetRange(Range range) const { return m_ranges[range]; }
  Chaine GetBound(Range range, bool to) const { return m_ranges[range].Bound(to); }
  QCheckBox* GetSubtotalBox() const { return m_subtotals; }

  // Show the box "Sous totaux par article collectif"; show the code range
  // (the lists of generic articles select them by code too).
  bool m_showSubtotals = false;
  bool m_showCodes = true;

 private:
  ArticleRange m_ranges[rangeCount];
  QCheckBox* m_subtotals = nullptr;
};

class COptionCollection : public CPrintDefaultPage {
 public:
  enum {
    IDD = 4718,
    IDC_CODE_FROM = 27485,
    IDC_CODE_TO = 27488,
    IDC_LABEL_GROUP = 27630,
    IDC_LABEL_FROM = 27486,
    IDC_LABEL_TO = 27487,
  };
  enum Range { rangeCode, rangeLabel, rangeCount };

  explicit COptionCollection(QWidget* parent = nullptr);

  void OnInitDialog() override;

  const ArticleRange& GetRange(Range range) const { return m_ranges[range]; }
  Chaine GetBound(Range range, bool to) const { return m_ranges[range].Bound(to); }

  // Hide the label range (set by the reports before the page is created).
  bool m_hideLabels = false;

 private:
  ArticleRange m_ranges[rangeCount];
};

// The article criteria of the pages that were shown: code, designation,
// family and state of `articles`, generic code and variant axes (those
// the company uses) of `generic` (null: no such page). A page that was not
// shown leaves its criteria open.
void ReadArticleSelection(const COptionArticle* articles, const COptionArticleGenerique* generic,
                          CArticle::Selection& selection);
