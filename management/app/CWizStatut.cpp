#include "management/app/CWizStatut.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/CStatut.h"
#include "business/parties/CStrat.h"
#include "data/EAppServices.h"
#include "dict/FamCli.h"
#include "dict/Representant.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/app/ClassementLot.h"
#include "ui/controls/EEditCombos.h"

namespace {

enum : unsigned {
  kDatesIncoherentes = 6761,    // the Inactif date on or after the Prospect one
  kAppliquer = 6765,            // "Appliquer"
  kTitreWizStatut = 62624,               // the pages' header
  kGroupeOperation = 62610,
  kTous = 62611,
  kClients = 62612,
  kFamilles = 62613,
  kRepresentants = 62614,
  kGroupeModifier = 62615,
  kReelle = 62616,
  kGroupeStatut = 62617,
  kProspectWizStatut = 62618,
  kTexteProspect = 62619,
  kInactifWizStatut = 62620,
  kTexteInactif = 62621,
  kDuClient = 62622,
  kAuClient = 62623,
  kDuCode = 62625,
  kAuCode = 62626,
  kIntroModes = 62627,
  kIntroModesSuite = 62628,
  kIntroStatuts = 62629,
  kIntroStatutsListe = 62630,
  kIntroStatutsSuite = 62631,
  kClientOccupe = 62632,
};

using classement::Named;
using classement::QText;
using classement::Text;
using classement::ToQDate;
EDate FromQDate(const QDate& date) { return date.isValid() ? EDate(date.year(), date.month(), date.day()) : EDate(); }

const uint8_t* SocieteWizStatut() { return EAppServices::CurrentSocieteRecord(); }

}  // namespace

// --- The intro page ------------------------------------------------------------

CWizStatut0::CWizStatut0(CWizStatut& sheet) : CWizPropertyPage(IDD), m_sheet(sheet) {
  SetExterior(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Named(new QLabel, IDC_BITMAP));
  m_text = new QLabel;
  m_text->setWordWrap(true);
  layout->addWidget(m_text);
}

bool CWizStatut0::OnInitDialog() {
  // Before the strategy has its statuses, the page tells of both modes;
  // after, of the two statuses beside the grid.
  CStatut statuses;
  CStrat strategy;
  const bool hasStatuses = statuses.IsError() == 0 && statuses.GetFirst() >= 0;
  const bool hasStrategy = strategy.IsError() == 0 && strategy.LireStrategie() >= 0;
  const auto* s = static_cast<const uint8_t*>(strategy.GetBuffer());
  m_newStatusesOnly = hasStatuses && hasStrategy && (s[CStrat::kAvecSeuils] != 0 || s[CStrat::kAvecPeriodes] != 0);
  if (m_newStatusesOnly)
    m_text->setText(QText(kIntroStatuts) + "\n" + QText(kIntroStatutsListe) + "\n\n" + QText(kIntroStatutsSuite));
  else
    m_text->setText(QText(kIntroModes) + "\n" + QText(kIntroModesSuite));
  return CWizPropertyPage::OnInitDialog();
}

void CWizStatut0::OnSetActive() {
  SetWizardButtons(CWizPropertySheet::kFinish);
  m_sheet.SetFinishText(Text(kAppliquer));
}

bool CWizStatut0::OnWizardFinish() {
  m_sheet.m_finishedFromIntro = true;
  return true;
}

// --- The choice of the customers and rules ----------------------------------------

