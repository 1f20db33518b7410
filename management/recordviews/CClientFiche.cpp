#include "management/recordviews/CClientFiche.h"

#include <QUrl>
#include <QUrlQuery>
#include <cctype>
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CComptaTables.h"
#include "business/company/CMemos.h"
#include "business/company/CSociete.h"
#include "business/company/CheckNumeroCompte.h"
#include "business/parties/CClient.h"
#include "business/parties/CFactPeriode.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CHistReportCFClient.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "data/TextHelpers.h"
#include "data/TimeHelpers.h"
#include "dict/Client.h"
#include "dict/Compte.h"
#include "dict/DeptCom.h"
#include "dict/Fourn.h"
#include "dict/ModeRegl.h"
#include "dict/Villes.h"
#include "dict/Societe.h"
#include "base/ETimeStamp.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"
#include "management/referenceviews/EnregistrementAnnexes.h"

namespace {
namespace C = dict::Client;
namespace AClientFiche = dict::Adresses;
namespace K = dict::Contacts;

Chaine TexteClientFiche(const uint8_t* record, int offset, int width) {
  return Chaine(reinterpret_cast<const char*>(record + offset), width, true);
}

void PutText(uint8_t* record, int offset, int width, const Chaine& text) {
  std::memset(record + offset, 0, width);
  std::strncpy(reinterpret_cast<char*>(record + offset), text.GetString(), width - 1);
}

int ShowClientFiche(QWidget* parent, unsigned id, int buttons, int icon, const Chaine& text = Chaine()) {
  Chaine message = text;
  if (message.IsEmpty()) message.LoadString(id);
  return EAppServices::ShowTaskMessage(parent, message, buttons, Chaine(), icon, 0);
}

// The last stamp given in the process: the next one is strictly later.
CClientCachet g_dernier;

uint64_t ValeurClientFiche(const CClientCachet& c) {
  return (static_cast<uint64_t>(c.date.year) * 10000 + c.date.month * 100 + c.date.day) * 100000000ull +
         ((c.heure.hours * 60u + c.heure.minutes) * 60u + c.heure.seconds) * 100u + c.heure.hundredths;
}
}  // namespace

// --- stamp ----------------------------------------------------------------

CClientCachet CClientCachet::Nouveau() {
  CClientCachet c;
  c.date.SetToday();
  c.heure.SetCurrent(1);
  if (ValeurClientFiche(c) <= ValeurClientFiche(g_dernier)) {
    c = g_dernier;
    // One hundredth later, carried into the seconds, minutes and hours.
    int total = ((c.heure.hours * 60 + c.heure.minutes) * 60 + c.heure.seconds) * 100 + c.heure.hundredths + 1;
    if (total >= 24 * 360000) total = 24 * 360000 - 1;
    c.heure.Set(total / 360000, total / 6000 % 60, total / 100 % 60, total % 100);
  }
  g_dernier = c;
  return c;
}

void CClientCachet::Poser(uint8_t* row, int dateOffset, int timeOffset) const {
  std::memcpy(row + dateOffset, &date, sizeof date);
  std::memcpy(row + timeOffset, &heure, sizeof heure);
}

bool CClientCachet::Porte(const uint8_t* row, int dateOffset, int timeOffset) const {
  return std::memcmp(row + dateOffset, &date, sizeof date) == 0 &&
         std::memcmp(row + timeOffset, &heure, sizeof heure) == 0;
}

bool CCliContactsTemp::IsInFilter() {
  const auto* row = static_cast<const uint8_t*>(GetBuffer());
  return row && m_cachet.Porte(row, kDateModification, kHeureModification) && CContactsTemp::IsInFilter();
}

bool CCliAdressesTemp::IsInFilter() {
  const auto* row = static_cast<const uint8_t*>(GetBuffer());
  return row && m_cachet.Porte(row, kDateModification, kHeureModification) && CAdressesTemp::IsInFilter();
}

// --- the party's rows -------------------------------------------------------

int CTiersLignes::GetTypeMemo() const { return IsClient() ? CMemos::memoClient : CMemos::memoFournisseur; }

int CTiersLignes::GetTypeImage() const { return IsClient() ? CImages::imageClient : CImages::imageFournisseur; }

const DFieldLayout& CTiersLignes::GetChampLien() const { return IsClient() ? C::Lien : dict::Fourn::LienPieceExterne; }

bool CTiersLignes::PrendreLien(QWidget* parent, const Chaine& typed, Chaine& kept) {
  kept = typed;
  if (typed.GetLength() > kLienMax) {
    Chaine format, message;
    format.LoadString(kLienTropLong);
    message.Format(format.GetString(), typed.GetLength(), kLienMax);
    ShowClientFiche(parent, kLienTropLong, EAppServices::kTaskButtonOk, EAppServices::kTaskIconInformation, message);
    kept = typed.Left(kLienMax);
  }
  const DFieldLayout& lien = GetChampLien();
  if (TexteClientFiche(Record(), lien.offset, lien.width) == kept) return false;
  PutText(Record(), lien.offset, lien.width, kept);
  return true;
}

Chaine CTiersLignes::ChargerMemo() const {
  const Chaine code = GetCode();
  CMemos memos;
  std::string body;
  if (IsNouveau() || code.IsEmpty() || memos.Find(GetTypeMemo(), code.GetString()) < 0 ||
      !memos.GetBlobValue(CMemos::kVarCorps, body))
    return Chaine();
  return Chaine(body.data(), static_cast<int>(strnlen(body.data(), body.size())));
}

void CTiersLignes::RangeContacts() { GetContacts().SetRangeTiers(GetTypeTiers(), GetCode().GetString()); }

void CTiersLignes::RangeAdresses(uint8_t use) { GetAdresses().SetRangeTiers(GetTypeTiers(), GetCode().GetString(), use); }

long CTiersLignes::GetContactPrincipal(bool livraison) {
  CCliContactsTemp& table = GetContacts();
  const Chaine code = GetCode();
  if (IsClient()) return livraison ? table.GetContactLivClient(code.GetString()) : table.GetContactFactClient(code.GetString());
  return livraison ? table.GetContactLivFourn(code.GetString()) : table.GetContactFactFourn(code.GetString());
}

