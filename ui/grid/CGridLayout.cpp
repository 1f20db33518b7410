#include "ui/grid/CGridLayout.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/Path.h"
#include "framework/orvasse/EWinApp.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/EIniFile.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/layout/CListeIni.h"

namespace {

const char* const kStyleNames[CGridLayout::typeCount] = {"StyleHeader",      "StyleSelector",    "StyleLineOdd",
                                                         "StyleLineEven",    "StyleCurrentLine", "StyleIndexLineOdd",
                                                         "StyleIndexLineEven"};
// The grid's style for each layout type.
const int kGridStyles[CGridLayout::typeCount] = {CGridCtrl::styleHeader,       CGridCtrl::styleSelector,
                                                 CGridCtrl::styleLineOdd,      CGridCtrl::styleLineEven,
                                                 CGridCtrl::styleCurrentLine,  CGridCtrl::styleIndexLineOdd,
                                                 CGridCtrl::styleIndexLineEven};
constexpr int kTouchRowsHeight = 30;

Chaine Numbered(const char* pattern, int n) {
  Chaine text;
  text.Format(pattern, n);
  return text;
}

Chaine LinkName(int k, int n) {
  Chaine text;
  text.Format("Link-%d-%u", k, static_cast<unsigned>(n));
  return text;
}

Chaine& HighlightFolder() {
  static Chaine folder;
  return folder;
}

}  // namespace

// --- "HighLights.ini" ----------------------------------------------------------

void CGridHighlightStore::SetSection(const Chaine& section) {
  m_section = section;
  m_enabled = !section.IsEmpty();
}

void CGridHighlightStore::SetFolder(const Chaine& folder) { HighlightFolder() = folder; }

Chaine CGridHighlightStore::GetPath() {
  const Chaine folder = HighlightFolder().IsEmpty() ? EWinApp().GetPathFile() : HighlightFolder();
  return folder.IsEmpty() ? Chaine() : CombinePath(folder, "HighLights.ini");
}

bool CGridHighlightStore::Write(const char* key, const Chaine& value) {
  const Chaine path = GetPath();
  if (!m_enabled || path.IsEmpty()) return false;
  return EIniFile(path).WritePrivateProfileStringA(m_section.GetString(), key, value.GetString());
}

bool CGridHighlightStore::ReadText(const char* key, Chaine& value) const {
  const Chaine path = GetPath();
  if (!m_enabled || path.IsEmpty()) return false;
  value = EIniFile(path).GetString(m_section.GetString(), key, "");
  return !value.IsEmpty();
}

int CGridHighlightStore::GetCount() const {
  Chaine text;
  if (!ReadText("HighLightCount", text)) return 0;
  const int count = std::atoi(text.GetString());
  return count > 0 ? count : 0;
}

void CGridHighlightStore::Clear() {
  const Chaine path = GetPath();
  if (!m_enabled || path.IsEmpty()) return;
  EIniFile file(path);
  for (const Chaine& key : file.GetKeys(m_section.GetString()))
    file.WritePrivateProfileStringA(m_section.GetString(), key.GetString(), nullptr);
}

// --- layout --------------------------------------------------------------------

bool CGridLayout::Load(const Chaine& keyName, CGridCtrl* grid, const Chaine& highlightSection) {
  if (!keyName.IsEmpty()) {
    m_built.reset();
    m_settings.Load(keyName);
    m_highlights.SetSection(highlightSection.IsEmpty() ? keyName : highlightSection);
  }
  if (grid && !GetKeyName().IsEmpty()) {
    const CListeIni defaults(GetKeyName());
    grid->SetLayout(this);
    if (const int height = GetRowsHeight() ? GetRowsHeight() : defaults.GetInt("RowsHeight")) grid->SetRowHeight(height);
    if (const int header = GetSizeHeader() ? GetSizeHeader() : defaults.GetInt("HeightHeader"))
      grid->SetHeaderHeight(header);
    if (const int selector = GetSizeSelector() ? GetSizeSelector() : defaults.GetInt("HeightSelector"))
      grid->SetSelectorWidth(selector);
    for (int type = 0; type < typeCount; ++type) {
      GridStyle style;
      if (!ReadStyle(type, style)) style = DefaultStyle(type);
      ApplyStyle(grid, type, style);
    }
    grid->ClearHighlights();
    const int count = GetHighlightCount();
    for (int n = 0; n < count; ++n) {
      sHighlightStyle highlight;
      if (ReadHighlight(n, highlight)) grid->AddHighlight(highlight);
    }
  }
  return GetRowsHeight() != 0;
}

