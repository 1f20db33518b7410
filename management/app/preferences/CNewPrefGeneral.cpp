#include "management/app/preferences/CNewPrefGeneral.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>
#include <cstring>

#include "business/company/CPays.h"
#include "dict/Banque.h"
#include "dict/Societe.h"
#include "framework/dravik/CDlgSauvegarderDossier.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/app/CTralonApp.h"
#include "ui/controls/CCheckOptionTreeCtrl.h"
#include "ui/controls/GEditCombo.h"

namespace {

namespace s = dict::Societe;

// "Toujours me proposer de sauvegarder le dossier avant de quitter".
enum : unsigned { kGeneral = 5067, kBanque = 65386, kTexteProposerSauvegarde = 62802 };

const char kPreferencesNewPrefGeneral[] = "Préférences";
const char kImprimanteValue[] = "Sauvegarder Imprimante";
const char kCartable[] = "Cartable";
const char kGeolocScale[] = "GeolocScale";

struct SEchelle {
  const char* texte;
  int metres;
};
constexpr SEchelle kEchelles[] = {{"25 m", 25},    {"50 m", 50},     {"100 m", 100},    {"250 m", 250},
                                  {"500 m", 500},  {"1 Km", 1000},   {"2,5 Km", 2500},  {"5 Km", 5000}};

}  // namespace

CNewPrefGeneral::CNewPrefGeneral(uint8_t* record, QWidget* parent)
    : CNewPrefPage(IDD, PrefText(IDD), 4874, parent), m_record(record) {}

bool CNewPrefGeneral::IsChecked(int id) const {
  const QTreeWidgetItem* item = m_tree ? m_tree->GetItem(id) : nullptr;
  return item && item->checkState(0) == Qt::Checked;
}

void CNewPrefGeneral::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_banque = new GEditCombo(IDC_BANQUE, this);
  m_banque->setObjectName(QStringLiteral("ctl%1").arg(IDC_BANQUE));
  form->addRow(PrefText(kBanque), m_banque);
  m_pays = new QComboBox(this);
  m_pays->setObjectName(QStringLiteral("ctl%1").arg(IDC_PAYS));
  form->addRow(PrefText(IDC_PAYS), m_pays);
  layout->addLayout(form);
  m_tree = new CCheckOptionTreeCtrl(IDC_TREE, this);
  layout->addWidget(m_tree, 1);
  m_echelle = new QComboBox(this);
  m_echelle->setObjectName(QStringLiteral("ctl%1").arg(IDC_ECHELLE));
  auto* echelle = new QFormLayout;
  echelle->addRow(PrefText(IDC_ECHELLE), m_echelle);
  layout->addLayout(echelle);

  m_imprimante = ERegKey(Chaine(kPreferencesNewPrefGeneral))[kImprimanteValue].Get(0u);
  int16_t pays = 0;
  if (m_record) std::memcpy(&pays, m_record + s::PaysSociete.offset, sizeof pays);
  CPays::RemplirComboPays(m_pays, pays);
  if (m_record) {
    // The default bank by its code, found by its code or name.
    m_banque->Bind(FieldDesc(s::CodeBanqueDefaut));
    m_banque->Init(dict::Banque::kTableId, dict::Banque::Key0.number, dict::Banque::Key1.number, dict::Banque::Code.id,
                   m_record);
  }

  QTreeWidgetItem* group = m_tree->AddGroup(static_cast<int>(kGeneral), PrefText(kGeneral), nullptr, true);
  auto add = [this, group](int id, unsigned text, bool checked) {
    if (QTreeWidgetItem* item = m_tree->AddItem(id, PrefText(text), group, 0, 0))
      item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  };
  add(kClientServeur, 5070, CTralonApp::GetClientServerMode() != 0);
  add(kImprimante, 5069, m_imprimante != 0);
  if (m_record) {
    add(kCryptagePdf, 7180, m_record[s::EncryptionPDF.offset] == 0);
    add(kExchange, 7303, m_record[s::OffChange.offset] == 0);
  }
  add(kProposerSauvegarde, kTexteProposerSauvegarde, CDlgSauvegarderDossier::MustShow());

  for (const SEchelle& e : kEchelles) m_echelle->addItem(ToQString(e.texte), e.metres);
  const int stored = static_cast<int>(ERegKey(Chaine(kCartable))[kGeolocScale].Get(kEchelleDefaut));
  m_echelle->setCurrentIndex(std::max(m_echelle->findData(stored), 0));
}

void CNewPrefGeneral::Store() {
  if (!m_record || !m_tree) return;
  if (m_pays->currentIndex() >= 0) {
    const auto pays = static_cast<uint16_t>(m_pays->currentData().toInt());
    std::memcpy(m_record + s::PaysSociete.offset, &pays, sizeof pays);
  }
  m_record[s::EncryptionPDF.offset] = IsChecked(kCryptagePdf) ? 0 : 1;
  m_record[s::OffChange.offset] = IsChecked(kExchange) ? 0 : 1;
}

void CNewPrefGeneral::StoreRegistry() {
  if (!m_tree) return;
  CTralonApp::SetClientServerMode(IsChecked(kClientServeur) ? 1 : 0);
  m_imprimante = IsChecked(kImprimante) ? 1 : 0;
  ERegKey(Chaine(kPreferencesNewPrefGeneral))[kImprimanteValue].Set(m_imprimante);
  CDlgSauvegarderDossier::SetMustShow(IsChecked(kProposerSauvegarde));
  ERegKey(Chaine(kCartable))[kGeolocScale].Set(static_cast<uint32_t>(m_echelle->currentData().toInt()));
}
