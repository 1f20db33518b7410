#pragma once
// The two lists of the payments entry: one customer's open register
// tickets (an amount still due, not transformed into another document) and
// the register payments of that customer that settled tickets (those with
// at least one link). User-interface thread.
#include <cstdint>
#include <memory>

#include "business/documents/CEchLink.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"

class CTicketNonRegle : public CPiece {
 public:
  // Key 2 of the document table: {type, customer code} opens its prefix.
  static constexpr int kCleClient = 2;
  static constexpr int kTailleCleClient = 12;
  static constexpr uint8_t kTypeTicket = 24;
  // Tickets saved by an older build cannot take several payments.
  static constexpr int32_t kVersionAvancee = 5961;

  // An amount still due, and no document generated from it.
  static bool IsOuvert(const uint8_t* entete);
  bool IsInFilter() override;
  // The range of the customer's tickets; false without a code.
  bool SetClient(const char* code);
  // The 12 bytes {24, code} of key 2.
  static void CleClient(const char* code, uint8_t (&cle)[kTailleCleClient]);
};

class CFOPaiement : public CPaiement {
 public:
  // Key 3 of the payment table: {origin kind, customer code}.
  static constexpr int kTailleCleClient = 12;

  CFOPaiement();
  ~CFOPaiement() override;
  // A payment with at least one link.
  bool IsInFilter() override;
  // The range of the customer's register payments; false without a code.
  bool SetClient(const char* code);
  CEchLink& Liens() { return *m_liens; }

 private:
  std::unique_ptr<CEchLink> m_liens;
};
