#include "register/screen/CCaisseTheme.h"

#include <QDockWidget>
#include <QFontMetrics>
#include <QPainter>

#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/touch/CXTPDockingPaneCaisse.h"
#include "register/touch/CXTPReportControlCaisse.h"

CCaisseTheme::CCaisseTheme(int option) : m_option(option) {}

QLinearGradient CCaisseTheme::CaptionGradient(const ICaissePaneInfos& infos, const QRect& rect, bool vertical) {
  QLinearGradient gradient = vertical ? QLinearGradient(rect.topLeft(), rect.topRight())
                                      : QLinearGradient(rect.topLeft(), rect.bottomLeft());
  gradient.setColorAt(0, screen_store::ColorFromRef(infos.GetCouleurFond1()));
  gradient.setColorAt(1, screen_store::ColorFromRef(infos.GetCouleurFond2()));
  return gradient;
}

QRect CCaisseTheme::TextRect(const QRect& room, bool vertical) {
  if (vertical) return room.adjusted(1, 6, 0, -4 - 2);
  return room.adjusted(0, 1, 0, 0);
}

QString CCaisseTheme::ShownText(const QString& text, const QFont& font, const QRect& rect, bool vertical) {
  return Fit(text, font, rect, vertical).text;
}

CaptionText CCaisseTheme::Fit(const QString& text, const QFont& font, const QRect& rect, bool vertical) {
  return vertical ? FitCaptionText(text, font, rect.height(), rect.width())
                  : FitCaptionText(text, font, rect.width(), rect.height());
}

int CCaisseTheme::DrawCaptionText(QPainter& painter, const QString& text, const QRect& rect, bool vertical,
                                  const QFont& font) {
  if (text.isEmpty()) return 0;
  const CaptionText shown = Fit(text, font, rect, vertical);
  const int flags = Qt::AlignCenter | (shown.twoLines ? 0 : Qt::TextSingleLine);
  painter.save();
  painter.setFont(shown.font);
  int extent = 0;
  if (!vertical) {
    painter.drawText(rect, flags, shown.text);
  } else if (rect.height() > 0) {
    // Along the caption, read from top to bottom, centred across it.
    painter.translate(rect.right() + 1, rect.top());
    painter.rotate(90);
    const QRect along(0, 0, rect.height(), rect.width());
    painter.drawText(along, flags | Qt::TextDontClip, shown.text);
    extent = QFontMetrics(shown.font).boundingRect(along, flags, shown.text).width();
  }
  painter.restore();
  return extent;
}

bool CCaisseTheme::DrawCaption(QPainter& painter, CXTCaptionCaisse& caption) {
  CXTPDockingPaneCaisse* pane = caption.GetPane();
  const ICaissePaneInfos* infos = pane ? dynamic_cast<const ICaissePaneInfos*>(pane->widget()) : nullptr;
  if (!infos) return false;
  const bool vertical = caption.IsVertical();
  const QRect area = caption.rect();
  painter.fillRect(area, CaptionGradient(*infos, area, vertical));
  // The navigation buttons in the pane's colour, set only when it changed
  // so that painting does not ask for painting again.
  const uint32_t navigation = infos->GetCouleurBoutonNavigation();
  for (CHoverButtonEx* button : {caption.GetPreviousButton(), caption.GetNextButton(), caption.GetSubtotalButton()})
    if (button && button->GetFaceColor() != navigation) button->SetFaceColor(navigation, true);
  // Beside the buttons, where the caption leaves room for the text.
  QRect room = caption.TextRect();
  if (vertical) room = QRect(0, room.left(), area.width(), room.width());
  painter.setPen(screen_store::ColorFromRef(infos->GetCouleurPolice()));
  DrawCaptionText(painter, pane->windowTitle(), TextRect(room, vertical), vertical, caption.font());
  return true;
}
