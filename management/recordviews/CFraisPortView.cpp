#include "management/recordviews/CFraisPortView.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/FraisPort.h"
#include "dict/Societe.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/RecordViewPages.h"
#include "ui/views/CFichiersDoc.h"

namespace {
namespace FraisPortFP = dict::FraisPort;
constexpr unsigned kNoRightFraisPortView = 5805;
// The accounts: purchase then sales, for national, EU and international
// documents.
constexpr int kCompteFraisPort(bool ventes, int zone) {
  return FraisPortFP::PremierPaireCode.offset + (2 * zone + (ventes ? 1 : 0)) * FraisPortFP::PremierPaireCode.width;
}
constexpr int kTailleCompteFraisPort = FraisPortFP::PremierPaireCode.width;
const char* const kZonesFraisPort[3] = {"&National :", "&U.E. :", "&International :"};

// The band basis (weight) and the cost kind (fixed) last chosen, shared by
// every shipping-cost window of the program.
bool g_paliersPoids = true;
bool g_fraisFixes = true;

QRadioButton* RadioFraisPort(QWidget* parent, int id, const char* text) {
  auto* radio = new QRadioButton(ToQString(text), parent);
  radio->setObjectName(QStringLiteral("ctl%1").arg(id));
  return radio;
}
}  // namespace

