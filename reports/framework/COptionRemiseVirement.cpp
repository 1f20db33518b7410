#include "reports/framework/COptionRemiseVirement.h"

#include <QFormLayout>
#include <QLabel>

#include "dict/Paiement.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "ui/controls/EEditNoPiece.h"

namespace {

// The keys of `wanted` the page's table has; none without a table.
std::vector<int> KeysOf(const CPrintDefaultPage& page, std::initializer_list<int> wanted) {
  std::vector<int> keys;
  const DRubricTable* table = page.GetDicoTable();
  if (!table) return keys;
  for (int key : wanted)
    if (table->GetKey(key)) keys.push_back(key);
  return keys;
}

}  // namespace

COptionRemiseVirement::COptionRemiseVirement(QWidget* parent) : COptionRemiseVirement(IDD, parent) {}

COptionRemiseVirement::COptionRemiseVirement(unsigned templateId, QWidget* parent)
    : COptionPeriode(templateId, ToQString(Chaine("Général")), hasDynamicSort | hasAscending | hasModel, parent) {
  auto* form = new QFormLayout;
  m_from = new EEditNoPiece(IDC_FROM, this);
  m_to = new EEditNoPiece(IDC_TO, this);
  auto* numbers = new QLabel(ToQString(Chaine("&N° de remise ")), this);
  // Its mnemonic goes to the first number.
  numbers->setBuddy(m_from);
  form->addRow(numbers);
  form->addRow(ToQString(Chaine("Du :")), m_from);
  form->addRow(ToQString(Chaine("Au :")), m_to);
  GetLayout()->insertLayout(0, form);
}

void COptionRemiseVirement::SetNumeros(SNoPiece* from, SNoPiece* to) {
  m_fromBound = from;
  m_toBound = to;
}

void COptionRemiseVirement::OnInitDialog() {
  if (IsInitialised()) return;
  COptionPeriode::OnInitDialog();
  if (CTriVariableComboPrint* sort = GetSortCombo()) sort->SetIndex(EIxIndex(-1, {dict::Paiement::Origine.id}));
  m_from->InitMask();
  m_to->InitMask();
  if (m_fromBound) m_from->SetNoPiece(m_fromBound);
  if (m_toBound) m_to->SetNoPiece(m_toBound);
}

void COptionRemiseVirement::InitSortKeys() { SetUsableKeys(KeysOf(*this, {6, 7})); }

// --- COptionTraite ----------------------------------------------------------------

COptionTraite::COptionTraite(QWidget* parent)
    : COptionPeriode(IDD, ToQString(Chaine("Général")), hasDynamicSort | hasFilter | hasAscending | hasModel, parent) {}

void COptionTraite::OnInitDialog() {
  if (IsInitialised()) return;
  if (HasControl(hasDynamicSort) && !GetSortCombo()) SetSortCombo(new CTriVariableComboPrintTraite(false, this));
  COptionPeriode::OnInitDialog();
}

bool CTriVariableComboPrintTraite::AddSortVariable(const DVariable& variable) {
  const DKey* key = m_rubric ? m_rubric->GetKey(kPartyKindKey) : nullptr;
  if (variable.GetAccelerator() != kPartyKind || !key) return CTriVariableComboPrint::AddSortVariable(variable);
  AddEntry(variable.GetHeader().IsEmpty() ? variable.GetName() : variable.GetHeader(), IndexOfKey(*key));
  return true;
}

void COptionTraite::InitSortKeys() { SetUsableKeys(KeysOf(*this, {0, 1, 2})); }
