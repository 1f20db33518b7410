#pragma once
// ImportEngine: imports a CSV file into an import destination, row by row,
// through the destination's own import steps.
//
// The calls, in this order:
//   ImportEngine engine;
//   engine.SetDestination(&destination);      // optionally with its fields
//   engine.SetInfos(&aux);                    // the options and counters
//   engine.SetFormat("Clients");              // false: no such format
//   engine.SetSource("File#/home/jean/clients.csv");
//   if (engine.InitImport()) {                // false: nothing was written
//     engine.OpenLog(path);                   // optionally
//     while (!engine.IsFinished())
//       if (!engine.DoImport(0, 500)) break;  // a batch of 500 rows
//     engine.EndImport();                     // false: nothing was kept
//   }
// DoImport(1, 0) imports one row and leaves its record in the destination's
// buffer; DoImport(0, n) imports up to n rows (all that remain for n <= 0).
// GetSourcePercentage tells how much of the file was read (0 to 100).
//
// The file: CsvReader (framework/fennick) reads it whole; a file missing or
// too large is refused at InitImport and nothing is written. A NUL byte, a
// record too long or with too many cells, a quote left open stop the
// import at that line: the rows before it are imported and kept when
// EndImport commits, the log names the line ("clients.csv, ligne 7 :
// ligne trop longue, l'import s'arrête à cette ligne, les lignes
// précédentes sont gardées") and GetStopLine gives it. The format
// (CsvFormat) gives the separator, whether the first record is a header,
// and the column of each destination field; cells of columns the format
// does not associate are not read, a missing cell reads as empty.
//
// Each cell is converted by the buffer of its field: a date as a date (an
// empty cell: no date), a time, a time stamp, an integer within its type's
// range, a number with ',' or '.' before its decimals and spaces between
// its digit groups, a switch as 0/1, oui/non, vrai/faux or true/false, a
// text cut to its field's width. A cell that does not convert makes its
// row incorrect: the row is not handed to the destination, the auxiliary
// data counts it (EAuxImport::m_nCounters[3]) and the log gets one line
// naming the file, the line and the column ("clients.csv, ligne 4,
// colonne 3 (Naissance) : valeur incorrecte \"31/02/2025\""). The rows
// the destination writes it counts itself: inserted [0], updated [1],
// unchanged [2], refused [3]; the destination chooses the key that finds
// an existing record (EAuxImport::SetSeekKey, GDataTable::InitImporte).
//
// Every write of an import is one transaction of the destination: started
// at InitImport, closed at EndImport once the whole file was read (or read
// up to its fault); an import that fails, is cancelled (CancelImport) or is
// deleted before its end is rolled back and its counters set back to 0.
// Each row runs on a savepoint nested in it: a row the destination refuses
// (OnImporte false) is rolled back alone, with a log line "clients.csv,
// ligne 5 : enregistrement refusé", and the import goes on.
//
// Log lines go to the virtual ErrorMessage (text, line), to the log file
// of OpenLog (UTF-8, one line each) and to GetLogLines.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "data/EAuxImport.h"
#include "data/ErFieldComposite.h"
#include "framework/fennick/CsvFormat.h"

class CsvReader;
class ErField;
class ImportDestinationTable;

class ImportEngine {
 public:
  ImportEngine();
  ImportEngine(const ImportEngine&) = delete;
  ImportEngine& operator=(const ImportEngine&) = delete;
  // Rolls back an import not ended.
  virtual ~ImportEngine();

  // The destination and the fields offered to the columns (its
  // GetFields(0) when null); both kept by the caller.
  void SetDestination(ImportDestinationTable* destination, ErFieldComposite* fields = nullptr);
  // The options and counters of the import, kept by the caller; without
  // them the engine counts in its own.
  void SetInfos(EAuxImport* aux);
  // The kept format `name` (CsvFormat::Load); false: no such format.
  bool SetFormat(const Chaine& name);
  // A format given whole; false when it is not valid.
  bool SetFormat(const CsvFormat& format);
  // "File#" followed by the file's path; false for any other source.
  bool SetSource(const Chaine& source);
  // Reads and checks the file, matches the format's fields with the
  // destination's, starts the destination's import and transaction. False,
  // with ErrorMessage told why, when any step fails: nothing was written.
  bool InitImport();
  // Appends the log lines to the file `path` too; false when it cannot be
  // opened.
  bool OpenLog(const Chaine& path);
  // One row (oneRecord != 0), else a batch of `batch` rows; false when the
  // import cannot go on (it is then rolled back).
  bool DoImport(int oneRecord, int batch);
  bool IsFinished() const;
  int GetSourcePercentage() const;
  Chaine GetLogName() const { return m_logName; }
  // The line where a fault of the file stopped the import (0: none).
  int GetStopLine() const { return m_stopLine; }
  // Closes the transaction and ends the destination's import; false, and
  // the import rolled back, when the file was not read to its end or the
  // commit fails.
  bool EndImport();
  // Rolls back what the import wrote; the counters go back to 0.
  void CancelImport();

  // Told of each log line with its file line (0: the file as a whole).
  virtual void ErrorMessage(const Chaine& text, int line);

  const Chaine& GetSource() const { return m_source; }
  const Chaine& GetSourcePath() const { return m_path; }
  const CsvFormat& GetFormat() const { return m_format; }
  // The rows read, header excluded.
  int GetRecordsRead() const { return m_read; }
  const std::vector<Chaine>& GetLogLines() const { return m_logLines; }
  EAuxImport* GetInfos() const { return m_aux; }

  // The cell `text` into the field, converted by its buffer; false when
  // it does not convert (the field is then cleared).
  static bool ConvertCell(ErField& field, const Chaine& text);

 private:
  struct Column {
    int column;  // in the file
    int field;   // in m_row
  };
  void Log(const Chaine& text, int line);
  bool ImportRow();
  // Logs the fault where the reader stopped, once.
  void NoteStop();
  void Stop();

  ImportDestinationTable* m_destination = nullptr;
  ErFieldComposite* m_fields = nullptr;
  EAuxImport m_ownAux;
  EAuxImport* m_aux = &m_ownAux;
  CsvFormat m_format;
  bool m_hasFormat = false;
  Chaine m_source;
  Chaine m_path;
  Chaine m_fileName;  // the path's last part, for the log
  std::unique_ptr<CsvReader> m_reader;
  ErFieldComposite m_row;  // the row handed to the destination
  std::vector<Column> m_columns;
  std::vector<Chaine> m_cells;
  std::vector<Chaine> m_logLines;
  Chaine m_logName;
  int m_read = 0;
  int m_stopLine = 0;
  bool m_running = false;  // between InitImport and EndImport/CancelImport
};
