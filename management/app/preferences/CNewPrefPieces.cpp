#include "management/app/preferences/CNewPrefPieces.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "business/catalogue/CDepot.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "dict/Textes.h"
#include "framework/orvasse/EFieldText.h"
#include "ui/controls/GEditCombo.h"

namespace {

namespace s = dict::Societe;

enum : unsigned {
  kGeneralNewPrefPieces = 5067, kVentesNewPrefPieces = 5742, kAchatsNewPrefPieces = 5059, kStockNewPrefPieces = 5080, kTva = 5055, kPrioriteRemise = 5063,
  kFraisPoids = 7079, kSurDebits = 5056, kSurEncaissements = 5057, kSurArticle = 5061, kSurClient = 5062,
  kPoidsBrut = 7044, kPoidsNet = 7043, kCalculPoids = 64951, kTextePied = 65384, kAutoLiquidation = 65385
};

// How an option of the tree is kept in its byte.
enum class KindNewPrefPieces { Check, FirstOfPair, SecondOfPair };
struct SOptionNewPrefPieces {
  int id;
  int offset;
  KindNewPrefPieces kind;
};

// The options in the order they are stored; the transfer option comes
// after the stock warning it depends on.
constexpr SOptionNewPrefPieces kOptionsNewPrefPieces[] = {
    {CNewPrefPieces::kRupture, s::WarnNegativeStockMakes.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kStockAlerte, s::WarnAtteintStockAlerte.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kTransfertRupture, s::OptionStockDepot.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kFacturesPeriodiques, s::FacturationPeriodiqueOuverture.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kAlertesPeriodiques, s::AlertesFacturationPeriodiqueOuverture.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kValidation, s::AvoirsOuFacturesValidation.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kValidationTransferts, s::LivraisonOuRegroupementTransfert.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kTarifComposants, s::OptionMAJArtCompose.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kTvaDebitsVentes, s::EncaissementsSurDebitsSur.offset, KindNewPrefPieces::FirstOfPair},
    {CNewPrefPieces::kTtcAchats, s::TTCCalculMode.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kTvaDebitsAchats, s::EncaissementsSurDebitsSur2.offset, KindNewPrefPieces::FirstOfPair},
    {CNewPrefPieces::kNumeroAchats, s::FacturesEtReceptionBons.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kRaisonSocialeAchats, s::SocialeRaisonParTiers2.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kFraisApproche, s::PxCout.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kSommeil, s::StockPiecesDansSommeil.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kNonFacturables, s::ArticlesBillableAutorise.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kPoidsBrutAchats, s::UniquementNetPoidsUniquement2.offset, KindNewPrefPieces::FirstOfPair},
    {CNewPrefPieces::kStockInsuffisant, s::NegativeStockMakesVente.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kDeeeVentes, s::DEEEExclure.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kDeeeAchats, s::DEEEExclure2.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kEcoMobilier, s::PayerNetDuMobilier.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kPortReception, s::ReceptionPremiereLaLors.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kControleDate, s::ChronoAvertissement.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kAvoirsNegatifs, s::NegativeStayMayMontants.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kTtcVentes, s::InclusTaxeSaisiPx.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kRemiseClient, s::ClientSurArtSur.offset, KindNewPrefPieces::SecondOfPair},
    {CNewPrefPieces::kNumeroVentes, s::LivraisonBonsEtCommandes.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kRaisonSocialeVentes, s::SocialeRaisonParTiers.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kVentePerte, s::WarnCoutVente.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kArticlesLies, s::LiesArticlesAutomatiqueInsertion.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kPortLivraison, s::LivraisonPremiereLaLors.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kPortCommissions, s::CASurCommissionsPort.offset, KindNewPrefPieces::Check},
    {CNewPrefPieces::kPoidsBrutVentes, s::UniquementNetPoidsUniquement.offset, KindNewPrefPieces::FirstOfPair},
};

// A check item of the tree and the text of its string.
struct SCheck {
  int id;
  unsigned text;
  int offset;
};

}  // namespace

COptionTreeCtrlPrefPieces::COptionTreeCtrlPrefPieces(int id, QWidget* parent) : CCheckOptionTreeCtrl(id, parent) {
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { OnItemChanged(item); });
}

void COptionTreeCtrlPrefPieces::AddRadioPair(int firstId, const QString& first, int secondId, const QString& second,
                                             QTreeWidgetItem* parent, bool secondChecked) {
  QTreeWidgetItem* a = AddItem(firstId, first, parent, 0, 0);
  QTreeWidgetItem* b = AddItem(secondId, second, parent, 0, 0);
  if (!a || !b) return;
  m_updating = true;
  a->setCheckState(0, secondChecked ? Qt::Unchecked : Qt::Checked);
  b->setCheckState(0, secondChecked ? Qt::Checked : Qt::Unchecked);
  m_updating = false;
  m_partners.insert(a, b);
  m_partners.insert(b, a);
}

