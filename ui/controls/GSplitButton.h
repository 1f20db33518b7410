#pragma once
// GSplitButton: a dialog button in two parts. A click on its main part
// runs the button's own command (clicked()); its drop-down part, the arrow
// at its right end (or Alt+Down while it has the focus), shows its menu.
// It is drawn and sized as the dialog's push buttons beside it.
#include <QToolButton>

class QMenu;

class GSplitButton : public QToolButton {
 public:
  GSplitButton(const QString& caption, QWidget* parent);

  // Where a click shows the menu, in the button's coordinates.
  QRect ArrowRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
