#include "ui/browse/CFicheGeneriqueView.h"

#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "data/GDataTable.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "ui/grid/CGridData.h"

CFicheGeneriqueView::CFicheGeneriqueView(unsigned templateId, QWidget* parent) : CFichiersView(templateId, parent) {}

void CFicheGeneriqueView::BuildFields() {
  const GDataTable* table = GetTable();
  const DRubricTable* rubric = table ? table->GetRubric() : nullptr;
  if (m_built || !rubric) return;
  m_built = true;
  auto* scroll = new QScrollArea(this);
  auto* form = new QWidget(scroll);
  auto* fields = new QFormLayout(form);
  int id = kFirstControl;
  int shown = 0;
  bool keyText = false;
  for (int i = 0; i < rubric->GetChildCount() && shown < kMaxFields; ++i) {
    const auto* variable = dynamic_cast<const DVariable*>(rubric->GetChild(i));
    // Raw bytes and blobs have no text to show in a field.
    if (!variable || !CGridData::IsListable(*variable) || variable->GetSize() <= 0 || variable->GetType() < 0 ||
        variable->IsBlob())
      continue;
    const QString label = ToQString(variable->GetCaption().IsEmpty() ? variable->GetName() : variable->GetCaption());
    // A repeated field shows each of its occurrences, each bound to its
    // own bytes.
    const int repetitions = variable->GetRepetitions();
    bool bound = false;
    for (int occurrence = 0; occurrence < repetitions; ++occurrence) {
      auto* edit = new EEdit(id, form);
      // The view hears of its changes, not the scrolled form.
      SetOwnerWindow(edit, this);
      if (!edit->Bind(*variable)) {
        delete edit;
        break;
      }
      EFieldDesc field = edit->GetField();
      field.offset += occurrence * variable->GetSize();
      edit->Bind(field);
      ++id;
      bound = true;
      fields->addRow(repetitions > 1 ? QString(u"%1 %2"_qs).arg(label).arg(occurrence + 1) : label, edit);
    }
    if (!bound) continue;
    ++shown;
    // The first text field names the record in the title.
    if (!keyText && (variable->GetType() == 0 || variable->GetType() == 7)) {
      SetKeyText(variable->GetOffset(), variable->GetSize());
      keyText = true;
    }
  }
  scroll->setWidget(form);
  scroll->setWidgetResizable(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
}

void CFicheGeneriqueView::OnInitialUpdate() {
  BuildFields();
  CFichiersView::OnInitialUpdate();
}