// --- address editor ---------------------------------------------------------

CCliAdresseEditeur::CCliAdresseEditeur(CTiersLignes& fiche, bool principale)
    : m_fiche(fiche), m_principale(principale) {
  for (Adresse& a : m_adresses) a.row.assign(AClientFiche::kSize, 0);
  Vider(facturation);
  Vider(livraison);
}

bool CCliAdresseEditeur::IsVide(const uint8_t* row) {
  return !row[CAdresses::kAdresse] && !row[CAdresses::kCP] && !row[CAdresses::kVille];
}

bool CCliAdresseEditeur::IsAStocker(Type type) const {
  const Adresse& a = m_adresses[type];
  return (a.nouvelle || a.modifiee) && !IsVide(a.row.data());
}

void CCliAdresseEditeur::Vider(Type type) {
  Adresse& a = m_adresses[type];
  std::fill(a.row.begin(), a.row.end(), 0);
  RecordPut<uint16_t>(a.row.data(), CAdresses::kPays, CClientFiche::PaysDefaut());
  a.row[CAdresses::kUsage] = Usage(type);
  if (m_principale && m_fiche.IsNouveau()) a.row[CAdresses::kPrincipale] = 1;
  a.position = -1;
  a.nouvelle = a.modifiee = false;
}

void CCliAdresseEditeur::Nouvelles() {
  for (Type type : {facturation, livraison}) {
    Vider(type);
    m_adresses[type].nouvelle = true;
  }
}

bool CCliAdresseEditeur::PrendreEnregistree(const uint8_t* adresse) {
  if (IsVide(adresse)) return false;
  const Type type = m_affiche;
  Adresse& a = m_adresses[type];
  CCliAdressesTemp& table = m_fiche.GetAdresses();
  m_fiche.RangeAdresses(Usage(type));
  const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
  for (long p = table.GetFirst(); p >= 0; p = table.GetNext())
    if (std::strncmp(reinterpret_cast<const char*>(r + CAdresses::kAdresse),
                     reinterpret_cast<const char*>(adresse + CAdresses::kAdresse), CAdresses::kTexteSize) == 0) {
      PrendreCourante(type);
      a.modifiee = true;
      return true;
    }
  std::memcpy(a.row.data(), adresse, a.row.size());
  a.row[CAdresses::kUsage] = Usage(type);
  a.row[CAdresses::kPrincipale] = 0;
  a.position = -1;
  a.nouvelle = true;
  a.modifiee = false;
  return true;
}

void CCliAdresseEditeur::PrendreCourante(Type type) {
  Adresse& a = m_adresses[type];
  CCliAdressesTemp& table = m_fiche.GetAdresses();
  const long position = table.GetCurrent();
  if (position < 0) {
    Vider(type);
    return;
  }
  std::memcpy(a.row.data(), table.GetBuffer(), a.row.size());
  a.position = position;
  a.nouvelle = a.modifiee = false;
}

void CCliAdresseEditeur::ChargerPrincipale(Type type) {
  CCliAdressesTemp& table = m_fiche.GetAdresses();
  const long position = table.GetPrincipale(m_fiche.GetTypeTiers(), m_fiche.GetCode().GetString(), Usage(type));
  m_fiche.RangeAdresses(Usage(type));
  if (position >= 0 && table.RePos(position) >= 0)
    PrendreCourante(type);
  else if (table.GetFirst() >= 0)
    PrendreCourante(type);
  else
    Vider(type);
}

void CCliAdresseEditeur::Charger() {
  ChargerPrincipale(facturation);
  ChargerPrincipale(livraison);
  if (m_principale && m_fiche.IsNouveau())
    for (Adresse& a : m_adresses) a.row[CAdresses::kPrincipale] = 1;
  m_fiche.RangeAdresses(Usage(m_affiche));
}

void CCliAdresseEditeur::Modifiee() {
  Adresse& a = m_adresses[m_affiche];
  if (a.nouvelle || a.modifiee) return;
  if (a.position >= 0)
    a.modifiee = true;
  else
    a.nouvelle = true;
}

void CCliAdresseEditeur::PrendreCodePostal(const uint8_t* ville) {
  namespace V = dict::Villes;
  auto prendre = [ville](uint8_t* row) {
    std::memset(row + CAdresses::kCP, 0, CAdresses::kCPSize);
    std::memcpy(row + CAdresses::kCP, ville + V::CodePostal.offset, std::min<int>(V::CodePostal.width, CAdresses::kCPSize - 1));
    std::memset(row + CAdresses::kVille, 0, CAdresses::kVilleSize);
    std::memcpy(row + CAdresses::kVille, ville + V::NomVille.offset, std::min<int>(V::NomVille.width, CAdresses::kVilleSize) - 1);
    RecordPut<uint16_t>(row, CAdresses::kPays, RecordGet<uint16_t>(ville, V::Pays.offset));
  };
  prendre(Row(m_affiche));
  Modifiee();
  Adresse& other = m_adresses[m_affiche == facturation ? livraison : facturation];
  if (m_fiche.IsNouveau() && !other.row[CAdresses::kCP]) {
    prendre(other.row.data());
    if (!other.nouvelle && !other.modifiee) (other.position >= 0 ? other.modifiee : other.nouvelle) = true;
  }
  m_fiche.CodePostalChoisi(Row(facturation));
}

void CClientFiche::CodePostalChoisi(const uint8_t* fact) {
  // The representative of the billing department (first two characters).
  if (!fact[CAdresses::kCP]) return;
  uint8_t key[dict::DeptCom::Key1.length] = {};
  std::memcpy(key, fact + CAdresses::kPays, 2);
  std::memcpy(key + 2, fact + CAdresses::kCP, 2);
  GDataTable territoires(static_cast<int>(dict::DeptCom::kTableId));
  if (territoires.GetEqual(dict::DeptCom::Key1.number, key, sizeof key) < 0) return;
  const auto* t = static_cast<const uint8_t*>(territoires.GetBuffer());
  PutText(m_record, C::CodeRepresentant.offset, C::CodeRepresentant.width,
          TexteClientFiche(t, dict::DeptCom::CodeRepres.offset, dict::DeptCom::CodeRepres.width));
}

