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
#include "management/app/ClassementLot.h"
#include "ui/controls/EEditCombos.h"

namespace {

enum : unsigned {
  kEnCours = 5142,    // "Classification en cours..."
  kTiersOccupe = 63180,
  kDuCodeWizTiersSommeil = 62625,
  kAuCodeWizTiersSommeil = 62626,
};

using classement::Named;
using classement::QText;
using classement::Text;
using classement::ToQDate;

const CWizTiersSommeil::Kind kFournisseurs = {
    CWizFournSommeil::IDS_CAPTION, 4789, {4787, 4788}, {63170, 63171, 63172}, {27048, 25516, 26114},
    {63173, 63174, 63175}, dict::Fourn::kTableId, dict::FamilleFourn::kTableId, dict::Fourn::Code.width,
    dict::Fourn::Key3.number, dict::Fourn::CodeFamille.width, dict::Fourn::Nom.offset, dict::Fourn::Nom.width,
    dict::Fourn::Etat.offset,
};

const CWizTiersSommeil::Kind kRepresentantsWizTiersSommeil = {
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

namespace {
CWizBornes::Controls ControlesBornesWizTiersSommeil(bool families) {
  return families ? CWizBornes::Controls{28166, 28167, 25233, 26453, kDuCodeWizTiersSommeil, kAuCodeWizTiersSommeil}
                  : CWizBornes::Controls{27066, 27068, 25275, 26450, kDuCodeWizTiersSommeil, kAuCodeWizTiersSommeil};
}
}  // namespace

CWizTiersSommeilBornes::CWizTiersSommeilBornes(CWizTiersSommeil& sheet, unsigned templateId, int scope)
    : CWizBornes(templateId, 0, ControlesBornesWizTiersSommeil(scope == CWizTiersSommeil::scopeFamilles),
                 EAppServices::kTaskIconInformation),
      m_sheet(sheet),
      m_scope(scope) {
  m_lowerOnFirst = false;
}

bool CWizTiersSommeilBornes::InitCombos(int& key) {
  if (m_scope == CWizTiersSommeil::scopeFamilles) {
    SetLabelField(dict::FamilleFourn::Libelle.offset, dict::FamilleFourn::Libelle.width);
    key = dict::FamilleFourn::Key0.number;
    return InitComboFamilleFourn(*GetFrom()) && InitComboFamilleFourn(*GetTo());
  }
  SetLabelField(m_sheet.GetKind().nameOffset, m_sheet.GetKind().nameWidth);
  if (m_sheet.GetKind().table == static_cast<int>(dict::Fourn::kTableId)) {
    key = dict::Fourn::Key0.number;
    return InitComboFourn(*GetFrom()) && InitComboFourn(*GetTo());
  }
  key = dict::Representant::Key0.number;
  return InitComboRepresentant(*GetFrom()) && InitComboRepresentant(*GetTo());
}

int CWizTiersSommeilBornes::OnWizardBack() { return static_cast<int>(m_sheet.GetKind().choix); }

void CWizTiersSommeilBornes::TakeRange(const Chaine& from, const Chaine& to) {
  m_sheet.m_from = from;
  m_sheet.m_to = to;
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
  int key = 0;
  if (m_scope == scopeCodes) classement::SetCodeRange(parties, 0, m_from, m_to, m_kind.codeWidth);
  if (m_scope == scopeFamilles) {
    key = m_kind.familyKey;
    classement::SetCodeRange(parties, key, m_from, m_to, m_kind.familyWidth);
  }
  classement::Lot lot;
  lot.parent = parentWidget();
  lot.title = Text(kEnCours);
  lot.withBar = m_scope == scopeTous;
  lot.codeWidth = m_kind.codeWidth;
  lot.nameOffset = m_kind.nameOffset, lot.nameWidth = m_kind.nameWidth;
  lot.heldMessage = kTiersOccupe;
  // An inactive party stays so; the others follow their documents.
  const classement::Result result = classement::Run(parties, key, lot, [this](uint8_t* r) {
    const int16_t before = RecordGet<int16_t>(r, m_kind.etatOffset);
    if (before == 1) return false;
    const int16_t etat = AUnePiece(reinterpret_cast<const char*>(r), m_date) ? 0 : 1;
    RecordPut<int16_t>(r, m_kind.etatOffset, etat);
    return etat != before;
  });
  m_count = result.count;
  m_cancelled = result.cancelled;
  m_failed = result.failed;
}

CWizFournSommeil::CWizFournSommeil(QWidget* parent) : CWizTiersSommeil(kFournisseurs, parent) {
  setObjectName("wizFournSommeil");
}

bool CWizFournSommeil::AUnePiece(const char* code, const EDate& depuis) const {
  return CPiece().ExistePieceFournisseur(code, depuis);
}

CWizRepresentantSommeil::CWizRepresentantSommeil(QWidget* parent) : CWizTiersSommeil(kRepresentantsWizTiersSommeil, parent) {
  setObjectName("wizRepresentantSommeil");
}

bool CWizRepresentantSommeil::AUnePiece(const char* code, const EDate& depuis) const {
  return CPiece().ExistePieceRepresentant(code, depuis);
}
