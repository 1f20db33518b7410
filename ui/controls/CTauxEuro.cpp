#include "ui/controls/CTauxEuro.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"

CTauxEuro::CTauxEuro(CSociete* societe, QWidget* parent) : GDialog(kTemplateId, parent), m_societe(societe) {
  setWindowTitle(ToQString(Chaine("Paramétrage de la devise locale")));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(ToQString(Chaine("&Devise du dossier :")), this);
  auto* groupLayout = new QVBoxLayout(group);
  m_combo = new QComboBox(group);
  m_combo->setObjectName(QString("ctl%1").arg(kComboDevise));
  groupLayout->addWidget(m_combo);
  layout->addWidget(group);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ctl1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("ctl2");
  connect(buttons, &QDialogButtonBox::accepted, this, &CTauxEuro::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CTauxEuro::reject);
  layout->addWidget(buttons);
}

bool CTauxEuro::OnInitDialog() {
  GDialog::OnInitDialog();
  CDevises::ChargerCache();
  CDevises::RemplirComboDevises(m_combo, nullptr, false, false);
  m_combo->setEnabled(EAppServices::IsDossierVide());
  return true;
}

void CTauxEuro::OnOK() {
  if (m_combo->isEnabled()) {
    const long pos = m_societe->GetEqual(0, &CSociete::kNumero, sizeof CSociete::kNumero);
    char code[CDevises::kTailleCode] = {};
    if (pos >= 0 && m_societe->Lock(pos, true) >= 0) {
      if (m_devises.RePosComboSel(m_combo, code) && m_societe->GetEqual(0, &CSociete::kNumero, 2) >= 0) {
        // The currency and its unit rate go in together.
        m_societe->StartTransaction();
        std::memcpy(static_cast<char*>(m_societe->GetBuffer()) + CSociete::kCodeDevise, code, sizeof code);
        bool ok = m_societe->Update(pos) >= 0;
        if (ok) {
          CHistDev hist;
          hist.CreerTauxUnitaire(code);
          ok = m_societe->CloseTransaction();
        } else {
          m_societe->AbortTransaction();
        }
        if (!ok) m_societe->GetEqual(0, &CSociete::kNumero, 2);
      }
      m_societe->Unlock();
    }
  }
  GDialog::OnOK();
}