bool CCliAdresseEditeur::Stocker(Type type) {
  Adresse& a = m_adresses[type];
  CCliAdressesTemp& table = m_fiche.GetAdresses();
  const uint8_t use = Usage(type);
  const long principale = table.GetPrincipale(m_fiche.GetTypeTiers(), m_fiche.GetCode().GetString(), use);
  if (!a.nouvelle && !a.modifiee) return true;
  if (a.modifiee && (a.position < 0 || table.RePos(a.position) < 0)) {
    // The row is gone: stored again as a new address.
    a.modifiee = false;
    a.nouvelle = true;
    a.position = -1;
    a.row[CAdresses::kPrincipale] = 0;
  }
  if (IsVide(a.row.data())) return true;
  auto* buffer = static_cast<uint8_t*>(table.GetBuffer());
  long position;
  if (a.nouvelle) {
    a.row[CAdresses::kTypeTiers] = m_fiche.GetTypeTiers();
    PutText(a.row.data(), CAdresses::kCodeTiers, CAdresses::kCodeTiersSize, m_fiche.GetCode());
    a.row[CAdresses::kUsage] = use;
    a.row[CAdresses::kNumAdresse] = 0;
    m_fiche.GetCachet().Poser(a.row.data(), CAdresses::kDateModification, CAdresses::kHeureModification);
    std::memcpy(buffer, a.row.data(), a.row.size());
    position = table.Insert();
  } else {
    std::memcpy(buffer, a.row.data(), a.row.size());
    position = table.Update(a.position);
  }
  if (position < 0) return false;
  std::memcpy(a.row.data(), buffer, a.row.size());
  a.position = position;
  // One main address per use.
  if (a.row[CAdresses::kPrincipale] && principale >= 0 && principale != position && table.RePos(principale) >= 0) {
    buffer[CAdresses::kPrincipale] = 0;
    if (table.Update(principale) < 0) return false;
  }
  m_fiche.RangeAdresses(use);
  table.RePos(position);
  std::memcpy(a.row.data(), table.GetBuffer(), a.row.size());
  a.nouvelle = a.modifiee = false;
  return true;
}

bool CCliAdresseEditeur::CopierTexte() {
  if (!m_fiche.IsNouveau()) return false;
  Adresse& from = m_adresses[m_affiche];
  Adresse& to = m_adresses[m_affiche == facturation ? livraison : facturation];
  if (to.row[CAdresses::kAdresse] || !from.row[CAdresses::kAdresse]) return false;
  std::memcpy(to.row.data() + CAdresses::kAdresse, from.row.data() + CAdresses::kAdresse, CAdresses::kTexteSize);
  to.nouvelle = true;
  return true;
}

// --- contact editor -----------------------------------------------------

CCliContactEditeur::CCliContactEditeur(CTiersLignes& fiche) : m_fiche(fiche), m_row(K::kSize, 0), m_adresses(fiche, false) {}

bool CCliContactEditeur::IsVide(const uint8_t* row) {
  for (const DFieldLayout* field : {&K::NomContact, &K::AdresseMail, &K::Telephone2, &K::Fonction, &K::Telephone3,
                                    &K::Telephone1, &K::SiteWeb, &K::Nom, &K::Prenom})
    if (row[field->offset]) return false;
  return true;
}

void CCliContactEditeur::Afficher(long position) {
  CCliContactsTemp& table = m_fiche.GetContacts();
  std::fill(m_row.begin(), m_row.end(), 0);
  m_position = -1;
  if (position >= 0 && table.RePos(position) >= 0) {
    std::memcpy(m_row.data(), table.GetBuffer(), m_row.size());
    m_position = position;
  }
  // The contact's own addresses, by their numbers.
  CCliAdressesTemp& adresses = m_fiche.GetAdresses();
  for (auto type : {CCliAdresseEditeur::facturation, CCliAdresseEditeur::livraison}) {
    const long found = m_position < 0 ? -1
                       : type == CCliAdresseEditeur::facturation ? adresses.GetAdresseContact(m_row.data())
                                                                 : adresses.GetAdresseLivContact(m_row.data());
    if (found >= 0 && adresses.RePos(found) >= 0)
      m_adresses.PrendreCourante(type);
    else
      m_adresses.Vider(type);
  }
  m_fiche.RangeContacts();
  m_nouveau = m_modifie = false;
}

void CCliContactEditeur::Ajouter() {
  std::fill(m_row.begin(), m_row.end(), 0);
  m_position = -1;
  m_adresses.Nouvelles();
  m_nouveau = true;
  m_modifie = false;
}

void CCliContactEditeur::Modifie(int control, bool grilleVide, bool champAdresse) {
  if (control != 0 && !m_nouveau && !m_modifie && !grilleVide) m_modifie = true;
  if (grilleVide) m_nouveau = true;
  if (champAdresse) m_adresses.Modifiee();
}

