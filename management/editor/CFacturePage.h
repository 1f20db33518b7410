#pragma once
// CFacturePage: what every page of a document window is besides its form:
// a view of the window's document that hears the document's updates
// (hints) and the messages it posts. A page is a widget of some form base
// with this part added: CFacturePageOf<ETabFormView> for the header,
// footer, payments and due-date pages, CFacturePageOf<QWidget> for a bare
// page.
#include <QWidget>
#include <utility>

class CFactureDoc;

class CFacturePage {
 public:
  explicit CFacturePage(CFactureDoc* document);
  virtual ~CFacturePage();
  CFacturePage(const CFacturePage&) = delete;
  CFacturePage& operator=(const CFacturePage&) = delete;

  CFactureDoc* GetDocument() const { return m_document; }
  virtual QWidget* GetWidget() = 0;
  // The document changed (`hint`, see CFactureDoc); `sender` the page that
  // caused it, or null.
  virtual void OnUpdate(CFacturePage* sender, long hint);
  // The page's grid commits the cell being edited and writes the row in
  // edition; false when the grid refused it (its message shown), the row
  // kept in edition.
  virtual bool SaveGridEdit() { return true; }
  // Why the grid last refused its row when the refusal showed no message
  // of its own; empty otherwise.
  virtual Chaine GridEditRefusal() const { return Chaine(); }
  // The row in edition is given up: an existing row gets its record back,
  // a new one goes.
  virtual void AbandonGridEdit() {}
  // The page's tab became current (`active`) or another one took its
  // place; `other` the page that was, or becomes, current (null: none).
  virtual void OnActivateView(bool active, CFacturePage* other);
  // A command of the page's menu that the page handles itself; false
  // leaves it to the document.
  virtual bool OnCommandePage(int /*command*/) { return false; }
  // The tab that shows the page (CFactureTabbedView::Page), -1 for none.
  int GetPageKind() const { return m_kind; }
  void SetPageKind(int kind) { m_kind = kind; }
  // The document goes first: the page forgets it, and lets go of what it
  // borrowed from it.
  virtual void DetachDocument() { m_document = nullptr; }

 private:
  CFactureDoc* m_document;
  int m_kind = -1;
};

template <class Form>
class CFacturePageOf : public Form, public CFacturePage {
 public:
  // The form is built with `args` (its parent last).
  template <class... Args>
  explicit CFacturePageOf(CFactureDoc* document, Args&&... args)
      : Form(std::forward<Args>(args)...), CFacturePage(document) {}
  QWidget* GetWidget() override { return this; }
};
