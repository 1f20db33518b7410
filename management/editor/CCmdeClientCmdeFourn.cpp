#include "management/editor/CCmdeClientCmdeFourn.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "management/editor/BoutonsDialogue.h"

namespace {

enum { IDS_CONFIRMER = 5654 };

template <class T>
T* Controle(QWidget* parent, int id, const char* text) {
  auto* control = new T(ToQString(Chaine(text)), parent);
  control->setObjectName(QStringLiteral("ctl%1").arg(id));
  return control;
}

}  // namespace

CCmdeClientCmdeFourn::CCmdeClientCmdeFourn(int nbPieces, QWidget* parent) : GDialog(IDD, parent), m_nbPieces(nbPieces) {
  setWindowTitle(ToQString(Chaine("Géneration d'une ou plusieurs commandes fournisseur")));
  auto* layout = new QVBoxLayout(this);
  m_regroupement =
      Controle<QCheckBox>(this, IDC_REGROUPEMENT, "&Regroupement des articles en une seule commande fournisseur");
  layout->addWidget(m_regroupement);
  auto* groupe = new QGroupBox(ToQString(Chaine("Pour chacun des articles à commander  : ")), this);
  auto* quantites = new QVBoxLayout(groupe);
  m_totale = Controle<QRadioButton>(groupe, IDC_QUANTITE_TOTALE, "&Générer la quantité totale de la commande client");
  m_reliquat = Controle<QRadioButton>(groupe, IDC_RELIQUAT, "&Proposer la quantité en reliquat");
  quantites->addWidget(m_totale);
  quantites->addWidget(m_reliquat);
  layout->addWidget(groupe);
  m_libelles =
      Controle<QCheckBox>(this, IDC_LIBELLES, "Reprendre les libellés et descriptions longues de la pièce d'origine");
  layout->addWidget(m_libelles);
  layout->addWidget(BoutonsOkAnnuler(this));
  connect(m_regroupement, &QCheckBox::toggled, this, [this](bool on) { m_options.regroupement = on; });
  connect(m_libelles, &QCheckBox::toggled, this, [this](bool on) { m_options.textesClient = on; });
  connect(m_totale, &QRadioButton::clicked, this, [this] { m_options.quantiteTotale = true; });
  connect(m_reliquat, &QRadioButton::clicked, this, [this] { m_options.quantiteTotale = false; });
}

bool CCmdeClientCmdeFourn::OnInitDialog() {
  GDialog::OnInitDialog();
  // One document makes one order per supplier anyway.
  m_regroupement->setEnabled(m_nbPieces > 1);
  m_regroupement->setChecked(m_options.regroupement && m_nbPieces > 1);
  m_options.regroupement = m_regroupement->isChecked();
  m_totale->setChecked(true);
  m_options.quantiteTotale = true;
  m_libelles->setChecked(m_options.textesClient);
  return true;
}

void CCmdeClientCmdeFourn::OnOK() {
  Chaine question;
  question.LoadString(IDS_CONFIRMER);
  if (EAppServices::ShowTaskMessage(this, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                    EAppServices::kTaskIconInformation, EAppServices::kIdYes) != EAppServices::kIdYes)
    return;
  GDialog::OnOK();
}
