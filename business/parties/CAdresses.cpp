#include "business/parties/CAdresses.h"
#include "business/catalogue/CopierPlage.h"
#include "data/TimeHelpers.h"
#include "data/GTableClasses.h"

#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/BlocsTiers.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFourn.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "framework/orvasse/EDate.h"

// The documents read the main addresses, customers, suppliers and
// families by this layout.
static_assert(CAdresses::kTableId == BlocsTiers::kTableAdresses && CAdresses::kAdresse == BlocsTiers::kAdresse &&
              CAdresses::kUniteSize == BlocsTiers::kTailleAdresse &&
              int(CAdresses::clePrincipale) == int(BlocsTiers::kCleAdressePrincipale) &&
              int(CAdresses::usageFacturation) == int(BlocsTiers::usageFacturation) &&
              int(CAdresses::usageLivraison) == int(BlocsTiers::usageLivraison));
static_assert(CClient::kTableId == BlocsTiers::kTableClients && CClient::kCodeModeRegl == BlocsTiers::kCodeModeRegl &&
              CClient::kRemiseTTC == BlocsTiers::kRemiseTTC && CClient::kCodeDevise == BlocsTiers::kCodeDevise &&
              CClient::kTarif == BlocsTiers::kClientTarif && CClient::kCodeFamille == BlocsTiers::kClientCodeFamille &&
              CClient::kAutoLiquidation == BlocsTiers::kClientAutoLiquidation);
static_assert(CFourn::kTableId == BlocsTiers::kTableFournisseurs && CFourn::kCodeModeRegl == BlocsTiers::kCodeModeRegl &&
              CFourn::kRemiseTTC == BlocsTiers::kRemiseTTC && CFourn::kCodeDevise == BlocsTiers::kCodeDevise &&
              CFourn::kDelaiLivraison == BlocsTiers::kFournDelaiLivraison &&
              CFourn::kCodeFamille == BlocsTiers::kFournCodeFamille);

namespace {

constexpr int kStatutDoublon = 5;
// Key 0 compares the first 31 characters of the text; the look-up by
// text reads from its first 30 and then compares the whole text.
constexpr int kTexteCle = 30;

}  // namespace

CAdresses::CAdresses() : GDataTable(kTableId) {}

CAdresses::CAdresses(bool temporaire)
    : GDataTable(kTableId, nullptr, temporaire ? -1 : 0, 0, true), m_temporaire(temporaire) {}

bool CAdresses::IsBlocRempli(const uint8_t* party, int offset) {
  return party[offset] || party[offset + (kCP - kAdresse)] || party[offset + (kVille - kAdresse)];
}

// --- writes ---------------------------------------------------------------

long CAdresses::Ecrire(long position, bool insert) {
  if (!Record()) return -1;
  if (!m_temporaire && (!insert || !RecordGet<EDate>(Record(), kDateModification).IsValid()))
    parties::Horodater(Record(), kDateModification, kHeureModification);
  if (insert && Record()[kNumAdresse] == 0) AttribuerNumero();
  long pos = insert ? GDataTable::Insert() : GDataTable::Update(position);
  if (pos < 0 && IsError() == kStatutDoublon) {
    // Another workstation took the number meanwhile.
    AttribuerNumero();
    pos = insert ? GDataTable::Insert() : GDataTable::Update(position);
  }
  if (pos >= 0 && !m_temporaire && m_synchroniser && Record()[kPrincipale]) {
    CopierVersTiers(false);
    RePos(pos);
  }
  return pos;
}

long CAdresses::Insert() { return Ecrire(-1, true); }

long CAdresses::Update(long position) { return Ecrire(position, false); }

bool CAdresses::CopierVersTiers(bool clear) {
  const uint8_t type = Record()[kTypeTiers];
  const bool client = type == tiersClient;
  if (!client && type != tiersFournisseur) return true;
  if (!client && EAppServices::Get() && EAppServices::Get()->IsFrontOffice()) return true;
  uint8_t unite[kUniteSize];
  if (clear)
    std::memset(unite, 0, sizeof unite);
  else
    std::memcpy(unite, Record() + kAdresse, sizeof unite);
  const int offset = OffsetBloc(Record()[kUsage]);
  char code[kCodeTiersSize];
  parties::CopierCode(code, reinterpret_cast<const char*>(Record() + kCodeTiers), kCodeTiersSize);
  std::unique_ptr<GDataTable> owned;
  if (client) {
    auto table = std::make_unique<CClient>();
    table->SetGererAdresses(false);
    table->SetChargerContacts(false);
    owned = std::move(table);
  } else {
    auto table = std::make_unique<CFourn>();
    table->SetGererAdresses(false);
    table->SetChargerContacts(false);
    owned = std::move(table);
  }
  GDataTable& party = *owned;
  const long pos = party.GetEqual(0, code, kCodeTiersSize);
  if (pos < 0) return false;
  auto* record = static_cast<uint8_t*>(party.GetBuffer());
  if (std::memcmp(record + offset, unite, sizeof unite) == 0) return true;
  if (party.Lock(pos, true) < 0) return false;
  std::memcpy(record + offset, unite, sizeof unite);
  const bool ok = party.Update(pos) >= 0;
  party.Unlock();
  return ok;
}

