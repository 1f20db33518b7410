#include "management/app/AvertissementRupture.h"

#include <QMainWindow>
#include <QMessageBox>

#include "business/documents/CPiece.h"
#include "management/app/CTralonApp.h"
#include "management/variants/CStockDispoParDepotDlg.h"
#include "ui/controls/EMessageBoxBT.h"

int AvertirRuptureStock(CTralonApp& app, QWidget* parent, const Chaine& question, const Chaine& detail, bool& coche) {
  const int boutons = EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo;
  if (EMessageRecorder::Active() || app.GetRunMode() != 0)
    return EAppServices::ShowTaskMessage(parent, question, boutons, detail, EAppServices::kTaskIconWarning,
                                         EAppServices::kTaskButtonNo);
  if (!parent) parent = app.GetMainWnd();
  // The stock check reads and keeps the state of the check box.
  EMessageBoxBT box(parent, coche);
  box.SetCaption(app.GetAppTitle());
  box.SetText(question);
  box.SetDetail(detail);
  box.SetType(EMessageBoxBT::mbYesNo | EMessageBoxBT::mbIconExclamation | EMessageBoxBT::mbDefButton2);
  const int reponse = box.exec() == QMessageBox::Yes ? EAppServices::kIdYes : EAppServices::kIdNo;
  coche = box.GetState();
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
