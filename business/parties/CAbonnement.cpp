#include "business/parties/CAbonnement.h"
#include "business/catalogue/CopierPlage.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/AbonnementsPiece.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TotauxRecord.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"

namespace {

uint8_t* Rec(const GDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

double TauxTVA(uint8_t code) { return CSociete::GetTaux(EAppServices::CurrentSocieteRecord(), 0, code); }

// The code padded to its key width.
void Cle(char* out, const char* code, int taille) {
  std::memset(out, 0, taille);
  if (code) parties::CopierCode(out, code, taille);
}

bool MemesCodes(const uint8_t* a, const uint8_t* b, int taille) {
  return parties::Texte(a, 0, taille).CompareNoCase(parties::Texte(b, 0, taille)) == 0;
}

constexpr unsigned kTextesEtats[] = {5097, 7358, 7359, 6670};

// The filter of the subscription and history lists without a filter
// record: all (mode 0), or the subscriptions of the filter customer: all
// of them, those still usable, or the others.
bool FiltreClientEtat(int mode, const uint8_t* filtreClient, const uint8_t* client, uint8_t etat) {
  if (mode == CAbtUsage::filtreTous) return true;
  if (!filtreClient || !MemesCodes(client, filtreClient, CAbtUsage::kTailleCodeClient)) return false;
  const bool utilisable = etat == CAbtUsage::etatNouveau || etat == CAbtUsage::etatEnCours;
  switch (mode) {
    case CAbtUsage::filtreClient: return true;
    case CAbtUsage::filtreUtilisables: return utilisable;
    case CAbtUsage::filtreAutres: return !utilisable;
    default: return false;
  }
}

}  // namespace

// --- descriptions -----------------------------------------------------------

CAbtDesc::CAbtDesc() : GDataTable(kTableId) {}

long CAbtDesc::GetByCode(const char* code) {
  char cle[kTailleCode];
  Cle(cle, code, kTailleCode);
  return GetEqual(cleCode, cle, kTailleCode);
}

long CAbtDesc::GetByCodeKey1(const char* code) {
  char cle[1 + kTailleCode];
  cle[0] = 0;
  Cle(cle + 1, code, kTailleCode);
  return GetEqual(cleInactifCode, cle, sizeof cle);
}

bool CAbtDesc::IsInFilter() {
  const bool inactif = Rec(*this)[kInactif] != 0;
  switch (m_modeFiltre) {
    case filtreTous: return true;
    case filtreActifs: return !inactif;
    case filtreInactifs: return inactif;
    default: return false;
  }
}

void CAbtDesc::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Rec(*this);
  const double taux = TauxTVA(r[kCodeTVA]);
  RecordPut<double>(r, kTauxTVA, taux);
  RecordPut<double>(r, kPrixHT, totaux::ArrondiMontant(RecordGet<double>(r, kPrixTTC) / (1 + taux / 100)));
}

CAbtDescLigne::CAbtDescLigne() : GDataTable(kTableId) {}

void CAbtDescLigne::SetRangeAbtDesc(const char* code) {
  char cle[CAbtDesc::kTailleCode];
  Cle(cle, code, sizeof cle);
  SetKeyRange(0, cle, sizeof cle, cle, sizeof cle);
}

void CAbtDescLigne::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Rec(*this);
  RecordPut<double>(r, kMontant, totaux::ArrondiMontant(RecordGet<double>(r, kPxUnitaire) * RecordGet<double>(r, kQuantite)));
}

// --- subscriptions ----------------------------------------------------------

CAbtUsage::CAbtUsage() : GDataTable(kTableId) { m_aujourdhui.Today(); }

long CAbtUsage::GetEqualId(int32_t numero) { return GetEqual(cleNumero, &numero, sizeof numero); }

bool CAbtUsage::IsPerime() const { return RecordGet<EDate>(Rec(*this), kDateFin) < m_aujourdhui; }

