#pragma once
// CWizStatut: the customer classification wizard. Its pages choose the
// customers (all of them, a range of codes, of customer families or of
// sales representatives), whether the computed classification also
// becomes the customer's status, and the two date rules (Prospect for
// customers not invoiced since a date, Inactif for customers without any
// document since an earlier one). An intro page, when asked for, opens
// the wizard and may end it at once. Classer runs the classification
// after Finish: every chosen customer in one transaction, with a progress
// window whose Cancel leaves every customer as it was.
// User-interface thread.

#include "base/Chaine.h"
#include "business/parties/CClient.h"
#include "framework/orvasse/EDate.h"
#include "management/app/CWizBornes.h"
#include "ui/wizard/CWizPropertyPage.h"

class GEditCombo;
class QCheckBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class CWizStatut;

class CWizStatut0 : public CWizPropertyPage {
 public:
  enum { IDD = 4744, IDC_BITMAP = 27675 };
  explicit CWizStatut0(CWizStatut& sheet);
  void OnSetActive() override;
  bool OnWizardFinish() override;
  // Whether the page tells of the new statuses only (the strategy was
  // already set up), rather than of both modes.
  bool ShowsNewStatusesOnly() const { return m_newStatusesOnly; }

 protected:
  bool OnInitDialog() override;

 private:
  CWizStatut& m_sheet;
  QLabel* m_text = nullptr;
  bool m_newStatusesOnly = false;
};

class CWizStatut1 : public CWizPropertyPage {
 public:
  enum {
    IDD = 4496,
    IDC_TOUS = 27048,
    IDC_CLIENTS = 26437,
    IDC_FAMILLES = 26114,
    IDC_REPRESENTANTS = 26439,
    IDC_REELLE = 26456,
    IDC_PROSPECT = 27578,
    IDC_INACTIF = 27579,
    IDC_TEXTE_PROSPECT = 27040,
    IDC_TEXTE_INACTIF = 27041,
    IDC_DATE_PROSPECT = 27299,
    IDC_DATE_INACTIF = 27300,
  };
  explicit CWizStatut1(CWizStatut& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;

 protected:
  bool OnInitDialog() override;

 private:
  void ChooseScope(int scope);
  void UpdateButtons();
  void UpdateDates();

  CWizStatut& m_sheet;
  QRadioButton* m_scopes[4] = {};
  QCheckBox* m_reelle = nullptr;
  QCheckBox* m_prospect = nullptr;
  QCheckBox* m_inactif = nullptr;
  QLabel* m_textProspect = nullptr;
  QLabel* m_textInactif = nullptr;
  QDateEdit* m_dateProspect = nullptr;
  QDateEdit* m_dateInactif = nullptr;
};

// The pages of a range: customers, customer families, sales
// representatives.
class CWizStatutBornes : public CWizBornes {
 public:
  enum { IDD_CLIENTS = 4497, IDD_FAMILLES = 4498, IDD_REPRESENTANTS = 4499 };
  CWizStatutBornes(CWizStatut& sheet, unsigned templateId);
  int OnWizardBack() override;

 protected:
  bool InitCombos(int& key) override;
  void TakeRange(const Chaine& from, const Chaine& to) override;
  intptr_t ValueTakenAnswer() const override;

 private:
  CWizStatut& m_sheet;
};

class CWizStatut : public CWizPropertySheet {
 public:
  enum { IDS_CAPTION = 6008 };
  enum Scope { scopeTous = 0, scopeClients, scopeFamilles, scopeRepresentants };

  // `intro` adds the intro page; `forced` (a first or forced
  // classification) keeps every customer chosen and the status copied.
  CWizStatut(unsigned captionId, bool intro, QWidget* parent, bool forced);
  ~CWizStatut() override;

  // The classification of the chosen customers; the count processed
  // stays in the sheet (0 when cancelled or failed: nothing is kept).
  void Classer();

  long GetCount() const { return m_count; }
  bool HasIntro() const { return m_intro; }
  bool IsForced() const { return m_forced; }
  bool IsFinishedFromIntro() const { return m_finishedFromIntro; }
  // The last Classer was cancelled by the user, or failed (a customer
  // held elsewhere, an update refused): every customer was left as it was.
  bool IsCancelled() const { return m_cancelled; }
  bool HasFailed() const { return m_failed; }

  // What the pages chose.
  int m_scope = scopeTous;
  bool m_reelle = false;
  bool m_regleProspect = false, m_regleInactif = false;
  EDate m_dateProspect, m_dateInactif;
  Chaine m_from, m_to;  // the range's codes

  CWizStatut0* GetIntroPage() const { return m_page0; }

 private:
  friend class CWizStatut0;

  bool m_intro;
  bool m_forced;
  bool m_finishedFromIntro = false;
  bool m_cancelled = false;
  bool m_failed = false;
  long m_count = 0;
  CWizStatut0* m_page0 = nullptr;  // owned by the sheet, as its other pages
};
