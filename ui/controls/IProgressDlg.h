#pragma once
// IProgressDlg: how a long operation reports its progress and learns that
// the user asked to stop. Positions are 32-bit; the dialog scales them to
// what its bar shows.
#include <cstdint>

class IProgressDlg {
 public:
  virtual ~IProgressDlg() = default;
  // The Cancel request since the last call (read and cleared).
  virtual bool IsCancelled() = 0;
  virtual bool CheckCancel() { return IsCancelled(); }
  virtual void SetRange(int32_t lower, int32_t upper) = 0;
  virtual void SetStep(int32_t step) = 0;
  virtual void SetPos(int32_t position) = 0;
  virtual void OffsetPos(int32_t delta) = 0;
  virtual void StepIt() = 0;
  // Shows the bar for `count` steps from 0, or hides it.
  virtual void ShowProgress(bool show, int32_t count) = 0;
};
