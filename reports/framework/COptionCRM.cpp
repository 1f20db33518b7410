#include "reports/framework/COptionCRM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>

#include "framework/qt/QtText.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"

namespace {

struct RuptureLayout {
  int id;
  const char* label;
  unsigned caption;
};

// By break kind: the box and the caption of its tree item.
const RuptureLayout kRuptures[SPrintCRM::ruptureCount] = {
    {COptionCRM::IDC_RUPTURE_AFFAIRE, "&Code affaire", 5406},
    {COptionCRM::IDC_RUPTURE_TYPE_ACTION, "&Type d'action", 5879},
    {COptionCRM::IDC_RUPTURE_DATE, "&Date", 5877},
    {COptionCRM::IDC_RUPTURE_CLIENT, "&Client", 5407},
    {COptionCRM::IDC_RUPTURE_COMMERCIAL, "Co&mmercial", 4806},
};

constexpr unsigned kControls = CPrintDefaultPage::hasSelection | CPrintDefaultPage::hasFilter |
                               CPrintDefaultPage::hasModel;

QString Id(int id) { return QStringLiteral("ctl%1").arg(id); }

// The value holding the kind of the i-th break.
Chaine OrdreName(int i) {
  Chaine name;
  name.Format("Ordre%d", i);
  return name;
}

// A three-state box that turns unchecked, checked, then indeterminate, its
// state read as 0, 1 and 2.
class CCheck3State : public QCheckBox {
 public:
  CCheck3State(const QString& text, QWidget* parent) : QCheckBox(text, parent) { setTristate(true); }
  static int Value(const QCheckBox* box) {
    return box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
  }
  static void SetValue(QCheckBox* box, int value) {
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
  }

 protected:
  void nextCheckState() override { SetValue(this, (Value(this) + 1) % 3); }
};

}  // namespace

// --- COrdreTree ---------------------------------------------------------------------------

COrdreTree::COrdreTree(int id, QWidget* parent) : QTreeWidget(parent) {
  setObjectName(Id(id));
  setHeaderHidden(true);
  setDragDropMode(QAbstractItemView::InternalMove);
}

void COrdreTree::dropEvent(QDropEvent* event) {
  // The page moves the item itself; the view's own move is not wanted.
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  if (m_onDrop) m_onDrop(currentItem(), target);
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
}

// --- COptionCRM ---------------------------------------------------------------------------

COptionCRM::COptionCRM(QWidget* parent) : COptionCRM(IDD, ToQString(Chaine("Général")), parent) {}

COptionCRM::COptionCRM(unsigned templateId, const QString& caption, QWidget* parent)
    : COptionPeriode(templateId, caption, kControls, parent) {
  auto* form = new QFormLayout;
  m_executees = new CCheck3State(ToQString(Chaine("Actions e&xécutées")), this);
  m_executees->setObjectName(Id(IDC_ACTIONS_EXECUTEES));
  m_affaires = new QCheckBox(ToQString(Chaine("Affaires uni&quement")), this);
  m_affaires->setObjectName(Id(IDC_AFFAIRES_UNIQUEMENT));
  m_typeAction = new QComboBox(this);
  m_typeAction->setObjectName(Id(IDC_TYPE_ACTION));
  m_priorite = new QComboBox(this);
  m_priorite->setObjectName(Id(IDC_PRIORITE));
  form->addRow(new QLabel(ToQString(Chaine("Imprimer les : ")), this));
  form->addRow(m_executees);
  form->addRow(m_affaires);
  form->addRow(ToQString(Chaine("&Type d'action :")), m_typeAction);
  form->addRow(ToQString(Chaine("&Priorité :")), m_priorite);

  auto* breaks = new QGridLayout;
  breaks->addWidget(new QLabel(ToQString(Chaine("Rupture par : ")), this), 0, 0);
  m_tree = new COrdreTree(IDC_ORDRE, this);
  breaks->addWidget(m_tree, 1, 1, SPrintCRM::ruptureCount, 1);
  for (int r = 0; r < SPrintCRM::ruptureCount; ++r) {
    m_captions[r] = FromQString(LoadText(kRuptures[r].caption));
    m_ruptures[r] = new QCheckBox(ToQString(Chaine(kRuptures[r].label)), this);
    m_ruptures[r]->setObjectName(Id(kRuptures[r].id));
    breaks->addWidget(m_ruptures[r], r + 1, 0);
    connect(m_ruptures[r], &QCheckBox::clicked, this, [this, r] { OnRupture(static_cast<SPrintCRM::Rupture>(r)); });
  }
  form->addRow(breaks);
  GetLayout()->insertLayout(1, form);

  connect(m_executees, &QCheckBox::clicked, this, [this] { OnActionsExecutees(); });
  connect(m_affaires, &QCheckBox::clicked, this, [this] { OnAffairesUniquement(); });
  connect(m_typeAction, &QComboBox::activated, this, [this] { OnSelchangeTypeAction(); });
  connect(m_priorite, &QComboBox::currentIndexChanged, this, [this] {
    if (m_provider && m_priorite->currentIndex() >= 0) m_provider->m_priorite = m_priorite->currentData().toInt();
  });
  m_tree->m_onDrop = [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target) { MoveItem(dragged, target); };
}

