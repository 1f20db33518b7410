#include "framework/embrel/EPopupControlManager.h"

#include <QGuiApplication>
#include <QScreen>

#include "framework/qt/QtText.h"

namespace {

// The gap between the popups and the edges of the screen's area.
constexpr int kMarge = 4;

}  // namespace

EPopupControlManager::~EPopupControlManager() { CloseAll(); }

void EPopupControlManager::AddPopupType(const Chaine& name, Factory factory, bool single) {
  m_types[name.GetString()] = Type{std::move(factory), single};
}

void EPopupControlManager::Prune() {
  m_shown.erase(std::remove_if(m_shown.begin(), m_shown.end(), [](const Shown& s) { return s.popup.isNull(); }),
                m_shown.end());
}

EPopupControl* EPopupControlManager::ShowPopup(const Chaine& name) {
  Prune();
  const auto type = m_types.find(name.GetString());
  if (type == m_types.end() || !type->second.factory) return nullptr;
  if (type->second.single && GetPopup(name)) return nullptr;
  EPopupControl* popup = type->second.factory();
  if (!popup) return nullptr;
  popup->setObjectName(ToQString(name));
  // Above the highest one shown.
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  int bottom = area.bottom() + 1 - kMarge;
  for (const Shown& shown : m_shown) bottom = std::min(bottom, shown.popup->geometry().top() - kMarge);
  const QSize size = popup->size();
  popup->ShowAt(QPoint(area.right() + 1 - kMarge - size.width(), std::max(area.top(), bottom - size.height())));
  m_shown.push_back({name.GetString(), popup});
  return popup;
}

EPopupControl* EPopupControlManager::GetPopup(const Chaine& name) const {
  for (auto shown = m_shown.rbegin(); shown != m_shown.rend(); ++shown)
    if (shown->kind == name.GetString() && !shown->popup.isNull()) return shown->popup.data();
  return nullptr;
}

void EPopupControlManager::CloseAll() {
  for (Shown& shown : m_shown)
    if (!shown.popup.isNull()) delete shown.popup.data();
  m_shown.clear();
}
