#include "business/parties/CContacts.h"
#include "business/catalogue/CopierPlage.h"
#include "data/TimeHelpers.h"
#include "data/GTableClasses.h"

#include <QComboBox>
#include <cstring>

#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/BlocsTiers.h"
#include "business/parties/MotDePasseHache.h"
#include "business/parties/PartiesCommon.h"
#include "business/catalogue/ImportChamps.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "data/reorg/TralonReOrgSteps.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EPasswordHash.h"

// The documents copy contacts and read the main ones by this layout.
static_assert(CContacts::kTableId == BlocsTiers::kTableContacts && CContacts::kContact == BlocsTiers::kContact &&
              CContacts::kBlocSize == BlocsTiers::kTailleBlocContact &&
              CContacts::kContactSize == BlocsTiers::kTailleContact &&
              CContacts::kMotDePasseWeb == BlocsTiers::kMotDePasseWeb &&
              CContacts::kMotDePasseWebSize == BlocsTiers::kTailleMotDePasseWeb &&
              int(CContacts::clePrincipalFact) == int(BlocsTiers::kCleContactPrincipalFact) &&
              int(CContacts::clePrincipalLiv) == int(BlocsTiers::kCleContactPrincipalLiv) &&
              int(CContacts::tiersClient) == int(BlocsTiers::tiersClient) &&
              int(CContacts::tiersFournisseur) == int(BlocsTiers::tiersFournisseur));

namespace {

constexpr ChampMotDePasse kChampWeb{CContacts::kMotDePasseWeb, CContacts::kMotDePasseWebSize,
                                   CContacts::kHashMotDePasseWeb, CContacts::kHashMotDePasseWebSize};

// Whether two blocks are the same contact, their web passwords aside.
bool MemesBlocs(const uint8_t* a, const uint8_t* b) {
  constexpr int p = CContacts::kMotDePasseDansBloc, n = CContacts::kMotDePasseWebSize;
  return std::memcmp(a, b, p) == 0 && std::memcmp(a + p + n, b + p + n, CContacts::kBlocSize - p - n) == 0;
}

}  // namespace

CContacts::CContacts() : GDataTable(kTableId) {}

CContacts::CContacts(bool temporaire)
    : GDataTable(kTableId, nullptr, temporaire ? -1 : 0, 0, true), m_temporaire(temporaire) {}

void CContacts::CopierBlocContact(void* destination, const void* contact) {
  CopierBloc(destination, static_cast<const uint8_t*>(contact) + kContact);
}

void CContacts::CopierBloc(void* destination, const void* bloc) { BlocsTiers::CopierBlocContact(destination, bloc); }

bool CContacts::ProtegerMotDePasseWeb(uint8_t* record) { return parties::HacherMotDePasse(record, kChampWeb); }

bool CContacts::VerifierMotDePasseWeb(const char* password) const {
  return parties::VerifierMotDePasse(Record(), kChampWeb, password);
}

bool CContacts::HasMotDePasseWeb() const { return parties::HasMotDePasse(Record(), kChampWeb); }

void CContacts::EffacerMotDePasseWeb() { parties::EffacerMotDePasse(Record(), kChampWeb); }

bool CContacts::IsMotDePasseWebAcceptable(QWidget* parent, const char* password) {
  if (!password || !password[0] || std::strlen(password) >= static_cast<size_t>(kMotDePasseMin)) return true;
  Chaine text;
  text.LoadString(kMotDePasseTropCourt);
  EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  return false;
}

// --- writes ---------------------------------------------------------------

bool CContacts::AvantEcriture() {
  ComposerNomContact();
  return ProtegerMotDePasseWeb(Record());
}

long CContacts::Insert() {
  if (!Record()) return -1;
  if (!m_temporaire && !RecordGet<EDate>(Record(), kDateModification).IsValid())
    parties::Horodater(Record(), kDateModification, kHeureModification);
  if (!AvantEcriture()) return -1;
  const long pos = GDataTable::Insert();
  if (pos >= 0 && m_unicite) RendreContactsPrincipauxUniques(pos);
  return pos;
}

long CContacts::Update(long position) {
  if (!Record()) return -1;
  if (!m_temporaire) {
    CJlEnvoiCaisse journal(GetSchema());
    Chaine kind;
    kind.Format("%d", Record()[kTypeTiers]);
    journal.NoteModification(*this, CJlEnvoiCaisse::typeContact, kind,
                             parties::Texte(Record(), kCodeTiers, kCodeTiersSize), Chaine());
    parties::Horodater(Record(), kDateModification, kHeureModification);
  }
  if (!AvantEcriture()) return -1;
  const long pos = GDataTable::Update(position);
  if (pos >= 0 && m_unicite) RendreContactsPrincipauxUniques(pos);
  return pos;
}

