#include "data/ImportEngine.h"

#include <QString>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/ETimeStamp.h"
#include "base/NativePath.h"
#include "base/sDate.h"
#include "base/sTime.h"
#include "data/ErBuffer.h"
#include "data/ErBufferInteger.h"
#include "data/ErFieldLocal.h"
#include "data/ImportDestinationTable.h"
#include "framework/fennick/CsvReader.h"
#include "framework/qt/QtText.h"

namespace {

constexpr char kImportFilePrefix[] = "File#";
enum { importIncorrect = 3 };

bool ImportIsIntegerType(int16_t type) {
  switch (type) {
    case 1: case 13: case 14: case 15: case 16: case 18: case 22: case 26: case 27: return true;
    default: return false;
  }
}

bool ImportIsSwitchType(int16_t type) { return type == 6 || type == 19; }

// The number of a cell: an optional sign, digits with spaces between their
// groups, one ',' or '.' before the decimals. Gives the digits as the C
// library reads them ("-1234.5"); false when the text is no such number.
bool ImportNumberText(const Chaine& text, std::string& number, bool& fraction) {
  number.clear();
  number.reserve(static_cast<size_t>(text.GetLength()) + 1);
  fraction = false;
  bool digits = false;
  int i = 0;
  const int n = text.GetLength();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '-' || text[i] == '+')) number += text[i++];
  for (; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= '0' && c <= '9') {
      number += static_cast<char>(c);
      digits = true;
    } else if ((c == ',' || c == '.') && !fraction && digits) {
      number += '.';
      fraction = true;
    } else if ((c == ' ' || c == 0xA0) && digits && !fraction) {
      // A group separator between digits.
      if (i + 1 >= n || text[i + 1] < '0' || text[i + 1] > '9') break;
    } else {
      break;
    }
  }
  while (i < n && text[i] == ' ') ++i;
  if (!number.empty() && number.back() == '.') return false;
  return digits && i == n && number.size() <= 40;
}

Chaine ImportShownValue(const Chaine& text) {
  if (text.GetLength() <= 40) return text;
  return text.Left(40) + "...";
}

Chaine ImportLastPart(const Chaine& path) {
  const int slash = path.ReverseFindChar('/');
  return slash >= 0 ? path.MidFrom(slash + 1) : path;
}

bool ImportConvert(ErField& field, const Chaine& text);

}  // namespace

bool ImportEngine::ConvertCell(ErField& field, const Chaine& text) {
  field.Clear();
  if (ImportConvert(field, text)) return true;
  field.Clear();
  return false;
}

namespace {

// The common form "dd/mm/yyyy" read at once: 1 a date, 0 a day the month
// lacks, -1 any other text, which the free-form reading then takes.
int ImportDayFirstDate(const Chaine& text, sDate& date) {
  if (text.GetLength() != 10 || text[2] != '/' || text[5] != '/') return -1;
  int value[3] = {0, 0, 0};
  const int from[3] = {0, 3, 6}, length[3] = {2, 2, 4};
  for (int part = 0; part < 3; ++part) {
    for (int k = 0; k < length[part]; ++k) {
      const char c = text[from[part] + k];
      if (c < '0' || c > '9') return -1;
      value[part] = value[part] * 10 + (c - '0');
    }
  }
  date = sDate(value[0], value[1], value[2]);
  if (date.IsValid()) return 1;
  date = sDate();
  return 0;
}

bool ImportConvert(ErField& field, const Chaine& text) {
  ErBuffer* buffer = field.GetBuffer();
  if (!buffer) return false;
  const int16_t type = buffer->GetType();
  if (buffer->GetFamily() != 2 && buffer->GetFamily() != 26 && !ImportIsSwitchType(type)) {
    // Texts and the other kinds: as the buffer takes a text, within its
    // width.
    if (!text.IsEmpty()) buffer->SetText(text);
    return true;
  }
  // Values: without the spaces around them.
  Chaine cell = text;
  cell.TrimRightChars(" \t");
  cell.TrimLeftChars(" \t");
  if (cell.IsEmpty()) return true;
  if (buffer->GetFamily() == 26) {
    if (type == 4) {
      sDate date;
      const int dayFirst = ImportDayFirstDate(cell, date);
      if (dayFirst == 0 || (dayFirst < 0 && !date.FromText(cell))) return false;
      buffer->SetDate(date);
    } else if (type == 5) {
      sTime time;
      if (!time.FromText(cell)) return false;
      buffer->SetTime(time);
    } else {
      ETimeStamp stamp;
      if (!stamp.FromText(cell)) return false;
      buffer->SetTimeStamp(stamp);
    }
    return true;
  }
  if (ImportIsSwitchType(type)) {
    static const char* const yes[] = {"1", "oui", "vrai", "true", "o"};
    static const char* const no[] = {"0", "non", "faux", "false", "n"};
    for (const char* one : yes)
      if (cell.CompareNoCase(one) == 0) return buffer->SetBool(true), true;
    for (const char* one : no)
      if (cell.CompareNoCase(one) == 0) return buffer->SetBool(false), true;
    return false;
  }
  if (buffer->GetFamily() == 2) {
    std::string number;
    bool fraction = false;
    if (!ImportNumberText(cell, number, fraction)) return false;
    if (ImportIsIntegerType(type)) {
      // "12,00" is the integer 12; "12,5" is no integer.
      if (fraction) {
        const size_t dot = number.find('.');
        if (number.find_first_not_of('0', dot + 1) != std::string::npos) return false;
        number.erase(dot);
      }
      // A value beyond the type is refused, the field left as it was.
      const Chaine integer(number.c_str());
      if (!IntegerTextFits(type, integer)) return false;
      buffer->SetText(integer);
      return true;
    }
    const double value = std::strtod(number.c_str(), nullptr);
    if (!std::isfinite(value)) return false;
    buffer->SetDouble(value);
    // A value beyond what the type holds comes back other than a rounding.
    const double back = buffer->GetDouble();
    return std::fabs(back - value) <= std::fmax(1.0, std::fabs(value) * 1e-9);
  }
  return false;
}

}  // namespace

