#pragma once
// The rules every window of the program keeps on a real screen, measured
// on a window as it shows: its size against the screen and against what
// its widgets need, its controls within the visible area, its grids'
// column titles drawn, and its texts free of mnemonic marks, broken
// characters, dictionary identifiers and cuts: those of its labels,
// buttons, lists and headings, and those its grids draw in their cells
// and row titles (read as the views draw them, e2e::CellText and
// e2e::RowTitles).
#include <QRect>
#include <QString>
#include <QSize>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class QAbstractItemView;
class QFont;
class QWidget;

namespace walk {

// The checks, in the order they are reported.
enum Check {
  kLargerThanScreen,   // the frame is larger than the screen's available area
  kOutsideScreen,      // the frame lies partly outside it
  kSmallerThanMinimum, // smaller than its widgets' minimum size, or a control squashed
  kWidgetOutside,      // a control not wholly inside the visible area
  kOutOfReach,         // a tab bar or a button whose middle cannot be clicked
  kGridWithoutTitles,  // a grid whose header is hidden or draws no text, or a column untitled among titled ones
  kStrayAmpersand,     // a mnemonic mark shown as a character
  kBrokenText,         // U+FFFD, a control character, a box, a character no font draws, Latin-1 read as UTF-8
  kIdentifier,         // a dictionary field's or table's name shown as a text
  kCutShort,           // a text elided or wider than its control, its cell or its row title
  kTooSmallToTouch,    // a button smaller than a finger's size (touch screens only)
  kCheckCount
};
const char* CheckName(Check check);

// The field and table names of the dictionary sources in `folder` that no
// user could take for a word (names with an inner capital, two capitals
// before a small letter, a digit or an underscore: "NomClient",
// "GEcheance"), but for those that the program's string tables in
// `strings` hold as a text of their own ("Gamme1").
std::set<QString> DictionaryIdentifiers(const QString& folder, const QString& strings);

struct Fault {
  Check check;
  QString detail;  // the widget and what it shows
};

class Inspector {
 public:
  // `screen`: the available area of the screen, in global coordinates.
  Inspector(QRect screen, const std::set<QString>* identifiers) : m_screen(screen), m_identifiers(identifiers) {}

  // The faults of `window` (a top-level window, or a sub-window of the
  // main window's document area), every page of its tab widgets shown in
  // turn.
  std::vector<Fault> Inspect(QWidget* window);

  // On a touch screen: every button at least `size` in both directions.
  void SetTouchSize(QSize size) { m_touch = size; }
  // The text a widget that draws its own caption shows (its lines as
  // drawn, with any shortening), or nothing for the others: a shown text
  // that is not the whole caption is cut.
  using DrawnText = std::function<std::optional<QString>(const QWidget*)>;
  void SetDrawnText(DrawnText drawn) { m_drawn = std::move(drawn); }

 private:
  void InspectFrame(QWidget* window, std::vector<Fault>& faults) const;
  void InspectContents(QWidget* root, QWidget* window, std::vector<Fault>& faults, std::set<QString>& seen) const;
  // The part of `widget` that shows on screen, in global coordinates:
  // clipped by its ancestors up to `window` and by the screen. A widget
  // inside a scroll area counts as shown where the area shows, since it
  // is reached by scrolling.
  QRect VisiblePart(const QWidget* widget, const QWidget* window) const;
  // `font`: the one it is drawn in, whose missing glyphs show as boxes
  // (none: drawn by the window manager); `place`: what of the widget
  // shows it ("cell"), named in the fault.
  void InspectText(const QWidget* widget, const QString& text, bool literal, std::vector<Fault>& faults,
                   std::set<QString>& seen, const QFont* font = nullptr, const QString& place = {}) const;
  // The cells and row titles of the grid `view`, as it draws them.
  void InspectCells(QAbstractItemView* view, std::vector<Fault>& faults, std::set<QString>& seen) const;

  QRect m_screen;
  const std::set<QString>* m_identifiers;
  QSize m_touch;
  DrawnText m_drawn;
};

}  // namespace walk
