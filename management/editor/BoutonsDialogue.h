#pragma once
// The OK (1) and "Annuler" (2) buttons of the editor's small dialogs,
// ending the dialog through accept and reject.
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "base/Chaine.h"
#include "framework/qt/QtText.h"

inline QDialogButtonBox* BoutonsOkAnnuler(QDialog* dialogue) {
  auto* boutons = new QDialogButtonBox(dialogue);
  boutons->addButton(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
  boutons->addButton(ToQString(Chaine("Annuler")), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("ctl2"));
  QObject::connect(boutons, &QDialogButtonBox::accepted, dialogue, &QDialog::accept);
  QObject::connect(boutons, &QDialogButtonBox::rejected, dialogue, &QDialog::reject);
  return boutons;
}