CFraisPortView::CFraisPortView(QWidget* parent) : CFichiersView(IDD, parent) {
  SetKeyText(FraisPortFP::Code.offset, FraisPortFP::Code.width);
  auto* layout = new QVBoxLayout(this);
  auto* header = new QGridLayout;
  m_code = AddBoundEdit(header, this, this, 0, 0, "&Code :", IDC_CODE, FraisPortFP::Code);
  AddBoundEdit(header, this, this, 1, 0, "&Libellé :", IDC_LIBELLE, FraisPortFP::Nom);
  header->setColumnStretch(1, 1);
  layout->addLayout(header);

  // How the cost is found.
  auto* calcul = new QGridLayout;
  m_montant = RadioFraisPort(this, IDC_MONTANT, "&Montant à saisir");
  m_pourcentage = RadioFraisPort(this, IDC_POURCENTAGE, "&Pourcentage du Total HT");
  m_taux = new EEdit(IDC_TAUX, this);
  m_taux->Bind(FieldDesc(FraisPortFP::Pourcentage));
  SetOwnerWindow(m_taux, this);
  m_tauxLabel = new QLabel(QStringLiteral("%"), this);
  calcul->addWidget(m_montant, 0, 0);
  calcul->addWidget(m_pourcentage, 1, 0);
  calcul->addWidget(m_taux, 1, 1);
  calcul->addWidget(m_tauxLabel, 1, 2);
  calcul->setColumnStretch(3, 1);
  layout->addLayout(calcul);
  auto* paliers = new QGroupBox(this);
  auto* paliersGrid = new QGridLayout(paliers);
  m_paliers = RadioFraisPort(paliers, IDC_PALIERS, "P&aliers");
  m_paliersHT = RadioFraisPort(paliers, IDC_PALIERS_HT, "Paliers &HT ");
  m_paliersPoids = RadioFraisPort(paliers, IDC_PALIERS_POIDS, "Paliers P&oids exprimé en");
  m_unite = new QComboBox(paliers);
  m_unite->setObjectName(QStringLiteral("ctl%1").arg(IDC_UNITE));
  CSociete::RemplirComboUnitePoids(m_unite);
  m_fixe = RadioFraisPort(paliers, IDC_FIXE, "Frais de port en montant fixe");
  m_pct = RadioFraisPort(paliers, IDC_PCT, "Frais de port en % du montant HT");
  paliersGrid->addWidget(m_paliers, 0, 0);
  paliersGrid->addWidget(m_paliersHT, 1, 0);
  paliersGrid->addWidget(m_paliersPoids, 1, 1, 1, 3);
  paliersGrid->addWidget(m_unite, 1, 4, 1, 2);
  paliersGrid->addWidget(m_fixe, 2, 0, 1, 3);
  paliersGrid->addWidget(m_pct, 2, 3, 1, 4);
  m_seuilsLabel = new QLabel(ToQString("&A partir de :"), paliers);
  m_fraisLabel = new QLabel(ToQString("&Frais de port :"), paliers);
  paliersGrid->addWidget(m_seuilsLabel, 3, 0);
  paliersGrid->addWidget(m_fraisLabel, 4, 0);
  for (int band = 0; band < 7; ++band) {
    m_seuils[band] = new EEdit(kIdsSeuils[band], paliers);
    m_seuils[band]->Bind(EFieldDesc{FraisPortFP::Paliers.type, FraisPortFP::Paliers.At(band), FraisPortFP::Paliers.width, FraisPortFP::Paliers.decimals});
    m_frais[band] = new EEdit(kIdsFrais[band], paliers);
    m_frais[band]->Bind(EFieldDesc{FraisPortFP::Valeurs.type, FraisPortFP::Valeurs.At(band), FraisPortFP::Valeurs.width, FraisPortFP::Valeurs.decimals});
    for (EEdit* edit : {m_seuils[band], m_frais[band]}) {
      SetOwnerWindow(edit, this);
      edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("999999.99")));
    }
    paliersGrid->addWidget(m_seuils[band], 3, band + 1);
    paliersGrid->addWidget(m_frais[band], 4, band + 1);
  }
  m_seuilsLabel->setBuddy(m_seuils[0]);
  m_fraisLabel->setBuddy(m_frais[0]);
  layout->addWidget(paliers);
  // Each group of radios chooses one of its own.
  for (auto group : {std::pair{m_paliersHT, m_paliersPoids}, std::pair{m_fixe, m_pct}}) {
    auto* exclusive = new QButtonGroup(this);
    exclusive->addButton(group.first);
    exclusive->addButton(group.second);
  }
  auto* modes = new QButtonGroup(this);
  for (QRadioButton* radio : {m_montant, m_pourcentage, m_paliers}) modes->addButton(radio);
  for (QRadioButton* radio : {m_montant, m_pourcentage, m_paliers, m_paliersHT, m_paliersPoids, m_fixe, m_pct})
    connect(radio, &QRadioButton::clicked, this, [this] {
      if (m_filling) return;
      SetModified(true);
      if (IsModified())
        RadioLogic();
      else
        ShowMode();
    });
  connect(m_unite, &QComboBox::activated, this, [this](int index) {
    SetModified(true);
    if (IsModified()) GetBuffer()[FraisPortFP::UnitePoids.offset] = static_cast<uint8_t>(m_unite->itemData(index).toInt());
    UpdateControls();
  });

  // Accounts and VAT.
  auto* bas = new QHBoxLayout;
  auto* comptes = new QGroupBox(ToQString("&N° de Compte :"), this);
  auto* comptesGrid = new QGridLayout(comptes);
  m_vente = RadioFraisPort(comptes, IDC_VENTE, "&Vente");
  m_achat = RadioFraisPort(comptes, IDC_ACHAT, "Ac&hat");
  comptesGrid->addWidget(m_vente, 0, 0);
  comptesGrid->addWidget(m_achat, 0, 1);
  for (int zone = 0; zone < 3; ++zone) {
    m_comptes[zone] = new EEdit(kIdsComptes[zone], comptes);
    SetOwnerWindow(m_comptes[zone], this);
    auto* label = new QLabel(ToQString(kZonesFraisPort[zone]), comptes);
    label->setBuddy(m_comptes[zone]);
    comptesGrid->addWidget(label, zone + 1, 0);
    comptesGrid->addWidget(m_comptes[zone], zone + 1, 1);
  }
  connect(m_vente, &QRadioButton::clicked, this, [this] { ShowComptes(true); });
  connect(m_achat, &QRadioButton::clicked, this, [this] { ShowComptes(false); });
  bas->addWidget(comptes, 1);
  auto* tva = new QGroupBox(this);
  auto* tvaBox = new QVBoxLayout(tva);
  m_soumisTva = new QCheckBox(ToQString("&Soumis à une T.V.A."), tva);
  m_soumisTva->setObjectName(QStringLiteral("ctl%1").arg(IDC_SOUMIS_TVA));
  m_tva = new QComboBox(tva);
  m_tva->setObjectName(QStringLiteral("ctl%1").arg(IDC_TVA));
  m_domTom = new QCheckBox(ToQString("TVA D&om-Tom"), tva);
  m_domTom->setObjectName(QStringLiteral("ctl%1").arg(IDC_DOM_TOM));
  tvaBox->addWidget(m_soumisTva);
  tvaBox->addWidget(m_tva);
  tvaBox->addWidget(m_domTom);
  tvaBox->addStretch(1);
  bas->addWidget(tva);
  layout->addLayout(bas);
  layout->addStretch(1);
  const auto caseCochee = [this](QCheckBox* box, int offset, int id) {
    connect(box, &QCheckBox::toggled, this, [this, box, offset, id](bool on) {
      if (m_filling) return;
      SetModified(true);
      if (!IsModified()) {
        UpdateControls();
        return;
      }
      GetBuffer()[offset] = on ? 1 : 0;
      OnControlModified(id, 0);
      (void)box;
    });
  };
  caseCochee(m_soumisTva, FraisPortFP::SoumisTVA.offset, IDC_SOUMIS_TVA);
  caseCochee(m_domTom, FraisPortFP::TVAFigee.offset, IDC_DOM_TOM);
  connect(m_tva, &QComboBox::activated, this, [this](int index) {
    SetModified(true);
    if (IsModified()) GetBuffer()[FraisPortFP::CodeTVA.offset] = static_cast<uint8_t>(m_tva->itemData(index).toInt());
    UpdateControls();
  });
}

