#include "reports/framework/COptionStatCroiseesMensuelles.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "framework/qt/QtText.h"
#include "reports/framework/COptionCRM.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

using Page = COptionStatCroiseesMensuelles;

struct Box {
  int id;
  const char* text;
};

// By level code: the total box, and the label that names the level in
// the tree and its saved total.
const Box kTotals[Page::levelCount] = {
    {Page::IDC_TOTAL_ANNEE, "A&nnée"},          {Page::IDC_TOTAL_MOIS, "Moi&s"},
    {Page::IDC_TOTAL_COMMERCIAL, "Commerc&ial"}, {Page::IDC_TOTAL_TIERS, "&Clients"},
    {Page::IDC_TOTAL_FAMILLES, "&Familles d'articles"}, {Page::IDC_TOTAL_ARTICLES, "&Articles"},
};
const char* const kLabels[Page::levelCount] = {"Année", "Mois", "Commercial/Vendeur", "Tiers", "Familles d'articles",
                                               "Articles"};
const Box kDocuments[Page::docCount] = {
    {Page::IDC_VENTES, "&Ventes"},
    {Page::IDC_BL, "&Bons de livraison"},
    {Page::IDC_COMMANDES, "&Commandes"},
    {Page::IDC_TICKETS, "&Ticket"},
};

QString Id(int id) { return QStringLiteral("ctl%1").arg(id); }

Chaine OrdreName(int i) {
  Chaine name;
  name.Format("Ordre%d", i);
  return name;
}

// The key of the day combo's own choice.
Chaine DaysKey(const Chaine& key) { return key.IsEmpty() ? key : key + " Journalières"; }

}  // namespace

COptionStatCroiseesMensuelles::COptionStatCroiseesMensuelles(QWidget* parent)
    : COptionPeriodeMensuelle(IDD, ToQString(Chaine("Général")), parent, hasModel) {
  auto* form = new QFormLayout;
  m_monthly = new QRadioButton(ToQString(Chaine("&Mensuelles")), this);
  m_monthly->setObjectName(Id(IDC_MONTHLY));
  m_daily = new QRadioButton(ToQString(Chaine("&Journalières")), this);
  m_daily->setObjectName(Id(IDC_DAILY));
  form->addRow(new QLabel(ToQString(Chaine("Type de statistiques : ")), this));
  form->addRow(m_monthly);
  form->addRow(m_daily);
  m_days = new EComboDefaultDate(IDC_DAY_PERIOD, this);
  m_dayStart = new CDateEdit(IDC_DAY_START, this);
  m_dayEnd = new CDateEdit(IDC_DAY_END, this);
  form->addRow(m_days);
  form->addRow(ToQString(Chaine("Du :")), m_dayStart);
  form->addRow(ToQString(Chaine("Au :")), m_dayEnd);
  for (QWidget* daily : {static_cast<QWidget*>(m_days), static_cast<QWidget*>(m_dayStart),
                         static_cast<QWidget*>(m_dayEnd)})
    daily->hide();
  form->addRow(new QLabel(ToQString(Chaine("Type de pièces : ")), this));
  for (int d = 0; d < docCount; ++d) {
    m_documents[d] = new QCheckBox(ToQString(Chaine(kDocuments[d].text)), this);
    m_documents[d]->setObjectName(Id(kDocuments[d].id));
    form->addRow(m_documents[d]);
    connect(m_documents[d], &QCheckBox::clicked, this, [this, d] { OnDocument(static_cast<Document>(d)); });
  }
  auto* levels = new QGridLayout;
  levels->addWidget(new QLabel(ToQString(Chaine("Totalisation : ")), this), 0, 0);
  for (int l = 0; l < levelCount; ++l) {
    m_totals[l] = new QCheckBox(ToQString(Chaine(kTotals[l].text)), this);
    m_totals[l]->setObjectName(Id(kTotals[l].id));
    levels->addWidget(m_totals[l], l + 1, 0);
    connect(m_totals[l], &QCheckBox::clicked, this, [this, l] { OnTotal(static_cast<Level>(l)); });
  }
  m_tree = new COrdreTree(IDC_ORDRE, this);
  levels->addWidget(m_tree, 1, 1, levelCount, 1);
  form->addRow(levels);
  GetLayout()->insertLayout(1, form);
  connect(m_monthly, &QRadioButton::clicked, this, [this] { OnType(true); });
  connect(m_daily, &QRadioButton::clicked, this, [this] { OnType(false); });
  m_tree->m_onDrop = [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target) { MoveItem(dragged, target); };
}

