#include "framework/fennick/CsvFormat.h"

#include "framework/fennick/CsvReader.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"

namespace {

ERegKey CsvFormatsKey() { return ERegKey("Fennick\\Formats"); }

bool CsvIsValidFieldName(const Chaine& name) {
  if (name.IsEmpty() || name.GetLength() > CsvFormat::kMaxFieldNameLength) return false;
  for (int i = 0; i < name.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == ';' || c == '=') return false;
  }
  return true;
}

Chaine CsvColumnsText(const std::vector<CsvColumn>& columns) {
  Chaine text;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) text += ";";
    Chaine one;
    one.Format("%d=", columns[i].column);
    text += one + columns[i].field;
  }
  return text;
}

// The associations of a stored text; false when one is malformed.
bool CsvColumnsOfText(const Chaine& text, std::vector<CsvColumn>& columns) {
  columns.clear();
  if (text.IsEmpty()) return true;
  if (text.GetLength() > CsvReader::kMaxCells * (CsvFormat::kMaxFieldNameLength + 6)) return false;
  const int count = text.GetTokenCount(';');
  for (int i = 0; i < count; ++i) {
    const Chaine item = text.GetToken(';', i);
    const int equal = item.FindChar('=');
    if (equal <= 0 || equal > 4) return false;
    int column = 0;
    for (int k = 0; k < equal; ++k) {
      if (item[k] < '0' || item[k] > '9') return false;
      column = column * 10 + (item[k] - '0');
    }
    columns.push_back({column, item.MidFrom(equal + 1)});
  }
  return true;
}

}  // namespace

bool CsvFormat::IsValidName(const Chaine& formatName) {
  if (formatName.IsEmpty() || formatName.GetLength() > kMaxNameLength) return false;
  if (formatName == "." || formatName == "..") return false;
  for (int i = 0; i < formatName.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(formatName[i]);
    if (c < 0x20 || c == 0x7F || c == '\\' || c == '/') return false;
  }
  return true;
}

bool CsvFormat::IsValid() const {
  if (!IsValidName(name) || (separator != ';' && separator != ',')) return false;
  if (userText.GetLength() > kMaxUserTextLength) return false;
  if (static_cast<int>(columns.size()) > CsvReader::kMaxCells) return false;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].column < 0 || columns[i].column >= CsvReader::kMaxCells) return false;
    if (!CsvIsValidFieldName(columns[i].field)) return false;
    for (size_t k = 0; k < i; ++k)
      if (columns[k].column == columns[i].column || columns[k].field.CompareNoCase(columns[i].field) == 0) return false;
  }
  return true;
}

const CsvColumn* CsvFormat::FindColumn(int column) const {
  for (const CsvColumn& one : columns)
    if (one.column == column) return &one;
  return nullptr;
}

bool CsvFormat::Save() const {
  if (!IsValid()) return false;
  const ERegKey key = CsvFormatsKey().SubKey(name);
  // A format saved again keeps nothing of its former values.
  if (!key.Delete()) return false;
  const char sep[2] = {separator, 0};
  return key["Separator"].Set(Chaine(sep)) && key["Header"].Set(header ? 1u : 0u) &&
         key["Columns"].Set(CsvColumnsText(columns)) && key["UserText"].Set(userText);
}

bool CsvFormat::Load(const Chaine& formatName) {
  if (!IsValidName(formatName)) return false;
  const ERegKey key = CsvFormatsKey().SubKey(formatName);
  if (!key.Exist()) return false;
  CsvFormat read;
  read.name = formatName;
  Chaine sep, columnsText;
  if (!key["Separator"].Read(sep) || sep.GetLength() != 1) return false;
  read.separator = sep[0];
  read.header = key["Header"].Get(1u) != 0;
  if (!key["Columns"].Read(columnsText) || !CsvColumnsOfText(columnsText, read.columns)) return false;
  key["UserText"].Read(read.userText);
  if (!read.IsValid()) return false;
  *this = read;
  return true;
}

bool CsvFormat::ParseColumns(const Chaine& text, std::vector<CsvColumn>& columns) {
  return CsvColumnsOfText(text, columns);
}

bool CsvFormat::Remove(const Chaine& formatName) {
  if (!IsValidName(formatName)) return false;
  return CsvFormatsKey().SubKey(formatName).Delete();
}

std::vector<Chaine> CsvFormat::Names() {
  std::vector<Chaine> names;
  for (const Chaine& one : CsvFormatsKey().GetSubKeys())
    if (IsValidName(one)) names.push_back(one);
  return names;
}

std::vector<int> CsvFormat::UserFlagsFrom(const Chaine& text, int count) {
  std::vector<int> flags(count > 0 ? count : 0, 0);
  const int fields = text.IsEmpty() ? 0 : text.GetTokenCount(',');
  for (int i = 0; i < count && i < fields; ++i) {
    const Chaine field = text.GetToken(',', i);
    flags[i] = !field.IsEmpty() && field.ToInt() != 0 ? 1 : 0;
  }
  return flags;
}

Chaine CsvFormat::UserFlagsText(const std::vector<int>& flags) {
  Chaine text;
  for (size_t i = 0; i < flags.size(); ++i) {
    if (i) text += ",";
    text += flags[i] ? "1" : "0";
  }
  return text;
}

std::vector<int> CsvFormat::ReadUserFlags(int count) const { return UserFlagsFrom(userText, count); }

void CsvFormat::WriteUserFlags(const std::vector<int>& flags) { userText = UserFlagsText(flags); }