bool CCliContactEditeur::Stocker(QWidget* parent) {
  if (IsVide(m_row.data())) return true;
  if (!CContacts::IsMotDePasseWebAcceptable(parent, reinterpret_cast<const char*>(m_row.data() + K::MotDePasseWeb.offset)))
    return false;
  for (auto type : {CCliAdresseEditeur::facturation, CCliAdresseEditeur::livraison}) {
    const int numero = type == CCliAdresseEditeur::facturation ? K::NumAdresseFact.offset : K::NumAdresseLiv.offset;
    if (CCliAdresseEditeur::IsVide(m_adresses.Row(type))) {
      m_row[numero] = 0;
      m_adresses.Get(type).position = -1;
      continue;
    }
    if (!m_adresses.Stocker(type)) return false;
    m_row[numero] = m_adresses.Row(type)[CAdresses::kNumAdresse];
  }
  CCliContactsTemp& table = m_fiche.GetContacts();
  const long principalFact = m_fiche.GetContactPrincipal(false);
  const long principalLiv = m_fiche.GetContactPrincipal(true);
  auto* buffer = static_cast<uint8_t*>(table.GetBuffer());
  long position;
  if (m_nouveau || m_position < 0) {
    m_row[K::TypeTiers.offset] = m_fiche.GetTypeTiers();
    PutText(m_row.data(), K::CodeTiers.offset, K::CodeTiers.width, m_fiche.GetCode());
    m_fiche.GetCachet().Poser(m_row.data(), K::DateModification.offset, K::HeureModification.offset);
    std::memcpy(buffer, m_row.data(), m_row.size());
    position = table.Insert();
  } else {
    std::memcpy(buffer, m_row.data(), m_row.size());
    position = table.Update(m_position);
  }
  if (position < 0) return false;
  const bool fact = buffer[K::PrincipalFacturation.offset] != 0;
  const bool liv = buffer[K::PrincipalLivraison.offset] != 0;
  // One main billing and one main delivery contact.
  if (fact && principalFact >= 0 && principalFact != position && table.RePos(principalFact) >= 0) {
    buffer[K::PrincipalFacturation.offset] = 0;
    if (table.Update(principalFact) < 0) return false;
  }
  if (liv && principalLiv >= 0 && principalLiv != position && table.RePos(principalLiv) >= 0) {
    buffer[K::PrincipalLivraison.offset] = 0;
    if (table.Update(principalLiv) < 0) return false;
  }
  m_fiche.RangeContacts();
  table.RePos(position);
  std::memcpy(m_row.data(), table.GetBuffer(), m_row.size());
  m_position = position;
  m_nouveau = m_modifie = false;
  return true;
}

bool CCliContactEditeur::Supprimer(long position) {
  CCliContactsTemp& table = m_fiche.GetContacts();
  if (position < 0 || table.RePos(position) < 0 || !table.GDataTable::DeleteOne(position)) return false;
  m_fiche.RangeContacts();
  return true;
}

// --- the record -----------------------------------------------------------

CClientFiche::CClientFiche(uint8_t* record)
    : m_record(record),
      m_cachet(CClientCachet::Nouveau()),
      m_contacts(std::make_unique<CCliContactsTemp>(m_cachet)),
      m_adresses(std::make_unique<CCliAdressesTemp>(m_cachet)),
      m_clients(std::make_unique<CClient>()),
      m_precedent(kTaillePrecedent, 0) {
  // The computations work on the view's record as it is.
  m_clients->SetInitBufferOnAttach(0);
}

CClientFiche::~CClientFiche() = default;

Chaine CClientFiche::GetCode() const { return TexteClientFiche(m_record, C::Code.offset, C::Code.width); }

uint16_t CClientFiche::PaysDefaut() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe ? RecordGet<uint16_t>(societe, CSociete::kPaysSociete) : 0;
}

bool CClientFiche::IsCodeAuto() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe && societe[dict::Societe::CodesClientAuto.offset];
}

bool CClientFiche::IsCaisse() {
  const EAppServices* app = EAppServices::Get();
  return app && app->IsFrontOffice();
}

bool CClientFiche::IsModelesParClient() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe && societe[CSociete::kModeleParTiers];
}

bool CClientFiche::PrepareNouveau(const Chaine& recherche) {
  if (!recherche.IsEmpty()) {
    PutText(m_record, C::Nom.offset, C::Nom.width, recherche);
    Chaine code = recherche.Left(C::Code.width - 1);
    code.MakeUpper();
    std::memset(m_record + C::Code.offset, 0, C::Code.width);
    std::strncpy(reinterpret_cast<char*>(m_record + C::Code.offset), code.GetString(), C::Code.width - 1);
    CClient clients;
    if (clients.GetEqual(0, m_record + C::Code.offset, C::Code.width) >= 0) {
      std::memset(m_record + C::Code.offset, 0, C::Code.width);
      std::memset(m_record + C::Nom.offset, 0, C::Nom.width);
    }
  }
  RecordPut<uint16_t>(m_record, C::PaysFacturation.offset, PaysDefaut());
  RecordPut<uint16_t>(m_record, C::PaysLivraison.offset, PaysDefaut());
  const bool rempli = m_record[C::Code.offset] || m_record[C::Nom.offset];
  if (rempli) CalcNoCompte(nullptr, true);
  return rempli;
}

void CClientFiche::PrendrePrecedent() { std::memcpy(m_precedent.data(), m_record, kTaillePrecedent); }

Chaine CClientFiche::GetCodePrecedent() const { return TexteClientFiche(m_precedent.data(), C::Code.offset, C::Code.width); }

Chaine CClientFiche::GetNom() const { return TexteClientFiche(m_record, C::Nom.offset, C::Nom.width); }

void CClientFiche::SupprimerLignes() {
  for (GDataTable* table : {static_cast<GDataTable*>(m_contacts.get()), static_cast<GDataTable*>(m_adresses.get())}) {
    table->SetKeyRange(nullptr);
    std::vector<long> rows;
    for (long p = table->GetFirst(); p >= 0; p = table->GetNext()) rows.push_back(p);
    for (long p : rows)
      if (table->RePos(p) >= 0) table->GDataTable::DeleteOne(p);
  }
}

