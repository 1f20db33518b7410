#include "ui/browse/CBrowseGridMethodTralon.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <map>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "business/parties/CStatut.h"
#include "data/EAppServices.h"
#include "data/ErBuffer.h"
#include "data/ErBufferFactory.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "ui/browse/BrowseTables.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/views/ETabCtrl.h"

namespace {

Chaine Text(unsigned id) { return Chaine(id, FindResourceModule("ui_browse")); }

using namespace browse_tables;


// Fields coloured by their value.
enum : uint32_t { kFieldSolde1 = 12973, kFieldSolde2 = 12981, kFieldConnexions = 14565, kFieldEtat = 14640 };

const QColor kRed(255, 0, 0), kBlack(0, 0, 0), kBlue(0, 0, 255), kGreen(0, 192, 0);

using Item = CBrowseGridMethodTralon::MenuItem;

const std::map<int, std::vector<Item>>& Menus() {
  static const std::map<int, std::vector<Item>> kMenus = {
      {4078, {{6310}, {6211}, {20128}, {6246}, {20156}, {6168}, {20779}}},
      {4475, {{20089}, {20090}, {6177}, {6310}, {6211}, {20190}, {20303}, {6268}, {5541}, {5416},
              {0, "Classification Client", {20491, 20492, 20493}}, {20488},
              {0, "Facturation périodique", {20259, 20600}}, {6246}, {6173}, {20210}, {6274}, {6275}}},
      {20637, {{20523}}},
      {4639, {{6211}, {20779}}},
      {4506, {{20089}, {20090}, {6177}, {6310}, {6211}, {6268}, {6228},
              {0, "Classification Fournisseur", {20596, 20595}}, {20592}, {6246}, {6173}, {20210}, {6274}, {6275}}},
      {28126, {{0, "Classification Commercial/Vendeur", {20727, 20728}}, {20729}, {20765}}},
      {4637, {{0, "Facturation périodique", {20260, 20601}}, {6211}}},
      {4638, {{6211}}},
      {20629, {{20404}}},
      {4640, {{6274}, {20151}, {6246}}},
      {20638, {{20404}}},
      {4863, {{5580}}},
      {4864, {{5580}}},
      {4866, {{20276}, {20279}, {20280}}},
      {20634, {{20404}}},
      {28130, {{20730}, {20731}, {20739}, {20717}}},
      {28131, {{20736}, {20737}}},
      {28133, {{6274}, {20776}}},
      {28193, {{20830}, {20824}, {20825}, {20828}}},
  };
  return kMenus;
}

}  // namespace

// --- the row source ------------------------------------------------------------

QColor CBrowseGridData::TextColorFor(uint32_t field, double value) {
  if (field != kFieldSolde1 && field != kFieldSolde2) return {};
  return value > 0 ? kRed : value < 0 ? kBlue : kBlack;
}

QColor CBrowseGridData::BackColorFor(uint32_t field, double value) {
  if (field == kFieldConnexions) return static_cast<long long>(value) > 1 ? kRed : QColor();
  if (field == kFieldEtat) return static_cast<long long>(value) != 0 ? kRed : kGreen;
  return {};
}

double CBrowseGridData::FieldValue(const CGridCol& column) {
  const void* record = column.buffer ? column.buffer : (column.source ? column.source->GetBuffer() : nullptr);
  if (!record) return 0;
  std::unique_ptr<ErBuffer> buffer(CreateErBuffer(column.field.type, column.field.width, 0));
  if (!buffer) return 0;
  buffer->SetDataPtr(static_cast<char*>(const_cast<void*>(record)) + column.field.offset);
  return buffer->GetDouble();
}

QColor CBrowseGridData::GetCellColor(const CGridCol& column, int, bool background) const {
  const uint32_t field = column.variable ? column.variable->GetAccelerator() : column.fieldId;
  if (background ? field != kFieldConnexions && field != kFieldEtat : field != kFieldSolde1 && field != kFieldSolde2)
    return {};
  const double value = FieldValue(column);
  return background ? BackColorFor(field, value) : TextColorFor(field, value);
}

// --- the strategy -------------------------------------------------------------------

CBrowseGridMethodTralon::CBrowseGridMethodTralon(QWidget* parent)
    : CBrowseGridMethod(parent), m_rows(std::make_unique<CBrowseGridData>()) {
  m_filtersEnabled = true;
}

CBrowseGridMethodTralon::~CBrowseGridMethodTralon() {
  // The grid may outlive the strategy: it must not keep the row source.
  if (m_grid && m_grid->GetDataSource() == m_rows.get()) m_grid->SetDataSource(nullptr);
}

uint32_t CBrowseGridMethodTralon::GetTableId() const {
  const DRubricTable* rubric = m_table ? m_table->GetRubric() : nullptr;
  return rubric ? rubric->GetAccelerator() : 0;
}

int CBrowseGridMethodTralon::ContextMenuOf(uint32_t tableId) {
  switch (tableId) {
    case kArticles: return 4078;
    case kClients: return 4475;
    case kDepots: return 20637;
    case kFamilles: return 4639;
    case kFourn: return 4506;
    case kRepresentants: return 28126;
    case kFamCli: return 4637;
    case kFamFourn: return 4638;
    case kNaf: return 20629;
    case kConnexions: return 4640;
    case kNc8: return 20638;
    case kEtatsAffaire: return 4863;
    case kObjets: return 4864;
    case kRaccourcis: return 4866;
    case kDeee: return 20634;
    case kTablesResto: return 28130;
    case kZones: return 28131;
    case kReservArt: return 28133;
    case kHistoTransferts: return 28193;
    default: return 0;
  }
}