int CGridLayout::GetRowsHeight() const {
  if (m_touch) {
    const int stored = static_cast<int>(m_settings.GetNumber("RowsHeightTactile"));
    return stored ? stored : kTouchRowsHeight;
  }
  return static_cast<int>(m_settings.GetNumber("RowsHeight"));
}

bool CGridLayout::ReadColumn(int n, uint32_t& field, uint32_t& third, int& width, int& linkCount) const {
  return m_settings.ReadColumn(n, field, third, width, linkCount, false);
}

void CGridLayout::WriteColumnEntry(int n, uint32_t field, int width, uint32_t third,
                                   const std::vector<uint32_t>* links) {
  if (GetKeyName().IsEmpty()) return;
  const Chaine name = Numbered("Column%u", n);
  if (field == 0 && width == 0 && third == 0 && (!links || links->empty())) {
    m_settings.DeleteValue(name);
    return;
  }
  const unsigned count = links ? static_cast<unsigned>(links->size()) : 0;
  m_settings.SetString(name, GLayoutSettings::FormatColumn(field, width, third, count));
  for (unsigned k = 0; k < count; ++k) {
    Chaine link;
    link.Format("%u ", (*links)[count - 1 - k]);
    m_settings.SetString(LinkName(static_cast<int>(k), n), link);
  }
}

void CGridLayout::ReadLinks(int n, std::vector<uint32_t>& links, int count) const {
  for (int k = 0; k < count; ++k) {
    Chaine text;
    unsigned link = 0;
    if (!m_settings.GetText(LinkName(k, n), text) || std::sscanf(text.GetString(), "%u", &link) != 1) {
      links.clear();
      return;
    }
    links.push_back(link);
  }
}

void CGridLayout::MoveColumn(int from, int to) {
  m_built.reset();
  const int count = GetColumnCount();
  if (from == to || from < 0 || to < 0 || from >= count || to >= count || GetKeyName().IsEmpty()) return;
  struct Entry {
    uint32_t field = 0, third = 0;
    int width = 0;
    std::vector<uint32_t> links;  // innermost first, as WriteColumn takes them
  };
  const int low = std::min(from, to), high = std::max(from, to);
  std::vector<Entry> entries;
  std::vector<size_t> formerLinks;
  for (int n = low + 1; n <= high + 1; ++n) {
    Entry entry;
    int linkCount = 0;
    if (!ReadColumn(n, entry.field, entry.third, entry.width, linkCount)) return;
    if (linkCount > 0) ReadLinks(n, entry.links, linkCount);
    std::reverse(entry.links.begin(), entry.links.end());
    formerLinks.push_back(static_cast<size_t>(std::max(linkCount, 0)));
    entries.push_back(std::move(entry));
  }
  if (from < to)
    std::rotate(entries.begin(), entries.begin() + 1, entries.end());
  else
    std::rotate(entries.rbegin(), entries.rbegin() + 1, entries.rend());
  for (int n = low + 1; n <= high + 1; ++n) {
    const size_t i = static_cast<size_t>(n - low - 1);
    const Entry& entry = entries[i];
    // The former entry's longer chain goes.
    for (size_t k = entry.links.size(); k < formerLinks[i]; ++k) m_settings.DeleteValue(LinkName(static_cast<int>(k), n));
    WriteColumn(n, entry.field, entry.width, entry.third, &entry.links);
  }
}

void CGridLayout::SwapColumns(int a, int b) {
  m_built.reset();
  if (a == b || a < 0 || b < 0 || GetKeyName().IsEmpty()) return;
  struct Entry {
    uint32_t field = 0, third = 0;
    int width = 0;
    int linkCount = 0;
    std::vector<uint32_t> links;  // innermost first, as WriteColumn takes them
  };
  Entry entries[2];
  const int numbers[2] = {a + 1, b + 1};
  for (int i = 0; i < 2; ++i) {
    Entry& entry = entries[i];
    if (!ReadColumn(numbers[i], entry.field, entry.third, entry.width, entry.linkCount)) return;
    if (entry.linkCount > 0) ReadLinks(numbers[i], entry.links, entry.linkCount);
    std::reverse(entry.links.begin(), entry.links.end());
  }
  for (int i = 0; i < 2; ++i) {
    const Entry& entry = entries[1 - i];
    const int n = numbers[i];
    // The former entry's longer chain goes.
    for (int k = static_cast<int>(entry.links.size()); k < entries[i].linkCount; ++k) m_settings.DeleteValue(LinkName(k, n));
    WriteColumn(n, entry.field, entry.width, entry.third, &entry.links);
  }
}

