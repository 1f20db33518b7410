#include "reports/framework/COptionDEB.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/framework/SPreparePrintAllDEB.h"

CDropDownCombo::CDropDownCombo(int id, QWidget* parent) : QComboBox(parent) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
}

void CDropDownCombo::showPopup() {
  if (onDropDown) onDropDown();
  QComboBox::showPopup();
}

COptionDEB::COptionDEB(QWidget* parent) : COptionPeriode(IDD, ToQString(Chaine("Général")), 0, parent) {
  auto* flow = new QGroupBox(ToQString(Chaine("Flux ")), this);
  auto* buttons = new QHBoxLayout(flow);
  m_dispatches = new QRadioButton(ToQString(Chaine("&Expédition")), flow);
  m_dispatches->setObjectName(QStringLiteral("ctl%1").arg(IDC_DISPATCHES));
  m_arrivals = new QRadioButton(ToQString(Chaine("&Introduction")), flow);
  m_arrivals->setObjectName(QStringLiteral("ctl%1").arg(IDC_ARRIVALS));
  // The page checks "&Expédition" only; neither is checked for arrivals
  // until the user clicks one.
  m_dispatches->setAutoExclusive(false);
  m_arrivals->setAutoExclusive(false);
  buttons->addWidget(m_dispatches);
  buttons->addWidget(m_arrivals);
  GetLayout()->addWidget(flow);
  auto* models = new QFormLayout;
  m_simplified = new CDropDownCombo(IDC_SIMPLIFIED, this);
  m_detailed = new CDropDownCombo(IDC_DETAILED, this);
  models->addRow(ToQString(Chaine("D.E.B. &Simplifiée :")), m_simplified);
  auto* detailedLabel = new QLabel(ToQString(Chaine("D.E.B. &Détaillée :")), this);
  models->addRow(detailedLabel, m_detailed);
  detailedLabel->hide();
  m_detailed->hide();
  GetLayout()->addLayout(models);
  connect(m_dispatches, &QRadioButton::clicked, this, [this] { OnExpedition(); });
  connect(m_arrivals, &QRadioButton::clicked, this, [this] { OnIntroduction(); });
  m_detailed->onDropDown = [this] { OnDropdownDetaillee(); };
  m_simplified->onDropDown = [this] { OnDropdownSimplifiee(); };
}

void COptionDEB::OnInitDialog() {
  if (IsInitialised()) return;
  COptionPeriode::OnInitDialog();
  m_dispatches->setChecked(m_provider && m_provider->m_flux == SPreparePrintAllDEB::kFlowDispatches);
  if (!m_provider) return;
  FillModels(m_detailed, m_provider->m_familleDetaille, m_provider->m_modeleDetaille);
  FillModels(m_simplified, m_provider->m_familleSimplifie, m_provider->m_modeleSimplifie);
}

void COptionDEB::OnExpedition() {
  if (m_provider) m_provider->m_flux = SPreparePrintAllDEB::kFlowDispatches;
  m_dispatches->setChecked(true);
  m_arrivals->setChecked(false);
}

void COptionDEB::OnIntroduction() {
  if (m_provider) m_provider->m_flux = SPreparePrintAllDEB::kFlowArrivals;
  m_arrivals->setChecked(true);
  m_dispatches->setChecked(false);
}

void COptionDEB::OnDropdownDetaillee() {
  if (ObjLib* library = GetModelLibrary()) library->Refresh();
  if (m_provider) FillModels(m_detailed, m_provider->m_familleDetaille, m_provider->m_modeleDetaille);
}

void COptionDEB::OnDropdownSimplifiee() {
  if (ObjLib* library = GetModelLibrary()) library->Refresh();
  if (m_provider) FillModels(m_simplified, m_provider->m_familleSimplifie, m_provider->m_modeleSimplifie);
}

void COptionDEB::FillModels(QComboBox* combo, const Chaine& family, Chaine& model) {
  if (model.IsEmpty()) model = ReportKey(family)["Modele"].Get(Chaine());
  combo->clear();
  if (!GetModelLibrary()) return;
  const int remembered = FillModelList(combo, family, model);
  QAbstractButton* preview = GetDialog() ? GetDialog()->GetPreviewButton() : nullptr;
  if (combo->count()) combo->setCurrentIndex(remembered >= 0 ? remembered : 0);
  if (preview) preview->setEnabled(combo->count() > 0);
}
