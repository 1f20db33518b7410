#include "reports/framework/COptionRanges.h"

#include <cstring>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

#include "dict/Textes.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/SPrintOption.h"
#include "ui/controls/EEditCombos.h"
#include "ui/controls/GEditCombo.h"

COptionRanges::COptionRanges(unsigned templateId, const QString& caption, unsigned controls, int filterTable,
                             std::vector<Range> ranges, const char* stateLabel, std::vector<State> states,
                             int initialState, QWidget* parent)
    : CPrintDefaultPage(templateId, caption, controls, parent),
      m_ranges(std::move(ranges)),
      m_states(std::move(states)),
      m_state(initialState) {
  if (filterTable) SetDicoTable(filterTable);
  auto* form = new QFormLayout;
  if (!m_states.empty()) {
    auto* label = new QLabel(ToQString(Chaine(stateLabel ? stateLabel : "")), this);
    label->setObjectName(QStringLiteral("ctl%1").arg(IDC_STATE_LABEL));
    m_stateCombo = new QComboBox(this);
    m_stateCombo->setObjectName(QStringLiteral("ctl%1").arg(IDC_STATE));
    form->addRow(label, m_stateCombo);
  }
  GetLayout()->insertLayout(0, form);
  int position = 1;
  for (const Range& range : m_ranges) {
    auto* group = new QGroupBox(ToQString(Chaine(range.label)), this);
    if (range.groupId) group->setObjectName(QStringLiteral("ctl%1").arg(range.groupId));
    auto* rows = new QFormLayout(group);
    GEditCombo* from = range.make ? range.make(range.fromId, group) : new GEditCombo(range.fromId, group);
    GEditCombo* to = range.make ? range.make(range.toId, group) : new GEditCombo(range.toId, group);
    rows->addRow(ToQString(Chaine("Du :")), from);
    rows->addRow(ToQString(Chaine("Au :")), to);
    GetLayout()->insertWidget(position++, group);
    m_groups.push_back(group);
    m_combos.push_back(from);
    m_combos.push_back(to);
  }
}

COptionRanges::COptionRanges(const Page& page, QWidget* parent)
    : COptionRanges(page.templateId, ToQString(Chaine(page.caption)), page.controls, page.filterTable, page.ranges,
                    nullptr, {}, 0, parent) {
  m_selectionDisablesRanges = page.selectionDisablesRanges;
}

void COptionRanges::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  for (int i = 0; i < GetRangeCount(); ++i) InitRange(i);
  if (m_stateCombo) {
    m_stateCombo->clear();
    for (const State& state : m_states) m_stateCombo->addItem(LoadText(state.textId), state.value);
    m_stateCombo->setCurrentIndex(m_stateCombo->findData(m_state));
  }
  FillFilterCombo();
}

void COptionRanges::InitRange(int range) {
  const Range& r = m_ranges[range];
  InitComboOnKey(*GetFrom(range), r.table, r.key, r.variable, false);
  InitComboOnKey(*GetTo(range), r.table, r.key, r.variable, r.toAtLast);
}

void COptionRanges::OnPrintSelection() {
  if (!m_selectionDisablesRanges) {
    CPrintDefaultPage::OnPrintSelection();
    return;
  }
  const bool selection = GetSelectionBox() && GetSelectionBox()->isChecked();
  if (SPrintOption* provider = GetProvider()) provider->m_printSelection = selection;
  for (GEditCombo* combo : m_combos) combo->setEnabled(!selection);
}

int COptionRanges::OnApplyPrintOptions() {
  CPrintDefaultPage::OnApplyPrintOptions();
  if (m_stateCombo && m_stateCombo->currentIndex() >= 0) m_state = m_stateCombo->currentData().toInt();
  return 0;
}

Chaine COptionRanges::GetBound(const GEditCombo* combo) {
  EDataTable* data = combo ? combo->GetData() : nullptr;
  const DVariable* variable = combo ? combo->GetVariable() : nullptr;
  if (!data || !variable || data->GetCurrent() < 0) return Chaine();
  const char* bytes = static_cast<const char*>(data->GetBuffer()) + variable->GetOffset();
  return Chaine(std::string(bytes, strnlen(bytes, variable->GetSize())).c_str());
}

uint32_t COptionRanges::GetNumberBound(const GEditCombo* combo) {
  EDataTable* data = combo ? combo->GetData() : nullptr;
  const DVariable* variable = combo ? combo->GetVariable() : nullptr;
  if (!data || !variable || data->GetCurrent() < 0) return 0;
  const auto* bytes = static_cast<const uint8_t*>(data->GetBuffer()) + variable->GetOffset();
  switch (variable->GetSize()) {
    case 1: return bytes[0];
    case 2: { uint16_t v = 0; std::memcpy(&v, bytes, sizeof v); return v; }
    case 4: { uint32_t v = 0; std::memcpy(&v, bytes, sizeof v); return v; }
    default: return 0;
  }
}

COptionRepresentant::COptionRepresentant(QWidget* parent)
    : COptionRanges(IDD, ToQString(Chaine("Commerciaux / Vendeurs")), hasFilter, 2118,
                    {{25248, 25249, 2118, 0, 2123, "Codes "}, {27208, 27209, 2118, 1, 2124, "Noms "}},
                    "Etat des commerciaux/vendeurs :", {{5819, 2}, {5473, 0}, {6756, 1}}, 2, parent) {}

COptionTextes::COptionTextes(QWidget* parent)
    : COptionRanges(IDD, ToQString(Chaine("Général")), hasSelection | hasModel, 0,
                    {{25680, 25681, dict::Textes::kTableId, dict::Textes::Key1.number, dict::Textes::Libelle.id, "&Libellés "}}, nullptr, {}, 0, parent) {
  SetSelectionDisablesRanges(true);
}

COptionUnites::COptionUnites(QWidget* parent)
    : COptionRanges(IDD, ToQString(Chaine("Unités")), 0, 0,
                    {{25678, 25679, 2132, 0, 2137, "&Codes "}, {25680, 25681, 2132, 1, 2138, "&Libellés "}}, nullptr,
                    {}, 0, parent) {}

COptionTypesAbonnements::COptionTypesAbonnements(QWidget* parent)
    : COptionRanges(IDD, ToQString(Chaine("Types d'Abonnements")), hasFilter, 27017,
                    {{25085, 25087, 27017, 0, 27041, "&Codes  "}, {25070, 25073, 27017, 2, 27042, "&Libellé"}},
                    "Etat des types d'abonnements :", {{5819, 0}, {5473, 1}, {6756, 2}}, 0, parent) {}

COptionUsageAbonnements::COptionUsageAbonnements(QWidget* parent)
    : COptionRanges(IDD, ToQString(Chaine("Ventes d'Abonnements")), hasFilter, 27029,
                    {{25086, 25088, 27029, 0, 27057, "&Numéros"},
                     {25067, 25068, 1190, 0, 1196, "&Codes client"},
                     {28279, 26563, 27017, 0, 27041, "Codes Type d'&Abonnement"}},
                    "Etat des abonnements:", {{5819, 0}, {5097, 1}, {7358, 2}, {7359, 3}, {6670, 4}}, 0, parent) {}