bool CAdresses::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || RePos(pos) < 0) return false;
  const int right = Record()[kTypeTiers] == tiersFournisseur ? parties::kDroitContactsFournisseurs
                                                              : parties::kDroitContactsClients;
  if (!parties::PeutSupprimer(*this, pos, right, nullptr, false)) return false;
  const bool done = Supprimer(pos);
  Unlock();
  return done;
}

bool CAdresses::SupprimerAdresse(long position) {
  if (RePos(position) < 0 || IsLockedElsewhere(position)) return false;
  return Supprimer(position);
}

bool CAdresses::Supprimer(long position) {
  if (!StartTransaction()) return false;
  bool ok = true;
  if (!m_temporaire && m_synchroniser && Record()[kPrincipale]) {
    ok = CopierVersTiers(true);
    ok = ok && RePos(position) >= 0;
  }
  if (ok) {
    const uint8_t type = Record()[kTypeTiers];
    const uint8_t numero = Record()[kNumAdresse];
    char code[kCodeTiersSize];
    parties::CopierCode(code, reinterpret_cast<const char*>(Record() + kCodeTiers), kCodeTiersSize);
    CContacts contacts(m_temporaire);
    contacts.SetRangeTiers(type, code);
    std::vector<long> lies;
    for (long p = contacts.GetFirst(CContacts::cleTiersNom); p >= 0; p = contacts.GetNext()) {
      const auto* c = static_cast<const uint8_t*>(contacts.GetBuffer());
      if (c[CContacts::kNumAdresseFact] == numero || c[CContacts::kNumAdresseLiv] == numero) lies.push_back(p);
    }
    for (long p : lies) {
      if (contacts.RePos(p) < 0) {
        ok = false;
        break;
      }
      auto* c = static_cast<uint8_t*>(contacts.GetBuffer());
      if (c[CContacts::kNumAdresseFact] == numero) c[CContacts::kNumAdresseFact] = 0;
      if (c[CContacts::kNumAdresseLiv] == numero) c[CContacts::kNumAdresseLiv] = 0;
      if (contacts.Update(p) < 0) {
        ok = false;
        break;
      }
    }
  }
  ok = ok && GDataTable::DeleteOne(position);
  if (ok && CloseTransaction()) return true;
  AbortTransaction();
  return false;
}

void CAdresses::CalcExtensions() {
  GDataTable::CalcExtensions();
  if (Record()) Record()[kEstClient] = Record()[kTypeTiers] == tiersClient ? 1 : 0;
}

// --- look-ups ---------------------------------------------------------------

void CAdresses::SetRangeTiers(uint8_t type, const char* code, int use) {
  char key[1 + kCodeTiersSize + 1];
  key[0] = static_cast<char>(type);
  parties::CopierCode(key + 1, code, kCodeTiersSize);
  key[1 + kCodeTiersSize] = static_cast<char>(use < 0 ? 0 : use);
  const int length = use < 0 ? 1 + kCodeTiersSize : static_cast<int>(sizeof key);
  SetKeyRange(cleTexte, key, length, key, length);
}

long CAdresses::GetPrincipale(uint8_t type, const void* party, uint8_t use) {
  char key[1 + kCodeTiersSize + 2];
  key[0] = static_cast<char>(type);
  parties::CopierCode(key + 1, static_cast<const char*>(party), kCodeTiersSize);
  key[1 + kCodeTiersSize] = static_cast<char>(use);
  key[2 + kCodeTiersSize] = 1;
  SetKeyRange(cleTexte, nullptr, 0, nullptr, 0);
  return GetEqual(clePrincipale, key, sizeof key);
}