ImportEngine::ImportEngine() = default;

ImportEngine::~ImportEngine() {
  if (m_running) CancelImport();
}

void ImportEngine::SetDestination(ImportDestinationTable* destination, ErFieldComposite* fields) {
  m_destination = destination;
  m_fields = fields;
}

void ImportEngine::SetInfos(EAuxImport* aux) { m_aux = aux ? aux : &m_ownAux; }

bool ImportEngine::SetFormat(const Chaine& name) {
  CsvFormat format;
  if (!format.Load(name)) return false;
  m_format = format;
  m_hasFormat = true;
  return true;
}

bool ImportEngine::SetFormat(const CsvFormat& format) {
  if (!format.IsValid()) return false;
  m_format = format;
  m_hasFormat = true;
  return true;
}

bool ImportEngine::SetSource(const Chaine& source) {
  const int prefix = static_cast<int>(sizeof kImportFilePrefix) - 1;
  if (source.Left(prefix) != kImportFilePrefix || source.GetLength() == prefix) return false;
  m_source = source;
  m_path = source.MidFrom(prefix);
  m_fileName = ImportLastPart(m_path);
  return true;
}

void ImportEngine::Log(const Chaine& text, int line) {
  m_logLines.push_back(text);
  if (!m_logName.IsEmpty()) {
    std::ofstream log(ToNativePath(m_logName), std::ios::app | std::ios::binary);
    const QByteArray bytes = ToQString(text).toUtf8();
    log.write(bytes.constData(), bytes.size());
    log.put('\n');
  }
  ErrorMessage(text, line);
}

void ImportEngine::ErrorMessage(const Chaine&, int) {}

bool ImportEngine::OpenLog(const Chaine& path) {
  std::ofstream log(ToNativePath(path), std::ios::app | std::ios::binary);
  if (!log) return false;
  m_logName = path;
  return true;
}

