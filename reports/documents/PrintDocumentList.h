#pragma once
// Printing documents without the document print dialog: one given
// document to a PDF file in a folder (the export of documents, the
// partner exchange module's requests), and one document ordered by the
// batch printing of order files.
#include <cstdint>
#include <functional>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "framework/plandor/Plandor.h"

class SPrintPiece;

// What the list print tells the partner exchange module about the request
// it serves; the module installs its own (nothing is told without it).
struct ExchangeServices {
  enum { kErrorDocumentNotFound = 76, kErrorModelMissing = 78 };
  // Fails the pending PDF, then sets the request's error.
  std::function<void(int code, const Chaine& text)> requestError;
  // The request's PDF was written to `path`.
  std::function<void(const Chaine& path)> outputFile;
  // The request is done (`success`).
  std::function<void(bool success)> endPdf;
  static ExchangeServices& Get();
};

// The file name of the PDF of one document written in a folder: the kind
// word ("Devis ", "CommandeClient ", "BL ", "Vente ", "FactureAcompte ",
// "CommandeFourn ", "Reception ", "Achat "), the prefix and a blank when
// there is one, the number and ".pdf", made a valid file name.
Chaine DocumentPdfName(int type, const char* prefix, int32_t number);

// Writes the produced file `produced` as `name` (made a valid file name)
// in `folder`: the file is created there, never over an existing file nor
// through a link; a name taken gets " (2)", " (3)"... before its
// extension. The written path; empty (with `error`) when the folder is no
// folder, the name would leave it, or the file cannot be written (nothing
// is left behind then).
Chaine PublishFile(const Chaine& produced, const Chaine& folder, const Chaine& name, Chaine* error = nullptr);

// Not silent, without a position nor a folder: the print of documents
// through its dialog (RunPrintDocumentList). Otherwise:
// prints the document at `position` to a PDF in `folder` (named by
// DocumentPdfName) with the model of its kind (`check`: a name the library
// does not list becomes the family's first). `silent`: errors go to the
// exchange module (76 document not found, 78 model missing with message
// 7305) instead of the user. The written path; empty when nothing was
// written.
Chaine PrintDocumentList(bool silent, long position, const Chaine& folder, const EDate& date, bool check);

// Prints one document ordered by batch printing: the document of `type`
// with the 8-byte block of prefix (4 bytes) and number, `copies` (below 1:
// the document's own), the model text (empty: the kind's model; digits: a
// model id of the library; "family@name"; a model name; or the path of a
// model file, which must lie inside the model library), on printer
// `printerId` (-1: the delivery-note printer for delivery notes, else the
// default). The notification is posted once when the job has ended; when
// nothing can be printed (no such document, no exclusive use of the
// document file, no model) it is marked failed and handled at once. True
// when the document was sent to the printer.
bool PrintDocumentForBatch(int type, const uint8_t* block, int copies, const Chaine& model, int printerId,
                           EIdlePrintMessage* notification);

// Where the batch print sends its runs; tests put theirs (the engine by
// default).
struct BatchPrintServices {
  std::function<int(const Chaine& title, const ReportCallback& callback, SPrintPiece* run)> print;
  static BatchPrintServices& Get();
};

// An end-of-job notification that can be told that its job failed.
class EIdlePrintMessageFailable : public EIdlePrintMessage {
 public:
  void SetFailed() { m_failed = true; }
  bool IsFailed() const { return m_failed; }

 private:
  bool m_failed = false;
};
