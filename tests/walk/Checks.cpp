#include "tests/walk/Checks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QGlyphRun>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdlib>

#include "framework/qt/CTreePropSheetEx.h"
#include "tests/e2e/Driver.h"

namespace walk {

const char* CheckName(Check check) {
  switch (check) {
    case kLargerThanScreen: return "larger than the screen";
    case kOutsideScreen: return "frame outside the screen";
    case kSmallerThanMinimum: return "smaller than its widgets' minimum size";
    case kWidgetOutside: return "widget outside the visible area";
    case kOutOfReach: return "tab bar or button out of reach";
    case kGridWithoutTitles: return "grid without visible titles";
    case kStrayAmpersand: return "stray \"&\"";
    case kBrokenText: return "broken character (U+FFFD, box, bad encoding)";
    case kIdentifier: return "dictionary identifier shown";
    case kCutShort: return "text cut short";
    case kTooSmallToTouch: return "button too small to touch";
    case kCheckCount: break;
  }
  return "?";
}

std::set<QString> DictionaryIdentifiers(const QString& folder, const QString& strings) {
  // Field names, and tables' names.
  static const QRegularExpression var(u"^(?:var\\s+\\d+|table\\s+\\d+)\\s+(\\S+)"_qs);
  static const QRegularExpression machine(u"[a-z][A-Z]|[A-Z]{2}[a-z]|[A-Za-z][0-9]|_"_qs);
  std::set<QString> names;
  for (const QString& file : QDir(folder).entryList({u"*.tbl"_qs}, QDir::Files)) {
    QFile source(folder + u'/' + file);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
    while (!source.atEnd()) {
      const QString line = QString::fromUtf8(source.readLine());
      const QRegularExpressionMatch match = var.match(line);
      if (match.hasMatch() && machine.match(match.captured(1)).hasMatch()) names.insert(match.captured(1));
    }
  }
  for (const QString& file : QDir(strings).entryList({u"*.txt"_qs}, QDir::Files)) {
    QFile table(strings + u'/' + file);
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
    while (!table.atEnd()) {
      const QString line = QString::fromUtf8(table.readLine()).trimmed();
      names.erase(line.section(u'\t', 1));
    }
  }
  return names;
}

namespace {

// A text as the walk prints it: its control characters written as
// "\x00".
QString Printable(const QString& text) {
  QString printable;
  for (const QChar c : text)
    printable += c.unicode() < 0x20 ? QString(u"\\x%1"_qs).arg(c.unicode(), 2, 16, QChar(u'0')) : QString(c);
  return printable;
}

QString Name(const QWidget* widget) {
  QString name = QString::fromLatin1(widget->metaObject()->className());
  if (!widget->objectName().isEmpty()) name += u'#' + widget->objectName();
  return name;
}

// A caption as drawn where "&" marks a mnemonic: the marks gone, "&&"
// drawn as one.
QString Drawn(const QString& caption) {
  QString text = caption;
  text.replace(u"&&"_qs, u"\x01"_qs).remove(u'&').replace(u'\x01', u'&');
  return text;
}

// The text a label draws: rich text read as the reader sees it; a label
// with a buddy draws its mnemonic marks as underlines.
QString LabelText(const QLabel* label, bool* literal) {
  QString text = label->text();
  const bool rich = label->textFormat() == Qt::RichText ||
                    (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  if (rich) text = QTextDocumentFragment::fromHtml(text).toPlainText();
  *literal = rich || !label->buddy();
  return *literal ? text : Drawn(text);
}

bool IsControl(const QWidget* widget) {
  return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
         qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
         qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QTabBar*>(widget) ||
         qobject_cast<const QAbstractScrollArea*>(widget);
}

// A button a user presses, as opposed to the parts of Qt's own controls
// (a tab bar's scroll arrows, a dock's title buttons, a line edit's
// clear button), which the touch screen's layouts do not size.
bool IsTouchButton(const QAbstractButton* button) {
  if (button->objectName().startsWith(u"qt_"_qs)) return false;
  const QWidget* parent = button->parentWidget();
  return !parent || !(qobject_cast<const QTabBar*>(parent) || qobject_cast<const QAbstractItemView*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent) ||
                      qobject_cast<const QLineEdit*>(parent) || qobject_cast<const QComboBox*>(parent) ||
                      parent->inherits("QDockWidget") || parent->inherits("QMdiSubWindow") ||
                      parent->inherits("QCalendarWidget") || (parent->parentWidget() && parent->parentWidget()->inherits("QCalendarWidget")));
}

// The first character of `text` that `font` and the fonts the toolkit
// falls back on have no glyph for, which shows as a box; 0 when none.
char32_t MissingGlyph(const QString& text, const QFont& font) {
  static std::map<std::pair<QString, char32_t>, bool> known;
  const QString key = font.key();
  for (const char32_t c : text.toUcs4()) {
    // Spaces draw nothing; a control character is a fault of its own.
    if (c <= 0x20 || (c >= 0x7f && c < 0xa0) || QChar::isSpace(c)) continue;
    auto [place, added] = known.try_emplace({key, c}, false);
    if (added) {
      // The character laid out alone: glyph 0 is the font's box.
      QTextLayout layout(QString::fromUcs4(&c, 1), font);
      layout.beginLayout();
      layout.createLine();
      layout.endLayout();
      for (const QGlyphRun& run : layout.glyphRuns())
        for (const quint32 glyph : run.glyphIndexes()) place->second = place->second || glyph == 0;
    }
    if (place->second) return c;
  }
  return 0;
}

// Whether the header strip draws something darker or lighter than its
// background where its titles are.
bool DrawsText(QHeaderView* header) {
  const QImage image = header->grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (image.isNull() || image.width() < 4 || image.height() < 4) return false;
  std::map<QRgb, int> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++colours[image.pixel(x, y)];
  QRgb background = 0;
  int most = 0;
  for (const auto& [colour, count] : colours)
    if (count > most) most = count, background = colour;
  const int base = qGray(background);
  int ink = 0;
  for (int y = 2; y < image.height() - 2; ++y)
    for (int x = 2; x < image.width() - 2; ++x)
      if (std::abs(qGray(image.pixel(x, y)) - base) > 90) ++ink;
  if (ink < 12 && std::getenv("TRALON_WALK_SHOTS")) {
    static int shot = 0;
    header->grab().save(QString(u"%1/header-%2.png"_qs).arg(QString::fromLocal8Bit(std::getenv("TRALON_WALK_SHOTS"))).arg(++shot));
  }
  return ink >= 12;
}

// Qt's own preparation of a heading's drawing, which a header keeps to
// itself and its subclasses.
struct HeadingOption : QHeaderView {
  static void Of(const QHeaderView* header, QStyleOptionHeader* option, int logical) {
    (header->*(&HeadingOption::initStyleOptionForIndex))(option, logical);
  }
};

// A heading whose text, in the font the header draws it with, is wider
// than what the style leaves for it in its section (beside its picture and
// its sort arrow): what it needs and what it has. A section out of sight
// counts too: it is reached by scrolling.
std::optional<QString> CutHeading(const QHeaderView* header, int logical) {
  const QString text = header->model()->headerData(logical, header->orientation(), Qt::DisplayRole).toString();
  if (text.trimmed().isEmpty() || header->orientation() != Qt::Horizontal) return std::nullopt;
  const int size = header->sectionSize(logical);
  QStyleOptionHeaderV2 option;
  option.initFrom(header);
  HeadingOption::Of(header, &option, logical);
  option.rect = QRect(0, 0, size, header->height());
  QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
  if (!option.icon.isNull())
    label.setWidth(label.width() - header->style()->pixelMetric(QStyle::PM_SmallIconSize, &option, header) - 2);
  const QVariant own = header->model()->headerData(logical, header->orientation(), Qt::FontRole);
  const QFontMetrics metrics(own.isValid() && own.canConvert<QFont>() ? qvariant_cast<QFont>(own) : header->font());
  int need = 0;
  for (const QString& line : text.split(u'\n')) need = std::max(need, metrics.horizontalAdvance(line));
  if (need <= label.width()) return std::nullopt;
  return QString(u"heading \"%1\" needs %2 px, has %3 in a section of %4"_qs)
      .arg(QString(text).replace(u'\n', u' '))
      .arg(need)
      .arg(label.width())
      .arg(size);
}

}  // namespace

QRect Inspector::VisiblePart(const QWidget* widget, const QWidget* window) const {
  QRect part(widget->mapToGlobal(QPoint(0, 0)), widget->size());
  for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
    // Inside a scroll area: what the area shows is reached by scrolling.
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        area && parent == area->viewport() && !qobject_cast<const QAbstractItemView*>(area) &&
        !qobject_cast<const QMdiArea*>(area) &&
        (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ||
         area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff))
      return VisiblePart(area, window).isEmpty() ? QRect() : part;
    part = part.intersected(QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size()));
    if (parent == window) break;
  }
  return part.intersected(m_screen);
}

