#pragma once
// CFichiersDoc: the document of a record or list window: one table of the
// dossier, named by its file (DDF) name, made by the application's table
// factory and owned here. A list document serves one table at most once;
// a record document (opened on one record) is never reused.
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "data/GDataTable.h"

class CFichiersDocTemplate;
class CFichiersMDIChildWnd;
class CFichiersView;
class DRubricTable;

class CFichiersDoc {
 public:
  explicit CFichiersDoc(CFichiersDocTemplate& docTemplate);
  virtual ~CFichiersDoc();
  CFichiersDoc(const CFichiersDoc&) = delete;
  CFichiersDoc& operator=(const CFichiersDoc&) = delete;

  // The table rubric of file name `ddfName` in the open dossier's
  // dictionary; null when none.
  static const DRubricTable* FindRubric(const Chaine& ddfName);
  // The table of the rubric named `ddfName` replaces the document's; false
  // when no table of that name exists.
  virtual bool OpenTable(const Chaine& ddfName);
  virtual GDataTable* OpenTableById(uint32_t id);
  // Opens the table `ddfName`, unless a list of that table is open: that
  // list's window is activated and the answer is false.
  bool OnOpenDocument(const Chaine& ddfName);
  // The title: the header of the table's rubric, else `name`.
  void SetPathName(const Chaine& name);
  const Chaine& GetTitle() const { return m_title; }
  GDataTable* GetTable() const { return m_pTable.get(); }
  CFichiersDocTemplate& GetTemplate() const { return m_template; }

  // Asks each record view to save its changes; false when one refuses.
  bool SaveModified();
  // Whether `frame` may close: a closing record view with changes asks
  // whether to save them; its record stops counting as shown here.
  bool CanCloseFrame(CFichiersMDIChildWnd* frame);
  // Tells the other views that record `hint` changed.
  void UpdateAllViews(CFichiersView* sender, long hint);

  // The first view of class `View` or derived from it; null when none.
  template <class View>
  View* FindView() const {
    for (CFichiersView* view : m_views)
      if (auto* found = dynamic_cast<View*>(view)) return found;
    return nullptr;
  }
  // A document is only ever made by the template: the new-document path
  // refuses.
  bool OnNewDocument() { return false; }

  void AddView(CFichiersView* view);
  void RemoveView(CFichiersView* view);
  const std::vector<CFichiersView*>& GetViews() const { return m_views; }
  bool HasSynchronisedView() const;

  void SetFiche(bool fiche) { m_bFiche = fiche; }
  bool IsFiche() const { return m_bFiche; }
  void SetForCombo(bool forCombo) { m_bForCombo = forCombo; }
  bool IsForCombo() const { return m_bForCombo; }

  // Set by a list just before it opens a record view on this document: 1
  // its current record, 0 a new one.
  int m_nOpenMode = 0;
  // The next record view starts on a copy of the current record.
  bool m_bDuplicate = false;

 private:
  CFichiersDocTemplate& m_template;
  std::unique_ptr<GDataTable> m_pTable;
  std::vector<CFichiersView*> m_views;
  Chaine m_title;
  bool m_bFiche = false;
  bool m_bForCombo = false;
};
