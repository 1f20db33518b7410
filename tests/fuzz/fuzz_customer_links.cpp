// The texts a customer window turns into addresses or takes from a card
// reader: a mail address, a web site, a card's track.
#include "management/recordviews/CClientFiche.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Chaine text = InputText(data, size);
  CClientFiche::LienMail(text);
  CClientFiche::LienWeb(text);
  CClientFiche::IsCarteBancaire(text);
  return 0;
}
