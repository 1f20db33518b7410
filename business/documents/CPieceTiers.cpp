// The party of a document: what a header takes from its customer or
// supplier record, from the party's family, main addresses and main
// contacts, and the time stamp of the header's writes.
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/documents/BlocsTiers.h"
#include "business/documents/CFraisPort.h"
#include "business/documents/CPiece.h"
#include "data/EAppServices.h"

namespace {

static_assert(CPiece::kCodeTiers + BlocsTiers::kTailleBloc == CPiece::kEntierTiers);
static_assert(CPiece::kCodeDevise == CPiece::kCodeTiers + BlocsTiers::kCodeDevise &&
              CPiece::kRemiseTTC == CPiece::kCodeTiers + BlocsTiers::kRemiseTTC &&
              CPiece::kCodeFraisPort == CPiece::kCodeTiers + BlocsTiers::kCodeFraisPort);
static_assert(CPiece::kTailleAdresse == BlocsTiers::kTailleAdresse &&
              CPiece::kTailleContact == BlocsTiers::kTailleBlocContact);

// The key of a party's main record of one use: kind, code (11 bytes), the
// use when there is one, then the main flag.
int ClePrincipale(uint8_t (&cle)[BlocsTiers::kTailleCode + 3], uint8_t type, const uint8_t* tiers, int usage) {
  std::memset(cle, 0, sizeof cle);
  cle[0] = type;
  const auto* code = reinterpret_cast<const char*>(tiers + BlocsTiers::kCode);
  std::memcpy(cle + 1, code, strnlen(code, BlocsTiers::kTailleCode - 1));
  int n = 1 + BlocsTiers::kTailleCode;
  if (usage >= 0) cle[n++] = static_cast<uint8_t>(usage);
  cle[n++] = 1;
  return n;
}

// Reads the record of `table` found by `cle` on key `numero`; null when
// there is none.
const uint8_t* LirePrincipal(EDataTable& table, int numero, const uint8_t* cle, int taille) {
  table.SetReadLinks(false);
  if (table.GetEqual(numero, cle, taille) < 0) return nullptr;
  return static_cast<const uint8_t*>(table.GetBuffer());
}

bool TexteVide(const uint8_t* r, int offset) { return r[offset] == 0; }

}  // namespace

uint8_t* CPiece::SetHeureModif(const sTime* heure) {
  sTime maintenant;
  if (!heure) {
    maintenant.SetCurrent(1);
    heure = &maintenant;
  }
  RecordPut<sTime>(Record(), kHeureModif, *heure);
  return Record() + kHeureModif;
}

CPiece::TablesTiers::TablesTiers()
    : clients(BlocsTiers::kTableClients, nullptr), fournisseurs(BlocsTiers::kTableFournisseurs, nullptr) {
  clients.SetReadLinks(false);
  fournisseurs.SetReadLinks(false);
}

CPiece::TablesTiersLues::TablesTiersLues()
    : famillesClients(BlocsTiers::kTableFamillesClients, nullptr),
      famillesFournisseurs(BlocsTiers::kTableFamillesFournisseurs, nullptr),
      adresses(BlocsTiers::kTableAdresses, nullptr),
      contacts(BlocsTiers::kTableContacts, nullptr) {
  modes.SetReadLinks(false);
  famillesClients.SetReadLinks(false);
  famillesFournisseurs.SetReadLinks(false);
}

void CPiece::InitTiersCommun(const uint8_t* tiers, bool client) {
  uint8_t* r = Record();
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const EAppServices* app = EAppServices::Get();
  const bool caisse = app && app->IsFrontOffice();

  std::memcpy(r + kCodeTiers, tiers, BlocsTiers::kTailleBloc);
  RecordPut<int16_t>(r, kEntierTiers, RecordGet<int16_t>(tiers, BlocsTiers::kEntierApresBloc));
  r[kOctetTiers] = tiers[BlocsTiers::kOctetApresBloc];
  if (client) r[kNumTarif] = tiers[BlocsTiers::kClientTarif];

  if (TexteVide(r, kCodeDevise) && societe) {
    std::memcpy(r + kCodeDevise, societe + CSociete::kCodeDevise, kTailleCodeDevise);
    r[kCodeDevise + kTailleCodeDevise - 1] = 0;
  }
  // The register works in the company's depot whatever the party says.
  if (caisse && societe) {
    std::memset(r + kCodeDepot, 0, kTailleCodeDepot);
    std::memcpy(r + kCodeDepot, societe + CSociete::kDepotDefaut,
                strnlen(reinterpret_cast<const char*>(societe + CSociete::kDepotDefaut), kTailleCodeDepot - 1));
  }
  if (TexteVide(r, kCodeDepot) && app) {
    const Chaine& depot = app->GetCurrentDepot();
    std::memset(r + kCodeDepot, 0, kTailleCodeDepot);
    std::memcpy(r + kCodeDepot, depot.GetString(), std::min(depot.GetLength(), kTailleCodeDepot - 1));
  }

  if (!r[kSaisieTTC] && tiers[BlocsTiers::kRemiseTTC]) r[kRemiseTTC] = 0;

  {
    CDevises& devises = m_devisesLues.Get();
    devises.SetReadLinks(false);
    if (devises.GetEqual(0, r + kCodeDevise, kTailleCodeDevise) >= 0)
      RecordPut<double>(r, kTauxDevise, devises.GetTauxADate(RecordGet<EDate>(r, kDatePiece)));
  }

  // The transport mode of the party's family, else the company's.
  {
    TablesTiersLues& gardees = m_tablesTiers.Get();
    EDataTable& familles = client ? gardees.famillesClients : gardees.famillesFournisseurs;
    const int code = client ? BlocsTiers::kClientCodeFamille : BlocsTiers::kFournCodeFamille;
    int32_t mode = 0;
    if (tiers[code] != 0 && familles.GetEqual(0, tiers + code, BlocsTiers::kTailleCodeFamille) >= 0)
      mode = RecordGet<int32_t>(static_cast<const uint8_t*>(familles.GetBuffer()),
                                client ? BlocsTiers::kFamCliModeTransport : BlocsTiers::kFamFournModeTransport);
    if (mode == 0 && societe)
      mode = RecordGet<int32_t>(societe, client ? CSociete::kModeTransportFamCli : CSociete::kModeTransportFamFourn);
    RecordPut<int32_t>(r, kModeTransport, mode);
  }

  InitConditionsReglement(true);
  std::memset(r + kCodeReglementTicket, 0, kTailleCodeReglement);
  std::memcpy(r + kCodeReglementTicket, tiers + BlocsTiers::kCodeModeRegl, kTailleCodeReglement - 1);

  // Shipping costs: the register takes none from its customer.
  if (!caisse) {
    CFraisPort& port = GetFraisPort();
    port.InitBuffer();
    if (tiers[BlocsTiers::kCodeFraisPort] != 0) {
      auto* f = static_cast<uint8_t*>(port.GetBuffer());
      std::memcpy(f + CFraisPort::kCode, tiers + BlocsTiers::kCodeFraisPort, kTailleCodeFraisPort - 1);
      RecalcTVAPort();
    } else {
      RecordPut<double>(r, kFraisPortHT, 0);
      r[kCodeTVAPort] = 0;
    }
  }

  InitAdressesContactsTiers(tiers, client);
}

