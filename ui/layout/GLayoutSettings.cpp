#include "ui/layout/GLayoutSettings.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "ui/layout/CListeIni.h"
#include "ui/layout/GGridWnd.h"
#include "ui/layout/GLayoutStyle.h"

namespace {

const char* const kStyleNames[GLayoutSettings::kindCount] = {"StyleHeader", "StyleSelector", "StyleLineOdd",
                                                              "StyleLineEven", "StyleCurrentLine"};
const char kPlacementName[] = "WindowPlacement";

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

uint32_t ColorRef(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

Chaine Numbered(const char* pattern, unsigned n) {
  Chaine name;
  name.Format(pattern, n);
  return name;
}

Chaine LinkName(int index, uint32_t field) {
  Chaine name;
  name.Format("Link-%d-%u", index, field);
  return name;
}

}  // namespace

bool GLayoutSettings::Load(const Chaine& keyName) {
  if (!keyName.IsEmpty()) {
    m_keyName = keyName;
    m_key.SetKey(keyName, EREG_ROOT_PROGRAM);
  }
  return GetHeightSelector() != 0;
}

bool GLayoutSettings::Load(const Chaine& keyName, EGrid* grid) {
  const bool stored = Load(keyName);
  if (!grid) return stored;
  if (auto* window = dynamic_cast<GGridWnd*>(grid->GetWindow())) window->SetLayout(this);
  if (const int height = GetAppliedHeightLines()) grid->SetHeightLines(height);
  if (const int width = GetAppliedHeightSelector()) grid->SetLengthTitle(EGrid::titleSelector, width);
  if (const int height = GetAppliedHeightHeader()) grid->SetLengthTitle(EGrid::titleHeader, height);
  for (int kind = 0; kind < kindCount; ++kind) ApplyStyle(grid, kind, GetAppliedStyle(kind));
  uint32_t back = 0, pattern = 0;
  int hatch = 0;
  if (ReadBrush(back, pattern, hatch)) ApplyBrush(grid, back, pattern, hatch);
  Chaine path;
  int flag = 0;
  if (ReadBitmap(path, flag)) ApplyBitmap(grid, path, flag);
  grid->Redraw();
  return stored;
}

void GLayoutSettings::ApplyStyle(EGrid* grid, int kind, const GridStyleDef& style) {
  static const struct {
    int zone, number;
    bool borders;
  } kTargets[kindCount] = {{EGrid::zoneHeader, EGrid::styleTitles, true},
                           {EGrid::zoneLines, EGrid::styleTitles, true},
                           {EGrid::zoneLines, EGrid::styleLineOdd, false},
                           {EGrid::zoneLines, EGrid::styleLineEven, false},
                           {EGrid::zoneLines, EGrid::styleCurrentLine, false}};
  if (!grid || kind < 0 || kind >= kindCount) return;
  EStyle* target = grid->GetStyle(kTargets[kind].zone, kTargets[kind].number);
  if (!target) return;
  if (kTargets[kind].borders) {
    target->SetBordersStyle(style.bordersStyle);
    target->SetBordersColors(style.bordersColor);
  }
  target->SetBackColor(style.backColor);
  target->SetTextColor(style.textColor);
  target->SetFont(GridFont(style.font));
}

void GLayoutSettings::ApplyBrush(EGrid* grid, uint32_t backColor, uint32_t patternColor, int hatchStyle) {
  static const Qt::BrushStyle kHatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern, Qt::BDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern};
  EStyle* style = grid ? grid->GetStyle(EGrid::zoneGrid, 0) : nullptr;
  if (!style) return;
  style->SetBackColor(backColor);
  if (hatchStyle == kHatchHorizontal)
    style->SetBrush(QBrush(GridColor(patternColor), Qt::HorPattern));
  else if (hatchStyle > 0 && hatchStyle < static_cast<int>(std::size(kHatches)))
    style->SetBrush(QBrush(GridColor(patternColor), kHatches[hatchStyle]));
  else
    style->SetBrush(QBrush(GridColor(backColor)));
}