namespace {

long AdresseDuContact(CAdresses& table, const void* contact, int numberOffset) {
  const auto* c = static_cast<const uint8_t*>(contact);
  if (c[numberOffset] == 0) return -1;
  char key[CAdresses::kCodeTiersSize + 2];
  parties::CopierCode(key, reinterpret_cast<const char*>(c + CContacts::kCodeTiers), CAdresses::kCodeTiersSize);
  key[CAdresses::kCodeTiersSize] = static_cast<char>(c[CContacts::kTypeTiers]);
  key[CAdresses::kCodeTiersSize + 1] = static_cast<char>(c[numberOffset]);
  table.SetKeyRange(CAdresses::cleTexte, nullptr, 0, nullptr, 0);
  return table.GetEqual(CAdresses::cleNumero, key, sizeof key);
}

}  // namespace

long CAdresses::GetAdresseContact(const void* contact) {
  return AdresseDuContact(*this, contact, CContacts::kNumAdresseFact);
}

long CAdresses::GetAdresseLivContact(const void* contact) {
  return AdresseDuContact(*this, contact, CContacts::kNumAdresseLiv);
}

long CAdresses::GetAdresseTexte(const char* code, uint8_t type, const char* text, uint8_t use) {
  char key[1 + kCodeTiersSize + 1 + kTexteCle] = {};
  key[0] = static_cast<char>(type);
  parties::CopierCode(key + 1, code, kCodeTiersSize);
  key[1 + kCodeTiersSize] = static_cast<char>(use);
  std::strncpy(key + 2 + kCodeTiersSize, text ? text : "", kTexteCle);
  SetKeyRange(cleTexte, nullptr, 0, nullptr, 0);
  const Chaine wanted(text ? text : "");
  for (long pos = GetEqual(cleTexte, key, sizeof key); pos >= 0; pos = GetNext()) {
    if (std::memcmp(Record(), key, 2 + kCodeTiersSize) != 0 ||
        std::strncmp(reinterpret_cast<const char*>(Record()) + kAdresse, key + 2 + kCodeTiersSize, kTexteCle) != 0)
      break;
    if (parties::Texte(Record(), kAdresse, kTexteSize) == wanted) return pos;
  }
  return -1;
}

long CAdresses::CreerAdressePrincipale(const void* party, uint8_t type, uint8_t use) {
  const auto* p = static_cast<const uint8_t*>(party);
  InitBuffer();
  Record()[kTypeTiers] = type;
  parties::CopierCode(reinterpret_cast<char*>(Record() + kCodeTiers), reinterpret_cast<const char*>(p),
                      kCodeTiersSize);
  Record()[kUsage] = use;
  Record()[kPrincipale] = 1;
  std::memcpy(Record() + kAdresse, p + OffsetBloc(use), kUniteSize);
  parties::Horodater(Record(), kDateModification, kHeureModification);
  return Insert();
}

int CAdresses::Assurer(const void* party, uint8_t type, uint8_t use) {
  if (!IsBlocRempli(static_cast<const uint8_t*>(party), OffsetBloc(use))) return 0;
  if (GetPrincipale(type, party, use) < 0 && CreerAdressePrincipale(party, type, use) < 0) return 0;
  return Record()[kNumAdresse];
}

void CAdresses::AttribuerNumero() {
  char key[kCodeTiersSize + 2];
  std::memcpy(key, Record() + kCodeTiers, kCodeTiersSize);
  key[kCodeTiersSize] = static_cast<char>(Record()[kTypeTiers]);
  key[kCodeTiersSize + 1] = static_cast<char>(0xFF);
  SaveBuffer();
  SetKeyRange(cleTexte, nullptr, 0, nullptr, 0);
  int numero = 1;
  if (GetLessEqual(cleNumero, key, sizeof key) >= 0 && std::memcmp(Record() + kCodeTiers, key, kCodeTiersSize) == 0 &&
      Record()[kTypeTiers] == static_cast<uint8_t>(key[kCodeTiersSize]))
    numero = Record()[kNumAdresse] + 1;
  RestoreBuffer();
  Record()[kNumAdresse] = static_cast<uint8_t>(numero);
}

