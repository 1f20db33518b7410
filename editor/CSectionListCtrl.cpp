#include "editor/CSectionListCtrl.h"

#include <QKeyEvent>

#include "editor/ui/EditorDialogParts.h"
#include "framework/qt/QtText.h"

CSectionListCtrl::CSectionListCtrl(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("sectionList"));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setLayoutDirection(Qt::LeftToRight);
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!m_filling && row >= 0 && m_chosen) m_chosen(row);
  });
}

void CSectionListCtrl::SetSections(const PTableau<Chaine>& sections) {
  m_filling = true;
  clear();
  for (int i = 0; i < sections.GetSize(); ++i) addItem(ToQString(sections[i]));
  setCurrentRow(-1);
  m_filling = false;
}

void CSectionListCtrl::keyPressEvent(QKeyEvent* event) {
  if (!EditorHelpKey(event, kHelpId)) QListWidget::keyPressEvent(event);
}
