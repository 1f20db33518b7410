#include "editor/CTemplateDoc.h"

#include "editor/CPlemoraApp.h"

CTemplateDoc::CTemplateDoc() = default;
CTemplateDoc::~CTemplateDoc() = default;

bool CTemplateDoc::OnOpenDocument(const Chaine& path) {
  CDeviceModele modele;
  if (!modele.Open(path, false)) return false;
  m_modele = modele;
  if (CPlemoraApp* app = CPlemoraApp::Get()) app->SetFamily(m_modele.GetFamilly());
  return true;
}

void CTemplateDoc::OnCloseDocument() {
  m_modele = CDeviceModele();
  m_path.Empty();
}

void CTemplateDoc::SetPathName(const Chaine& path, bool addToRecent) {
  m_path = path;
  if (CPlemoraApp* app = CPlemoraApp::Get(); app && addToRecent) app->AddToRecentFileList(path);
}
