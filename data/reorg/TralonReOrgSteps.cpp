#include "data/reorg/TralonReOrgSteps.h"

#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ETimeSpan.h"
#include "base/ETimeStamp.h"
#include "base/sDate.h"
#include "base/sTime.h"
#include "data/reorg/COXDIBExtractor.h"
#include "data/ErBuffer.h"
#include "data/ErBufferFactory.h"
#include "dict/Contacts.h"
#include "dict/Depot.h"
#include "dict/Representant.h"
#include "dict/Societe.h"
#include "dict/Transfert.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/quenti/EIBAN.h"

namespace {

// Dictionary ids of the tables the steps convert.
enum : uint32_t {
  kArtFourn = 1097,
  kArticle = 1116,
  kBanque = 1161,
  kClient = 1190,
  kComposant = 1324,
  kDepart = 1349,
  kDepot = 1362,
  kFamille = 1379,
  kFourn = 1427,
  kSociete = 1540,
  kGEcheance = 1765,
  kLigne = 1818,
  kModeRegl = 1902,
  kPaiement = 1938,
  kPays = 1991,
  kPiece = 2005,
  kRemise = 2104,
  kRepresentant = 2118,
  kFamCli = 4761,
  kImages = 7966,
  kPieceTxt = 7980,
  kFPeriode = 8551,
  kEDEB = 8859,
  kEchLink = 10596,
  kLigneComp = 10628,
  kMAJArt = 13610,
  kContacts = 14979,
  kLigDesc = 15217,
  kCalendarEvents = 15321,
  kStrat = 15832,
  kFidelite = 16573,
  kGrilleTarifs = 16654,
  kGTArtFam = 16666,
  kPieceFO = 17678,
  kLigneFO = 18579,
  kLigneCompFO = 19770,
  kRemiseGrille = 19952,
  kEcoMobilier = 27941,
  kSocieteCompta = 29157,
  kTransfert = 5303,
};

// Fields of the records the steps fill, by table.
namespace piece {
constexpr int kType = 0, kIdentitySize = 9, kDate = 9, kRegimeTaxe = 370, kNumTVAIntra = 371;
constexpr int kCodeReglementTicket = 394, kPoidsNetTotal = 732, kResteAPayer = 1578, kCloture = 1596;
constexpr int kPoidsUniteTotal = 1787, kContactFacturation = 1837, kContactSize = 460, kCourt2297 = 2297;
constexpr int kContactLivraison = 2299, kCourt2759 = 2759, kTypeTransfert = 2887, kPrefixeTransfert = 2888;
constexpr int kNumeroTransfert = 2892, kEtatDevis = 2924, kDateFollow = 2958, kCodeReglementDefaut = 3022;
constexpr int kOctet3095 = 3095, kTVADEEEToujours = 3096, kVersion = 3097, kVersionCreation = 3101;
constexpr int kTVAPortTicket = 3112, kCompte = 3127, kNetAPayer = 3618;
constexpr uint8_t kTypeInventaire = 9, kTypeDevis = 20, kTypeTicket = 24;
}  // namespace piece
namespace pieceTxt {
constexpr int kNotes = 9;
constexpr uint32_t kNotesId = 1001696;
}  // namespace pieceTxt
namespace ligne {
constexpr int kTypeLigne = 21, kCodeArticle = 22, kPoidsNetUnitaire = 315, kPoidsNetTotal = 368;
constexpr int kPoidsUnite = 413, kPoidsUniteTotal = 417, kFormule = 526, kCodeComplement2 = 664, kArt2 = 755;
constexpr int kCodeEcoMobilier = 797, kCategorieEcoMobilier = 809;
}  // namespace ligne
namespace ligneComp {
constexpr int kCodeArticle = 23, kPoidsUnite = 399, kUnitePoids = 403, kCodeEcoMobilier = 404;
constexpr int kCategorieEcoMobilier = 416;
}  // namespace ligneComp
namespace echeance {
constexpr int kOrigine = 89, kTotalPiece = 114;
}
namespace paiement {
constexpr int kDatePaiement = 34, kTypePiece = 38, kPrefixePiece = 39, kNumeroPiece = 43, kDateRemise = 104;
constexpr int kIBAN = 138;
constexpr int kRemisEnBanque = 310, kMarqueTransfert = 312, kMarqueTransfert2 = 313, kOrigine = 421;
}  // namespace paiement
namespace remise {
constexpr int kCode = 0, kTexte5 = 5, kBaseVente = 38, kSeuils = 39, kSeuilsSize = 5 * 8, kTaux = 79;
constexpr int kTauxSize = 25 * 8, kDateModification = 360, kHeureModification = 364, kTypeRemiseVente = 368;
constexpr int kTypeRemiseAchat = 369;
}  // namespace remise
namespace societe {
constexpr int kTPF = 786, kTPFStride = 73, kTPFAccounts = 795, kTPFCount = 10;
constexpr int kRacineCompte = 1516, kRacineCompte2 = 1532, kRacineCompte3 = 1548, kRacineCompte4 = 1564;
constexpr int kRacineCompte18 = 2436, kRacineCompte19 = 2452, kLibelle = 2471, kOption2502 = 2502;
constexpr int kLibelle2 = 2504, kLibelle3 = 2525, kOption3 = 2546, kOption4 = 2547, kLibelle4 = 2548;
constexpr int kOption5 = 2579, kCdeLibellePiece = 2593, kLibellePiece = 2599, kCdeLibellePiece4 = 2600;
constexpr int kDEEEExclure = 3016, kNbGammes = 3018, kValiditeDevisJours = 3372, kOctet3384 = 3384;
constexpr int kComptesCodeTVA = 3588, kComptesCodeTVACount = 10;
constexpr int kAccountSize = 16;
}  // namespace societe
namespace article {
constexpr int kCode = 0, kCodeSize = 17, kCodeFam = 98, kCodeTVA = 266, kCodeFourn = 296, kOption2 = 332;
constexpr int kOption3 = 333, kCodeClassement = 354, kTypeArt = 361, kQteVenteCaisse = 478;
constexpr int kValVenteCaisse = 486, kParams = 494, kParamC1 = 814, kParamC2 = 830, kParamC3 = 846;
constexpr int kParamC4 = 862, kUnitePoids = 878, kPoidsNet = 879, kNouveauCodeTVA = 1060;
constexpr int kDateChangementPrix = 1065, kStatut = 1175, kFormule = 1181, kRefFourn = 1732;
constexpr int kHorsStock = 1749, kOptionHorsStock = 2255, kOldArrondi = 2256, kArtLigne = 2389;
constexpr int kArtLigne2 = 2390, kCodeEcoMobilier = 2673, kTypeEcoMobilier = 2685;
constexpr int kCodeTVASize = 5;
}  // namespace article
namespace famille {
constexpr int kParamC1 = 43, kParamC2 = 59, kParamC3 = 75, kParamC4 = 91, kParams = 107, kOption2 = 506;
constexpr int kOption3 = 507, kStatut = 682, kFormule = 693, kCodeSize = 9;
}  // namespace famille
namespace client {
constexpr int kAdresseFacturation = 63, kAdresseLivraison = 210, kCodeModeRegl = 381, kIBAN = 726;
constexpr int kBankStride = 151, kDateCreation = 1530;
constexpr int kOctet1594 = 1594, kStatut = 1654, kStatutInitial = 1656, kDateDebutFidelite = 1660;
constexpr int kHorodatageFidelite = 1664, kConditions = 1829, kCodeModeReglConditions = 1849;
constexpr int kModeEnvoi = 1862, kHorodatageRazFidelite = 1870;
}  // namespace client
namespace fourn {
constexpr int kIBAN = 726, kRegleDateEch = 1017, kCodeModeRegl2 = 1037;
}
namespace banque {
constexpr int kIBAN = 325;
}
// A bank block: the IBAN, then the bank's name and address.
namespace bank {
constexpr int kNomBanque = 37, kAdrBanque = 70;
}
namespace partie {
constexpr int kCodeSize = 11, kAddressBlockSize = 147, kModeReglSize = 7;
}
namespace contact {
constexpr int kKind = 0, kCode = 1, kKeySize = 12, kNom = 33, kFonction = 115, kTelephone = 230, kFax = 251;
constexpr int kPortable = 272, kMail = 293, kSiteWeb = 373, kMotDePasse = 453, kDate = 474, kHeure = 478;
constexpr int kPrincipal = 482, kPrincipalLivraison = 483, kNumAdresseFact = 484, kNumAdresseLiv = 485;
constexpr int kMainKey = 8;
}  // namespace contact
namespace adresse {
constexpr int kKind = 0, kCode = 1, kAdresse = 12, kCP = 113, kVille = 123, kDate = 159, kHeure = 163;
constexpr int kPrincipale = 167, kUsage = 168, kNumero = 169;
}  // namespace adresse
namespace factPeriode {
constexpr int kKind = 0, kCode = 1, kDateProchaine = 12, kDateDerniere = 16, kDateDebut = 20, kDateFin = 24;
constexpr int kPeriodicite = 28, kJoursSemaine = 29, kMoisPeriode = 36, kRang = 37, kJourSemaine = 38;
constexpr int kJourFixe = 39, kTypePiece = 40, kPrefixePiece = 41, kNumeroPiece = 45, kPieceRecover = 49;
constexpr int kPartyKeySize = 12;
}  // namespace factPeriode
namespace fPeriode {
constexpr int kCodeClient = 0, kSelectionne = 18, kDateFacture = 19, kTypePieceModele = 23;
constexpr int kPrefixePieceModele = 24, kNumeroPieceModele = 28, kEnteteTakeModeleClient = 32;
}  // namespace fPeriode
namespace depot {
constexpr int kDateDernierInventaire = 648, kPrefixeDernierInventaire = 652, kNumeroDernierInventaire = 656;
constexpr int kDernierInventaireValide = 660, kDateDernierInventaireValide = 661;
constexpr int kDateDernierInventaireComplet = 665;
}  // namespace depot
namespace descArt {
constexpr int kCode = 1, kDate = 18, kHeure = 22;
constexpr uint32_t kTexteId = 1002023;
}  // namespace descArt
namespace images {
constexpr int kFormat = 33;
constexpr uint32_t kImageId = 1001690, kOldImageId = 7974;
}  // namespace images
namespace ecoMobilier {
constexpr int kIdent = 0, kCode = 2, kOrganisme = 14;
}
namespace calendar {
constexpr int kStartDate = 4, kStartTime = 8, kEndDate = 12, kEndTime = 16, kRecurrenceState = 20;
constexpr int kPartyKind = 1166;
}  // namespace calendar

constexpr const char* kEuropeanUnion[] = {"DE", "AT", "BE", "DK", "ES", "FI", "FR", "EL", "IE",
                                          "IT", "LU", "NL", "PT", "GB", "SE", "CY", "CZ", "EE",
                                          "HU", "LT", "LV", "MT", "PL", "SI", "SK", "BG", "RO"};

// The cycle of three kinds renumbered by the version that added a kind
// before them: 1 -> 2 -> 3 -> 1.
uint8_t NextOfCycle(uint8_t value) {
  switch (value) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 1;
    default: return value;
  }
}