bool CAdresses::ConfirmerSuppression(QWidget* parent, bool askMain, bool confirm, CContacts* liste) {
  Chaine format, content;
  format.LoadString(kAdresseTexte);
  content.Format(format.GetString(), parties::Texte(Record(), kAdresse, kTexteSize).GetString());
  auto ask = [&](unsigned id) {
    Chaine instruction;
    instruction.LoadString(id);
    return EAppServices::ShowTaskMessage(parent, instruction, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                         content, EAppServices::kTaskIconInformation, 0) == EAppServices::kIdYes;
  };
  bool asked = false;
  if (parent && askMain && Record()[kPrincipale]) {
    const bool fact = Record()[kUsage] == usageFacturation;
    const bool client = Record()[kTypeTiers] == tiersClient;
    const unsigned id = fact ? (client ? kSupprimerPrincipaleFact : kSupprimerPrincipaleCommande)
                             : (client ? kSupprimerPrincipaleLiv : kSupprimerPrincipaleEnlevement);
    if (!ask(id)) return false;
    asked = true;
  }
  const uint8_t numero = Record()[kNumAdresse];
  bool lie = false;
  {
    std::unique_ptr<CContacts> propres;
    if (!liste) liste = (propres = std::make_unique<CContacts>(m_temporaire)).get();
    CContacts& contacts = *liste;
    contacts.SetRangeTiers(Record()[kTypeTiers], reinterpret_cast<const char*>(Record() + kCodeTiers));
    for (long p = contacts.GetFirst(CContacts::cleTiersNom); p >= 0 && !lie; p = contacts.GetNext()) {
      const auto* c = static_cast<const uint8_t*>(contacts.GetBuffer());
      lie = numero && (c[CContacts::kNumAdresseFact] == numero || c[CContacts::kNumAdresseLiv] == numero);
    }
  }
  if (lie) return ask(kContactsLies);
  if (!asked && confirm) return ask(kConfirmerSuppression);
  return true;
}

void CAdresses::AssurerAdressesTiers(const uint8_t* party, uint8_t type, CContacts& contacts) {
  if (!IsBlocRempli(party, kBlocTiersFacturation) && !IsBlocRempli(party, kBlocTiersLivraison)) return;
  CAdresses adresses;
  adresses.SetSynchroniserTiers(false);
  const int fact = adresses.Assurer(party, type, usageFacturation);
  const int liv = adresses.Assurer(party, type, usageLivraison);
  const bool client = type == tiersClient;
  const long principal = client ? contacts.GetContactFactClient(party) : contacts.GetContactFactFourn(party);
  if (principal >= 0) {
    static_cast<uint8_t*>(contacts.GetBuffer())[CContacts::kNumAdresseFact] = static_cast<uint8_t>(fact);
    contacts.Update(principal);
  }
  long livraison = client ? contacts.GetContactLivClient(party) : contacts.GetContactEnlevementFourn(party);
  if (livraison < 0) livraison = principal >= 0 ? contacts.RePos(principal) : -1;
  if (livraison >= 0) {
    static_cast<uint8_t*>(contacts.GetBuffer())[CContacts::kNumAdresseLiv] = static_cast<uint8_t>(liv);
    contacts.Update(livraison);
    if (principal >= 0) contacts.RePos(principal);
  }
}

void CAdresses::MajAdressesTiers(const uint8_t* party, uint8_t type) {
  CAdresses adresses;
  adresses.SetSynchroniserTiers(false);
  for (const uint8_t use : {usageFacturation, usageLivraison}) {
    const int bloc = OffsetBloc(use);
    const bool rempli = IsBlocRempli(party, bloc);
    const long pos = adresses.GetPrincipale(type, party, use);
    if (pos >= 0) {
      auto* a = adresses.Record();
      if (!rempli) {
        adresses.BeginDelete();
        adresses.SupprimerAdresse(pos);
        adresses.EndDelete();
      } else if (std::memcmp(a + kAdresse, party + bloc, kUniteSize) != 0) {
        std::memcpy(a + kAdresse, party + bloc, kUniteSize);
        adresses.Update(pos);
      }
    } else if (rempli) {
      adresses.CreerAdressePrincipale(party, type, use);
    }
  }
}

bool CAdresses::SupprimerContactsAdresses(CContacts* contacts, uint8_t type, const char* code) {
  if (contacts) {
    contacts->SetRangeTiers(type, code);
    const bool ok = contacts->GetFirst(CContacts::cleTiersNom) < 0 || contacts->DeleteLoop() >= 0;
    contacts->SetKeyRange(0, nullptr, 0, nullptr, 0);
    if (!ok) return false;
  }
  CAdresses adresses;
  adresses.SetSynchroniserTiers(false);
  adresses.SetRangeTiers(type, code, -1);
  return adresses.GetFirst(cleTexte) < 0 || adresses.DeleteLoop() >= 0;
}

TRALON_TABLE_CLASS(CAdresses);

bool CAdresses::CopierTiers(uint8_t type, const Chaine& source, const Chaine& code) {
  return CopierPlage(
      *this, cleTexte, [&] { SetRangeTiers(type, source.GetString(), -1); },
      [&](uint8_t* adresse) {
        StampNow(adresse, kDateModification, kHeureModification);
        EcrireCodePlage(adresse, kCodeTiers, kCodeTiersSize, code);
      });
}
