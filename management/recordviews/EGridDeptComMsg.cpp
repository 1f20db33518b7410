#include "management/recordviews/EGridDeptComMsg.h"

#include <QMenu>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDepart.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/DeptCom.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/qt/QtText.h"
#include "ui/controls/EEditComboScoped.h"

namespace {
namespace DC = dict::DeptCom;

CGridCodeMsg::Regle RegleDepartements() {
  CGridCodeMsg::Regle regle;
  regle.code = DC::CodeDepartement;
  regle.table = dict::Depart::kTableId;
  regle.longueurCle = dict::Depart::Key0.length;
  regle.codeTable = dict::Depart::CodeDepartement;
  regle.inconnu = EGridDeptComMsg::kDepartementInconnu;
  return regle;
}

void MessageDeptCom(QWidget* owner, const Chaine& text) {
  EAppServices::ShowTaskMessage(owner, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
}
}  // namespace

EGridDeptComMsg::EGridDeptComMsg(QWidget& owner, int grille, EDataTable& travail)
    : CGridCodeMsg(owner, grille, RegleDepartements()), m_owner(owner), m_travail(travail) {}

int16_t EGridDeptComMsg::PaysSociete() const {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe ? RecordGet<int16_t>(societe, CSociete::kPaysSociete) : 0;
}

Chaine EGridDeptComMsg::TexteDoublon(const Chaine& code, const Chaine& nom) {
  // The editor's string table holds another text under this number.
  Chaine text;
  text.Format("le département : '%s %s' existe déjà", code.GetString(), nom.GetString());
  return text;
}

int EGridDeptComMsg::BeforeWriteLine() {
  EGrid* grid = GetGrid();
  auto* row = static_cast<uint8_t*>(grid->GetBuffer());
  const Chaine code(reinterpret_cast<const char*>(row + DC::CodeDepartement.offset), DC::CodeDepartement.width, true);
  if (code.IsEmpty()) return 0;
  if (RecordGet<int16_t>(row, DC::CodePays.offset) == 0) RecordPut<int16_t>(row, DC::CodePays.offset, PaysSociete());
  const int16_t pays = RecordGet<int16_t>(row, DC::CodePays.offset);
  CDepart departements;
  uint8_t cle[dict::Depart::Key0.length] = {};
  RecordPut<int16_t>(cle, 0, pays);
  std::strncpy(reinterpret_cast<char*>(cle) + sizeof(int16_t), code.GetString(), dict::Depart::CodeDepartement.width - 1);
  if (departements.GetEqual(0, cle, sizeof cle) < 0) {
    Chaine text;
    text.LoadString(kDepartementInconnu);
    MessageDeptCom(&m_owner, text);
    return 0;
  }
  const Chaine nom(static_cast<const char*>(departements.GetBuffer()) + CDepart::kNom, dict::Depart::NomDepartement.width,
                   true);
  // The working copy, not the stored rows: what the save will store.
  // The table's buffer is the row being written: kept through the walk.
  const long ligne = grid->GetWrittenLine();
  bool doublon = false;
  m_travail.SaveBuffer();
  for (long p = m_travail.GetFirst(0); p >= 0 && !doublon; p = m_travail.GetNext()) {
    const auto* autre = static_cast<const uint8_t*>(m_travail.GetBuffer());
    doublon = p != ligne && RecordGet<int16_t>(autre, DC::CodePays.offset) == pays &&
              std::strncmp(reinterpret_cast<const char*>(autre + DC::CodeDepartement.offset), code.GetString(),
                           DC::CodeDepartement.width) == 0;
  }
  m_travail.RestoreBuffer();
  if (!doublon) return 1;
  MessageDeptCom(&m_owner, TexteDoublon(code, nom));
  grid->SetFocusCol(DC::CodeDepartement.id);
  return 0;
}

void EGridDeptComMsg::AfterWriteLine() {
  CGridCodeMsg::AfterWriteLine();
  if (modifie) modifie();
}

void EGridDeptComMsg::AfterDeleteLine() {
  CGridCodeMsg::AfterDeleteLine();
  if (modifie) modifie();
}

EControl* EGridDeptComMsg::GetControl(uint32_t column, QWidget* parent) {
  if (column != DC::CodeDepartement.id) return EGridMsg::GetControl(column, parent);
  m_pays = PaysSociete();
  auto* combo = new EEditDepart(static_cast<int>(column), parent);
  combo->Bind(FieldDesc(DC::CodeDepartement));
  combo->m_country = &m_pays;
  InitComboDepart(combo);
  if (!combo->GetData()) {
    delete combo;
    return nullptr;
  }
  return combo;
}

void EGridDeptComMsg::OnSetData(uint32_t column, EEditCombo* combo) {
  if (column != DC::CodeDepartement.id || !combo || !combo->GetData() || combo->GetData()->GetCurrent() < 0) return;
  const auto* d = static_cast<const uint8_t*>(combo->GetData()->GetBuffer());
  EGrid* grid = GetGrid();
  auto* row = static_cast<uint8_t*>(grid->GetBuffer());
  std::memset(row + DC::CodeDepartement.offset, 0, DC::CodeDepartement.width);
  std::strncpy(reinterpret_cast<char*>(row + DC::CodeDepartement.offset), reinterpret_cast<const char*>(d + CDepart::kCode),
               DC::CodeDepartement.width - 1);
  RecordPut<int16_t>(row, DC::CodePays.offset, RecordGet<int16_t>(d, CDepart::kPays));
  grid->Redraw();
}

void EGridDeptComMsg::OnMenu(int, QPoint point) {
  EGrid* grid = GetGrid();
  const bool ligne = grid->GetNbRows() > 0 && grid->GetFocusLine() >= 0;
  QMenu menu;
  menu.addAction(ToQString("&Insérer"), [grid] { grid->OnInsert(); })->setEnabled(ligne);
  menu.addAction(ToQString("&Supprimer"), [grid] { grid->OnDelete(); })->setEnabled(ligne);
  menu.addSeparator();
  menu.addAction(ToQString("&Propriétés..."), [this] {
    if (proprietes) proprietes();
  });
  menu.exec(grid->GetWindow()->mapToGlobal(point));
}
