#pragma once
// The style's standard icons, made once per style: a standard icon is
// decoded from the style's pictures each time the style is asked, which
// costs more than the rest of a list's opening. Widgets under a style of
// their own (a style sheet) ask their style each time.
#include <QIcon>
#include <QStyle>

class QWidget;

QIcon StandardIcon(const QWidget* widget, QStyle::StandardPixmap which);
