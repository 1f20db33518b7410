#pragma once
// The program's wizards. CWizPropertySheet is a wizard whose pages are
// added in the order the user walks through them, each known by its
// layout number. The page on show chooses the buttons (Back, Next, Finish,
// combined) when it becomes active and after each change; Next and Back
// ask the page, which names the page to show (its layout number), 0 for
// the next (or the previous) one, or -1 to stay; Finish asks the page too,
// which may refuse. The sheet ends with Finish (accepted) or Cancel.
//
// EWizardPage is the base of the pages: the page's header texts and its
// help (F1 or the Help button ask OnHelp, which does nothing here). A page
// is set up (OnInitDialog, then its data exchange into the controls) the
// first time it shows. The program's pages derive from CWizPropertyPage
// (ui/wizard), which adds the help topics and the table choosers.
// User-interface thread.
#include <QWizard>
#include <QWizardPage>
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "framework/qt/WindowText.h"

class CWizPropertySheet;

class EWizardPage : public QWizardPage {
 public:
  // `captionId` 0 keeps the sheet's caption; `titleId` and `subtitleId`
  // (string numbers, 0 for none) are the header's texts.
  EWizardPage(unsigned templateId, unsigned captionId = 0, unsigned titleId = 0, unsigned subtitleId = 0);
  ~EWizardPage() override;

  unsigned GetTemplateId() const { return m_templateId; }
  CWizPropertySheet* GetSheet() const;

  // The page opens or ends the wizard: shown without the header.
  void SetExterior(bool exterior);
  bool IsExterior() const { return m_exterior; }

  // One data exchange; false when a check of the values failed.
  bool UpdateData(bool saveAndValidate = true);

  // The page becomes the one on show (each time).
  virtual void OnSetActive();
  // Where Next and Back go: a page's layout number, 0 for the page after
  // (or before) this one, -1 to stay.
  virtual int OnWizardNext();
  virtual int OnWizardBack();
  // Whether Finish may end the wizard.
  virtual bool OnWizardFinish();
  // The page's help; none here.
  virtual void OnHelp();
  // Sets the sheet's buttons (CWizPropertySheet::kBack ...).
  void SetWizardButtons(int buttons);

 protected:
  // The page's set up, the first time it shows: the data exchange into
  // the controls.
  virtual bool OnInitDialog();
  // Binds the page's controls; the base binds none.
  virtual void DoDataExchange(EDataExchange& dx);

  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  friend class CWizPropertySheet;
  unsigned m_templateId;
  bool m_exterior = false;
  bool m_initialised = false;
};

class CWizPropertySheet : public QWizard {
 public:
  // kDisabledFinish shows Finish in place of Next, greyed.
  enum { kBack = 1, kNext = 2, kFinish = 4, kDisabledFinish = 8 };

  // `captionId` the sheet's title (a string number).
  CWizPropertySheet(unsigned captionId, QWidget* parent);
  ~CWizPropertySheet() override;

  // Adds `page` after the others; the sheet owns it.
  void AddPage(EWizardPage* page);
  // Takes `page` out of the walk, going back first when it is on show
  // (the first page cannot go then); the caller then owns it.
  void RemovePage(EWizardPage* page);
  EWizardPage* GetPage(unsigned templateId) const;
  EWizardPage* GetActivePage() const;
  const std::vector<EWizardPage*>& GetPages() const { return m_pages; }

  void SetWizardButtons(int buttons);
  int GetWizardButtons() const { return m_buttons; }
  void SetFinishText(const Chaine& text);

  // What the buttons do (also clicked by the user): false when the page
  // stayed, or Finish was refused.
  bool PressBack();
  bool PressNext();
  bool PressFinish();
  // Whether the sheet ended with Finish.
  bool IsFinished() const { return m_finished; }

  int exec() override;

 protected:
  int nextId() const override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnPageChanged(int id);
  void ApplyButtons();
  // Shows the page of layout `id`, forward (its predecessor kept for Back)
  // or back to a page already walked through.
  bool GoTo(unsigned id);
  int IndexOf(unsigned id) const;

  std::vector<EWizardPage*> m_pages;
  int m_buttons = kBack | kNext;
  int m_target = -1;  // the page nextId gives while moving forward
  bool m_finished = false;
};