void CPiece::InitAdressesContactsTiers(const uint8_t* tiers, bool client) {
  uint8_t* r = Record();
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const uint8_t type = client ? BlocsTiers::tiersClient : BlocsTiers::tiersFournisseur;
  uint8_t cle[BlocsTiers::kTailleCode + 3];

  struct Region {
    int offset, pays;
    uint8_t usage;
  };
  const Region adresses[] = {{kAdresse1, kCodePays1, BlocsTiers::usageFacturation},
                             {kAdresse2, kCodePays2, BlocsTiers::usageLivraison}};
  TablesTiersLues& gardees = m_tablesTiers.Get();
  EDataTable& tableAdresses = gardees.adresses;
  for (const Region& a : adresses) {
    const int n = ClePrincipale(cle, type, tiers, a.usage);
    if (const uint8_t* trouvee = LirePrincipal(tableAdresses, BlocsTiers::kCleAdressePrincipale, cle, n)) {
      std::memcpy(r + a.offset, trouvee + BlocsTiers::kAdresse, kTailleAdresse);
    } else {
      std::memset(r + a.offset, 0, kTailleAdresse);
      RecordPut<int16_t>(r, a.pays, societe ? RecordGet<int16_t>(societe, CSociete::kPaysSociete) : 0);
    }
  }

  // A supplier's main contact serves both uses.
  const int cles[] = {BlocsTiers::kCleContactPrincipalFact,
                      client ? BlocsTiers::kCleContactPrincipalLiv : BlocsTiers::kCleContactPrincipalFact};
  const int regions[] = {kContactFacturation, kContactLivraison};
  EDataTable& contacts = gardees.contacts;
  for (int i = 0; i < 2; ++i) {
    std::memset(r + regions[i], 0, kTailleContact);
    const int n = ClePrincipale(cle, type, tiers, -1);
    if (const uint8_t* trouve = LirePrincipal(contacts, cles[i], cle, n))
      BlocsTiers::CopierBlocContact(r + regions[i], trouve + BlocsTiers::kContact);
  }
}

void CPiece::InitTiersClient(const uint8_t* tiers) {
  uint8_t* r = Record();
  InitTiersCommun(tiers, true);
  if (IsReglesTicket()) {
    RecordPut<double>(r, kTauxRemiseSupp, 0);
    RecordPut<double>(r, kMontantRemiseSupp, 0);
  }
  RecordPut<double>(r, kTauxEscompte, RecordGet<double>(tiers, BlocsTiers::kClientTauxEscompte));
  r[kAutoLiquidation] = tiers[BlocsTiers::kClientAutoLiquidation] ? 1 : 0;
  std::memset(r + kTexteAutoLiquidation, 0, kTailleTexteAutoLiquidation);
  if (r[kAutoLiquidation]) {
    r[kSaisieTTC] = 0;
    const Chaine texte = CSociete::GetTexteAutoLiquidation(EAppServices::CurrentSocieteRecord());
    std::memcpy(r + kTexteAutoLiquidation, texte.GetString(),
                std::min(texte.GetLength(), kTailleTexteAutoLiquidation));
  }
}

void CPiece::InitTiersFourn(const uint8_t* tiers) {
  uint8_t* r = Record();
  InitTiersCommun(tiers, false);
  const int16_t delai = RecordGet<int16_t>(tiers, BlocsTiers::kFournDelaiLivraison);
  RecordPut<int16_t>(r, kDelaiLivraison, delai);
  EDate date = RecordGet<EDate>(r, kDatePiece);
  if (!date.IsValid()) date.Today();
  RecordPut<EDate>(r, kDateLivraison, date + delai);
  if (tiers[BlocsTiers::kFournExclureEcoMobilier] != 0) r[kExclureEcoMobilier] = 1;
}
