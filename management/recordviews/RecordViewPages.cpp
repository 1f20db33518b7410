#include "management/recordviews/RecordViewPages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cstring>

#include <string>

#include "business/company/CMemos.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/Villes.h"
#include "business/catalogue/RecordBytes.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersView.h"
#include "ui/views/EPropertyPage.h"
#include "ui/views/EPropertySheet.h"

std::vector<int> PagesShown(const EPropertySheet& sheet) {
  std::vector<int> pages;
  for (int i = 0; i < sheet.count(); ++i)
    if (auto* page = dynamic_cast<EPropertyPage*>(sheet.widget(i))) pages.push_back(static_cast<int>(page->GetTemplateId()));
  return pages;
}

void NotifyPages(EPropertySheet& sheet, CFichiersView* view) {
  for (int i = 0; i < sheet.count(); ++i)
    SendWindowMessage(sheet.widget(i), CFichiersView::WM_RECORD_CHANGED, reinterpret_cast<intptr_t>(view), 0);
}

EEdit* AddBoundEdit(QGridLayout* grid, QWidget* parent, QWidget* owner, int row, int column, const char* label, int id,
                    const DFieldLayout& field) {
  return AddBoundEdit(grid, parent, owner, row, column, label, id, FieldDesc(field));
}

EEdit* AddBoundEdit(QGridLayout* grid, QWidget* parent, QWidget* owner, int row, int column, const char* label, int id,
                    const EFieldDesc& field) {
  auto* edit = new EEdit(id, parent);
  edit->Bind(field);
  edit->setMaxLength(field.width - 1);
  SetOwnerWindow(edit, owner);
  auto* caption = new QLabel(ToQString(label), parent);
  caption->setBuddy(edit);
  grid->addWidget(caption, row, column);
  grid->addWidget(edit, row, column + 1);
  return edit;
}

bool PrendreCodePostal(EWindowMessage* message, int idCP, uint8_t* record, const DFieldLayout& ville,
                       const DFieldLayout& pays) {
  if (!message || message->message != EEditCombo::WM_VALUE_FROM_TABLE || message->wParam != idCP) return false;
  auto* combo = reinterpret_cast<GEditCombo*>(message->lParam);
  if (!record || !combo || !combo->GetData() || combo->GetData()->GetCurrent() < 0) return false;
  const auto* code = static_cast<const uint8_t*>(combo->GetData()->GetBuffer());
  const auto& nom = dict::Villes::NomVille;
  RecordPutText(record, ville.offset, ville.width,
                Chaine(reinterpret_cast<const char*>(code + nom.offset), nom.width, true).GetString());
  RecordPut<uint16_t>(record, pays.offset, RecordGet<uint16_t>(code, dict::Villes::Pays.offset));
  return true;
}

bool TiersExiste(bool fournisseur, const Chaine& code) {
  GDataTable parties(static_cast<int>(fournisseur ? dict::Fourn::kTableId : dict::Client::kTableId));
  char key[dict::Client::Code.width] = {};
  std::strncpy(key, code.GetString(), sizeof key - 1);
  return parties.GetEqual(0, key, sizeof key) >= 0;
}

void InitComboTiers(GEditCombo* combo, bool fournisseur) {
  if (fournisseur)
    combo->Init(dict::Fourn::kTableId, dict::Fourn::Key0.number, dict::Fourn::Key1.number, dict::Fourn::Code.id);
  else
    combo->Init(dict::Client::kTableId, dict::Client::Key0.number, dict::Client::Key1.number, dict::Client::Code.id);
}

CBrowseViewTralon* ListeDuDocument(const CFichiersView& view) {
  if (!view.GetDocument()) return nullptr;
  for (CFichiersView* other : view.GetDocument()->GetViews())
    if (auto* liste = dynamic_cast<CBrowseViewTralon*>(other)) return liste;
  return nullptr;
}

Chaine LireMemoRtf(int kind, const Chaine& code, bool stored) {
  CMemos memos;
  std::string body;
  if (!stored || code.IsEmpty() || memos.Find(kind, code.GetString()) < 0 ||
      !memos.GetBlobValue(CMemos::kVarCorps, body))
    return Chaine();
  return Chaine(body.data(), static_cast<int>(body.size()));
}

bool EcrireMemoRtf(int kind, const Chaine& code, const ERichEditCtrl& edit) {
  CMemos memos;
  const long stored = memos.Find(kind, code.GetString());
  // Held here without waiting: the save's transaction is open.
  if (stored >= 0 && memos.Lock(stored, false) < 0) return false;
  if (edit.toPlainText().trimmed().isEmpty()) return stored < 0 || memos.Enregistrer(kind, code.GetString(), true) >= 0;
  const Chaine rtf = edit.GetRTF();
  memos.InitBuffer();
  memos.SetBlobValue(CMemos::kVarCorps, rtf.GetString(), rtf.GetLength());
  return memos.Enregistrer(kind, code.GetString(), false) >= 0;
}
