#include "ui/views/EFormView.h"

#include "framework/orvasse/controls/EWindowMessage.h"
#include "ui/views/EMDIChildWnd.h"

EFormView::EFormView(unsigned templateId, QWidget* parent) : ERichEditFormView(templateId, parent) {}

void EFormView::OnInitialUpdate() {
  if (!m_firstUpdate) return;
  m_firstUpdate = false;
  if (QWidget* frame = parentWidget()) {
    if (auto* window = qobject_cast<QMdiSubWindow*>(frame))
      FitToDocumentArea(window);
    else
      frame->adjustSize();
    SendWindowMessage(frame, EMDIChildWnd::WM_KEEP_MIN_SIZE, 0, 0);
  }
}
