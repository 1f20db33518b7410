#pragma once
// Printing of sales, purchase and stock documents: one document or a
// selection, through the document print dialog (or the e-mail dialog), one
// report run per document with PrintDocumentCallback, the down-payment
// invoices of a document, then the printed flag and the model used written
// back into each document.
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "framework/plandor/Plandor.h"

class CPiece;
class GDocument;
class QWidget;
class SPrintPiece;
class CompositeDoc;

// The sections of the document models.
enum {
  kSectionHeader = 0,
  kSectionArticleLine = 1,
  kSectionLineText = 2,
  kSectionComment = 3,
  kSectionSubtotal = 4,
  kSectionComponent = 5,
  kSectionComponentDetail = 6,
  kSectionMemo = 7,
  kSectionPicture = 8,
  kSectionAlternativeLine = 9,
  kSectionSubscription = 10,
  kSectionOtherFooter = 10,
  kSectionSubscriptionLine = 11,
  kSectionSubscriptionComment = 12,
  kSectionSubscriptionArticle = 13,
  kSectionSalesFooter = 14,
  kSectionPaymentsBefore = 15,
  kSectionPayment = 16,
  kSectionPaymentsAfter = 17,
};

// The print modes of PrintDocuments.
enum { kPrintModeDialog = 0, kPrintModeFax = 1, kPrintModeMail = 2 };

// The call-back of one document's run: 0 when it finished (also when the
// document cannot be read), 1 when the report stopped.
int PrintDocumentCallback(SReport* handle);

// Prints the document whose header record is `document` (the first of the
// selection when there is one). `source`: the document window editing it,
// or null; without a selection its unsaved changes are saved before the
// document is read by the key `document` then holds. 1 when the dialog was confirmed with an output, 0 when it was
// cancelled or the mode is not available (fax).
int PrintDocuments(QWidget* parent, const uint8_t* document, const std::vector<int32_t>* selection,
                   GDocument* source, int mode);

// Prints the document at `position` of the document table, with no dialog
// and nothing written back into it, with its kind's print model (a name
// the library does not list giving the family's first model) as a PDF
// file at `path`, which it replaces. False when the document or a model is
// missing or no file was written.
bool PrintDocumentPdf(long position, const Chaine& path);

// Prints the down-payment invoices of the document in `pieces`' buffer
// with the master's down-payment model and copies.
void PrintDownPaymentInvoices(CPiece& pieces, const SPrintPiece& master, int mode, const Chaine& family,
                              const Chaine& path, const Chaine& outputFile, CompositeDoc* composite);

// Writes back into the document at `position` of the document table,
// under its record lock and on the record read again there, the printed
// flag, the copies (when `copies` is not negative) and the model id of
// `slot` (when `slot` is not negative); nothing else of the record
// changes. False when the document is held elsewhere or the write failed.
bool WriteBackPrinted(long position, int copies, int slot, uint64_t muid);

// Marks the labels of the document at `position` printed, the same way;
// false when it is held elsewhere or the write failed.
bool WriteBackLabelsPrinted(long position);

// A quote in preparation moves to "under way" (it was sent); false when it
// is no such quote or is held elsewhere.
bool MarkQuoteSent(long position);

// Where the dialogs of document printing come from; tests put theirs.
struct DocumentPrintServices {
  // The print dialog on the master settings: the command that closed it.
  std::function<int(SPrintPiece& master, GDocument* source, QWidget* parent)> printDialog;
  // The e-mail dialog: fills the master's mail recipients; the command
  // (ID_REPORT_PDF to send, 2 to cancel).
  std::function<int(SPrintPiece& master, QWidget* parent)> mailDialog;
  static DocumentPrintServices& Get();
};

// The e-mail address of the main billing contact of the document's party
// (the customer of a sales document, the supplier of the others); empty
// when there is none.
Chaine DocumentPartyMail(const uint8_t* header);

