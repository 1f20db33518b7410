#pragma once
// The general page of the furniture eco-participation declaration and of
// its exports: the period, the sort (keys 2 and 3 of the declaration's
// table only) and, shown by the export dialogs, the export file settings.
#include "reports/framework/COptionPeriode.h"

class EFileNameEdit;
class QGroupBox;

class COptionDeclarationEcoMobilier : public COptionPeriode {
 public:
  enum { IDD = 28235, IDC_EXPORT_GROUP = 28402, IDC_FILE = 28396, IDC_SHOW_RESULT = 28401, IDC_BY_ARTICLE = 28403 };

  explicit COptionDeclarationEcoMobilier(QWidget* parent = nullptr);
  void InitSortKeys() override;

  QGroupBox* GetExportGroup() const { return m_export; }
  EFileNameEdit* GetFileNameEdit() const { return m_file; }
  QCheckBox* GetShowResultBox() const { return m_showResult; }
  QCheckBox* GetByArticleBox() const { return m_byArticle; }

 private:
  QGroupBox* m_export = nullptr;
  EFileNameEdit* m_file = nullptr;
  QCheckBox* m_showResult = nullptr;
  QCheckBox* m_byArticle = nullptr;
};
