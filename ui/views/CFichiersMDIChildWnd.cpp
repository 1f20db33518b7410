#include "ui/views/CFichiersMDIChildWnd.h"

#include <QCloseEvent>

#include "framework/qt/QtText.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersView.h"

CFichiersMDIChildWnd::CFichiersMDIChildWnd(CFichiersDoc* document, QWidget* parent)
    : EMDIChildWnd(parent), m_document(document) {
  setAttribute(Qt::WA_DeleteOnClose);
}

void CFichiersMDIChildWnd::OnUpdateFrameTitle() {
  auto* view = dynamic_cast<CFichiersView*>(widget());
  if (!view) return;  // another kind of view keeps the frame's own title
  const Chaine& title = view->GetTitle();
  setWindowTitle(ToQString(title.IsEmpty() && m_document ? m_document->GetTitle() : title));
}

void CFichiersMDIChildWnd::closeEvent(QCloseEvent* event) {
  if (m_document && !m_document->CanCloseFrame(this)) {
    event->ignore();
    return;
  }
  if (auto* view = dynamic_cast<CFichiersView*>(widget())) view->OnDestroy();
  EMDIChildWnd::closeEvent(event);
}
