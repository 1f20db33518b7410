#include "framework/orvasse/grid/EGridMsg.h"

#include "framework/orvasse/grid/EGrid.h"

EGridMsg::~EGridMsg() {
  if (m_grid) m_grid->ForgetMsg(this);
}

void EGridMsg::AfterDeleteCol(uint32_t) {}
void EGridMsg::AfterWriteCol(uint32_t) {}
int EGridMsg::BeforeDeleteAllCols() { return 1; }
int EGridMsg::BeforeDeleteCol(uint32_t) { return 1; }
int EGridMsg::BeforeInsertCol(uint32_t) { return 1; }
int EGridMsg::BeforeMoveCol(uint32_t, int, int) { return 1; }
int EGridMsg::BeforeWriteCol(uint32_t) { return 1; }
void EGridMsg::DeleteAllCols() {}
int EGridMsg::IsEditCol(uint32_t) { return 1; }
bool EGridMsg::IsModifyCol(uint32_t) { return m_grid && m_grid->IsModifyColState(); }
void EGridMsg::OnSetFocusCol(uint32_t) {}

void EGridMsg::AfterDeleteLine() {}
void EGridMsg::AfterWriteLine() {}
int EGridMsg::BeforeDeleteAllLines() { return 1; }
int EGridMsg::BeforeDeleteLine() { return 1; }
void EGridMsg::BeforeInsertLine(const void*, const void*) {}
int EGridMsg::BeforeWriteLine() { return 1; }
void EGridMsg::DeleteAllLines() {}
bool EGridMsg::IsModifyLine() { return m_grid && m_grid->IsModifyLineState(); }
void EGridMsg::OnSetFocusLine(long, uint32_t) {}

EControl* EGridMsg::GetControl(uint32_t column, QWidget* parent) {
  return m_grid ? m_grid->CreateControl(column, parent) : nullptr;
}
const void* EGridMsg::GetOldBufferLine() { return m_grid ? m_grid->GetOldBuffer() : nullptr; }
int EGridMsg::GetIDBitmapLine(long) { return 0; }
Chaine EGridMsg::GetTitleCol(uint32_t) { return Chaine(); }
Chaine EGridMsg::GetTitleLine(long) { return Chaine(); }
Chaine EGridMsg::GetTextCell(long, uint32_t, const Chaine& text) { return text; }
int EGridMsg::GetSizeCol(uint32_t) { return -1; }
int EGridMsg::GetSizeLine(long) { return m_grid ? m_grid->GetHeightLines() : 0; }
const EStyle* EGridMsg::GetStyleCol(uint32_t) { return nullptr; }
const EStyle* EGridMsg::GetStyleLine(long) { return nullptr; }
const EStyle* EGridMsg::GetStyleInLineCol(long, uint32_t) { return nullptr; }

void EGridMsg::OnClickSelector(long) {}
int EGridMsg::OnKeyDown(int, int, unsigned) { return 0; }
long EGridMsg::OnOpenList(uint32_t, EControl*) { return -1; }
void EGridMsg::OnSetData(uint32_t, EEditCombo*) {}
void EGridMsg::OnSetFocuscontrol(QWidget*) {}
void EGridMsg::OnModifyControl(uint32_t, long) {}
void EGridMsg::OnCancel(int) {}
void EGridMsg::OnClick(long, uint32_t) {}
void EGridMsg::OnDblClick(int, unsigned) {
  if (m_grid) m_grid->EditCurrent();
}
int EGridMsg::OnDelete() { return 0; }
int EGridMsg::OnInsert() { return 0; }
int EGridMsg::OnReturn() { return 0; }
void EGridMsg::OnMenu(int, QPoint) {}
void EGridMsg::SetModifyCol(uint32_t, bool state) {
  if (m_grid) m_grid->SetModifyColState(state);
}
void EGridMsg::SetModifyLine(bool state) {
  if (m_grid) m_grid->SetModifyLineState(state);
}
void EGridMsg::SetSizeCol(uint32_t, int) {}
void EGridMsg::SetSizeLine(long, int) {}
