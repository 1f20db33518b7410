#pragma once
// GSpinButton: the up and down arrows beside a number edit (its buddy).
// A step is told first (onStep, with +1 or -1), then the buddy's number
// moves by it within the range; a text that is no number counts as the
// range's lower end. The buddy's text changes as the program's, not as
// typed: whoever listens to onStep reads it afterwards. Up and Down typed
// in the buddy step it as the arrows do, and never move the focus.
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

class GSpinButton : public QWidget {
 public:
  // The control numbered `id` (object name "ctl<id>").
  GSpinButton(int id, QLineEdit* buddy, int minimum, int maximum, QWidget* parent);

  void SetRange(int minimum, int maximum);
  int GetMinimum() const { return m_minimum; }
  int GetMaximum() const { return m_maximum; }
  // One step up (+1) or down (-1), as a click on an arrow.
  void Step(int delta);
  std::function<void(int delta)> onStep;
  // Told after the buddy's text moved (not at a limit the step could not
  // pass).
  std::function<void()> onMoved;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* m_buddy;
  int m_minimum;
  int m_maximum;
};
