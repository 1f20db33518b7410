#pragma once
// CsvReader: the reader of the CSV files the import engine takes in, as
// RFC 4180 writes them: cells separated by the format's separator, records
// ending with CR LF or LF, a cell in double quotes holding separators, line
// breaks and doubled quotes. Blank lines are skipped.
//
// The file is outside input. Open reads it whole and checks it whole before
// the first record is handed out, so that a file refused is refused before
// anything of it is used:
//   - at most kMaxFileSize bytes;
//   - no NUL byte;
//   - no record longer than kMaxRecordLength bytes (its quoted line breaks
//     included), none with more than kMaxCells cells;
//   - no quoted cell left open at the end of the file.
// Each refusal names the line where it lies (Error, ErrorLine).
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
  // or is refused.
  bool Open(const Chaine& path, char separator);
  // The same over bytes already read.
  bool OpenBytes(const std::string& bytes, char separator);

  // The next record's cells: false at the end of the file.
  bool Next(std::vector<Chaine>& cells);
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
};
