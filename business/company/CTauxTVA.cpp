#include "business/company/CTauxTVA.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

#include "business/company/CSociete.h"
#include "business/company/CSocieteCompta.h"
#include "business/company/TauxControls.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"

using namespace TauxControls;

namespace {

const char* const kLibellesCodes[10] = {"E&xo.", "&1", "&2", "&3", "&4", "&5", "&6", "&7", "&8", "&9"};

uint8_t* BlocTauxTVA(uint8_t* societe, int code) { return societe + CSociete::kTableTVA + CSociete::kTailleTaux * code; }

}  // namespace

CTauxTVA::CTauxTVA(uint8_t* societe, uint8_t* compta, QWidget* parent)
    : QWidget(parent), m_societe(societe), m_compta(compta) {
  setObjectName(QString("dlg%1").arg(kTemplateId));
  auto* layout = new QVBoxLayout(this);
  auto* codes = new QHBoxLayout;
  m_boutonsCode = new QButtonGroup(this);
  for (int code = 0; code < 10; ++code) {
    auto* button = new QRadioButton(ToQString(Chaine(kLibellesCodes[code])), this);
    Nommer(button, m_boutonsCode, kCodes[code]);
    codes->addWidget(button);
  }
  layout->addLayout(codes);
  auto* form = new QFormLayout;
  m_taux = Saisie(this, form, ctlTaux, "&Taux :");
  m_domTom = new QCheckBox(ToQString(Chaine("&Dom-Tom")), this);
  m_domTom->setObjectName(QString("ctl%1").arg(ctlDomTom));
  form->addRow(m_domTom);
  auto* pair = new QButtonGroup(this);
  m_radioDebits = new QRadioButton(ToQString(Chaine("&Débits")), this);
  m_radioEncaissements = new QRadioButton(ToQString(Chaine("&Encaissements")), this);
  Nommer(m_radioDebits, pair, ctlDebits);
  Nommer(m_radioEncaissements, pair, ctlEncaissements);
  form->addRow(m_radioDebits, m_radioEncaissements);
  m_achat = Saisie(this, form, ctlAchat, "&Achat :");
  m_vente = Saisie(this, form, ctlVente, "&Vente :");
  m_intracom = Saisie(this, form, ctlIntracom, "&Intracommunautaire :");
  m_deeeAchat = Saisie(this, form, ctlDeeeAchat, "Comptabilisation de la DEEE &HT :  Achat :");
  m_deeeVente = Saisie(this, form, ctlDeeeVente, "Vente :");
  m_mobilierAchat = Saisie(this, form, ctlMobilierAchat, "L'éco-participation sur mobilier &HT :  Achat :");
  m_mobilierVente = Saisie(this, form, ctlMobilierVente, "Vente :");
  layout->addLayout(form);

  connect(m_boutonsCode, &QButtonGroup::idClicked, this, [this](int id) {
    for (int code = 0; code < 10; ++code)
      if (kCodes[code] == id) AfficherCode(code);
  });
  connect(pair, &QButtonGroup::idClicked, this, [this](int id) {
    Sauver();
    AfficherPaire(id == ctlDebits);
  });
  m_radioDebits->setChecked(true);
  m_boutonsCode->button(kCodes[1])->setChecked(true);
  AfficherCode(1);
}

void CTauxTVA::AfficherCode(int code) {
  if (code < 0 || code >= 10) return;
  if (m_code >= 0) Sauver();
  m_code = code;
  m_boutonsCode->button(kCodes[code])->setChecked(true);
  const bool taux = code != 0;
  for (QWidget* w : std::initializer_list<QWidget*>{m_taux, m_domTom, m_achat, m_vente, m_intracom, m_radioDebits,
                                                     m_radioEncaissements})
    w->setEnabled(taux);
  const uint8_t* bloc = BlocTauxTVA(m_societe, code);
  double rate;
  std::memcpy(&rate, bloc + CSociete::kTaux, sizeof rate);
  AfficherNombre(m_taux, rate, EAppServices::CurrentDecimals().rates);
  m_domTom->setChecked(bloc[CSociete::kTauxParKg] != 0);
  AfficherCompte(m_intracom, m_compta + CSocieteCompta::kCompteTVAIntracom + kTailleCompte * code);
  AfficherCompte(m_deeeAchat, m_societe + CSociete::kComptesTVA + 2 * kTailleCompte * code);
  AfficherCompte(m_deeeVente, m_societe + CSociete::kComptesTVA + 2 * kTailleCompte * code + kTailleCompte);
  AfficherCompte(m_mobilierAchat, m_societe + CSociete::kComptesTVA2 + 2 * kTailleCompte * code);
  AfficherCompte(m_mobilierVente, m_societe + CSociete::kComptesTVA2 + 2 * kTailleCompte * code + kTailleCompte);
  AfficherPaire(m_radioDebits->isChecked());
}

void CTauxTVA::AfficherPaire(bool debits) {
  m_debits = debits;
  if (m_code == 0) {
    // The exempt code has no account pair.
    m_achat->clear();
    m_vente->clear();
    return;
  }
  const uint8_t* bloc = BlocTauxTVA(m_societe, m_code);
  AfficherCompte(m_achat, bloc + (debits ? CSociete::kCompteAchatTaux : CSociete::kCompteAchatTaux2));
  AfficherCompte(m_vente, bloc + (debits ? CSociete::kCompteVenteTaux : CSociete::kCompteVenteTaux2));
}

void CTauxTVA::Sauver() {
  if (m_code < 0) return;
  uint8_t* bloc = BlocTauxTVA(m_societe, m_code);
  if (m_code != 0) {
    const double rate = LireNombre(m_taux);
    std::memcpy(bloc + CSociete::kTaux, &rate, sizeof rate);
    bloc[CSociete::kTauxParKg] = m_domTom->isChecked() ? 1 : 0;
    LireCompte(m_achat, bloc + (m_debits ? CSociete::kCompteAchatTaux : CSociete::kCompteAchatTaux2));
    LireCompte(m_vente, bloc + (m_debits ? CSociete::kCompteVenteTaux : CSociete::kCompteVenteTaux2));
    LireCompte(m_intracom, m_compta + CSocieteCompta::kCompteTVAIntracom + kTailleCompte * m_code);
  }
  LireCompte(m_deeeAchat, m_societe + CSociete::kComptesTVA + 2 * kTailleCompte * m_code);
  LireCompte(m_deeeVente, m_societe + CSociete::kComptesTVA + 2 * kTailleCompte * m_code + kTailleCompte);
  LireCompte(m_mobilierAchat, m_societe + CSociete::kComptesTVA2 + 2 * kTailleCompte * m_code);
  LireCompte(m_mobilierVente, m_societe + CSociete::kComptesTVA2 + 2 * kTailleCompte * m_code + kTailleCompte);
}
