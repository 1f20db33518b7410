#include "reports/framework/COptionMvtStk.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>

#include "framework/qt/QtText.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportKeys.h"

namespace {

const char* const kBoxTexts[COptionMvtStk::kBoxCount] = {
    "E&ntrées",    "&Ventes",          "&Sorties",
    "Ac&hats",     "&Réceptions",      "&BL",
    "&OF",         "&Inventaires",     "Ti&ckets de caisse",
    "Inclure les articles \"Hors Stock\"", "&Transferts", "Imprimer une rupture par article"};

// The option byte of each box, in the order of kBoxIds; null for the
// break per article.
uint8_t* Field(MouvementsOptions& o, int box) {
  uint8_t* fields[COptionMvtStk::kBoxCount] = {&o.entrees,     &o.ventes,  &o.sorties,    &o.achats,
                                               &o.receptions,  &o.bl,      &o.of,         &o.inventaires,
                                               &o.tickets,     &o.horsStock, &o.transferts, nullptr};
  return fields[box];
}

constexpr unsigned kControlsOptionMvtStk =
    CPrintDefaultPage::hasAscending | CPrintDefaultPage::hasDynamicSort | CPrintDefaultPage::hasModel;

}  // namespace

const int COptionMvtStk::kBoxIds[kBoxCount] = {IDC_ENTREES,     IDC_VENTES, IDC_SORTIES,   IDC_ACHATS,
                                               IDC_RECEPTIONS,  IDC_BL,     IDC_OF,        IDC_INVENTAIRES,
                                               IDC_TICKETS,     IDC_HORS_STOCK, IDC_TRANSFERTS,
                                               IDC_RUPTURE_ARTICLE};

COptionMvtStk::COptionMvtStk(MouvementsOptions* options, QWidget* parent)
    : COptionPeriode(IDD, ToQString(Chaine("Général")), kControlsOptionMvtStk, parent), m_options(options) {
  auto* group = new QGroupBox(ToQString(Chaine("Imprimer les ")), this);
  auto* grid = new QGridLayout(group);
  for (int i = 0; i < kBoxCount; ++i) {
    m_boxes[i] = new QCheckBox(ToQString(Chaine(kBoxTexts[i])), group);
    m_boxes[i]->setObjectName(QStringLiteral("ctl%1").arg(kBoxIds[i]));
    if (i < 9)
      grid->addWidget(m_boxes[i], i / 3, i % 3);
    else
      grid->addWidget(m_boxes[i], 3 + (i - 9), 0, 1, 3);
  }
  GetLayout()->insertWidget(0, group);
}

QCheckBox* COptionMvtStk::GetBox(int id) const {
  for (int i = 0; i < kBoxCount; ++i)
    if (kBoxIds[i] == id) return m_boxes[i];
  return nullptr;
}

void COptionMvtStk::RestoreParameters(bool force) {
  if (!m_defaultsTaken && GetDialog() && IsInitialised()) {
    // The report key: the dialog's title, which is the report's name once
    // the dialog is set up (the page may be shown before).
    const Chaine& name = GetDialog()->GetReportName();
    const Chaine key = name.IsEmpty() ? GetDialog()->GetWindowKey() : name;
    Chaine value;
    value.Format("%s-%d", FromQString(windowTitle()).GetString(), int(IDC_ENTREES));
    if (key.IsEmpty() || !ReportKey(key)[value].Exist()) {
      m_defaultsTaken = true;
      for (int i = 0; i < kBoxCount; ++i)
        if (const uint8_t* field = m_options ? Field(*m_options, i) : nullptr) m_boxes[i]->setChecked(*field != 0);
    }
  }
  COptionPeriode::RestoreParameters(force);
}

bool COptionMvtStk::ReadBoxes(MouvementsOptions& options) const {
  for (int i = 0; i < kBoxCount; ++i)
    if (uint8_t* field = Field(options, i)) *field = m_boxes[i]->isChecked() ? 1 : 0;
  return m_boxes[kBoxCount - 1]->isChecked();
}
