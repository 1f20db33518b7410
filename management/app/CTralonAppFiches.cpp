// The record windows of the back office.
#include "data/GDataTable.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTQDocManager.h"
#include "management/app/CTralonApp.h"
#include "ui/views/CFichiersDocTemplate.h"

CFichiersDocTemplate* CTralonApp::GetFichiersTemplate() {
  if (!m_fichiersTemplate && m_mainFrame) {
    // The list view is each table's default view once lists exist; until
    // then a window opens with the view its caller names.
    m_fichiersTemplate = new CFichiersDocTemplate(CFichiersDocTemplate::IDR_FICHES, m_mainFrame->GetMdiArea(),
                                                  [this](uint32_t id) { return AllocEData(id); }, CViewFactory());
    m_docManager->AddDocTemplate(m_fichiersTemplate);
  }
  return m_fichiersTemplate;
}
