#pragma once
// CTQSMSRecipient: the recipient of an SMS or a call built from what a
// customer, supplier or contact window shows: the number (the one typed,
// else the party's mobile), the ISO code of the party's country (else the
// dossier's, else the program's) and the name shown (the company, else
// the person; with a contact, "company (contact)").
#include <cstdint>

#include "base/Chaine.h"
#include "framework/talquin/ESMSRecipient.h"

struct SPaysCache;

// The texts of a party record that a recipient takes.
struct STQSMSParty {
  Chaine partyName;  // the company name
  Chaine personName;
  Chaine firstName;
  Chaine mobile;
  int16_t countryId = 0;
};

class CTQSMSRecipient : public ESMSRecipient {
 public:
  CTQSMSRecipient(const Chaine& number, const Chaine& country, const Chaine& name)
      : ESMSRecipient(number, country, name, -1) {}
  explicit CTQSMSRecipient(const ESMSRecipient& other) : ESMSRecipient(other) {}
  // `country` null: the country of the party's id in the open dossier.
  CTQSMSRecipient(const STQSMSParty& party, const SPaysCache* country, const Chaine& number);
  // With the contact of the party named `contactName`.
  CTQSMSRecipient(const STQSMSParty& party, const Chaine& contactName, const SPaysCache* country,
                  const Chaine& number);
  ~CTQSMSRecipient() override = default;

  // The name shown for `party`, and with its contact `contactName`.
  static Chaine DisplayName(const STQSMSParty& party);
  static Chaine DisplayName(const STQSMSParty& party, const Chaine& contactName);
  // The ISO code of `country`, else of the party's country in the open
  // dossier, else the program's country.
  static Chaine CountryCode(const STQSMSParty& party, const SPaysCache* country);
};
