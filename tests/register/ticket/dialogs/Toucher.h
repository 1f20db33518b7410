#pragma once
// A tap of a finger on a widget, as the touch screen gives it: a touch
// press and release at its centre, delivered to its window.
#include <QPointingDevice>
#include <QTest>
#include <QWidget>

inline void Toucher(QWidget* widget) {
  static QPointingDevice* ecran = QTest::createTouchDevice();
  QWidget* fenetre = widget->window();
  const QPoint ou = widget->mapTo(fenetre, widget->rect().center());
  QTest::touchEvent(fenetre, ecran).press(0, ou, fenetre);
  QTest::touchEvent(fenetre, ecran).release(0, ou, fenetre);
  QCoreApplication::processEvents();
}