bool ImportEngine::InitImport() {
  if (m_running) CancelImport();
  m_read = 0;
  m_stopLine = 0;
  m_row.RemoveAll();
  m_columns.clear();
  if (!m_destination || !m_hasFormat || m_path.IsEmpty()) {
    Log("import sans destination, sans format ou sans fichier", 0);
    return false;
  }
  m_reader = std::make_unique<CsvReader>();
  if (!m_reader->Open(m_path, m_format.separator)) {
    Chaine text;
    text.Format("%s : %s, le fichier n'est pas importé", static_cast<const char*>(m_fileName),
                static_cast<const char*>(m_reader->Error()));
    Log(text, 0);
    m_reader.reset();
    return false;
  }
  ErFieldComposite& fields = m_fields ? *m_fields : m_destination->GetFields(0);
  for (const CsvColumn& one : m_format.columns) {
    const int index = fields.IndexOf(one.field);
    if (index < 0) {
      Chaine text;
      text.Format("le champ %s de la colonne %d n'existe pas dans %s", static_cast<const char*>(one.field), one.column + 1,
                  static_cast<const char*>(m_destination->GetTitle()));
      Log(text, 0);
      m_reader.reset();
      return false;
    }
    const ErField& offered = fields.GetAt(index);
    ErFieldLocal local(offered);
    // A table field's name is its variable's (its shown name may be the
    // variable's caption): the row's field keeps the variable's name, which
    // the table's import finds it by.
    local.SetFieldName(offered.GetFieldName());
    local.SetName(offered.GetFieldName());
    local.SetAccelerator(offered.GetAccelerator());
    m_row.AddField(local);
    m_columns.push_back({one.column, m_row.GetSize() - 1});
  }
  if (!m_destination->InitImporte(m_row, m_aux)) {
    Log("la destination refuse l'import", 0);
    m_reader.reset();
    return false;
  }
  if (!m_destination->StartTransaction()) {
    m_destination->EndImporte(m_aux);
    Log("l'import ne peut pas commencer sa transaction", 0);
    m_reader.reset();
    return false;
  }
  m_running = true;
  // The header is no row.
  if (m_format.header) m_reader->Next(m_cells);
  NoteStop();
  return true;
}

void ImportEngine::NoteStop() {
  // The rows before the fault all read: the reader stops there.
  if (m_stopLine > 0 || m_reader->Error().IsEmpty() || !m_reader->AtEnd()) return;
  m_stopLine = m_reader->ErrorLine();
  Chaine text;
  text.Format("%s, ligne %d : %s, l'import s'arrête à cette ligne, les lignes précédentes sont gardées",
              static_cast<const char*>(m_fileName), m_stopLine, static_cast<const char*>(m_reader->Error()));
  Log(text, m_stopLine);
}

bool ImportEngine::ImportRow() {
  ++m_read;
  const int line = m_reader->Line();
  for (const Column& one : m_columns) {
    static const Chaine empty;
    const Chaine& cell = one.column < static_cast<int>(m_cells.size()) ? m_cells[one.column] : empty;
    ErField& field = m_row.GetAt(one.field);
    if (!ConvertCell(field, cell)) {
      ++m_aux->m_nCounters[importIncorrect];
      Chaine text;
      text.Format("%s, ligne %d, colonne %d (%s) : valeur incorrecte \"%s\"", static_cast<const char*>(m_fileName), line,
                  one.column + 1, static_cast<const char*>(field.GetName()),
                  static_cast<const char*>(ImportShownValue(cell)));
      Log(text, line);
      return true;
    }
  }
  // Each row on its own savepoint: a row the destination refuses leaves
  // nothing of itself, the others go on.
  if (!m_destination->StartTransaction()) return false;
  m_aux->SetRefusal(Chaine());
  if (!m_destination->OnImporte(m_row, m_aux)) {
    if (!m_destination->AbortTransaction()) return false;
    Chaine text;
    text.Format("%s, ligne %d : enregistrement refusé", static_cast<const char*>(m_fileName), line);
    const Chaine reason = m_aux->TakeRefusal();
    if (!reason.IsEmpty()) text += Chaine(" (") + reason + ")";
    Log(text, line);
    return true;
  }
  return m_destination->CloseTransaction();
}

bool ImportEngine::DoImport(int oneRecord, int batch) {
  if (!m_running) return false;
  const int count = oneRecord ? 1 : batch;
  for (int done = 0; count <= 0 || done < count; ++done) {
    if (!m_reader->Next(m_cells)) break;
    if (!ImportRow()) {
      CancelImport();
      return false;
    }
  }
  NoteStop();
  return true;
}

bool ImportEngine::IsFinished() const { return !m_running || !m_reader || m_reader->AtEnd(); }

int ImportEngine::GetSourcePercentage() const { return m_reader ? m_reader->Percentage() : 0; }

void ImportEngine::Stop() {
  m_running = false;
  m_destination->EndImporte(m_aux);
  m_reader.reset();
}

bool ImportEngine::EndImport() {
  if (!m_running) return false;
  if (!m_reader->AtEnd()) {
    CancelImport();
    return false;
  }
  if (!m_destination->CloseTransaction()) {
    m_destination->AbortTransaction();
    for (int32_t& counter : m_aux->m_nCounters) counter = 0;
    Stop();
    Log("l'import n'a pas pu être enregistré", 0);
    return false;
  }
  Stop();
  return true;
}

void ImportEngine::CancelImport() {
  if (!m_running) return;
  m_destination->AbortTransaction();
  for (int32_t& counter : m_aux->m_nCounters) counter = 0;
  Stop();
}
