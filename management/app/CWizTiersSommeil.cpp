#include "management/app/CWizTiersSommeil.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "data/EAppServices.h"
#include "dict/FamilleFourn.h"
#include "dict/Fourn.h"
#include "dict/Representant.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/controls/EEditCombos.h"

namespace {

enum : unsigned {
  kConfirmer = 5654,  // "Confirmez-vous l'opération ?"
  kEnCours = 5142,    // "Classification en cours..."
  kTiersOccupe = 63180,
  kDuCode = 62625,
  kAuCode = 62626,
};

Chaine Text(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return text;
}
QString QText(unsigned id) { return ToQString(Text(id)); }

template <class W>
W* Named(W* widget, int id) {
  widget->setObjectName(QString("ctl%1").arg(id));
  return widget;
}

QDate ToQDate(const EDate& date) {
  return date.IsValid() ? QDate(date.GetYear(), date.GetMonth(), date.GetDay()) : QDate();
}

const CWizTiersSommeil::Kind kFournisseurs = {
    CWizFournSommeil::IDS_CAPTION, 4789, {4787, 4788}, {63170, 63171, 63172}, {27048, 25516, 26114},
    {63173, 63174, 63175}, dict::Fourn::kTableId, dict::FamilleFourn::kTableId, dict::Fourn::Code.width,
    dict::Fourn::Key3.number, dict::Fourn::CodeFamille.width, dict::Fourn::Nom.offset, dict::Fourn::Nom.width,
    dict::Fourn::Etat.offset,
};

const CWizTiersSommeil::Kind kRepresentants = {
    CWizRepresentantSommeil::IDS_CAPTION, 4805, {4804, 0}, {63176, 63177, 0}, {27048, 26554, 0},
    {63178, 63179, 63175}, dict::Representant::kTableId, 0, dict::Representant::Code.width, 0, 0,
    dict::Representant::Nom.offset, dict::Representant::Nom.width, dict::Representant::Etat.offset,
};

}  // namespace

// --- The first page -------------------------------------------------------------------

CWizTiersSommeilChoix::CWizTiersSommeilChoix(CWizTiersSommeil& sheet, unsigned templateId)
    : CWizPropertyPage(templateId), m_sheet(sheet) {
  SetExterior(true);
  auto* layout = new QVBoxLayout(this);
  const CWizTiersSommeil::Kind& kind = sheet.GetKind();
  for (int i = 0; i < 3 && kind.scopeTexts[i]; ++i) {
    m_scopes.push_back(Named(new QRadioButton(QText(kind.scopeTexts[i])), kind.scopeIds[i]));
    layout->addWidget(m_scopes.back());
    connect(m_scopes.back(), &QRadioButton::clicked, this, [this, i] { ChooseScope(i); });
  }
  for (unsigned text : kind.dateTexts) layout->addWidget(new QLabel(QText(text)));
  m_date = Named(new QDateEdit, IDC_DATE);
  m_date->setCalendarPopup(true);
  connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate& date) {
    m_sheet.m_date = date.isValid() ? EDate(date.year(), date.month(), date.day()) : EDate();
  });
  layout->addWidget(m_date);
  layout->addStretch();
}

bool CWizTiersSommeilChoix::OnInitDialog() {
  m_scopes[m_sheet.m_scope]->setChecked(true);
  EDate date;
  date.Today();
  date.SetNbMonths(-2);
  m_sheet.m_date = date;
  m_date->setDate(ToQDate(date));
  return CWizPropertyPage::OnInitDialog();
}

void CWizTiersSommeilChoix::ChooseScope(int scope) {
  m_sheet.m_scope = scope;
  OnSetActive();
}

void CWizTiersSommeilChoix::OnSetActive() {
  SetWizardButtons(m_sheet.m_scope == CWizTiersSommeil::scopeTous ? CWizPropertySheet::kFinish
                                                                   : CWizPropertySheet::kNext);
}

int CWizTiersSommeilChoix::OnWizardNext() {
  if (m_sheet.m_scope == CWizTiersSommeil::scopeTous) return -1;
  return static_cast<int>(m_sheet.GetKind().pages[m_sheet.m_scope - 1]);
}

