#include "management/recordviews/CGridCodeMsg.h"

#include <QMenu>
#include <algorithm>
#include <cstring>

#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/qt/QtText.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/CFichiersView.h"

CGridCodeMsg::CGridCodeMsg(QWidget& owner, int grille, const Regle& regle)
    : m_owner(owner), m_grille(grille), m_regle(regle) {}

bool CGridCodeMsg::Existe(const char* code) const {
  if (m_regle.longueurCle < 2 || !code[0]) return false;
  std::vector<char> cle(static_cast<size_t>(m_regle.longueurCle), '\0');
  const size_t length = std::min(std::strlen(code), cle.size() - 1);
  std::memcpy(cle.data(), code, length);
  GDataTable table(static_cast<int>(m_regle.table));
  return table.GetBuffer() && table.GetEqual(0, cle.data(), static_cast<int>(cle.size())) >= 0;
}

void CGridCodeMsg::BeforeInsertLine(const void*, const void*) {
  if (preparer) preparer(static_cast<uint8_t*>(GetGrid()->GetBuffer()));
}

int CGridCodeMsg::BeforeWriteLine() {
  const auto* row = static_cast<const uint8_t*>(GetGrid()->GetBuffer());
  if (accepter && !accepter(row)) return 0;
  const Chaine code(reinterpret_cast<const char*>(row + m_regle.code.offset), m_regle.code.width, true);
  if (code.IsEmpty()) return 0;
  if (Existe(code.GetString())) return 1;
  Chaine text = m_regle.texteInconnu;
  if (text.IsEmpty()) text.LoadString(m_regle.inconnu);
  EAppServices::ShowTaskMessage(&m_owner, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  return 0;
}

// Sent, not posted: a row written by the save itself (the one being typed
// when the window is closed) must not mark the record modified again once
// it is stored, which would ask the save's question a second time.
void CGridCodeMsg::Modifie() { SendWindowMessage(&m_owner, CFichiersView::WM_CONTROL_MODIFIED, m_grille, 0); }

void CGridCodeMsg::AfterWriteLine() { Modifie(); }

void CGridCodeMsg::AfterDeleteLine() { Modifie(); }

void CGridCodeMsg::OnSetFocuscontrol(QWidget*) {
  // A row without its code takes it first; the other cells of a row that
  // has one are typed where the user went.
  EGrid* grid = GetGrid();
  const auto* row = static_cast<const uint8_t*>(grid->GetBuffer());
  if (row && row[m_regle.code.offset]) return;
  if (grid->GetFocusCol() != m_regle.code.id) grid->SetFocusCol(m_regle.code.id);
}

EControl* CGridCodeMsg::GetControl(uint32_t column, QWidget* parent) {
  if (column != m_regle.code.id) return EGridMsg::GetControl(column, parent);
  auto* combo = new GEditCombo(static_cast<int>(column), parent);
  combo->Bind(FieldDesc(m_regle.code));
  if (!combo->Init(m_regle.table, 0, -1, m_regle.codeTable.id)) {
    delete combo;
    return nullptr;
  }
  return combo;
}

void CGridCodeMsg::OnMenu(int, QPoint point) {
  EGrid* grid = GetGrid();
  QMenu menu;
  if (grid->GetNbRows() > 0 && grid->GetFocusLine() >= 0) {
    menu.addAction(ToQString("&Supprimer"), [grid] { grid->OnDelete(); });
    for (const auto& [texte, commande] : commandes) menu.addAction(ToQString(texte), commande);
    menu.addSeparator();
  }
  menu.addAction(ToQString("&Propriétés..."), [this] {
    if (proprietes) proprietes();
  });
  menu.exec(grid->GetWindow()->mapToGlobal(point));
}

int CGridCodeMsg::AjouterChoisis(const std::vector<int32_t>& positions) {
  EGrid* grid = GetGrid();
  EDataTable* rows = grid->GetData();
  if (!rows) return 0;
  GDataTable table(static_cast<int>(m_regle.table));
  if (!table.GetBuffer()) return 0;
  int written = 0;
  std::vector<uint8_t> row(static_cast<size_t>(grid->GetSizeBuffer()));
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
    if (table.RePos(*it) < 0) continue;
    std::fill(row.begin(), row.end(), 0);
    if (preparer) preparer(row.data());
    std::strncpy(reinterpret_cast<char*>(row.data()) + m_regle.code.offset,
                 static_cast<const char*>(table.GetBuffer()) + m_regle.codeTable.offset,
                 static_cast<size_t>(std::min(m_regle.code.width, m_regle.codeTable.width) - 1));
    if (grid->NewData(row.data(), false) >= 0) ++written;
    grid->Redraw();
  }
  return written;
}
