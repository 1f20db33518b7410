#include "reports/framework/COptionEtiquettes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>

#include "dict/Promo.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/ReportKeys.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EEditCombos.h"
#include "ui/controls/GEditCombo.h"

namespace {

QString TextOptionEtiquettes(const char* text) { return ToQString(Chaine(text)); }

template <class Widget>
Widget* NumberedOptionEtiquettes(Widget* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

QLabel* NewLabel(int id, const char* text, QWidget* parent) { return NumberedOptionEtiquettes(new QLabel(TextOptionEtiquettes(text), parent), id); }

constexpr const char* kPromoApplied = "Promo Appliquee";
constexpr const char* kExclusion = "Exclure Hors Promo";
constexpr const char* kPromoStart = "Debut Promo";
constexpr const char* kPromoEnd = "Fin Promo";

}  // namespace

COptionEtiquettes::COptionEtiquettes(QWidget* parent)
    : CPrintDefaultPage(IDD, TextOptionEtiquettes("Général"), hasSelection | hasDynamicSort | hasModel | hasAscending, parent) {
  EDate today;
  today.Today();
  FinPromo = today;
  DebutPromo.Set(today.GetYear(), today.GetMonth(), 1);

  auto* quantity = new QGridLayout;
  quantity->addWidget(m_stock = NumberedOptionEtiquettes(new QRadioButton(TextOptionEtiquettes("&Stock Actuel"), this), IDC_STOCK), 0, 0);
  quantity->addWidget(m_packing = NumberedOptionEtiquettes(new QRadioButton(TextOptionEtiquettes("Colisage"), this), IDC_PACKING), 1, 0);
  quantity->addWidget(m_copiesChoice = NumberedOptionEtiquettes(new QRadioButton(TextOptionEtiquettes("&Nombre d'exemplaires :"), this),
                                                IDC_COPIES_CHOICE),
                      2, 0);
  quantity->addWidget(NewLabel(IDC_COPIES_LABEL, "&Nombre d'exemplaires :", this), 3, 0);
  quantity->addWidget(m_copies.Create(this), 2, 1);
  m_packing->hide();
  Control(IDC_COPIES_LABEL)->hide();
  GetLayout()->addLayout(quantity);

  auto* promotions = NumberedOptionEtiquettes(new QGroupBox(TextOptionEtiquettes("Promotions"), this), IDC_PROMOTIONS);
  auto* rows = new QVBoxLayout(promotions);
  rows->addWidget(m_applied = NumberedOptionEtiquettes(new QCheckBox(TextOptionEtiquettes("&Utiliser les promotions pour afficher le prix soldé"),
                                                     promotions),
                                       IDC_PROMO_APPLIED));
  auto* choice = NumberedOptionEtiquettes(new QGroupBox(promotions), IDC_PROMO_CHOICE);
  auto* choices = new QHBoxLayout(choice);
  choices->addWidget(m_byPeriod = NumberedOptionEtiquettes(new QRadioButton(TextOptionEtiquettes("Période"), choice), IDC_BY_PERIOD));
  choices->addWidget(m_byCodes = NumberedOptionEtiquettes(new QRadioButton(TextOptionEtiquettes("Codes Promotion"), choice), IDC_BY_CODES));
  rows->addWidget(choice);
  auto* bounds = new QGridLayout;
  bounds->addWidget(NewLabel(IDC_START_LABEL, "&A partir du :", promotions), 0, 0);
  bounds->addWidget(m_start = new CDateEdit(IDC_START, promotions), 0, 1);
  bounds->addWidget(NewLabel(IDC_END_LABEL, "&Jusqu'au :", promotions), 1, 0);
  bounds->addWidget(m_end = new CDateEdit(IDC_END, promotions), 1, 1);
  bounds->addWidget(NewLabel(IDC_CODE_FROM_LABEL, "&De :", promotions), 2, 0);
  bounds->addWidget(m_codeFrom = new GEditCombo(IDC_CODE_FROM, promotions), 2, 1);
  bounds->addWidget(NewLabel(IDC_CODE_TO_LABEL, "&A :", promotions), 3, 0);
  bounds->addWidget(m_codeTo = new GEditCombo(IDC_CODE_TO, promotions), 3, 1);
  rows->addLayout(bounds);
  for (int id : {IDC_CODE_FROM_LABEL, IDC_CODE_TO_LABEL, IDC_CODE_FROM, IDC_CODE_TO}) Control(id)->hide();
  rows->addWidget(NewLabel(IDC_EXCLUDE_LABEL, "Exclure de l'impression, les articles :", promotions));
  rows->addWidget(m_outside = NumberedOptionEtiquettes(new QCheckBox(TextOptionEtiquettes("&hors promotion"), promotions), IDC_EXCLUDE_OUTSIDE));
  rows->addWidget(m_inside = NumberedOptionEtiquettes(new QCheckBox(TextOptionEtiquettes("&en promotion"), promotions), IDC_EXCLUDE_INSIDE));
  GetLayout()->addWidget(promotions);

  connect(m_stock, &QRadioButton::clicked, this, [this] { OnStockActuel(); });
  connect(m_packing, &QRadioButton::clicked, this, [this] { OnColisage(); });
  connect(m_copiesChoice, &QRadioButton::clicked, this, [this] { OnNombreExemplaires(); });
  connect(m_byPeriod, &QRadioButton::clicked, this, [this] { OnPeriode(); });
  connect(m_byCodes, &QRadioButton::clicked, this, [this] { OnCodesPromotion(); });
  connect(m_copies.Edit(), &QSpinBox::valueChanged, this,
          [this] { PostWindowMessage(this, WM_VALUE_CHANGED, IDC_COPIES, 0); });
  connect(m_applied, &QCheckBox::clicked, this, [this](bool on) {
    PromoAppliquee = on;
    OnControlModified(IDC_PROMO_APPLIED);
  });
  connect(m_outside, &QCheckBox::clicked, this, [this](bool on) {
    ExclureHorsPromo = on;
    OnControlModified(IDC_EXCLUDE_OUTSIDE);
  });
  connect(m_inside, &QCheckBox::clicked, this, [this](bool on) {
    ExclureEnPromo = on;
    OnControlModified(IDC_EXCLUDE_INSIDE);
  });
  connect(m_start, &QDateEdit::dateChanged, this, [this] { DebutPromo = m_start->GetDate(); });
  connect(m_end, &QDateEdit::dateChanged, this, [this] { FinPromo = m_end->GetDate(); });
}

QWidget* COptionEtiquettes::Control(int id) const {
  return findChild<QWidget*>(QStringLiteral("ctl%1").arg(id));
}

void COptionEtiquettes::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  m_copies.Edit()->setValue(NbExemplaires);
  if (!ModeArticles) {
    // Copies only: the quantity choice and the promotions go, the order
    // box moves up under the model.
    Control(IDC_COPIES_LABEL)->show();
    for (int id : {IDC_STOCK, IDC_PACKING, IDC_COPIES_CHOICE, IDC_PROMOTIONS}) Control(id)->hide();
    if (QCheckBox* ascending = GetAscendingBox()) {
      GetLayout()->removeWidget(ascending);
      GetLayout()->insertWidget(GetLayout()->indexOf(Control(IDC_PROMOTIONS)), ascending);
    }
    return;
  }
  const Chaine& key = GetReportKey();
  EDataTable promotions(dict::Promo::kTableId, nullptr);
  if (promotions.GetFirst() < 0) {
    m_applied->setEnabled(false);
  } else if (!key.IsEmpty()) {
    PromoAppliquee = ReportKey(key)[kPromoApplied].Get(0u) != 0;
    const uint32_t exclusion = ReportKey(key)[kExclusion].Get(0u);
    ExclureHorsPromo = exclusion == 1;
    ExclureEnPromo = exclusion == 2;
    ReadReportDate(key, kPromoStart, DebutPromo);
    ReadReportDate(key, kPromoEnd, FinPromo);
  }
  ParPeriode = true;
  m_byPeriod->setChecked(true);
  m_stock->setChecked(true);
  m_copies.Edit()->setEnabled(false);
  m_start->SetDate(DebutPromo);
  m_end->SetDate(FinPromo);
  m_applied->setChecked(PromoAppliquee);
  m_outside->setChecked(ExclureHorsPromo);
  m_inside->setChecked(ExclureEnPromo);
  InitComboPromo(*m_codeFrom);
  InitComboOnKey(*m_codeTo, dict::Promo::kTableId, dict::Promo::Key0.number, dict::Promo::CodePromo.id, true);
  EnablePromotionControls();
}

