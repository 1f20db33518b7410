#include "management/maintenance/export/CExportGammes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "business/catalogue/CGamme.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionRanges.h"
#include "ui/controls/EEditCombos.h"

CExportGammes::CExportGammes(QWidget* parent) : GDialog(IDD, parent) {
  setWindowTitle(ToQString(Chaine("Sélection de la table à importer")));
  auto* layout = new QVBoxLayout(this);
  auto* axes = new QGroupBox(this);
  auto* axesLayout = new QHBoxLayout(axes);
  const int ids[3] = {IDC_AXE1, IDC_AXE2, IDC_AXE3};
  for (int i = 0; i < 3; ++i) {
    m_axes[i] = new QRadioButton(axes);
    m_axes[i]->setObjectName(QStringLiteral("ctl%1").arg(ids[i]));
    axesLayout->addWidget(m_axes[i]);
    QObject::connect(m_axes[i], &QRadioButton::clicked, this, [this, i] { SetAxe(i + 1); });
  }
  layout->addWidget(axes);
  auto* form = new QFormLayout;
  m_de = new EEditGamme(IDC_CODE_DE, this);
  m_a = new EEditGamme(IDC_CODE_A, this);
  auto* labelDe = new QLabel(ToQString(Chaine("&Du Code :")), this);
  auto* labelA = new QLabel(ToQString(Chaine("&Au Code :")), this);
  labelDe->setBuddy(m_de);
  labelA->setBuddy(m_a);
  form->addRow(labelDe, m_de);
  form->addRow(labelA, m_a);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(ToQString(Chaine("OK")), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ctl1"));
  ok->setDefault(true);
  buttons->addButton(ToQString(Chaine("Annuler")), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("ctl2"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, this, &CExportGammes::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, this, &CExportGammes::reject);
  layout->addWidget(buttons);
}

bool CExportGammes::OnInitDialog() {
  GDialog::OnInitDialog();
  for (int axe = 1; axe <= 3; ++axe) m_axes[axe - 1]->setText(ToQString(CGamme1::GetLibelleGamme(axe)));
  m_axes[m_axe - 1]->setChecked(true);
  InitCombos();
  return true;
}

void CExportGammes::SetAxe(int axe) {
  if (axe < 1 || axe > 3) return;
  m_axe = axe;
  m_axes[axe - 1]->setChecked(true);
  InitCombos();
}

void CExportGammes::InitCombos() {
  const auto table = static_cast<uint32_t>(CGamme1::GetAcceleratorGamme(m_axe));
  const auto code = static_cast<uint32_t>(CGamme1::GetAcceleratorCodeGamme(m_axe));
  m_de->SetAxisTable(table);
  m_a->SetAxisTable(table);
  m_de->InitCombo(code);
  m_a->InitComboAtLast(code);
}

Chaine CExportGammes::GetCodeDe() const { return COptionRanges::GetBound(m_de); }
Chaine CExportGammes::GetCodeA() const { return COptionRanges::GetBound(m_a); }
