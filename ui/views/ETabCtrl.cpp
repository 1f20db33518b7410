#include "ui/views/ETabCtrl.h"

#include "framework/orvasse/controls/EWindowMessage.h"

ETabCtrl::ETabCtrl(int id, QWidget* parent) : QTabBar(parent), m_id(id) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  connect(this, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index < 0) return;
    m_previous = currentIndex();
    setCurrentIndex(index);
    PostWindowMessage(parentWidget(), WM_TAB_CHANGED, m_id, index);
  });
}