void COptionTreeCtrlPrefPieces::SetMaster(QTreeWidgetItem* master, QTreeWidgetItem* first, QTreeWidgetItem* second) {
  m_master = master;
  m_first = first;
  m_second = second;
}

int COptionTreeCtrlPrefPieces::GetCheck(int id) const {
  const QTreeWidgetItem* item = GetItem(id);
  return item && item->checkState(0) == Qt::Checked ? 1 : 0;
}

void COptionTreeCtrlPrefPieces::SetUsable(QTreeWidgetItem* item, bool usable) {
  if (!item) return;
  item->setFlags(usable ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
}

void COptionTreeCtrlPrefPieces::OnItemChanged(QTreeWidgetItem* item) {
  if (m_updating || !item) return;
  m_updating = true;
  if (QTreeWidgetItem* partner = m_partners.value(item, nullptr)) {
    // One radio of the pair is always the chosen one.
    const bool checked = item->checkState(0) == Qt::Checked;
    if (!checked && partner->checkState(0) != Qt::Checked)
      item->setCheckState(0, Qt::Checked);
    else if (checked)
      partner->setCheckState(0, Qt::Unchecked);
  } else if (item == m_master) {
    const bool on = item->checkState(0) == Qt::Checked;
    for (QTreeWidgetItem* dependent : {m_first, m_second}) {
      if (!dependent) continue;
      SetUsable(dependent, on);
      if (!on) dependent->setCheckState(0, Qt::Unchecked);
    }
  }
  m_updating = false;
}

CNewPrefPieces::CNewPrefPieces(uint8_t* record, QWidget* parent)
    : CNewPrefPage(IDD, PrefText(IDD), 4150, parent), m_record(record) {}

void CNewPrefPieces::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  m_tree = new COptionTreeCtrlPrefPieces(IDC_TREE, this);
  layout->addWidget(m_tree, 1);
  auto* poids = new QGroupBox(PrefText(kCalculPoids), this);
  auto* poidsLayout = new QHBoxLayout(poids);
  m_unitePoids = new QComboBox(poids);
  m_unitePoids->setObjectName(QStringLiteral("ctl%1").arg(IDC_UNITE_POIDS));
  CSociete::RemplirComboUnitePoids(m_unitePoids);
  poidsLayout->addWidget(m_unitePoids);
  layout->addWidget(poids);
  auto* textes = new QFormLayout;
  m_textePied = new GEditCombo(IDC_TEXTE_PIED, this);
  m_textePied->setObjectName(QStringLiteral("ctl%1").arg(IDC_TEXTE_PIED));
  m_autoLiquidation = new GEditCombo(IDC_AUTO_LIQUIDATION, this);
  m_autoLiquidation->setObjectName(QStringLiteral("ctl%1").arg(IDC_AUTO_LIQUIDATION));
  textes->addRow(PrefText(kTextePied), m_textePied);
  textes->addRow(PrefText(kAutoLiquidation), m_autoLiquidation);
  layout->addLayout(textes);
  if (!m_record) return;
  // The standard texts by their number, shown by their title.
  for (auto [combo, field] : {std::pair{m_textePied, FieldDesc(s::IdTextePied)},
                              std::pair{m_autoLiquidation, FieldDesc(s::IdTexteAutoLiquidation)}}) {
    combo->Bind(field);
    combo->Init(dict::Textes::kTableId, dict::Textes::Key0.number, dict::Textes::Key1.number, dict::Textes::ID.id,
                m_record);
  }

  const int unite = m_unitePoids->findData(m_record[s::UnitePoids.offset]);
  m_unitePoids->setCurrentIndex(unite);
  connect(m_unitePoids, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index < 0) return;
    m_record[s::UnitePoids.offset] = static_cast<uint8_t>(m_unitePoids->itemData(index).toInt());
    ForwardModified(IDC_UNITE_POIDS, 0);
  });

  auto checks = [this](QTreeWidgetItem* group, std::initializer_list<SCheck> items) {
    for (const SCheck& c : items) {
      QTreeWidgetItem* item = m_tree->AddItem(c.id, PrefText(c.text), group, 0, 0);
      if (item) item->setCheckState(0, m_record[c.offset] ? Qt::Checked : Qt::Unchecked);
    }
  };
  auto pair = [this](QTreeWidgetItem* group, int first, unsigned firstText, int second, unsigned secondText,
                     int offset) {
    m_tree->AddRadioPair(first, PrefText(firstText), second, PrefText(secondText), group, m_record[offset] != 0);
  };
  auto group = [this](unsigned text, QTreeWidgetItem* parent = nullptr) {
    return m_tree->AddGroup(static_cast<int>(text), PrefText(text), parent, true);
  };

  // General options. Without the stock warning its two dependents are
  // greyed, and no document is refused for want of stock.
  m_multiDepot = EAppServices::Get() && EAppServices::Get()->GetDepotCache().size() > 2 * CDepot::kCacheEntrySize;
  const bool rupture = m_record[s::WarnNegativeStockMakes.offset] != 0;
  if (!rupture) m_record[s::NegativeStockMakesVente.offset] = 0;
  QTreeWidgetItem* general = group(kGeneralNewPrefPieces);
  checks(general, {{kRupture, 5066, s::WarnNegativeStockMakes.offset}});
  if (m_multiDepot) checks(general, {{kTransfertRupture, 7046, s::OptionStockDepot.offset}});
  checks(general, {{kStockInsuffisant, 7171, s::NegativeStockMakesVente.offset}});
  m_tree->SetMaster(m_tree->GetItem(kRupture), m_tree->GetItem(kTransfertRupture), m_tree->GetItem(kStockInsuffisant));
  COptionTreeCtrlPrefPieces::SetUsable(m_tree->GetItem(kTransfertRupture), rupture);
  COptionTreeCtrlPrefPieces::SetUsable(m_tree->GetItem(kStockInsuffisant), rupture);
  checks(general, {{kStockAlerte, 7455, s::WarnAtteintStockAlerte.offset},
                   {kFacturesPeriodiques, 5065, s::FacturationPeriodiqueOuverture.offset},
                   {kAlertesPeriodiques, 6770, s::AlertesFacturationPeriodiqueOuverture.offset},
                   {kAvoirsNegatifs, 5064, s::NegativeStayMayMontants.offset}});

  QTreeWidgetItem* ventes = group(kVentesNewPrefPieces);
  checks(ventes, {{kTtcVentes, 5058, s::InclusTaxeSaisiPx.offset}});
  pair(group(kTva, ventes), kTvaDebitsVentes, kSurDebits, kTvaEncaissementsVentes, kSurEncaissements,
       s::EncaissementsSurDebitsSur.offset);
  pair(group(kPrioriteRemise, ventes), kRemiseArticle, kSurArticle, kRemiseClient, kSurClient,
       s::ClientSurArtSur.offset);
  checks(ventes, {{kTarifComposants, 5060, s::OptionMAJArtCompose.offset},
                  {kNumeroVentes, 5052, s::LivraisonBonsEtCommandes.offset},
                  {kRaisonSocialeVentes, 5051, s::SocialeRaisonParTiers.offset},
                  {kVentePerte, 5053, s::WarnCoutVente.offset},
                  {kValidation, 6759, s::AvoirsOuFacturesValidation.offset},
                  {kValidationTransferts, 6760, s::LivraisonOuRegroupementTransfert.offset},
                  {kControleDate, 6782, s::ChronoAvertissement.offset},
                  {kDeeeVentes, 6697, s::DEEEExclure.offset},
                  {kEcoMobilier, 7438, s::PayerNetDuMobilier.offset},
                  {kArticlesLies, 6955, s::LiesArticlesAutomatiqueInsertion.offset},
                  {kPortLivraison, 4525, s::LivraisonPremiereLaLors.offset},
                  {kPortCommissions, 7287, s::CASurCommissionsPort.offset}});
  pair(group(kFraisPoids, ventes), kPoidsBrutVentes, kPoidsBrut, kPoidsNetVentes, kPoidsNet,
       s::UniquementNetPoidsUniquement.offset);

  QTreeWidgetItem* achats = group(kAchatsNewPrefPieces);
  checks(achats, {{kTtcAchats, 5058, s::TTCCalculMode.offset}});
  pair(group(kTva, achats), kTvaDebitsAchats, kSurDebits, kTvaEncaissementsAchats, kSurEncaissements,
       s::EncaissementsSurDebitsSur2.offset);
  checks(achats, {{kNumeroAchats, 5054, s::FacturesEtReceptionBons.offset},
                  {kRaisonSocialeAchats, 5051, s::SocialeRaisonParTiers2.offset},
                  {kFraisApproche, 5050, s::PxCout.offset},
                  {kDeeeAchats, 6697, s::DEEEExclure2.offset},
                  {kPortReception, 4526, s::ReceptionPremiereLaLors.offset}});
  pair(group(kFraisPoids, achats), kPoidsBrutAchats, kPoidsBrut, kPoidsNetAchats, kPoidsNet,
       s::UniquementNetPoidsUniquement2.offset);

  checks(group(kStockNewPrefPieces), {{kSommeil, 6937, s::StockPiecesDansSommeil.offset},
                         {kNonFacturables, 6938, s::ArticlesBillableAutorise.offset}});
}

void CNewPrefPieces::Store() {
  if (!m_record || !m_tree) return;
  m_record[s::OptionStockDepot.offset] = 0;
  for (const SOptionNewPrefPieces& o : kOptionsNewPrefPieces) {
    if (o.id == kTransfertRupture && !(m_multiDepot && m_record[s::WarnNegativeStockMakes.offset] == 1)) continue;
    const int checked = m_tree->GetCheck(o.id);
    m_record[o.offset] = static_cast<uint8_t>(o.kind == KindNewPrefPieces::FirstOfPair ? !checked : checked);
  }
}