void COptionStatCroiseesMensuelles::AddLevel(int code, int position) {
  auto* item = new QTreeWidgetItem;
  item->setText(0, ToQString(Chaine(kLabels[code])));
  item->setData(0, Qt::UserRole, code);
  if (position < 0) {
    m_root->addChild(item);
  } else {
    m_root->insertChild(position, item);
  }
  if (code == levelAnnee) m_tree->scrollToItem(item);
}

void COptionStatCroiseesMensuelles::BuildDefaultTree() {
  m_tree->clear();
  m_root = new QTreeWidgetItem(m_tree, {LoadText(COptionCRM::kStringRoot)});
  m_root->setExpanded(true);
  for (int code = 0; code < levelCount; ++code) AddLevel(code);
}

bool COptionStatCroiseesMensuelles::ReadOrder(const Chaine& key) {
  // All six or none: a code that is no level, or a missing one, gives the
  // default order.
  m_tree->clear();
  m_root = new QTreeWidgetItem(m_tree, {LoadText(COptionCRM::kStringRoot)});
  m_root->setExpanded(true);
  const ERegKey reg = ReportKey(key);
  for (int i = 0; i < levelCount; ++i) {
    const ERegValue value = reg[OrdreName(i)];
    const int code = value.Exist() ? static_cast<int>(value.Get(0u)) : -1;
    if (code < 0 || code >= levelCount) return false;
    AddLevel(code);
  }
  return true;
}

void COptionStatCroiseesMensuelles::OnInitDialog() {
  if (IsInitialised()) return;
  if (!m_provider) m_provider = dynamic_cast<SStatCroiseesMensuelles*>(GetProvider());
  COptionPeriodeMensuelle::OnInitDialog();
  m_monthly->setChecked(true);
  if (m_provider) m_provider->Mensuelle = true;
  for (Document d : {docBL, docCommandes, docVentes, docTickets}) {
    m_documents[d]->setChecked(true);
    OnDocument(d);
  }
  m_ready = true;
  BuildDefaultTree();
}

void COptionStatCroiseesMensuelles::SetPeriode(EDate* start, EDate* end, const Chaine& key) {
  m_start = start;
  m_end = end;
  SetReportKey(key);
  if (!start || !end) return;
  if (!key.IsEmpty()) {
    ReadReportDate(key, "Date Début", *start);
    ReadReportDate(key, "Date Fin", *end);
  }
  BindDays();
}

void COptionStatCroiseesMensuelles::BindDays() {
  m_days->clear();
  BindPeriodEdits(m_days, m_dayStart, m_dayEnd, m_start, m_end, DaysKey(GetReportKey()));
}

void COptionStatCroiseesMensuelles::OnType(bool monthly) {
  UpdateTypeStatistiques();
  if (m_provider) m_provider->Mensuelle = monthly;
}

void COptionStatCroiseesMensuelles::OnTotal(Level level) {
  if (!m_provider) return;
  bool* fields[levelCount] = {&m_provider->TotalAnnee,  &m_provider->TotalMois,     &m_provider->TotalCommercial,
                              &m_provider->TotalTiers, &m_provider->TotalFamilles, &m_provider->TotalArticles};
  *fields[level] = m_totals[level]->isChecked();
}

void COptionStatCroiseesMensuelles::OnDocument(Document document) {
  if (m_provider) {
    bool* fields[docCount] = {&m_provider->PieceVentes, &m_provider->PieceBL, &m_provider->PieceCommandes,
                              &m_provider->PieceTickets};
    *fields[document] = m_documents[document]->isChecked();
  }
  UpdateTypeStatistiques();
}