void GLayoutSettings::ApplyBitmap(EGrid* grid, const Chaine& path, int flag) {
  EStyle* style = grid ? grid->GetStyle(EGrid::zoneGrid, 0) : nullptr;
  if (!style) return;
  style->SetPicture(path.IsEmpty() ? QPixmap() : QPixmap(ToQString(path)));
  if (flag)
    style->AddStyle(EStyle::styleBitmap);
  else
    style->RemoveStyle(EStyle::styleBitmap);
}

uint32_t GLayoutSettings::GetNumber(const char* name) const {
  return HasKey() ? ERegValue(m_key, name).Get(0u) : 0;
}

void GLayoutSettings::SetNumber(const char* name, uint32_t value) {
  if (HasKey()) ERegValue(m_key, name).Set(value);
}

bool GLayoutSettings::GetText(const Chaine& name, Chaine& text) const {
  return HasKey() && ERegValue(m_key, name).Read(text);
}

void GLayoutSettings::DeleteValue(const Chaine& name) {
  if (HasKey()) ERegValue(m_key, name).Delete();
}

Chaine GLayoutSettings::GetString(const Chaine& valueName) const {
  Chaine text;
  GetText(valueName, text);
  return text;
}

void GLayoutSettings::SetString(const Chaine& valueName, const Chaine& text) {
  if (HasKey()) ERegValue(m_key, valueName).Set(text);
}

uint32_t GLayoutSettings::GetCommandState(unsigned n) const {
  return GetNumber(Numbered("IDCommand%u", n).GetString());
}

uint32_t GLayoutSettings::GetColumnNumber(unsigned n) const {
  return GetNumber(Numbered("Column%u", n).GetString());
}

int GLayoutSettings::GetAppliedHeightLines() const {
  const int stored = GetHeightLines();
  return stored ? stored : CListeIni(m_keyName).GetHeightLines();
}

int GLayoutSettings::GetAppliedHeightSelector() const {
  const int stored = GetHeightSelector();
  return stored ? stored : CListeIni(m_keyName).GetHeightSelector();
}

int GLayoutSettings::GetAppliedHeightHeader() const {
  const int stored = GetHeightHeader();
  return stored ? stored : CListeIni(m_keyName).GetHeightHeader();
}

// --- columns -----------------------------------------------------------------

bool GLayoutSettings::ReadColumn(int n, uint32_t& field, uint32_t& flags, int& width, int& linkCount,
                                 bool resultWhenMissing) const {
  Chaine text;
  if (GetText(Numbered("Column%u", n), text)) {
    return ParseColumn(text, field, width, flags, linkCount);
  }
  if (!HasKey()) return resultWhenMissing;
  if (const int fileWidth = CListeIni(m_keyName).GetColumn(n)) {
    width = fileWidth;
    return true;
  }
  return resultWhenMissing;
}

void GLayoutSettings::WriteColumn(int n, uint32_t field, int width, uint32_t flags,
                                  const std::vector<uint32_t>* links) {
  if (!HasKey()) return;
  const Chaine name = Numbered("Column%u", n);
  if (field == 0 && width == 0 && flags == 0 && !links) {
    ERegValue(m_key, name).Delete();
    return;
  }
  const unsigned count = links ? static_cast<unsigned>(links->size()) : 0;
  ERegValue(m_key, name).Set(FormatColumn(field, width, flags, count));
  for (unsigned i = 0; i < count; ++i) {
    Chaine link;
    link.Format("%u ", (*links)[count - 1 - i]);
    ERegValue(m_key, LinkName(static_cast<int>(i), field)).Set(link);
  }
}

void GLayoutSettings::ReadLinks(uint32_t field, std::vector<uint32_t>& links, int count) const {
  for (int i = 0; i < count; ++i) {
    Chaine text;
    unsigned link = 0;
    if (!GetText(LinkName(i, field), text) || std::sscanf(text.GetString(), "%u", &link) != 1) {
      links.clear();
      return;
    }
    links.push_back(link);
  }
}

