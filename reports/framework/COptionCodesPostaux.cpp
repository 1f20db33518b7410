#include "reports/framework/COptionCodesPostaux.h"

#include <QFormLayout>
#include <QLabel>
#include <cstring>

#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionClient.h"

namespace {

template <class Combo>
Combo* NewCombo(int id, QWidget* parent) {
  auto* combo = new Combo(id, parent);
  combo->setObjectName(QStringLiteral("ctl%1").arg(id));
  return combo;
}

}  // namespace

COptionCodesPostaux::COptionCodesPostaux(QWidget* parent)
    : CPrintDefaultPage(IDD, ToQString(Chaine("Codes postaux")), 0, parent) {
  auto* form = new QFormLayout;
  m_codeFrom = NewCombo<EEditCP>(IDC_CODE_FROM, this);
  m_codeTo = NewCombo<EEditCP>(IDC_CODE_TO, this);
  m_cityFrom = NewCombo<EEditVille>(IDC_CITY_FROM, this);
  m_cityTo = NewCombo<EEditVille>(IDC_CITY_TO, this);
  form->addRow(new QLabel(ToQString(Chaine("&Codes ")), this));
  form->addRow(ToQString(Chaine("Du :")), m_codeFrom);
  form->addRow(ToQString(Chaine("Au :")), m_codeTo);
  form->addRow(new QLabel(ToQString(Chaine("&Villes ")), this));
  form->addRow(ToQString(Chaine("De : ")), m_cityFrom);
  form->addRow(ToQString(Chaine("A :")), m_cityTo);
  GetLayout()->insertLayout(0, form);
}

void COptionCodesPostaux::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  if (const uint8_t* company = EAppServices::CurrentSocieteRecord())
    std::memcpy(&m_country, company + dict::Societe::PaysSociete.offset, sizeof m_country);
  // The post codes start empty at both ends, the cities run up to the last
  // city of the company's country.
  InitComboCP(m_codeFrom);
  InitComboCP(m_codeTo);
  InitComboCPBySecondKey(m_cityFrom);
  if (EDataTable* table = m_cityFrom->GetData()) table->InitBuffer();
  m_cityFrom->UpdateFromRecord();
  InitComboCPBySecondKeyAtLast(m_cityTo);
  for (EEditComboCountry* combo : {m_codeFrom, m_codeTo, m_cityFrom, m_cityTo}) combo->m_country = &m_country;
}
