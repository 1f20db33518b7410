#include "business/parties/CRepresentant.h"
#include "business/catalogue/CopierPlage.h"
#include "business/company/CMemos.h"
#include "dict/DeptCom.h"
#include "dict/Formule.h"
#include "data/GTableClasses.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDeptCom.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFormule.h"
#include "business/parties/MotDePasseHache.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "data/reorg/TralonReOrgSteps.h"
#include "data/TextHelpers.h"
#include "framework/wistral/ERightsUser.h"
#include "framework/wistral/EWistral.h"

namespace {

bool EstFrontOfficeRepresentant() { return EAppServices::Get() && EAppServices::Get()->IsFrontOffice(); }

// Register passwords are compared whatever their case: they are hashed in
// upper case.
constexpr ChampMotDePasse kChampCaisse{CRepresentant::kMotDePasseCaisse, CRepresentant::kMotDePasseSize,
                                      CRepresentant::kHashMotDePasseCaisse, CRepresentant::kHashSize, true};
constexpr ChampMotDePasse kChampPDA{CRepresentant::kMotDePassePDA, CRepresentant::kMotDePasseSize,
                                   CRepresentant::kHashMotDePassePDA, CRepresentant::kHashSize};
constexpr ChampMotDePasse kChampWebRepresentant{CRepresentant::kMotDePasseWeb, CRepresentant::kMotDePasseWebSize,
                                   CRepresentant::kHashMotDePasseWeb, CRepresentant::kHashMotDePasseWebSize};

// Text comparison of at most `size` bytes, case ignored.
int ComparerSansCasse(const char* a, const char* b, size_t size) { return strncasecmp(a, b, size); }

}  // namespace

CRepresentant::CRepresentant() : GDataTable(kTableId) {
  EDate today;
  today.Today();
  m_jourSemaine = JourSemaine(today);
}

CRepresentant::~CRepresentant() = default;

int CRepresentant::JourSemaine(const EDate& date) {
  const int jour = date.GetDayOfWeek();  // 0 Sunday
  return jour == 0 ? 6 : jour - 1;
}

void CRepresentant::InitBuffer() {
  GDataTable::InitBuffer();
  if (uint8_t* r = Record()) std::memset(r + kJoursActivite, 1, 7);
}

void CRepresentant::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  if (!r) return;
  RecordPut<int32_t>(r, kEntier1059, 2);
  auto* lignes = reinterpret_cast<char*>(r + kLignesAdresse);
  SplitAddressLines(parties::Texte(r, kAdresse, kAdresseSize), lignes, lignes + kTailleLigneAdresse,
                    lignes + 2 * kTailleLigneAdresse);
}

// --- filters --------------------------------------------------------------

bool CRepresentant::AFormules(const char* code) {
  if (!m_formules) m_formules = std::make_unique<CFormule>();
  m_formules->SetRangeRepresentant(code);
  return m_formules->GetFirst() >= 0;
}

bool CRepresentant::IsInFilter() {
  if (!GDataTable::IsInFilter()) return false;
  const uint8_t* r = Record();
  if (!r) return false;
  const char* t = reinterpret_cast<const char*>(r);
  const bool selectionnable = !r[kAccesInterdit] && RecordGet<int16_t>(r, kEtat) == etatActif;
  switch (GetFilterKind()) {
    case filtrePDA:
      return r[kDisponiblePDA] != 0;
    case filtreSelection:
      return EstFrontOfficeRepresentant() ? EstDisponibleAujourdhui() : selectionnable;
    case filtreSelectionCaisse:
      return selectionnable;
    case filtreAvecFormules: {
      const auto* courant = static_cast<const char*>(GetFilter());
      if (courant && courant[0] && std::strncmp(t + kCode, courant, kCodeSize) == 0) return false;
      char code[kCodeSize] = {};
      std::memcpy(code, t + kCode, kCodeSize - 1);
      return AFormules(code);
    }
    default:
      break;
  }
  if (!m_filtre) return true;
  const RepresentantFilter& f = *m_filtre;
  // Code, case ignored.
  if (f.codeDe[0] && ComparerSansCasse(t + kCode, f.codeDe, kCodeSize) < 0) return false;
  if (f.etat != etatTous && RecordGet<int16_t>(r, kEtat) != f.etat) return false;
  if (f.codeA[0] && ComparerSansCasse(t + kCode, f.codeA, kCodeSize) > 0) return false;
  // Name: bounds in order compared without case; bounds the wrong way
  // round are swapped and compared byte by byte.
  const std::string nom(t + kNom, strnlen(t + kNom, kNomSize));
  const std::string de(f.nomDe, strnlen(f.nomDe, sizeof f.nomDe));
  const std::string a(f.nomA, strnlen(f.nomA, sizeof f.nomA));
  if (de <= a) {
    if (!de.empty() && strcasecmp(nom.c_str(), de.c_str()) < 0) return false;
    if (!a.empty() && strcasecmp(nom.c_str(), a.c_str()) > 0) return false;
    return true;
  }
  return nom >= a && nom <= de;
}

