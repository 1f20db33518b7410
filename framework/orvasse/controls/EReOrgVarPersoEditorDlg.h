#pragma once
// EReOrgVarPersoEditorDlg: the editor of the custom fields of a dossier's
// dictionary, before its restructuring: for each table offered, its custom
// fields (label, kind, width, bounds), a new field added by its label,
// kind and length (a text) or its minimum and maximum (a number, both or
// neither), a field removed. The changes go into the dictionary given (the
// new one of the restructuring) as they are made; the caller drops it when
// the dialog is cancelled. User-interface thread.
#include <QDialog>
#include <cstdint>
#include <vector>

#include "base/Chaine.h"

class DDicoHandler;
class DRubricTable;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTreeWidget;

class EReOrgVarPersoEditorDlg : public QDialog {
 public:
  // `tables`: the dictionary ids of the tables whose custom fields may
  // change; `current` is shown first when it is one of them.
  EReOrgVarPersoEditorDlg(DDicoHandler* dictionary, const std::vector<uint32_t>& tables, uint32_t current,
                          QWidget* parent = nullptr);

  // Whether a field was added or removed.
  bool IsChanged() const { return m_changed; }
  // The changes, one line each; empty when none.
  const Chaine& GetLogDescrition() const { return m_log; }

 private:
  DRubricTable* CurrentTable() const;
  void ShowTable();
  void OnAdd();
  void OnRemove();
  void Log(const DRubricTable& table, const Chaine& text);

  DDicoHandler* m_dictionary;
  bool m_changed = false;
  Chaine m_log;
  QComboBox* m_tables;
  QTreeWidget* m_fields;
  QLineEdit* m_label;
  QComboBox* m_type;
  QSpinBox* m_length;
  QLineEdit* m_min;
  QLineEdit* m_max;
  QLabel* m_error;
};