uint8_t CAbtUsage::CalcEtat() {
  uint8_t* r = Rec(*this);
  const auto restants = RecordGet<int16_t>(r, kNbPassagesRestants);
  uint8_t etat = etatEnCours;
  if (restants == 0)
    etat = etatTermine;
  else if (IsPerime())
    etat = etatPerime;
  else if (restants == RecordGet<int16_t>(r, kNbPassages))
    etat = etatNouveau;
  r[kEtatAbonnement] = etat;
  return etat;
}

bool CAbtUsage::IsUtilisable(const char* codeClient) {
  const uint8_t etat = CalcEtat();
  if (etat != etatNouveau && etat != etatEnCours) return false;
  if (!codeClient || !*codeClient) return true;
  return parties::Texte(Rec(*this), kCodeClient, kTailleCodeClient).CompareNoCase(Chaine(codeClient)) == 0;
}

void CAbtUsage::SetRangeClient(const char* code) {
  if (!code) return SetKeyRange(cleClient, nullptr, 0, nullptr, 0);
  char cle[kTailleCodeClient];
  Cle(cle, code, sizeof cle);
  SetKeyRange(cleClient, cle, sizeof cle, cle, sizeof cle);
}

void CAbtUsage::SetRangeAbtDesc(const char* code) {
  if (!code) return SetKeyRange(cleAbtDesc, nullptr, 0, nullptr, 0);
  char cle[CAbtDesc::kTailleCode];
  Cle(cle, code, sizeof cle);
  SetKeyRange(cleAbtDesc, cle, sizeof cle, cle, sizeof cle);
}