void Inspector::InspectFrame(QWidget* window, std::vector<Fault>& faults) const {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) {
    // A document window: within the document area, as big as its
    // contents need.
    QWidget* area = sub->mdiArea() ? sub->mdiArea()->viewport() : sub->parentWidget();
    const QRect shown(area->mapToGlobal(QPoint(0, 0)), area->size());
    const QRect placed(sub->mapToGlobal(QPoint(0, 0)), sub->size());
    if (placed.width() > shown.width() + 1 || placed.height() > shown.height() + 1)
      faults.push_back({kLargerThanScreen, QString(u"%1x%2 in a document area of %3x%4"_qs)
                                               .arg(placed.width()).arg(placed.height())
                                               .arg(shown.width()).arg(shown.height())});
    else if (!shown.adjusted(-1, -1, 1, 1).contains(placed))
      faults.push_back({kOutsideScreen, QString(u"at %1,%2 (%3x%4) outside the document area"_qs)
                                            .arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())});
    if (QWidget* view = sub->widget()) {
      const QSize need = view->minimumSizeHint().expandedTo(view->minimumSize());
      if (need.isValid() && (view->width() < need.width() - 1 || view->height() < need.height() - 1))
        faults.push_back({kSmallerThanMinimum, QString(u"%1x%2 for a minimum of %3x%4"_qs)
                                                   .arg(view->width()).arg(view->height())
                                                   .arg(need.width()).arg(need.height())});
    }
    return;
  }
  const QRect frame = window->frameGeometry();
  if (frame.width() > m_screen.width() || frame.height() > m_screen.height())
    faults.push_back({kLargerThanScreen, QString(u"%1x%2 on a screen of %3x%4"_qs)
                                             .arg(frame.width()).arg(frame.height())
                                             .arg(m_screen.width()).arg(m_screen.height())});
  else if (!m_screen.contains(frame))
    faults.push_back({kOutsideScreen, QString(u"at %1,%2 (%3x%4)"_qs)
                                          .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())});
  const QSize need = window->minimumSizeHint().expandedTo(window->minimumSize());
  if (need.isValid() && (window->width() < need.width() - 1 || window->height() < need.height() - 1))
    faults.push_back({kSmallerThanMinimum, QString(u"%1x%2 for a minimum of %3x%4"_qs)
                                               .arg(window->width()).arg(window->height())
                                               .arg(need.width()).arg(need.height())});
}

