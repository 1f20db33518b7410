#include "business/company/CSociete.h"
#include "data/GTableClasses.h"

#include <cstring>
#include <vector>

#include "business/catalogue/CDepot.h"
#include "business/company/CTextes.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/Depot.h"
#include "dict/Devises.h"
#include "dict/Ligne.h"
#include "dict/ModeRegl.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "dict/Representant.h"
#include "dict/Societe.h"

namespace {

// Numbers of the texts of the company record.
enum : unsigned {
  kTarif = 5667,
  kFactureNo = 5354,
  kPieceOrigine = 5355,
  kDu = 5356,
  kReglementNo = 5357,
  kCompteAttenteDefaut = 4059,
  kRegimesExpedition = 4130,
  kRegimesIntroduction = 4132,
  kConditionLivraison = 4129,
  kClientDivers = 6840,
  kNomClientDivers = 6841,
  kRepresentant = 6838,
  kNomRepresentant = 6839,
};

// The default labels of the company record.
enum {
  kLibelleFacture = dict::Societe::Libelle.offset,
  kTailleLibelleFacture = dict::Societe::Libelle.width,
  kLibellePieceOrigine = dict::Societe::Libelle2.offset,
  kLibelleDu = dict::Societe::Libelle3.offset,
  kTailleLibelleCourt = dict::Societe::Libelle2.width,
  kLibelleReglement = dict::Societe::Libelle4.offset,
  kTailleLibelleReglement = dict::Societe::Libelle4.width,
};

// Accounts of single fields: offset and string.
const struct {
  int offset;
  unsigned id;
} kComptes[] = {
    {dict::Societe::RacineCompte.offset, 4087},   {dict::Societe::RacineCompte2.offset, 4086},
    {dict::Societe::RacineCompte3.offset, 4112},  {dict::Societe::RacineCompte4.offset, 4088},
    {dict::Societe::RacineCompte5.offset, 4090},  {dict::Societe::RacineCompte6.offset, 4089},
    {dict::Societe::RacineCompte7.offset, 4092},  {dict::Societe::RacineCompte8.offset, 4091},
    {dict::Societe::RacineCompte9.offset, 4094},  {dict::Societe::CodeImport.offset, 4110},
    {dict::Societe::RacineCompte10.offset, 4096}, {dict::Societe::RacineCompte11.offset, 4095},
    {dict::Societe::RacineCompte12.offset, 4096}, {dict::Societe::RacineCompte13.offset, 4095},
    {dict::Societe::RacineCompte14.offset, 4096}, {dict::Societe::RacineCompte15.offset, 4095},
    {dict::Societe::RacineCompte16.offset, 4111}, {dict::Societe::RacineCompte17.offset, 4093},
    {dict::Societe::RacineCompte18.offset, 4112}, {dict::Societe::RacineCompte19.offset, 4088},
    {dict::Societe::RacineCompte20.offset, 4116}, {dict::Societe::Compte.offset, 4059},
    {dict::Societe::RacineCompte21.offset, 4184}, {dict::Societe::RacineCompte22.offset, 4198},
    {dict::Societe::RacineCompte23.offset, 4199}, {dict::Societe::RacineCompte24.offset, 4200},
    {dict::Societe::RacineCompte25.offset, 4201},
};

// Accounts of each VAT and TPF code.
enum : unsigned { kTVAAchat = 4082, kTVAVente = 4083, kTPFAchat = 4085, kTPFVente = 4084 };
enum : unsigned { kTVACodeAchat = 4115, kTVACodeVente = 4113, kTVACodeAchat2 = 4204, kTVACodeVente2 = 4203 };

const unsigned kCivilites[] = {5668, 5669, 5670, 5671, 5672, 5673, 5674, 7207};

// Counters of the document types and the prefixes of a new dossier.
const struct {
  uint8_t type;
  int offset;
  const char* prefix;
} kCompteurs[] = {
    {20, 1886, "DV"}, {21, 1918, "CC"}, {22, 1894, "BL"}, {23, 1902, "FC"}, {19, 1990, "FA"},
    {10, 1926, "CF"}, {11, 1950, "BR"}, {12, 1910, "AC"}, {13, 1934, "BE"}, {25, 1942, "BS"},
    {26, 1958, "OF"}, {27, 1966, "BT"}, {9, 1982, "INV"}, {2, 2664, ""},
};
constexpr int kCompteurRemise = dict::Societe::PrefixeRemiseSuivant.offset;
constexpr char kPrefixeRemiseDefaut[] = "RE";

// Scheduled numbering changes, in the order they are examined, with the
// document types of the first four.
const uint8_t kTypesChgtNum[] = {23, 22, 21, 20};
constexpr int kNbChgtNum = 5;

// The payments in the order of the remittance numbering, and their fields.
constexpr int kCleRemise = 6;
constexpr int kPaiementPrefixeRemise = dict::Paiement::PrefixeRemise.offset,
              kPaiementNumeroRemise = dict::Paiement::NumeroRemise.offset, kMarqueRemise = 421;
// Bank remittances take the default counter.
constexpr uint8_t kTypeRemise = 0;

// Tables read at opening.
constexpr int kDepots = dict::Depot::kTableId;
constexpr int kClients = dict::Client::kTableId;
constexpr int kModesRegl = dict::ModeRegl::kTableId;
constexpr int kRepresentants = dict::Representant::kTableId;
constexpr int kLignes = dict::Ligne::kTableId;
constexpr int kPiecesSociete = dict::Piece::kTableId;
constexpr int kPaiements = dict::Paiement::kTableId;
constexpr int kDevises = dict::Devises::kTableId;

// Fields of those tables.
constexpr int kCodeClient = dict::Client::Code.offset, kTailleCodeClient = dict::Client::Code.width, kNomClient = dict::Client::Nom.offset, kTailleNomClient = dict::Client::Nom.width;
constexpr int kCodeModeRegl = dict::ModeRegl::Code.offset, kTailleCodeModeRegl = dict::ModeRegl::Code.width,
              kNomModeRegl = dict::ModeRegl::Libelle.offset, kTailleNomModeRegl = dict::ModeRegl::Libelle.width;
constexpr int kValeurModeRegl = dict::ModeRegl::Delai.offset, kOctetModeRegl = dict::ModeRegl::RegleTerme.offset,
              kGenreModeRegl = dict::ModeRegl::Nature.offset, kOctetApresGenre = dict::ModeRegl::Pourcentage.offset;
constexpr int kCodeRepresentant = dict::Representant::Code.offset,
              kTailleCodeRepresentant = dict::Representant::Code.width,
              kNomRepresentant2 = dict::Representant::Nom.offset, kTailleNomRepresentant = 33;
constexpr int kLibelleDevises = dict::Devises::Libelle.offset, kTailleLibelleDevises = dict::Devises::Libelle.width;

const struct {
  unsigned code;
  unsigned name;
  uint8_t kind;
} kModesReglement[] = {{6842, 6843, 4}, {7479, 7482, 3}, {7484, 7485, 0}};

void PutText(uint8_t* record, int offset, int size, const Chaine& text) {
  text.CopyToBuffer(reinterpret_cast<char*>(record + offset), size, 0);
}

void PutString(uint8_t* record, int offset, int size, unsigned id, const char* suffix = "") {
  Chaine text;
  text.LoadString(id);
  text += suffix;
  PutText(record, offset, size, text);
}

template <typename T>
void Put(uint8_t* record, int offset, T value) {
  std::memcpy(record + offset, &value, sizeof value);
}

template <typename T>
T Read(const uint8_t* record, int offset) {
  T value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

// A text field and the string it takes.
struct Champ {
  int offset;
  int size;
  unsigned id;
};

// Inserts a record of that code and name in table `id` when it is empty.
void CreerSiVide(ESchema* schema, int id, const Champ& code, const Champ& name) {
  EDataTable table(id, schema);
  if (table.GetFirst(0) >= 0) return;
  table.InitBuffer();
  auto* record = static_cast<uint8_t*>(table.GetBuffer());
  PutString(record, code.offset, code.size, code.id);
  PutString(record, name.offset, name.size, name.id);
  table.Insert();
}

// Shows string `id` as an error, with an OK button.
void AfficherErreur(QWidget* parent, unsigned id) {
  Chaine message;
  message.LoadString(id);
  EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
}

// The main depot, current in `depots`: the first marked one, else the
// first one; -1 when there is no depot.
long TrouverDepotPrincipal(EDataTable& depots) {
  long first = -1;
  for (long p = depots.GetFirst(0); p >= 0; p = depots.GetNext()) {
    if (first < 0) first = p;
    if (static_cast<const char*>(depots.GetBuffer())[CDepot::kDepotPrincipal]) return p;
  }
  return first >= 0 ? depots.RePos(first) : -1;
}

}  // namespace

struct CSociete::TablesNumerotation {
  explicit TablesNumerotation(ESchema* schema)
      : lignes(kLignes, schema), pieces(kPiecesSociete, schema), chronologie(kPiecesSociete), devises(kDevises, schema),
        depots(kDepots, schema) {}
  EDataTable lignes, pieces;
  GDataTable chronologie;  // the headers in the order of their dates
  EDataTable devises, depots;
};

CSociete::CSociete() : GDataTable(kTableId) {}

CSociete::~CSociete() = default;

CSociete::GardeTablesNumerotation::GardeTablesNumerotation(CSociete* societe) : m_societe(societe) {
  if (m_societe && m_societe->m_gardesNumerotation++ == 0)
    m_societe->m_tablesNumerotation = std::make_unique<TablesNumerotation>(m_societe->GetSchema());
}

CSociete::GardeTablesNumerotation::~GardeTablesNumerotation() {
  if (m_societe && --m_societe->m_gardesNumerotation == 0) m_societe->m_tablesNumerotation.reset();
}

GDataTable& CSociete::TableChronologie() { return m_tablesNumerotation->chronologie; }

EDate CSociete::GetAujourdhui() const {
  EDate today;
  today.Today();
  return today;
}

int CSociete::GetOffsetCompteur(uint8_t type) {
  if (type == 24) return -1;
  for (const auto& c : kCompteurs)
    if (c.type == type) return c.offset;
  return kCompteurRemise;
}

void CSociete::InitBuffer() {
  GDataTable::InitBuffer();
  uint8_t* r = Record();
  if (!r || GetSizeBuffer() < kRecordSize) return;
  Put<int16_t>(r, kNumSociete, kNumero);
  for (int offset : {dict::Societe::RelierPaiementsEcheances.offset, dict::Societe::RecalculStatsArticles.offset,
                     dict::Societe::InsererComposants.offset, dict::Societe::RoundedTauxTVAMarqueur.offset,
                     dict::Societe::AppliquerStrategieStatuts.offset, dict::Societe::MiseANiveauV10.offset,
                     dict::Societe::MAJTempsAlertes.offset, dict::Societe::PassageMarqueurPassage.offset,
                     dict::Societe::ReconstruireLiensEcheancier.offset, dict::Societe::StatutsClientsPrets.offset})
    r[offset] = 1;
  r[dict::Societe::LongueurCodeFourn.offset] = r[dict::Societe::LongueurCodeClient.offset] = 6;
  r[dict::Societe::LongueurCodeArt.offset] = 8;
  r[dict::Societe::Option2.offset] = r[dict::Societe::Option.offset] = 1;
  for (const auto& c : kCompteurs) PutText(r, c.offset, kTaillePrefixe, c.prefix);
  PutText(r, kCompteurRemise, kTaillePrefixe, kPrefixeRemiseDefaut);
  for (size_t i = 0; i < std::size(kCivilites); ++i)
    PutString(r, kCivilite + kTailleCivilite * static_cast<int>(i), kTailleCivilite, kCivilites[i]);
  for (int i = 0; i < 5; ++i) {
    Chaine name;
    name.LoadString(kTarif);
    Chaine number;
    number.Format(" %d", i + 1);
    PutText(r, kNomTarif + kTailleNomTarif * i, kTailleNomTarif, name + number);
  }
  for (int code = 0; code < kNbTaux; ++code) {
    const int tva = kTableTVA + kTailleTaux * code;
    const int tpf = kTableTPF + kTailleTaux * code;
    PutString(r, tva + kCompteAchatTaux, kTailleCompte, kTVAAchat);
    PutString(r, tva + kCompteVenteTaux, kTailleCompte, kTVAVente);
    PutString(r, tpf + kCompteAchatTaux, kTailleCompte, kTPFAchat);
    PutString(r, tpf + kCompteVenteTaux, kTailleCompte, kTPFVente);
    PutString(r, kComptesTVA + 2 * kTailleCompte * code, kTailleCompte, kTVACodeAchat);
    PutString(r, kComptesTVA + 2 * kTailleCompte * code + kTailleCompte, kTailleCompte, kTVACodeVente);
    PutString(r, kComptesTVA2 + 2 * kTailleCompte * code, kTailleCompte, kTVACodeAchat2);
    PutString(r, kComptesTVA2 + 2 * kTailleCompte * code + kTailleCompte, kTailleCompte, kTVACodeVente2);
  }
  for (const auto& c : kComptes) PutString(r, c.offset, kTailleCompte, c.id);
  const double taux[] = {0, 20.0, 10.0, 5.5, 19.6, 7.0};
  const bool ancien = GetAujourdhui() < EDate(2014, 1, 1);
  for (int code = 1; code <= (ancien ? 5 : 3); ++code) Put<double>(r, kTableTVA + kTailleTaux * code + kTaux, taux[code]);
  r[kAncienTauxTVA] = ancien ? 1 : 0;
  Put<int16_t>(r, kPaysSociete, 23);
  PutText(r, kCodeDevise, kTailleCodeDevise, "EUR");
  for (int i = 0; i < 5; ++i) Put<double>(r, kCoeffDefaut + 8 * i, 1.0);
  PutString(r, kLibelleFacture, kTailleLibelleFacture, kFactureNo, " ");
  PutString(r, kLibellePieceOrigine, kTailleLibelleCourt, kPieceOrigine, " ");
  PutString(r, kLibelleDu, kTailleLibelleCourt, kDu, " ");
  PutString(r, kLibelleReglement, kTailleLibelleReglement, kReglementNo, " ");
  r[dict::Societe::Option5.offset] = r[dict::Societe::NumeroPieceLibelle.offset] = r[dict::Societe::Option4.offset] =
      r[dict::Societe::Option3.offset] = 1;
  r[dict::Societe::ModeGenerationNumeroCompte.offset] = r[dict::Societe::MiseANiveauComptesClients.offset] = 2;
  Put<int16_t>(r, kNbGammes, 2);
  Put<int16_t>(r, kLgGamme, 5);
  Put<int16_t>(r, kLgGamme + 2, 4);
  Put<int16_t>(r, kLgGamme + 4, 3);
}

long CSociete::Insert() {
  uint8_t* r = Record();
  if (r && GetSizeBuffer() >= kRecordSize) {
    for (int offset : {dict::Societe::Option8.offset, dict::Societe::ModeStatutClient.offset,
                       dict::Societe::MarqueurPassageRightsVendeur.offset, dict::Societe::Option9.offset,
                       dict::Societe::MAJReapproMultiDepot.offset, dict::Societe::Option11.offset})
      r[offset] = 1;
    r[dict::Societe::ValiditeDevisJours.offset] = 30;
    for (int offset : {dict::Societe::Option10.offset, dict::Societe::Option6.offset, dict::Societe::Option7.offset,
                       dict::Societe::ValiditeNoteCreditMois.offset, dict::Societe::TypeCarteFidDefaut.offset})
      Put<int16_t>(r, offset, 12);
    Put<int32_t>(r, kNumAbtUsage, 0);
  }
  return GDataTable::Insert();
}

void CSociete::CalcExtensions() {
  EAppServices* app = EAppServices::Get();
  uint8_t* r = Record();
  if (!app || !app->IsDossierOpen() || !r || GetSizeBuffer() < kRecordSize) return;
  // The tables kept by a run that numbers documents, else opened here.
  std::unique_ptr<EDataTable> devisesOuverte, depotsOuverte;
  auto table = [&](std::unique_ptr<EDataTable>& ouverte, int id, EDataTable TablesNumerotation::*gardee) -> EDataTable& {
    if (m_tablesNumerotation) return (*m_tablesNumerotation).*gardee;
    ouverte = std::make_unique<EDataTable>(id, GetSchema());
    return *ouverte;
  };
  if (r[kCodeDevise]) {
    EDataTable& devises = table(devisesOuverte, kDevises, &TablesNumerotation::devises);
    char code[kTailleCodeDevise] = {};
    std::memcpy(code, r + kCodeDevise, kTailleCodeDevise - 1);
    if (devises.GetEqual(0, code, kTailleCodeDevise) >= 0) {
      const auto* d = static_cast<const char*>(devises.GetBuffer());
      PutText(r, kLibelleDevise, kTailleLibelleDevise, Chaine(d + kLibelleDevises, kTailleLibelleDevises, true));
    }
  }
  std::memset(r + kDepotDefaut, 0, CDepot::kCodeSize);
  std::memset(r + kNomDepotDefaut, 0, kTailleNomDepot);
  EDataTable& depots = table(depotsOuverte, kDepots, &TablesNumerotation::depots);
  for (long pos = depots.GetFirst(0); pos >= 0; pos = depots.GetNext()) {
    const auto* d = static_cast<const char*>(depots.GetBuffer());
    if (!d[CDepot::kDepotPrincipal]) continue;
    PutText(r, kDepotDefaut, CDepot::kCodeSize, Chaine(d + CDepot::kCode, CDepot::kCodeSize, true));
    PutText(r, kNomDepotDefaut, kTailleNomDepot, Chaine(d + CDepot::kLibelle, CDepot::kLibelleSize, true));
    break;
  }
}

long CSociete::LockSociete(long position, bool wait) {
  std::vector<uint8_t> copy(GetSizeBuffer());
  if (GetBuffer()) std::memcpy(copy.data(), GetBuffer(), copy.size());
  const long result = MultipleLock(position, wait);
  if (result < 0 && GetBuffer()) std::memcpy(GetBuffer(), copy.data(), copy.size());
  return result;
}

void CSociete::StoreNumeroPiece(uint8_t type, const char* prefix, int32_t number) {
  const int offset = GetOffsetCompteur(type);
  uint8_t* r = Record();
  if (offset < 0 || !r) return;
  std::memcpy(r + offset, prefix, kTaillePrefixe);
  Put<int32_t>(r, offset + kTaillePrefixe, number);
}

bool CSociete::IsNumeroLibre(uint8_t type, char* prefix, int32_t& number) {
  if (uint32_t used = 0; IsCompteurEnRetard(type, prefix, number, used)) {
    number = static_cast<int32_t>(used);
    return false;
  }
  constexpr uint8_t kCommandeClient = 21;
  if (type == kCommandeClient) {
    // A payment already attached to the order number that would come next.
    uint8_t key[2 + kTaillePrefixe + 4] = {0, kCommandeClient};
    std::memcpy(key + 2, prefix, kTaillePrefixe);
    Put<int32_t>(key, 2 + kTaillePrefixe, number + 1);
    EDataTable paiements(kPaiements, GetSchema());
    if (paiements.GetEqual(0, key, sizeof key) >= 0) return false;
  }
  return true;
}

bool CSociete::IsCompteurEnRetard(uint8_t type, const char* prefix, int32_t number, uint32_t& used) {
  // Document lines, then headers: both begin with type, prefix, number.
  constexpr int kNumeroDocument = 1 + kTaillePrefixe;
  uint8_t identity[kNumeroDocument] = {type};
  std::memcpy(identity + 1, prefix, kTaillePrefixe);
  for (int id : {kLignes, kPiecesSociete}) {
    std::unique_ptr<EDataTable> ouverte;
    if (!m_tablesNumerotation) ouverte = std::make_unique<EDataTable>(id, GetSchema());
    EDataTable& documents =
        ouverte ? *ouverte : id == kLignes ? m_tablesNumerotation->lignes : m_tablesNumerotation->pieces;
    documents.SetKeyRange(0, identity, kNumeroDocument, nullptr, 0);
    if (documents.GetLast() < 0) continue;
    const auto found = Read<uint32_t>(static_cast<const uint8_t*>(documents.GetBuffer()), kNumeroDocument);
    if (found > static_cast<uint32_t>(number)) {
      used = found;
      return true;
    }
  }
  return false;
}

bool CSociete::GetDerniereRemise(uint8_t origine, char* prefix, uint32_t& number) {
  EDataTable paiements(kPaiements, GetSchema());
  constexpr int kCleRemise = dict::Paiement::Key6.number;
  paiements.SetKeyRange(kCleRemise, &origine, 1, nullptr, 0);
  if (paiements.GetLast() < 0) return false;
  const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
  if (p[dict::Paiement::Origine.offset] != origine) return false;
  std::memcpy(prefix, p + dict::Paiement::PrefixeRemise.offset, kTaillePrefixe);
  prefix[kTaillePrefixe - 1] = 0;
  number = Read<uint32_t>(p, dict::Paiement::NumeroRemise.offset);
  return true;
}

long CSociete::InitSociete() {
  const long pos = VerifierSociete();
  if (pos >= 0) CreerEnregistrementsParDefaut();
  return pos;
}

long CSociete::VerifierSociete() {
  CTextes textes;
  textes.CreerTextesParDefaut();
  EDataTable depots(kDepots, GetSchema());
  long pos = GetFirst(0);
  // A table that could not be read is not an empty one: no record is made
  // in its place.
  if (pos < 0 && IsError() != dbEndOfFile && IsError() != dbKeyNotFound) return -1;
  if (pos < 0) {
    InitBuffer();
    uint8_t* r = Record();
    const int32_t pied = textes.GetIdTextePied();
    Put<int32_t>(r, kIdTextePied, pied);
    if (pied) r[kTextePiedDefini] = 1;
    Put<int32_t>(r, kIdTexteAutoLiquidation, textes.GetIdTexteAutoLiquidation());
    if (const EAppServices* app = EAppServices::Get(); app && !app->GetCodeDevise().IsEmpty())
      PutText(r, kCodeDevise, kTailleCodeDevise, app->GetCodeDevise());
    // The record and the main depot go in together.
    StartTransaction();
    pos = Insert();
    if (pos >= 0 && depots.GetFirst(0) < 0) {
      CDepot::CreerDepotPrincipal(&depots);
      if (depots.GetEqual(0, "1", CDepot::kCodeSize) < 0) pos = -1;
    }
    if (pos < 0) {
      AbortTransaction();
      return -1;
    }
    CloseTransaction();
  } else {
    uint8_t* r = Record();
    bool locked = false;
    bool changed = false;
    const long depotPos = TrouverDepotPrincipal(depots);
    if (depotPos < 0 || !static_cast<const char*>(depots.GetBuffer())[CDepot::kCode]) {
      if (Lock(pos, true) < 0) return -1;
      StartTransaction();
      bool ok = depotPos < 0 || depots.DeleteOne(depotPos);
      ok = ok && Update(pos) >= 0;
      if (ok) {
        CDepot::CreerDepotPrincipal(&depots);
        ok = depots.GetEqual(0, "1", CDepot::kCodeSize) >= 0;
      }
      if (ok)
        CloseTransaction();
      else
        AbortTransaction();
      Unlock();
      if (!ok) return -1;
      r = Record();
    }
    if (!r[kCompteAttente] && Lock(pos, true) >= 0) {
      locked = true;
      PutString(r, kCompteAttente, kTailleCompte, kCompteAttenteDefaut);
      changed = true;
    }
    const EDate today = GetAujourdhui();
    for (int k = 0; k < kNbChgtNum - 1; ++k) {
      const int offset = kChgtNum + kTailleChgtNum * k;
      const EDate date = Read<EDate>(r, offset);
      if (!date.IsValid() || today < date) continue;
      if (!locked) {
        if (Lock(pos, true) < 0) break;
        locked = true;
      }
      char prefix[kTaillePrefixe];
      std::memcpy(prefix, r + offset + 4, kTaillePrefixe);
      int32_t number = Read<int32_t>(r, offset + 4 + kTaillePrefixe);
      if (IsNumeroLibre(kTypesChgtNum[k], prefix, number)) StoreNumeroPiece(kTypesChgtNum[k], prefix, number);
      // A change that could not be applied is dropped all the same; the
      // cleared date has to reach the file.
      std::memset(r + offset, 0, sizeof(EDate));
      changed = true;
    }
    if (AppliquerChgtNumRemise(today, pos, locked)) changed = true;
    if (changed && Update(pos) < 0) changed = false;
    if (locked) Unlock();
  }
  // The main depot into the buffer only.
  uint8_t* r = Record();
  const auto* d = static_cast<const char*>(depots.GetBuffer());
  if (TrouverDepotPrincipal(depots) >= 0) {
    PutText(r, kDepotDefaut, CDepot::kCodeSize, Chaine(d + CDepot::kCode, CDepot::kCodeSize, true));
    PutText(r, kNomDepotDefaut, kTailleNomDepot, Chaine(d + CDepot::kLibelle, CDepot::kLibelleSize, true));
  }
  if (!VerifierGammes()) {
    AfficherErreur(nullptr, kGammesIncoherentes);
    return -1;
  }
  return pos;
}

bool CSociete::AppliquerChgtNumRemise(const EDate& today, long pos, bool& locked) {
  uint8_t* r = Record();
  const int offset = kChgtNum + kTailleChgtNum * (kNbChgtNum - 1);
  const EDate date = Read<EDate>(r, offset);
  if (!date.IsValid() || today < date) return false;
  const char* prefix = reinterpret_cast<const char*>(r + offset + 4);
  const int32_t number = Read<int32_t>(r, offset + 4 + kTaillePrefixe);
  // The last payment in the order of the remittance numbering must be an
  // unmarked one of the scheduled prefix, below the scheduled number.
  EDataTable paiements(kPaiements, GetSchema());
  if (paiements.GetLast(kCleRemise) < 0) return false;
  const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
  if (p[kMarqueRemise] != 0 || std::memcmp(p + kPaiementPrefixeRemise, prefix, kTaillePrefixe) != 0 ||
      Read<int32_t>(p, kPaiementNumeroRemise) >= number)
    return false;
  if (!locked) {
    if (Lock(pos, true) < 0) return false;
    locked = true;
  }
  StoreNumeroPiece(kTypeRemise, prefix, number);
  std::memset(r + offset, 0, sizeof(EDate));
  return true;
}

bool CSociete::VerifierGammes() {
  const uint8_t* r = Record();
  const int16_t axes = Read<int16_t>(r, kNbGammes);
  if (axes < 1 || axes > 3) return true;
  int sum = 0;
  for (int i = 0; i < axes; ++i) {
    const int16_t length = Read<int16_t>(r, kLgGamme + 2 * i);
    if (length <= 0 || length > 10 - axes) return false;
    sum += length;
  }
  return sum == 9;
}

void CSociete::CreerEnregistrementsParDefaut() {
  // Each default record is inserted in its own table; none needs another.
  CreerSiVide(GetSchema(), kClients, {kCodeClient, kTailleCodeClient, kClientDivers},
              {kNomClient, kTailleNomClient, kNomClientDivers});
  EDataTable modes(kModesRegl, GetSchema());
  if (modes.GetFirst(0) < 0) {
    modes.StartTransaction();
    bool ok = true;
    for (const auto& m : kModesReglement) {
      modes.InitBuffer();
      auto* c = static_cast<uint8_t*>(modes.GetBuffer());
      PutString(c, kCodeModeRegl, kTailleCodeModeRegl, m.code);
      PutString(c, kNomModeRegl, kTailleNomModeRegl, m.name);
      c[kGenreModeRegl] = m.kind;
      c[kOctetApresGenre] = 100;
      c[kOctetModeRegl] = 0;
      Put<int16_t>(c, kValeurModeRegl, 0);
      ok = ok && modes.Insert() >= 0;
    }
    if (ok)
      modes.CloseTransaction();
    else
      modes.AbortTransaction();
  }
  CreerSiVide(GetSchema(), kRepresentants, {kCodeRepresentant, kTailleCodeRepresentant, kRepresentant},
              {kNomRepresentant2, kTailleNomRepresentant, kNomRepresentant});
}

bool CSociete::CheckRegimeDEB(QWidget* parent, bool isDispatch, int regime) {
  static const int kExpedition[] = {0, 21, 22, 23, 24, 25, 26, 27, 29, 31, 33, 34};
  static const int kIntroduction[] = {0, 11, 19};
  if (isDispatch) {
    for (int r : kExpedition)
      if (r == regime) return true;
  } else {
    for (int r : kIntroduction)
      if (r == regime) return true;
  }
  AfficherErreur(parent, isDispatch ? kRegimesExpedition : kRegimesIntroduction);
  return false;
}

bool CSociete::CheckConditionLivraisonDEB(QWidget* parent, int condition) {
  if (condition >= 0 && condition <= 2) return true;
  AfficherErreur(parent, kConditionLivraison);
  return false;
}

uint32_t CSociete::GetCouleurMontant(double amount) {
  if (amount > 0) return 0xFF0000;
  if (amount < 0) return 0x0000FF;
  return 0;
}

void CSociete::AjouterMoisDate(EDate& out, const EDate& date, int months) {
  out = date;
  if (out.IsValid()) out.SetNbMonths(months);
}

Chaine CSociete::GetTexteAutoLiquidation() { return GetTexteAutoLiquidation(Record()); }

Chaine CSociete::GetTexteAutoLiquidation(const uint8_t* societe) {
  CTextes textes;
  Chaine text = textes.GetTexteParId(societe ? Read<int32_t>(societe, kIdTexteAutoLiquidation) : 0);
  if (text.IsEmpty()) text = textes.GetTexteParTitre(CTextes::kTitreAutoLiquidation);
  return text;
}

TRALON_TABLE_CLASS(CSociete);
