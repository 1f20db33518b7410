#include "management/maintenance/import/PImpCatalogueFournisseur.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "business/catalogue/CArtFourn.h"
#include "framework/qt/QtText.h"

namespace {
enum : unsigned {
  kImpCatTitre = 53306,
  kImpCatRecopie = 53355,
  kImpCatSelection = 53356,
  kImpCatRecalculer = 53325,
  kImpCatPrix = 53357,
  kImpCatCoefs = 53358,
  kImpCatAvertissement = 53329,
};
}  // namespace

PImpCatalogueFournisseur::PImpCatalogueFournisseur(CArtFournImport* options, QWidget* parent)
    : ImportOptionPage(parent), m_options(options) {
  setTitle(QTexte(kImpCatTitre));
  auto* layout = new QVBoxLayout(this);
  m_recopie = new QCheckBox(QTexte(kImpCatRecopie), this);
  layout->addWidget(m_recopie);
  layout->addWidget(new QLabel(QTexte(kImpCatSelection), this));
  auto* groupe = new QGroupBox(QTexte(kImpCatRecalculer), this);
  auto* boutons = new QVBoxLayout(groupe);
  m_prixVente = new QRadioButton(QTexte(kImpCatPrix), groupe);
  m_coefs = new QRadioButton(QTexte(kImpCatCoefs), groupe);
  boutons->addWidget(m_prixVente);
  boutons->addWidget(m_coefs);
  layout->addWidget(groupe);
  m_avertissement = new QLabel(QTexte(kImpCatAvertissement), this);
  m_avertissement->setWordWrap(true);
  layout->addWidget(m_avertissement);
  layout->addStretch(1);
  m_prixVente->setEnabled(false);
  m_coefs->setEnabled(false);
  connect(m_recopie, &QCheckBox::clicked, this, [this] { OnRecopieClicked(); });
  connect(m_prixVente, &QRadioButton::clicked, this, [this] { m_avertissement->setVisible(true); });
  connect(m_coefs, &QRadioButton::clicked, this, [this] { m_avertissement->setVisible(false); });
}

void PImpCatalogueFournisseur::initializePage() {
  ImportWizard* wizard = GetImportWizard();
  if (!wizard) return;
  std::vector<int> flags = wizard->GetFormatUserFlags(3);
  if (!flags[1] && !flags[2]) flags[1] = 1;
  m_recopie->setChecked(flags[0]);
  m_prixVente->setEnabled(flags[0]);
  m_coefs->setEnabled(flags[0]);
  // Both set (a text written elsewhere): the coefficients, as the table
  // recomputes them first.
  if (flags[2])
    m_coefs->setChecked(true);
  else
    m_prixVente->setChecked(true);
  m_avertissement->setVisible(flags[0] && m_prixVente->isChecked());
}

void PImpCatalogueFournisseur::OnRecopieClicked() {
  const bool recopie = m_recopie->isChecked();
  m_prixVente->setEnabled(recopie);
  m_coefs->setEnabled(recopie);
  m_avertissement->setVisible(recopie && m_prixVente->isChecked());
}

void PImpCatalogueFournisseur::LeavePage() {
  const int recopie = m_recopie->isChecked() ? 1 : 0;
  const int prix = m_prixVente->isChecked() ? 1 : 0;
  const int coefs = m_coefs->isChecked() ? 1 : 0;
  if (m_options) {
    m_options->bMajPxAchat = recopie;
    m_options->bGarderCoeff = prix;
    m_options->bRecalculCoeff = coefs;
  }
  if (ImportWizard* wizard = GetImportWizard()) wizard->SetFormatUserFlags({recopie, prix, coefs});
}
