#include "framework/orvasse/controls/EWindowMessage.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QVariant>
#include <QWidget>

namespace {
const char kOwnerProperty[] = "tralonOwner";
}

EWindowMessage::EWindowMessage(int message_, intptr_t wParam_, intptr_t lParam_)
    : QEvent(Type()), message(message_), wParam(wParam_), lParam(lParam_) {}

QEvent::Type EWindowMessage::Type() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

EWindowMessage* EWindowMessage::From(QEvent* event) {
  return event && event->type() == Type() ? static_cast<EWindowMessage*>(event) : nullptr;
}

intptr_t SendWindowMessage(QObject* target, int message, intptr_t wParam, intptr_t lParam) {
  if (!target) return 0;
  EWindowMessage event(message, wParam, lParam);
  QCoreApplication::sendEvent(target, &event);
  return event.result;
}

void PostWindowMessage(QObject* target, int message, intptr_t wParam, intptr_t lParam) {
  if (target) QCoreApplication::postEvent(target, new EWindowMessage(message, wParam, lParam));
}

QWidget* GetOwnerWindow(const QWidget* control) {
  if (!control) return nullptr;
  auto* owner = qobject_cast<QWidget*>(control->property(kOwnerProperty).value<QObject*>());
  if (owner) return owner;
  // A group box only frames the controls drawn in it: they report to the
  // window the box stands in, as they would beside it.
  QWidget* parent = control->parentWidget();
  while (qobject_cast<QGroupBox*>(parent)) parent = parent->parentWidget();
  return parent;
}

void SetOwnerWindow(QWidget* control, QWidget* owner) {
  control->setProperty(kOwnerProperty, QVariant::fromValue<QObject*>(owner));
  // An owner that goes leaves the control reporting to its parent.
  if (owner)
    QObject::connect(owner, &QObject::destroyed, control,
                     [control] { control->setProperty(kOwnerProperty, QVariant()); });
}

QWidget* GetAncestor(const QWidget* window, int levels) {
  const QWidget* w = window;
  for (int i = 0; i < levels && w; ++i) {
    w = w->parentWidget();
    // The frames that only scroll a page are no level of their own.
    while (w && w->property(kScrollFrame).toBool()) w = w->parentWidget();
  }
  return const_cast<QWidget*>(w);
}

int GetControlId(const QWidget* control) {
  if (!control || !control->objectName().startsWith(QLatin1String("ctl"))) return 0;
  return control->objectName().mid(3).toInt();
}