void COptionEtiquettes::EnablePromotionControls() {
  for (int id : {IDC_EXCLUDE_OUTSIDE, IDC_EXCLUDE_INSIDE, IDC_END, IDC_START, IDC_CODE_FROM, IDC_CODE_TO, IDC_BY_PERIOD,
                 IDC_BY_CODES, IDC_START_LABEL, IDC_END_LABEL, IDC_EXCLUDE_LABEL, IDC_CODE_FROM_LABEL,
                 IDC_CODE_TO_LABEL})
    Control(id)->setEnabled(PromoAppliquee);
}

void COptionEtiquettes::SendQuantityChoice() {
  if (QWidget* dialog = GetReportDialogWindow()) SendWindowMessage(dialog, WM_QUANTITY_CHOICE, 0, 0);
}

void COptionEtiquettes::OnStockActuel() {
  StockActuel = true;
  Colisage = false;
  m_copies.Edit()->setEnabled(false);
  SendQuantityChoice();
}

void COptionEtiquettes::OnColisage() {
  Colisage = true;
  StockActuel = false;
  m_copies.Edit()->setEnabled(false);
  SendQuantityChoice();
}

void COptionEtiquettes::OnNombreExemplaires() {
  StockActuel = Colisage = false;
  m_copies.Edit()->setEnabled(true);
  SendQuantityChoice();
}

