#include "register/settings/VerifierDonneesCaisse.h"

#include <cstring>
#include <vector>

#include "business/company/CIDCaisse.h"
#include "business/company/CSociete.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CClient.h"
#include "business/parties/CRepresentant.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"

using namespace register_settings;

namespace {

// Strings of the default records.
enum : unsigned {
  kVendeurCode = 6838,
  kVendeurNom = 6839,
  kClientCode = 6840,
  kClientNom = 6841,
};

// The default payment modes, in the order they are inserted.
const struct {
  unsigned code;
  unsigned name;
  uint8_t nature;
} kModes[] = {{6842, 6843, 4}, {7479, 7482, 3}, {7484, 7485, 0}};

constexpr uint8_t kNatureEspeces = 4;

Chaine Text(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return text;
}

void Put(GDataTable& table, int offset, int size, const Chaine& text) {
  text.CopyToBuffer(static_cast<char*>(table.GetBuffer()) + offset, size, 0);
}

// The position of the record whose key 0, a text field of `size` bytes,
// is `code`; -1 when there is none.
long Find(GDataTable& table, int size, const Chaine& code) {
  if (code.IsEmpty()) return -1;
  std::vector<char> key(size, 0);
  code.CopyToBuffer(key.data(), size, 0);
  return table.GetEqual(0, key.data(), size);
}

// Inserts the default records of the tables that are empty, all in one
// transaction: a failed insert leaves every table as it was, and the next
// check tries again.
void CreerEnregistrementsParDefaut(CClient& clients, CModeRegl& modes, CRepresentant& vendeurs) {
  const bool client = clients.GetFirst(0) < 0;
  const bool mode = modes.GetFirst(0) < 0;
  const bool vendeur = vendeurs.GetFirst(0) < 0;
  if (!client && !mode && !vendeur) return;
  if (!clients.StartTransaction()) return;
  bool ok = true;
  if (client) {
    clients.InitBuffer();
    Put(clients, CClient::kCode, CClient::kCodeSize, Text(kClientCode));
    Put(clients, CClient::kNom, CClient::kNomSize, Text(kClientNom));
    ok = clients.Insert() >= 0;
  }
  for (const auto& m : kModes) {
    if (!ok || !mode) break;
    modes.InitBuffer();
    Put(modes, CModeRegl::kCode, CModeRegl::kTailleCode, Text(m.code));
    Put(modes, CModeRegl::kLibelle, CModeRegl::kTailleLibelle, Text(m.name));
    auto* r = static_cast<uint8_t*>(modes.GetBuffer());
    r[CModeRegl::kNature] = m.nature;
    // One instalment: the whole amount, no delay, no end-of-term rule.
    r[CModeRegl::kPourcentage] = 100;
    const int16_t delai = 0;
    std::memcpy(r + CModeRegl::kDelai, &delai, sizeof delai);
    r[CModeRegl::kRegleTerme] = 0;
    ok = modes.Insert() >= 0;
  }
  if (ok && vendeur) {
    vendeurs.InitBuffer();
    Put(vendeurs, CRepresentant::kCode, CRepresentant::kCodeSize, Text(kVendeurCode));
    Put(vendeurs, CRepresentant::kNom, CRepresentant::kNomSize, Text(kVendeurNom));
    ok = vendeurs.Insert() >= 0;
  }
  if (ok)
    clients.CloseTransaction();
  else
    clients.AbortTransaction();
}

// The code of the cash payment mode: "ES" when it exists, else the first
// mode of the cash nature in the table's order; empty when there is none.
Chaine ModeEspeces(CModeRegl& modes) {
  const Chaine es = Text(kModes[0].code);
  if (Find(modes, CModeRegl::kTailleCode, es) >= 0) return es;
  for (long p = modes.GetFirst(0); p >= 0; p = modes.GetNext()) {
    const auto* r = static_cast<const char*>(modes.GetBuffer());
    if (static_cast<uint8_t>(r[CModeRegl::kNature]) == kNatureEspeces)
      return Chaine(r + CModeRegl::kCode, CModeRegl::kTailleCode, true);
  }
  return Chaine();
}

void RemplirClesParDefaut(CRegisterSettings& settings, CClient& clients, CModeRegl& modes) {
  if (!settings.GetClientParDefaut().IsEmpty() && !settings.GetModeReglementEspeces().IsEmpty() &&
      !settings.GetText(kImpressions, kImprimanteTicket).IsEmpty())
    return;
  CRegisterSettings::Writer writer(settings);
  if (!writer.IsOpen()) return;
  // The file was read again: what another writer stored meanwhile counts.
  if (settings.GetClientParDefaut().IsEmpty()) {
    const Chaine divers = Text(kClientCode);
    if (Find(clients, CClient::kCodeSize, divers) >= 0) writer.Set(kVentes, kClientParDefaut, divers);
  }
  if (settings.GetModeReglementEspeces().IsEmpty()) {
    const Chaine especes = ModeEspeces(modes);
    if (!especes.IsEmpty()) writer.Set(kCaisse, kModeReglementEspeces, especes);
  }
  writer.Commit();
}

// The anonymous customer collects no loyalty points.
void SortirClientParDefautDeLaFidelite(const CRegisterSettings& settings, CClient& clients) {
  const long pos = Find(clients, CClient::kCodeSize, settings.GetClientParDefaut());
  if (pos < 0 || !static_cast<const char*>(clients.GetBuffer())[CClient::kFidelite]) return;
  if (clients.Lock(pos, true) < 0) return;
  static_cast<char*>(clients.GetBuffer())[CClient::kFidelite] = 0;
  clients.RazFidelite(true);
  clients.Update(pos);
  clients.Unlock();
}

}  // namespace

long VerifierDonneesCaisse(CSociete& societe, CRegisterSettings* settings, const CIDCaisse* caisse) {
  const long pos = societe.VerifierSociete();
  if (pos < 0) return pos;
  // The depot this register works with, in the buffer only.
  if (caisse && !caisse->GetNumCaisse().IsEmpty()) {
    const auto* till = static_cast<const char*>(caisse->GetBuffer());
    const Chaine depot(till + CIDCaisse::kDepot, CIDCaisse::kDepotSize, true);
    if (!depot.IsEmpty())
      depot.CopyToBuffer(static_cast<char*>(societe.GetBuffer()) + CSociete::kDepotDefaut, CIDCaisse::kDepotSize, 0);
  }
  CClient clients;
  CModeRegl modes;
  CRepresentant vendeurs;
  CreerEnregistrementsParDefaut(clients, modes, vendeurs);
  if (settings && settings->IsOpen()) {
    RemplirClesParDefaut(*settings, clients, modes);
    SortirClientParDefautDeLaFidelite(*settings, clients);
  }
  return pos;
}
