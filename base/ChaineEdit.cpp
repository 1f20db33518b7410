// Editing a Chaine by position: insertion, deletion, padding and tabs.
#include <cstring>
#include <string>

#include "base/Chaine.h"

namespace {

// The column after a tab at `column`; a tab size below 1 counts a tab as one column.
int NextStop(int column, int tabSize) {
  return tabSize > 0 ? column + tabSize - column % tabSize : column + 1;
}

}  // namespace

void Chaine::Splice(int pos, int count, const char* text, int length) {
  const int oldLength = GetLength();
  const int64_t newLength = static_cast<int64_t>(oldLength) - count + length;
  if (newLength == 0) {
    Empty();
    return;
  }
  ChaineData* block = ChaineData::Allocate(newLength + 1);
  char* out = block->data();
  std::memcpy(out, m_pchData, pos);
  std::memcpy(out + pos, text, length);
  std::memcpy(out + pos + length, m_pchData + pos + count, oldLength - pos - count);
  out[newLength] = 0;
  ChaineData::Release(Data());
  SetData(block);
}

void Chaine::InsertCharAt(int pos, char c) {
  if (pos < 0) pos = 0;
  if (pos > GetLength()) PadRight(pos);
  Splice(pos, 0, &c, 1);
}

void Chaine::Insert(int pos, const Chaine& text) {
  if (text.IsEmpty()) return;
  if (pos < 0) pos = 0;
  const Chaine keep(text);  // `text` may be this string
  if (pos > GetLength()) PadRight(pos);
  Splice(pos, 0, keep.m_pchData, keep.GetLength());
}

void Chaine::Delete(int pos, int count) {
  const int length = GetLength();
  if (pos < 0 || pos >= length || count <= 0) return;
  if (count > length - pos) count = length - pos;
  Splice(pos, count, "", 0);
}

void Chaine::ReplaceAt(int pos, int count, const Chaine& text) {
  // Callers keep the range inside the text; a range outside is brought
  // back inside rather than read or written past the block.
  const int length = GetLength();
  if (pos < 0) pos = 0;
  if (pos > length) pos = length;
  if (count < 0) count = 0;
  if (count > length - pos) count = length - pos;
  const Chaine keep(text);
  Splice(pos, count, keep.m_pchData, keep.GetLength());
}

char Chaine::RemoveAt(int pos) {
  if (pos < 0 || pos >= GetLength()) return 0;
  const char c = m_pchData[pos];
  Splice(pos, 1, "", 0);
  return c;
}

char Chaine::RemoveLast() {
  const int length = GetLength();
  return length ? RemoveAt(length - 1) : 0;
}

Chaine Chaine::Cut(int pos, int count) {
  const int length = GetLength();
  if (pos < 0 || pos >= length || count <= 0) return Chaine();
  if (count > length - pos) count = length - pos;
  Chaine part(m_pchData + pos, count);
  Splice(pos, count, "", 0);
  return part;
}

void Chaine::PadLeft(int length, char fill) {
  const int missing = length - GetLength();
  if (missing > 0) Splice(0, 0, std::string(missing, fill).data(), missing);
}

void Chaine::PadRight(int length, char fill) {
  const int missing = length - GetLength();
  if (missing > 0) Splice(GetLength(), 0, std::string(missing, fill).data(), missing);
}

void Chaine::Center(int length, char fill) {
  const int missing = length - GetLength();
  if (missing <= 0) return;
  PadLeft(GetLength() + missing / 2, fill);
  PadRight(length, fill);
}

int Chaine::GetDisplayWidth(int tabSize) const {
  int column = 0;
  for (int i = 0, n = GetLength(); i < n; ++i)
    column = m_pchData[i] == '\t' ? NextStop(column, tabSize) : column + 1;
  return column;
}

void Chaine::ExpandTabs(int tabSize) {
  if (!std::memchr(m_pchData, '\t', GetLength())) return;
  std::string out;
  for (int i = 0, n = GetLength(); i < n; ++i) {
    if (m_pchData[i] == '\t') out.append(NextStop(static_cast<int>(out.size()), tabSize) - out.size(), ' ');
    else out += m_pchData[i];
  }
  AssignBytes(out.data(), static_cast<int>(out.size()));
}

void Chaine::CompressTabs(int tabSize) {
  if (tabSize <= 0) return;
  std::string text(m_pchData, GetLength());
  bool changed = false;
  // From the last stop down, so that the stops before stay where they were.
  for (int stop = GetLength() / tabSize * tabSize; stop >= tabSize; stop -= tabSize) {
    if (text[stop - 1] != ' ') continue;
    int start = stop - 1;
    while (start > stop - tabSize && text[start - 1] == ' ') --start;
    text.replace(start, stop - start, 1, '\t');
    changed = true;
  }
  if (changed) AssignBytes(text.data(), static_cast<int>(text.size()));
}

void Chaine::PadToColumn(int column, int tabSize) {
  int width = GetDisplayWidth(tabSize);
  std::string tail;
  while (width < column) {
    const int stop = NextStop(width, tabSize);
    if (tabSize <= 0 || column < stop) {
      tail.append(column - width, ' ');
      break;
    }
    tail += '\t';
    width = stop;
  }
  if (!tail.empty()) Splice(GetLength(), 0, tail.data(), static_cast<int>(tail.size()));
}
