#pragma once
// CFilterListDlg: the saved filters of one table, listed by name, to
// create, change, rename and delete them. A filter's condition is the text
// CCondition reads ("<field id><operator><value>", ';' and '|'); one that
// does not compile over the table (a field the table does not have) is
// refused and nothing is stored. GFilterListDlg keeps the highlights of a
// list grid in step: a deleted filter's highlight goes, and a filter whose
// fields no longer exist cannot be changed (message 7168).
#include <QDialog>
#include <cstdint>

#include "base/Chaine.h"

class CFilterTableStorage;
class CGridCtrl;
class DRubricTable;
class QListWidget;

class CFilterListDlg : public QDialog {
 public:
  enum { IDD = 4737 };
  CFilterListDlg(const DRubricTable* rubric, CFilterTableStorage* storage, QWidget* parent);

  // Fills the list again, the filter `select` selected when it is there.
  void Fill(int32_t select = 0);
  // The selected filter's id; 0 when none.
  int32_t GetSelectedId() const;
  QListWidget* GetList() const { return m_list; }

  // The steps of the buttons, also run by program. Each answers whether
  // something was stored; a refused condition stores nothing.
  virtual bool ProcessNew(const Chaine& name, const Chaine& condition, int32_t& id);
  virtual bool ProcessEdit(int32_t id, const Chaine& condition);
  virtual bool ProcessRename(int32_t id, const Chaine& name);
  virtual bool ProcessDelete(int32_t id);

 protected:
  // The condition reads over the table.
  bool Accepts(const Chaine& condition) const;

  const DRubricTable* m_rubric;
  CFilterTableStorage* m_storage;

 private:
  void AskNew();
  void AskEdit();
  void AskRename();
  QListWidget* m_list;
};

class GFilterListDlg : public CFilterListDlg {
 public:
  enum { IDS_FIELDS_GONE = 7168 };
  GFilterListDlg(CGridCtrl* grid, const DRubricTable* rubric, CFilterTableStorage* storage, QWidget* parent);

  bool ProcessEdit(int32_t id, const Chaine& condition) override;
  bool ProcessDelete(int32_t id) override;

 private:
  CGridCtrl* m_grid;
};
