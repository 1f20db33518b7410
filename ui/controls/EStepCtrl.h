#pragma once
// EStepCtrl: the list of the steps of a long run, each with its state:
// done (a tick), current (an arrow) or waiting (no mark). The owner gives
// the titles in one text separated by '|' and moves the run on with
// SetCurrent (by title) or Step (to the next step).
#include <QIcon>
#include <QListWidget>

#include "base/Chaine.h"

class EStepCtrl : public QListWidget {
 public:
  explicit EStepCtrl(QWidget* parent = nullptr);

  enum State { stateWaiting, stateCurrent, stateDone };

  // Clears the list; with `firstCurrent` the first step given later is
  // made current as soon as the steps are set.
  void Init(bool firstCurrent);
  // Replaces the steps by the titles of `steps`, separated by '|' (empty
  // titles are kept, so that the numbering follows the text). With
  // `allDone` every step starts done.
  void SetSteps(const Chaine& steps, bool allDone);
  // Makes the step titled `title` current, the steps above it done and
  // those below waiting; false (nothing changed) when no step has it.
  bool SetCurrent(const Chaine& title);
  // Marks the current step done and makes the next one current; after the
  // last step, every step is done.
  void Step();

  int GetCurrent() const { return m_current; }  // -1 before the first, count() after the last
  State GetState(int step) const;

 private:
  void ShowStates();

  bool m_firstCurrent = false;
  int m_current = -1;
  QIcon m_done, m_arrow, m_waiting;
};
