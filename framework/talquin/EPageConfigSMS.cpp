#include "framework/talquin/EPageConfigSMS.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/palvik/ESecretStore.h"
#include "framework/qt/QtText.h"
#include "framework/talquin/ESMSProvider.h"

namespace {

// A sender's name as the networks take it.
constexpr int kMaxExpediteur = 11;

ERegKey Settings(const QString& provider) { return ERegKey(Chaine("SMS\\") + FromQString(provider)); }

}  // namespace

EPageConfigSMS::EPageConfigSMS(QWidget* parent) : QWidget(parent) {
  auto* form = new QFormLayout(this);
  m_fournisseur = new QComboBox;
  m_fournisseur->setObjectName(QStringLiteral("fournisseur"));
  m_adresse = new QLineEdit;
  m_adresse->setObjectName(QStringLiteral("adresse"));
  m_expediteur = new QLineEdit;
  m_expediteur->setObjectName(QStringLiteral("expediteur"));
  m_expediteur->setMaxLength(kMaxExpediteur);
  m_cle = new QLineEdit;
  m_cle->setObjectName(QStringLiteral("cle"));
  m_cle->setEchoMode(QLineEdit::Password);
  form->addRow(QStringLiteral("&Fournisseur :"), m_fournisseur);
  form->addRow(QStringLiteral("&Adresse :"), m_adresse);
  form->addRow(QStringLiteral("&Expéditeur :"), m_expediteur);
  form->addRow(QStringLiteral("&Clé d'accès :"), m_cle);
  for (const auto& provider : ESMSProviders::List()) m_fournisseur->addItem(ToQString(provider->GetName()));
  if (ESMSProvider* current = ESMSProviders::GetCurrent())
    m_fournisseur->setCurrentText(ToQString(current->GetName()));
  Load();
  connect(m_fournisseur, &QComboBox::currentIndexChanged, this, [this] { Load(); });
}

bool EPageConfigSMS::HasProviders() { return !ESMSProviders::List().empty(); }

void EPageConfigSMS::Load() {
  const QString provider = m_fournisseur->currentText();
  const ERegKey settings = Settings(provider);
  m_adresse->setText(ToQString(settings["Adresse"].Get(Chaine())));
  m_expediteur->setText(ToQString(settings["Expediteur"].Get(Chaine())));
  std::string key;
  ESecretStore::Read(Chaine("SMS ") + FromQString(provider), key);
  m_cle->setText(QString::fromStdString(key));
}

bool EPageConfigSMS::OnOK() {
  const QString provider = m_fournisseur->currentText();
  if (provider.isEmpty()) return true;
  const ERegKey settings = Settings(provider);
  bool ok = ERegKey("SMS")["Fournisseur"].Set(FromQString(provider));
  ok = settings["Adresse"].Set(FromQString(m_adresse->text().trimmed())) && ok;
  ok = settings["Expediteur"].Set(FromQString(m_expediteur->text().trimmed())) && ok;
  return ESecretStore::Write(Chaine("SMS ") + FromQString(provider), m_cle->text().toStdString()) && ok;
}
