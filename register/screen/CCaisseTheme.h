#pragma once
// CCaisseTheme: the look of the sales screen's pane captions. Each caption
// is painted in the colours its pane's window reports (ICaissePaneInfos),
// asked again at every paint: a gradient from the pane's first to its
// second background colour, the pane's text colour, the title centred and
// fitted to its room (FitCaptionText), turned along a caption that runs down the pane's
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
  // The text rectangle of the room a caption leaves between its buttons
  // (CXTCaptionCaisse::TextRect): 1 pixel off the top; a vertical
  // caption's 1 off the left, 6 in at the top and 6 off the bottom.
  static QRect TextRect(const QRect& room, bool vertical);
  // The text as drawn in `rect` with `font` (FitCaptionText along the
  // rectangle's length): whole, in a smaller font or on two lines where
  // the room asks for it, else elided at its end.
  static QString ShownText(const QString& text, const QFont& font, const QRect& rect, bool vertical);
  // Draws the text centred in `rect` (turned a quarter clockwise when
  // vertical); the text's extent for a vertical text, 0 otherwise or when
  // there is nothing to draw.
  static int DrawCaptionText(QPainter& painter, const QString& text, const QRect& rect, bool vertical,
                             const QFont& font);

 private:
  static CaptionText Fit(const QString& text, const QFont& font, const QRect& rect, bool vertical);

  int m_option;
};
