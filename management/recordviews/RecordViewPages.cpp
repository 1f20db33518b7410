#include "management/recordviews/RecordViewPages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cstring>

#include "dict/Client.h"
#include "dict/Fourn.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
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
  auto* edit = new EEdit(id, parent);
  edit->Bind(FieldDesc(field));
  edit->setMaxLength(field.width - 1);
  SetOwnerWindow(edit, owner);
  auto* caption = new QLabel(ToQString(label), parent);
  caption->setBuddy(edit);
  grid->addWidget(caption, row, column);
  grid->addWidget(edit, row, column + 1);
  return edit;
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
