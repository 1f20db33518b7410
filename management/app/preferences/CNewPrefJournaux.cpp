#include "management/app/preferences/CNewPrefJournaux.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "business/catalogue/RecordBytes.h"
#include "dict/Societe.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/app/AccountingFolders.h"
#include "ui/browse/EEditTableCombos.h"
#include "ui/controls/CStaticIcon.h"

namespace {

namespace s = dict::Societe;

enum : unsigned {
  kDossiersNewPrefJournaux = 65346, kLier = 65347, kParcourirNewPrefJournaux = 65348, kGroupeJournaux = 65349, kAnalytique = 65350,
  kFamillesArticles = 65351, kFamillesTiers = 65352, kFiltre = 65353, kTitreNewPrefJournaux = 65354
};

// A journal field: its control, caption, variable and journal type.
struct SJournal {
  int id;
  unsigned caption;
  uint32_t variable;
  int32_t type;
};
constexpr SJournal kJournaux[] = {
    {CNewPrefJournaux::IDC_VENTE, 65355, s::CodeJournal2.id, 1},
    {CNewPrefJournaux::IDC_ACHAT, 65356, s::CodeJournal.id, 0},
    {CNewPrefJournaux::IDC_BANQUE, 65357, s::CodeJournal3.id, 2},
    {CNewPrefJournaux::IDC_VALEURS, 65358, s::CodeJournal4.id, 2},
    {CNewPrefJournaux::IDC_DECAISSEMENTS, 65359, s::CodeJournal7.id, 2},
    {CNewPrefJournaux::IDC_OD, 65360, s::CodeJournal6.id, 3},
};
// The options of the transfer: control, caption, byte.
struct SOption {
  int id;
  unsigned caption;
  int offset;
};
constexpr SOption kOptions[] = {
    {CNewPrefJournaux::IDC_POINTAGE, 65361, s::TransfertPointageRegl.offset},
    {CNewPrefJournaux::IDC_DETAIL_FOURN, 65362, s::DetailReglFournParType.offset},
    {CNewPrefJournaux::IDC_DETAIL_CLIENTS, 65363, s::DetailReglClientParType.offset},
    {CNewPrefJournaux::IDC_DETAIL_VALEURS, 65364, s::DetailJournauxValeursParPiece.offset},
    {CNewPrefJournaux::IDC_COMPOSANTS, 65365, s::DetailArticlesComposants.offset},
    {CNewPrefJournaux::IDC_REFERENCE, 65366, s::RefPieceLibelleVentes.offset},
    {CNewPrefJournaux::IDC_IGNORER_BANQUE, 65367, s::IgnorerJournalBanque.offset},
};

}  // namespace

CNewPrefJournaux::CNewPrefJournaux(uint8_t* record, QWidget* parent)
    : CNewPrefPage(IDD, PrefText(IDD), 4828, parent), m_record(record) {}

EEditCodejal* CNewPrefJournaux::GetJournal(int id) const {
  return PrefFind(m_journaux, id);
}

uint64_t CNewPrefJournaux::Cle() const { return RecordGet<uint64_t>(m_record, s::CleBitDossierCompta.offset); }

void CNewPrefJournaux::SetCle(uint64_t key) { RecordPut<uint64_t>(m_record, s::CleBitDossierCompta.offset, key); }

