#include "reports/framework/COptionStatClassement.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"

namespace {

// The month combo and edits of the monthly period.
enum { IDC_PERIOD = 25379, IDC_START = 25265, IDC_END = 25267 };

constexpr unsigned kControlsOptionStatClassement = CPrintDefaultPage::hasDynamicSort | CPrintDefaultPage::hasAscending |
                               CPrintDefaultPage::hasModel;

}  // namespace

COptionStatClassement::COptionStatClassement(unsigned templateId, unsigned choices, bool forwardPeriod,
                                             QWidget* parent)
    : COptionPeriodeMensuelle(templateId, ToQString(Chaine("Général")), parent, kControlsOptionStatClassement),
      m_forwardPeriod(forwardPeriod) {
  auto* form = new QFormLayout;
  form->addRow(new QLabel(ToQString(Chaine("Tri ")), this));
  auto radio = [&](QRadioButton*& button, int id, const char* text) {
    button = new QRadioButton(ToQString(Chaine(text)), this);
    button->setObjectName(QStringLiteral("ctl%1").arg(id));
    form->addRow(button);
  };
  radio(m_none, IDC_NONE, "&Aucun");
  if (choices & byQuantity) radio(m_quantity, IDC_QUANTITY, "&Quantité");
  if (choices & byTurnover) radio(m_turnover, IDC_TURNOVER, "&Chiffre d'affaires");
  if (choices & byMargin) radio(m_margin, IDC_MARGIN, "&Marge");
  m_countEdit = new QSpinBox(this);
  m_countEdit->setObjectName(QStringLiteral("ctl%1").arg(IDC_COUNT));
  m_countEdit->setRange(0, kMaxCount);
  m_countEdit->setEnabled(false);
  auto* row = new QHBoxLayout;
  // The label's mnemonic goes to the count.
  auto* countLabel = new QLabel(ToQString(Chaine("Im&primer les :")), this);
  countLabel->setBuddy(m_countEdit);
  row->addWidget(countLabel);
  row->addWidget(m_countEdit);
  row->addWidget(new QLabel(ToQString(Chaine("premières")), this));
  form->addRow(row);
  GetLayout()->insertLayout(1, form);
  connect(m_none, &QRadioButton::clicked, this, [this] { OnTriAucun(); });
  if (m_quantity) connect(m_quantity, &QRadioButton::clicked, this, [this] { OnTriQuantite(); });
  if (m_turnover) connect(m_turnover, &QRadioButton::clicked, this, [this] { OnTriChiffreAffaires(); });
  if (m_margin) connect(m_margin, &QRadioButton::clicked, this, [this] { OnTriMarge(); });
  connect(m_countEdit, &QSpinBox::valueChanged, this, [this] { ForwardModified(IDC_COUNT, 0); });
}

void COptionStatClassement::OnInitDialog() {
  if (IsInitialised()) return;
  COptionPeriodeMensuelle::OnInitDialog();
  m_none->setChecked(true);
}

QRadioButton* COptionStatClassement::Choice(int id) const {
  switch (id) {
    case IDC_NONE: return m_none;
    case IDC_QUANTITY: return m_quantity;
    case IDC_TURNOVER: return m_turnover;
    case IDC_MARGIN: return m_margin;
    default: return nullptr;
  }
}

void COptionStatClassement::SetRanking(bool quantity, bool turnover, bool margin) {
  const bool ranking = quantity || turnover || margin;
  if (GetFixedSortCombo()) GetFixedSortCombo()->setEnabled(!ranking);
  if (GetSortCombo()) GetSortCombo()->setEnabled(!ranking);
  m_countEdit->setEnabled(ranking);
  m_countEdit->update();
  TriQuantite = quantity;
  TriChiffreAffaires = turnover;
  TriMarge = margin;
}

void COptionStatClassement::OnTriAucun() { SetRanking(false, false, false); }
void COptionStatClassement::OnTriQuantite() { SetRanking(true, false, false); }
void COptionStatClassement::OnTriChiffreAffaires() { SetRanking(false, true, false); }
void COptionStatClassement::OnTriMarge() { SetRanking(false, false, true); }

intptr_t COptionStatClassement::ForwardModified(intptr_t wParam, [[maybe_unused]] intptr_t lParam) {
  if (wParam != IDC_COUNT) {
    const bool period = wParam == IDC_PERIOD || wParam == IDC_START || wParam == IDC_END;
    return m_forwardPeriod && period ? COptionPeriodeMensuelle::ForwardModified(wParam, 0) : 0;
  }
  const QString text = m_countEdit->text();
  int digits = 0;
  while (digits < text.size() && text[digits].isDigit() && text[digits].unicode() < 128) ++digits;
  const int count = digits ? text.left(digits).toInt() : 0;
  if (count != NombrePremiers) NombrePremiers = count;
  return 0;
}

COptionStatCollArt::COptionStatCollArt(QWidget* parent)
    : COptionStatClassement(IDD, byQuantity | byTurnover | byMargin, true, parent) {}

COptionStatFamArt::COptionStatFamArt(QWidget* parent)
    : COptionStatClassement(IDD, byQuantity | byTurnover | byMargin, true, parent) {}

COptionStatFamTiers::COptionStatFamTiers(QWidget* parent)
    : COptionStatClassement(IDD, byTurnover | byMargin, false, parent) {}

void COptionStatFamTiers::InitSortKeys() {
  std::vector<int> keys;
  if (const DRubricTable* table = GetDicoTable())
    for (int key : {0, 1})
      if (table->GetKey(key)) keys.push_back(key);
  SetUsableKeys(std::move(keys));
}

COptionStatFamFrn::COptionStatFamFrn(QWidget* parent) : COptionStatClassement(IDD, byTurnover, false, parent) {}
