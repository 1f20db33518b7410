#include "ui/controls/COptionsCumulListBox.h"

#include <cstring>

#include "data/GDataTable.h"
#include "dict/ArtMaster.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "ui/controls/GDragListBox.h"

namespace {

constexpr int kRoleOption = Qt::UserRole;

}  // namespace

COptionsCumulListBox::COptionsCumulListBox(int id, QWidget* parent)
    : QListWidget(parent), m_drag(new CDragReorder(this, this)) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
}

COptionsCumulListBox::~COptionsCumulListBox() = default;

void COptionsCumulListBox::AddOption(const SCumulOption& option) {
  m_options.push_back(option);
  const ESchema* schema = ESchema::GetCurrent();
  const DRubricTable* table = schema ? schema->GetRubric(option.tableId) : nullptr;
  auto* line = new QListWidgetItem(table ? ToQString(table->GetHeader()) : QString::number(option.tableId), this);
  line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
  line->setCheckState(Qt::Unchecked);
  line->setData(kRoleOption, static_cast<int>(m_options.size() - 1));
}

const SCumulOption* COptionsCumulListBox::GetOption(int row) const {
  const QListWidgetItem* line = item(row);
  if (!line) return nullptr;
  const int index = line->data(kRoleOption).toInt();
  return index >= 0 && index < static_cast<int>(m_options.size()) ? &m_options[static_cast<size_t>(index)] : nullptr;
}

bool COptionsCumulListBox::GetCheckedOptions(std::vector<SCumulChecked>& checked) const {
  bool any = false;
  for (int row = 0; row < count(); ++row) {
    const SCumulOption* option = GetOption(row);
    if (!option || item(row)->checkState() != Qt::Checked) continue;
    checked.push_back(SCumulChecked{0, 1, option->groupId, option->tableId});
    any = true;
  }
  return any;
}

void COptionsCumulListBox::MoveSelected(bool up) {
  const int row = currentRow();
  const int to = up ? row - 1 : row + 1;
  if (row < 0 || to < 0 || to >= count()) return;
  QListWidgetItem* line = takeItem(row);
  insertItem(to, line);
  setCurrentRow(to);
}

Chaine GetCumulLabel(int tableId, const Chaine& code) { return CCumulLabels().Get(tableId, code); }

CCumulLabels::CCumulLabels() = default;
CCumulLabels::~CCumulLabels() = default;

Chaine CCumulLabels::Get(int tableId, const Chaine& code) {
  if (code.IsEmpty()) return Chaine("Aucun");
  // The code (key 0) and the name that follows it, by table.
  struct Layout {
    int table;
    DFieldLayout code, name;
  };
  static constexpr Layout kLayouts[] = {
      {dict::Client::kTableId, dict::Client::Code, dict::Client::Nom},
      {dict::Fourn::kTableId, dict::Fourn::Code, dict::Fourn::Nom},
      {dict::ArtMaster::kTableId, dict::ArtMaster::CodeArtMaster, dict::ArtMaster::Designation},
      {dict::Gamme1::kTableId, dict::Gamme1::Code, dict::Gamme1::Libelle},
      {dict::Gamme2::kTableId, dict::Gamme2::Code, dict::Gamme2::Libelle},
      {dict::Gamme3::kTableId, dict::Gamme3::Code, dict::Gamme3::Libelle},
  };
  const Layout* layout = nullptr;
  for (const Layout& l : kLayouts) {
    if (static_cast<int>(l.table) == tableId) layout = &l;
  }
  if (!layout || code.GetLength() > static_cast<int>(layout->code.width) || !ESchema::GetCurrent()) return code;
  auto known = m_labels.find({tableId, code.GetString()});
  if (known != m_labels.end()) return known->second;
  std::unique_ptr<GDataTable>& table = m_tables[tableId];
  if (!table) table = std::make_unique<GDataTable>(tableId);
  std::vector<char> key(static_cast<size_t>(layout->code.width), 0);
  std::memcpy(key.data(), code.GetString(), static_cast<size_t>(code.GetLength()));
  Chaine label = code;
  if (table->GetEqual(0, key.data(), static_cast<int>(key.size())) >= 0) {
    const char* name = static_cast<const char*>(table->GetBuffer()) + layout->name.offset;
    label = Chaine(name, static_cast<int>(strnlen(name, static_cast<size_t>(layout->name.width))));
  }
  m_labels.emplace(std::make_pair(tableId, std::string(code.GetString())), label);
  return label;
}
