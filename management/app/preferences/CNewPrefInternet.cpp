#include "management/app/preferences/CNewPrefInternet.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "business/company/EProxySettings.h"
#include "framework/qt/QtText.h"
#include "framework/talquin/EPageConfigSMS.h"

namespace {

QString Caption(unsigned id) { return PrefText(CNewPrefInternet::IDS_INTERNET) + QStringLiteral("::") + PrefText(id); }

}  // namespace

CNewPrefInternet::CNewPrefInternet(QWidget* parent) : CNewPrefPage(IDD, PrefText(IDS_INTERNET), 7158, parent) {}

void CNewPrefInternet::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(PrefText(IDS_TITRE)));
  auto* liste = new QLabel(PrefText(IDS_LISTE));
  liste->setWordWrap(true);
  layout->addWidget(liste);
  layout->addStretch();
}

CNewPrefConfigProxy::CNewPrefConfigProxy(unsigned captionId, bool http, QWidget* parent)
    : CNewPrefPage(captionId, Caption(captionId), 7159, parent), m_http(http) {}

void CNewPrefConfigProxy::OnInitDialog() {
  auto* form = new QFormLayout(this);
  auto make = [](QWidget* w, int id) {
    w->setObjectName(QStringLiteral("ctl%1").arg(id));
    return w;
  };
  m_utiliser = new QCheckBox(PrefText(IDC_UTILISER));
  m_serveur = new QLineEdit;
  m_serveur->setMaxLength(127);
  m_port = new QSpinBox;
  m_port->setRange(0, 65535);
  m_utilisateur = new QLineEdit;
  m_utilisateur->setMaxLength(63);
  m_motDePasse = new QLineEdit;
  m_motDePasse->setMaxLength(63);
  m_motDePasse->setEchoMode(QLineEdit::Password);
  form->addRow(make(m_utiliser, IDC_UTILISER));
  form->addRow(PrefText(IDC_SERVEUR), make(m_serveur, IDC_SERVEUR));
  form->addRow(PrefText(IDC_PORT), make(m_port, IDC_PORT));
  form->addRow(PrefText(IDC_UTILISATEUR), make(m_utilisateur, IDC_UTILISATEUR));
  form->addRow(PrefText(IDC_MOT_DE_PASSE), make(m_motDePasse, IDC_MOT_DE_PASSE));

  EInetProxy proxy;
  EProxyFile(m_http ? EProxyFile::kHttp : EProxyFile::kFtp).Read(proxy);
  m_utiliser->setChecked(proxy.useProxy);
  m_serveur->setText(ToQString(proxy.server));
  m_port->setValue(proxy.port);
  m_utilisateur->setText(ToQString(proxy.user));
  m_motDePasse->setText(QString::fromUtf8(proxy.password.data(), static_cast<qsizetype>(proxy.password.size())));
}

bool CNewPrefConfigProxy::OnOK() {
  if (!IsInitialise()) return true;
  EInetProxy proxy;
  proxy.useProxy = m_utiliser->isChecked();
  proxy.server = FromQString(m_serveur->text().trimmed());
  proxy.port = static_cast<uint16_t>(m_port->value());
  proxy.user = FromQString(m_utilisateur->text());
  proxy.password = m_motDePasse->text().toStdString();
  return EProxyFile(m_http ? EProxyFile::kHttp : EProxyFile::kFtp).Write(proxy);
}

CNewPrefConfigProxyHTTP::CNewPrefConfigProxyHTTP(QWidget* parent) : CNewPrefConfigProxy(IDS_CAPTION, true, parent) {
  LoadHttpProxy();
}

CNewPrefConfigProxyFTP::CNewPrefConfigProxyFTP(QWidget* parent) : CNewPrefConfigProxy(IDS_CAPTION, false, parent) {}

CNewPrefConfigSMS::CNewPrefConfigSMS(QWidget* parent) : CNewPrefPage(IDS_CAPTION, Caption(IDS_CAPTION), 28120, parent) {}

void CNewPrefConfigSMS::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  m_page = new EPageConfigSMS;
  layout->addWidget(m_page);
  layout->addStretch();
}

bool CNewPrefConfigSMS::OnOK() { return !m_page || m_page->OnOK(); }
