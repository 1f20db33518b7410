// The import of a CSV file: the bytes read by the CSV reader with either
// separator, then imported as a file into the contacts of a small dossier,
// once with a header and once without. Whatever the bytes, the reader keeps
// to its bounds, the import ends, its counters add up to the rows it read,
// and an import refused or cancelled leaves the table as it was.
#include <cstdlib>
#include <string>
#include <vector>

#include "data/EAuxImport.h"
#include "data/GDataTable.h"
#include "data/ImportDestinationTable.h"
#include "data/ImportEngine.h"
#include "framework/fennick/CsvReader.h"
#include "tests/data/RecordDossier.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static RecordDossier* dossier = [] {
    auto* d = new RecordDossier(IMPORT_DICTIONARY);
    if (!d->IsOpen()) std::abort();
    return d;
  }();
  (void)dossier;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (char separator : {';', ','}) {
    CsvReader reader;
    if (!reader.OpenBytes(bytes, separator)) {
      FuzzCheck(!reader.Error().IsEmpty(), "a refusal says why");
      continue;
    }
    std::vector<Chaine> cells;
    while (reader.Next(cells)) {
      FuzzCheck(!cells.empty() && cells.size() <= static_cast<size_t>(CsvReader::kMaxCells), "cells within bounds");
      for (const Chaine& cell : cells)
        FuzzCheck(cell.GetLength() <= CsvReader::kMaxRecordLength, "a cell within its record's bound");
    }
    FuzzCheck(reader.AtEnd() && reader.Percentage() == 100, "read to the end");
    FuzzCheck(reader.Stopped() == !reader.Error().IsEmpty(), "a fault stops the reader there");
  }

  // The same bytes as a kept format's user text: the import pages' flags
  // read back as 0 or 1, as many as asked, and written back in form.
  if (size <= CsvFormat::kMaxUserTextLength) {
    const Chaine text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const std::vector<int> flags = CsvFormat::UserFlagsFrom(text, 3);
    FuzzCheck(flags.size() == 3, "as many flags as asked");
    for (int flag : flags) FuzzCheck(flag == 0 || flag == 1, "a flag is 0 or 1");
    FuzzCheck(CsvFormat::UserFlagsFrom(CsvFormat::UserFlagsText(flags), 3) == flags, "written back as read");
  }

  const std::string path = InputFile(data, size, "contacts.csv");
  GDataTable table(900);
  const long before = table.GetNbDatas(true);
  for (int pass = 0; pass < 2; ++pass) {
    ImportEData destination(&table);
    EAuxImport aux;
    CsvFormat format;
    format.name = "Contacts";
    format.header = pass == 0;
    format.columns = {{0, "Code"}, {1, "Nom"}, {2, "Naissance"}, {3, "Montant"}, {4, "Qte"}};
    ImportEngine engine;
    engine.SetDestination(&destination);
    engine.SetInfos(&aux);
    FuzzCheck(engine.SetFormat(format), "the format is valid");
    FuzzCheck(engine.SetSource(Chaine("File#") + path.c_str()), "a file source");
    if (!engine.InitImport()) {
      FuzzCheck(table.GetNbDatas(true) == before && !table.IsInTransaction(), "a refused file writes nothing");
      continue;
    }
    while (!engine.IsFinished())
      if (!engine.DoImport(0, 7)) break;
    const int counted = aux.m_nCounters[0] + aux.m_nCounters[1] + aux.m_nCounters[2] + aux.m_nCounters[3];
    FuzzCheck(counted == engine.GetRecordsRead(), "every row counted once");
    if (pass == 0) {
      engine.CancelImport();
      FuzzCheck(table.GetNbDatas(true) == before && !table.IsInTransaction(), "a cancel leaves nothing");
    } else {
      FuzzCheck(engine.EndImport(), "an import read whole ends");
      FuzzCheck(table.GetNbDatas(true) == before + aux.m_nCounters[0], "the rows inserted are there");
    }
  }
  // The next input starts from an empty table.
  while (table.GetFirst(0) >= 0)
    if (!table.DeleteOne()) std::abort();
  return 0;
}