long CAbtUsage::CreerAbonnement(CAbtDesc& descriptions, CPiece& piece) {
  CLigne* lignes = piece.GetLignes();
  if (!lignes) return -1;
  const uint8_t* d = Rec(descriptions);
  const uint8_t* p = static_cast<const uint8_t*>(piece.GetBuffer());
  const uint8_t* l = static_cast<const uint8_t*>(lignes->GetBuffer());

  InitBuffer();
  uint8_t* r = Rec(*this);
  std::memcpy(r + kCodeAbtDesc, d + CAbtDesc::kCodeAbtDesc, CAbtDesc::kTailleCode);
  std::memcpy(r + kLibelle, d + CAbtDesc::kLibelle, CAbtDesc::kTailleLibelle);
  r[kCodeTVA] = d[CAbtDesc::kCodeTVA];
  std::memcpy(r + kDureeMois, d + CAbtDesc::kDureeMois, 2);
  std::memcpy(r + kNbPassages, d + CAbtDesc::kNbPassages, 2);
  std::memcpy(r + kNbPassagesRestants, d + CAbtDesc::kNbPassages, 2);
  std::memcpy(r + kCodeClient, p + CPiece::kCodeTiers, kTailleCodeClient);
  std::memcpy(r + kPrefixePiece, p + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
  std::memcpy(r + kNumeroPiece, p + CPiece::kNumeroPiece, 4);
  r[kTypePiece] = p[CPiece::kTypePiece];
  RecordPut<double>(r, kMontantTTC, RecordGet<double>(l, CLigne::kMontantTTCNet));
  RecordPut<double>(r, kMontantHT, RecordGet<double>(l, CLigne::kMontantHTNet));
  const auto debut = RecordGet<EDate>(p, CPiece::kDatePiece);
  EDate fin;
  CSociete::AjouterMoisDate(fin, debut, RecordGet<int16_t>(r, kDureeMois));
  RecordPut(r, kDateDebut, debut);
  RecordPut(r, kDateFin, fin);
  CalcEtat();

  const bool transaction = StartTransaction();
  auto abandon = [&]() {
    if (transaction) AbortTransaction();
    return -1L;
  };
  CSociete societe;
  int32_t numero = societe.GetNumeroAbtUsage();
  if (numero < 0) return abandon();
  long pos = -1;
  for (int essai = 0; essai <= kEssaisNumero; ++essai, ++numero) {
    RecordPut<int32_t>(Rec(*this), kNumAbonnement, numero);
    pos = Insert();
    if (pos >= 0) break;
  }
  // No subscription: no history either, which would name a number that is
  // not this sale's (maybe another customer's subscription).
  if (pos < 0) return abandon();

  CAbtHisto histo;
  histo.InitBuffer();
  uint8_t* h = Rec(histo);
  histo.CopierPiece(piece);
  h[CAbtHisto::kCreation] = 1;
  std::memcpy(h + CAbtHisto::kLibelle, d + CAbtDesc::kLibelle, CAbtDesc::kTailleLibelle);
  std::memcpy(h + CAbtHisto::kCodeAbtDesc, d + CAbtDesc::kCodeAbtDesc, CAbtDesc::kTailleCode);
  std::memcpy(h + CAbtHisto::kNbPassages, d + CAbtDesc::kNbPassages, 2);
  RecordPut<int32_t>(h, CAbtHisto::kNumAbonnement, numero);
  std::memcpy(h + CAbtHisto::kIdLigne, l + CLigne::kIdLigne, 4);
  if (histo.Insert() < 0) return abandon();

  const long ps = societe.GetCurrent();
  if (societe.LockSociete(ps, true) < 0) return abandon();
  societe.SetNumeroAbtUsage(numero + 1);  // the next one: this one is the last given
  const bool ecrit = societe.Update(ps) >= 0;
  societe.UnlockMultiple(ps);
  if (!ecrit) return abandon();

  CAbtDescLigne articles;
  CAbtUsageLigne lignesAbt;
  articles.SetRangeAbtDesc(reinterpret_cast<const char*>(d + CAbtDesc::kCodeAbtDesc));
  for (long a = articles.GetFirst(0); a >= 0; a = articles.GetNext()) {
    const uint8_t* s = Rec(articles);
    lignesAbt.InitBuffer();
    uint8_t* u = Rec(lignesAbt);
    RecordPut<int32_t>(u, CAbtUsageLigne::kNumAbonnement, numero);
    std::memcpy(u + CAbtUsageLigne::kQuantite, s + CAbtDescLigne::kQuantite, 8);
    std::memcpy(u + CAbtUsageLigne::kCodeArticle, s + CAbtDescLigne::kCodeArticle, CAbtDesc::kTailleCode);
    std::memcpy(u + CAbtUsageLigne::kDesignation, s + CAbtDescLigne::kDesignation, CAbtDesc::kTailleLibelle);
    if (lignesAbt.Insert() < 0) return abandon();
  }
  if (transaction && !CloseTransaction()) return -1;
  return GetEqualId(numero);
}

bool CAbtUsage::SupprimerAbonnement() {
  const uint8_t* r = Rec(*this);
  const long pos = GetCurrent();
  if (pos < 0) return false;
  const auto numero = RecordGet<int32_t>(r, kNumAbonnement);
  const Chaine client = parties::Texte(r, kCodeClient, kTailleCodeClient);
  const bool transaction = StartTransaction();
  BeginDelete();
  bool ok = true;
  {
    CAbtHisto histo;
    histo.SetSansCalcul(true);
    histo.SetRangeClient(client.GetString(), numero);
    if (histo.DeleteLoop() < 0) ok = false;
    CAbtUsageLigne lignesAbt;
    lignesAbt.SetRangeAbonnement(numero);
    if (ok && lignesAbt.DeleteLoop() < 0) ok = false;
    CLigne lignes;
    lignes.SetKeyRange(CLigne::kCleAbonnement, &numero, 4, &numero, 4);
    while (ok && lignes.GetFirst(CLigne::kCleAbonnement) >= 0) {
      RecordPut<int32_t>(static_cast<uint8_t*>(lignes.GetBuffer()), CLigne::kNumAbonnement, 0);
      if (lignes.Update() < 0) ok = false;
    }
  }
  if (ok && (RePos(pos) < 0 || !DeleteOne(pos))) ok = false;
  EndDelete();
  Unlock();
  if (!transaction) return ok;
  if (ok) return CloseTransaction();
  AbortTransaction();
  return false;
}

bool CAbtUsage::SupprimerAbonnementNum(int32_t numero) { return GetEqualId(numero) >= 0 && SupprimerAbonnement(); }

bool CAbtUsage::IsInFilter() {
  const uint8_t etat = CalcEtat();
  // A list's filter (SetFilter: the customer record and the mode) comes
  // before the table's own.
  if (IsFilter())
    return FiltreClientEtat(GetFilterKind(), static_cast<const uint8_t*>(GetFilter()), Rec(*this) + kCodeClient, etat);
  return FiltreClientEtat(m_modeFiltre, m_filtreClient, Rec(*this) + kCodeClient, etat);
}

Chaine CAbtUsage::LibelleEtat(uint8_t etat) {
  Chaine texte;
  if (etat >= etatNouveau && etat <= etatPerime) texte.LoadString(kTextesEtats[etat - 1]);
  return texte;
}

void CAbtUsage::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Rec(*this);
  RecordPut<double>(r, kTauxTVA, TauxTVA(r[kCodeTVA]));
  LibelleEtat(CalcEtat()).CopyToBuffer(reinterpret_cast<char*>(r + kLibelleEtat), kTailleLibelleEtat);
}