int CGridLayout::CreateColumns(CGridCtrl* grid) {
  m_built.reset();
  if (!grid || GetKeyName().IsEmpty()) return 0;
  int refused = 0;
  auto built = std::make_unique<Built>();
  const int count = GetColumnCount();
  for (int n = 1; n <= count && n <= GLayoutSettings::kMaxColumns; ++n) {
    uint32_t field = 0, third = 0;
    int width = 0, linkCount = 0;
    // The stored text read once: parsed here, and kept to tell at closing
    // whether the column changed.
    Chaine stored;
    if (built && m_settings.GetText(Numbered("Column%u", n), stored)) {
      if (!GLayoutSettings::ParseColumn(stored, field, width, third, linkCount)) {
        built.reset();
        continue;
      }
      built->columns.push_back(stored);
      const bool asSaved =
          third == 0 && GLayoutSettings::FormatColumn(field, width, 0, static_cast<unsigned>(linkCount)) == stored;
      built->saved.push_back(asSaved ? Built::Column{field, width} : Built::Column{});
    } else {
      built.reset();
      if (!ReadColumn(n, field, third, width, linkCount)) continue;
    }
    std::vector<uint32_t> links;
    if (linkCount > 0) ReadLinks(n, links, linkCount);
    if (!grid->GetDataSource()->AddColumn(field, links.empty() ? nullptr : &links, width, 0)) {
      WriteColumnEntry(n, 0, 0, 0, nullptr);
      ++refused;
    }
  }
  if (refused) {
    SetColumnCount(GetColumnCount() - refused);
    return refused;
  }
  if (built && count > 0 && count <= GLayoutSettings::kMaxColumns) {
    built->touch = m_touch;
    built->hasRowsHeight = m_settings.GetText(m_touch ? "RowsHeightTactile" : "RowsHeight", built->rowsHeight);
    built->hasSizeSelector = m_settings.GetText("SizeSelector", built->sizeSelector);
    built->hasSizeHeader = m_settings.GetText("SizeHeader", built->sizeHeader);
    m_built = std::move(built);
  }
  return 0;
}

bool CGridLayout::Unchanged(CGridCtrl* grid) const {
  if (!m_built || m_built->touch != m_touch) return false;
  CGridData* data = grid->GetDataSource();
  const auto& order = grid->GetColumnOrder();
  size_t n = 0;
  for (size_t p = 0; p < order.size(); ++p) {
    const CGridCol* column = data->GetColumn(static_cast<int>(order[p]));
    if (!column) continue;
    if (n >= m_built->saved.size()) return false;
    // The stored text is the one this column would be saved as.
    const Built::Column& stored = m_built->saved[n++];
    if (stored.width < 0 || stored.field != column->fieldId ||
        stored.width != grid->columnWidth(static_cast<int>(order[p])))
      return false;
  }
  // A number is stored as its decimal text.
  const auto same = [](bool has, const Chaine& stored, int value) {
    Chaine text;
    text.Format("%u", static_cast<unsigned>(value));
    return has && stored == text;
  };
  return n == m_built->columns.size() && static_cast<int>(n) == GetColumnCount() &&
         same(m_built->hasRowsHeight, m_built->rowsHeight, grid->GetRowHeight()) &&
         same(m_built->hasSizeSelector, m_built->sizeSelector, grid->GetSelectorWidth()) &&
         same(m_built->hasSizeHeader, m_built->sizeHeader, grid->GetHeaderHeight());
}

