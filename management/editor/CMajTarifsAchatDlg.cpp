#include "management/editor/CMajTarifsAchatDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"

namespace {

template <typename Widget>
Widget* Nommer(Widget* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

}  // namespace

CMajTarifsAchatDlg::CMajTarifsAchatDlg(const uint8_t* cle, QWidget* parent) : GDialog(IDD, parent), m_maj(cle) {
  setWindowTitle(ToQString(Texte(IDD)));
  auto* layout = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(ToQString(Chaine("Mise à jour du prix d'achat : ")), this);
  auto* lignes = new QVBoxLayout(groupe);
  m_texte = Nommer(new QLabel(groupe), IDC_TEXTE);
  m_texte->setWordWrap(true);
  m_oui = Nommer(new QRadioButton(ToQString(Texte(IDC_OUI)), groupe), IDC_OUI);
  m_non = Nommer(new QRadioButton(ToQString(Texte(IDC_NON)), groupe), IDC_NON);
  m_fournisseur = Nommer(new QCheckBox(ToQString(Texte(IDC_FOURNISSEUR)), groupe), IDC_FOURNISSEUR);
  for (QWidget* w : {static_cast<QWidget*>(m_texte), static_cast<QWidget*>(m_oui), static_cast<QWidget*>(m_non),
                     static_cast<QWidget*>(m_fournisseur)})
    lignes->addWidget(w);
  layout->addWidget(groupe);
  auto* attention = new QGroupBox(ToQString(Chaine("Attention : ")), this);
  auto* avis = new QLabel(
      ToQString(Chaine("Si vous gérez les frais d'approche, vérifiez que l'option \"Gestion des frais d'approche\" "
                       "disponible dans les Préférences est activée. Pour plus d'informations sur l'utilisation de "
                       "cette option, consultez l'aide en ligne.")),
      attention);
  avis->setWordWrap(true);
  (new QVBoxLayout(attention))->addWidget(avis);
  layout->addWidget(attention);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  m_ok = Nommer(boutons->button(QDialogButtonBox::Ok), 1);
  m_ok->setText(ToQString(Chaine("OK")));
  Nommer(boutons->button(QDialogButtonBox::Cancel), 2)->setText(ToQString(Chaine("Annuler")));
  Nommer(boutons->button(QDialogButtonBox::Help), ID_AIDE)->setText(ToQString(Chaine("Aide")));
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(boutons, &QDialogButtonBox::helpRequested, this, [this] { OnHelp(); });
  layout->addWidget(boutons);
  connect(m_oui, &QRadioButton::clicked, this, [this] {
    m_articles = true;
    MajBoutonOK();
  });
  connect(m_non, &QRadioButton::clicked, this, [this] {
    m_articles = false;
    MajBoutonOK();
  });
  connect(m_fournisseur, &QCheckBox::clicked, this, [this](bool coche) {
    m_fournisseurs = coche;
    MajBoutonOK();
  });
}

void CMajTarifsAchatDlg::MajBoutonOK() { m_ok->setEnabled(m_articles || m_fournisseurs); }

bool CMajTarifsAchatDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  m_non->setChecked(true);
  m_oui->setChecked(false);
  Chaine texte;
  texte.FormatId(IDC_TEXTE, m_maj.GetTitre());
  m_texte->setText(ToQString(texte));
  MajBoutonOK();
  return true;
}

void CMajTarifsAchatDlg::OnOK() {
  if (!m_maj.Appliquer(m_articles, m_fournisseurs, m_nbArticles)) {
    EAppServices::ShowTaskMessage(this, Texte(kMajImpossible), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  if (m_nbArticles > 0) {
    Chaine texte;
    texte.FormatId(kArticlesModifies, m_nbArticles);
    EAppServices::ShowTaskMessage(this, texte, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
  }
  GDialog::OnOK();
}

void CMajTarifsAchatDlg::ProposerApresEnregistrement(const uint8_t* cle, QWidget* parent) {
  CMajTarifsAchatDlg dialogue(cle, parent);
  if (dialogue.IsMajNecessaire()) dialogue.exec();
}
