#pragma once
// A progress sink whose user asks to stop at the n-th poll (never for 0).
#include "ui/controls/IProgressDlg.h"

class FakeProgress : public IProgressDlg {
 public:
  explicit FakeProgress(int annulerAu = 0) : m_annulerAu(annulerAu) {}
  bool IsCancelled() override { return ++m_polls == m_annulerAu; }
  void SetRange(int32_t, int32_t) override {}
  void SetStep(int32_t) override {}
  void SetPos(int32_t) override {}
  void OffsetPos(int32_t) override {}
  void StepIt() override {}
  void ShowProgress(bool, int32_t) override {}
  int Polls() const { return m_polls; }

 private:
  int m_annulerAu;
  int m_polls = 0;
};
