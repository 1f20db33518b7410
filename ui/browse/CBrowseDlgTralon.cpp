#include "ui/browse/CBrowseDlgTralon.h"

#include <QComboBox>
#include <cstring>

#include "data/GDataTable.h"
#include "data/GTableClasses.h"
#include "dict/AdressesTemp.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "ui/browse/BrowseTables.h"
#include "ui/browse/CBrowseGridDataArticles.h"
#include "ui/browse/CBrowseGridMethodTables.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/EEditComboScoped.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridCtrl.h"

namespace {

using namespace browse_tables;

// Lists kept in the secondary file: no saved filters.
bool WithoutFilters(uint32_t table) { return table == 10013 || table == 10033 || table == 13184; }

}  // namespace

CBrowseDlgTralon::CBrowseDlgTralon(GEditCombo* combo, QWidget* parent) : CBrowseDlg(combo, parent) {}

CBrowseDlgTralon::CBrowseDlgTralon(uint32_t tableId, QWidget* parent) : CBrowseDlg(tableId, parent) {}

CBrowseDlgTralon::~CBrowseDlgTralon() { DestroyMethod(true); }

bool CBrowseDlgTralon::OuvrirListe(QEvent* event, QWidget* parent) {
  EWindowMessage* message = EWindowMessage::From(event);
  if (!message || message->message != EEditCombo::WM_OPEN_LISTE) return false;
  if (auto* combo = dynamic_cast<GEditCombo*>(reinterpret_cast<QObject*>(message->lParam))) {
    CBrowseDlgTralon choix(combo, parent);
    choix.exec();
  }
  message->result = -1;
  return true;
}

void CBrowseDlgTralon::DestroyMethod(bool saveColumns) {
  if (!GetMethod()) return;
  if (saveColumns) GetGridLayout().SaveColumns(GetGrid());
  DeleteMethod();
  m_table.reset();
}

void CBrowseDlgTralon::CreateMethod() {
  DestroyMethod(false);
  uint32_t table = GetTableId();
  if (!table && GetCombo() && GetCombo()->GetData() && GetCombo()->GetData()->GetRubric())
    table = GetCombo()->GetData()->GetRubric()->GetAccelerator();
  std::unique_ptr<CBrowseGridMethod> method = CreateBrowseMethod(table, this);
  // The parties show their pictures and coloured cells; the articles their
  // own rows.
  if (auto* articles = dynamic_cast<CBrowseGridMethodArticles*>(method.get())) {
    GetGrid()->SetDataSource(articles->GetArticleRows());
  } else if (table == kClients || table == kFourn || table == kRepresentants) {
    GetGrid()->SetDataSource(static_cast<CBrowseGridMethodTralon*>(method.get())->GetRowSource());
  }
  const GTableClasses::Maker make = GTableClasses::Find(table);
  m_table = make ? make() : std::make_unique<GDataTable>(static_cast<int>(table));
  method->SetTable(m_table.get());
  SetMethod(std::move(method));
}

void CBrowseDlgTralon::OnMethodCreated() {
  CBrowseGridMethod* method = GetMethod();
  const uint32_t table = GetTable() && GetTable()->GetRubric() ? GetTable()->GetRubric()->GetAccelerator() : 0;
  if (table == kClients || table == kFourn) {
    if (table == kFourn || method->IsAnotherEnabled()) method->EnableAnotherCombo(IDS_CLASSEMENT, IDS_CLASSEMENT_TIP);
  } else if (table == kDepart || table == kCP) {
    method->EnableAnotherCombo(IDS_PAYS, IDS_PAYS_TIP);
  }
}

void CBrowseDlgTralon::FillAnotherCombo() {
  if (GetMethod()) GetMethod()->FillAnotherCombo();
}

bool CBrowseDlgTralon::OnInitDialog() {
  CBrowseDlg::OnInitDialog();
  CBrowseGridMethod* method = GetMethod();
  EDataTable* data = GetTable();
  if (!method || !data || !data->GetRubric()) return false;
  const uint32_t table = data->GetRubric()->GetAccelerator();
  GEditCombo* combo = GetCombo();
  // A list read again here stands on the first row: it goes back to the
  // combo's text as the base stood on it.
  bool requery = false;
  if ((table == kClients || table == kFourn) && combo && combo->GetSortKey()) {
    method->SetSearchKeyRange();
    method->Requery(true);
    requery = true;
  }
  if (WithoutFilters(table)) {
    m_filter->hide();
    method->EnableFilter(false);
  }
  if (table == kContacts && combo) {
    auto* contacts = static_cast<CBrowseGridMethodContacts*>(method);
    m_another->hide();
    auto* party = dynamic_cast<EEditComboParty*>(combo);
    if (party) contacts->m_typeTiers = party->m_partyKind;
    if (party && ((party->m_partyCode && party->m_partyCode[0]) || party->m_partyKind == 3)) {
      m_sort->clear();
      m_sort->SetExcludedVariables({CBrowseGridMethodContacts::kFieldCode});
      method->FillSortCombo();
      method->BuildKeyPrefix();
      method->RestoreSort();
      method->SortByField(combo->GetSortKey());
    }
    method->SetSearchKeyRange();
    method->Requery(true);
    requery = true;
  }
  if (table == kAdresses || table == dict::AdressesTemp::kTableId) {
    auto* adresses = static_cast<CBrowseGridMethodAdresses*>(method);
    if (auto* party = dynamic_cast<EEditComboAdresse*>(combo)) {
      adresses->m_typeTiers = party->m_partyKind;
      adresses->m_typeAdresse = party->m_addressType;
    }
    m_sort->clear();
    m_sort->SetExcludedKeys({1});
    if (!combo) method->BuildKeyPrefix();
    if (adresses->m_codeTiers[0] || adresses->m_typeTiers == 3) {
      m_sort->SetExcludedVariables({CBrowseGridMethodAdresses::kFieldCode});
    }
    method->FillSortCombo();
    method->FillAnotherCombo();
    method->InitAnotherSelection();
    method->BuildKeyPrefix();
    method->RestoreSort();
    method->SortByField(combo ? combo->GetSortKey() : static_cast<uint32_t>(CBrowseGridMethodAdresses::kFieldAdresse));
    method->ApplySortIndex();
    method->SetSearchKeyRange();
    method->Requery(true);
    requery = true;
  }
  if (requery && IsSearchCleared()) PositionOnEditText();
  GetGrid()->setFocus();
  return false;
}

// --- addresses ---------------------------------------------------------------------------

CBrowseDlgAdresses::CBrowseDlgAdresses(bool temporary, QWidget* parent)
    : CBrowseDlgTralon(temporary ? dict::AdressesTemp::kTableId : kAdresses, parent) {}

CBrowseDlgAdresses::CBrowseDlgAdresses(GEditCombo* combo, QWidget* parent) : CBrowseDlgTralon(combo, parent) {}

void CBrowseDlgAdresses::CreateMethod() {
  CBrowseDlgTralon::CreateMethod();
  auto* adresses = dynamic_cast<CBrowseGridMethodAdresses*>(GetMethod());
  if (!adresses) return;
  std::memcpy(adresses->m_codeTiers, m_codeTiers, sizeof m_codeTiers);
  adresses->m_codeTiers[sizeof m_codeTiers - 1] = 0;
  adresses->m_typeTiers = m_typeTiers;
  adresses->m_typeAdresse = m_typeAdresse;
}
