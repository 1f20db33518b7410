#include "management/referenceviews/CFamComptes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include "dict/Famille.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/RecordPageControls.h"
#include "ui/browse/EEditTableCombos.h"

namespace {
namespace F = dict::Famille;
// Account roots offered by the chart's list: sales and purchases.
constexpr int32_t kRacineVentes = 700, kRacineAchats = 600;
// The purchase and the sale account of each VAT code.
const DFieldLayout kAchats[CFamComptes::kNbCodes] = {F::ParamA1, F::ParamA2, F::ParamA3, F::ParamA4, F::ParamA5,
                                                     F::ParamA6, F::ParamA7, F::ParamA8, F::ParamA9, F::ParamA10};
const DFieldLayout kVentes[CFamComptes::kNbCodes] = {F::ParamB1, F::ParamB2, F::ParamB3, F::ParamB4, F::ParamB5,
                                                     F::ParamB6, F::ParamB7, F::ParamB8, F::ParamB9, F::ParamB10};
}  // namespace

CFamComptes::CFamComptes(CFichiersView& view, QWidget* parent) : CFamPage(IDD, view, parent) {
  setWindowTitle(ToQString("Numéros de comptes / Ventilation Analytiques"));
  auto* layout = new QVBoxLayout(this);
  auto* choix = new QGroupBox(ToQString("Choix : "), this);
  auto* choixLayout = new QHBoxLayout(choix);
  m_vente = new QRadioButton(ToQString("&Vente"), choix);
  SetControlId(m_vente, IDC_VENTE);
  m_achat = new QRadioButton(ToQString("&Achat"), choix);
  SetControlId(m_achat, IDC_ACHAT);
  choixLayout->addWidget(m_vente);
  choixLayout->addWidget(m_achat);
  layout->addWidget(choix);
  connect(m_vente, &QRadioButton::clicked, this, [this] { Montrer(true); });
  connect(m_achat, &QRadioButton::clicked, this, [this] { Montrer(false); });

  auto* comptes = new QGroupBox(ToQString("Numéros de compte"), this);
  auto* grid = new QGridLayout(comptes);
  grid->addWidget(new QLabel(ToQString("&National :"), comptes), 0, 0);
  for (int n = 0; n < kNbCodes; ++n) {
    Chaine label = n ? Chaine("Code TVA ") + Chaine(QByteArray::number(n).constData()) : Chaine("TVA Exo.");
    grid->addWidget(new QLabel(ToQString(label), comptes), n + 1, 0);
    m_nationaux[n] = new EEditNoCompta(kNationaux[n], comptes);
    SetOwnerWindow(m_nationaux[n], this);
    grid->addWidget(m_nationaux[n], n + 1, 1);
  }
  m_ue = new EEditNoCompta(IDC_UE, comptes);
  SetOwnerWindow(m_ue, this);
  grid->addWidget(new QLabel(ToQString("&U.E. :"), comptes), kNbCodes + 1, 0);
  grid->addWidget(m_ue, kNbCodes + 1, 1);
  m_international = new EEditNoCompta(IDC_INTERNATIONAL, comptes);
  SetOwnerWindow(m_international, this);
  grid->addWidget(new QLabel(ToQString("&International :"), comptes), kNbCodes + 2, 0);
  grid->addWidget(m_international, kNbCodes + 2, 1);
  layout->addWidget(comptes);
  layout->addStretch(1);
  Montrer(true);
}

void CFamComptes::Montrer(bool ventes) {
  m_ventes = ventes;
  m_vente->setChecked(ventes);
  m_achat->setChecked(!ventes);
  uint8_t* record = Record();
  const int32_t racine = ventes ? kRacineVentes : kRacineAchats;
  // The EU and international accounts: purchase, then sale, of each.
  const DFieldLayout& ue = ventes ? F::ParamC2 : F::ParamC1;
  const DFieldLayout& international = ventes ? F::ParamC4 : F::ParamC3;
  m_ue->SetBuffer(ue.id, record);
  m_international->SetBuffer(international.id, record);
  for (EEditNoCompta* combo : {m_ue, m_international}) combo->SetAccountKind(racine);
  for (int n = 0; n < kNbCodes; ++n) {
    m_nationaux[n]->SetBuffer((ventes ? kVentes : kAchats)[n].id, record);
    m_nationaux[n]->SetAccountKind(racine);
  }
  EControl::SetOrigin(this, record);
}

void CFamComptes::OnSetActive() { Montrer(m_ventes); }