// --- The ranges -----------------------------------------------------------------------

CWizTiersSommeilBornes::CWizTiersSommeilBornes(CWizTiersSommeil& sheet, unsigned templateId, int scope)
    : CWizPropertyPage(templateId), m_sheet(sheet), m_scope(scope) {
  const bool families = scope == CWizTiersSommeil::scopeFamilles;
  auto* layout = new QGridLayout(this);
  m_from = new GEditCombo(families ? 28166 : 27066, this);
  m_to = new GEditCombo(families ? 28167 : 27068, this);
  m_fromLabel = Named(new QLabel, families ? 25233 : 25275);
  m_toLabel = Named(new QLabel, families ? 26453 : 26450);
  layout->addWidget(new QLabel(QText(kDuCode)), 0, 0);
  layout->addWidget(m_from, 0, 1);
  layout->addWidget(m_fromLabel, 1, 1);
  layout->addWidget(new QLabel(QText(kAuCode)), 2, 0);
  layout->addWidget(m_to, 2, 1);
  layout->addWidget(m_toLabel, 3, 1);
  layout->setRowStretch(4, 1);
}

bool CWizTiersSommeilBornes::OnInitDialog() {
  // The upper code on the last record.
  bool ready;
  int key = 0;
  if (m_scope == CWizTiersSommeil::scopeFamilles) {
    ready = InitComboFamilleFourn(*m_from) && InitComboFamilleFourn(*m_to);
    key = dict::FamilleFourn::Key0.number;
  } else if (m_sheet.GetKind().table == static_cast<int>(dict::Fourn::kTableId)) {
    ready = InitComboFourn(*m_from) && InitComboFourn(*m_to);
    key = dict::Fourn::Key0.number;
  } else {
    ready = InitComboRepresentant(*m_from) && InitComboRepresentant(*m_to);
    key = dict::Representant::Key0.number;
  }
  if (ready) m_to->SetData(m_to->GetData()->GetLast(key));
  ShowLabel(m_from);
  ShowLabel(m_to);
  return CWizPropertyPage::OnInitDialog();
}

void CWizTiersSommeilBornes::ShowLabel(GEditCombo* combo) {
  QLabel* label = combo == m_from ? m_fromLabel : m_toLabel;
  EDataTable* table = combo->GetData();
  const Chaine code = FromQString(combo->text());
  char key[16] = {};
  std::memcpy(key, code.GetString(), std::min<size_t>(code.GetLength(), sizeof key - 1));
  if (!table || code.IsEmpty() || table->GetEqual(0, key, 0) < 0) {
    label->clear();
    return;
  }
  const bool families = m_scope == CWizTiersSommeil::scopeFamilles;
  const int offset = families ? dict::FamilleFourn::Libelle.offset : m_sheet.GetKind().nameOffset;
  const int width = families ? dict::FamilleFourn::Libelle.width : m_sheet.GetKind().nameWidth;
  label->setText(ToQString(Chaine(static_cast<const char*>(table->GetBuffer()) + offset, width, true)));
}

bool CWizTiersSommeilBornes::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    if (message->message == EEditCombo::WM_VALUE_FROM_TABLE) {
      if (message->wParam == GetControlId(m_from)) ShowLabel(m_from);
      if (message->wParam == GetControlId(m_to)) ShowLabel(m_to);
      message->result = -1;
      return true;
    }
  }
  return CWizPropertyPage::event(event);
}

void CWizTiersSommeilBornes::OnSetActive() { SetWizardButtons(CWizPropertySheet::kBack | CWizPropertySheet::kFinish); }

int CWizTiersSommeilBornes::OnWizardBack() { return static_cast<int>(m_sheet.GetKind().choix); }

bool CWizTiersSommeilBornes::OnWizardFinish() {
  if (EAppServices::ShowTaskMessage(this, Text(kConfirmer), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Chaine(), EAppServices::kTaskIconInformation, 0) != EAppServices::kIdYes)
    return false;
  m_sheet.m_from = FromQString(m_from->text());
  m_sheet.m_to = FromQString(m_to->text());
  return true;
}

// --- The sheet and its run ----------------------------------------------------------------