bool CContacts::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || RePos(pos) < 0) return false;
  const int right = Record()[kTypeTiers] == tiersFournisseur ? parties::kDroitContactsFournisseurs
                                                              : parties::kDroitContactsClients;
  if (!parties::PeutSupprimer(*this, pos, right, nullptr, false)) return false;
  const bool done = GDataTable::DeleteOne(pos);
  if (!done) Unlock();
  return done;
}

// --- look-ups ---------------------------------------------------------------

void CContacts::SetRangeTiers(uint8_t type, const char* code) {
  char key[kCleTiersSize];
  key[0] = static_cast<char>(type);
  parties::CopierCode(key + 1, code, kCodeTiersSize);
  SetKeyRange(cleTiersNom, key, kCleTiersSize, key, kCleTiersSize);
}

void CContacts::SetRangeTypeClient(int key) {
  const uint8_t type = tiersClient;
  SetKeyRange(key, &type, 1, &type, 1);
}

void CContacts::SetRangeTypeFourn(int key) {
  const uint8_t type = tiersFournisseur;
  SetKeyRange(key, &type, 1, &type, 1);
}

long CContacts::Principal(uint8_t type, const void* party, int key) {
  char value[kCleTiersSize + 1];
  value[0] = static_cast<char>(type);
  parties::CopierCode(value + 1, static_cast<const char*>(party), kCodeTiersSize);
  value[kCleTiersSize] = 1;
  SetKeyRange(key, nullptr, 0, nullptr, 0);
  return GetEqual(key, value, sizeof value);
}

long CContacts::ChercherContact(const void* bloc, uint8_t type, const char* code) {
  const auto* wanted = static_cast<const uint8_t*>(bloc);
  char start[kCleTiersSize + kNomContactSize];
  start[0] = static_cast<char>(type);
  parties::CopierCode(start + 1, code, kCodeTiersSize);
  std::memcpy(start + kCleTiersSize, wanted + (kNomContact - kContact), kNomContactSize);
  SetRangeTiers(type, code);
  for (long pos = GetGreaterEqual(cleTiersNom, start, sizeof start); pos >= 0; pos = GetNext())
    if (MemesBlocs(Record() + kContact, wanted)) return pos;
  return -1;
}

void CContacts::ComposerNomContact() {
  char* r = reinterpret_cast<char*>(Record());
  if (!r || r[kNomContact]) return;
  Chaine nom = parties::Texte(Record(), kNom, kNomSize);
  const Chaine prenom = parties::Texte(Record(), kPrenom, kPrenomSize);
  if (!nom.IsEmpty() && !prenom.IsEmpty()) nom += " ";
  nom += prenom;
  nom.CopyToBuffer(r + kNomContact, kNomContactSize);
}

void CContacts::RendreContactsPrincipauxUniques(long position) {
  if (RePos(position) < 0) return;
  const uint8_t type = Record()[kTypeTiers];
  const Chaine code = parties::Texte(Record(), kCodeTiers, kCodeTiersSize);
  const bool fact = Record()[kPrincipalFacturation] != 0;
  const bool liv = type == tiersClient && Record()[kPrincipalLivraison] != 0;
  struct Use {
    bool on;
    int key;
    int flag;
  };
  const Use uses[] = {{(type == tiersClient || type == tiersFournisseur) && fact, clePrincipalFact,
                       kPrincipalFacturation},
                      {liv, clePrincipalLiv, kPrincipalLivraison}};
  for (const Use& use : uses) {
    if (!use.on) continue;
    // The first other main contact of the use gives up its flag.
    for (long pos = Principal(type, code.GetString(), use.key); pos >= 0; pos = GetNext()) {
      if (Record()[use.flag] != 1 || parties::Texte(Record(), kCodeTiers, kCodeTiersSize) != code ||
          Record()[kTypeTiers] != type)
        break;
      if (pos == position) continue;
      Record()[use.flag] = 0;
      const bool unicite = m_unicite;
      m_unicite = false;
      Update(pos);
      m_unicite = unicite;
      break;
    }
  }
  RePos(position);
}

void CContacts::RemplirComboTypeContact(QComboBox* combo) {
  if (!combo) return;
  const struct {
    unsigned text;
    int data;
  } items[] = {{kTexteClient, tiersClient}, {kTexteFournisseurs, tiersFournisseur}, {kTexteAutres, tiersAucun}};
  for (const auto& item : items) {
    Chaine text;
    text.LoadString(item.text);
    combo->addItem(ToQString(text), item.data);
  }
}