long CClientFiche::ChargerLignes() {
  SupprimerLignes();
  const Chaine code = GetCode();
  long principal = -1, premier = -1;
  if (!code.IsEmpty()) {
    CContacts contacts;
    const long fact = contacts.GetContactFactClient(m_record);
    contacts.SetRangeClient(code.GetString());
    for (long p = contacts.GetFirst(CContacts::cleTiersNom); p >= 0; p = contacts.GetNext()) {
      std::memcpy(m_contacts->GetBuffer(), contacts.GetBuffer(), K::kSize);
      m_cachet.Poser(static_cast<uint8_t*>(m_contacts->GetBuffer()), K::DateModification.offset,
                     K::HeureModification.offset);
      const long inserted = m_contacts->GDataTable::Insert();
      if (inserted < 0) break;
      if (premier < 0) premier = inserted;
      if (p == fact) principal = inserted;
    }
    CAdresses adresses;
    adresses.SetRangeClient(code.GetString());
    for (long p = adresses.GetFirst(); p >= 0; p = adresses.GetNext()) {
      std::memcpy(m_adresses->GetBuffer(), adresses.GetBuffer(), AClientFiche::kSize);
      m_cachet.Poser(static_cast<uint8_t*>(m_adresses->GetBuffer()), AClientFiche::DateModification.offset,
                     AClientFiche::HeureModification.offset);
      if (m_adresses->GDataTable::Insert() < 0) break;
    }
  }
  RangeContacts();
  m_lignesChargees = true;
  return principal >= 0 ? principal : premier;
}

bool CClientFiche::MoveRows(GDataTable& table, int codeOffset, int type, const Chaine& from, const Chaine& to) {
  table.SetKeyRange(nullptr);
  auto* row = static_cast<uint8_t*>(table.GetBuffer());
  for (;;) {
    long found = -1;
    for (long p = table.GetFirst(); p >= 0; p = table.GetNext())
      if (row[0] == type && TexteClientFiche(row, codeOffset, C::Code.width) == from) {
        found = p;
        break;
      }
    if (found < 0) return true;
    PutText(row, codeOffset, C::Code.width, to);
    if (table.GDataTable::Update(found) < 0) return false;
  }
}

bool CClientFiche::DeplacerLignes() {
  const Chaine from = GetCodePrecedent();
  const Chaine to = GetCode();
  bool ok = true;
  if (from != to) {
    ok = MoveRows(*m_contacts, K::CodeTiers.offset, CContacts::tiersClient, from, to) &&
         MoveRows(*m_adresses, AClientFiche::CodeTiers.offset, CAdresses::tiersClient, from, to);
  }
  if (ok) std::memcpy(m_precedent.data() + C::Code.offset, m_record + C::Code.offset, C::Code.width);
  RangeContacts();
  return ok;
}

void CClientFiche::CalcNoCompte(const uint8_t* famille, bool force) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int mode = societe ? societe[CSociete::kModeNoCompteClient] : 0;
  const bool racineSeule = mode != 2 && mode != 3;
  if (!force && m_record[C::NoCompte.offset] && racineSeule && (!famille || !famille[CFamCli::kCode])) return;
  m_clients->AttachBuffer(m_record, C::kSize);
  m_clients->CalcNoCompte(famille);
}

bool CClientFiche::LireFamille(const Chaine& code, std::vector<uint8_t>& famille) {
  if (code.IsEmpty()) return false;
  CFamCli familles;
  char key[dict::FamCli::Code.width] = {};
  std::strncpy(key, code.GetString(), sizeof key - 1);
  if (familles.GetEqual(0, key, sizeof key) < 0) return false;
  famille.assign(static_cast<const uint8_t*>(familles.GetBuffer()),
                 static_cast<const uint8_t*>(familles.GetBuffer()) + dict::FamCli::kSize);
  return true;
}

void CClientFiche::AppliquerFamille(const uint8_t* famille) {
  m_clients->AttachBuffer(m_record, C::kSize);
  m_clients->AppliquerFamille(famille, CClient::GroupesFamille(), nullptr);
}

// --- bank page -------------------------------------------------------------

CBanqueFiche::Compte CClientFiche::CompteBancaire(int entry) {
  const int rib = C::RibBanque.offset + CClient::kRibSize * entry;
  return {CClient::kIBAN + CClient::kCompteBancaireSize * entry,
          CClient::kBIC + CClient::kCompteBancaireSize * entry,
          CClient::kTexteBIC + CClient::kTexteBICSize * entry,
          CClient::kTexteBICSize,
          {rib, rib + (C::RibGuichet.offset - C::RibBanque.offset), rib + (C::RibCompte.offset - C::RibBanque.offset),
           rib + (C::RibCle.offset - C::RibBanque.offset)}};
}

bool CClientFiche::LireModeReglement(const Chaine& code, std::vector<uint8_t>& mode) {
  if (code.IsEmpty()) return false;
  GDataTable modes(static_cast<int>(dict::ModeRegl::kTableId));
  char key[dict::ModeRegl::Code.width] = {};
  std::strncpy(key, code.GetString(), sizeof key - 1);
  if (modes.GetEqual(0, key, sizeof key) < 0) return false;
  const auto* r = static_cast<const uint8_t*>(modes.GetBuffer());
  mode.assign(r, r + dict::ModeRegl::kSize);
  return true;
}

void CClientFiche::CopierModeReglement(const uint8_t* mode) {
  CopierReglesMode(m_record,
                   {C::JoursRegleDateEch.offset, C::TypeRegleDateEch.offset, C::JourRegleDateEch.offset,
                    C::Conditions.offset, C::Mois30Jours.offset, C::CodeModeReglConditions.offset,
                    C::CodeModeReglConditions.width},
                   mode);
}

void CClientFiche::CopierReglesMode(uint8_t* record, const ReglesTerme& at, const uint8_t* mode) {
  namespace M = dict::ModeRegl;
  for (int i = 0; i < M::Delai.repeat; ++i) {
    RecordPut<int16_t>(record, at.jours + 2 * i, RecordGet<int16_t>(mode, M::Delai.offset + 2 * i));
    record[at.type + i] = mode[M::RegleTerme.offset + i];
    record[at.jour + i] = mode[M::JourEcheance.offset + i];
    record[at.condition + i] = mode[M::Pourcentage.offset + i];
    record[at.mois30 + i] = mode[M::ModeCalcul.offset + i];
  }
  std::memcpy(record + at.code, mode + M::Code.offset, at.largeurCode);
  record[at.code + at.largeurCode - 1] = 0;
}

