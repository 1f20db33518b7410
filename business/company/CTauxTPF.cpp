#include "business/company/CTauxTPF.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

#include "business/company/CSociete.h"
#include "business/company/TauxControls.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "framework/qt/QtText.h"

using namespace TauxControls;

namespace {

uint8_t* Bloc(uint8_t* societe, int code) { return societe + CSociete::kTableTPF + CSociete::kTailleTaux * code; }

}  // namespace

CTauxTPF::CTauxTPF(uint8_t* societe, QWidget* parent) : QWidget(parent), m_societe(societe) {
  setObjectName(QString("dlg%1").arg(kTemplateId));
  const int weights = EAppServices::CurrentDecimals().weights;
  for (int code = 1; code < 10; ++code) {
    const uint8_t* bloc = Bloc(m_societe, code);
    double value;
    std::memcpy(&value, bloc + CSociete::kTaux, sizeof value);
    if (!bloc[CSociete::kTauxParKg]) continue;
    m_montants[code] = value / 100;
    RoundToDecimals(m_montants[code], weights);
  }
  auto* layout = new QVBoxLayout(this);
  auto* codes = new QHBoxLayout;
  m_boutonsCode = new QButtonGroup(this);
  for (int code = 1; code < 10; ++code) {
    auto* button = new QRadioButton(QString("&%1").arg(code), this);
    Nommer(button, m_boutonsCode, kCodes[code - 1]);
    codes->addWidget(button);
  }
  layout->addLayout(codes);
  auto* form = new QFormLayout;
  auto* kinds = new QButtonGroup(this);
  m_radioTaux = new QRadioButton(ToQString(Chaine("Taux")), this);
  m_radioMontant = new QRadioButton(ToQString(Chaine("Montant au Kg")), this);
  Nommer(m_radioTaux, kinds, ctlRadioTaux);
  Nommer(m_radioMontant, kinds, ctlRadioMontant);
  form->addRow(m_radioTaux, m_radioMontant);
  m_taux = Saisie(this, form, ctlTaux, "&Taux :");
  m_montant = Saisie(this, form, ctlMontant, "&Montant :");
  m_achat = Saisie(this, form, ctlAchat, "&Achat :");
  m_vente = Saisie(this, form, ctlVente, "&Vente :");
  layout->addLayout(form);

  connect(m_boutonsCode, &QButtonGroup::idClicked, this, [this](int id) {
    for (int code = 1; code < 10; ++code)
      if (kCodes[code - 1] == id) AfficherCode(code);
  });
  connect(kinds, &QButtonGroup::idClicked, this, [this](int id) { ChoisirParKg(id == ctlRadioMontant); });
  AfficherCode(1);
}

void CTauxTPF::AfficherCode(int code) {
  if (code < 1 || code >= 10) return;
  if (m_code >= 1) Sauver();
  m_code = code;
  m_boutonsCode->button(kCodes[code - 1])->setChecked(true);
  const uint8_t* bloc = Bloc(m_societe, code);
  const bool parKg = bloc[CSociete::kTauxParKg] != 0;
  double value;
  std::memcpy(&value, bloc + CSociete::kTaux, sizeof value);
  AfficherNombre(m_taux, parKg ? 0 : value, EAppServices::CurrentDecimals().rates);
  AfficherNombre(m_montant, m_montants[code], EAppServices::CurrentDecimals().weights);
  AfficherCompte(m_achat, bloc + CSociete::kCompteAchatTaux);
  AfficherCompte(m_vente, bloc + CSociete::kCompteVenteTaux);
  (parKg ? m_radioMontant : m_radioTaux)->setChecked(true);
  m_taux->setEnabled(!parKg);
  m_montant->setEnabled(parKg);
}

void CTauxTPF::ChoisirParKg(bool parKg) {
  Bloc(m_societe, m_code)[CSociete::kTauxParKg] = parKg ? 1 : 0;
  m_taux->setEnabled(!parKg);
  m_montant->setEnabled(parKg);
}

void CTauxTPF::Sauver() {
  if (m_code < 1) return;
  uint8_t* bloc = Bloc(m_societe, m_code);
  if (bloc[CSociete::kTauxParKg]) {
    m_montants[m_code] = LireNombre(m_montant);
  } else {
    const double rate = LireNombre(m_taux);
    std::memcpy(bloc + CSociete::kTaux, &rate, sizeof rate);
  }
  LireCompte(m_achat, bloc + CSociete::kCompteAchatTaux);
  LireCompte(m_vente, bloc + CSociete::kCompteVenteTaux);
}