void COptionEtiquettes::OnPeriode() {
  ParPeriode = true;
  for (int id : {IDC_CODE_FROM, IDC_CODE_TO, IDC_CODE_FROM_LABEL, IDC_CODE_TO_LABEL}) Control(id)->hide();
  for (int id : {IDC_START, IDC_END, IDC_START_LABEL, IDC_END_LABEL}) Control(id)->show();
}

void COptionEtiquettes::OnCodesPromotion() {
  ParPeriode = false;
  for (int id : {IDC_CODE_FROM, IDC_CODE_TO, IDC_CODE_FROM_LABEL, IDC_CODE_TO_LABEL}) Control(id)->show();
  for (int id : {IDC_START, IDC_END, IDC_START_LABEL, IDC_END_LABEL}) Control(id)->hide();
}

intptr_t COptionEtiquettes::ForwardModified(intptr_t wParam, intptr_t) {
  OnControlModified(static_cast<int>(wParam));
  return 0;
}

void COptionEtiquettes::OnControlModified(int id) {
  switch (id) {
    case IDC_COPIES:
      if (m_copies.Edit()->value() != NbExemplaires) NbExemplaires = m_copies.Edit()->value();
      break;
    case IDC_EXCLUDE_OUTSIDE:
      if (ExclureHorsPromo && ExclureEnPromo) {
        ExclureEnPromo = false;
        m_inside->setChecked(false);
      }
      break;
    case IDC_EXCLUDE_INSIDE:
      if (ExclureHorsPromo && ExclureEnPromo) {
        ExclureHorsPromo = false;
        m_outside->setChecked(false);
      }
      break;
    case IDC_PROMO_APPLIED:
      EnablePromotionControls();
      break;
    default:
      break;
  }
}

void COptionEtiquettes::ReadPromotionCodes() {
  for (auto [combo, text] : {std::pair{m_codeFrom, PromoDe}, std::pair{m_codeTo, PromoA}}) {
    const Chaine bound = COptionRanges::GetBound(combo);
    std::memset(text, 0, kPromoCodeSize);
    std::strncpy(text, bound.GetString(), kPromoCodeSize - 1);
  }
}

int COptionEtiquettes::OnApplyPrintOptions() {
  m_valid = m_copies.Check(this);
  if (!m_valid) return 1;
  NbExemplaires = m_copies.Edit()->value();
  const Chaine& key = GetReportKey();
  if (ModeArticles) {
    ReadPromotionCodes();
    if (!key.IsEmpty() && m_applied->isEnabled()) {
      ReportKey(key)[kPromoApplied].Set(PromoAppliquee ? 1u : 0u);
      ReportKey(key)[kExclusion].Set(ExclureHorsPromo ? 1u : ExclureEnPromo ? 2u : 0u);
      WriteReportDate(key, kPromoStart, DebutPromo);
      WriteReportDate(key, kPromoEnd, FinPromo);
    }
  }
  return CPrintDefaultPage::OnApplyPrintOptions();
}
