#pragma once
// CFichiersMDIChildWnd: the frame of every record and list window. Its
// title (and so its tab text) is the full title of its record view, else
// its document's title. Closing it asks the document (CanCloseFrame).
#include "ui/views/EMDIChildWnd.h"

class CFichiersDoc;

class CFichiersMDIChildWnd : public EMDIChildWnd {
 public:
  CFichiersMDIChildWnd(CFichiersDoc* document, QWidget* parent = nullptr);

  CFichiersDoc* GetDocument() const { return m_document; }
  // The title from the active view (a record view's full title, else the
  // document's title).
  void OnUpdateFrameTitle();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CFichiersDoc* m_document;
};
