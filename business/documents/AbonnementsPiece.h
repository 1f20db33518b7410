#pragma once
// The subscription processing of document lines. Subscriptions live with
// the customers, above this library: their library registers the
// processing here and the document model calls it when set.
#include <cstdint>

class CLigne;
class CPiece;

class IAbonnementsPiece {
 public:
  virtual ~IAbonnementsPiece() = default;
  // A refusal that a failed write caused, with no message of its own.
  static constexpr unsigned kEchecEcriture = 1;
  // Messages of a subscription this document's customer cannot use.
  static constexpr unsigned kMsgInutilisable = 7374, kMsgAutreClient = 7375;

  // The processing works on the line in the buffer of `ligne`, the
  // document's own line table, and changes its subscription number there;
  // the document model writes the line.
  // One passage of the line's subscription used by the document: 0, or
  // why it is refused (a message number, or kEchecEcriture).
  virtual unsigned UtiliserPassage(CPiece& piece, CLigne& ligne) = 0;
  // The line's passage given back, its history entry deleted and its
  // subscription number cleared.
  virtual bool RendrePassage(CPiece& piece, CLigne& ligne) = 0;
  // The subscription the line sells, created; the line takes its number.
  virtual bool VendreAbonnement(CPiece& piece, CLigne& ligne) = 0;
  // The subscription the line sold, deleted with its articles.
  virtual bool SupprimerAbonnement(CPiece& piece, CLigne& ligne) = 0;
  // The history entry of the line, made from another line, given back to
  // that line and its document (nothing to do when the line has no entry
  // or its source line is gone). False when the entry could not be written.
  virtual bool RattacherHistorique(CLigne& ligne) = 0;
  // The usage id of the line's subscription when it exists, else 0.
  virtual int32_t UsageExistant(CLigne& ligne) = 0;
  // The VAT code of the line's subscription: its usage's, else that of the
  // subscription its article code describes; -1 when neither exists.
  virtual int CodeTVA(CLigne& ligne) = 0;
};

namespace documents {
// The registered processing (null: none).
IAbonnementsPiece* GetAbonnementsPiece();
void SetAbonnementsPiece(IAbonnementsPiece* abonnements);
}  // namespace documents
