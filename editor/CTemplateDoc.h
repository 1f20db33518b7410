#pragma once
// CTemplateDoc: the editor's single document, the ticket template being
// edited: its file (a CDeviceModele of the device library) and its path.
// The document template (CPMDocTemplate) makes it once and loads every
// later template into it.
#include "base/Chaine.h"
#include "device/CDeviceModele.h"

class CTemplateDoc {
 public:
  CTemplateDoc();
  virtual ~CTemplateDoc();
  CTemplateDoc(const CTemplateDoc&) = delete;
  CTemplateDoc& operator=(const CTemplateDoc&) = delete;

  // Loads the template file `path`: true when it opens as a template;
  // the plan of its family is then the application's. On failure the
  // document keeps the template it held.
  virtual bool OnOpenDocument(const Chaine& path);
  // The document closes: it forgets its template.
  virtual void OnCloseDocument();

  const Chaine& GetPathName() const { return m_path; }
  // The document's path, and the recent templates' first entry when
  // `addToRecent`.
  void SetPathName(const Chaine& path, bool addToRecent);
  // The name the document is known by: its template's family, " : " and
  // name; empty without a template.
  Chaine GetTitle() const { return m_modele.GetDisplayName(); }

  const CDeviceModele& GetModele() const { return m_modele; }

 private:
  CDeviceModele m_modele;
  Chaine m_path;
};
