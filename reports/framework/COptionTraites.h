#pragma once
// COptionTraites: the "Pièces" page of the bills of exchange and of the
// invoice statements: document numbers and due dates. It binds nothing
// before it is first shown, so a page never opened leaves the provider as
// the report dialog set it and writes nothing; once shown, the due dates
// are kept under the report key followed by " Echéances".
#include "reports/framework/CPrintDefaultPage.h"

class CDateEdit;
class EComboDefaultDate;
class EEditNoPiece;
class SPrintTraites;

class COptionTraites : public CPrintDefaultPage {
 public:
  enum { IDD = 4270, IDC_FROM = 25523, IDC_TO = 25524, IDC_PERIOD = 25379, IDC_START = 25265, IDC_END = 25267 };
  enum { kStringKeySuffix = 4657 };
  explicit COptionTraites(QWidget* parent = nullptr);

  // The provider and the report key (the dialog's caption).
  void SetProvider(SPrintTraites* provider, const Chaine& key);
  void OnInitDialog() override;
  void OnSetActive() override;
  int OnApplyPrintOptions() override;

  const Chaine& GetPageKey() const { return m_key; }
  bool IsBindPending() const { return m_pending; }
  EComboDefaultDate* GetPeriodCombo() const { return m_period; }
  CDateEdit* GetStartEdit() const { return m_startEdit; }
  CDateEdit* GetEndEdit() const { return m_endEdit; }
  EEditNoPiece* GetFromEdit() const { return m_from; }
  EEditNoPiece* GetToEdit() const { return m_to; }

 private:
  void Bind();

  SPrintTraites* m_provider = nullptr;
  Chaine m_key;
  EComboDefaultDate* m_period = nullptr;
  CDateEdit* m_startEdit = nullptr;
  CDateEdit* m_endEdit = nullptr;
  EEditNoPiece* m_from = nullptr;
  EEditNoPiece* m_to = nullptr;
  bool m_pending = true;
};