QRadioButton* CFraisPortView::GetRadio(int id) const {
  return findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(id));
}

void CFraisPortView::ClearCopiedFields(uint8_t* record) { std::memset(record + FraisPortFP::Code.offset, 0, FraisPortFP::Code.width); }

void CFraisPortView::OnInitialUpdate() {
  const bool nouvelle = GetDocument() && !GetDocument()->m_bDuplicate;
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  m_filling = true;
  if (EAppServices* app = EAppServices::Get())
    if (auto* societe = dynamic_cast<CSociete*>(app->GetSociete())) societe->RemplirComboTVA(m_tva);
  m_filling = false;
  if (GetPosition() == -1 && nouvelle)
    if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
      GetBuffer()[FraisPortFP::UnitePoids.offset] = societe[dict::Societe::UnitePoids.offset];
  m_vente->setChecked(true);
  ShowComptes(true);
  UpdateControls();
  m_code->setFocus();
}

void CFraisPortView::ShowComptes(bool ventes) {
  for (int zone = 0; zone < 3; ++zone) {
    m_comptes[zone]->Bind(EFieldDesc{0, kCompteFraisPort(ventes, zone), kTailleCompteFraisPort, 0});
    m_comptes[zone]->setMaxLength(kTailleCompteFraisPort - 1);
    m_comptes[zone]->UpdateFromRecord();
  }
}

void CFraisPortView::UpdateControls() {
  CFichiersView::UpdateControls();
  const uint8_t* r = GetBuffer();
  if (!r) return;
  m_code->setReadOnly(GetPosition() != -1);
  m_filling = true;
  m_soumisTva->setChecked(r[FraisPortFP::SoumisTVA.offset] != 0);
  m_domTom->setChecked(r[FraisPortFP::TVAFigee.offset] != 0);
  m_tva->setCurrentIndex(std::max(0, m_tva->findData(static_cast<int>(r[FraisPortFP::CodeTVA.offset]))));
  m_unite->setCurrentIndex(std::max(0, m_unite->findData(static_cast<int>(r[FraisPortFP::UnitePoids.offset]))));
  m_filling = false;
  EnableTva();
  for (EEdit* edit : m_comptes) edit->UpdateFromRecord();
  ShowMode();
}

void CFraisPortView::EnableTva() {
  const bool soumis = GetBuffer()[FraisPortFP::SoumisTVA.offset] != 0;
  m_tva->setEnabled(soumis);
  m_domTom->setEnabled(soumis);
}

void CFraisPortView::ShowMode() {
  const uint8_t mode = GetBuffer()[FraisPortFP::TypeCalcul.offset];
  const bool paliers = mode == modePaliersHT || mode == modePaliersPoids || mode == modePaliersHTPct ||
                       mode == modePaliersPoidsPct;
  m_filling = true;
  m_montant->setChecked(!paliers && mode != modePourcentage);
  m_pourcentage->setChecked(mode == modePourcentage);
  m_paliers->setChecked(paliers);
  if (paliers) {
    (mode == modePaliersPoids || mode == modePaliersPoidsPct ? m_paliersPoids : m_paliersHT)->setChecked(true);
    (mode == modePaliersHTPct || mode == modePaliersPoidsPct ? m_pct : m_fixe)->setChecked(true);
  }
  m_filling = false;
  RadioLogic();
}

