#include "ui/grid/ECategoryEditorCtrl.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/controls/EComboBox.h"

const char* const ECategoryEditorCtrl::kChoices[7] = {"Par défaut", "Aucun chiffre", "1 chiffre", "2 chiffres",
                                                       "3 chiffres",  "4 chiffres",    "5 chiffres"};

namespace {

// The drop-down list of the precisions: the value stored is the item's data.
class CPrecisionCombo : public EComboBox {
 public:
  CPrecisionCombo(int id, QWidget* parent) : EComboBox(id, parent) {
    setEditable(false);
    for (int i = 0; i < 7; ++i) addItem(QString::fromUtf8(ECategoryEditorCtrl::kChoices[i]), i);
    setMaxVisibleItems(10);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
      if (index < 0) return;
      Chaine text;
      text.Format("%d", itemData(index).toInt());
      OnUserChange(text);
    });
  }
  void UpdateFromRecord() override {
    SetFilling(true);
    setCurrentIndex(findData(GetFieldText().GetString() ? atoi(GetFieldText().GetString()) : 0));
    SetFilling(false);
  }
};

void Copy(char (&to)[128], const Chaine& text) {
  std::memset(to, 0, sizeof to);
  std::strncpy(to, text.GetString(), sizeof to - 1);
}

}  // namespace

EControl* ECategoryEditorCtrl::ECategoryEditorMsg::GetControl(uint32_t column, QWidget* parent) {
  if (column != kColPrecision) return EGridMsg::GetControl(column, parent);
  auto* combo = new CPrecisionCombo(static_cast<int>(column), parent);
  combo->Bind(EFieldDesc{1, offsetof(Row, choice), 4, 0});
  return combo;
}

ECategoryEditorCtrl::ECategoryEditorCtrl(QWidget* parent) : GGridWnd(parent) {}

ECategoryEditorCtrl::~ECategoryEditorCtrl() = default;

void ECategoryEditorCtrl::Init(DDicoHandler* dictionary) {
  m_msg.dictionary = dictionary;
  m_rows.clear();
  for (int i = 0; dictionary; ++i) {
    const Chaine id = dictionary->GetCategoryID(i);
    if (id.IsEmpty()) break;
    Row row{};
    Copy(row.id, id);
    Copy(row.name, dictionary->GetCategoryDisplayName(id));
    // A category without a precision of its own shows "Par défaut".
    const int precision = dictionary->GetPrecision(id, 0);
    row.choice = row.first = precision == DDico::kPrecisionNotSet ? 0 : precision + 1;
    m_rows.push_back(row);
  }
  m_layout.Load(Chaine(kLayoutKey), &m_grid);
  m_grid.Init(this, &m_msg, m_rows.data(), sizeof(Row), static_cast<int>(m_rows.size()), kGridOptions);
  m_grid.AddCol(kColCategorie, Chaine("Catégorie"), EFieldDesc{0, offsetof(Row, name), 127, 0}, 200);
  m_grid.AddCol(kColPrecision, Chaine("Précision"), EFieldDesc{1, offsetof(Row, choice), 4, 0}, 100, 0,
                EGrid::kindNumber);
  m_grid.SetModeEdit(true);
  m_grid.SetLengthTitle(EGrid::titleHeader, EGrid::kDefaultTitleLength);
  m_grid.Reset();
}

bool ECategoryEditorCtrl::IsModified() {
  m_grid.SaveCurrent(true);
  for (const Row& row : m_rows) {
    if (row.choice != row.first) return true;
  }
  return false;
}

void ECategoryEditorCtrl::Save() {
  m_grid.SaveCurrent(true);
  if (!m_msg.dictionary) return;
  for (const Row& row : m_rows) m_msg.dictionary->SetPrecision(Chaine(row.id), row.choice - 1);
}