// The bytes of key 0 of the record, segments side by side; empty when
// the table has no key 0 or the record is too short.
std::string KeyBytes(const DRubricTable* rubric, const void* record, int size) {
  const DKey* key = rubric ? rubric->GetKey(0) : nullptr;
  std::string bytes;
  if (!key || !record) return bytes;
  for (int i = 0; i < key->GetNbSegments(); ++i) {
    const DKeySegment& segment = key->GetSegment(i);
    if (segment.offset < 0 || segment.length < 0 || segment.offset > size - segment.length) return std::string();
    bytes.append(static_cast<const char*>(record) + segment.offset, segment.length);
  }
  return bytes;
}

Chaine LoadText(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return text;
}

sDate Today() {
  sDate date;
  date.SetToday();
  return date;
}

sTime Now() {
  sTime time;
  time.SetCurrent(1);
  return time;
}

}  // namespace

// The bytes of one record, never read or written beyond its size.
class TralonReOrgSteps::Record {
 public:
  explicit Record(const SReOrgRecord& record)
      : m_rubric(record.rubric), m_bytes(static_cast<uint8_t*>(record.buffer)), m_size(record.size) {}
  Record(EDataTable& table)
      : m_rubric(table.GetRubric()), m_bytes(static_cast<uint8_t*>(table.GetBuffer())),
        m_size(table.GetSizeBuffer()) {}

  bool Holds(int offset, int width) const {
    return m_bytes && offset >= 0 && width >= 0 && width <= m_size && offset <= m_size - width;
  }
  DRubricTable* Rubric() const { return m_rubric; }
  int Size() const { return m_size; }
  const uint8_t* At(int offset) const { return m_bytes + offset; }
  uint8_t* At(int offset) { return m_bytes + offset; }

  uint8_t Byte(int offset) const { return Holds(offset, 1) ? m_bytes[offset] : 0; }
  void SetByte(int offset, int value) {
    if (Holds(offset, 1)) m_bytes[offset] = static_cast<uint8_t>(value);
  }
  template <class T>
  T Get(int offset) const {
    T value{};
    if (Holds(offset, sizeof(T))) std::memcpy(&value, m_bytes + offset, sizeof(T));
    return value;
  }
  template <class T>
  void Set(int offset, const T& value) {
    if (Holds(offset, sizeof(T))) std::memcpy(m_bytes + offset, &value, sizeof(T));
  }
  void Copy(int to, int from, int count) {
    if (Holds(to, count) && Holds(from, count)) std::memmove(m_bytes + to, m_bytes + from, count);
  }
  void CopyIn(int to, const void* source, int count) {
    if (source && Holds(to, count)) std::memmove(m_bytes + to, source, count);
  }
  void Fill(int offset, int value, int count) {
    if (Holds(offset, count)) std::memset(m_bytes + offset, value, count);
  }

  // The width of the dictionary field starting at `offset`; the bytes up
  // to the end of the record when none starts there.
  int FieldWidth(int offset) const {
    if (m_rubric) {
      for (int i = 0; i < m_rubric->GetChildCount(); ++i) {
        const auto* variable = dynamic_cast<const DVariable*>(m_rubric->GetChild(i));
        if (variable && !variable->IsDicoCalc() && variable->GetOffset() == offset) return variable->GetSize();
      }
    }
    return m_size - offset;
  }
  // The text at `offset` up to its zero byte, within `width` bytes (the
  // field's width when negative).
  Chaine Text(int offset, int width = -1) const {
    if (width < 0) width = FieldWidth(offset);
    if (!Holds(offset, width)) return Chaine();
    return Chaine(reinterpret_cast<const char*>(m_bytes + offset), width, true);
  }
  // The text with a terminating zero, zero bytes to the end of the `width`
  // bytes (the field's width when negative); cut to fit.
  void SetText(int offset, const Chaine& text, int width = -1) {
    if (width < 0) width = FieldWidth(offset);
    if (width <= 0 || !Holds(offset, width)) return;
    const int length = text.GetLength() < width - 1 ? text.GetLength() : width - 1;
    std::memcpy(m_bytes + offset, text.GetString(), length);
    std::memset(m_bytes + offset + length, 0, width - length);
  }