void Inspector::InspectText(const QWidget* widget, const QString& text, bool literal, std::vector<Fault>& faults,
                            std::set<QString>& seen, const QFont* font, const QString& place) const {
  if (text.isEmpty()) return;
  const auto add = [&](Check check, const QString& why) {
    const QString detail = Name(widget) + (place.isEmpty() ? QString() : u' ' + place) + u" \""_qs +
                           Printable(text.left(60)) + u"\""_qs + why;
    if (seen.insert(QString::number(check) + detail).second) faults.push_back({check, detail});
  };
  static const QRegularExpression mark(u"&[\\p{L}\\p{N}]"_qs);
  if (literal && mark.match(text).hasMatch()) add(kStrayAmpersand, {});
  for (const QChar c : text) {
    const ushort u = c.unicode();
    if (u == 0xFFFD || (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || (u >= 0x7F && u < 0xA0) ||
        (u >= 0xE000 && u < 0xF900) || u == 0x25A1) {
      add(kBrokenText, QString(u" (U+%1)"_qs).arg(u, 4, 16, QChar(u'0')));
      break;
    }
  }
  static const QRegularExpression latin(u"[ÃÂ][\\x{80}-\\x{BF}]|Ã[©¨ª«®¯´¹»¼]"_qs);
  if (latin.match(text).hasMatch()) add(kBrokenText, u" (UTF-8 read as Latin-1)"_qs);
  // A character no font of the screen draws shows as a box.
  if (const char32_t missing = font ? MissingGlyph(text, *font) : 0)
    add(kBrokenText, QString(u" (U+%1 has no glyph)"_qs).arg(static_cast<uint>(missing), 4, 16, QChar(u'0')));
  static const QRegularExpression elided(u"…|\\w\\.\\.\\.\\w"_qs);
  if (elided.match(text).hasMatch()) add(kCutShort, u" (elided)"_qs);
  if (m_identifiers) {
    static const QRegularExpression tail(u"(\\s*:\\s*|\\s+\\d+)$"_qs);
    QString bare = Drawn(text).trimmed();
    bare.remove(tail);
    if (m_identifiers->count(bare)) add(kIdentifier, {});
  }
}

void Inspector::InspectContents(QWidget* root, QWidget* window, std::vector<Fault>& faults, std::set<QString>& seen) const {
  const auto add = [&](Check check, const QWidget* widget, const QString& why) {
    const QString detail = Name(widget) + u": "_qs + why;
    if (seen.insert(QString::number(check) + detail).second) faults.push_back({check, detail});
  };
  const QList<QWidget*> widgets = root->findChildren<QWidget*>();
  for (QWidget* widget : widgets) {
    // Qt's own parts of a control (a spin box's edit) are the control's.
    if (!widget->isVisible() || widget->window() != window->window() || widget->objectName() == u"qt_spinbox_lineedit"_qs)
      continue;
    const QRect whole(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    // Where it shows.
    if (IsControl(widget) && !qobject_cast<QAbstractScrollArea*>(widget->parentWidget()) &&
        !qobject_cast<QAbstractScrollArea*>(widget->parentWidget() ? widget->parentWidget()->parentWidget() : nullptr) &&
        !widget->inherits("QScrollBar") && !widget->inherits("QToolButton")) {
      const QRect part = VisiblePart(widget, window);
      if (part.width() < whole.width() - 2 || part.height() < whole.height() - 2)
        add(kWidgetOutside, widget,
            QString(u"%1x%2 at %3,%4, %5x%6 of it shown"_qs)
                .arg(whole.width()).arg(whole.height()).arg(whole.x()).arg(whole.y())
                .arg(part.width()).arg(part.height()));
      if ((qobject_cast<QTabBar*>(widget) || qobject_cast<QAbstractButton*>(widget)) &&
          !part.contains(whole.center()))
        add(kOutOfReach, widget, QString(u"middle at %1,%2 not shown"_qs).arg(whole.center().x()).arg(whole.center().y()));
      // Squashed below what it needs to show its text.
      const QSize need = widget->minimumSizeHint();
      if ((qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
           qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QPushButton*>(widget)) &&
          need.isValid() && widget->height() < need.height() - 2)
        add(kSmallerThanMinimum, widget, QString(u"%1 px high for %2"_qs).arg(widget->height()).arg(need.height()));
      if (auto* grid = qobject_cast<QAbstractItemView*>(widget); grid && !widget->inherits("QListView") &&
                                                                 grid->height() < 2 * widget->fontMetrics().height() + 6)
        add(kSmallerThanMinimum, widget, QString(u"a grid %1 px high"_qs).arg(widget->height()));
    }
    // Grids and their titles.
    QHeaderView* header = nullptr;
    if (auto* table = qobject_cast<QTableView*>(widget)) header = table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(widget)) header = tree->header();
    if (header && widget->inherits("QCalendarWidget") == false && !widget->parentWidget()->inherits("QCalendarWidget")) {
      const bool titled = header->isVisible() && header->height() >= widget->fontMetrics().height() &&
                          header->count() > 0 && DrawsText(header);
      // A tree of one column with no title is a plain tree.
      // A grid with no column yet (a table waiting for its figures) has
      // no title to show.
      int sections = 0;
      for (int i = 0; i < header->count(); ++i) sections += header->isSectionHidden(i) ? 0 : 1;
      const bool plain = (qobject_cast<QTreeView*>(widget) && header->count() <= 1) || sections == 0;
      if (!titled && !plain) {
        QStringList titles;
        for (int i = 0; i < header->count() && titles.size() < 3; ++i)
          if (!header->isSectionHidden(i) && header->model())
            titles << header->model()->headerData(i, Qt::Horizontal).toString();
        add(kGridWithoutTitles, widget,
            (header->isVisible() ? u"titles draw no text ("_qs : u"header hidden ("_qs) + titles.join(u", "_qs) + u')');
      }
      // Among titled columns, one without a title leaves its figures
      // unexplained; a narrow mark or picture column needs none.
      if (titled && header->model() && header->orientation() == Qt::Horizontal) {
        QStringList untitled;
        bool some = false;
        for (int i = 0; i < header->count(); ++i) {
          if (header->isSectionHidden(i) || header->sectionSize(i) == 0) continue;
          const QString text = header->model()->headerData(i, Qt::Horizontal).toString().trimmed();
          const QVariant picture = header->model()->headerData(i, Qt::Horizontal, Qt::DecorationRole);
          if (!text.isEmpty()) some = true;
          else if (!picture.isValid() && header->sectionSize(i) > 2 * widget->fontMetrics().height())
            untitled << QString::number(i);
        }
        if (some && !untitled.isEmpty())
          add(kGridWithoutTitles, widget, u"column "_qs + untitled.join(u", "_qs) + u" has no title"_qs);
      }
      InspectCells(qobject_cast<QAbstractItemView*>(widget), faults, seen);
      if (header->model())
        for (int i = 0; i < header->count(); ++i)
          if (!header->isSectionHidden(i)) {
            InspectText(widget, header->model()->headerData(i, Qt::Horizontal).toString(), true, faults, seen,
                        &header->font());
            if (header->isVisible())
              if (const std::optional<QString> cut = CutHeading(header, i)) add(kCutShort, widget, *cut);
          }
    }
    // Texts.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      bool literal = true;
      const QString text = LabelText(label, &literal);
      InspectText(label, text, literal, faults, seen, &label->font());
      if (!label->wordWrap() && !text.contains(u'\n') && label->pixmap().isNull() && !text.isEmpty()) {
        const int width = label->fontMetrics().horizontalAdvance(text) - 1;
        if (width > label->contentsRect().width() - 2 * label->margin() - label->indent() * (label->indent() > 0))
          add(kCutShort, label, QString(u"\"%1\" needs %2 px, has %3"_qs).arg(text).arg(width).arg(label->contentsRect().width()));
      }
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      if (m_touch.isValid() && IsTouchButton(button) &&
          (button->width() < m_touch.width() || button->height() < m_touch.height()))
        add(kTooSmallToTouch, button, QString(u"\"%1\" %2x%3 for a touch of %4x%5"_qs)
                                          .arg(Drawn(button->text()).simplified()).arg(button->width()).arg(button->height())
                                          .arg(m_touch.width()).arg(m_touch.height()));
      if (const std::optional<QString> shown = m_drawn ? m_drawn(button) : std::nullopt;
          shown && !button->text().isEmpty() && shown->simplified() != Drawn(button->text()).simplified())
        add(kCutShort, button, QString(u"\"%1\" drawn as \"%2\" in %3x%4"_qs)
                                   .arg(Drawn(button->text()).simplified(), shown->simplified())
                                   .arg(button->width()).arg(button->height()));
      InspectText(button, Drawn(button->text()), false, faults, seen, &button->font());
      InspectText(button, button->text(), false, faults, seen);
      if (!button->text().isEmpty() && (qobject_cast<QPushButton*>(button) || qobject_cast<QCheckBox*>(button) ||
                                        qobject_cast<QRadioButton*>(button))) {
        // A text of several lines needs its widest line.
        int need = 0;
        for (const QString& line : Drawn(button->text()).split(u'\n'))
          need = std::max(need, button->fontMetrics().horizontalAdvance(line));
        if (qobject_cast<QPushButton*>(button))
          need += 6 + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        else
          need += button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) + 4;
        if (need > button->width())
          add(kCutShort, button, QString(u"\"%1\" needs %2 px, has %3"_qs).arg(Drawn(button->text())).arg(need).arg(button->width()));
      }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      for (int i = 0; i < combo->count(); ++i) InspectText(combo, combo->itemText(i), true, faults, seen, &combo->font());
      if (!combo->isEditable() && !combo->currentText().isEmpty()) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        const int iconWidth = combo->itemIcon(combo->currentIndex()).isNull() ? 0 : combo->iconSize().width() + 4;
        if (combo->fontMetrics().horizontalAdvance(combo->currentText()) + iconWidth > field.width() + 2)
          add(kCutShort, combo, QString(u"\"%1\" wider than its field (%2 px)"_qs).arg(combo->currentText()).arg(field.width()));
      }
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      InspectText(group, Drawn(group->title()), false, faults, seen, &group->font());
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
      for (int i = 0; i < tabs->count(); ++i) {
        InspectText(tabs, Drawn(tabs->tabText(i)), false, faults, seen, &tabs->font());
        if (tabs->isTabVisible(i) && tabs->elideMode() != Qt::ElideNone &&
            tabs->tabRect(i).width() < tabs->fontMetrics().horizontalAdvance(Drawn(tabs->tabText(i))) + 8)
          add(kCutShort, tabs, QString(u"tab \"%1\" elided"_qs).arg(Drawn(tabs->tabText(i))));
      }
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
      // What the user typed is his: only broken characters count.
      std::vector<Fault> own;
      InspectText(line, line->text(), false, own, seen, &line->font());
      for (const Fault& fault : own)
        if (fault.check == kBrokenText) faults.push_back(fault);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
      for (int i = 0; i < list->count() && i < 200; ++i) InspectText(list, list->item(i)->text(), true, faults, seen, &list->font());
    } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
      for (QTreeWidgetItemIterator it(tree); *it; ++it) InspectText(tree, (*it)->text(0), true, faults, seen, &tree->font());
    }
  }
  if (root == window) InspectText(window, window->windowTitle(), true, faults, seen);
}

