#include "register/payment/CTicketNonRegle.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"

bool CTicketNonRegle::IsOuvert(const uint8_t* e) { return IsTicketOuvert(e); }

bool CTicketNonRegle::IsInFilter() { return IsOuvert(static_cast<const uint8_t*>(GetBuffer())); }

void CTicketNonRegle::CleClient(const char* code, uint8_t (&cle)[kTailleCleClient]) {
  std::memset(cle, 0, sizeof cle);
  cle[0] = kTypeTicket;
  std::memcpy(cle + 1, code, strnlen(code, kTailleCleClient - 2));
}

bool CTicketNonRegle::SetClient(const char* code) {
  if (!code || !*code) return false;
  uint8_t cle[kTailleCleClient];
  CleClient(code, cle);
  SetKeyRange(kCleClient, cle, sizeof cle, cle, sizeof cle);
  return true;
}

CFOPaiement::CFOPaiement() : m_liens(std::make_unique<CEchLink>()) {}

CFOPaiement::~CFOPaiement() = default;

bool CFOPaiement::IsInFilter() { return m_liens->GetFirstLienPaiement(static_cast<const uint8_t*>(GetBuffer())) >= 0; }

bool CFOPaiement::SetClient(const char* code) {
  if (!code || !*code) return false;
  uint8_t cle[kTailleCleClient] = {};
  cle[0] = origineCaisse;
  std::memcpy(cle + 1, code, strnlen(code, kTailleCleClient - 2));
  SetKeyRange(kCleNumero, cle, sizeof cle, cle, sizeof cle);
  return true;
}
