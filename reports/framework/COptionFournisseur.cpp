#include "reports/framework/COptionFournisseur.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <cstring>

#include "business/documents/CModeRegl.h"
#include "data/EAppServices.h"
#include "dict/FamilleFourn.h"
#include "dict/Fourn.h"
#include "dict/ModeRegl.h"
#include "dict/Societe.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/SPrintOption.h"
#include "ui/controls/EEditCombos.h"

namespace {

struct RangeLayoutOptionFournisseur {
  int fromId, toId;
  uint32_t table;
  int key;
  uint32_t variable;
  const char* label;
};

const RangeLayoutOptionFournisseur kSupplierRanges[COptionFournisseur::rangeCount] = {
    {COptionFournisseur::IDC_CODE_FROM, COptionFournisseur::IDC_CODE_TO, dict::Fourn::kTableId,
     dict::Fourn::Key0.number, dict::Fourn::Code.id, "&Codes  "},
    {COptionFournisseur::IDC_NAME_FROM, COptionFournisseur::IDC_NAME_TO, dict::Fourn::kTableId,
     dict::Fourn::Key1.number, dict::Fourn::Nom.id, "&Raisons sociales "},
    {COptionFournisseur::IDC_FAMILY_FROM, COptionFournisseur::IDC_FAMILY_TO, dict::FamilleFourn::kTableId, 0,
     dict::FamilleFourn::Code.id, "&Codes familles "},
    {COptionFournisseur::IDC_POST_FROM, COptionFournisseur::IDC_POST_TO, COptionFournisseur::kPostCodeTable, 0, 2150,
     "&Codes postaux "},
};

constexpr unsigned kAllRangesOptionFournisseur = (1u << COptionFournisseur::rangeCount) - 1;

template <class Combo>
void NewPairOptionFournisseur(QWidget* page, QFormLayout* form, const char* label, int fromId, int toId, GEditCombo*& from,
             GEditCombo*& to) {
  from = new Combo(fromId, page);
  to = new Combo(toId, page);
  // The caption's mnemonic reaches the range's first combo.
  auto* caption = new QLabel(ToQString(Chaine(label)), page);
  caption->setBuddy(from);
  form->addRow(caption);
  form->addRow(ToQString(Chaine("De :")), from);
  form->addRow(ToQString(Chaine("A :")), to);
}

// A bound of `width` bytes (the last one a terminating zero).
template <size_t N>
void CopyBound(char (&to)[N], const Chaine& bound) {
  std::memset(to, 0, N);
  std::strncpy(to, bound.GetString(), N - 1);
}

}  // namespace

// --- COptionFournisseur ------------------------------------------------------------------

COptionFournisseur::COptionFournisseur(QWidget* parent)
    : COptionFournisseur(IDD, ToQString(Chaine("Fournisseurs")), kAllRangesOptionFournisseur, true, parent) {}

COptionFournisseur::COptionFournisseur(unsigned templateId, const QString& caption, unsigned ranges, bool state,
                                       QWidget* parent)
    : CPrintDefaultPage(templateId, caption, hasFilter, parent) {
  auto* form = new QFormLayout;
  if (state) {
    auto* label = new QLabel(ToQString(Chaine("Etat des fournisseurs :")), this);
    label->setObjectName(QStringLiteral("ctl%1").arg(IDC_STATE_LABEL));
    m_stateCombo = new QComboBox(this);
    m_stateCombo->setObjectName(QStringLiteral("ctl%1").arg(IDC_STATE));
    form->addRow(label, m_stateCombo);
  }
  for (int r = 0; r < rangeCount; ++r) {
    if (!(ranges & (1u << r))) continue;
    const RangeLayoutOptionFournisseur& l = kSupplierRanges[r];
    switch (r) {
      case rangeCode: NewPairOptionFournisseur<EEditCodeFrn>(this, form, l.label, l.fromId, l.toId, m_from[r], m_to[r]); break;
      case rangeName: NewPairOptionFournisseur<EEditRsFrn>(this, form, l.label, l.fromId, l.toId, m_from[r], m_to[r]); break;
      case rangeFamily: NewPairOptionFournisseur<EEditFamFrnCode>(this, form, l.label, l.fromId, l.toId, m_from[r], m_to[r]); break;
      default: NewPairOptionFournisseur<EEditComboCP>(this, form, l.label, l.fromId, l.toId, m_from[r], m_to[r]); break;
    }
  }
  GetLayout()->insertLayout(0, form);
}

DRubricTable* COptionFournisseur::GetDicoTable() const {
  return GetDialog() ? GetDialog()->GetTable() : CPrintDefaultPage::GetDicoTable();
}

void COptionFournisseur::OnInitDialog() {
  if (IsInitialised()) return;
  SetDicoTable(kSupplierTable);
  CPrintDefaultPage::OnInitDialog();
  const uint8_t* company = EAppServices::CurrentSocieteRecord();
  if (company) std::memcpy(&m_country, company + dict::Societe::PaysSociete.offset, sizeof m_country);
  for (int r = 0; r < rangeCount; ++r) {
    if (!m_from[r]) continue;
    const RangeLayoutOptionFournisseur& range = kSupplierRanges[r];
    if (r == rangePostCode) {
      // Both ends start empty; typed codes are looked up in the company's
      // country.
      for (GEditCombo* combo : {m_from[r], m_to[r]}) {
        InitComboCP(combo);
        static_cast<EEditComboCountry*>(combo)->m_country = &m_country;
      }
      continue;
    }
    InitComboOnKey(*m_from[r], range.table, range.key, range.variable, false);
    InitComboOnKey(*m_to[r], range.table, range.key, range.variable, true);
  }
  if (m_stateCombo) {
    m_stateCombo->clear();
    CFourn::RemplirComboEtat(m_stateCombo, true, static_cast<int16_t>(EtatFournisseurs));
  }
  FillFilterCombo();
}

