#include "management/recordviews/RecordViewPages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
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
