#include "framework/qt/DialogLayout.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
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

// The control that follows `label` in the layout that holds it: the field
// of its form row, the next cell of its grid row, the next item of its
// box; null when none.
QWidget* FollowingControl(QLabel* label) {
  QWidget* parent = label->parentWidget();
  QLayout* top = parent ? parent->layout() : nullptr;
  if (!top) return nullptr;
  std::vector<QLayout*> layouts{top};
  for (QLayout* inner : top->findChildren<QLayout*>()) layouts.push_back(inner);
  for (QLayout* layout : layouts) {
    const int index = layout->indexOf(label);
    if (index < 0) continue;
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
      int row;
      QFormLayout::ItemRole role;
      form->getItemPosition(index, &row, &role);
      return role == QFormLayout::LabelRole ? FirstControl(form->itemAt(row, QFormLayout::FieldRole)) : nullptr;
    }
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
      int row, column, rows, columns;
      grid->getItemPosition(index, &row, &column, &rows, &columns);
      return FirstControl(grid->itemAtPosition(row, column + columns));
    }
    return FirstControl(layout->itemAt(index + 1));
  }
  return nullptr;
}

// Whether `text` holds a mnemonic mark ("&" before a character, "&&"
// being a drawn "&").
bool HasMnemonic(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return true;
    ++i;
  }
  return false;
}

// Gives each label that shows with a mnemonic mark and no buddy the
// control it names, or, when there is none, its text without the mark.
class LabelMnemonics : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* label = qobject_cast<QLabel*>(watched)) MendLabel(label);
    return false;
  }
};

}  // namespace

void MendLabel(QLabel* label) {
  if (!label || label->buddy() || label->textFormat() == Qt::RichText) return;
  const QString text = label->text();
  if (!HasMnemonic(text) || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) return;
  if (QWidget* field = FollowingControl(label)) {
    label->setBuddy(field);
    return;
  }
  QString drawn = text;
  drawn.replace(u"&&"_qs, u"\x01"_qs).remove(u'&').replace(u'\x01', u'&');
  label->setText(drawn);
}

void InstallLabelMnemonics() {
  static LabelMnemonics* filter = nullptr;
  if (filter || !QApplication::instance()) return;
  filter = new LabelMnemonics(QApplication::instance());
  QApplication::instance()->installEventFilter(filter);
}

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