const std::vector<CBrowseGridMethodTralon::MenuItem>& CBrowseGridMethodTralon::ContextMenuItems(int menuId) {
  static const std::vector<MenuItem> kNone;
  const auto found = Menus().find(menuId);
  return found == Menus().end() ? kNone : found->second;
}

void CBrowseGridMethodTralon::InitContextMenu() {
  const uint32_t table = GetTableId();
  if (table == kDepart) {
    EnableAnotherCombo(IDS_PAYS, IDS_PAYS_TIP);
  } else if (const int menu = ContextMenuOf(table)) {
    SetContextMenuId(menu);
  }
  EnableFilter(true);
}

void CBrowseGridMethodTralon::UpdateContextMenu(QMenu* menu) {
  if (!menu || GetTableId() != kClients) return;
  // The accounting entries need the accounting link.
  for (QAction* action : menu->actions())
    if (action->data().toInt() == kCmdComptaConsult) action->setEnabled(m_accountingLink);
}

bool CBrowseGridMethodTralon::GetDefaultColumns(std::vector<uint32_t>& ids, std::vector<int>* widths,
                                                const Chaine& listName) {
  const DRubricTable* rubric = m_table ? m_table->GetRubric() : nullptr;
  return CBrowseGridMethod::GetDefaultColumns(ids, widths, rubric ? rubric->GetName() : listName);
}

bool CBrowseGridMethodTralon::SetSearchKeyRange() {
  CBrowseGridMethod::SetSearchKeyRange();
  // The payment-mode list shows every kind of mode.
  if (m_table && GetTableId() == kModeRegl) m_table->SetFilter(this, 2);
  return true;
}

void CBrowseGridMethodTralon::FillTabs() {
  ETabCtrl* tabs = GetTabCtrl();
  const uint32_t own = GetTableId();
  const ESchema* schema = ESchema::GetCurrent();
  const DDicoHandler* dico = schema ? schema->GetDico() : nullptr;
  if (!tabs || !dico || (own != kArticles && own != kArtMaster)) return;
  while (tabs->count() > 0) tabs->removeTab(0);
  for (const uint32_t table : {static_cast<uint32_t>(kArticles), static_cast<uint32_t>(kArtMaster)}) {
    const DDicoBase* item = dico->GetItem(table);
    const int tab = tabs->addTab(ToQString(item ? item->GetHeader() : Chaine()));
    tabs->setTabData(tab, table);
  }
  tabs->setCurrentIndex(own == kArtMaster ? 1 : 0);
}

int16_t CBrowseGridMethodTralon::SelectedCustomerStatus(int& selected) const {
  selected = 0;
  if (!m_grid) return 0;
  m_grid->GetSelectedRows();
  selected = static_cast<int>(m_grid->m_SelectedPositions.size());
  if (selected != 1 || !m_table) return 0;
  const long position = m_grid->m_SelectedPositions.front();
  if (position < 0 || m_table->RePos(position, true) != position) return 0;
  return RecordGet<int16_t>(static_cast<const uint8_t*>(m_table->GetBuffer()), CClient::kStatut);
}

void CBrowseGridMethodTralon::MergeContextMenu(QMenu* target, int menuId, int fromEnd, bool separators) {
  if (!target || !m_grid) return;
  const std::vector<MenuItem>& items = ContextMenuItems(menuId);
  if (items.empty()) return;
  auto command = [this](QMenu* menu, int id) -> QAction* {
    // A command without a text here has no handler in this program.
    const Chaine text = Text(static_cast<unsigned>(id == kCmdResetFile && GetTableId() == kDeee ? IDS_RESET_DEEE : id));
    if (text.IsEmpty()) return nullptr;
    QAction* action = menu->addAction(ToQString(text));
    action->setData(id);
    connect(action, &QAction::triggered, m_grid, [grid = m_grid, id] { grid->PostCommand(id); });
    return action;
  };
  int at = std::max(0, static_cast<int>(target->actions().size()) - fromEnd);
  // A scratch menu builds the items; they are then moved into place.
  QMenu built;
  if (separators) built.addSeparator();
  const bool customers = GetTableId() == kClients;
  for (const MenuItem& item : items) {
    if (item.subMenu) {
      if (customers && (item.items.empty() || item.items.front() != 20259)) {
        // The classification gives way to the customer statuses, when the
        // company uses them and rows are selected.
        int selected = 0;
        const int16_t status = SelectedCustomerStatus(selected);
        const EDataTable* societe = EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr;
        const bool statuses = societe && societe->GetBuffer() &&
                              static_cast<const uint8_t*>(societe->GetBuffer())[CSociete::kModeStatuts] != 0;
        if (!statuses || selected == 0) continue;
        auto* popup = new QMenu(ToQString(Chaine(item.subMenu)), target);
        CStatut().RemplirMenuStatut(popup, status);
        for (QAction* action : popup->actions()) {
          const int id = action->data().toInt();
          connect(action, &QAction::triggered, m_grid, [grid = m_grid, id] { grid->PostCommand(id); });
        }
        built.addMenu(popup);
        continue;
      }
      auto* popup = new QMenu(ToQString(Chaine(item.subMenu)), target);
      for (int id : item.items) command(popup, id);
      if (popup->isEmpty()) {
        delete popup;
        continue;
      }
      built.addMenu(popup);
    } else if (item.id == 0) {
      if (separators) built.addSeparator();
    } else {
      command(&built, item.id);
    }
  }
  const QList<QAction*> moved = built.actions();
  for (QAction* action : moved) {
    built.removeAction(action);
    QAction* before = at < target->actions().size() ? target->actions().at(at) : nullptr;
    action->setParent(target);
    target->insertAction(before, action);
    ++at;
  }
}