CAbtUsageLigne::CAbtUsageLigne() : GDataTable(kTableId) {}
CAbtUsageLigne::CAbtUsageLigne(Temporaire) : GDataTable(kTableId, nullptr, -1, 0, false) {}

void CAbtUsageLigne::SetRangeAbonnement(int32_t numero) { SetKeyRange(0, &numero, 4, &numero, 4); }

// --- history ----------------------------------------------------------------

CAbtHisto::CAbtHisto(bool tables) : GDataTable(kTableId) {
  if (tables) {
    Lignes();
    Pieces();
    Usages();
  }
}

CAbtHisto::~CAbtHisto() = default;

CLigne& CAbtHisto::Lignes() {
  if (!m_lignes) {
    m_lignes = std::make_unique<CLigne>();
    m_lignes->GetExclusiveCursor(false);
  }
  return *m_lignes;
}

CPiece& CAbtHisto::Pieces() {
  if (!m_pieces) {
    m_pieces = std::make_unique<CPiece>();
    m_pieces->GetExclusiveCursor(false);
  }
  return *m_pieces;
}

CAbtUsage& CAbtHisto::Usages() {
  if (!m_usages) m_usages = std::make_unique<CAbtUsage>();
  return *m_usages;
}

long CAbtHisto::GetByIdLigne(int32_t idLigne) { return GetEqual(cleIdLigne, &idLigne, 4); }

void CAbtHisto::SetRangeClient(const char* code, int32_t numero) {
  uint8_t cle[CAbtUsage::kTailleCodeClient + 4];
  Cle(reinterpret_cast<char*>(cle), code, CAbtUsage::kTailleCodeClient);
  std::memcpy(cle + CAbtUsage::kTailleCodeClient, &numero, 4);
  const int taille = numero ? sizeof cle : CAbtUsage::kTailleCodeClient;
  SetKeyRange(cleClient, cle, taille, cle, taille);
}

long CAbtHisto::GetLigne(bool piece) {
  const uint8_t* h = Rec(*this);
  const auto id = RecordGet<int32_t>(h, kIdLigne);
  CLigne& lignes = Lignes();
  const long pos = lignes.GetEqual(CLigne::kCleIdLigne, &id, 4);
  if (pos < 0) return -1;
  const uint8_t* l = static_cast<const uint8_t*>(lignes.GetBuffer());
  if (RecordGet<int32_t>(l, CLigne::kNumAbonnement) != RecordGet<int32_t>(h, kNumAbonnement)) return -1;
  if (piece && Pieces().GetEqual(0, l, CPiece::kTailleIdentite) < 0) return -1;
  return pos;
}

