#pragma once
// The sending of sales documents to another installation: the documents
// file "Pieces.xml" (ExportPiecesToXml, its elements in ZephalSaisie.h),
// the sent flag of the documents that went (MarkPiecesSent), and the two
// ways out, by exchange message or into a file the user chose, with the
// usage counters of each. User-interface thread.
#include <vector>

#include "base/Chaine.h"

class EStatsLog;
class QWidget;
class ZephalManager;
class ZephalMsg;

namespace exchange_pieces {
// The file attached to a documents message.
constexpr const char* kNomFichier = "Pieces.xml";
// Usage counters: by message sent (the written count) and failed (1), to
// a file written (the written count) and failed (1).
enum { kCompteurMessage = 2010, kCompteurMessageEchec = 2011, kCompteurFichier = 2012, kCompteurFichierEchec = 2013 };
}  // namespace exchange_pieces

// Writes the document headers at `positions`, in that order, with what
// goes with them into the file `path`: an order paid with a payment that
// made a down-payment invoice is sent only when the user says so (asked
// once per document). With `message`, each document written adds its
// summary to the message's text. The file is written whole or not at all
// (an existing one replaced only once the new one is complete). Returns
// the number of documents written (their positions in `written`); 0 when
// none was (nothing sent: 5441, no file); -1 when the file could not be
// written (said). Messages show over `parent`.
int ExportPiecesToXml(const std::vector<long>& positions, const Chaine& path, ZephalMsg* message,
                      QWidget* parent = nullptr, std::vector<long>* written = nullptr);

// Sets the sent flag of the headers at `positions`, all in one
// transaction: false, nothing flagged, when one cannot be written.
bool MarkPiecesSent(const std::vector<long>& positions);

// Sends the documents at `positions` attached to `message` through
// `manager`: "Pieces.xml" is written in a private temporary folder that
// goes once the message did. Only once the carrier took the message are
// the documents written flagged as sent and `counterSent` raised by their
// number; otherwise 6389 is said, the counter 2011 raised by 1 and nothing
// flagged. The number of documents sent; 0 when there was nothing to send
// (5441 said, the counter 2011 raised by 1), -1 when the sending failed.
int SendPiecesByMessage(const std::vector<long>& positions, ZephalMsg message, ZephalManager* manager,
                        EStatsLog* stats, int counterSent, QWidget* parent);
// Writes the documents at `positions` into `path`; once the file is
// whole, flags them and raises the counter 2012 by their number;
// otherwise the counter 2013 by 1. The number of documents written.
int ExportPiecesToFile(const std::vector<long>& positions, const Chaine& path, EStatsLog* stats, QWidget* parent);

// The dossier's event ("ESD") of a sending from the list: the recipient,
// the plural type name, then each selected document's prefix and number.
Chaine EnvoiPiecesEvenement(const Chaine& nom, const Chaine& adresse, const Chaine& type,
                            const std::vector<long>& positions);

// The company name of the dossier's information record: the reference of
// the messages this installation sends.
Chaine EnvoiPiecesReference();