bool CClientFiche::IsTermeUnique(const uint8_t* mode) {
  return mode && mode[dict::ModeRegl::AvecDelai.offset] && mode[dict::ModeRegl::Pourcentage.offset + 1] == 0;
}

void CClientFiche::SetTypeTerme(uint8_t kind) {
  m_record[C::TypeRegleDateEch.offset] = kind;
  if (kind == 0 || kind == 2) m_record[C::JourRegleDateEch.offset] = 0;
}

// --- sales page ------------------------------------------------------------

uint8_t CClientFiche::TypeExoneration(bool deee, bool eco) {
  if (deee && eco) return 6;
  if (deee) return 4;
  if (eco) return 5;
  return 3;
}

bool CClientFiche::NettoyerNumTVA() {
  const Chaine numero = TexteClientFiche(m_record, C::NumTVAIntra.offset, C::NumTVAIntra.width);
  Chaine compact;
  for (int i = 0; i < numero.GetLength(); ++i)
    if (numero[i] != ' ') compact += numero[i];
  if (compact == numero) return false;
  PutText(m_record, C::NumTVAIntra.offset, C::NumTVAIntra.width, compact);
  return true;
}

// --- information page ---------------------------------------------------

// --- account page ---------------------------------------------------------

void CClientFiche::SetTypeRelance(uint8_t kind) {
  m_record[C::ModeEnvoi.offset] = kind;
  m_record[C::RelanceFax.offset] = kind == relanceFax ? 1 : 0;
}

bool CClientFiche::SoldesComptables(std::array<double, kNbSoldes>& soldes) const {
  if (!EAppServices::Get() || !EAppServices::Get()->IsLienComptaActif()) return false;
  soldes.fill(0);
  CCompte comptes;
  char key[dict::Compte::NumeroCompte.width] = {};
  std::memcpy(key, m_record + C::NoCompte.offset, std::min<size_t>(sizeof key - 1, C::NoCompte.width));
  if (comptes.GetEqual(0, key, C::NoCompte.width) < 0) return true;
  const int decimales = EAppServices::CurrentDecimals().amounts;
  const auto* compte = static_cast<const uint8_t*>(comptes.GetBuffer());
  soldes[soldeEchu] = comptes.Solde(nullptr, true);
  soldes[soldeAEchoir] = comptes.Solde(nullptr, false);
  soldes[soldeTotal] = CalcRounded(soldes[soldeEchu], kCalcAdd, soldes[soldeAEchoir], nullptr, decimales, true);
  soldes[soldeDebit] = RecordGet<double>(compte, dict::Compte::DebitTotalCompte.offset);
  soldes[soldeCredit] = RecordGet<double>(compte, dict::Compte::CreditTotalCompte.offset);
  soldes[soldeSolde] = CalcRounded(soldes[soldeDebit], kCalcSubtract, soldes[soldeCredit], nullptr, decimales, true);
  return true;
}

unsigned CClientFiche::AvertissementRelance() {
  const uint8_t kind = m_record[C::ModeEnvoi.offset];
  if (kind == relanceMail || kind == relanceFax) {
    const bool found = m_contacts->GetContactFactClient(m_record) >= 0;
    const auto* c = static_cast<const uint8_t*>(m_contacts->GetBuffer());
    RangeContacts();
    if (kind == relanceMail && (!found || !c[K::AdresseMail.offset])) return kContactSansMail;
    if (kind == relanceFax && (!found || !c[K::Telephone2.offset])) return kContactSansFax;
    return 0;
  }
  if (kind == relanceCourrier) {
    const bool found = m_adresses->GetAdresseFactClient(m_record) >= 0;
    const auto* a = static_cast<const uint8_t*>(m_adresses->GetBuffer());
    unsigned warning = 0;
    if (found && a[CAdresses::kIncomplete]) warning = kAdresseInvalide;
    else if (!found || CCliAdresseEditeur::IsVide(a)) warning = kSansAdresseFacturation;
    return warning;
  }
  return 0;
}

// --- links ----------------------------------------------------------------