void CAbtHisto::CopierPiece(CPiece& piece) {
  uint8_t* h = Rec(*this);
  const uint8_t* p = static_cast<const uint8_t*>(piece.GetBuffer());
  std::memcpy(h + kTypePiece, p + CPiece::kTypePiece, CPiece::kTailleIdentite);
  std::memcpy(h + kDatePiece, p + CPiece::kDatePiece, 4);
  std::memcpy(h + kCodeClient, p + CPiece::kCodeTiers, CAbtUsage::kTailleCodeClient);
  piece.GetTitrePiece(false).CopyToBuffer(reinterpret_cast<char*>(h + kTitrePiece), kTailleTitre);
}

bool CAbtHisto::SuivreLigne(CLigne& source, CLigne& nouvelle, CPiece* piece, bool ecrire) {
  const uint8_t* s = static_cast<const uint8_t*>(source.GetBuffer());
  if (RecordGet<int32_t>(s, CLigne::kNumAbonnement) == 0) return true;
  const uint8_t* n = static_cast<const uint8_t*>(nouvelle.GetBuffer());
  m_sansCalcul = true;
  const long pos = GetByIdLigne(RecordGet<int32_t>(n, CLigne::kIdLigneOrigine));
  m_sansCalcul = false;
  if (pos < 0) return false;
  CPiece* doc = piece;
  if (!doc) {
    doc = &Pieces();
    if (doc->GetEqual(0, n, CPiece::kTailleIdentite) < 0) return false;
  }
  std::memcpy(Rec(*this) + kIdLigne, n + CLigne::kIdLigne, 4);
  CopierPiece(*doc);
  return !ecrire || Update(pos) >= 0;
}

bool CAbtHisto::RattacherLigne(int32_t idLigne, int32_t nouvelleId, CPiece* piece, bool ecrire) {
  const long pos = GetByIdLigne(idLigne);
  if (pos < 0) return false;
  RecordPut<int32_t>(Rec(*this), kIdLigne, nouvelleId);
  CPiece* doc = piece;
  if (!doc) {
    if (GetLigne(true) < 0) return false;
    doc = &Pieces();
  }
  CopierPiece(*doc);
  RecordPut<int32_t>(Rec(*this), kIdLigne, nouvelleId);
  return !ecrire || Update(pos) >= 0;
}

bool CAbtHisto::IsInFilter() {
  const uint8_t* r = Rec(*this);
  return FiltreClientEtat(m_modeFiltre, m_filtreClient, r + kCodeClient, r[kEtatAbonnement]);
}

void CAbtHisto::CalcExtensions() {
  GDataTable::CalcExtensions();
  if (m_sansCalcul) return;
  uint8_t* r = Rec(*this);
  r[kLigneAbsente] = GetLigne(false) < 0;
  CAbtUsage& usages = Usages();
  if (usages.GetEqualId(RecordGet<int32_t>(r, kNumAbonnement)) >= 0) {
    const uint8_t* u = Rec(usages);
    r[kEtatAbonnement] = u[CAbtUsage::kEtatAbonnement];
    std::memcpy(r + kLibelleEtat, u + CAbtUsage::kLibelleEtat, CAbtUsage::kTailleLibelleEtat);
  }
}

TRALON_TABLE_CLASS(CAbtDesc);
TRALON_TABLE_CLASS(CAbtDescLigne);
TRALON_TABLE_CLASS(CAbtUsage);
TRALON_TABLE_CLASS(CAbtUsageLigne);
TRALON_TABLE_CLASS(CAbtHisto);

long CAbtDesc::Dupliquer(const Chaine& source, const Chaine& code) {
  return DupliquerFiche(*this, dict::AbtDesc::CodeAbtDesc.offset, dict::AbtDesc::CodeAbtDesc.width, source, code, nullptr, [&] {
    return CopierPlageCode(dict::AbtDescLigne::kTableId, dict::AbtDescLigne::CodeAbtDesc.width, source, code);
  });
}
