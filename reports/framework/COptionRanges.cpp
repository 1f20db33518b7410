#include "reports/framework/COptionRanges.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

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
  for (const Range& range : m_ranges) {
    auto* from = new GEditCombo(range.fromId, this);
    auto* to = new GEditCombo(range.toId, this);
    form->addRow(new QLabel(ToQString(Chaine(range.label)), this));
    form->addRow(ToQString(Chaine("Du :")), from);
    form->addRow(ToQString(Chaine("Au :")), to);
    m_combos.push_back(from);
    m_combos.push_back(to);
  }
  GetLayout()->insertLayout(0, form);
}

void COptionRanges::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  for (size_t i = 0; i < m_ranges.size(); ++i) {
    const Range& range = m_ranges[i];
    InitComboOnKey(*m_combos[2 * i], range.table, range.key, range.variable, false);
    InitComboOnKey(*m_combos[2 * i + 1], range.table, range.key, range.variable, true);
  }
  if (m_stateCombo) {
    m_stateCombo->clear();
    for (const State& state : m_states) m_stateCombo->addItem(LoadText(state.textId), state.value);
    m_stateCombo->setCurrentIndex(m_stateCombo->findData(m_state));
  }
  FillFilterCombo();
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

COptionRepresentant::COptionRepresentant(QWidget* parent)
    : COptionRanges(IDD, ToQString(Chaine("Commerciaux / Vendeurs")), hasFilter, 2118,
                    {{25248, 25249, 2118, 0, 2123, "Codes "}, {27208, 27209, 2118, 1, 2124, "Noms "}},
                    "Etat des commerciaux/vendeurs :", {{5819, 2}, {5473, 0}, {6756, 1}}, 2, parent) {}

COptionTextes::COptionTextes(QWidget* parent)
    : COptionRanges(IDD, ToQString(Chaine("Général")), hasSelection | hasModel, 0,
                    {{25680, 25681, 7933, 1, 7940, "&Libellés "}}, nullptr, {}, 0, parent) {}

void COptionTextes::OnPrintSelection() {
  const bool selection = GetSelectionBox() && GetSelectionBox()->isChecked();
  if (SPrintOption* provider = GetProvider()) provider->m_printSelection = selection;
  GetFrom(0)->setEnabled(!selection);
  GetTo(0)->setEnabled(!selection);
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
