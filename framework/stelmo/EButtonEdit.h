#pragma once
// EButtonEdit: a one-line edit followed by a browse button ("..."), which
// asks the user for a value (a file, a folder) and puts it into the edit.
// The edit takes the focus of the control; `changed` tells every change
// of the text, typed, set or browsed. A required edit shows while it is
// empty that it must be filled.
#include <QWidget>

#include "base/Chaine.h"

class QLineEdit;
class QToolButton;

class EButtonEdit : public QWidget {
  Q_OBJECT

 public:
  explicit EButtonEdit(QWidget* parent = nullptr);

  Chaine GetText() const;
  void SetText(const Chaine& text);
  void SetRequired(bool required);
  bool IsRequired() const { return m_required; }

  QLineEdit* GetEdit() const { return m_edit; }
  QToolButton* GetButton() const { return m_button; }

 signals:
  void changed();

 protected:
  // Asks for a value, starting from `current`; empty when the user gave
  // none (the edit then keeps its text).
  virtual QString Browse(const QString& current) = 0;

 private:
  void ShowRequired();

  QLineEdit* m_edit;
  QToolButton* m_button;
  bool m_required = false;
};