QTreeWidgetItem* COptionCRM::AddItem(int type, int position) {
  auto* item = new QTreeWidgetItem;
  item->setText(0, ToQString(m_captions[type]));
  item->setData(0, Qt::UserRole, type);
  if (position < 0) {
    m_root->addChild(item);
  } else {
    m_root->insertChild(position, item);
  }
  return item;
}

void COptionCRM::FillDefaultOrder() {
  m_tree->clear();
  m_root = new QTreeWidgetItem(m_tree, {LoadText(kStringRoot)});
  for (int type = 0; type < SPrintCRM::ruptureCount; ++type) AddItem(type);
  m_root->setExpanded(true);
  m_tree->scrollToItem(m_root->child(0));
}

bool COptionCRM::ReadOrder(const Chaine& key) {
  // All five or none: one value outside the kinds gives the default order.
  const ERegKey reg = ReportKey(key);
  for (int i = 0; i < SPrintCRM::ruptureCount; ++i) {
    const ERegValue value = reg[OrdreName(i)];
    const int type = value.Exist() ? static_cast<int>(value.Get(0u)) : -1;
    if (type < 0 || type >= SPrintCRM::ruptureCount) return false;
    QTreeWidgetItem* item = AddItem(type);
    if (i == 0) m_tree->scrollToItem(item);
  }
  return true;
}

void COptionCRM::OnInitDialog() {
  if (IsInitialised()) return;
  // A sheet shows its first page as soon as it is added: the dialog's own
  // provider serves when none was set yet.
  if (!m_provider) m_provider = dynamic_cast<SPrintCRM*>(GetProvider());
  COptionPeriode::OnInitDialog();
  m_typeAction->clear();
  for (auto [text, type] : {std::pair{"Toutes", 0}, {"Appel téléphonique", 1}, {"Tâches/Rendez-vous", 2},
                            {"Notes", 3}, {"E-mail", 4}, {"Courrier", 6}, {"Vente", 7}, {"Ligne de Vente", 8}})
    m_typeAction->addItem(ToQString(Chaine(text)), type);
  m_typeAction->setCurrentIndex(0);

  const Chaine key = CPrintDlg::CaptionOf(GetDialog());
  m_root = new QTreeWidgetItem(m_tree, {LoadText(kStringRoot)});
  m_root->setExpanded(true);
  if (key.IsEmpty() || !ReadOrder(key)) FillDefaultOrder();

  // Without a report key nothing was saved: every value takes its default.
  auto read = [&key](const Chaine& name) {
    return key.IsEmpty() ? 0 : static_cast<int>(ReportKey(key)[name].Get(0u));
  };
  for (int r = 0; r < SPrintCRM::ruptureCount; ++r) {
    m_ruptures[r]->setChecked(true);
    if (read(m_captions[r]) == 0) {
      m_ruptures[r]->setChecked(false);
      OnRupture(static_cast<SPrintCRM::Rupture>(r));
    }
  }
  int priorite = read("Priorité");
  if (priorite < 0 || priorite > 3) priorite = 0;
  int executees = read("Action Exécutée");
  if (executees < 0 || executees > 2) executees = 0;
  if (m_provider) {
    m_provider->m_priorite = priorite;
    m_provider->m_actionsExecutees = executees;
  }
  CCheck3State::SetValue(m_executees, executees);
  m_affaires->setChecked(read("Impression Affaires") != 0);
  OnAffairesUniquement();

  {
    const QSignalBlocker quiet(m_priorite);
    m_priorite->clear();
    for (auto [text, value] : {std::pair{"Aucune", 0}, {"Faible", 3}, {"Normale", 2}, {"Haute", 1}})
      m_priorite->addItem(ToQString(Chaine(text)), value);
  }
  const int shown = m_priorite->findData(priorite);
  m_priorite->setCurrentIndex(shown >= 0 ? shown : 0);
}