void CFraisPortView::RadioLogic() {
  if (m_filling) return;
  m_filling = true;
  const bool paliers = m_paliers->isChecked();
  m_paliersHT->setEnabled(paliers);
  m_paliersPoids->setEnabled(paliers);
  m_fixe->setEnabled(paliers);
  m_pct->setEnabled(paliers);
  for (auto [radio, autre, souvenir] :
       {std::tuple{m_paliersPoids, m_paliersHT, &g_paliersPoids}, std::tuple{m_fixe, m_pct, &g_fraisFixes}}) {
    // Unchecked radios of a group: QButtonGroup keeps one checked unless
    // it is made non-exclusive for the time being.
    QButtonGroup* groupe = radio->group();
    if (paliers) {
      if (radio->isChecked())
        *souvenir = true;
      else if (autre->isChecked())
        *souvenir = false;
      radio->setChecked(*souvenir);
      autre->setChecked(!*souvenir);
    } else {
      if (groupe) groupe->setExclusive(false);
      radio->setChecked(false);
      autre->setChecked(false);
      if (groupe) groupe->setExclusive(true);
    }
  }
  m_unite->setEnabled(paliers && m_paliersPoids->isChecked());
  m_taux->setEnabled(m_pourcentage->isChecked());
  m_tauxLabel->setEnabled(m_pourcentage->isChecked());
  m_seuilsLabel->setEnabled(paliers);
  m_fraisLabel->setEnabled(paliers);
  for (int band = 0; band < 7; ++band) {
    m_seuils[band]->setEnabled(paliers);
    m_frais[band]->setEnabled(paliers);
  }
  m_filling = false;
}

intptr_t CFraisPortView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = CFichiersView::OnControlModified(wParam, lParam);
  if (wParam == IDC_SOUMIS_TVA) {
    EnableTva();
    if (!GetBuffer()[FraisPortFP::SoumisTVA.offset]) {
      const QSignalBlocker blocker(m_tva);
      m_tva->setCurrentIndex(0);
    }
  }
  return result;
}

bool CFraisPortView::CanModify() {
  if (EWistral::HasRight(kRightFraisPort)) return true;
  ShowError(kNoRightFraisPortView);
  return false;
}

uint8_t CFraisPortView::ModeChoisi() const {
  if (m_pourcentage->isChecked()) return modePourcentage;
  if (m_paliers->isChecked() && m_paliersHT->isChecked()) return m_pct->isChecked() ? modePaliersHTPct : modePaliersHT;
  if (m_paliers->isChecked() && m_paliersPoids->isChecked())
    return m_pct->isChecked() ? modePaliersPoidsPct : modePaliersPoids;
  return modeSaisi;
}

bool CFraisPortView::Validate() {
  uint8_t* r = GetBuffer();
  if (!r[FraisPortFP::Code.offset]) {
    m_code->setFocus();
    ShowError(kCodeVide);
    return false;
  }
  if (EAppServices* app = EAppServices::Get())
    for (int zone = 0; zone < 3; ++zone)
      for (bool ventes : {false, true}) {
        const Chaine compte(reinterpret_cast<const char*>(r + kCompteFraisPort(ventes, zone)), kTailleCompteFraisPort,
                            true);
        if (!app->CheckCompteComplet(compte, Chaine())) {
          (ventes ? m_vente : m_achat)->setChecked(true);
          ShowComptes(ventes);
          m_comptes[zone]->setFocus();
          return false;
        }
      }
  // Each threshold at least the one before; an unused (zero) band keeps
  // the one before it.
  const EAppServices::Decimals& decimals = EAppServices::CurrentDecimals();
  const int precision = r[FraisPortFP::TypeCalcul.offset] == modePaliersHT ? decimals.shippingBrackets : decimals.quantities;
  double precedent = RecordGet<double>(r, FraisPortFP::Paliers.At(0));
  for (int band = 1; band < 7; ++band) {
    const double seuil = RecordGet<double>(r, FraisPortFP::Paliers.At(band));
    if (seuil == 0) continue;
    if (seuil < precedent) {
      Chaine format;
      format.LoadString(kSeuilDecroissant);
      Chaine text;
      text.Format(format.GetString(), precision, seuil, precision, precedent);
      m_seuils[band]->setFocus();
      EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                    0);
      return false;
    }
    precedent = seuil;
  }
  r[FraisPortFP::TypeCalcul.offset] = ModeChoisi();
  return true;
}

void CFraisPortView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }
