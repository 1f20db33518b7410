#pragma once
// CRecalculDonneesDlg: the step window of the data recalculation, the
// sixteen steps of the run with their state, a bar counting the records of
// the current step and a status text.
#include "base/Chaine.h"
#include "ui/controls/CProgressDlg.h"

class EStepCtrl;

class CRecalculDonneesDlg : public CProgressDlg {
 public:
  enum { IDD = 4322, ctlSteps = 25715, ctlIcon = 4214 };
  // The string numbers of the step titles, in the order of the run.
  static constexpr unsigned kStepTitles[16] = {6407, 6408, 6409, 6420, 6419, 6418, 6417, 6416,
                                               6415, 6413, 6412, 6411, 6410, 6382, 6656, 6015};
  static constexpr int kStepCount = 16;

  CRecalculDonneesDlg();

  // Shows the window over `parent` with the first step current.
  bool Create(QWidget* parent) override;

  // The titles of the steps as one text separated by '|'.
  static Chaine StepTitles();
  // Makes step `step` (0 for the first) current; the steps before it done.
  void SetCurrentStep(int step);
  // Marks the current step done and makes the next one current.
  void NextStep();

  EStepCtrl* GetSteps() const { return m_steps; }

 protected:
  void BuildTemplate() override;

 private:
  EStepCtrl* m_steps = nullptr;
};