int COptionFournisseur::OnApplyPrintOptions() {
  CPrintDefaultPage::OnApplyPrintOptions();
  if (m_stateCombo && m_stateCombo->currentIndex() >= 0) EtatFournisseurs = m_stateCombo->currentData().toInt();
  return 0;
}

Chaine COptionFournisseur::GetBound(Range range, bool to) const {
  return COptionRanges::GetBound(to ? m_to[range] : m_from[range]);
}

SupplierFilter COptionFournisseur::GetFilter() const {
  SupplierFilter filter;
  if (HasRange(rangeCode)) {
    CopyBound(filter.codeDe, GetBound(rangeCode, false));
    CopyBound(filter.codeA, GetBound(rangeCode, true));
  }
  if (HasRange(rangeName)) {
    CopyBound(filter.nomDe, GetBound(rangeName, false));
    CopyBound(filter.nomA, GetBound(rangeName, true));
  }
  if (HasRange(rangeFamily)) {
    CopyBound(filter.familleDe, GetBound(rangeFamily, false));
    CopyBound(filter.familleA, GetBound(rangeFamily, true));
  }
  if (HasRange(rangePostCode)) {
    // A post code typed but absent from the table stays as typed.
    CopyBound(filter.cpDe, FromQString(m_from[rangePostCode]->text()));
    CopyBound(filter.cpA, FromQString(m_to[rangePostCode]->text()));
  }
  filter.etat = static_cast<int16_t>(EtatFournisseurs);
  return filter;
}

// --- COptionModeRegl ----------------------------------------------------------------------

COptionModeRegl::COptionModeRegl(QWidget* parent)
    : COptionModeRegl(IDD, ToQString(Chaine("Modes de règlements")), true, true, true, parent) {}

COptionModeRegl::COptionModeRegl(unsigned templateId, const QString& caption, bool codes, bool labels, bool type,
                                 QWidget* parent)
    : CPrintDefaultPage(templateId, caption, 0, parent) {
  auto* form = new QFormLayout;
  if (codes) NewPairOptionFournisseur<EEditModeRegl>(this, form, "&Codes ", IDC_CODE_FROM, IDC_CODE_TO, m_codeFrom, m_codeTo);
  if (labels)
    NewPairOptionFournisseur<EEditLibModeRegl>(this, form, "&Libellés ", IDC_LABEL_FROM, IDC_LABEL_TO, m_labelFrom, m_labelTo);
  if (type) {
    m_typeCombo = new QComboBox(this);
    m_typeCombo->setObjectName(QStringLiteral("ctl%1").arg(IDC_TYPE));
    form->addRow(new QLabel(ToQString(Chaine("Type")), this));
    form->addRow(m_typeCombo);
    // The type follows the combo at once.
    connect(m_typeCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
      if (index >= 0) TypeModeRegl = m_typeCombo->itemData(index).toInt();
    });
  }
  GetLayout()->insertLayout(0, form);
}

void COptionModeRegl::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  if (m_codeFrom) InitComboOnKey(*m_codeFrom, kModeTable, dict::ModeRegl::Key0.number, dict::ModeRegl::Code.id, false);
  if (m_codeTo) InitComboOnKey(*m_codeTo, kModeTable, dict::ModeRegl::Key0.number, dict::ModeRegl::Code.id, true);
  if (m_labelFrom)
    InitComboOnKey(*m_labelFrom, kModeTable, dict::ModeRegl::Key1.number, dict::ModeRegl::Libelle.id, false);
  if (m_labelTo)
    InitComboOnKey(*m_labelTo, kModeTable, dict::ModeRegl::Key1.number, dict::ModeRegl::Libelle.id, true);
  if (!m_typeCombo) return;
  const int type = TypeModeRegl;
  const QSignalBlocker block(m_typeCombo);
  m_typeCombo->clear();
  m_typeCombo->addItem(LoadText(kStringAll), int(kAllTypes));
  CModeRegl::RemplirComboNatures(m_typeCombo, true, true, true, false);
  // The binding selects the line of the value held (the first when none).
  const int index = m_typeCombo->findData(type);
  m_typeCombo->setCurrentIndex(index >= 0 ? index : 0);
  TypeModeRegl = m_typeCombo->currentData().toInt();
}

void SupplierKeyRange(const EIxIndex* index, SPrintOption& p, const SupplierFilter& c, bool postCodeByFrom) {
  CFourn table;
  FirstFieldKeyRange(index, p, table,
                     {{dict::Fourn::Code.id, "Code", c.codeDe, c.codeA, false},
                      {dict::Fourn::Nom.id, "Nom", c.nomDe, c.nomA, false},
                      {dict::Fourn::CodeFamille.id, "CodeFamille", c.familleDe, c.familleA, false},
                      {dict::Fourn::CPAdresseCde.id, "CPAdresseCde", c.cpDe, c.cpA, postCodeByFrom}});
}
