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

struct Total {
  int id;
  const char* text;
};

// By level: the total box, and the label that names the level in the tree
// and its saved total.
const Total kTotals[Page::levelCount] = {
    {Page::IDC_TOTAL_ANNEE, "A&nnée"},          {Page::IDC_TOTAL_MOIS, "Moi&s"},
    {Page::IDC_TOTAL_COMMERCIAL, "Commerc&ial"}, {Page::IDC_TOTAL_TIERS, "&Clients"},
    {Page::IDC_TOTAL_FAMILLES, "&Familles d'articles"}, {Page::IDC_TOTAL_ARTICLES, "&Articles"},
};
const char* const kLabels[Page::levelCount] = {"Année", "Mois", "Commercial/Vendeur", "Tiers", "Familles d'articles",
                                               "Articles"};

QString IdOptionStatCroiseesMensuelles(int id) { return QStringLiteral("ctl%1").arg(id); }

Chaine OrdreNameOptionStatCroiseesMensuelles(int i) {
  Chaine name;
  name.Format("Ordre%d", i);
  return name;
}

// The key of the day combo's own choice.
Chaine DaysKey(const Chaine& key) { return key.IsEmpty() ? key : key + " Journalières"; }

}  // namespace

COptionStatCroiseesMensuelles::COptionStatCroiseesMensuelles(QWidget* parent)
    : COptionStatCroiseesMensuelles(IDD, {levelAnnee, levelMois, levelCommercial, levelTiers, levelFamilles, levelArticles},
                                    {{IDC_VENTES, "&Ventes"},
                                     {IDC_BL, "&Bons de livraison"},
                                     {IDC_COMMANDES, "&Commandes"},
                                     {IDC_TICKETS, "&Ticket"}},
                                    "&Clients", parent) {}

COptionStatCroiseesMensuelles::COptionStatCroiseesMensuelles(unsigned templateId, std::vector<Level> levelCodes,
                                                             std::vector<Box> documents, const char* partyCaption,
                                                             QWidget* parent)
    : COptionPeriodeMensuelle(templateId, ToQString(Chaine("Général")), parent, hasModel),
      m_levels(std::move(levelCodes)) {
  auto* form = new QFormLayout;
  m_monthly = new QRadioButton(ToQString(Chaine("&Mensuelles")), this);
  m_monthly->setObjectName(IdOptionStatCroiseesMensuelles(IDC_MONTHLY));
  m_daily = new QRadioButton(ToQString(Chaine("&Journalières")), this);
  m_daily->setObjectName(IdOptionStatCroiseesMensuelles(IDC_DAILY));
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
  for (int d = 0; d < static_cast<int>(documents.size()); ++d) {
    m_documents.push_back(new QCheckBox(ToQString(Chaine(documents[d].text)), this));
    m_documents[d]->setObjectName(IdOptionStatCroiseesMensuelles(documents[d].id));
    form->addRow(m_documents[d]);
    connect(m_documents[d], &QCheckBox::clicked, this, [this, d] { OnDocument(d); });
  }
  auto* levels = new QGridLayout;
  levels->addWidget(new QLabel(ToQString(Chaine("Totalisation : ")), this), 0, 0);
  int row = 1;
  for (Level l : m_levels) {
    m_totals[l] = new QCheckBox(ToQString(Chaine(l == levelTiers ? partyCaption : kTotals[l].text)), this);
    m_totals[l]->setObjectName(IdOptionStatCroiseesMensuelles(kTotals[l].id));
    levels->addWidget(m_totals[l], row++, 0);
    connect(m_totals[l], &QCheckBox::clicked, this, [this, l] { OnTotal(l); });
  }
  m_tree = new COrdreTree(IDC_ORDRE, this);
  levels->addWidget(m_tree, 1, 1, static_cast<int>(m_levels.size()), 1);
  form->addRow(levels);
  GetLayout()->insertLayout(1, form);
  connect(m_monthly, &QRadioButton::clicked, this, [this] { OnType(true); });
  connect(m_daily, &QRadioButton::clicked, this, [this] { OnType(false); });
  m_tree->m_onDrop = [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target) { MoveItem(dragged, target); };
}

