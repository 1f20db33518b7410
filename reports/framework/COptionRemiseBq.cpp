#include "reports/framework/COptionRemiseBq.h"

#include <QFormLayout>
#include <QLabel>
#include <algorithm>

#include "dict/Paiement.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportKeys.h"
#include "reports/framework/SPrintRemiseBanque.h"
#include "ui/controls/EEditNoPiece.h"

COptionRemiseBq::COptionRemiseBq(QWidget* parent)
    : COptionPeriode(IDD, ToQString(Chaine("Général")), hasDynamicSort | hasAscending | hasModel, parent) {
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

void COptionRemiseBq::OnInitDialog() {
  if (IsInitialised()) return;
  if (!m_provider) m_provider = dynamic_cast<SPrintRemiseBanque*>(GetProvider());
  COptionPeriode::OnInitDialog();
  m_from->InitMask();
  m_to->InitMask();
  if (m_provider) {
    m_from->SetNoPiece(&m_provider->m_remiseFrom);
    m_to->SetNoPiece(&m_provider->m_remiseTo);
  }
}

EIxIndex COptionRemiseBq::ForcedIndex(const EIxIndex& chosen, bool byNumber) {
  using namespace dict::Paiement;
  const std::vector<uint32_t> prefix =
      byNumber ? std::vector<uint32_t>{RemisEnBanque.id, PrefixeRemise.id, NumeroRemise.id, DateRemise.id}
               : std::vector<uint32_t>{RemisEnBanque.id, DateRemise.id, PrefixeRemise.id, NumeroRemise.id};
  EIxIndex forced(-1, prefix);
  for (uint32_t field : chosen.Fields())
    if (std::find(forced.Fields().begin(), forced.Fields().end(), field) == forced.Fields().end())
      forced.AddField(field);
  return forced;
}

int COptionRemiseBq::OnApplyPrintOptions() {
  COptionPeriode::OnApplyPrintOptions();
  if (!GetSortCombo()) return 0;
  const EIxIndex* chosen = GetSortCombo()->GetSelectedIndex();
  if (!chosen) return 0;
  const DRubricTable* table = GetDicoTable();
  const bool known = chosen->Count() > 0 && table && table->FindVariable(chosen->GetField(0));
  EIxIndex forced;
  if (known) {
    const uint32_t first = chosen->GetField(0);
    forced = ForcedIndex(*chosen, first == dict::Paiement::PrefixeRemise.id || first == dict::Paiement::NumeroRemise.id);
  } else {
    // A field the table does not know: the chosen order as it is.
    for (uint32_t field : chosen->Fields())
      if (std::find(forced.Fields().begin(), forced.Fields().end(), field) == forced.Fields().end())
        forced.AddField(field);
  }
  SetSortIndex(&forced, false);
  // The user's choice is kept, so that the next opening shows it.
  const Chaine name = GetDialog() ? GetDialog()->GetReportName() : Chaine();
  if (!name.IsEmpty()) ReportKey(name)["DynKey"].Set(Chaine(chosen->Encode().c_str()));
  return 0;
}
