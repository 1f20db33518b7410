#pragma once
// The PDF copies of the documents that a data purge deletes: a private
// folder that receives them while the purge runs, then one zip of them,
// "Epuration<yyyyMMddHHmmss>.zip" in the dossier's data folder.
//
// The folder is new, made with mkdtemp inside the data folder, readable
// by its owner only (0700), so that nothing another user or an earlier run
// left there is taken into the zip, and the copies survive a zip that
// cannot be written. The zip holds each regular "*.pdf" file of the folder
// under its own name (links and other files are left out; names are
// passed as they are, never through a shell or a quoted list), is
// written aside and takes its name only once whole, readable by its owner
// only; a zip name already there takes "(1)", "(2)" ... and is never
// replaced. User-interface thread.
#include <QDateTime>

#include "base/Chaine.h"

class EpurationCopiesPdf {
 public:
  EpurationCopiesPdf() = default;
  // Removes the folder, if still there.
  ~EpurationCopiesPdf();
  EpurationCopiesPdf(const EpurationCopiesPdf&) = delete;
  EpurationCopiesPdf& operator=(const EpurationCopiesPdf&) = delete;

  // Makes the private folder in data folder `dataFolder`. False when it
  // cannot be made.
  bool Prepare(const Chaine& dataFolder);
  // The private folder; empty before Prepare.
  const Chaine& GetFolder() const { return m_folder; }
  // Whether `path` is a PDF copy written: a regular file, not empty.
  static bool IsWritten(const Chaine& path);

  // Zips the copies into the data folder (`when` names the zip) and then
  // removes the folder. The zip's path once it is whole; empty when there
  // is no copy, or when the zip cannot be written (GetError says why; the
  // folder and its copies then stay).
  Chaine ZipPdfCopies(const QDateTime& when);
  const Chaine& GetError() const { return m_error; }

 private:
  Chaine m_dataFolder;
  Chaine m_folder;
  Chaine m_error;
};