CWizTiersSommeil::CWizTiersSommeil(const Kind& kind, QWidget* parent)
    : CWizPropertySheet(kind.caption, parent), m_kind(kind) {
  AddPage(new CWizTiersSommeilChoix(*this, kind.choix));
  for (int i = 0; i < 2; ++i)
    if (kind.pages[i]) AddPage(new CWizTiersSommeilBornes(*this, kind.pages[i], i + 1));
}

CWizTiersSommeil::~CWizTiersSommeil() = default;

void CWizTiersSommeil::LancerClassification() {
  m_count = 0;
  m_cancelled = m_failed = false;
  GDataTable parties(m_kind.table);
  if (parties.IsError() != 0) {
    m_failed = true;
    return;
  }
  int key = 0, width = 0;
  if (m_scope == scopeCodes) width = m_kind.codeWidth;
  if (m_scope == scopeFamilles) key = m_kind.familyKey, width = m_kind.familyWidth;
  if (width > 0) {
    char from[16] = {}, to[16] = {};
    std::memcpy(from, m_from.GetString(), std::min<size_t>(m_from.GetLength(), static_cast<size_t>(width) - 1));
    std::memcpy(to, m_to.GetString(), std::min<size_t>(m_to.GetLength(), static_cast<size_t>(width) - 1));
    parties.SetKeyRange(key, from, width, to, width);
  }
  CProgressClient progress(Text(kEnCours));
  progress.Create(parentWidget());
  progress.SetActionText(Text(kEnCours));
  const bool all = m_scope == scopeTous;
  progress.ShowProgress(all, all ? static_cast<int32_t>(parties.GetNbDatas(true)) : 0);
  // Every party or none: a cancelled or failed run leaves them all as
  // they were.
  if (!parties.StartTransaction()) {
    m_failed = true;
    progress.DestroyWindow();
    return;
  }
  long count = 0;
  Chaine held;
  for (long position = parties.GetFirst(key); position >= 0; position = parties.GetNext()) {
    if (progress.IsCancelled()) {
      m_cancelled = true;
      break;
    }
    auto* r = static_cast<uint8_t*>(parties.GetBuffer());
    const Chaine code(reinterpret_cast<const char*>(r), m_kind.codeWidth, true);
    if (parties.Lock(position, false) < 0) {
      held = code;
      m_failed = true;
      break;
    }
    if (RecordGet<int16_t>(r, m_kind.etatOffset) != 1) {
      const int16_t etat = AUnePiece(code.GetString(), m_date) ? 0 : 1;
      if (etat != RecordGet<int16_t>(r, m_kind.etatOffset)) ++count;
      RecordPut<int16_t>(r, m_kind.etatOffset, etat);
    }
    const bool written = parties.Update() >= 0;
    parties.Unlock();
    if (!written) {
      m_failed = true;
      break;
    }
    progress.SetDetailText(code + " " + Chaine(reinterpret_cast<const char*>(r) + m_kind.nameOffset,
                                               m_kind.nameWidth, true));
    if (all) progress.StepIt();
  }
  progress.DestroyWindow();
  if (m_cancelled || m_failed || !parties.CloseTransaction()) {
    if (parties.IsInTransaction()) parties.AbortTransaction();
    if (!m_cancelled) m_failed = true;
    if (!held.IsEmpty()) {
      Chaine message;
      message.Format(Text(kTiersOccupe).GetString(), held.GetString());
      EAppServices::ShowTaskMessage(parentWidget(), message, EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconError, 0);
    }
    return;
  }
  m_count = count;
}

CWizFournSommeil::CWizFournSommeil(QWidget* parent) : CWizTiersSommeil(kFournisseurs, parent) {
  setObjectName("wizFournSommeil");
}

bool CWizFournSommeil::AUnePiece(const char* code, const EDate& depuis) const {
  return CPiece().ExistePieceFournisseur(code, depuis);
}

CWizRepresentantSommeil::CWizRepresentantSommeil(QWidget* parent) : CWizTiersSommeil(kRepresentants, parent) {
  setObjectName("wizRepresentantSommeil");
}

bool CWizRepresentantSommeil::AUnePiece(const char* code, const EDate& depuis) const {
  return CPiece().ExistePieceRepresentant(code, depuis);
}
