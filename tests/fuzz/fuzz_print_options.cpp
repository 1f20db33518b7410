// The print options of a register, read from a settings file edited by
// hand: read, written back, and read again to the same options.
#include <cstdio>
#include <cstdlib>

#include "register/till/IOptionImpression.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

bool Same(const IOptionImpression& a, const IOptionImpression& b) {
  return a.m_ticketSpecifique == b.m_ticketSpecifique && a.m_attenteSpecifique == b.m_attenteSpecifique &&
         a.m_impressionCheque == b.m_impressionCheque && a.m_exemplaires == b.m_exemplaires &&
         a.m_exemplairesAttente == b.m_exemplairesAttente && a.m_imprimanteTicket == b.m_imprimanteTicket &&
         a.m_imprimanteAttente == b.m_imprimanteAttente && a.m_imprimanteCoupon == b.m_imprimanteCoupon &&
         a.m_modeleTicketWin == b.m_modeleTicketWin && a.m_modeleCheque == b.m_modeleCheque &&
         a.m_modeleBonAchat == b.m_modeleBonAchat;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = InputFile(data, size, "Prefs001.ini");
  CRegisterSettings settings;
  if (!settings.Open(Chaine(path.c_str()))) return 0;
  const IOptionImpression options(settings);
  volatile bool sink = options.FacturePossible();
  (void)sink;
  {
    CRegisterSettings::Writer writer(settings);
    if (!writer.IsOpen() || !options.Ecrire(writer) || !writer.Commit()) return 0;
  }
  const IOptionImpression again(settings);
  if (!Same(options, again)) {
    std::fprintf(stderr, "options written back read otherwise\n");
    abort();
  }
  return 0;
}