void CNewPrefJournaux::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  auto* dossiers = new QGroupBox(PrefText(kDossiersNewPrefJournaux), this);
  auto* d = new QVBoxLayout(dossiers);
  m_lier = PrefNamed(new QCheckBox(PrefText(kLier), dossiers), IDC_LIER);
  d->addWidget(m_lier);
  auto* liste = new QHBoxLayout;
  m_dossiers = PrefNamed(new QListWidget(dossiers), IDC_DOSSIERS);
  m_parcourir = PrefNamed(new QPushButton(PrefText(kParcourirNewPrefJournaux), dossiers), IDC_PARCOURIR);
  liste->addWidget(m_dossiers, 1);
  liste->addWidget(m_parcourir, 0, Qt::AlignTop);
  d->addLayout(liste);
  layout->addWidget(dossiers);

  auto* journaux = new QGroupBox(PrefText(kGroupeJournaux), this);
  auto* j = new QFormLayout(journaux);
  for (const SJournal& journal : kJournaux) {
    auto* field = new EEditCodejal(journal.id, journaux);
    field->setObjectName(QStringLiteral("ctl%1").arg(journal.id));
    m_journaux.push_back(field);
    j->addRow(PrefText(journal.caption), field);
  }
  layout->addWidget(journaux);

  auto* analytique = new QGroupBox(PrefText(kAnalytique), this);
  auto* a = new QHBoxLayout(analytique);
  m_famillesArticles = PrefNamed(new QRadioButton(PrefText(kFamillesArticles), analytique), IDC_FAMILLES_ARTICLES);
  m_famillesTiers = PrefNamed(new QRadioButton(PrefText(kFamillesTiers), analytique), IDC_FAMILLES_TIERS);
  a->addWidget(m_famillesArticles);
  a->addWidget(m_famillesTiers);
  a->addStretch();
  layout->addWidget(analytique);
  std::vector<QCheckBox*> options;
  for (const SOption& option : kOptions) {
    options.push_back(PrefNamed(new QCheckBox(PrefText(option.caption), this), option.id));
    layout->addWidget(options.back());
  }
  layout->addStretch();
  if (!m_record) return;

  FillDossiers();
  m_lier->setChecked(Cle() != 0);
  RefreshJournaux();
  UpdateEnabled();
  for (size_t i = 0; i < options.size(); ++i) BindByte(options[i], m_record, kOptions[i].offset);
  (m_record[s::TransfersAnalytique.offset] == 0 ? m_famillesArticles : m_famillesTiers)->setChecked(true);
  connect(m_lier, &QCheckBox::clicked, this, [this] { OnLier(); });
  connect(m_dossiers, &QListWidget::itemSelectionChanged, this, [this] { OnSelection(); });
  connect(m_parcourir, &QPushButton::clicked, this, [this] { OnParcourir(); });
  connect(m_famillesArticles, &QRadioButton::clicked, this, [this] {
    m_record[s::TransfersAnalytique.offset] = 0;
    ForwardModified(IDC_FAMILLES_ARTICLES, 0);
  });
  connect(m_famillesTiers, &QRadioButton::clicked, this, [this] {
    m_record[s::TransfersAnalytique.offset] = 1;
    ForwardModified(IDC_FAMILLES_TIERS, 0);
  });
}

void CNewPrefJournaux::FillDossiers() {
  m_filling = true;
  m_dossiers->clear();
  const uint64_t stored = Cle();
  for (const Chaine& path : GetAccountingFolders()) {
    const EFolder folder(path);
    auto* item = new QListWidgetItem(ToQString(folder.GetFolderPath().GetFileName()), m_dossiers);
    item->setToolTip(ToQString(path));
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(folder.GetZelkKey())));
    if (stored != 0 && folder.GetZelkKey() == stored) m_dossiers->setCurrentItem(item);
  }
  m_filling = false;
}

void CNewPrefJournaux::RefreshJournaux() {
  for (size_t i = 0; i < m_journaux.size(); ++i) {
    m_journaux[i]->SetBuffer(kJournaux[i].variable, m_record);
    m_journaux[i]->SetJournalFilter(kJournaux[i].type, nullptr);
  }
}

void CNewPrefJournaux::UpdateEnabled() {
  m_dossiers->setEnabled(m_lier->isChecked());
  m_parcourir->setEnabled(m_lier->isChecked());
}

void CNewPrefJournaux::OnLier() {
  uint64_t key = 0;
  if (m_lier->isChecked())
    if (QListWidgetItem* item = m_dossiers->currentItem()) key = item->data(Qt::UserRole).toULongLong();
  SetCle(key);
  ForwardModified(IDC_LIER, 0);
  UpdateEnabled();
  RefreshJournaux();
}

void CNewPrefJournaux::OnSelection() {
  if (m_filling) return;
  QListWidgetItem* item = m_dossiers->currentItem();
  const uint64_t key = item ? item->data(Qt::UserRole).toULongLong() : 0;
  SetCle(key);
  if (key != 0) m_lier->setChecked(true);
  ForwardModified(IDC_DOSSIERS, 0);
  RefreshJournaux();
  UpdateEnabled();
}

void CNewPrefJournaux::OnParcourir() {
  Chaine filter, title;
  filter.LoadString(kFiltre);
  title.LoadString(kTitreNewPrefJournaux);
  const Chaine path = CStaticIcon::ChooseFile(this, filter, Chaine(), title);
  if (path.IsEmpty()) return;
  AddAccountingFolder(path);
  FillDossiers();
  RefreshJournaux();
  m_lier->setChecked(true);
  UpdateEnabled();
}
