#pragma once
// The classification wizards of suppliers (CWizFournSommeil) and sales
// representatives (CWizRepresentantSommeil): a party without any document
// of its kind since a date becomes inactive, one with documents active; a
// party already inactive stays so. The first page chooses every party or
// a range (of codes; for suppliers, of supplier families too) and the
// date; LancerClassification runs after Finish: every chosen party in one
// transaction, with a progress window whose Cancel leaves them all as
// they were. User-interface thread.
#include <vector>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "framework/orvasse/EDate.h"
#include "management/app/CWizBornes.h"
#include "ui/wizard/CWizPropertyPage.h"

class GEditCombo;
class QDateEdit;
class QLabel;
class QRadioButton;
class CWizTiersSommeil;

// The first page: the scope and the date.
class CWizTiersSommeilChoix : public CWizPropertyPage {
 public:
  enum { IDC_TOUS = 27048, IDC_DATE = 27300 };
  CWizTiersSommeilChoix(CWizTiersSommeil& sheet, unsigned templateId);
  void OnSetActive() override;
  int OnWizardNext() override;

 protected:
  bool OnInitDialog() override;

 private:
  void ChooseScope(int scope);

  CWizTiersSommeil& m_sheet;
  std::vector<QRadioButton*> m_scopes;
  QDateEdit* m_date = nullptr;
};

// A range of codes of the parties or of their families.
class CWizTiersSommeilBornes : public CWizBornes {
 public:
  CWizTiersSommeilBornes(CWizTiersSommeil& sheet, unsigned templateId, int scope);
  int OnWizardBack() override;

 protected:
  bool InitCombos(int& key) override;
  void TakeRange(const Chaine& from, const Chaine& to) override;

 private:
  CWizTiersSommeil& m_sheet;
  int m_scope;
};

class CWizTiersSommeil : public CWizPropertySheet {
 public:
  enum { scopeTous = 0, scopeCodes, scopeFamilles };

  ~CWizTiersSommeil() override;

  // The classification of the chosen parties; the count of those whose
  // classification changed stays in the sheet (0 when cancelled or
  // failed: nothing is kept).
  void LancerClassification();
  long GetCount() const { return m_count; }
  bool IsCancelled() const { return m_cancelled; }
  bool HasFailed() const { return m_failed; }

  // What the pages chose.
  int m_scope = scopeTous;
  EDate m_date;
  Chaine m_from, m_to;

  // What the kind of party gives the pages and the run.
  struct Kind {
    unsigned caption;        // the sheet's title
    unsigned choix;          // the first page's layout
    unsigned pages[2];       // the code and family ranges' layouts (0: none)
    unsigned scopeTexts[3];  // the radios' texts (0: none)
    int scopeIds[3];
    unsigned dateTexts[3];
    int table, familyTable;
    int codeWidth, familyKey, familyWidth;
    int nameOffset, nameWidth, etatOffset;
  };
  const Kind& GetKind() const { return m_kind; }

 protected:
  CWizTiersSommeil(const Kind& kind, QWidget* parent);
  // Whether the party of `code` has a document of its kind from `depuis`
  // (any date when empty) to today.
  virtual bool AUnePiece(const char* code, const EDate& depuis) const = 0;

 private:
  Kind m_kind;
  bool m_cancelled = false;
  bool m_failed = false;
  long m_count = 0;
};

class CWizFournSommeil : public CWizTiersSommeil {
 public:
  enum { IDS_CAPTION = 7155 };
  explicit CWizFournSommeil(QWidget* parent);

 protected:
  bool AUnePiece(const char* code, const EDate& depuis) const override;
};

class CWizRepresentantSommeil : public CWizTiersSommeil {
 public:
  enum { IDS_CAPTION = 7291 };
  explicit CWizRepresentantSommeil(QWidget* parent);

 protected:
  bool AUnePiece(const char* code, const EDate& depuis) const override;
};
