#include "management/app/preferences/CNewPrefTiers.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "business/company/CSociete.h"
#include "dict/Societe.h"
#include "framework/qt/QtText.h"
#include "ui/controls/EListBox.h"

namespace {

namespace s = dict::Societe;

enum : unsigned { kCalculCodeNewPrefTiers = 64952, kCaracteresNewPrefTiers = 64953, kDureeDevis = 64954 };
// The shortest automatic code the spin offers.
constexpr int kMinLongueurNewPrefTiers = 6;

QString Civilite(const uint8_t* record, int index) {
  return ToQString(Chaine(reinterpret_cast<const char*>(record) + CSociete::kCivilite + CSociete::kTailleCivilite * index,
                          CSociete::kTailleCivilite - 1, true));
}

template <typename T>
T* NamedNewPrefTiers(T* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

}  // namespace

CNewPrefTiers::CNewPrefTiers(uint8_t* record, QWidget* parent)
    : CNewPrefPage(IDD, PrefText(IDD), 4873, parent), m_record(record) {}

int CNewPrefTiers::Offset(int customers, int suppliers) const {
  return m_fournisseurs && m_fournisseurs->isChecked() ? suppliers : customers;
}

void CNewPrefTiers::OnInitDialog() {
  auto* layout = new QHBoxLayout(this);
  auto* gauche = new QVBoxLayout;
  gauche->addWidget(new QLabel(PrefText(5049)));
  m_civilites = new EListBox(IDC_CIVILITES, this);
  gauche->addWidget(m_civilites, 1);
  layout->addLayout(gauche, 1);

  auto* tiers = new QGroupBox(this);
  auto* grille = new QGridLayout(tiers);
  m_clients = NamedNewPrefTiers(new QRadioButton(PrefText(IDC_CLIENTS), tiers), IDC_CLIENTS);
  m_fournisseurs = NamedNewPrefTiers(new QRadioButton(PrefText(IDC_FOURNISSEURS), tiers), IDC_FOURNISSEURS);
  m_codification = NamedNewPrefTiers(new QCheckBox(PrefText(IDC_CODIFICATION), tiers), IDC_CODIFICATION);
  m_modifCompte = NamedNewPrefTiers(new QCheckBox(PrefText(IDC_MODIF_COMPTE), tiers), IDC_MODIF_COMPTE);
  m_longueur = NamedNewPrefTiers(new QLineEdit(tiers), IDC_LONGUEUR);
  m_longueur->setValidator(new QIntValidator(0, 99, m_longueur));
  m_spin = NamedNewPrefTiers(new QSpinBox(tiers), IDC_SPIN_LONGUEUR);
  m_spin->setRange(kMinLongueurNewPrefTiers, kMaxLongueur);
  grille->addWidget(m_clients, 0, 0);
  grille->addWidget(m_fournisseurs, 0, 1);
  grille->addWidget(m_codification, 1, 0, 1, 3);
  grille->addWidget(m_modifCompte, 2, 0, 1, 3);
  grille->addWidget(new QLabel(PrefText(kCalculCodeNewPrefTiers), tiers), 3, 0);
  grille->addWidget(m_longueur, 3, 1);
  grille->addWidget(m_spin, 3, 2);
  grille->addWidget(new QLabel(PrefText(kCaracteresNewPrefTiers), tiers), 3, 3);
  layout->addWidget(tiers);
  m_clients->setChecked(true);
  if (!m_record) return;

  // The stored civilities, every one of them even past the list's limit.
  m_civilites->SetItemLimit(kMaxLignes);
  QListWidget* list = m_civilites->GetList();
  const bool unique = !Civilite(m_record, 0).isEmpty();
  for (int i = 0; i < CSociete::kNbCivilites; ++i) {
    const QString text = Civilite(m_record, i);
    if (text.isEmpty()) continue;
    if (unique)
      for (QListWidgetItem* same : list->findItems(text, Qt::MatchExactly)) delete same;
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
  list->installEventFilter(this);
  QAbstractItemModel* model = list->model();
  auto store = [this] { StoreCivilites(); };
  connect(model, &QAbstractItemModel::dataChanged, this, store);
  connect(model, &QAbstractItemModel::rowsInserted, this, store);
  connect(model, &QAbstractItemModel::rowsRemoved, this, store);
  connect(model, &QAbstractItemModel::rowsMoved, this, store);

  ShowKind();
  connect(m_clients, &QRadioButton::toggled, this, [this] { ShowKind(); });
  auto bindCheck = [this](QCheckBox* box, int customers, int suppliers, int id) {
    connect(box, &QCheckBox::toggled, this, [this, box, customers, suppliers, id] {
      if (m_showing) return;
      m_record[Offset(customers, suppliers)] = box->isChecked() ? 1 : 0;
      ForwardModified(id, 0);
    });
  };
  bindCheck(m_codification, s::CodesClientAuto.offset, s::FournsCodeAuto.offset, IDC_CODIFICATION);
  bindCheck(m_modifCompte, s::Option.offset, s::Option2.offset, IDC_MODIF_COMPTE);
  connect(m_longueur, &QLineEdit::textEdited, this, [this] { OnLongueurChanged(); });
  connect(m_spin, &QSpinBox::valueChanged, this, [this](int value) {
    if (m_showing) return;
    m_longueur->setText(QString::number(value));
    OnLongueurChanged();
  });
}

void CNewPrefTiers::ShowKind() {
  if (!m_record) return;
  m_showing = true;
  m_codification->setChecked(m_record[Offset(s::CodesClientAuto.offset, s::FournsCodeAuto.offset)] != 0);
  m_modifCompte->setChecked(m_record[Offset(s::Option.offset, s::Option2.offset)] != 0);
  const int longueur = m_record[Offset(s::LongueurCodeClient.offset, s::LongueurCodeFourn.offset)];
  m_longueur->setText(QString::number(longueur));
  m_spin->setValue(longueur);
  m_showing = false;
}

void CNewPrefTiers::OnLongueurChanged() {
  if (!m_record || m_showing) return;
  bool ok = false;
  const int value = m_longueur->text().toInt(&ok);
  if (!ok) return;
  uint8_t& stored = m_record[Offset(s::LongueurCodeClient.offset, s::LongueurCodeFourn.offset)];
  if (value == stored) return;
  stored = static_cast<uint8_t>(std::clamp(value, 0, kMaxLongueur));
  if (value > kMaxLongueur) {
    m_showing = true;
    m_longueur->setText(QString::number(kMaxLongueur));
    m_showing = false;
  }
  ForwardModified(IDC_LONGUEUR, 0);
}

void CNewPrefTiers::StoreCivilites() {
  if (!m_record || !m_civilites) return;
  uint8_t* entries = m_record + CSociete::kCivilite;
  std::memset(entries, 0, CSociete::kTailleCivilite * CSociete::kNbCivilites);
  QListWidget* list = m_civilites->GetList();
  for (int i = 0; i < std::min(list->count(), static_cast<int>(CSociete::kNbCivilites)); ++i) {
    const Chaine text = FromQString(list->item(i)->text());
    const size_t length = std::min<size_t>(std::strlen(text.GetString()), CSociete::kTailleCivilite - 1);
    std::memcpy(entries + CSociete::kTailleCivilite * i, text.GetString(), length);
  }
}

bool CNewPrefTiers::eventFilter(QObject* watched, QEvent* event) {
  if (m_civilites && watched == m_civilites->GetList() && event->type() == QEvent::FocusOut) StoreCivilites();
  return CNewPrefPage::eventFilter(watched, event);
}

CNewPrefDevis::CNewPrefDevis(uint8_t* record, QWidget* parent)
    : CNewPrefPage(IDD, PrefText(IDD), 4014, parent), m_record(record) {}

void CNewPrefDevis::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  auto* duree = new QHBoxLayout;
  duree->addWidget(new QLabel(PrefText(kDureeDevis), this));
  m_duree = NamedNewPrefTiers(new QSpinBox(this), IDC_SPIN_DUREE);
  m_duree->setRange(0, kMaxDuree);
  duree->addWidget(m_duree);
  duree->addStretch();
  layout->addLayout(duree);
  m_modification = NamedNewPrefTiers(new QCheckBox(PrefText(IDC_MODIFICATION), this), IDC_MODIFICATION);
  layout->addWidget(m_modification);
  layout->addStretch();
  if (!m_record) return;
  m_duree->setValue(m_record[s::ValiditeDevisJours.offset]);
  m_modification->setChecked(m_record[s::DevisChangedMayProgress.offset] != 0);
  connect(m_duree, &QSpinBox::valueChanged, this, [this](int value) {
    m_record[s::ValiditeDevisJours.offset] = static_cast<uint8_t>(value);
    ForwardModified(IDC_DUREE, 0);
  });
  connect(m_modification, &QCheckBox::toggled, this, [this](bool on) {
    m_record[s::DevisChangedMayProgress.offset] = on ? 1 : 0;
    ForwardModified(IDC_MODIFICATION, 0);
  });
}