void COptionStatCroiseesMensuelles::UpdateTypeStatistiques() {
  if (!m_ready) return;
  if (QPushButton* preview = GetDialog() ? GetDialog()->GetPreviewButton() : nullptr) {
    const bool any = m_provider && (m_provider->PieceVentes || m_provider->PieceCommandes || m_provider->PieceBL ||
                                    m_provider->PieceTickets);
    preview->setEnabled(any);
  }
  const bool monthly = m_monthly->isChecked();
  m_days->setVisible(!monthly);
  m_dayStart->setVisible(!monthly);
  m_dayEnd->setVisible(!monthly);
  const Chaine& key = GetReportKey();
  if (monthly) {
    if (!key.IsEmpty() && GetMonthCombo()->currentIndex() >= 0)
      ReportKey(key)["Période"].Set(static_cast<uint32_t>(GetMonthCombo()->currentIndex()));
    // Every month has a 28th.
    for (EDate* date : {m_end, m_start})
      if (date && date->GetDay() > 28) date->Set(date->GetYear(), date->GetMonth(), 28);
    if (m_start && m_end) RebindMonths();
  } else {
    if (!key.IsEmpty() && m_days->currentIndex() >= 0)
      ReportKey(DaysKey(key))["Période"].Set(static_cast<uint32_t>(m_days->currentIndex()));
    if (m_start && m_end) BindDays();
  }
  GetMonthCombo()->setVisible(monthly);
  GetStartEdit()->setVisible(monthly);
  GetEndEdit()->setVisible(monthly);
}

int COptionStatCroiseesMensuelles::OnApplyPrintOptions() {
  CPrintDefaultPage::OnApplyPrintOptions();
  const Chaine& key = GetReportKey();
  if (!key.IsEmpty() && m_start && m_end) {
    const bool monthly = m_monthly->isChecked();
    *m_start = monthly ? GetStartEdit()->GetDate() : m_dayStart->GetDate();
    *m_end = monthly ? GetEndEdit()->GetDate() : m_dayEnd->GetDate();
    if (monthly) {
      m_start->Set(m_start->GetYear(), m_start->GetMonth(), 1);
      m_end->Set(m_end->GetYear(), m_end->GetMonth(), m_end->GetLastDayOfMonth());
    }
    WriteReportDate(key, "Date Début", *m_start);
    WriteReportDate(key, "Date Fin", *m_end);
    const std::vector<int> ordre = GetOrdre();
    if (m_provider)
      for (size_t i = 0; i < ordre.size() && i < SStatCroiseesMensuelles::kLevelCount; ++i)
        m_provider->OrdreNiveaux[i] = ordre[i];
  }
  if (!key.IsEmpty()) {
    ERegKey reg = ReportKey(key);
    for (int l = 0; l < levelCount; ++l) reg[kLabels[l]].Set(m_totals[l]->isChecked() ? 1u : 0u);
  }
  return 0;
}

void COptionStatCroiseesMensuelles::MoveItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  if (!dragged || !target || dragged == target || dragged == m_root || !dragged->parent()) return;
  if (target == m_root && !m_root->isExpanded()) return;
  QTreeWidgetItem* parent = dragged->parent();
  const int code = dragged->data(0, Qt::UserRole).toInt();
  delete dragged;
  const int position = target->isExpanded() ? 0 : parent->indexOfChild(target) + 1;
  AddLevel(code, position);
  m_tree->setCurrentItem(m_root->child(position));
}

std::vector<int> COptionStatCroiseesMensuelles::GetOrdre() const {
  std::vector<int> ordre;
  if (!m_root) return ordre;
  for (int i = 0; i < m_root->childCount(); ++i) ordre.push_back(m_root->child(i)->data(0, Qt::UserRole).toInt());
  return ordre;
}

void COptionStatCroiseesMensuelles::SaveDialogParameters(QWidget* window, const Chaine& key) {
  if (IsSavingEnabled() && !key.IsEmpty()) {
    const std::vector<int> ordre = GetOrdre();
    ERegKey reg = ReportKey(key);
    for (size_t i = 0; i < ordre.size(); ++i) {
      if (m_provider && i < SStatCroiseesMensuelles::kLevelCount) m_provider->OrdreNiveaux[i] = ordre[i];
      reg[OrdreName(static_cast<int>(i))].Set(static_cast<uint32_t>(ordre[i]));
    }
  }
  COptionPeriodeMensuelle::SaveDialogParameters(window, key);
}

void COptionStatCroiseesMensuelles::RestoreDialogParameters(QWidget* window, const Chaine& key, bool force) {
  // Once per page unless forced, as the other saved controls.
  if (IsSavingEnabled() && !key.IsEmpty() && (!m_orderRestored || force)) {
    m_orderRestored = true;
    if (!ReadOrder(key)) BuildDefaultTree();
  }
  COptionPeriodeMensuelle::RestoreDialogParameters(window, key, force);
}

void COptionStatCroiseesMensuelles::ResetDialogParameters(QWidget* window, const Chaine& key) {
  if (IsSavingEnabled() && !key.IsEmpty()) BuildDefaultTree();
  COptionPeriodeMensuelle::ResetDialogParameters(window, key);
}
