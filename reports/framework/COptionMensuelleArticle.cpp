#include "reports/framework/COptionMensuelleArticle.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/ArtMaster.h"
#include "dict/Fourn.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "ui/controls/COptionsCumulListBox.h"

namespace {

const int kChoiceIds[4] = {COptionMensuellleArticle::IDC_CUSTOM, COptionMensuellleArticle::IDC_QUANTITY,
                           COptionMensuellleArticle::IDC_TURNOVER, COptionMensuellleArticle::IDC_MARGIN};
const char* const kChoiceTexts[4] = {"&Personnalisé", "&Quantité", "&Chiffre d'affaires", "Ma&rge"};

}  // namespace

COptionMensuellleArticle::COptionMensuellleArticle(QWidget* parent)
    : COptionPeriodeMensuelle(IDD, ToQString(Chaine("Général")), parent, hasDynamicSort | hasAscending | hasModel) {
  auto* form = new QFormLayout;
  for (int i = 0; i < 4; ++i) {
    m_choices[i] = new QRadioButton(ToQString(Chaine(kChoiceTexts[i])), this);
    m_choices[i]->setObjectName(QStringLiteral("ctl%1").arg(kChoiceIds[i]));
    form->addRow(m_choices[i]);
    const int id = kChoiceIds[i];
    connect(m_choices[i], &QRadioButton::clicked, this, [this, id] { OnRanking(id); });
  }
  m_group = new QCheckBox(ToQString(Chaine("Regrouper par :")), this);
  m_group->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUP));
  form->addRow(m_group);
  m_levels = new COptionsCumulListBox(IDC_LEVELS, this);
  m_up = new QPushButton(this);
  m_up->setObjectName(QStringLiteral("ctl%1").arg(IDC_UP));
  m_down = new QPushButton(this);
  m_down->setObjectName(QStringLiteral("ctl%1").arg(IDC_DOWN));
  auto* levels = new QHBoxLayout;
  levels->addWidget(m_levels);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(m_up);
  buttons->addWidget(m_down);
  levels->addLayout(buttons);
  form->addRow(levels);
  m_count = new QSpinBox(this);
  m_count->setObjectName(QStringLiteral("ctl%1").arg(IDC_COUNT));
  m_count->setEnabled(false);
  auto* row = new QHBoxLayout;
  // The label's mnemonic reaches the count.
  auto* countLabel = new QLabel(ToQString(Chaine("Im&primer les :")), this);
  countLabel->setBuddy(m_count);
  row->addWidget(countLabel);
  row->addWidget(m_count);
  row->addWidget(new QLabel(ToQString(Chaine("premiers")), this));
  form->addRow(row);
  GetLayout()->insertLayout(1, form);
  connect(m_group, &QCheckBox::clicked, this, [this] { OnGroup(); });
  connect(m_up, &QPushButton::clicked, this, [this] { OnUp(); });
  connect(m_down, &QPushButton::clicked, this, [this] { OnDown(); });
  connect(m_count, &QSpinBox::valueChanged, this, [this] { ForwardModified(IDC_COUNT, 0); });
}

void COptionMensuellleArticle::OnInitDialog() {
  if (IsInitialised()) return;
  COptionPeriodeMensuelle::OnInitDialog();
  m_choices[0]->setChecked(true);
  m_count->setRange(0, kMaxCount);
  m_down->setToolTip(LoadText(kStringDown));
  m_up->setToolTip(LoadText(kStringUp));
  m_down->setText(ToQString(Chaine("Descendre")));
  m_up->setText(ToQString(Chaine("Monter")));
  const uint8_t* company = EAppServices::CurrentSocieteRecord();
  const int axes = company ? RecordGet<int16_t>(company, CSociete::kNbGammes) : 1;
  m_levels->clear();
  m_levels->AddOption({21597, static_cast<int32_t>(dict::ArtMaster::kTableId)});
  m_levels->AddOption({22427, static_cast<int32_t>(dict::Gamme1::kTableId)});
  if (axes > 1) m_levels->AddOption({22428, static_cast<int32_t>(dict::Gamme2::kTableId)});
  if (axes > 2) m_levels->AddOption({22429, static_cast<int32_t>(dict::Gamme3::kTableId)});
  m_levels->AddOption({9126, static_cast<int32_t>(dict::Fourn::kTableId)});
  m_levels->setEnabled(false);
  m_group->setEnabled(false);
}

QRadioButton* COptionMensuellleArticle::Choice(int id) const {
  for (int i = 0; i < 4; ++i)
    if (kChoiceIds[i] == id) return m_choices[i];
  return nullptr;
}

void COptionMensuellleArticle::OnRanking(int id) {
  const bool ranking = id != IDC_CUSTOM;
  if (GetSortCombo()) GetSortCombo()->setEnabled(!ranking);
  m_count->setEnabled(ranking);
  m_group->setEnabled(ranking);
  m_levels->setEnabled(ranking && m_group->isChecked());
  TriQuantite = id == IDC_QUANTITY;
  TriChiffreAffaires = id == IDC_TURNOVER;
  TriMarge = id == IDC_MARGIN;
}

void COptionMensuellleArticle::OnGroup() { m_levels->setEnabled(m_group->isChecked()); }

void COptionMensuellleArticle::OnUp() { m_levels->MoveSelected(true); }

void COptionMensuellleArticle::OnDown() { m_levels->MoveSelected(false); }

intptr_t COptionMensuellleArticle::ForwardModified(intptr_t wParam, intptr_t lParam) {
  if (wParam != IDC_COUNT) return COptionPeriodeMensuelle::ForwardModified(wParam, lParam);
  const int count = m_count->value();
  if (count != NombrePremiers) NombrePremiers = count;
  return 0;
}

bool COptionMensuellleArticle::IsGrouping() const {
  std::vector<SCumulChecked> checked;
  return m_group->isChecked() && m_levels->GetCheckedOptions(checked);
}
