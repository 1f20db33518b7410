#include "reports/dashboard/ui/CTableauDeBordProp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/qt/QtText.h"
#include "reports/dashboard/DashboardFolders.h"

namespace {
QString Id(int id) { return QStringLiteral("ctl%1").arg(id); }
}  // namespace

CTableauDeBordProp::CTableauDeBordProp(QWidget* parent)
    : GDialog(kTemplateId, parent),
      m_startup(new QCheckBox(QStringLiteral("Afficher au démarrage"), this)),
      m_models(new QComboBox(this)),
      m_ok(new QPushButton(QStringLiteral("Valider"), this)),
      m_cancel(new QPushButton(QStringLiteral("Annuler"), this)) {
  setWindowTitle(QStringLiteral("Tableau de Bord"));
  m_startup->setObjectName(Id(ctlDemarrage));
  m_models->setObjectName(Id(ctlModele));
  m_models->setMinimumContentsLength(24);
  m_ok->setObjectName(Id(1));
  m_cancel->setObjectName(Id(2));
  m_ok->setDefault(true);
  auto* group = new QGroupBox(QStringLiteral("Modèle"), this);
  auto* inGroup = new QVBoxLayout(group);
  inGroup->addWidget(m_models);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_startup);
  layout->addWidget(group);
  layout->addLayout(buttons);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CTableauDeBordProp::FillModelCombo(const Chaine& folder) {
  m_models->clear();
  for (const Chaine& name : dashboard::ListTemplateFolders(folder)) m_models->addItem(ToQString(name));
}

bool CTableauDeBordProp::OnInitDialog() {
  GDialog::OnInitDialog();
  m_startup->setChecked(dashboard::ReadLancerAuDemarrage());
  FillModelCombo(dashboard::DashboardTemplateRoot());
  Chaine stored = dashboard::ReadModeleHtml();
  if (stored.IsEmpty()) stored = dashboard::kDefaultTemplate;
  m_models->setCurrentIndex(m_models->findText(ToQString(stored), Qt::MatchFixedString));
  return true;
}

void CTableauDeBordProp::OnOK() {
  dashboard::WriteLancerAuDemarrage(m_startup->isChecked());
  const Chaine chosen = FromQString(m_models->currentText());
  if (chosen != dashboard::ReadModeleHtml()) {
    m_templateChanged = true;
    dashboard::WriteModeleHtml(chosen);
  }
  GDialog::OnOK();
}
