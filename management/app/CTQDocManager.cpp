#include "management/app/CTQDocManager.h"

CTQDocManager::~CTQDocManager() {
  for (GDocTemplate* docTemplate : m_setAside)
    if (docTemplate->IsAutoDelete()) delete docTemplate;
  m_setAside.clear();
  for (GDocTemplate* docTemplate : m_templates)
    if (docTemplate->IsAutoDelete()) delete docTemplate;
}

void CTQDocManager::SetSaveModified(GDocTemplate::SaveModifiedFn ask) {
  m_saveModified = std::move(ask);
  for (const auto* list : {&m_templates, &m_setAside})
    for (GDocTemplate* docTemplate : *list) docTemplate->SetSaveModified(m_saveModified);
}

void CTQDocManager::AddDocTemplate(GDocTemplate* docTemplate) {
  if (!docTemplate) return;
  docTemplate->SetSaveModified(m_saveModified);
  if (docTemplate->GetKind() == GDocTemplate::kDossier || docTemplate->GetKind() == GDocTemplate::kPrint)
    m_templates.push_back(docTemplate);
  else
    m_setAside.push_back(docTemplate);
}

GDocTemplate* CTQDocManager::MatchFile(const Chaine& path) const {
  for (GDocTemplate* docTemplate : m_templates)
    if (docTemplate->MatchesFile(path)) return docTemplate;
  return nullptr;
}

bool CTQDocManager::SaveAllModified() {
  for (const auto* list : {&m_templates, &m_setAside})
    for (GDocTemplate* docTemplate : *list)
      if (!docTemplate->SaveAllModified()) return false;
  return true;
}

void CTQDocManager::CloseAllDocuments(bool endSession) {
  for (const auto* list : {&m_templates, &m_setAside})
    for (GDocTemplate* docTemplate : *list) docTemplate->CloseAllDocuments(endSession);
}

int CTQDocManager::GetDocumentCount() const {
  int count = 0;
  for (const auto* list : {&m_templates, &m_setAside})
    for (const GDocTemplate* docTemplate : *list) count += docTemplate->GetDocumentCount();
  return count;
}