// --- writes ---------------------------------------------------------------

bool CRepresentant::ProtegerMotsDePasse() {
  uint8_t* r = Record();
  return r && parties::HacherMotDePasse(r, kChampCaisse) && parties::HacherMotDePasse(r, kChampPDA) &&
         ProtegerMotDePasseWeb(r);
}

bool CRepresentant::ProtegerMotDePasseWeb(uint8_t* record) { return parties::HacherMotDePasse(record, kChampWebRepresentant); }

bool CRepresentant::ProtegerMotDePasseCaisse(uint8_t* record) { return parties::HacherMotDePasse(record, kChampCaisse); }

long CRepresentant::Insert() {
  if (!Record()) return -1;
  const Chaine code = parties::Texte(Record(), kCode, kCodeSize);
  CRepresentant autres;
  for (long p = autres.GetFirst(0); p >= 0; p = autres.GetNext())
    if (parties::Texte(autres.Record(), kCode, kCodeSize).EqualsNoCase(code)) return -1;
  if (!ProtegerMotsDePasse()) return -1;
  return GDataTable::Insert();
}

long CRepresentant::Update(long position) {
  if (!Record()) return -1;
  if (!ProtegerMotsDePasse()) return -1;
  CJlEnvoiCaisse journal(GetSchema());
  journal.NoteModification(*this, kJournalRepresentant, parties::Texte(Record(), kCode, kCodeSize), Chaine(), Chaine());
  return GDataTable::Update(position);
}

bool CRepresentant::HasMotDePasseCaisse() const { return parties::HasMotDePasse(Record(), kChampCaisse); }
bool CRepresentant::HasMotDePassePDA() const { return parties::HasMotDePasse(Record(), kChampPDA); }
bool CRepresentant::HasMotDePasseWeb() const { return parties::HasMotDePasse(Record(), kChampWebRepresentant); }

bool CRepresentant::VerifierMotDePasseCaisse(const char* password) const {
  return VerifierMotDePasseCaisse(Record(), password);
}

bool CRepresentant::HasMotDePasseCaisse(const uint8_t* record) { return parties::HasMotDePasse(record, kChampCaisse); }

bool CRepresentant::VerifierMotDePasseCaisse(const uint8_t* record, const char* password) {
  return parties::VerifierMotDePasse(record, kChampCaisse, password);
}

bool CRepresentant::VerifierMotDePassePDA(const char* password) const {
  return parties::VerifierMotDePasse(Record(), kChampPDA, password);
}

bool CRepresentant::VerifierMotDePasseWeb(const char* password) const {
  return parties::VerifierMotDePasse(Record(), kChampWebRepresentant, password);
}

void CRepresentant::EffacerMotDePasseCaisse() { parties::EffacerMotDePasse(Record(), kChampCaisse); }
void CRepresentant::EffacerMotDePassePDA() { parties::EffacerMotDePasse(Record(), kChampPDA); }
void CRepresentant::EffacerMotDePasseWeb() { parties::EffacerMotDePasse(Record(), kChampWebRepresentant); }

// --- deletion -------------------------------------------------------------

bool CRepresentant::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos >= 0 && RePos(pos) >= 0) {
    char code[kCodeSize] = {};
    std::memcpy(code, Record() + kCode, kCodeSize - 1);
    CFormule formules;
    formules.SetRangeRepresentant(code);
    formules.DeleteLoop();
    CDeptCom departements;
    departements.SetRangeRepresentant(code);
    departements.DeleteLoop();
    CRepresentantDroits droits;
    droits.SetRangeRepresentant(code);
    droits.DeleteLoop();
  }
  return GDataTable::DeleteOne(position);
}

bool CRepresentant::IsSupprimable(QWidget* parent, bool tell) {
  if (!Record()) return false;
  char code[kCodeSize] = {};
  std::memcpy(code, Record() + kCode, kCodeSize - 1);
  const bool montrer = parent && tell;

  CClient clients;
  if (clients.GetEqual(3, code, kCodeSize) >= 0) {
    if (montrer)
      parties::MontrerRefus(parent, kClientsRattaches,
                            parties::Texte(static_cast<const uint8_t*>(clients.GetBuffer()), CClient::kCode, CClient::kCodeSize).GetString());
    return false;
  }
  CPiece pieces;
  for (uint8_t type : {TypePiece::kDevis, TypePiece::kCommandeClient, TypePiece::kBonLivraison, TypePiece::kFacture,
                       TypePiece::kTicketCaisse}) {
    char key[1 + kCodeSize];
    key[0] = static_cast<char>(type);
    std::memcpy(key + 1, code, kCodeSize);
    if (pieces.GetEqual(3, key, sizeof key) >= 0) {
      if (montrer) parties::MontrerRefus(parent, kPiecesRattachees, pieces.GetTitrePiece(false).GetString());
      return false;
    }
  }
  return true;
}

// --- register ---------------------------------------------------------------

