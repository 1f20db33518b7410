#include "framework/qt/DialogLayout.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QWidget>
#include <algorithm>
#include <tuple>
#include <vector>

namespace {

void CollectLayout(QLayout* layout, std::vector<QWidget*>& controls);

void CollectWidget(QWidget* widget, std::vector<QWidget*>& controls) {
  if (widget->focusPolicy() & Qt::TabFocus)
    controls.push_back(widget);
  else if (widget->layout())
    CollectLayout(widget->layout(), controls);
}

void CollectItem(QLayoutItem* item, std::vector<QWidget*>& controls) {
  if (!item) return;
  if (QWidget* widget = item->widget())
    CollectWidget(widget, controls);
  else if (QLayout* layout = item->layout())
    CollectLayout(layout, controls);
}

void CollectLayout(QLayout* layout, std::vector<QWidget*>& controls) {
  if (auto* form = qobject_cast<QFormLayout*>(layout)) {
    for (int row = 0; row < form->rowCount(); ++row)
      for (QFormLayout::ItemRole role : {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
        CollectItem(form->itemAt(row, role), controls);
    return;
  }
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    std::vector<std::tuple<int, int, int>> cells;  // row, column, index
    for (int i = 0; i < grid->count(); ++i) {
      int row, column, rowSpan, columnSpan;
      grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
      cells.emplace_back(row, column, i);
    }
    std::sort(cells.begin(), cells.end());
    for (const auto& [row, column, index] : cells) CollectItem(grid->itemAt(index), controls);
    return;
  }
  for (int i = 0; i < layout->count(); ++i) CollectItem(layout->itemAt(i), controls);
}

// The first control of `item`: a widget that takes the focus, or the first
// such widget of a layout.
QWidget* FirstControl(QLayoutItem* item) {
  std::vector<QWidget*> controls;
  CollectItem(item, controls);
  return controls.empty() ? nullptr : controls.front();
}

}  // namespace

void SetLabelBuddies(QWidget* root) {
  if (!root) return;
  // Layouts are children of their widgets and of their parent layouts.
  for (QFormLayout* form : root->findChildren<QFormLayout*>())
    for (int row = 0; row < form->rowCount(); ++row) {
      QLayoutItem* labelItem = form->itemAt(row, QFormLayout::LabelRole);
      auto* label = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
      if (!label || label->buddy()) continue;
      if (QWidget* field = FirstControl(form->itemAt(row, QFormLayout::FieldRole))) label->setBuddy(field);
    }
}

void SetTabOrderFromLayout(QWidget* root) {
  if (!root || !root->layout()) return;
  std::vector<QWidget*> controls;
  CollectLayout(root->layout(), controls);
  for (size_t i = 1; i < controls.size(); ++i) QWidget::setTabOrder(controls[i - 1], controls[i]);
}