CWizStatut1::CWizStatut1(CWizStatut& sheet) : CWizPropertyPage(IDD), m_sheet(sheet) {
  SetExterior(true);
  auto* layout = new QVBoxLayout(this);
  auto* scope = new QGroupBox(QText(kGroupeOperation));
  auto* scopeLayout = new QVBoxLayout(scope);
  const int ids[] = {IDC_TOUS, IDC_CLIENTS, IDC_FAMILLES, IDC_REPRESENTANTS};
  const unsigned texts[] = {kTous, kClients, kFamilles, kRepresentants};
  for (int i = 0; i < 4; ++i) {
    m_scopes[i] = Named(new QRadioButton(QText(texts[i])), ids[i]);
    scopeLayout->addWidget(m_scopes[i]);
    connect(m_scopes[i], &QRadioButton::clicked, this, [this, i] { ChooseScope(i); });
  }
  layout->addWidget(scope);
  auto* modify = new QGroupBox(QText(kGroupeModifier));
  auto* modifyLayout = new QVBoxLayout(modify);
  m_reelle = Named(new QCheckBox(QText(kReelle)), IDC_REELLE);
  modifyLayout->addWidget(m_reelle);
  connect(m_reelle, &QCheckBox::clicked, this, [this] { m_sheet.m_reelle = !m_sheet.m_reelle; });
  layout->addWidget(modify);
  auto* status = new QGroupBox(QText(kGroupeStatut));
  auto* statusLayout = new QGridLayout(status);
  m_prospect = Named(new QCheckBox(QText(kProspectWizStatut)), IDC_PROSPECT);
  m_textProspect = Named(new QLabel(QText(kTexteProspect)), IDC_TEXTE_PROSPECT);
  m_dateProspect = Named(new QDateEdit, IDC_DATE_PROSPECT);
  m_inactif = Named(new QCheckBox(QText(kInactifWizStatut)), IDC_INACTIF);
  m_textInactif = Named(new QLabel(QText(kTexteInactif)), IDC_TEXTE_INACTIF);
  m_dateInactif = Named(new QDateEdit, IDC_DATE_INACTIF);
  for (QDateEdit* date : {m_dateProspect, m_dateInactif}) date->setCalendarPopup(true);
  statusLayout->addWidget(m_prospect, 0, 0, 1, 2);
  statusLayout->addWidget(m_textProspect, 1, 0);
  statusLayout->addWidget(m_dateProspect, 1, 1);
  statusLayout->addWidget(m_inactif, 2, 0, 1, 2);
  statusLayout->addWidget(m_textInactif, 3, 0);
  statusLayout->addWidget(m_dateInactif, 3, 1);
  connect(m_prospect, &QCheckBox::clicked, this, [this] {
    m_sheet.m_regleProspect = !m_sheet.m_regleProspect;
    UpdateDates();
  });
  connect(m_inactif, &QCheckBox::clicked, this, [this] {
    m_sheet.m_regleInactif = !m_sheet.m_regleInactif;
    UpdateDates();
  });
  connect(m_dateProspect, &QDateEdit::dateChanged, this,
          [this](const QDate& date) { m_sheet.m_dateProspect = FromQDate(date); });
  connect(m_dateInactif, &QDateEdit::dateChanged, this,
          [this](const QDate& date) { m_sheet.m_dateInactif = FromQDate(date); });
  layout->addWidget(status);
  layout->addStretch();
}

bool CWizStatut1::OnInitDialog() {
  m_scopes[m_sheet.m_scope]->setChecked(true);
  EDate today;
  today.Today();
  EDate prospect = today, inactif = today;
  prospect.SetNbMonths(-1);
  inactif.SetNbMonths(-2);
  m_sheet.m_dateProspect = prospect;
  m_sheet.m_dateInactif = inactif;
  m_dateProspect->setDate(ToQDate(prospect));
  m_dateInactif->setDate(ToQDate(inactif));
  m_prospect->setChecked(m_sheet.m_regleProspect);
  m_inactif->setChecked(m_sheet.m_regleInactif);
  if (m_sheet.IsForced()) {
    for (int i = 1; i < 4; ++i) m_scopes[i]->setEnabled(false);
    m_sheet.m_reelle = true;
    m_reelle->setEnabled(false);
  }
  m_reelle->setChecked(m_sheet.m_reelle);
  const uint8_t* societe = SocieteWizStatut();
  if (!societe || societe[CSociete::kStatutsProspectInactif] == 0) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_prospect, m_inactif, m_textProspect, m_textInactif})
      w->setEnabled(false);
  }
  UpdateDates();
  return CWizPropertyPage::OnInitDialog();
}

void CWizStatut1::ChooseScope(int scope) {
  m_sheet.m_scope = scope;
  for (int i = 0; i < 4; ++i) m_scopes[i]->setChecked(i == scope);
  UpdateButtons();
}

void CWizStatut1::UpdateButtons() {
  int buttons = m_sheet.m_scope == CWizStatut::scopeTous ? CWizPropertySheet::kFinish : CWizPropertySheet::kNext;
  if (m_sheet.HasIntro()) buttons |= CWizPropertySheet::kBack;
  SetWizardButtons(buttons);
}

void CWizStatut1::UpdateDates() {
  m_dateProspect->setEnabled(m_sheet.m_regleProspect && m_prospect->isEnabled());
  m_dateInactif->setEnabled(m_sheet.m_regleInactif && m_inactif->isEnabled());
}

void CWizStatut1::OnSetActive() { UpdateButtons(); }