int COptionCRM::OnApplyPrintOptions() {
  COptionPeriode::OnApplyPrintOptions();
  const Chaine key = CPrintDlg::CaptionOf(GetDialog());
  const std::vector<int> ordre = GetOrdre();
  if (m_provider)
    for (size_t i = 0; i < ordre.size() && i < SPrintCRM::ruptureCount; ++i) m_provider->m_ordre[i] = ordre[i];
  if (key.IsEmpty()) return 0;
  ERegKey reg = ReportKey(key);
  for (size_t i = 0; i < ordre.size(); ++i) reg[OrdreName(static_cast<int>(i))].Set(static_cast<uint32_t>(ordre[i]));
  for (int r = 0; r < SPrintCRM::ruptureCount; ++r)
    reg[m_captions[r]].Set(static_cast<uint32_t>(m_ruptures[r]->isChecked() ? 1 : 0));
  if (m_provider) {
    reg["Priorité"].Set(static_cast<uint32_t>(m_provider->m_priorite));
    reg["Action Exécutée"].Set(static_cast<uint32_t>(m_provider->m_actionsExecutees));
  }
  reg["Impression Affaires"].Set(static_cast<uint32_t>(m_affaires->isChecked() ? 1 : 0));
  return 0;
}

void COptionCRM::OnRupture(SPrintCRM::Rupture rupture) {
  if (m_provider) m_provider->m_rupture[rupture] = m_ruptures[rupture]->isChecked();
}

void COptionCRM::OnSelchangeTypeAction() {
  if (m_provider && m_typeAction->currentIndex() >= 0) m_provider->m_typeAction = m_typeAction->currentData().toInt();
}

void COptionCRM::OnActionsExecutees() {
  if (m_provider) m_provider->m_actionsExecutees = CCheck3State::Value(m_executees);
}

void COptionCRM::OnAffairesUniquement() {
  if (!m_provider) return;
  m_provider->m_affairesUniquement = m_affaires->isChecked();
  m_provider->SetModelFamily(m_provider->m_affairesUniquement ? m_provider->m_baseModelName + "!Affaires Uniquement"
                                                              : m_provider->m_baseModelName);
  FillModelCombo();
}

void COptionCRM::MoveItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  if (!dragged || !target || dragged == target || dragged == m_root) return;
  if (target == m_root && !m_root->isExpanded()) return;
  QTreeWidgetItem* parent = dragged->parent();
  if (!parent) return;
  const int type = dragged->data(0, Qt::UserRole).toInt();
  delete dragged;
  QTreeWidgetItem* moved = nullptr;
  if (target == m_root) {
    moved = AddItem(type, 0);
  } else {
    moved = AddItem(type, parent->indexOfChild(target) + 1);
  }
  m_tree->setCurrentItem(moved);
}

std::vector<int> COptionCRM::GetOrdre() const {
  std::vector<int> ordre;
  if (!m_root) return ordre;
  for (int i = 0; i < m_root->childCount(); ++i) ordre.push_back(m_root->child(i)->data(0, Qt::UserRole).toInt());
  return ordre;
}
