#include "reports/documents/CPrintPiecesMvt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "framework/qt/QtText.h"
#include "reports/documents/SPrintPiece.h"
#include "reports/framework/COptionPrintDepots.h"

namespace {

template <class T>
T* NumberedPiecesMvt(T* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

// The radios in their order, with the setting each one stands for.
struct SortChoice {
  int id;
  const char* text;
  uint8_t SPrintPiece::LineOrder::*setting;
};
constexpr SortChoice kSortChoices[] = {
    {CPrintPiecesMvt::IDC_BY_ARTICLE, "&Code Article", &SPrintPiece::LineOrder::byArticle},
    {CPrintPiecesMvt::IDC_BY_FAMILY, "Code &Famille", &SPrintPiece::LineOrder::byFamily},
    {CPrintPiecesMvt::IDC_BY_DESIGNATION, "&Désignation", &SPrintPiece::LineOrder::byDesignation},
    {CPrintPiecesMvt::IDC_BY_LOCATION, "&Localisation/Rayon", &SPrintPiece::LineOrder::byLocation},
    {CPrintPiecesMvt::IDC_BY_BARCODE, "Code &Barre", &SPrintPiece::LineOrder::byBarcode},
};

}  // namespace

CPrintPiecesMvt::CPrintPiecesMvt(SPrintPiece* settings, GDocument* source, QWidget* parent)
    : CDlgPrintPieces(settings, source, IDD, parent), m_settings(settings) {
  auto* group = new QGroupBox(this);
  auto* grid = new QGridLayout(group);
  m_apply = NumberedPiecesMvt(new QCheckBox(ToQString(Chaine("&Appliquer un tri sur : ")), group), IDC_APPLY_SORT);
  grid->addWidget(m_apply, 0, 0, 1, 2);
  // The radios exclude one another by the settings, not by a group of
  // their own: a choice clears the four others.
  for (int i = 0; i < 5; ++i) {
    m_radios[i] = NumberedPiecesMvt(new QRadioButton(ToQString(Chaine(kSortChoices[i].text)), group), kSortChoices[i].id);
    m_radios[i]->setAutoExclusive(false);
    grid->addWidget(m_radios[i], 1 + i, 0);
    const int id = kSortChoices[i].id;
    connect(m_radios[i], &QRadioButton::clicked, this, [this, id] { OnSortChoice(id); });
  }
  m_subtotalFamily =
      NumberedPiecesMvt(new QCheckBox(ToQString(Chaine("&Sous-total par famille")), group), IDC_SUBTOTAL_FAMILY);
  m_subtotalLocation =
      NumberedPiecesMvt(new QCheckBox(ToQString(Chaine("S&ous-total par localisation")), group), IDC_SUBTOTAL_LOCATION);
  grid->addWidget(m_subtotalFamily, 2, 1);
  grid->addWidget(m_subtotalLocation, 4, 1);
  m_byDepot = NumberedPiecesMvt(new QCheckBox(ToQString(Chaine("Trier par dépôt")), group), IDC_BY_DEPOT);
  grid->addWidget(m_byDepot, 6, 0, 1, 2);
  GetLayout()->insertWidget(1, group);
  connect(m_apply, &QCheckBox::clicked, this, [this] { OnApplySort(); });
  connect(m_subtotalFamily, &QCheckBox::clicked, this,
          [this](bool on) { m_settings->m_lineOrder.subtotalFamily = on ? 1 : 0; });
  connect(m_subtotalLocation, &QCheckBox::clicked, this,
          [this](bool on) { m_settings->m_lineOrder.subtotalLocation = on ? 1 : 0; });
  connect(m_byDepot, &QCheckBox::clicked, this, [this](bool on) { m_settings->m_lineOrder.byDepot = on ? 1 : 0; });
}

bool CPrintPiecesMvt::OnInitDialog() {
  CDlgPrintPieces::OnInitDialog();
  // Stock documents have no down-payment invoices.
  m_settings->m_downPayment.on = false;
  if (QWidget* downPayments = findChild<QWidget*>(QStringLiteral("ctl25924"))) downPayments->hide();
  SPrintPiece::LineOrder& order = m_settings->m_lineOrder;
  m_apply->setEnabled(true);
  m_apply->setChecked(order.apply != 0);
  for (int i = 0; i < 5; ++i) m_radios[i]->setChecked(order.*kSortChoices[i].setting != 0);
  m_subtotalFamily->setChecked(order.subtotalFamily != 0);
  m_subtotalLocation->setChecked(order.subtotalLocation != 0);
  // The depots grouped only where there are more than two, and never
  // from an earlier print.
  order.byDepot = 0;
  m_byDepot->setChecked(false);
  m_byDepot->setVisible(COptionPrintDepots::DepotCount() > 2);
  EnableControls();
  // The groups of the other kinds hidden: the dialog at the size of what
  // it shows.
  adjustSize();
  return true;
}

void CPrintPiecesMvt::OnApplySort() {
  m_settings->m_lineOrder.apply = m_settings->m_lineOrder.apply ? 0 : 1;
  m_apply->setChecked(m_settings->m_lineOrder.apply != 0);
  EnableControls();
}

void CPrintPiecesMvt::OnSortChoice(int id) {
  SPrintPiece::LineOrder& order = m_settings->m_lineOrder;
  for (int i = 0; i < 5; ++i) {
    const bool chosen = kSortChoices[i].id == id;
    order.*kSortChoices[i].setting = chosen ? 1 : 0;
    m_radios[i]->setChecked(chosen);
  }
  EnableControls();
}

void CPrintPiecesMvt::EnableControls() {
  const SPrintPiece::LineOrder& order = m_settings->m_lineOrder;
  const bool on = order.apply != 0;
  for (QRadioButton* radio : m_radios) radio->setEnabled(on);
  // A sub-total keeps its setting while its box is greyed.
  m_subtotalFamily->setEnabled(on && order.byFamily);
  m_subtotalLocation->setEnabled(on && order.byLocation);
}
