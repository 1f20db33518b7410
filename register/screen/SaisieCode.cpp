#include "register/screen/SaisieCode.h"

#include "trace/TraceText.h"

namespace saisie_code {

unsigned NumeroBon(const Chaine& code) {
  const int n = code.GetLength();
  if (n == 0 || n > kTailleMaxBon) return 0;
  unsigned long long numero = 0;
  for (int i = 0; i < n; ++i) {
    const char c = code[i];
    if (c < '0' || c > '9') return 0;
    numero = numero * 10 + unsigned(c - '0');
  }
  return numero > 0xFFFFFFFFull ? 0 : unsigned(numero);
}

namespace {

// The text with no card number left: masking again until none shows (the
// last digits kept may join the next groups into another one).
Chaine Masquer(Chaine texte) {
  for (int i = 0; i < texte.GetLength() && ContainsCardNumber(texte); ++i) texte = MaskCardNumbers(texte);
  return texte;
}

}  // namespace

bool TraiterCode(const Chaine& brut, int source, IEssaisCode& essais) {
  if (source != kClavier && source != kScanner && source != kCarte) return false;
  const Chaine code = brut.Left(kTailleMaxCode);
  const bool clavier = source == kClavier, scanner = source == kScanner;
  Chaine texte;
  // A payment card swiped by mistake: refused, shown masked.
  // The check runs on the data read and on the part of it looked at: a
  // number may show in either alone.
  if (source == kCarte && (ContainsCardNumber(brut) || ContainsCardNumber(code))) {
    texte.FormatId(kMsgCarteInconnue, Masquer(code).GetString());
    essais.Message(kMsgCarteInconnue, texte);
    return false;
  }
  if (code.IsEmpty()) return false;
  if (clavier && essais.Article(code)) return true;
  if ((clavier || scanner) && essais.CodeBarre(code)) return true;
  if (clavier && essais.Gamme(code.Left(8))) return true;
  if (clavier || scanner) {
    if (const unsigned numero = NumeroBon(code); numero != 0 && essais.BonVendable(numero)) {
      // A typed code that a customer bears too: the cashier says which.
      Choix choix = kBon;
      if (clavier && essais.ClientExiste(code)) choix = essais.ChoisirBonOuClient(code);
      if (choix == kAucun) return false;
      if (choix == kBon) return essais.VendreBon(numero);
    }
  }
  if ((clavier || scanner) && essais.TicketAttente(code)) return true;
  if (clavier && essais.Client(code)) return true;
  if (essais.CarteClient(code)) return true;
  // Salesperson codes are typed only: a badge scanned or swiped changes
  // nobody.
  bool inconnu = true;
  if (clavier && essais.Vendeur(code, inconnu)) return true;
  if (clavier) {
    if (inconnu) {
      texte.FormatId(kMsgCodeLuInconnu, code.GetString());
      essais.Message(kMsgCodeInconnu, Chaine(kMsgCodeInconnu, nullptr) + "\n" + texte);
    }
  } else if (scanner) {
    texte.FormatId(kMsgCodeBarreInconnu, code.GetString());
    essais.Message(kMsgCodeBarreInconnu, texte);
  } else {
    texte.FormatId(kMsgCarteInconnue, code.GetString());
    essais.Message(kMsgCarteInconnue, texte);
  }
  return false;
}

}  // namespace saisie_code
