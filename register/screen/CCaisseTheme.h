#pragma once
// CCaisseTheme: the look of the sales screen's pane captions. Each caption
// is painted in the colours its pane's window reports (ICaissePaneInfos),
// asked again at every paint: a gradient from the pane's first to its
// second background colour, the pane's text colour, the title centred on
// one line and elided, turned along a caption that runs down the pane's
// side; the pane's navigation buttons take its navigation colour. Active
// and inactive panes look the same. User-interface thread.
#include <QFont>
#include <QLinearGradient>
#include <QRect>
#include <QString>

#include "register/touch/CXTCaptionCaisse.h"

class ICaissePaneInfos;

class CCaisseTheme : public ICaptionTheme {
 public:
  // `option`: kept for the pane manager (the sales screen passes 1).
  explicit CCaisseTheme(int option);
  int GetOption() const { return m_option; }

  // Paints `caption` when its pane's window reports its colours; false
  // (nothing painted) otherwise.
  bool DrawCaption(QPainter& painter, CXTCaptionCaisse& caption) override;

  // The caption gradient of a pane over `rect`: light (GetCouleurFond1)
  // to dark (GetCouleurFond2), across the caption's thickness.
  static QLinearGradient CaptionGradient(const ICaissePaneInfos& infos, const QRect& rect, bool vertical);
  // The text rectangle of a caption rectangle: 4 pixels off its end, then
  // 6 in at the start, 1 off the top (the left for a vertical caption)
  // and 2 off the end.
  static QRect TextRect(const QRect& caption, bool vertical);
  // The text as drawn in `rect` with `font`: elided at its end when too
  // long for the rectangle's length.
  static QString ShownText(const QString& text, const QFont& font, const QRect& rect, bool vertical);
  // Draws the text centred in `rect` (turned a quarter clockwise when
  // vertical); the text's extent for a vertical text, 0 otherwise or when
  // there is nothing to draw.
  static int DrawCaptionText(QPainter& painter, const QString& text, const QRect& rect, bool vertical,
                             const QFont& font);

 private:
  int m_option;
};
