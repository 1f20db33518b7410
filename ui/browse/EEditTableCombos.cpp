#include "ui/browse/EEditTableCombos.h"

#include <algorithm>
#include <cstring>

#include "data/EAppServices.h"
#include "dict/Codejal.h"
#include "dict/Compte.h"
#include "dict/CondLiv.h"
#include "dict/Grilles.h"
#include "dict/ModeTransport.h"
#include "dict/NatTrans.h"
#include "dict/Postes.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/browse/CListeComptesDlg.h"

namespace {

// The workstations of the accounting link.
constexpr uint32_t kPostes = dict::Postes::kTableId;

bool AccountingTables() { return !EAppServices::Get() || EAppServices::Get()->IsTablesOptionnelles(); }

}  // namespace

EEditTableCombo::EEditTableCombo(int id, QWidget* parent, uint32_t tableId, bool accounting)
    : GEditCombo(id, parent), m_tableId(tableId), m_accounting(accounting) {}

bool EEditTableCombo::MayHaveTable() const { return GetData() && (!m_accounting || AccountingTables()); }

bool EEditTableCombo::SetBuffer(uint32_t variable, void* record) {
  ESchema* schema = ESchema::GetCurrent();
  const auto* bound = schema && schema->GetDico() ? dynamic_cast<const DVariable*>(schema->GetDico()->GetItem(variable))
                                                  : nullptr;
  if (!bound || !record) return false;
  Bind(*bound);
  SetOrigin(this, record);
  m_table.reset();
  if (m_accounting && !AccountingTables()) return true;
  if (!AttachTable(m_tableId, 0, 0)) {
    // The journals tell the application that the accounting tables are
    // missing.
    if (m_tableId == dict::Codejal::kTableId && EAppServices::Get()) EAppServices::Get()->SetTablesOptionnelles(false);
    return false;
  }
  ApplyFilter();
  return true;
}

void EEditTableCombo::SetData(long position) {
  if (MayHaveTable() && position >= 0 && GetData()->RePos(position, true) == position) {
    uint8_t* value = GetInternalValue();
    const auto* record = static_cast<const uint8_t*>(GetData()->GetBuffer());
    if (value && record) {
      const size_t size = std::min<size_t>(static_cast<size_t>(GetSizeValue()),
                                           static_cast<size_t>(GetData()->GetSizeBuffer()));
      std::memset(value, 0, static_cast<size_t>(GetSizeValue()));
      std::memcpy(value, record, size);
    }
  }
  UpdateFromRecord();
  const int id = GetControlId(this);
  SendWindowMessage(GetOwnerWindow(this), WM_CONTROL_MODIFIED, id, 0);
  if (parentWidget()) SendWindowMessage(parentWidget(), WM_VALUE_FROM_TABLE, id, reinterpret_cast<intptr_t>(this));
}

void EEditTableCombo::PositionOnValue() {
  const uint8_t* value = GetInternalValue();
  if (MayHaveTable() && value) GetData()->GetEqual(0, value, GetSizeValue());
}

long EEditTableCombo::OpenListe(long) {
  if (m_accounting && !MayHaveTable()) return -1;
  if (m_accounting) PositionOnValue();
  RunChooser();
  return -1;
}

void EEditTableCombo::RunChooser() {
  if (!GetData()) return;
  CBrowseDlgTralon chooser(this, nullptr);
  if (m_tableId == dict::Codejal::kTableId || m_tableId == dict::Grilles::kTableId) {
    // The field's filter record stays the table's while the list shows.
    auto* journal = dynamic_cast<EEditCodejal*>(this);
    auto* grid = dynamic_cast<EEditGrilles*>(this);
    if (journal) chooser.SetTableFilter(const_cast<uint8_t*>(journal->GetJournalFilter().data()), 0);
    if (grid) chooser.SetTableFilter(const_cast<uint8_t*>(grid->GetKindFilter().data()), 0);
  }
  chooser.exec();
}

void EEditTableCombo::OnKillFocus(QWidget*) {
  // The text typed is the value, whether the table holds it or not.
  if (!IsModify() || !GetOrigin() || !IsBound()) return;
  ClearModify();
  OnUserChange(FromQString(text()));
}

// --- the fields ------------------------------------------------------------------------

EEditCondLiv::EEditCondLiv(int id, QWidget* parent) : EEditTableCombo(id, parent, dict::CondLiv::kTableId, false) {}

EEditModeTrans::EEditModeTrans(int id, QWidget* parent)
    : EEditTableCombo(id, parent, dict::ModeTransport::kTableId, false) {}

long EEditModeTrans::SeekValue() {
  const uint8_t* value = GetInternalValue();
  if (!GetData() || !value) return -1;
  const int size = std::min(4, GetSizeValue());
  GetData()->SaveBuffer();
  long position = GetData()->GetEqual(0, value, size);
  SetExactMatch(position >= 0);
  if (position < 0) position = GetData()->GetGreaterEqual(0, value, size);
  GetData()->RestoreBuffer();
  return position;
}

EEditNatureTrans::EEditNatureTrans(int id, QWidget* parent)
    : EEditTableCombo(id, parent, dict::NatTrans::kTableId, false) {}

EEditPostes::EEditPostes(int id, QWidget* parent) : EEditTableCombo(id, parent, kPostes, true) {}

EEditCodejal::EEditCodejal(int id, QWidget* parent) : EEditTableCombo(id, parent, dict::Codejal::kTableId, true) {}

void EEditCodejal::SetJournalFilter(int32_t type, const char* prefix) {
  m_filter.fill(0);
  std::memcpy(m_filter.data(), &type, sizeof type);
  if (prefix) std::memcpy(m_filter.data() + sizeof type, prefix, strnlen(prefix, 8));
  ApplyFilter();
}

void EEditCodejal::ApplyFilter() {
  if (GetData()) GetData()->SetFilter(m_filter.data(), 0);
}

EEditGrilles::EEditGrilles(int id, QWidget* parent) : EEditTableCombo(id, parent, dict::Grilles::kTableId, true) {}

void EEditGrilles::SetKindFilter(int kind) {
  m_filter.fill(0);
  if (kind >= 0 && kind < static_cast<int>(m_filter.size())) m_filter[static_cast<size_t>(kind)] = 1;
  ApplyFilter();
}

void EEditGrilles::ApplyFilter() {
  if (GetData()) GetData()->SetFilter(m_filter.data(), 0);
}

EEditNoCompta::EEditNoCompta(int id, QWidget* parent) : EEditTableCombo(id, parent, dict::Compte::kTableId, true) {}

void EEditNoCompta::SetAccountFilter(int32_t value) {
  if (!GetData()) return;
  m_filterValue = value;
  GetData()->SetFilter(&m_filterValue, 0);
  m_filterSet = true;
}

void EEditNoCompta::RunChooser() {
  CListeComptesDlg chooser(this, nullptr);
  if (m_filterSet) chooser.SetFilter(m_filterValue, 0);
  chooser.SetPresetKind(m_kind);
  chooser.exec();
}