bool CRepresentant::EstDisponibleAujourdhui(const EDate& date) const {
  const uint8_t* r = Record();
  if (!r || r[kAccesInterdit] || RecordGet<int16_t>(r, kEtat) == etatInactif) return false;
  const int jour = date.IsValid() ? JourSemaine(date) : m_jourSemaine;
  if (jour < 0 || jour > 6) return true;
  return r[kJoursActivite + jour] != 0;
}

Chaine CRepresentant::GetTexteAccesRefuse() const {
  Chaine format, text;
  format.LoadString(kAccesRefuse);
  text.Format(format.GetString(), parties::Texte(Record(), kPrenom, kPrenomSize).GetString(),
              parties::Texte(Record(), kNom, kNomSize).GetString());
  return text;
}

bool CRepresentant::LireDroits(ERightsUser& droits) {
  droits.Reset();
  if (!Record()) return false;
  CRepresentantDroits table;
  table.SetRangeRepresentant(reinterpret_cast<const char*>(Record() + kCode));
  if (table.GetFirst() < 0) return false;
  std::string blob;
  if (!table.GetBlobValue(CRepresentantDroits::kVarDroits, blob)) return false;
  return droits.ReadFromBuffer(blob.data(), blob.size());
}

bool CRepresentant::EcrireDroits(const ERightsUser& droits) {
  if (!Record()) return false;
  if (!EWistral::IsCurrentUserAdmin()) {
    const Chaine code = parties::Texte(Record(), kCode, kCodeSize);
    if (!EWistral::HasRight(kDroitRepresentants) || code.EqualsNoCase(EWistral::GetCurrentUserCode())) return false;
    ERightsUser avant;
    LireDroits(avant);
    const ERightsUser* apres = &droits;
    for (const auto& [de, par] : {std::pair{apres, &std::as_const(avant)}, std::pair{&std::as_const(avant), apres}})
      for (int droit : de->GetRights())
        if (!par->HasRight(droit) && !EWistral::HasRight(droit)) return false;
  }
  return EnregistrerDroits(droits);
}

bool CRepresentant::EcrireDroitsMiseANiveau(const ERightsUser& droits) { return EnregistrerDroits(droits); }

bool CRepresentant::EnregistrerDroits(const ERightsUser& droits) {
  if (!Record() || !Record()[kCode]) return false;
  std::vector<uint8_t> blob(droits.GetBufferStorageSize());
  if (!droits.StoreToBuffer(blob.data(), blob.size())) return false;
  char code[kCodeSize] = {};
  std::memcpy(code, Record() + kCode, kCodeSize - 1);

  // The former rights stay until the new ones are written.
  CRepresentantDroits table;
  if (!table.StartTransaction()) return false;
  table.SetRangeRepresentant(code);
  bool ok = table.DeleteLoop() >= 0;
  if (ok) {
    table.SetKeyRange(0, nullptr, 0, nullptr, 0);
    table.InitBuffer();
    std::memcpy(table.GetBuffer(), code, kCodeSize);
    ok = table.SetBlobValue(CRepresentantDroits::kVarDroits, blob.data(), blob.size()) && table.Insert() >= 0;
  }
  if (ok && table.CloseTransaction()) return true;
  table.AbortTransaction();
  return false;
}

// --- rights table -------------------------------------------------------------

CRepresentantDroits::CRepresentantDroits() : GDataTable(kTableId) { ReadBlobs(true); }

void CRepresentantDroits::SetRangeRepresentant(const char* code) {
  char key[CRepresentant::kCodeSize] = {};
  if (code) std::memcpy(key, code, strnlen(code, CRepresentant::kCodeSize - 1));
  SetKeyRange(0, key, CRepresentant::kCodeSize, nullptr, 0);
}

TRALON_TABLE_CLASS(CRepresentant);
// The reorganisation of older dossiers keeps only the hash of the web
// passwords of the representatives it converts.
[[maybe_unused]] static const bool kRegleReOrgRepresentant =
    (TralonReOrgSteps::Rules().protectRepresentantWebPassword = &CRepresentant::ProtegerMotDePasseWeb, true);

long CRepresentant::Dupliquer(const Chaine& source, const Chaine& code) {
  auto reinit = [](uint8_t* r) {
    r[dict::Representant::Administrator.offset] = 0;
    for (const auto& champ : {dict::Representant::Texte714, dict::Representant::MotDePasseCaisse,
                              dict::Representant::MotDePassePDA, dict::Representant::MotsDePasseHaches,
                              dict::Representant::HashMotDePasseWeb})
      std::memset(r + champ.offset, 0, static_cast<size_t>(champ.End() - champ.offset));
    return true;
  };
  return DupliquerFiche(*this, kCode, dict::Representant::Code.width, source, code, reinit, [&] {
    return CopierPlageCode(dict::Formule::kTableId, dict::Formule::CodeRepresentant.width, source, code) &&
           CopierPlageCode(dict::DeptCom::kTableId, dict::DeptCom::CodeRepres.width, source, code) &&
           CopierMemo(CMemos::memoRepresentant, source, code);
  });
}
