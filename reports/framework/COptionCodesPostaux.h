#pragma once
// COptionCodesPostaux: the selection page of the post-code list: ranges of
// post codes (both ends empty at first) and of city names (up to the last
// city), all looked up within the company's country. The report dialog
// reads the four combos after the apply message.
#include "reports/framework/CPrintDefaultPage.h"
#include "ui/controls/EEditComboScoped.h"

// The city lookup combo of the post-code ranges.
class EEditVille : public EEditComboCP {
 public:
  EEditVille(int id, QWidget* parent) : EEditComboCP(id, parent) {}
};

class COptionCodesPostaux : public CPrintDefaultPage {
 public:
  enum { IDD = 4289, IDC_CODE_FROM = 25678, IDC_CODE_TO = 25679, IDC_CITY_FROM = 25680, IDC_CITY_TO = 25681 };
  explicit COptionCodesPostaux(QWidget* parent = nullptr);
  void OnInitDialog() override;

  EEditComboCountry* GetCodeFrom() const { return m_codeFrom; }
  EEditComboCountry* GetCodeTo() const { return m_codeTo; }
  EEditComboCountry* GetCityFrom() const { return m_cityFrom; }
  EEditComboCountry* GetCityTo() const { return m_cityTo; }

 private:
  EEditComboCountry* m_codeFrom = nullptr;
  EEditComboCountry* m_codeTo = nullptr;
  EEditComboCountry* m_cityFrom = nullptr;
  EEditComboCountry* m_cityTo = nullptr;
  int16_t m_country = 0;
};