 private:
  DRubricTable* m_rubric;
  uint8_t* m_bytes;
  int m_size;
};

// A value of the old record: a field read through a field buffer of its
// type, or the bytes of a variable-length value.
class TralonReOrgSteps::OldValue {
 public:
  OldValue() = default;
  OldValue(const DVariable* variable, void* data) : m_buffer(CreateErBuffer(variable->GetType(), variable->GetSize(), 0)) {
    m_buffer->SetDataPtr(data);
  }
  explicit OldValue(std::string bytes) : m_blob(true), m_bytes(std::move(bytes)) {}

  bool Exists() const { return m_buffer != nullptr || m_blob; }
  // A variable-length text ends at its zero byte.
  Chaine Text() const {
    if (m_blob) return Chaine(m_bytes.data(), static_cast<int>(m_bytes.size()), true);
    return m_buffer ? m_buffer->GetText() : Chaine();
  }
  bool Bool() const { return m_buffer && m_buffer->GetBool(); }
  int64_t Int() const { return m_buffer ? m_buffer->GetInt64() : 0; }
  double Double() const { return m_buffer ? m_buffer->GetDouble() : 0.0; }
  sDate Date() const { return m_buffer ? m_buffer->GetDate() : sDate(); }
  sTime Time() const { return m_buffer ? m_buffer->GetTime() : sTime(); }
  const std::string& Bytes() const { return m_bytes; }

 private:
  std::unique_ptr<ErBuffer> m_buffer;
  bool m_blob = false;
  std::string m_bytes;
};

TralonReOrgRules& TralonReOrgSteps::Rules() {
  static TralonReOrgRules rules;
  return rules;
}

TralonReOrgSteps::TralonReOrgSteps() = default;
TralonReOrgSteps::~TralonReOrgSteps() = default;

// --- the old record -------------------------------------------------------

EFieldSet& TralonReOrgSteps::OldView() {
  if (!m_oldView) m_oldView = std::make_unique<EFieldSet>();
  if (!m_oldBound && m_old) {
    m_oldView->Attach(m_old->rubric, m_old->buffer, m_old->size, EFieldSet::attachView);
    m_oldBound = true;
  }
  return *m_oldView;
}

TralonReOrgSteps::OldValue TralonReOrgSteps::Old(const char* name) {
  EFieldSet& view = OldView();
  EField field = view[name];
  int occurrence = 0;
  if (!field.IsBound()) {
    // "name[i]": occurrence i of a repeated field.
    const Chaine text(name);
    const int open = text.FindChar('[');
    if (open <= 0 || text[text.GetLength() - 1] != ']') return OldValue();
    field = view[text.Left(open)];
    occurrence = atoi(text.Mid(open + 1, text.GetLength() - open - 2));
  }
  const DVariable* variable = field.GetVariable();
  if (!field.IsBound() || !variable || occurrence < 0 || occurrence >= variable->GetRepetitions()) return OldValue();
  return Value(variable, static_cast<uint8_t*>(field.GetData()) + occurrence * variable->GetSize());
}

TralonReOrgSteps::OldValue TralonReOrgSteps::Value(const DVariable* variable, void* data) {
  if (!variable->IsBlob()) return OldValue(variable, data);
  std::string bytes;
  ReadOldValue(variable, bytes);
  return OldValue(std::move(bytes));
}

TralonReOrgSteps::OldValue TralonReOrgSteps::Old(uint32_t id) {
  const EField field = OldView()[id];
  if (!field.IsBound() || !field.GetVariable()) return OldValue();
  return Value(field.GetVariable(), field.GetData());
}

bool TralonReOrgSteps::OldExists(const char* name) { return Old(name).Exists(); }

// --- work tables ----------------------------------------------------------

namespace {
std::string TableKey(const char* name, bool old) { return std::string(old ? "old:" : "new:") + name; }
}  // namespace

bool TralonReOrgSteps::IsTaken(const char* name, bool old) const {
  return m_tables.find(TableKey(name, old)) != m_tables.end();
}

EDataTable* TralonReOrgSteps::Table(const char* name, bool old) {
  const std::string key = TableKey(name, old);
  auto found = m_tables.find(key);
  if (found != m_tables.end()) return found->second.get();
  std::unique_ptr<EDataTable> table = AllocTable(name, old);
  if (!table) return nullptr;
  return (m_tables[key] = std::move(table)).get();
}

EDataTable* TralonReOrgSteps::StoredTable(const char* name) {
  if (EDataTable* table = Table(name, false)) return table;
  return Table(name, true);
}

bool TralonReOrgSteps::ReadOldValue(const DVariable* variable, std::string& out) {
  out.clear();
  if (!m_old || !m_old->rubric) return false;
  EDataTable* table = Table(m_old->rubric->GetName(), true);
  const std::string key = KeyBytes(m_old->rubric, m_old->buffer, m_old->size);
  return table && !key.empty() && table->GetEqual(0, key.data(), static_cast<int>(key.size())) >= 0 &&
         table->GetBlobValue(variable->GetAccelerator(), out);
}

// --- the steps ------------------------------------------------------------

