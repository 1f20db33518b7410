#pragma once
// One open of the trace file, closed when the object goes.
//
// Records are appended one line at a time with a single write on a file
// opened for appending, so the lines of different threads never mix and
// what was written stays on disk if the program stops abruptly.
#include <cstdio>
#include <memory>

#include "base/Chaine.h"
#include "trace/TraceBase.h"

class TraceFile {
 public:
  // An empty path stands for the library's trace file.
  explicit TraceFile(const Chaine& path = Chaine());
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Opens the file for appending, created readable by its owner only.
  // False when it cannot be opened, or when the path is empty while the
  // library is not tracing.
  bool Open();
  // Appends the record as one line; false when it could not be written.
  bool Write(const TraceBase& record);

  // Reads the next line, without its line end, into `line`; false at the
  // end of the file or when it cannot be read.
  bool ReadLine(Chaine& line);
  // The next record of the file, or none at the end, at a read error or at
  // a line that is not a record. The file is opened for reading on the
  // first call.
  std::unique_ptr<TraceBase> ReadTraceRecord();

  void Close();

 private:
  Chaine Path() const;

  Chaine m_Path;
  int m_Fd = -1;               // open for appending
  std::FILE* m_In = nullptr;   // open for reading
};

// The record that a line of the file (without its line end) holds, or none
// for a line that is not a record.
std::unique_ptr<TraceBase> ReadTraceRecordLine(const Chaine& line);

// Whether the file at `path` begins with a header record.
bool IsTraceFile(const Chaine& path);
