// A code typed, scanned or swiped on the sales screen: whatever the input
// and the answers of the tries, a payment card number never reaches a try
// or a message in clear, a salesperson is tried for typed codes only, a
// voucher only for a short number, no try sees more than the longest code,
// and at most one message is shown.
#include "register/screen/SaisieCode.h"
#include "tests/fuzz/FuzzInput.h"
#include "trace/TraceText.h"

namespace {

using namespace saisie_code;

struct Essais : IEssaisCode {
  uint8_t reponses = 0;
  int source = 0;
  int messages = 0;
  void Voir(const Chaine& code) {
    if (code.GetLength() > kTailleMaxCode) __builtin_trap();
    if (source == kCarte && ContainsCardNumber(code)) __builtin_trap();
  }
  bool Bit(int i, const Chaine& code) {
    Voir(code);
    return (reponses >> i) & 1;
  }
  bool Article(const Chaine& c) override { return Bit(0, c); }
  bool CodeBarre(const Chaine& c) override { return Bit(1, c); }
  bool Gamme(const Chaine& c) override {
    if (c.GetLength() > 8) __builtin_trap();
    return Bit(2, c);
  }
  bool BonVendable(unsigned n) override {
    if (n == 0) __builtin_trap();
    return (reponses >> 3) & 1;
  }
  bool VendreBon(unsigned) override { return true; }
  bool TicketAttente(const Chaine& c) override { return Bit(4, c); }
  bool ClientExiste(const Chaine& c) override { return Bit(5, c); }
  bool Client(const Chaine& c) override { return Bit(6, c); }
  bool CarteClient(const Chaine& c) override { return Bit(7, c); }
  bool Vendeur(const Chaine& c, bool& inconnu) override {
    if (source != kClavier) __builtin_trap();
    Voir(c);
    inconnu = reponses & 1;
    return false;
  }
  Choix ChoisirBonOuClient(const Chaine& c) override {
    if (source != kClavier) __builtin_trap();
    Voir(c);
    return Choix(reponses % 3);
  }
  void Message(unsigned, const Chaine& texte) override {
    if (++messages > 1) __builtin_trap();
    if (source == kCarte && ContainsCardNumber(texte)) __builtin_trap();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Essais essais;
  essais.source = data[0] % 4;
  essais.reponses = data[1];
  TraiterCode(InputText(data + 2, size - 2), essais.source, essais);
  return 0;
}