void CGridLayout::SaveColumns(CGridCtrl* grid) {
  if (!grid || GetKeyName().IsEmpty()) return;
  // Columns as they were built, each as stored: the file holds them.
  if (Unchanged(grid)) return;
  // The settings file is written once, with every column.
  ERegBatch batch;
  CGridData* data = grid->GetDataSource();
  const auto& order = grid->GetColumnOrder();
  // What is written, for the next save to compare as CreateColumns's.
  auto written = std::make_unique<Built>();
  int n = 0;
  for (size_t p = 0; p < order.size(); ++p) {
    const CGridCol* column = data->GetColumn(static_cast<int>(order[p]));
    if (!column) continue;
    ++n;
    uint32_t f = 0, third = 0;
    int w = 0, links = 0;
    Chaine stored;
    if (!m_settings.GetText(Numbered("Column%u", n), stored) ||
        !GLayoutSettings::ParseColumn(stored, f, w, third, links))
      links = 0;
    const int width = grid->columnWidth(static_cast<int>(order[p]));
    const Chaine text = GLayoutSettings::FormatColumn(column->fieldId, width, 0, static_cast<unsigned>(links));
    m_settings.SetString(Numbered("Column%u", n), text);
    written->columns.push_back(text);
    written->saved.push_back(Built::Column{column->fieldId, width});
  }
  SetColumnCount(n);
  const auto number = [](int value) {
    Chaine text;
    text.Format("%u", static_cast<unsigned>(value));
    return text;
  };
  m_settings.SetNumber(m_touch ? "RowsHeightTactile" : "RowsHeight", static_cast<uint32_t>(grid->GetRowHeight()));
  m_settings.SetNumber("SizeSelector", static_cast<uint32_t>(grid->GetSelectorWidth()));
  m_settings.SetNumber("SizeHeader", static_cast<uint32_t>(grid->GetHeaderHeight()));
  written->touch = m_touch;
  written->rowsHeight = number(grid->GetRowHeight());
  written->sizeSelector = number(grid->GetSelectorWidth());
  written->sizeHeader = number(grid->GetHeaderHeight());
  written->hasRowsHeight = written->hasSizeSelector = written->hasSizeHeader = true;
  m_built = std::move(written);
}

// --- styles --------------------------------------------------------------------

GridStyle CGridLayout::DefaultStyle(int type) {
  const QPalette palette = QApplication::palette();
  GridStyle s;
  s.font.faceName = "MS Sans Serif";
  s.font.height = -11;
  s.font.weight = 400;
  s.textColor = GridColorRef(palette.color(QPalette::WindowText));
  s.backColor = GridColorRef(palette.color(QPalette::Base));
  const uint32_t lightGrey = 228 | 228 << 8 | 228 << 16;
  switch (type) {
    case typeHeader:
      s.font.weight = 700;
      s.font.quality = 1;
      s.backColor = GridColorRef(palette.color(QPalette::Button));
      break;
    case typeSelector: s.backColor = GridColorRef(palette.color(QPalette::Button)); break;
    case typeLineOdd: s.backColor = lightGrey; break;
    case typeCurrentLine:
      s.textColor = GridColorRef(palette.color(QPalette::HighlightedText));
      s.backColor = GridColorRef(palette.color(QPalette::Highlight));
      break;
    case typeIndexLineOdd:
    case typeIndexLineEven:
      s.font.height = 12;
      s.font.weight = 600;
      if (type == typeIndexLineOdd) s.backColor = lightGrey;
      break;
    default: break;
  }
  return s;
}

bool CGridLayout::ReadStyle(int type, GridStyle& style) const {
  Chaine text;
  return type >= 0 && type < typeCount && m_settings.GetText(kStyleNames[type], text) && ParseStyle(text, style) &&
         !style.font.faceName.IsEmpty();
}

void CGridLayout::WriteStyle(int type, const GridStyle& style) {
  if (type >= 0 && type < typeCount) m_settings.SetString(kStyleNames[type], FormatStyle(style));
}

void CGridLayout::ApplyStyle(CGridCtrl* grid, int type, const GridStyle& style) {
  if (grid && type >= 0 && type < typeCount) grid->SetStyle(kGridStyles[type], style);
}

// --- highlights ----------------------------------------------------------------

bool CGridLayout::ReadHighlight(int n, sHighlightStyle& style) const {
  Chaine text, id;
  if (!m_highlights.ReadText(Numbered("%d-HighLight", n).GetString(), text) || !ParseStyle(text, style.style))
    return false;
  m_highlights.ReadText(Numbered("%d-FilterIndex", n).GetString(), id);
  style.filterId = std::atoi(id.GetString());
  style.order = n;
  style.enabled = 1;
  return true;
}

void CGridLayout::SaveHighlight(const sHighlightStyle& style) {
  if (!style.enabled || style.order < 0) return;
  m_highlights.Write("HighLightCount", Numbered("%d", style.order + 1));
  m_highlights.Write(Numbered("%d-HighLight", style.order).GetString(), FormatStyle(style.style));
  m_highlights.Write(Numbered("%d-FilterIndex", style.order).GetString(), Numbered("%d", style.filterId));
}