void GLayoutSettings::ClearColumns() {
  ERegBatch batch;
  const int count = GetColumnCount();
  for (int n = 1; n <= count; ++n) {
    uint32_t field = 0, flags = 0;
    int width = 0, links = 0;
    if (ReadColumn(n, field, flags, width, links, false)) DeleteValue(Numbered("Column%u", n));
  }
}

void GLayoutSettings::SaveGrid(const GGridShape& grid, int keyIconActive,
                               const std::map<uint32_t, uint32_t>* linkMap) {
  if (!HasKey()) return;
  // The settings file is written once, with every column.
  ERegBatch batch;
  int n = 0;
  for (const GLayoutColumn& column : grid.columns) {
    ++n;
    int links = 0;
    Chaine stored;
    if (GetText(Numbered("Column%u", n), stored)) {
      uint32_t f, fl;
      int w;
      if (!ParseColumn(stored, f, w, fl, links)) links = 0;
    } else {
      // The link the column follows: the caller's, else the grid's.
      uint32_t through = column.links.empty() ? 0 : column.links.front();
      if (linkMap)
        if (const auto found = linkMap->find(column.field); found != linkMap->end()) through = found->second;
      if (through) {
        links = 1;
        Chaine link;
        link.Format("%u ", through);
        ERegValue(m_key, LinkName(0, column.field)).Set(link);
      }
    }
    ERegValue(m_key, Numbered("Column%u", n)).Set(FormatColumn(column.field, column.width, column.flags,
                                                              static_cast<unsigned>(links)));
  }
  SetColumnCount(static_cast<int>(grid.columns.size()));
  SetNumber("HeightLines", static_cast<uint32_t>(grid.heightLines));
  SetNumber("HeightSelector", static_cast<uint32_t>(grid.lengthSelector));
  SetNumber("HeightHeader", static_cast<uint32_t>(grid.heightHeader));
  SetNumber("KeyIconActive", static_cast<uint32_t>(keyIconActive));
}

bool GLayoutSettings::AddColumnsToGrid(std::vector<GLayoutColumn>& columns, const DRubricTable* table,
                                       bool showKeyImages, const std::vector<int>* keyNumbers,
                                       std::vector<uint32_t>& sortFields) const {
  if (!HasKey()) return true;
  const bool withKeys = keyNumbers && !keyNumbers->empty() && table;
  if (withKeys) {
    for (const int number : *keyNumbers) {
      if (const DKey* key = table->GetKey(number); key && key->GetNbSegments() > 0 && key->GetSegment(0).variable)
        sortFields.push_back(key->GetSegment(0).variable->GetAccelerator());
    }
  }
  int currentField = 0;
  unsigned currentImage = 0, unused = 0;
  const bool hasCurrent = ReadCurrentKey(currentField, currentImage, unused);
  const int count = GetColumnCount();
  if (count > kMaxColumns) return false;
  std::vector<uint32_t> added;
  for (int n = 1; n <= count; ++n) {
    GLayoutColumn column;
    int linkCount = 0;
    // A column without an entry of its own is no column of the layout.
    Chaine entry;
    if (!GetText(Numbered("Column%u", n), entry)) continue;
    if (!ReadColumn(n, column.field, column.flags, column.width, linkCount, true)) continue;
    if (std::find(added.begin(), added.end(), column.field) != added.end()) continue;
    if (linkCount) ReadLinks(column.field, column.links, linkCount);
    if (withKeys && showKeyImages &&
        std::find(sortFields.begin(), sortFields.end(), column.field) != sortFields.end()) {
      if (hasCurrent && static_cast<uint32_t>(currentField) == column.field)
        column.titleImage = currentImage ? kImageCurrentKeyDown : kImageCurrentKey;
      else
        column.titleImage = kImageSortKey;
    }
    const DVariable* variable = table ? table->FindVariable(column.field) : nullptr;
    column.flags = variable && variable->GetType() == 4 ? 0x800 : 0;
    columns.push_back(column);
    added.push_back(column.field);
  }
  return true;
}

