#include "register/touch/menu/ETactileMenuWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <map>
#include <memory>

#include "framework/qt/QtText.h"
#include "register/touch/menu/MenuTheme.h"

using namespace touch_menu;

namespace {

// The records of the touch menu windows that show, by window.
std::map<const QWidget*, std::unique_ptr<CMenuHookData>>& Records() {
  static std::map<const QWidget*, std::unique_ptr<CMenuHookData>> records;
  return records;
}

// Drops the record of a window, telling the theme first when `notify`.
void ReleaseMenuWindow(QWidget* window, bool notify) {
  auto& records = Records();
  const auto found = records.find(window);
  if (found == records.end()) return;
  if (notify)
    if (CMenuTheme* theme = CurrentMenuTheme()) theme->DetachWindow(window);
  records.erase(window);
}

// Follows the touch menus' own windows (and no other): a record while the
// window shows, dropped when it hides, when it is moved and resized at once
// (shown again for another popup), or when it goes.
class MenuWindowFollower : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<ETactileMenuWindow*>(watched);
    if (!window) return false;
    switch (event->type()) {
      case QEvent::Show: Capture(window); break;
      case QEvent::Hide: ReleaseMenuWindow(window, true); break;
      case QEvent::Move:
        if (CMenuHookData* record = FindMenuHookData(window)) {
          const QPoint position = window->pos();
          if (record->lastPosition.isNull()) record->lastPosition = position;
          if (position != record->lastPosition) {
            if (window->size() == record->lastSize)
              record->lastPosition = position;
            else
              ReleaseMenuWindow(window, true);
          }
        }
        break;
      case QEvent::Resize:
        if (CMenuHookData* record = FindMenuHookData(window)) record->lastSize = window->size();
        break;
      default: break;
    }
    return false;
  }

 private:
  static void Capture(ETactileMenuWindow* window) {
    auto& records = Records();
    if (records.count(window)) return;
    auto record = std::make_unique<CMenuHookData>();
    record->lastPosition = window->pos();
    record->lastSize = window->size();
    record->stateFlags = 1;
    record->menu = window->GetModel();
    record->touch = HookAllMenus() || record->menu ? 1 : 0;
    records[window] = std::move(record);
    if (CMenuTheme* theme = CurrentMenuTheme()) theme->AttachWindow(window);
  }
};

MenuWindowFollower* Follower() {
  static MenuWindowFollower* follower = new MenuWindowFollower;
  return follower;
}

}  // namespace

namespace touch_menu {

CMenuHookData* FindMenuHookData(const QWidget* window) {
  auto& records = Records();
  const auto found = records.find(window);
  return found == records.end() ? nullptr : found->second.get();
}

int MenuWindowRecordCount() { return static_cast<int>(Records().size()); }

}  // namespace touch_menu

// The window

ETactileMenuWindow::ETactileMenuWindow(ETactileMenu* menu) : m_menu(menu) {
  if (!CurrentMenuTheme()) InstallTouchTheme();
  setStyle(TouchMenuStyle::Instance());
  setSeparatorsCollapsible(false);
  installEventFilter(Follower());
  connect(this, &QMenu::aboutToShow, this, [this] { m_menu->OnPopupInit(); });
}

ETactileMenuWindow::~ETactileMenuWindow() { ReleaseMenuWindow(this, false); }

ETactileMenuItemData* ETactileMenuWindow::ItemOf(const QAction* action) const {
  if (!action) return nullptr;
  const auto* data = reinterpret_cast<const ETactileMenuItemData*>(action->data().value<quintptr>());
  return m_menu->FindItemData(data);
}

void ETactileMenuWindow::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  QMenu::initStyleOption(option, action);
  m_styled = action;
}

// The style

TouchMenuStyle::TouchMenuStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

TouchMenuStyle* TouchMenuStyle::Instance() {
  static QPointer<TouchMenuStyle> style;
  if (!style) {
    style = new TouchMenuStyle;
    style->setParent(qApp);
  }
  return style;
}

namespace {

const ETactileMenuWindow* TouchWindow(const QWidget* widget) { return qobject_cast<const ETactileMenuWindow*>(widget); }

ETactileMenuItemData* StyledItem(const ETactileMenuWindow* window, const QStyleOption* option) {
  ETactileMenuItemData* data = window->ItemOf(window->StyledAction());
  return data ? data : window->ItemOf(window->actionAt(option->rect.center()));
}

}  // namespace

