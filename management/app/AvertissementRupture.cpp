#include "management/app/AvertissementRupture.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QMessageBox>

#include "business/documents/CPiece.h"
#include "framework/qt/QtText.h"
#include "management/app/CTralonApp.h"
#include "management/variants/CStockDispoParDepotDlg.h"

namespace {
enum : unsigned { kCaseBonsTransfert = 28149 };
}

int AvertirRuptureStock(CTralonApp& app, QWidget* parent, const Chaine& question, const Chaine& detail, bool& coche) {
  const int boutons = EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo;
  if (EMessageRecorder::Active() || app.GetRunMode() != 0)
    return EAppServices::ShowTaskMessage(parent, question, boutons, detail, EAppServices::kTaskIconWarning,
                                         EAppServices::kTaskButtonNo);
  if (!parent) parent = app.GetMainWnd();
  QMessageBox box(QMessageBox::Warning, ToQString(app.GetAppTitle()), ToQString(question),
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::No);
  box.setInformativeText(ToQString(detail));
  Chaine texte;
  texte.LoadString(kCaseBonsTransfert);
  auto* caseBT = new QCheckBox(ToQString(texte));
  caseBT->setObjectName(QStringLiteral("ctl%1").arg(kCaseBonsTransfert));
  caseBT->setChecked(coche);
  box.setCheckBox(caseBT);
  const int reponse = box.exec() == QMessageBox::Yes ? EAppServices::kIdYes : EAppServices::kIdNo;
  coche = caseBT->isChecked();
  return reponse;
}

void InstallerDialoguesRupture(CTralonApp& app) {
  CPiece::DialoguesRupture dialogues;
  dialogues.avertir = [&app](QWidget* parent, const Chaine& question, const Chaine& detail, bool& coche) {
    return AvertirRuptureStock(app, parent, question, detail, coche);
  };
  dialogues.stockParDepot = [](QWidget* parent, const CPiece::TransfertsRupture& t) {
    CStockDispoParDepotDlg dialogue(t.articles, t.depots, t.quantites, parent);
    return dialogue.exec() == QDialog::Accepted;
  };
  CPiece::SetDialoguesRupture(std::move(dialogues));
}
