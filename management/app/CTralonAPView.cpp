#include "management/app/CTralonAPView.h"

#include <QAction>
#include <QToolBar>

#include "framework/qt/QtText.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "ui/GStatusBar.h"

CTralonAPView::CTralonAPView(CTralonApp& app, const Chaine& documentName, QWidget* parent)
    : CApView(parent), m_app(app), m_documentName(documentName) {
  setObjectName(u"preview"_qs);
  setWindowTitle(ToQString(documentName));
  m_commands[ID_FILE_PRINT] = GetPrintAction();
  for (int id : {ID_PREVIEW_CHECKED, ID_TRANSFERT_COMPTA}) {
    // "prompt\ntip": the status-bar prompt, then the button's text.
    const QStringList texts = QTexte(id).split(u'\n');
    auto* action = new QAction(texts.value(1, texts.value(0)), this);
    action->setStatusTip(texts.value(0));
    action->setObjectName(QString(u"ctl%1"_qs).arg(id));
    action->setData(id);
    action->setCheckable(id == ID_PREVIEW_CHECKED);
    if (id == ID_TRANSFERT_COMPTA)
      connect(action, &QAction::triggered, this, [this] {
        // The transfer previewed, once: the command is spent.
        m_app.RunPendingTransfer();
        m_transferReady = false;
        OnUpdateCommands(false);
      });
    GetToolBar()->addAction(action);
    m_commands[id] = action;
  }
  OnUpdateCommands(false);
}

CTralonAPView::CTralonAPView(CTralonApp& app, CompositeDoc& document, QWidget* parent)
    : CTralonAPView(app, document.GetTitle(), parent) {
  SetDocument(&document);
}

CTralonAPView::~CTralonAPView() {
  if (m_active) OnActivateView(false);
  // A transfer only previewed cannot be run later.
  if (m_transferReady) m_app.SetPendingTransfer(nullptr);
}

QAction* CTralonAPView::FindCommand(int id) const {
  const auto found = m_commands.find(id);
  return found == m_commands.end() ? nullptr : found->second;
}

void CTralonAPView::OnActivateView(bool activate) {
  m_active = activate;
  CMainFrame* frame = m_app.GetMainFrame();
  if (!frame) return;
  frame->GetStatusBar()->ShowPreviewPanes(activate);
}

void CTralonAPView::OnUpdateCommands(bool fromTaskPanel) {
  if (m_commands.empty()) return;  // still being built
  FindCommand(ID_FILE_PRINT)->setEnabled(GetPageCount() > 0 && !fromTaskPanel);
  FindCommand(ID_PREVIEW_CHECKED)->setChecked(true);
  if (!m_transferReady && !m_app.IsFrontOffice()) {
    Chaine transferPreview;
    transferPreview.LoadString(IDS_TRANSFER_PREVIEW);
    m_transferReady = m_documentName == transferPreview && m_app.GetPendingTransfer();
  }
  FindCommand(ID_TRANSFERT_COMPTA)->setEnabled(m_transferReady && m_app.GetPendingTransfer());
}
