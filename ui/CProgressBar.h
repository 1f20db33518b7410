#pragma once
// CProgressBar: a progress bar in the status bar of the main window, with
// a caption before it, shown while it lives (the opening of a dossier's
// tables). Without a main window it shows nothing but still counts.
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>

#include "base/Chaine.h"


class CProgressBar {
 public:
  // The bar takes `percent` of the status bar after the caption; its range
  // is 0 to `upper`, its step 1.
  CProgressBar(const Chaine& caption, int percent, int upper);
  ~CProgressBar();
  CProgressBar(const CProgressBar&) = delete;
  CProgressBar& operator=(const CProgressBar&) = delete;

  // Each returns the previous position.
  int SetPos(int pos);
  int OffsetPos(int offset);
  int SetStep(int step);
  int StepIt();

  int GetPos() const { return m_pos; }
  int GetUpper() const { return m_upper; }
  bool IsShown() const { return m_bar != nullptr; }

 private:
  int Show(int previous);

  QPointer<QStatusBar> m_status;
  QPointer<QProgressBar> m_bar;
  int m_upper;
  int m_step = 1;
  int m_pos = 0;
};