QSize TouchMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                       const QWidget* widget) const {
  if (type == CT_MenuItem)
    if (const ETactileMenuWindow* window = TouchWindow(widget))
      if (ETactileMenuItemData* data = StyledItem(window, option)) {
        MenuMeasureItem item;
        item.itemID = data->m_command;
        item.itemData = data;
        if (window->GetModel()->MeasureItem(item)) return QSize(item.itemWidth, item.itemHeight);
      }
  return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void TouchMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  const auto* menuItem = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  const ETactileMenuWindow* window = TouchWindow(widget);
  if (element == CE_MenuItem && menuItem && window && CurrentMenuTheme())
    if (ETactileMenuItemData* data = StyledItem(window, option)) {
      MenuDrawItem item;
      item.painter = painter;
      item.rcItem = option->rect;
      item.itemData = data;
      item.itemID = data->m_command;
      unsigned state = 0;
      if (option->state & State_Selected) state |= kStateSelected;
      if (!(option->state & State_Enabled)) state |= kStateGrayed | kStateDisabled;
      if (data->m_menuFlags & kMenuChecked) state |= kStateChecked;
      if (menuItem->menuItemType == QStyleOptionMenuItem::DefaultItem) state |= kStateDefault;
      item.itemState = state;
      item.clientRect = window->rect();
      item.rightToLeft = window->layoutDirection() == Qt::RightToLeft;
      painter->save();
      window->GetModel()->DrawItem(item);
      painter->restore();
      return;
    }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void TouchMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
  if (const ETactileMenuWindow* window = TouchWindow(widget)) {
    if (element == PE_FrameMenu) return;
    if (element == PE_PanelMenu) {
      CMenuTheme* theme = CurrentMenuTheme();
      const CMenuHookData* record = FindMenuHookData(window);
      if (theme && (!record || record->touch))
        theme->EraseBackground(const_cast<ETactileMenuWindow*>(window), *painter);
      else
        painter->fillRect(option->rect, ToColor(MenuBackgroundColour(nullptr)));
      return;
    }
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int TouchMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  if (TouchWindow(widget) && (metric == PM_MenuHMargin || metric == PM_MenuVMargin || metric == PM_MenuPanelWidth ||
                              metric == PM_MenuDesktopFrameWidth))
    return 0;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

// The menu's side

QMenu* ETactileMenu::GetMenuWidget() {
  if (!m_widget) {
    m_widget = new ETactileMenuWindow(this);
    UpdateWidget();
  }
  return m_widget;
}

void ETactileMenu::UpdateWidget() {
  if (!m_widget) return;
  QList<QAction*> actions = m_widget->actions();
  int i = 0;
  for (; i < m_items.GetSize() && i < actions.size(); ++i)
    if (reinterpret_cast<ETactileMenuItemData*>(actions[i]->data().value<quintptr>()) != m_items[i]) break;
  for (int j = i; j < actions.size(); ++j) {
    m_widget->removeAction(actions[j]);
    delete actions[j];
  }
  actions.resize(i);
  for (int j = i; j < m_items.GetSize(); ++j) {
    auto* action = new QAction(m_widget);
    action->setData(QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(m_items[j])));
    m_widget->addAction(action);
    actions.append(action);
  }
  QAction* defaultAction = nullptr;
  for (int j = 0; j < m_items.GetSize(); ++j) {
    const ETactileMenuItemData* data = m_items[j];
    QAction* action = actions[j];
    action->setSeparator(data->IsSeparator());
    // Keys are drawn by the theme: the action keeps the label and its
    // mnemonic only.
    action->setText(ToQString(data->GetItemText(nullptr)));
    action->setEnabled(!(data->m_menuFlags & (kMenuGrayed | kMenuDisabled)));
    action->setMenu(data->m_subMenu ? data->m_subMenu->GetMenuWidget() : static_cast<QMenu*>(nullptr));
    if (!data->IsSeparator() && m_defaultCommand >= 0 && data->m_command == static_cast<uint32_t>(m_defaultCommand))
      if (!defaultAction) defaultAction = action;
  }
  m_widget->setDefaultAction(defaultAction);
  m_widget->update();
}

uint32_t ETactileMenu::TrackPopupMenu(const QPoint& globalPos) {
  QAction* chosen = GetMenuWidget()->exec(globalPos);
  if (!chosen) return 0;
  const auto* window = qobject_cast<ETactileMenuWindow*>(chosen->parent());
  const ETactileMenuItemData* data = window ? window->ItemOf(chosen) : nullptr;
  return data ? data->m_command : 0;
}
