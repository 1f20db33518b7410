#include "trace/TraceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "base/NativePath.h"
#include "trace/ETraceState.h"
#include "trace/TraceText.h"

TraceFile::TraceFile(const Chaine& path) : m_Path(path) {}

TraceFile::~TraceFile() { Close(); }

Chaine TraceFile::Path() const {
  if (!m_Path.IsEmpty()) return m_Path;
  const ETraceState& state = ETraceState::Get();
  return state.active ? state.path : Chaine();
}

bool TraceFile::Open() {
  if (m_Fd >= 0) return true;
  const Chaine path = Path();
  if (path.IsEmpty()) return false;
  m_Fd = ::open(ToNativePath(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  return m_Fd >= 0;
}

bool TraceFile::Write(const TraceBase& record) {
  if (!Open()) return false;
  PTableau<Chaine> fields;
  record.ToFields(fields);
  Chaine line;
  for (int i = 0; i < fields.GetSize(); ++i) {
    if (i) line += TRACE_SEPARATOR;
    line += fields[i];
  }
  // Lines end with CR LF, so that the file reads the same everywhere.
  line += "\r\n";
  const ssize_t written = ::write(m_Fd, line.GetString(), static_cast<size_t>(line.GetLength()));
  return written == line.GetLength();
}

bool TraceFile::ReadLine(Chaine& line) {
  if (!m_In) {
    const Chaine path = Path();
    if (path.IsEmpty() || !(m_In = std::fopen(ToNativePath(path).c_str(), "rbe"))) return false;
  }
  char* buffer = nullptr;
  size_t capacity = 0;
  ssize_t length = ::getline(&buffer, &capacity, m_In);
  if (length < 0) {
    std::free(buffer);
    return false;
  }
  if (length > 0 && buffer[length - 1] == '\n') --length;
  if (length > 0 && buffer[length - 1] == '\r') --length;
  line = Chaine(buffer, static_cast<int>(length));
  std::free(buffer);
  return true;
}

std::unique_ptr<TraceBase> TraceFile::ReadTraceRecord() {
  Chaine line;
  if (!ReadLine(line)) return nullptr;
  return ReadTraceRecordLine(line);
}

std::unique_ptr<TraceBase> ReadTraceRecordLine(const Chaine& line) {
  // Empty fields count: a line without separator is one field.
  const PTableau<Chaine> fields = line.Split(Chaine(TRACE_SEPARATOR, 1));
  std::unique_ptr<TraceBase> record;
  const Chaine& tag = fields[0];
  if (tag == "##") record = std::make_unique<TraceHeader>();
  else if (tag == "BEGIN") record = std::make_unique<TraceBegin>();
  else if (tag == "END") record = std::make_unique<TraceEnd>();
  else if (tag == "RUN") record = std::make_unique<TraceComment>();
  if (!record || !record->FromFields(fields)) return nullptr;
  return record;
}

void TraceFile::Close() {
  if (m_Fd >= 0) ::close(m_Fd);
  m_Fd = -1;
  if (m_In) std::fclose(m_In);
  m_In = nullptr;
}

bool IsTraceFile(const Chaine& path) {
  TraceFile file(path);
  std::unique_ptr<TraceBase> first = file.ReadTraceRecord();
  return first && first->m_Kind == TRACE_HEADER;
}
