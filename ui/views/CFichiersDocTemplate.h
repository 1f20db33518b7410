#pragma once
// CFichiersDocTemplate: the one template of the record and list windows.
// It opens a record window on one record of a table (OpenFiche) and the
// list window of a table by its file name, at most one list per table,
// as sub-windows of the main window's MDI area. The application makes it
// at start-up with its table factory and the list view as default view;
// the document manager saves and closes its windows with the others.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "ui/GDocTemplate.h"

class CFichiersDoc;
class CFichiersMDIChildWnd;
class CFichiersView;
class EEditCombo;
class GDataTable;
class QMdiArea;
class QObject;

using CTableFactory = std::function<std::unique_ptr<GDataTable>(uint32_t id)>;
// Makes the view of a new window (the "view class").
using CViewFactory = std::function<CFichiersView*()>;

class CFichiersDocTemplate : public GDocTemplate {
 public:
  enum { IDR_FICHES = 4590, AFX_IDP_FAILED_TO_CREATE_DOC = 0xF104 };

  CFichiersDocTemplate(int resourceId, QMdiArea* area, CTableFactory tables, CViewFactory defaultView);
  ~CFichiersDocTemplate() override;
  CFichiersDocTemplate(const CFichiersDocTemplate&) = delete;
  CFichiersDocTemplate& operator=(const CFichiersDocTemplate&) = delete;

  // A new document, kept by the template until its last window closes.
  CFichiersDoc* CreateNewDocument();
  // A window on `document` with the view `view` makes; null when there is
  // no MDI area or no view.
  CFichiersMDIChildWnd* CreateFicheFrame(CFichiersDoc* document, const CViewFactory& view);
  // A new window on `document`, shown and filled from the current record
  // of its table; the window's view, or null when none could be made.
  CFichiersView* OpenView(CFichiersDoc* document, const CViewFactory& view);
  // A record window on record `position` of table `id` (view: the default
  // one when null). Null when `id` is no table, when the list of that
  // table is open (it is activated instead) or when no window can be made
  // (said with message 0xF104).
  CFichiersDoc* OpenFiche(uint32_t id, const CViewFactory& view, long position);
  // The list window of the table `ddfName`; an open one is activated.
  CFichiersDoc* OpenDocumentFile(const Chaine& ddfName);
  // The window that serves `combo` as the list of table `ddfName`: an open
  // window of the table (list or record) is linked to the combo and comes
  // to the front, else a new list opens for it. The document, or null when
  // an open list was linked instead or nothing could open.
  CFichiersDoc* OpenListeForCombo(const Chaine& ddfName, EEditCombo* combo);
  // The combo a list is being opened for; null otherwise.
  EEditCombo* GetPendingCombo() const { return m_pPendingCombo; }

  const std::vector<std::unique_ptr<CFichiersDoc>>& GetDocuments() const { return m_documents; }
  std::unique_ptr<GDataTable> NewTable(uint32_t id) const { return m_tables ? m_tables(id) : nullptr; }
  QMdiArea* GetMdiArea() const { return m_area; }
  bool IsDirectOpen() const { return m_bDirectOpen; }

  // Each document asks its record views to save their changes; false at
  // the first refusal.
  bool SaveAllModified() override;
  // Closes every record and list window without asking.
  void CloseAllDocuments(bool endSession) override;
  int GetDocumentCount() const override { return static_cast<int>(m_documents.size()); }

  // Activates `frame` among the MDI children.
  void ActivateFrame(CFichiersMDIChildWnd* frame) const;
  // A document whose last view went is deleted once the event loop runs.
  void OnLastViewGone(CFichiersDoc* document);

 private:
  void ShowCreationFailure() const;

  // Deferred work ends with the template.
  std::unique_ptr<QObject> m_context;
  int m_resourceId;
  QMdiArea* m_area;
  CTableFactory m_tables;
  CViewFactory m_defaultView;
  std::vector<std::unique_ptr<CFichiersDoc>> m_documents;
  bool m_bDirectOpen = true;
  EEditCombo* m_pPendingCombo = nullptr;
};