// --- styles, brush, picture, current key ---------------------------------

GridStyleDef GLayoutSettings::DefaultStyle(int kind) {
  GridStyleDef style;
  style.font.faceName = "MS Sans Serif";
  style.font.height = -11;
  style.font.weight = 400;
  const QPalette palette = QApplication::palette();
  switch (kind) {
    case kindHeader:
    case kindSelector:
      style.textColor = ColorRef(palette.color(QPalette::WindowText));
      style.backColor = ColorRef(palette.color(QPalette::Button));
      style.bordersStyle = 0x400000;
      style.bordersColor = Rgb(192, 192, 192);
      if (kind == kindHeader) {
        style.font.outPrecision = 3;
        style.font.clipPrecision = 2;
        style.font.quality = 1;
        style.font.pitchAndFamily = 18;
      }
      break;
    case kindLineOdd: style.backColor = Rgb(255, 255, 255); break;
    case kindLineEven: style.backColor = Rgb(187, 209, 247); break;
    default: style.backColor = Rgb(255, 255, 202); break;
  }
  return style;
}

bool GLayoutSettings::ReadStyle(int kind, GridStyleDef& style) const {
  Chaine text;
  return kind >= 0 && kind < kindCount && GetText(kStyleNames[kind], text) && ParseStyle(text, style);
}

void GLayoutSettings::WriteStyle(int kind, const GridStyleDef& style) {
  if (kind < 0 || kind >= kindCount || !HasKey()) return;
  ERegValue(m_key, kStyleNames[kind]).Set(FormatStyle(style));
}

GridStyleDef GLayoutSettings::GetAppliedStyle(int kind) const {
  GridStyleDef style;
  return ReadStyle(kind, style) ? style : DefaultStyle(kind);
}

bool GLayoutSettings::ReadBrush(uint32_t& backColor, uint32_t& patternColor, int& hatchStyle) const {
  Chaine text;
  int back, pattern;
  long hatch;
  if (!GetText("Brush", text) || std::sscanf(text.GetString(), "%d %d %ld", &back, &pattern, &hatch) != 3)
    return false;
  backColor = static_cast<uint32_t>(back);
  patternColor = static_cast<uint32_t>(pattern);
  hatchStyle = static_cast<int>(hatch);
  return true;
}

void GLayoutSettings::WriteBrush(uint32_t backColor, uint32_t patternColor, int hatchStyle) {
  if (!HasKey()) return;
  Chaine text;
  text.Format("%d %d %ld", static_cast<int>(backColor), static_cast<int>(patternColor),
              static_cast<long>(hatchStyle));
  ERegValue(m_key, "Brush").Set(text);
}

bool GLayoutSettings::ReadBitmap(Chaine& path, int& flag) const {
  Chaine text;
  if (!GetText("Bitmap", text)) return false;
  char file[1024] = {};
  const int read = std::sscanf(text.GetString(), "%d %1023s", &flag, file);
  if (read < 1) return false;
  path = read == 2 ? DecodeName(file) : Chaine();
  return true;
}

void GLayoutSettings::WriteBitmap(const Chaine& path, int flag) {
  if (!HasKey()) return;
  Chaine text;
  text.Format("%d %s", flag, EncodeName(path).GetString());
  ERegValue(m_key, "Bitmap").Set(text);
}

bool GLayoutSettings::ReadCurrentKey(int& field, unsigned& image, unsigned& unused) const {
  Chaine text;
  return GetText("CurrentKey", text) && std::sscanf(text.GetString(), "%d %u %u", &field, &image, &unused) == 3;
}

// --- window placement --------------------------------------------------------

