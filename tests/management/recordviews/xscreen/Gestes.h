#pragma once
// What a person does in the record windows' real-screen tests: a click at
// a point of a widget, a wait for what it brings, and the tab of a text.
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <functional>

namespace gestes {

inline void Cliquer(QWidget* widget, QPoint point) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
  QApplication::processEvents();
}

// True once `condition` holds, within three seconds.
inline bool Attendre(const std::function<bool()>& condition) {
  for (int i = 0; i < 300 && !condition(); ++i) QTest::qWait(10);
  return condition();
}

// The index of the tab showing `texte`; -1.
inline int Onglet(QTabBar* onglets, const QString& texte) {
  for (int i = 0; i < onglets->count(); ++i)
    if (onglets->tabText(i) == texte) return i;
  return -1;
}

}  // namespace gestes
