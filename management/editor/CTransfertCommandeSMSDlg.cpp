#include "management/editor/CTransfertCommandeSMSDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "framework/talquin/ESMSProvider.h"
#include "management/editor/BoutonsDialogue.h"

CTransfertCommandeSMSDlg::CTransfertCommandeSMSDlg(const ESMSText& texte, const Chaine& fournisseur,
                                                   QWidget* parent)
    : GDialog(IDD, parent) {
  setWindowTitle(QStringLiteral("SMS"));
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  m_fournisseurs = new QComboBox(this);
  m_fournisseurs->setObjectName(QStringLiteral("ctl%1").arg(IDC_FOURNISSEUR));
  for (const auto& provider : ESMSProviders::List()) m_fournisseurs->addItem(ToQString(provider->GetName()));
  m_fournisseurs->setCurrentIndex(m_fournisseurs->findText(ToQString(fournisseur)));
  layout->addWidget(m_fournisseurs);
  layout->addWidget(new QLabel(
      ToQString(Chaine("Saisissez le texte qui apparaîtra dans le SMS avant la liste des pièces.")), this));
  m_edition = new QPlainTextEdit(ToQString(texte.GetText()), this);
  m_edition->setObjectName(QStringLiteral("ctl%1").arg(IDC_TEXTE));
  layout->addWidget(m_edition, 1);
  auto* commun = new QLabel(ToQString(Chaine("Ce texte est le même pour tous les clients. La liste des pièces est "
                                             "personnalisée par client dans chaque SMS.")),
                            this);
  commun->setWordWrap(true);
  layout->addWidget(commun);
  layout->addWidget(BoutonsOkAnnuler(this));
}

void CTransfertCommandeSMSDlg::showEvent(QShowEvent* event) {
  GDialog::showEvent(event);
  if (m_tailleFixee) return;
  m_tailleFixee = true;
  setMinimumSize(size());
}

ESMSText CTransfertCommandeSMSDlg::GetTexte() const { return ESMSText(FromQString(m_edition->toPlainText())); }

Chaine CTransfertCommandeSMSDlg::GetFournisseur() const { return FromQString(m_fournisseurs->currentText()); }

void CTransfertCommandeSMSDlg::OnOK() {
  const Chaine nom = GetFournisseur();
  ESMSProvider* fournisseur = nom.IsEmpty() ? nullptr : ESMSProviders::Find(nom);
  Chaine probleme;
  if (!fournisseur) {
    probleme = Texte(IDS_CHOISIR);
  } else if (!fournisseur->IsConfigured()) {
    probleme.Format(Texte(IDS_PARAMETRES).GetString(), nom.GetString());
  } else if (GetTexte().IsEmpty()) {
    probleme = Texte(IDS_SAISIR);
  }
  if (!probleme.IsEmpty()) {
    EAppServices::ShowTaskMessage(this, probleme, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    return;
  }
  GDialog::OnOK();
}
