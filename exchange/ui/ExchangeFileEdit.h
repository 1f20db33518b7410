#pragma once
// The target file box of the exchange wizards: what the file chooser gave
// was already asked about replacing an existing file; any other existing
// file is asked about once Finish is pressed (ChooseTarget).
// User-interface thread.
#include <QString>

#include "base/Chaine.h"
#include "framework/stelmo/EFileNameEdit.h"

class ExchangeFileEdit : public EFileNameEdit {
 public:
  using EFileNameEdit::EFileNameEdit;
  const QString& GetChosen() const { return m_chosen; }

  // The file the box names, made absolute, into `path`: false when it
  // names no file of an existing folder, or names an existing file the
  // user would not have replaced ("Le fichier %s existe déjà...", over
  // `parent`).
  bool ChooseTarget(QWidget* parent, Chaine& path) const;

 protected:
  QString Browse(const QString& current) override {
    m_chosen = EFileNameEdit::Browse(current);
    return m_chosen;
  }

 private:
  QString m_chosen;
};