void Inspector::InspectCells(QAbstractItemView* view, std::vector<Fault>& faults, std::set<QString>& seen) const {
  const QAbstractItemModel* model = view ? view->model() : nullptr;
  if (!model) return;
  const auto add = [&](Check check, const QString& why) {
    const QString detail = Name(view) + u": "_qs + why;
    if (seen.insert(QString::number(check) + detail).second) faults.push_back({check, detail});
  };
  // The row titles a table shows.
  auto* table = qobject_cast<QTableView*>(view);
  if (table && table->verticalHeader()->isVisible())
    for (const e2e::Drawn& title : e2e::RowTitles(view)) {
      InspectText(view, title.text, false, faults, seen, &table->verticalHeader()->font(), u"row title"_qs);
      if (title.Cut())
        add(kCutShort, QString(u"row title \"%1\" drawn as \"%2\" (needs %3 px, has %4)"_qs)
                           .arg(Printable(title.text), Printable(title.painted)).arg(title.need).arg(title.room));
    }
  // The cells, the first rows of each column shown; a column's cut cells
  // said once, with the first of them.
  const QHeaderView* header = table ? table->horizontalHeader() : nullptr;
  if (auto* tree = qobject_cast<QTreeView*>(view)) header = tree->header();
  constexpr int kRows = 100;
  const QModelIndex root = view->rootIndex();
  for (int column = 0; column < model->columnCount(root); ++column) {
    if (header && (header->isSectionHidden(column) || header->sectionSize(column) <= 0)) continue;
    int cut = 0;
    QString first;
    for (int row = 0; row < model->rowCount(root) && row < kRows; ++row) {
      if ((table && table->isRowHidden(row)) || (!table && qobject_cast<QTreeView*>(view) &&
                                                 static_cast<QTreeView*>(view)->isRowHidden(row, root)))
        continue;
      const QModelIndex index = model->index(row, column, root);
      const e2e::Drawn cell = e2e::CellText(view, index);
      const QVariant own = index.data(Qt::FontRole);
      const QFont font = own.isValid() && own.canConvert<QFont>() ? qvariant_cast<QFont>(own) : view->font();
      InspectText(view, cell.text, false, faults, seen, &font, u"cell"_qs);
      if (cell.Cut() && ++cut == 1)
        first = QString(u"\"%1\" drawn as \"%2\" in row %3 (needs %4 px, has %5)"_qs)
                    .arg(Printable(cell.text.left(60)), Printable(cell.painted.left(60))).arg(row + 1).arg(cell.need).arg(cell.room);
    }
    if (cut > 0) {
      const QString title = model->headerData(column, Qt::Horizontal).toString().simplified();
      add(kCutShort, QString(u"column %1 \"%2\": %3 cell(s) cut, %4"_qs).arg(column).arg(title).arg(cut).arg(first));
    }
  }
}

std::vector<Fault> Inspector::Inspect(QWidget* window) {
  std::vector<Fault> faults;
  std::set<QString> seen;
  InspectFrame(window, faults);
  InspectContents(window, window, faults, seen);
  // Every page of the window's tab widgets, in turn, then back to the
  // one that showed.
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    if (!tabs->isVisible()) continue;
    const int shown = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      if (i == shown || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i)) continue;
      tabs->setCurrentIndex(i);
      for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
      InspectContents(tabs->widget(i), window, faults, seen);
    }
    tabs->setCurrentIndex(shown);
  }
  // Every page of a sheet whose pages are chosen in a tree, in turn.
  if (auto* sheet = dynamic_cast<CTreePropSheetEx*>(window)) {
    QWidget* shown = sheet->GetActivePage();
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
      QWidget* page = sheet->GetPage(i);
      if (page == shown || !sheet->SetActivePage(page)) continue;
      for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
      InspectContents(page, window, faults, seen);
    }
    if (shown) sheet->SetActivePage(shown);
  }
  return faults;
}

}  // namespace walk