void COptionStatCroiseesMensuelles::AddLevel(int code, int position) {
  auto* item = new QTreeWidgetItem;
  item->setText(0, ToQString(Chaine(kLabels[m_levels[code]])));
  item->setData(0, Qt::UserRole, code);
  if (position < 0) {
    m_root->addChild(item);
  } else {
    m_root->insertChild(position, item);
  }
  if (m_levels[code] == levelAnnee) m_tree->scrollToItem(item);
}

void COptionStatCroiseesMensuelles::BuildDefaultTree() {
  m_tree->clear();
  m_root = new QTreeWidgetItem(m_tree, {LoadText(COptionCRM::kStringRoot)});
  m_root->setExpanded(true);
  for (int code = 0; code < static_cast<int>(m_levels.size()); ++code) AddLevel(code);
}

bool COptionStatCroiseesMensuelles::ReadOrder(const Chaine& key) {
  // All the levels or none: a code that is no level of the page, or a
  // missing one, gives the default order.
  m_tree->clear();
  m_root = new QTreeWidgetItem(m_tree, {LoadText(COptionCRM::kStringRoot)});
  m_root->setExpanded(true);
  const ERegKey reg = ReportKey(key);
  const int count = static_cast<int>(m_levels.size());
  for (int i = 0; i < count; ++i) {
    const ERegValue value = reg[OrdreNameOptionStatCroiseesMensuelles(i)];
    const int code = value.Exist() ? static_cast<int>(value.Get(0u)) : -1;
    if (code < 0 || code >= count) return false;
    AddLevel(code);
  }
  return true;
}

void COptionStatCroiseesMensuelles::OnInitDialog() {
  if (IsInitialised()) return;
  if (!m_provider) m_provider = dynamic_cast<SStatCroiseesMensuelles*>(GetProvider());
  COptionPeriodeMensuelle::OnInitDialog();
  m_monthly->setChecked(true);
  SetMensuelle(true);
  // The customer page counts every kind of sale from the start.
  if (m_documents.size() == docCount)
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
  SetMensuelle(monthly);
}

void COptionStatCroiseesMensuelles::OnTotal(Level level) {
  if (bool* field = TotalField(level)) *field = m_totals[level]->isChecked();
}

void COptionStatCroiseesMensuelles::OnDocument(int document) {
  if (bool* field = DocumentField(document)) *field = m_documents[document]->isChecked();
  UpdateTypeStatistiques();
}

bool* COptionStatCroiseesMensuelles::TotalField(Level level) {
  if (!m_provider) return nullptr;
  bool* fields[levelCount] = {&m_provider->TotalAnnee,  &m_provider->TotalMois,     &m_provider->TotalCommercial,
                              &m_provider->TotalTiers, &m_provider->TotalFamilles, &m_provider->TotalArticles};
  return fields[level];
}

bool* COptionStatCroiseesMensuelles::DocumentField(int document) {
  if (!m_provider) return nullptr;
  bool* fields[docCount] = {&m_provider->PieceVentes, &m_provider->PieceBL, &m_provider->PieceCommandes,
                            &m_provider->PieceTickets};
  return fields[document];
}

bool COptionStatCroiseesMensuelles::AnyDocument() const {
  return m_provider &&
         (m_provider->PieceVentes || m_provider->PieceCommandes || m_provider->PieceBL || m_provider->PieceTickets);
}

void COptionStatCroiseesMensuelles::SetMensuelle(bool monthly) {
  if (m_provider) m_provider->Mensuelle = monthly;
}

void COptionStatCroiseesMensuelles::SetOrdre(const std::vector<int>& ordre) {
  if (!m_provider) return;
  for (size_t i = 0; i < ordre.size() && i < SStatCroiseesMensuelles::kLevelCount; ++i)
    m_provider->OrdreNiveaux[i] = ordre[i];
}

