#include "management/app/CTQSMSRecipient.h"

#include "base/AppIdentity.h"
#include "data/ReferenceCaches.h"
#include "management/app/CTralonApp.h"

namespace {

const Chaine& NumberOf(const STQSMSParty& party, const Chaine& number) {
  return number.IsEmpty() ? party.mobile : number;
}

}  // namespace

CTQSMSRecipient::CTQSMSRecipient(const STQSMSParty& party, const SPaysCache* country, const Chaine& number)
    : ESMSRecipient(NumberOf(party, number), CountryCode(party, country), DisplayName(party), -1) {}

CTQSMSRecipient::CTQSMSRecipient(const STQSMSParty& party, const Chaine& contactName, const SPaysCache* country,
                                 const Chaine& number)
    : ESMSRecipient(NumberOf(party, number), CountryCode(party, country), DisplayName(party, contactName), -1) {}

Chaine CTQSMSRecipient::DisplayName(const STQSMSParty& party) {
  if (!party.partyName.IsEmpty()) return party.partyName;
  Chaine name = party.personName;
  if (!party.firstName.IsEmpty()) {
    name += " ";
    name += party.firstName;
  }
  return name;
}

Chaine CTQSMSRecipient::DisplayName(const STQSMSParty& party, const Chaine& contactName) {
  const Chaine name = DisplayName(party);
  if (contactName.IsEmpty()) return name;
  if (name.IsEmpty()) return contactName;
  Chaine both;
  both.Format("%s (%s)", name.GetString(), contactName.GetString());
  return both;
}

Chaine CTQSMSRecipient::CountryCode(const STQSMSParty& party, const SPaysCache* country) {
  if (!country)
    if (CTralonApp* app = CTralonApp::GetApp()) country = app->FindPays(party.countryId);
  if (country) return Chaine(country->codeISO, sizeof country->codeISO, true);
  return GetAppCountryCode();
}