int CWizStatut1::OnWizardNext() {
  if (m_sheet.m_regleProspect && m_sheet.m_regleInactif && m_sheet.m_dateInactif >= m_sheet.m_dateProspect) {
    Chaine message;
    message.Format(Text(kDatesIncoherentes).GetString(),
                   m_sheet.m_dateProspect.DateToString().GetString());
    EAppServices::ShowTaskMessage(this, message, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    return -1;
  }
  switch (m_sheet.m_scope) {
    case CWizStatut::scopeClients: return CWizStatutBornes::IDD_CLIENTS;
    case CWizStatut::scopeFamilles: return CWizStatutBornes::IDD_FAMILLES;
    case CWizStatut::scopeRepresentants: return CWizStatutBornes::IDD_REPRESENTANTS;
    default: return -1;
  }
}

// --- The ranges -------------------------------------------------------------------

namespace {
CWizBornes::Controls ControlesBornes(unsigned templateId) {
  if (templateId == CWizStatutBornes::IDD_CLIENTS) return {26448, 26449, 25275, 26450, kDuClient, kAuClient};
  if (templateId == CWizStatutBornes::IDD_FAMILLES) return {26451, 26452, 26453, 25233, kDuCode, kAuCode};
  return {26454, 26455, 26453, 25233, kDuCode, kAuCode};
}
}  // namespace

CWizStatutBornes::CWizStatutBornes(CWizStatut& sheet, unsigned templateId)
    : CWizBornes(templateId, kTitreWizStatut, ControlesBornes(templateId), EAppServices::kTaskIconWarning), m_sheet(sheet) {}

bool CWizStatutBornes::InitCombos(int& key) {
  switch (GetTemplateId()) {
    case IDD_CLIENTS:
      SetLabelField(CClient::kNom, CClient::kNomSize);
      key = dict::Client::Key0.number;
      return InitComboClient(*GetFrom()) && InitComboClient(*GetTo());
    case IDD_FAMILLES:
      SetLabelField(dict::FamCli::Libelle.offset, dict::FamCli::Libelle.width);
      key = dict::FamCli::Key0.number;
      return InitComboFamCli(*GetFrom()) && InitComboFamCli(*GetTo());
    default:
      SetLabelField(dict::Representant::Nom.offset, dict::Representant::Nom.width);
      key = dict::Representant::Key0.number;
      return InitComboRepresentant(*GetFrom()) && InitComboRepresentant(*GetTo());
  }
}

intptr_t CWizStatutBornes::ValueTakenAnswer() const { return GetTemplateId() == IDD_REPRESENTANTS ? 0 : -1; }

int CWizStatutBornes::OnWizardBack() { return CWizStatut1::IDD; }

void CWizStatutBornes::TakeRange(const Chaine& from, const Chaine& to) {
  m_sheet.m_from = from;
  m_sheet.m_to = to;
}

// --- The sheet and its run ----------------------------------------------------------

CWizStatut::CWizStatut(unsigned captionId, bool intro, QWidget* parent, bool forced)
    : CWizPropertySheet(captionId, parent), m_intro(intro), m_forced(forced) {
  setObjectName("wizStatut");
  if (intro) {
    m_page0 = new CWizStatut0(*this);
    AddPage(m_page0);
  }
  AddPage(new CWizStatut1(*this));
  AddPage(new CWizStatutBornes(*this, CWizStatutBornes::IDD_CLIENTS));
  AddPage(new CWizStatutBornes(*this, CWizStatutBornes::IDD_FAMILLES));
  AddPage(new CWizStatutBornes(*this, CWizStatutBornes::IDD_REPRESENTANTS));
}

CWizStatut::~CWizStatut() = default;

void CWizStatut::Classer() {
  m_count = 0;
  m_cancelled = false;
  m_failed = false;
  CClient clients;
  if (clients.IsError() != 0) {
    m_failed = true;
    return;
  }
  // The range, on the codes' whole width.
  int key = 0, width = 0;
  switch (m_scope) {
    case scopeClients: key = dict::Client::Key0.number, width = CClient::kCodeSize; break;
    case scopeFamilles: key = dict::Client::Key4.number, width = CClient::kCodeFamilleSize; break;
    case scopeRepresentants: key = dict::Client::Key3.number, width = CClient::kCodeRepresentantSize; break;
    default: break;
  }
  if (width > 0) classement::SetCodeRange(clients, key, m_from, m_to, width);
  const EDate prospect = m_regleProspect ? m_dateProspect : EDate();
  const EDate inactif = m_regleInactif ? m_dateInactif : EDate();
  const uint8_t* societe = SocieteWizStatut();
  CStrat strategy;
  const bool advanced = societe && societe[CSociete::kModeStatuts] >= 2;
  if (strategy.IsError() != 0 || (advanced && strategy.LireStrategie() < 0)) return;

  classement::Lot lot;
  lot.parent = parentWidget();
  lot.title = Text(IDS_CAPTION);
  lot.withBar = m_scope == scopeTous;
  lot.codeOffset = CClient::kCode, lot.codeWidth = CClient::kCodeSize;
  lot.nameOffset = CClient::kNom, lot.nameWidth = CClient::kNomSize;
  lot.heldMessage = kClientOccupe;
  const classement::Result result = classement::Run(clients, key, lot, [&](uint8_t* r) {
    strategy.ClasserClient(r, prospect, inactif);
    if (m_reelle) RecordPut(r, CClient::kStatut, RecordGet<int16_t>(r, CClient::kStatutInitial));
    return true;
  });
  m_count = result.count;
  m_cancelled = result.cancelled;
  m_failed = result.failed;
}
