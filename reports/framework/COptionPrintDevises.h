#pragma once
// COptionPrintDevises: the currencies page of the report dialogs: print in
// the company's currency, or a range of currencies by name. Its choice switches the
// currency segment of the first page's sort prefix; it is kept as
// "DeviseLocale" under the report key. The page keeps no other saved
// values.
#include "reports/framework/CPrintDefaultPage.h"

class COptionPrintDevises : public CPrintDefaultPage {
 public:
  enum { IDD = 4397, IDC_LOCAL = 26002, IDC_FROM = 26184, IDC_TO = 26186 };
  // `localDefault`: the choice when nothing is saved (0 in the document
  // print dialog, 1 elsewhere).
  explicit COptionPrintDevises(bool localDefault = true, QWidget* parent = nullptr);

  void OnInitDialog() override;
  int OnApplyPrintOptions() override;
  void OnLocalCurrency();

  bool IsLocalCurrency() const { return m_local; }
  // The range as applied: labels (codes stay empty).
  const Chaine& GetFirstLabel() const { return m_firstLabel; }
  const Chaine& GetLastLabel() const { return m_lastLabel; }
  // The lowest and the highest code of the currencies the range shows,
  // as of the last apply (the range runs in the order of the names); both
  // empty when it shows every currency.
  const Chaine& GetFirstCode() const { return m_firstCode; }
  const Chaine& GetLastCode() const { return m_lastCode; }
  QCheckBox* GetLocalBox() const { return m_localBox; }
  // A report's currency choice: the page's when it was shown (its box and
  // its range of names), else the "DeviseLocale" saved under the report
  // key `key` (on when nothing is saved; `local` left as it is without a
  // key) and no range.
  static void ReadChoice(const COptionPrintDevises* page, const Chaine& key, uint8_t& local, Chaine& from,
                         Chaine& to);

 private:
  void NotifySortCombo();

  bool m_local = false;
  bool m_localDefault;
  Chaine m_firstLabel;
  Chaine m_lastLabel;
  Chaine m_firstCode;
  Chaine m_lastCode;
  QCheckBox* m_localBox = nullptr;
  QComboBox* m_from = nullptr;
  QComboBox* m_to = nullptr;
};
