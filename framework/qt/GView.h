#pragma once
// GView: a window that shows a document in the main frame's document
// area. The frame tells it when it becomes the active one or stops being
// it, and lets the active view give its own commands their state.
#include <QWidget>

class GView : public QWidget {
 public:
  using QWidget::QWidget;

  // `activate`: the view became the active one; else it stopped being it.
  virtual void OnActivateView(bool activate) { (void)activate; }
  // The state of the view's own commands; `fromTaskPanel` when the request
  // comes from the frame's task panel.
  virtual void OnUpdateCommands(bool fromTaskPanel) { (void)fromTaskPanel; }
};
