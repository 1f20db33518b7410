#pragma once
// A dossier with its company record for the customer tables, and small
// writers of customers, contacts and settings.
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "tests/business/catalogue/CatalogueDossier.h"

class PartiesDossier : public CatalogueDossier {
 public:
  uint8_t* SocieteRecord() { return static_cast<uint8_t*>(Societe().GetBuffer()); }

  // A customer with a billing and a delivery block when given.
  static long AddClient(CClient& clients, const char* code, const char* billing = "", const char* delivery = "",
                        int16_t status = 0) {
    clients.InitBuffer();
    auto* r = static_cast<char*>(clients.GetBuffer());
    std::strcpy(r + CClient::kCode, code);
    std::strcpy(r + CClient::kNom, code);
    std::strcpy(r + CClient::kAdrFacturation, billing);
    std::strcpy(r + CClient::kAdrLivraison, delivery);
    RecordPut<int16_t>(reinterpret_cast<uint8_t*>(r), CClient::kStatut, status);
    return clients.Insert();
  }
  static long AddContact(CContacts& contacts, const char* party, const char* name, bool mainBilling,
                         const char* password = "") {
    contacts.InitBuffer();
    auto* r = static_cast<char*>(contacts.GetBuffer());
    r[CContacts::kTypeTiers] = 0;
    std::strcpy(r + CContacts::kCodeTiers, party);
    std::strcpy(r + CContacts::kNom, name);
    std::strcpy(r + CContacts::kMotDePasseWeb, password);
    r[CContacts::kPrincipalFacturation] = mainBilling ? 1 : 0;
    return contacts.Insert();
  }
};
