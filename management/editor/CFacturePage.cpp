#include "management/editor/CFacturePage.h"

#include "management/editor/CFactureDoc.h"

CFacturePage::CFacturePage(CFactureDoc* document) : m_document(document) {
  if (m_document) m_document->AddView(this);
}

CFacturePage::~CFacturePage() {
  if (m_document) m_document->RemoveView(this);
}

void CFacturePage::OnUpdate(CFacturePage*, long) {}

void CFacturePage::OnActivateView(bool, CFacturePage*) {}