namespace {

enum { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3, SW_SHOWMINNOACTIVE = 7,
       SW_MINIMIZE = 6 };

// Sub-windows of an MDI area shown as tabs fill the area: their placement
// is neither kept nor restored.
bool IsTabbedChild(const QWidget* window) {
  const auto* child = qobject_cast<const QMdiSubWindow*>(window);
  return child && child->mdiArea() && child->mdiArea()->viewMode() == QMdiArea::TabbedView;
}

}  // namespace

void GLayoutSettings::SaveWindowPlacement(QWidget* window, const Chaine& valueName) {
  if (!HasKey() || !window || IsTabbedChild(window)) return;
  const bool zoomed = window->isMaximized();
  const unsigned show = window->isMinimized() ? SW_SHOWMINIMIZED
                        : zoomed             ? SW_SHOWMAXIMIZED
                        : window->isVisible() ? SW_SHOWNORMAL
                                              : SW_HIDE;
  const QRect r = window->isMaximized() || window->isMinimized() ? window->normalGeometry() : window->geometry();
  Chaine text;
  text.Format("%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", zoomed ? 2u : 0u, show, -1, -1, -1, -1, r.left(), r.top(),
              r.right() + 1, r.bottom() + 1);
  ERegValue(m_key, valueName.IsEmpty() ? Chaine(kPlacementName) : valueName).Set(text);
}

void GLayoutSettings::RestoreWindowPlacement(QWidget* window, const Chaine& valueName) {
  if (!HasKey() || !window) return;
  if (IsTabbedChild(window)) {
    window->showMaximized();
    return;
  }
  Chaine text;
  if (!GetText(valueName.IsEmpty() ? Chaine(kPlacementName) : valueName, text) || text.IsEmpty()) return;
  unsigned flags, show;
  int minX, minY, maxX, maxY, left, top, right, bottom;
  if (std::sscanf(text.GetString(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", &flags, &show, &minX, &minY, &maxX, &maxY,
                  &left, &top, &right, &bottom) != 10)
    return;
  if (right <= left || bottom <= top) return;
  const unsigned stored = show;
  if (!window->isVisible()) show = SW_HIDE;
  else if (show == SW_SHOWMAXIMIZED) show = SW_SHOWNORMAL;
  window->setGeometry(left, top, right - left, bottom - top);
  if (show == SW_HIDE || qobject_cast<QDialog*>(window)) return;
  switch (stored) {
    case SW_SHOWMAXIMIZED: window->showMaximized(); break;
    case SW_SHOWMINIMIZED: window->showNormal(); break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: window->showMinimized(); break;
    default: break;
  }
}

void GLayoutSettings::KeepOnScreen(QWidget* window) {
  if (!window) return;
  const QScreen* screen = window->screen() ? window->screen() : QApplication::primaryScreen();
  if (!screen) return;
  const QRect zone = screen->availableGeometry();
  QRect r = window->geometry();
  r.setSize(r.size().boundedTo(zone.size()));
  if (r.right() > zone.right()) r.moveRight(zone.right());
  if (r.bottom() > zone.bottom()) r.moveBottom(zone.bottom());
  if (r.left() < zone.left()) r.moveLeft(zone.left());
  if (r.top() < zone.top()) r.moveTop(zone.top());
  if (r != window->geometry()) window->setGeometry(r);
}

GGridShape ShapeOfGrid(const EGrid& grid) {
  GGridShape shape;
  for (int place = 0; place < grid.GetNbCols(); ++place) {
    GLayoutColumn column;
    if (!grid.GetColumnInfo(place, column.field, column.width, column.flags)) continue;
    if (const uint32_t link = grid.GetColLink(column.field)) column.links.push_back(link);
    shape.columns.push_back(column);
  }
  shape.heightLines = grid.GetHeightLines();
  shape.lengthSelector = grid.GetLengthTitle(EGrid::titleSelector);
  shape.heightHeader = grid.GetLengthTitle(EGrid::titleHeader);
  return shape;
}