Chaine CClientFiche::LienMenu(Lien kind) const {
  // The destination: the billing block, else the delivery block.
  const bool fact = m_record[C::CP.offset] != 0;
  const int bloc = fact ? C::AdresseFacturation.offset : C::AdresseLivraison.offset;
  const int cp = fact ? C::CP.offset : C::CPLivraison.offset;
  const int ville = fact ? C::Ville.offset : C::VilleLivraison.offset;
  if (kind != lienSolvabilite)
    return LienLieu(kind, TexteClientFiche(m_record, bloc, C::AdresseFacturation.width), TexteClientFiche(m_record, cp, C::CP.width),
                    TexteClientFiche(m_record, ville, C::Ville.width));
  const Chaine tva = TexteClientFiche(m_record, C::NumTVAIntra.offset, C::NumTVAIntra.width);
  const Chaine nom = TexteClientFiche(m_record, C::Nom.offset, C::Nom.width);
  const Chaine terme = tva.GetLength() > 12 ? tva.Right(9) : nom;
  if (terme.IsEmpty() || !IsTexteLien(terme)) return Chaine();
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  url.setHost(QStringLiteral("annuaire-entreprises.data.gouv.fr"));
  url.setPath(QStringLiteral("/rechercher"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("terme"), ToQString(terme));
  url.setQuery(query);
  return FromQString(url.toString(QUrl::FullyEncoded));
}

// --- register -------------------------------------------------------------

bool CClientFiche::PrendreCodeFidelite(QWidget* parent, const Chaine& read) {
  Chaine code = read;
  code.TrimLeftChars(" \t\r\n");
  code.TrimRightChars(" \t\r\n");
  if (code.IsEmpty() || IsCarteBancaire(code)) return false;
  for (int i = 0; i < code.GetLength(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(code[i]))) return false;
  code = code.Left(C::CodeCarteFid.width - 1);
  const Chaine actuel = TexteClientFiche(m_record, C::CodeCarteFid.offset, C::CodeCarteFid.width);
  if (actuel == code) return false;
  if (!actuel.IsEmpty()) {
    Chaine format, message;
    format.LoadString(kCodeFideliteExiste);
    message.Format(format.GetString(), actuel.GetString(), code.GetString());
    if (ShowClientFiche(parent, kCodeFideliteExiste, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
             EAppServices::kTaskIconInformation, message) != EAppServices::kIdYes)
      return false;
  }
  PutText(m_record, C::CodeCarteFid.offset, C::CodeCarteFid.width, code);
  return true;
}

// --- loyalty page -----------------------------------------------------------

void CClientFiche::CalcExpirationFidelite() {
  m_clients->AttachBuffer(m_record, C::kSize);
  m_clients->CalcExtensions();
}

void CClientFiche::CalcTotauxFidelite() {
  m_clients->AttachBuffer(m_record, C::kSize);
  m_clients->CalcTotauxFidelite();
}

void CClientFiche::RazFidelite() {
  m_clients->AttachBuffer(m_record, C::kSize);
  m_clients->RazFidelite(true);
}

bool CClientFiche::IsFideliteUtilisee() const {
  const uint8_t* r = m_record;
  return RecordGet<double>(r, C::TotalMontantFidelite.offset) != 0 || RecordGet<int32_t>(r, C::TotalPoints.offset) != 0 ||
         RecordGet<int32_t>(r, C::TotalPassages.offset) != 0 || RecordGet<double>(r, C::TotalBasePoints.offset) != 0 ||
         RecordGet<double>(r, C::TotalBasePassages.offset) != 0;
}

bool CClientFiche::IsReportModifiable() const {
  const Chaine code = GetCode();
  if (code.IsEmpty()) return true;
  CHistReportCFClient historique;
  return !historique.ExisteAujourdhui(code.GetString());
}

// --- save -----------------------------------------------------------------

bool CClientFiche::Validate(QWidget* parent, Validation& v) {
  uint8_t* r = m_record;
  m_annexes = {};
  // Birthday.
  auto annee = RecordGet<uint16_t>(r, C::AnneeAnniversaire.offset);
  if (annee >= 1 && annee <= 99) RecordPut<uint16_t>(r, C::AnneeAnniversaire.offset, annee = annee + 1900);
  const auto jour = RecordGet<uint16_t>(r, C::JourAnniversaire.offset);
  const auto mois = RecordGet<uint16_t>(r, C::MoisAnniversaire.offset);
  if (jour || mois || annee) {
    EDate today;
    today.Today();
    const EDate date(annee ? annee : 2008, mois, jour);
    if (!jour || !mois || !date.IsValid() || (annee && (annee < 1900 || annee > today.GetYear()))) {
      v.pageFautive = pageFidelite;
      ShowClientFiche(parent, kDateAnniversaire, EAppServices::kTaskButtonOk, EAppServices::kTaskIconInformation);
      return false;
    }
  }
  // Bank accounts: one IBAN question, one BIC message at most.
  const bool caisse = IsCaisse();
  bool ibanRepondu = false, bicSignale = false;
  for (int i = 0; !caisse && i < CClient::kNbComptesBancaires; ++i) {
    const CBanqueFiche::Compte compte = CompteBancaire(i);
    const auto iban = RecordGet<EIBAN>(r, compte.iban);
    if (!ibanRepondu && !iban.IsEmpty() && !iban.IsValid()) {
      const Chaine national = iban.Content();
      if (std::strspn(national.GetString(), " ") < static_cast<size_t>(national.GetLength())) {
        v.pageFautive = pageBanque;
        const unsigned id = iban.GetCountry() == "FR" ? kRibInexact : kIbanInexact;
        if (ShowClientFiche(parent, id, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                 EAppServices::kTaskIconInformation) == EAppServices::kIdYes)
          return false;
        ibanRepondu = true;
        v.pageFautive = 0;
      }
    }
    if (CBanqueFiche::PrendreBic(r, compte) == CBanqueFiche::bicRefuse && !bicSignale) {
      v.pageFautive = pageBanque;
      ShowClientFiche(parent, kBicInexact, EAppServices::kTaskButtonOk, EAppServices::kTaskIconInformation);
      bicSignale = true;
      v.pageFautive = 0;
    }
  }
  if (!caisse && RecordGet<uint16_t>(r, C::NiveauRappel.offset) > 3) {
    v.pageFautive = pageBanque;
    ShowClientFiche(parent, kNiveauRelance, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
    return false;
  }
  if (m_nouveau) {
    std::vector<uint8_t> famille;
    const bool avecFamille = LireFamille(TexteClientFiche(r, C::CodeFamille.offset, C::CodeFamille.width), famille);
    if (IsCodeAuto()) {
      m_clients->AttachBuffer(r, C::kSize);
      if (!m_clients->GenererCode(parent)) return false;
      CalcNoCompte(avecFamille ? famille.data() : nullptr, false);
    }
    Chaine code = GetCode();
    char buffer[C::Code.width] = {};
    std::strncpy(buffer, code.GetString(), sizeof buffer - 1);
    NormalizeBlanksInPlace(buffer);
    PutText(r, C::Code.offset, C::Code.width, Chaine(buffer));
    if (!buffer[0]) {
      v.codeFautif = true;
      ShowClientFiche(parent, kCodeVide, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
      return false;
    }
    if (!DeplacerLignes()) return false;
  }
  // The number checked is the number stored: what is neither a letter, a
  // digit, a space nor a dot becomes 0 first.
  for (int i = C::NoCompte.offset; i < C::NoCompte.End() && r[i]; ++i)
    if (!std::isalnum(r[i]) && r[i] != ' ' && r[i] != '.') r[i] = '0';
  const Chaine compte = TexteClientFiche(r, C::NoCompte.offset, C::NoCompte.width);
  if (!caisse && !CheckNumeroCompte(parent, compte, false, Chaine())) return false;
  if (v.adresses) {
    CCliAdresseEditeur& e = *v.adresses;
    if (IsNouveau() && (e.IsAStocker(CCliAdresseEditeur::facturation) || e.IsAStocker(CCliAdresseEditeur::livraison)))
      e.CopierTexte();
    for (auto type : {CCliAdresseEditeur::facturation, CCliAdresseEditeur::livraison})
      if (e.IsAStocker(type) && !e.Stocker(type)) return false;
  }
  if (v.contact && v.contact->IsAStocker() && !v.contact->Stocker(parent)) {
    v.pageFautive = pageContacts;
    return false;
  }
  PutText(r, C::Civilite.offset, C::Civilite.width, v.civilite);
  if (caisse) {
    if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
      PutText(r, C::CodeDevise.offset, C::CodeDevise.width,
              TexteClientFiche(societe, CSociete::kCodeDevise, CSociete::kTailleCodeDevise));
  } else if (v.infosRemplies) {
    m_annexes = {true, v.memoVide ? Chaine() : v.memoRtf, v.image};
  }
  DaterFidelite();
  StampNow(r, C::DateModification.offset, C::HeureModification.offset);
  PrendrePrecedent();
  if (m_reponseFamille == EAppServices::kIdYes) m_copierFactures = true;
  m_reponseFamille = 7;
  return true;
}

void CClientFiche::DaterFidelite() {
  uint8_t* r = m_record;
  const uint8_t* p = m_precedent.data();
  const auto date = RecordGet<EDate>(r, C::DateDebutFidelite.offset);
  const bool dateChangee = date.IsValid() && std::memcmp(r + C::DateDebutFidelite.offset, p + C::DateDebutFidelite.offset,
                                                         C::DateDebutFidelite.width) != 0;
  if (!dateChangee && r[C::Fidelite.offset] == p[C::Fidelite.offset]) return;
  EDate today;
  today.Today();
  ETimeStamp debut;
  if (date == today)
    debut.SetCurrent(1);
  else
    debut.SetDate(date.GetYear(), date.GetMonth(), date.GetDay());
  RecordPut<int64_t>(r, C::HorodatageFidelite.offset, debut.GetValue());
  const auto comptage = RecordGet<int64_t>(r, C::HorodatageRazFidelite.offset);
  if (r[C::Fidelite.offset] && (comptage == 0 || comptage > debut.GetValue()))
    RecordPut<int64_t>(r, C::HorodatageRazFidelite.offset, debut.GetValue());
}

bool CClientFiche::AfterSave(GDataTable& clients) {
  const Chaine code = GetCode();
  CContacts contacts;
  CAdresses adresses;
  adresses.SetSynchroniserTiers(false);
  if (!contacts.StartTransaction()) return false;
  bool ok = true;
  contacts.SetRangeClient(code.GetString());
  ok = contacts.DeleteLoop() >= 0;
  m_contacts->SetKeyRange(nullptr);
  for (long p = ok ? m_contacts->GetFirst() : -1; ok && p >= 0; p = m_contacts->GetNext()) {
    std::memcpy(contacts.GetBuffer(), m_contacts->GetBuffer(), K::kSize);
    ok = contacts.GDataTable::Insert() >= 0;
  }
  adresses.SetRangeClient(code.GetString());
  ok = ok && adresses.DeleteLoop() >= 0;
  // The principal addresses: the main ones of the working rows.
  for (int bloc : {C::AdresseFacturation.offset, C::AdresseLivraison.offset})
    std::memset(m_record + bloc, 0, CAdresses::kUniteSize);
  bool fact = false, liv = false;
  m_adresses->SetKeyRange(nullptr);
  for (long p = ok ? m_adresses->GetFirst() : -1; ok && p >= 0; p = m_adresses->GetNext()) {
    auto* row = static_cast<uint8_t*>(adresses.GetBuffer());
    std::memcpy(row, m_adresses->GetBuffer(), AClientFiche::kSize);
    if (!RecordGet<EDate>(row, CAdresses::kDateModification).IsValid())
      StampNow(row, CAdresses::kDateModification, CAdresses::kHeureModification);
    ok = adresses.Insert() >= 0;
    if (ok && row[CAdresses::kPrincipale]) {
      const bool billing = row[CAdresses::kUsage] == CAdresses::usageFacturation;
      std::memcpy(m_record + CAdresses::OffsetBloc(row[CAdresses::kUsage]), row + CAdresses::kAdresse,
                  CAdresses::kUniteSize);
      (billing ? fact : liv) = true;
    }
  }
  if (ok && m_annexes.aEcrire) {
    CMemos memos;
    ok = memos.Ecrire(CMemos::memoClient, code.GetString(), m_annexes.memoRtf) &&
         (!m_annexes.image || EcrireImage(*m_annexes.image, CImages::imageClient, code));
  }
  if (ok && m_copierFactures) {
    // The family's periodic invoices replace the customer's own, so that a
    // family applied twice gives no second invoice.
    CFactPeriode factures;
    CFactPeriode::CopierDeFamille(factures, TexteClientFiche(m_record, C::CodeFamille.offset, C::CodeFamille.width), code);
    factures.SetRangeTiers(CFactPeriode::genreClient, code.GetString());
    if (factures.GetFirst() >= 0) m_record[C::AvecFactPeriodique.offset] = 1;
  }
  if (ok) {
    if (!fact) RecordPut<uint16_t>(m_record, C::PaysFacturation.offset, PaysDefaut());
    if (!liv) RecordPut<uint16_t>(m_record, C::PaysLivraison.offset, PaysDefaut());
    const long position = clients.GetEqual(0, m_record + C::Code.offset, C::Code.width);
    auto* table = dynamic_cast<CClient*>(&clients);
    if (table) table->SetGererAdresses(false);
    if (position >= 0) {
      std::memcpy(clients.GetBuffer(), m_record, C::kSize);
      ok = clients.Update(position) >= 0;
    } else {
      ok = false;
    }
    if (table) table->SetGererAdresses(true);
  }
  if (!ok) {
    contacts.AbortTransaction();
    return false;
  }
  PrendrePrecedent();
  if (!contacts.CloseTransaction()) return false;
  m_copierFactures = false;
  m_annexes = {};
  return true;
}