TRALON_TABLE_CLASS(CContacts);
// The reorganisation of older dossiers keeps only the hash of the web
// passwords of the contacts it converts or writes.
[[maybe_unused]] static const bool kRegleReOrg =
    (TralonReOrgSteps::Rules().protectContactWebPassword = &CContacts::ProtegerMotDePasseWeb, true);

bool CContacts::CopierTiers(uint8_t type, const Chaine& source, const Chaine& code) {
  return CopierPlage(
      *this, cleTiersNom, [&] { SetRangeTiers(type, source.GetString()); },
      [&](uint8_t* contact) {
        StampNow(contact, kDateModification, kHeureModification);
        EcrireCodePlage(contact, kCodeTiers, kCodeTiersSize, code);
      });
}

// --- import ---------------------------------------------------------------

namespace {

// A criterion of the contacts' import: the fields it compares.
struct ContactImportCritere {
  std::vector<std::pair<int, int>> champs;  // offset, width
  std::vector<const char*> noms;            // the row's field names
};

bool ContactImportEgal(const uint8_t* a, const uint8_t* b, const ContactImportCritere& critere) {
  for (const auto& [offset, width] : critere.champs)
    if (parties::Texte(a, offset, width).CompareNoCase(parties::Texte(b, offset, width)) != 0) return false;
  return true;
}

}  // namespace

void CContacts::NormaliserTiersImporte() {
  uint8_t* r = Record();
  const uint8_t type = r[kTypeTiers];
  bool existe = false;
  if ((type == tiersClient || type == tiersFournisseur) && r[kCodeTiers]) {
    GDataTable tiers(type == tiersClient ? dict::Client::kTableId : dict::Fourn::kTableId);
    char cle[kCodeTiersSize] = {};
    std::memcpy(cle, r + kCodeTiers, kCodeTiersSize - 1);
    existe = tiers.GetEqual(0, cle, sizeof cle) >= 0;
  }
  if (!existe) {
    r[kTypeTiers] = tiersAucun;
    std::memset(r + kCodeTiers, 0, kCodeTiersSize);
  }
  if (r[kTypeTiers] == tiersAucun) r[kPrincipalFacturation] = 0;
  if (r[kTypeTiers] != tiersClient) r[kPrincipalLivraison] = 0;
}

long CContacts::OnImporteSeek(ErFieldComposite& fields, EAuxImport* aux) {
  const auto* options = dynamic_cast<const EContactAuxImport*>(aux);
  if (!options) return GDataTable::OnImporteSeek(fields, aux);
  std::vector<ContactImportCritere> criteres;
  if (options->DoublonNomPrenom) criteres.push_back({{{kNom, kNomSize}, {kPrenom, kPrenomSize}}, {"Nom", "Prenom"}});
  if (options->DoublonInterlocuteur) criteres.push_back({{{kNomContact, kNomContactSize}}, {"NomContact"}});
  if (options->DoublonEMail) criteres.push_back({{{kEMail, kEMailSize}}, {"AdresseMail"}});
  if (criteres.empty()) return -1;
  // A criterion whose columns the file does not bring tells nothing.
  for (const ContactImportCritere& critere : criteres) {
    bool present = false;
    for (const char* nom : critere.noms) present = present || ChampImporte(fields, nom) >= 0;
    if (!present) return -1;
  }
  // The row as it would be written, to compare with the party's contacts.
  InitBuffer();
  if (!GDataTable::OnImporteFieldsInBuffer(fields, aux, false)) return -1;
  NormaliserTiersImporte();
  const std::vector<uint8_t> ligne(Record(), Record() + GetSizeBuffer());
  GDataTable contacts(kTableId);
  long trouve = -1;
  for (long pos = contacts.GetGreaterEqual(cleTiers, ligne.data(), kCleTiersSize); pos >= 0 && trouve < 0;
       pos = contacts.GetNext()) {
    const auto* c = static_cast<const uint8_t*>(contacts.GetBuffer());
    if (std::memcmp(c, ligne.data(), kCleTiersSize) != 0) break;
    bool egal = true;
    for (const ContactImportCritere& critere : criteres) egal = egal && ContactImportEgal(c, ligne.data(), critere);
    if (egal) trouve = pos;
  }
  if (trouve < 0 || RePos(trouve) < 0) return -1;
  return trouve;
}

bool CContacts::OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) {
  if (!GDataTable::OnImporteFieldsInBuffer(fields, aux, existing)) return false;
  if (dynamic_cast<const EContactAuxImport*>(aux)) NormaliserTiersImporte();
  return true;
}