void TralonReOrgSteps::ApplySteps(const SReOrgRecord& newRecord, const SReOrgRecord& oldRecord, uint32_t v) {
  if (!newRecord.buffer || !oldRecord.rubric) return;
  m_old = &oldRecord;
  m_oldBound = false;
  Record rec(newRecord);
  const uint32_t id = oldRecord.rubric->GetAccelerator();
  const bool isDocument = id == kPiece || id == kPieceFO;
  const bool isLine = id == kLigne || id == kLigneFO;
  const bool isComponentLine = id == kLigneComp || id == kLigneCompFO;

  if (v < 577 && (id == kPiece || id == kLigne)) {
    uint8_t type = rec.Byte(piece::kType);
    if (v >= 278) {
      static const uint8_t kTypes[] = {0, 13, 20, 21, 22, 23, 6, 25, 26};
      if (type < sizeof kTypes) type = kTypes[type];
    } else if (type <= 3) {
      type = static_cast<uint8_t>(type + 20);
    }
    rec.SetByte(piece::kType, type);
  }
  if (v < 612 && id == kPiece) MoveInfosToDocumentTexts(rec);
  if (v < 647 && id == kGEcheance) rec.SetByte(0, 23);
  if (v < 647 && id == kPaiement && rec.Byte(paiement::kPrefixePiece) &&
      rec.Get<uint32_t>(paiement::kNumeroPiece) != 0)
    rec.SetByte(paiement::kTypePiece, 23);
  if (v < 856 && id == kDepart) rec.Set<int16_t>(39, 1);
  if (v < 917 && id == kPaiement && rec.Byte(paiement::kRemisEnBanque) &&
      !rec.Get<sDate>(paiement::kDateRemise).IsValid())
    rec.Copy(paiement::kDateRemise, paiement::kDatePaiement, sizeof(sDate));
  if (v < 964 && id == kLigne) {
    rec.Copy(ligne::kPoidsUnite, ligne::kPoidsNetUnitaire, sizeof(float));
    rec.Copy(ligne::kPoidsUniteTotal, ligne::kPoidsNetTotal, sizeof(double));
  }
  if (v < 964 && id == kPiece) rec.Copy(piece::kPoidsUniteTotal, piece::kPoidsNetTotal, sizeof(double));
  if (v < 1119 && id == kRemise) {
    Record old(oldRecord);
    rec.SetText(remise::kCode, old.Text(remise::kCode, rec.FieldWidth(remise::kCode)));
    rec.SetText(remise::kTexte5, old.Text(remise::kTexte5, rec.FieldWidth(remise::kTexte5)));
    rec.SetByte(remise::kBaseVente, old.Byte(remise::kBaseVente));
    if (old.Holds(remise::kSeuils, remise::kSeuilsSize))
      rec.CopyIn(remise::kSeuils, old.At(remise::kSeuils), remise::kSeuilsSize);
    if (old.Holds(remise::kTaux, remise::kTauxSize))
      rec.CopyIn(remise::kTaux, old.At(remise::kTaux), remise::kTauxSize);
  }
  if (v < 1139 && id == kSociete) {
    rec.SetText(societe::kLibelle, "Facture N° ");
    rec.SetText(societe::kLibelle2, "Pièce d'origine ");
    rec.SetText(societe::kLibelle3, "du ");
    rec.SetText(societe::kLibelle4, "Règlement N° ");
    for (int offset : {societe::kOption5, societe::kOption2502, societe::kOption4, societe::kOption3})
      rec.SetByte(offset, 1);
    for (int i = 0; i < 3; ++i) {
      rec.SetByte(societe::kCdeLibellePiece + i, i + 1);
      rec.SetByte(societe::kCdeLibellePiece4 + i, i + 1);
    }
    rec.SetByte(societe::kLibellePiece, 4);
  }
  if (v < 1173 && id == kSociete) {
    rec.SetText(societe::kRacineCompte2, LoadText(4086));
    rec.SetText(societe::kRacineCompte, LoadText(4087));
    rec.SetText(societe::kRacineCompte19, LoadText(4088));
    rec.SetText(societe::kRacineCompte18, LoadText(4112));
    rec.SetText(societe::kRacineCompte3, rec.Text(societe::kRacineCompte18));
    rec.SetText(societe::kRacineCompte4, rec.Text(societe::kRacineCompte19));
  }
  if (v < 1220 && id == kEDEB) {
    rec.Copy(82, 5, sizeof(uint32_t));
    rec.Copy(86, 5, sizeof(uint32_t));
  }
  if (v < 1377 && (id == kArticle || id == kFamille)) {
    // Ten pairs of parameters took the place of one.
    Record old(oldRecord);
    const bool isArticle = id == kArticle;
    const int params = isArticle ? article::kParams : famille::kParams;
    const Chaine first = old.Text(params, 16), second = old.Text(params + 16, 16);
    for (int k = 0; k < 10; ++k) {
      rec.SetText(params + 32 * k, first, 16);
      rec.SetText(params + 32 * k + 16, second, 16);
    }
    const int oldOthers = isArticle ? 526 : 139;
    rec.SetText(isArticle ? article::kParamC2 : famille::kParamC2, old.Text(oldOthers + 16, 16), 16);
    rec.SetText(isArticle ? article::kParamC1 : famille::kParamC1, old.Text(oldOthers, 16), 16);
    rec.SetText(isArticle ? article::kParamC4 : famille::kParamC4, old.Text(oldOthers + 48, 16), 16);
    rec.SetText(isArticle ? article::kParamC3 : famille::kParamC3, old.Text(oldOthers + 32, 16), 16);
  }
  if (v < 2228 && id == kArticle) rec.SetByte(article::kOption3, rec.Byte(article::kOption2));
  if (v < 2228 && id == kFamille) rec.SetByte(famille::kOption3, rec.Byte(famille::kOption2));
  if (v < 2228 && id == kComposant) NumberComponent(rec);
  if (v < 2609 && id == kRepresentant) {
    rec.Set(735, Today());
    rec.Set(739, Now());
  }
  if (v < 2609 && id == kRemise) {
    rec.Set(remise::kDateModification, Today());
    rec.Set(remise::kHeureModification, Now());
  }
  if (v < 2609 && id == kContacts) {
    rec.Set(contact::kDate, Today());
    rec.Set(contact::kHeure, Now());
  }
  if (v < 3170 && id == kClient) MigratePartyContacts(true);
  if (v < 3170 && id == kFourn) MigratePartyContacts(false);
  if (v < 3057 && (id == kArticle || id == kFamille)) {
    const bool billable = Old(v > 2355 ? "bFacturableVente" : "bFacturable").Bool();
    rec.Set<int16_t>(id == kArticle ? article::kStatut : famille::kStatut, billable ? 1 : 0);
  }
  if (v < 3057 && id == kFamCli && Old("bGenererFact").Bool()) WritePeriodicInvoicing(false);
  if (v < 3057 && id == kFPeriode) ReadPeriodicInvoicing(rec);
  if (v < 3057 && id == kClient && Old("bGenererFact").Bool()) WritePeriodicInvoicing(true);
  if (v < 3718) {
    if (isDocument || id == kLigne || id == kLigDesc || id == kLigneComp || id == kPieceTxt) {
      // The cash-sale kinds 24, 25 and 26 moved round by one.
      const uint8_t type = rec.Byte(piece::kType);
      if (type >= 24 && type <= 26) rec.SetByte(piece::kType, type == 26 ? 24 : type + 1);
    }
    if (id == kGEcheance) rec.SetByte(echeance::kOrigine, NextOfCycle(rec.Byte(echeance::kOrigine)));
    if (id == kPaiement) {
      if (rec.Byte(paiement::kTypePiece) == 26) rec.SetByte(paiement::kTypePiece, 24);
      rec.SetByte(paiement::kOrigine, NextOfCycle(rec.Byte(paiement::kOrigine)));
    }
    if (id == kCalendarEvents) rec.SetByte(calendar::kPartyKind, NextOfCycle(rec.Byte(calendar::kPartyKind)));
    if (id == kContacts) {
      rec.SetByte(contact::kKind, NextOfCycle(rec.Byte(contact::kKind)));
    }
    if (id == kEchLink) rec.SetByte(0, NextOfCycle(rec.Byte(0)));
  }
  if (v <= 3936 && isLine) {
    const uint8_t type = rec.Byte(ligne::kTypeLigne);
    if (type <= 3) rec.SetByte(ligne::kTypeLigne, type + 1);
  }
  if (v <= 4041 && id == kFamille) rec.SetText(famille::kFormule, "1");
  if (v <= 4041 && id == kArticle) rec.SetText(article::kFormule, Old("CoeffMult").Text());
  if (v <= 4041 && isLine) rec.SetText(ligne::kFormule, Old("Coeff").Text());
  if (v < 7994 && id == kContacts &&
      rec.Holds(0, dict::Contacts::HashMotDePasseWeb.offset + dict::Contacts::HashMotDePasseWeb.width))
    Rules().protectContactWebPassword(rec.At(0));
  if (v < 7995 && id == kRepresentant &&
      rec.Holds(0, dict::Representant::HashMotDePasseWeb.offset + dict::Representant::HashMotDePasseWeb.width))
    Rules().protectRepresentantWebPassword(rec.At(0));
  if (v < 4828 && id == kClient) MigrateAddresses(rec, true);
  if (v < 4828 && id == kStrat) {
    for (int offset = 34; offset < 34 + 16 * 2; offset += 2)
      if (rec.Get<int16_t>(offset) == 0) rec.Set<int16_t>(offset, 50);
    if (rec.Get<int16_t>(76) == 0) rec.Set<int16_t>(76, 50);
  }
  if (v < 4828 && id == kLigne) {
    EDataTable* articles = Table("Article", false);
    if (articles && rec.Holds(ligne::kCodeArticle, article::kCodeSize) &&
        articles->GetEqual(0, rec.At(ligne::kCodeArticle), article::kCodeSize) >= 0)
      rec.SetText(ligne::kCodeComplement2, Record(*articles).Text(article::kCodeClassement));
  }
  if (v < 4828 && id == kPiece) {
    rec.Copy(piece::kContactLivraison, piece::kContactFacturation, piece::kContactSize);
    rec.Copy(piece::kCourt2759, piece::kCourt2297, sizeof(int16_t));
  }
  if (v < 4828 && id == kSociete) {
    const bool exclude = Old("bExclureDEEE").Bool();
    rec.SetByte(societe::kDEEEExclure, exclude);
    rec.SetByte(societe::kDEEEExclure + 1, exclude);
  }
  if (v < 4885) {
    Chaine prefix;
    if (id == kClient) {
      for (int n = 0; n < 4; ++n) {
        prefix.Format("Bq%d", n);
        ConvertBankDetails(rec, prefix, client::kIBAN + client::kBankStride * n);
      }
    }
    if (id == kFourn) ConvertBankDetails(rec, "Bq", fourn::kIBAN);
    if (id == kPaiement) ConvertBankDetails(rec, "Rib", paiement::kIBAN);
    if (id == kBanque) ConvertBankDetails(rec, "Rib", banque::kIBAN);
  }
  if (v < 4281 && id == kSociete) {
    const int16_t values[] = {2, 5, 4, 3};
    for (int i = 0; i < 4; ++i) rec.Set<int16_t>(societe::kNbGammes + 2 * i, values[i]);
  }
  if (v < 5025 && id == kSociete) CreateMainDepot();
  if (v < 5084 && id == kFidelite) rec.Set<int32_t>(35, Old("bTypeCarte").Bool() ? 1 : 0);
  if (v < 5166 && id == kArticle) {
    rec.Set(article::kQteVenteCaisse, Old("VentesMag.Qte").Double());
    rec.Set(article::kValVenteCaisse, Old("VentesMag.Valeur").Double());
  }
  if (v < 5175 && id == kClient) {
    const sDate date = rec.Get<sDate>(client::kDateDebutFidelite);
    if (date.IsValid()) {
      ETimeStamp stamp;
      stamp.SetDate(date.year, date.month, date.day);
      rec.Set(client::kHorodatageFidelite, stamp.GetValue());
    }
  }
  if (v < 5223 && id == kCalendarEvents) {
    rec.Set<int32_t>(calendar::kRecurrenceState, 0);
    const sTime duration = Old("Duree").Time();
    ETimeStamp end(rec.Get<sDate>(calendar::kStartDate), rec.Get<sTime>(calendar::kStartTime));
    end += ETimeSpan((static_cast<int64_t>(duration.hours) * 3600 + duration.minutes * 60 + duration.seconds) *
                     10000000LL);
    rec.Set(calendar::kEndDate, end.GetDate());
    rec.Set(calendar::kEndTime, end.GetTime());
  }
  if (v < 5258 && id == kArticle) {
    EDataTable* suppliers = Table("ArtFourn", true);
    uint8_t mainSupplier[article::kCodeSize + 1] = {};
    if (suppliers && rec.Holds(article::kCode, article::kCodeSize)) {
      std::memcpy(mainSupplier, rec.At(article::kCode), article::kCodeSize);
      mainSupplier[article::kCodeSize] = 1;
      if (suppliers->GetEqual(2, mainSupplier, sizeof mainSupplier) >= 0) {
        EFieldSet& fields = suppliers->Fields();
        const EField reference = fields[uint32_t{1104}], supplier = fields[uint32_t{1103}];
        if (reference.IsBound())
          rec.SetText(article::kRefFourn, Chaine(static_cast<const char*>(reference.GetData()), reference.GetSize(), true), 17);
        if (supplier.IsBound())
          rec.SetText(article::kCodeFourn, Chaine(static_cast<const char*>(supplier.GetData()), supplier.GetSize(), true), 11);
      }
    }
  }
  if (v < 5319 && id == kSociete) rec.SetByte(societe::kValiditeDevisJours, 30);
  if (v < 5328 && isDocument && rec.Byte(piece::kType) == piece::kTypeDevis) {
    sDate follow = rec.Get<sDate>(piece::kDate);
    follow.AddDays(30);
    rec.Set(piece::kDateFollow, follow);
    if (rec.Byte(piece::kCloture)) rec.SetByte(piece::kEtatDevis, 2);
  }
  if (v < 5334 && id == kModeRegl) rec.SetByte(146, 100);
  if (v < 5364 && id == kGEcheance) {
    EDataTable* documents = Table("Piece", false);
    if (documents && rec.Holds(0, piece::kIdentitySize) &&
        documents->GetEqual(0, rec.At(0), piece::kIdentitySize) >= 0)
      rec.Set(echeance::kTotalPiece, Record(*documents).Get<double>(piece::kNetAPayer));
  }
  if (v < 5364 && id == kClient) rec.SetByte(client::kConditions, 100);
  if (v < 5364 && id == kFourn) rec.SetByte(fourn::kRegleDateEch, 100);
  if (v < 5392 && id == kArticle && rec.Byte(article::kCodeFam)) {
    EDataTable* families = Table("Famille", true);
    if (families && rec.Holds(article::kCodeFam, famille::kCodeSize) &&
        families->GetEqual(0, rec.At(article::kCodeFam), famille::kCodeSize) >= 0) {
      EFieldSet& fields = families->Fields();
      const EField outOfStock = fields[uint32_t{1407}], option = fields[uint32_t{9271}];
      if (outOfStock.IsBound()) rec.SetByte(article::kHorsStock, *static_cast<const uint8_t*>(outOfStock.GetData()));
      if (option.IsBound()) rec.SetByte(article::kOptionHorsStock, *static_cast<const uint8_t*>(option.GetData()));
    }
  }
  if (v <= 5395 && isDocument)
    rec.Copy(piece::kCodeReglementDefaut, piece::kCodeReglementTicket, partie::kModeReglSize);
  if (v <= 5395 && id == kClient)
    rec.Copy(client::kCodeModeReglConditions, client::kCodeModeRegl, partie::kModeReglSize);
  if (v <= 5395 && id == kFourn) rec.Copy(fourn::kCodeModeRegl2, client::kCodeModeRegl, partie::kModeReglSize);
  if (v < 5457 && isDocument) rec.SetByte(piece::kOctet3095, 1);
  if (v < 5457 && id == kArticle) rec.SetByte(article::kOldArrondi, 1);
  if (v < 5470 && id == kArticle) AddArticleDescription(rec);
  if (v < 5483 && id == kImages) ConvertPicture(rec);
  if (v <= 5500 && isDocument) rec.SetByte(piece::kTVADEEEToujours, 1);
  if (v < 5518 && isDocument) {
    rec.Set(piece::kVersionCreation, v);
    rec.Set(piece::kVersion, v);
  }
  if (v <= 5540 && id == kPays) {
    const Chaine code = rec.Text(64);
    for (const char* member : kEuropeanUnion)
      if (code == member) rec.SetByte(67, 1);
  }
  if (v < 5675 && id == kPiece && rec.Byte(piece::kType) == piece::kTypeDevis && !rec.Byte(piece::kCloture) &&
      rec.Byte(piece::kTypeTransfert)) {
    rec.Set<uint32_t>(piece::kPrefixeTransfert, 0);
    rec.Set<uint32_t>(piece::kNumeroTransfert, 0);
    rec.SetByte(piece::kTypeTransfert, 0);
    rec.SetByte(piece::kEtatDevis, 0);
  }
  if (v < 5713) {
    if (id == kGrilleTarifs) rec.SetByte(41, 1);
    if (id == kGTArtFam) rec.SetByte(48, 1);
    if (id == kRemise) {
      rec.SetByte(remise::kTypeRemiseVente, 1);
      rec.SetByte(remise::kTypeRemiseAchat, 1);
    }
    if (id == kRemiseGrille) rec.SetByte(52, 1);
  }
  if (v < 5859 && id == kDepot)
    rec.Copy(depot::kDateDernierInventaireComplet, depot::kDateDernierInventaireValide, sizeof(sDate));
  if (v < 5928 && id == kClient && rec.Byte(client::kOctet1594)) rec.SetByte(client::kModeEnvoi, 3);
  if (v < 5967 && id == kPiece && rec.Byte(piece::kType) == piece::kTypeTicket) {
    const uint8_t regime = rec.Byte(piece::kRegimeTaxe);
    rec.SetByte(piece::kTVAPortTicket, regime == 0 || (regime == 1 && rec.Byte(piece::kNumTVAIntra) == 0));
  }
  if (v < 6042 && id == kArticle) rec.SetByte(article::kArtLigne, rec.Byte(article::kCodeTVA));
  if (v < 6135 && id == kFourn) MigrateAddresses(rec, false);
  if (v <= 6207 && id == kRepresentant) rec.Fill(790, 1, 7);
  if (v < 6412 && isDocument)
    rec.SetByte(piece::kCompte,
                rec.Byte(piece::kType) == piece::kTypeTicket && rec.Get<double>(piece::kResteAPayer) != 0.0);
  if (v < 6438 && id == kArticle && rec.Byte(article::kArtLigne2) && rec.Byte(article::kTypeArt) != 3)
    rec.SetByte(article::kArtLigne2, 0);
  if (v < 6438 && id == kLigne) rec.SetByte(ligne::kArt2, 0);
  if (v < 6466 && id == kArticle && rec.Get<sDate>(article::kDateChangementPrix).IsValid())
    rec.Copy(article::kNouveauCodeTVA, article::kCodeTVA, article::kCodeTVASize);
  if (v < 7104 && id == kSociete) {
    Chaine name;
    for (int n = 0; n < societe::kTPFCount; ++n) {
      const int block = societe::kTPFStride * n;
      name.Format("TPF%dTaux", n);
      if (OldExists(name)) rec.Set(societe::kTPF + block, Old(name).Double());
      const char* accounts[] = {"TPF%dCpteFranceAchat", "TPF%dCpteFranceVente", "TPF%d.CpteEnc.Achat",
                                "TPF%d.CpteEnc.Vente"};
      for (int a = 0; a < 4; ++a) {
        name.Format(accounts[a], n);
        if (OldExists(name))
          rec.SetText(societe::kTPFAccounts + block + societe::kAccountSize * a, Old(name).Text(),
                      societe::kAccountSize);
      }
    }
  }
  if (v < 7205 && id == kSociete) {
    const Chaine sales = LoadText(4203), purchases = LoadText(4204);
    for (int k = 0; k < societe::kComptesCodeTVACount; ++k) {
      const int block = societe::kComptesCodeTVA + 2 * societe::kAccountSize * k;
      rec.SetText(block + societe::kAccountSize, sales, societe::kAccountSize);
      rec.SetText(block, purchases, societe::kAccountSize);
    }
  }
  if (v < 7234 && isComponentLine) {
    EDataTable* articles = Table("Article", false);
    if (articles && rec.Holds(ligneComp::kCodeArticle, article::kCodeSize) &&
        articles->GetEqual(0, rec.At(ligneComp::kCodeArticle), article::kCodeSize) >= 0) {
      const Record art(*articles);
      rec.Set(ligneComp::kPoidsUnite, art.Get<float>(article::kPoidsNet));
      rec.SetByte(ligneComp::kUnitePoids, art.Byte(article::kUnitePoids));
    }
  }
  if (v < 7554 && id == kMAJArt) {
    Chaine name;
    for (int n = 0; n < 5; ++n) {
      name.Format("bModifTVA%d", n);
      if (OldExists(name)) rec.SetByte(272 + n, Old(name).Bool());
    }
  }
  if (v < 7605 && id == kFidelite) {
    const Chaine code = Old("CodeArt").Text();
    EDataTable* gifts = code.IsEmpty() ? nullptr : Table("ArticleOffertFideli", false);
    if (gifts) {
      gifts->InitBuffer();
      Record gift(*gifts);
      gift.Set(0, rec.Get<int16_t>(0));
      gift.SetText(2, code, article::kCodeSize);
      gifts->Insert();
    }
  }
  if (v < 7644 && id == kClient && rec.Get<sDate>(client::kDateDebutFidelite).IsValid()) {
    const sDate created = rec.Get<sDate>(client::kDateCreation);
    ETimeStamp stamp;
    stamp.SetDate(created.year, created.month, created.day);
    rec.Set(client::kHorodatageRazFidelite, stamp.GetValue());
  }
  if (v < 7836 && id == kPaiement) rec.SetByte(paiement::kMarqueTransfert2, rec.Byte(paiement::kMarqueTransfert));
  if (v < 7966 && id == kSocieteCompta) {
    const Chaine account = LoadText(64468);
    for (int k = 0; k < 10; ++k) {
      const int offset = 2 + societe::kAccountSize * k;
      if (rec.Holds(offset, societe::kAccountSize) && rec.Byte(offset) == 0)
        rec.SetText(offset, account, societe::kAccountSize);
    }
  }
  if (v <= 7983 && id == kEcoMobilier && rec.Holds(0, ecoMobilier::kOrganisme + 1)) {
    stEcoMobilier& entry = m_ecoMobilier.GetAt(rec.Get<uint16_t>(ecoMobilier::kIdent));
    const Chaine code = rec.Text(ecoMobilier::kCode, sizeof entry.code);
    std::memset(entry.code, 0, sizeof entry.code);
    std::memcpy(entry.code, code.GetString(), code.GetLength() < 11 ? code.GetLength() : 11);
    entry.category = rec.Byte(ecoMobilier::kOrganisme);
  }
  if (v <= 7983) {
    if (id == kArtFourn) ApplyEcoCode(rec, 91, 79);
    if (id == kArticle) ApplyEcoCode(rec, article::kTypeEcoMobilier, article::kCodeEcoMobilier);
    if (isLine) ApplyEcoCode(rec, ligne::kCategorieEcoMobilier, ligne::kCodeEcoMobilier);
    if (isComponentLine) ApplyEcoCode(rec, ligneComp::kCategorieEcoMobilier, ligneComp::kCodeEcoMobilier);
  }
  if (v < 7991 && id == kSociete) rec.SetByte(societe::kOctet3384, 1);
  if (v < 8002 && (id == kTransfert || id == kSociete)) {
    // The entry line's fields were named anew over the same bytes, and the
    // document label's two flags were counted in the label's width: an old
    // record of those layouts keeps its bytes (flags older than the label
    // settings keep the defaults above).
    Record old(oldRecord);
    const DRubricTable* layout = old.Rubric();
    const bool entries = id == kTransfert;
    const int from = entries ? 0 : dict::Societe::NumeroPieceLibelle.offset;
    const int count = entries ? dict::Transfert::kSize : dict::Societe::NomTiersLibelle.End() - from;
    const DVariable* label = layout && !entries ? layout->FindVariable("Libelle") : nullptr;
    const bool named = entries ? layout && layout->FindVariable("Date23")
                               : v >= 1139 && label && label->GetOffset() + label->GetSize() >= from + count;
    if (named && old.Holds(from, count)) rec.CopyIn(from, old.At(from), count);
  }

  m_old = nullptr;
  m_oldBound = false;
}