void COptionStatCroiseesMensuelles::UpdateTypeStatistiques() {
  if (!m_ready) return;
  if (QAbstractButton* preview = GetDialog() ? GetDialog()->GetPreviewButton() : nullptr) preview->setEnabled(AnyDocument());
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
    SetOrdre(GetOrdre());
  }
  if (!key.IsEmpty()) {
    ERegKey reg = ReportKey(key);
    for (Level l : m_levels) reg[kLabels[l]].Set(m_totals[l]->isChecked() ? 1u : 0u);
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
    SetOrdre(ordre);
    ERegKey reg = ReportKey(key);
    for (size_t i = 0; i < ordre.size(); ++i) reg[OrdreNameOptionStatCroiseesMensuelles(static_cast<int>(i))].Set(static_cast<uint32_t>(ordre[i]));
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

// --- COptionStatCroiseesFourn ------------------------------------------------------

COptionStatCroiseesFourn::COptionStatCroiseesFourn(QWidget* parent)
    : COptionStatCroiseesMensuelles(IDD, {levelAnnee, levelMois, levelTiers, levelFamilles, levelArticles},
                                    {{IDC_ACHATS, "&Achat"},
                                     {IDC_RECEPTIONS, "&Bons de réception"},
                                     {IDC_COMMANDES_FOURN, "&Commandes"}},
                                    "&Fournisseurs", parent) {}

void COptionStatCroiseesFourn::OnInitDialog() {
  if (IsInitialised()) return;
  if (!m_fournProvider) m_fournProvider = dynamic_cast<SStatistiquesCroiseesFourn*>(GetProvider());
  COptionStatCroiseesMensuelles::OnInitDialog();
  for (DocumentFourn d : {docAchats, docCommandesFourn, docReceptions}) {
    GetDocumentBox(d)->setChecked(true);
    OnDocument(d);
  }
  // The totals chosen last time, under the report key.
  const Chaine key = CPrintDlg::CaptionOf(GetDialog());
  if (key.IsEmpty()) return;
  const ERegKey reg = ReportKey(key);
  for (Level l : {levelArticles, levelAnnee, levelTiers, levelMois, levelFamilles}) {
    if (reg[kLabels[l]].Get(0u) == 0) continue;
    GetTotalBox(l)->setChecked(true);
    OnTotal(l);
  }
}

bool* COptionStatCroiseesFourn::TotalField(Level level) {
  SStatistiquesCroiseesFourn* p = m_fournProvider;
  if (!p) return nullptr;
  switch (level) {
    case levelAnnee: return &p->TotalAnnee;
    case levelMois: return &p->TotalMois;
    case levelTiers: return &p->TotalTiers;
    case levelFamilles: return &p->TotalFamilles;
    case levelArticles: return &p->TotalArticles;
    default: return nullptr;
  }
}

bool* COptionStatCroiseesFourn::DocumentField(int document) {
  SStatistiquesCroiseesFourn* p = m_fournProvider;
  if (!p) return nullptr;
  bool* fields[docFournCount] = {&p->PieceAchats, &p->PieceReceptions, &p->PieceCommandes};
  return fields[document];
}

bool COptionStatCroiseesFourn::AnyDocument() const {
  const SStatistiquesCroiseesFourn* p = m_fournProvider;
  return p && (p->PieceAchats || p->PieceCommandes || p->PieceReceptions);
}

void COptionStatCroiseesFourn::SetMensuelle(bool monthly) {
  if (m_fournProvider) m_fournProvider->Mensuelle = monthly;
}

void COptionStatCroiseesFourn::SetOrdre(const std::vector<int>& ordre) {
  if (!m_fournProvider) return;
  for (size_t i = 0; i < ordre.size() && i < SStatistiquesCroiseesFourn::kLevelCount; ++i)
    m_fournProvider->OrdreNiveaux[i] = ordre[i];
}
