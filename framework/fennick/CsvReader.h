#pragma once
// CsvReader: the reader of the CSV files the import engine takes in, as
// RFC 4180 writes them: cells separated by the format's separator, records
// ending with CR LF or LF, a cell in double quotes holding separators, line
// breaks and doubled quotes. Blank lines are skipped.
//
// The file is outside input. Open reads it whole, refuses it when it holds
// more than kMaxFileSize bytes, and checks it whole before the first record
// is handed out:
//   - no NUL byte;
//   - no record longer than kMaxRecordLength bytes (its quoted line breaks
//     included), none with more than kMaxCells cells;
//   - no quoted cell left open at the end of the file.
// The first fault found stops the file there: the records before it are
// handed out, Next then gives no more (Stopped), and Error and ErrorLine
// name the fault and its line from Open on (the NUL's own line for a NUL).
//
// The encoding is decided once per file: UTF-8 when the file starts with the
// UTF-8 byte order mark or when all of it is valid UTF-8, else Windows-1252.
// The cells are handed out in Windows-1252 (Chaine), a character that
// Windows-1252 lacks becoming '?'.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Chaine.h"

class CsvReader {
 public:
  static constexpr int64_t kMaxFileSize = 64 * 1024 * 1024;
  static constexpr int kMaxRecordLength = 64 * 1024;
  static constexpr int kMaxCells = 1024;

  enum class Encoding { Utf8Bom, Utf8, Windows1252 };

  CsvReader() = default;
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // Reads and checks the file `path` (a system path in Windows-1252) with
  // `separator` between cells; false with Error set when it cannot be read
  // or is too large. True with Error set when a fault stops it midway.
  bool Open(const Chaine& path, char separator);
  // The same over bytes already read.
  bool OpenBytes(const std::string& bytes, char separator);

  // The next record's cells: false at the end of the file or at its fault.
  bool Next(std::vector<Chaine>& cells);
  // Whether Next stopped at the fault of the file (the records before it
  // all handed out).
  bool Stopped() const { return m_stopped; }
  // The line where the record last handed out starts (from 1).
  int Line() const { return m_recordLine; }
  // 0 to 100: how much of the file has been handed out.
  int Percentage() const;
  bool AtEnd() const;
  // Back to the first record.
  void Rewind();

  Encoding GetEncoding() const { return m_encoding; }
  // The reason of the last refusal, and the line where it lies (0: the
  // file as a whole).
  const Chaine& Error() const { return m_error; }
  int ErrorLine() const { return m_errorLine; }

 private:
  bool Refuse(const char* reason, int line);
  // The first non-blank position from m_position.
  size_t NextRecordStart() const;
  // Reads one record from m_position into `cells`; false with Error set
  // when the record breaks a bound.
  bool Parse(std::vector<Chaine>* cells, bool& got);

  std::string m_text;  // the file in Windows-1252
  size_t m_position = 0;
  int m_line = 1;  // the line at m_position
  int m_recordLine = 0;
  char m_separator = ';';
  Encoding m_encoding = Encoding::Utf8;
  Chaine m_error;
  int m_errorLine = 0;
  bool m_open = false;
  size_t m_faultAt = std::string::npos;  // where the faulty record starts
  bool m_stopped = false;
};