// --- records written elsewhere --------------------------------------------

void TralonReOrgSteps::MoveInfosToDocumentTexts(Record& rec) {
  const Chaine text = Old("Infos").Text();
  EDataTable* texts = text.IsEmpty() ? nullptr : StoredTable("PieceTxt");
  if (!texts || !rec.Holds(0, piece::kIdentitySize)) return;
  texts->ReadBlobs(true);
  if (texts->GetEqual(0, rec.At(0), piece::kIdentitySize) >= 0) texts->DeleteOne();
  texts->InitBuffer();
  Record record(*texts);
  record.CopyIn(0, rec.At(0), piece::kIdentitySize);
  // A text blob keeps its zero byte.
  texts->SetBlobValue(pieceTxt::kNotesId, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
  texts->Insert();
}

void TralonReOrgSteps::MigratePartyContacts(bool isCustomer) {
  const bool first = !IsTaken("Contacts", false);
  EDataTable* contacts = Table("Contacts", false);
  if (!contacts) return;
  if (first && contacts->DeleteLoop() >= 0) m_contactsEmptied = true;
  if (!m_contactsEmptied) return;
  Record key(*contacts);
  key.SetByte(contact::kKind, isCustomer ? 0 : 2);
  key.SetText(contact::kCode, Old(isCustomer ? "sCliCode" : "sFrnCode").Text(), partie::kCodeSize);
  MigrateContacts(contacts, isCustomer);
}

void TralonReOrgSteps::MigrateContacts(EDataTable* contacts, bool isCustomer) {
  if (!contacts || contacts->GetSizeBuffer() < contact::kKeySize) return;
  uint8_t key[contact::kKeySize];
  std::memcpy(key, contacts->GetBuffer(), sizeof key);
  const sDate today = Today();
  const sTime now = Now();
  struct Source {
    const char* format;
    int offset;
  };
  bool mainGiven = false;
  Chaine name;
  for (int n = 0; n < 5; ++n) {
    // The buffer serves every contact of every party: each starts empty, so
    // nothing of another contact (a password, a name) is carried over.
    contacts->InitBuffer();
    Record record(*contacts);
    record.CopyIn(0, key, sizeof key);
    record.Set(contact::kDate, today);
    record.Set(contact::kHeure, now);
    const Source sources[] = {
        {"Contact%dInterloc", contact::kNom},
        {"Contact%dFonction", contact::kFonction},
        {"Contact%dTel", contact::kTelephone},
        {"Contact%dFax", contact::kFax},
        {isCustomer && n < 2 ? "Contact%dPortable" : "Contact%d.Portable", contact::kPortable},
        {"Contact%d.EMail", contact::kMail},
        {"Contact%d.Url", contact::kSiteWeb},
    };
    bool filled = false;
    for (const Source& source : sources) {
      name.Format(source.format, n);
      const Chaine value = Old(name).Text();
      record.SetText(source.offset, value);
      filled = filled || !value.IsEmpty();
    }
    if (isCustomer) {
      name.Format("Contact%d.Password", n);
      record.SetText(contact::kMotDePasse, Old(name).Text());
      // The web password is kept only as its hash.
      Rules().protectContactWebPassword(static_cast<uint8_t*>(contacts->GetBuffer()));
    }
    if (!filled) continue;
    record.SetByte(contact::kPrincipalLivraison, 0);
    record.SetByte(contact::kNumAdresseFact, 0);
    record.SetByte(contact::kNumAdresseLiv, 0);
    record.SetByte(contact::kPrincipal, mainGiven ? 0 : 1);
    if (contacts->Insert() >= 0) mainGiven = true;
  }
}

void TralonReOrgSteps::WritePeriodicInvoicing(bool isCustomer) {
  EDataTable* table = StoredTable("FactPeriode");
  if (!table) return;
  table->InitBuffer();
  Record fp(*table);
  fp.SetByte(factPeriode::kKind, isCustomer ? 0 : 1);
  fp.SetText(factPeriode::kCode, Old(isCustomer ? "sCliCode" : "Code").Text(), partie::kCodeSize);
  fp.Set(factPeriode::kDateDebut, Old("DateDebut").Date());
  fp.Set(factPeriode::kDateFin, Old("DateFin").Date());
  fp.SetByte(factPeriode::kPeriodicite, static_cast<int>(Old("Frequence").Int()));
  Chaine name;
  for (int day = 0; day < 7; ++day) {
    name.Format("Hebdo[%d]", day);
    fp.SetByte(factPeriode::kJoursSemaine + day, static_cast<int>(Old(name).Int()));
  }
  fp.SetByte(factPeriode::kJourFixe, static_cast<int>(Old("JourLe").Int()));
  fp.SetByte(factPeriode::kRang, static_cast<int>(Old("TypeJour").Int()));
  fp.SetByte(factPeriode::kTypePiece, static_cast<uint8_t>(Old("TypePiece").Text()[0]));
  fp.Set<int32_t>(factPeriode::kNumeroPiece, static_cast<int32_t>(Old("Piece.Numero").Int()));
  fp.SetText(factPeriode::kPrefixePiece, Old("Piece.Prefixe").Text());
  fp.SetByte(factPeriode::kMoisPeriode, static_cast<int>(Old("TypeMois").Int()));
  if (isCustomer) {
    fp.SetByte(factPeriode::kJourSemaine, static_cast<int>(Old("NomJour").Int()));
    fp.Set(factPeriode::kDateDerniere, Old("DateFactPeriodique").Date());
    fp.Set(factPeriode::kDateProchaine, Old("DateSuivante").Date());
  } else {
    fp.SetByte(factPeriode::kPieceRecover, Old("bRecupPiece").Bool());
  }

  // Key 0: kind, code, period, document type, prefix and number.
  const std::vector<uint8_t> record(fp.At(0), fp.At(0) + table->GetSizeBuffer());
  uint8_t key[22];
  key[0] = record[factPeriode::kKind];
  std::memcpy(key + 1, &record[factPeriode::kCode], partie::kCodeSize);
  key[12] = record[factPeriode::kPeriodicite];
  key[13] = record[factPeriode::kTypePiece];
  std::memcpy(key + 14, &record[factPeriode::kPrefixePiece], 4);
  std::memcpy(key + 18, &record[factPeriode::kNumeroPiece], 4);
  if (table->GetEqual(0, key, sizeof key) >= 0) table->DeleteOne();
  table->Insert(record.data(), static_cast<int>(record.size()));
}

void TralonReOrgSteps::ReadPeriodicInvoicing(Record& rec) {
  rec.SetText(fPeriode::kCodeClient, Old("CodeCli").Text());
  rec.SetByte(fPeriode::kSelectionne, Old("bGenerer").Bool());
  rec.Set(fPeriode::kDateFacture, Old("Date").Date());
  EDataTable* table = StoredTable("FactPeriode");
  if (!table || !rec.Holds(fPeriode::kCodeClient, partie::kCodeSize)) return;
  uint8_t key[factPeriode::kPartyKeySize] = {};
  std::memcpy(key + 1, rec.At(fPeriode::kCodeClient), partie::kCodeSize);
  if (table->GetEqual(1, key, sizeof key) < 0) return;
  const Record fp(*table);
  rec.SetByte(fPeriode::kTypePieceModele, fp.Byte(factPeriode::kTypePiece));
  rec.Set(fPeriode::kPrefixePieceModele, fp.Get<int32_t>(factPeriode::kPrefixePiece));
  rec.Set(fPeriode::kNumeroPieceModele, fp.Get<int32_t>(factPeriode::kNumeroPiece));
  rec.SetByte(fPeriode::kEnteteTakeModeleClient, fp.Byte(factPeriode::kPieceRecover));
}

void TralonReOrgSteps::MigrateAddresses(Record& rec, bool isCustomer) {
  const bool first = !IsTaken("Adresses", false);
  EDataTable* addresses = Table("Adresses", false);
  EDataTable* contacts = Table("Contacts", false);
  if (!addresses || !rec.Holds(0, partie::kCodeSize)) return;
  if (first && isCustomer) addresses->DeleteLoop();
  if (isCustomer) {
    for (int offset : {client::kStatut, client::kStatutInitial})
      if (rec.Get<int16_t>(offset) == 0) rec.Set<int16_t>(offset, 50);
  }
  const uint8_t kind = isCustomer ? 0 : 2;
  addresses->InitBuffer();
  Record address(*addresses);
  const auto isFilled = [&] {
    return address.Byte(adresse::kVille) || address.Byte(adresse::kAdresse) || address.Byte(adresse::kCP);
  };
  const auto copyBlock = [&](int from) {
    if (rec.Holds(from, partie::kAddressBlockSize))
      address.CopyIn(adresse::kAdresse, rec.At(from), partie::kAddressBlockSize);
  };

  // The invoicing address, then the delivery address.
  int number = 1;
  bool firstInserted = false;
  copyBlock(client::kAdresseFacturation);
  address.SetByte(adresse::kPrincipale, 1);
  address.SetByte(adresse::kUsage, 1);
  address.CopyIn(adresse::kCode, rec.At(0), partie::kCodeSize);
  address.SetByte(adresse::kKind, kind);
  address.Set(adresse::kDate, Today());
  address.Set(adresse::kHeure, Now());
  address.SetByte(adresse::kNumero, number);
  if (isFilled() && addresses->Insert() >= 0) {
    firstInserted = true;
    ++number;
  }
  int secondNumber = 0;
  copyBlock(client::kAdresseLivraison);
  address.SetByte(adresse::kUsage, 0);
  address.SetByte(adresse::kNumero, number);
  if (isFilled() && addresses->Insert() >= 0) secondNumber = number;

  if (!contacts) return;
  uint8_t key[contact::kKeySize + 1];
  key[0] = kind;
  std::memcpy(key + 1, rec.At(0), partie::kCodeSize);
  key[contact::kKeySize] = 1;
  contacts->SetKeyRange(contact::kMainKey, key, sizeof key, nullptr, 0);
  if (contacts->GetFirst() >= 0) {
    Record main(*contacts);
    main.SetByte(contact::kPrincipalLivraison, 1);
    if (firstInserted) main.SetByte(contact::kNumAdresseFact, 1);
    main.SetByte(contact::kNumAdresseLiv, secondNumber);
    contacts->Update();
  }
  contacts->SetKeyRange(0, nullptr, 0, nullptr, 0);
}

void TralonReOrgSteps::ConvertBankDetails(Record& rec, const char* prefix, int iban) {
  const auto old = [&](const char* field) { return Old(Chaine(prefix) + field).Text(); };
  EIBAN value;
  if (value.SetRIB(old("Agence"), old("Guichet"), old("Compte"), old("CleRIB")))
    rec.CopyIn(iban, &value, sizeof value);
  rec.SetText(iban + bank::kNomBanque, old("NomBanque"));
  rec.SetText(iban + bank::kAdrBanque, old("AdrBanque"));
}

void TralonReOrgSteps::CreateMainDepot() {
  EDataTable* depots = Table("Depot", false);
  if (!depots) return;
  if (depots->GetFirst(0) >= 0) depots->DeleteOne();
  Rules().createMainDepot(depots);
  if (depots->GetEqual(0, "1", dict::Depot::Code.width) < 0) return;

  // The stock dates come from the latest inventory document.
  EDataTable* documents = Table("Piece", false);
  if (documents) {
    const uint8_t inventory = piece::kTypeInventaire;
    documents->SetKeyRange(1, &inventory, 1, nullptr, 0);
    if (documents->GetLast() >= 0) {
      const Record document(*documents);
      Record depotRecord(*depots);
      depotRecord.Set(depot::kDateDernierInventaire, document.Get<sDate>(piece::kDate));
      depotRecord.Set(depot::kPrefixeDernierInventaire, document.Get<uint32_t>(1));
      depotRecord.Set(depot::kNumeroDernierInventaire, document.Get<uint32_t>(5));
      depotRecord.SetByte(depot::kDernierInventaireValide, document.Byte(piece::kCloture) != 0);
    }
    documents->SetKeyRange(0, nullptr, 0, nullptr, 0);
  }
  depots->Update();
}

void TralonReOrgSteps::AddArticleDescription(Record& rec) {
  EDataTable* descriptions = Table("DescArt", false);
  if (!descriptions || !rec.Holds(article::kCode, article::kCodeSize)) return;
  descriptions->ReadBlobs(true);
  descriptions->InitBuffer();
  Record description(*descriptions);
  description.Set(descArt::kDate, Today());
  description.Set(descArt::kHeure, Now());
  description.CopyIn(descArt::kCode, rec.At(article::kCode), article::kCodeSize);
  const Chaine text = Old("WebShortDesc").Text();
  descriptions->SetBlobValue(descArt::kTexteId, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
  descriptions->Insert();
}

void TralonReOrgSteps::ConvertPicture(Record& rec) {
  const OldValue picture = Old(images::kOldImageId);
  const std::string& packed = picture.Bytes();
  if (packed.empty()) return;
  reorg::COXDIBExtractor extractor;
  if (!extractor.Extract(reinterpret_cast<const uint8_t*>(packed.data()), packed.size())) return;
  // The record's variable-length values are written after the steps: the
  // picture follows once the whole table is converted.
  PendingPicture pending{KeyBytes(rec.Rubric(), rec.At(0), rec.Size()), extractor.GetFileImage()};
  if (pending.key.empty()) return;
  m_pictures.push_back(std::move(pending));
  rec.SetByte(images::kFormat, 1);
}

bool TralonReOrgSteps::WriteConvertedPictures() {
  if (m_pictures.empty()) return true;
  EDataTable* pictures = Table("Images", false);
  bool written = pictures != nullptr;
  for (const PendingPicture& picture : m_pictures) {
    written = written && pictures->GetEqual(0, picture.key.data(), static_cast<int>(picture.key.size())) >= 0;
    if (!written) break;
    pictures->SetBlobValue(images::kImageId, picture.image.data(), picture.image.size());
    written = pictures->Update() >= 0;
  }
  m_pictures.clear();
  return written;
}

// --- counters and codes collected during the run ---------------------------

void TralonReOrgSteps::NumberComponent(Record& rec) {
  // The composed article's code is the first field of the old record.
  const DVariable* first = nullptr;
  for (int i = 0; i < m_old->rubric->GetChildCount() && !first; ++i)
    first = dynamic_cast<const DVariable*>(m_old->rubric->GetChild(i));
  if (!first) return;
  const Chaine code = Old(first->GetName()).Text();
  unsigned long& counter = m_composites.GetAt(code);
  ++counter;
  rec.Set<int32_t>(0, static_cast<int32_t>(counter));
  rec.Set(4, DBL_MAX);
}

bool TralonReOrgSteps::ConvertEcoCode(const SReOrgRecord& oldRecord, uint8_t& category, Chaine& code) {
  if (m_old != &oldRecord) {
    m_old = &oldRecord;
    m_oldBound = false;
  }
  const int64_t number = Old("CodeEcoMobilier").Int();
  const stEcoMobilier* entry =
      number >= 0 && number <= 0xFFFF ? m_ecoMobilier.Lookup(static_cast<unsigned short>(number)) : nullptr;
  if (!entry) return false;
  category = entry->category;
  code = Chaine(entry->code, sizeof entry->code, true);
  return true;
}

void TralonReOrgSteps::ApplyEcoCode(Record& rec, int categoryOffset, int codeOffset) {
  uint8_t category = 0;
  Chaine code;
  if (!ConvertEcoCode(*m_old, category, code)) return;
  rec.SetByte(categoryOffset, category);
  rec.SetText(codeOffset, code);
}
