#include "management/declarations/CDEBDoc.h"

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "base/ELockFile.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CInfos.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/company/CVilles.h"
#include "business/documents/CCondLiv.h"
#include "business/documents/CLigne.h"
#include "business/documents/CModeTransport.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/CNC8.h"
#include "dict/FamCli.h"
#include "dict/FamilleFourn.h"
#include "dict/Infos.h"
#include "dict/NatTrans.h"
#include "dict/Societe.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/quenti/ETextSink.h"

namespace {

CDEBDoc* g_debOuvert = nullptr;
constexpr const char kDebCleRegistre[] = "Transfert DEB";
constexpr const char kDebValeurFichier[] = "Nom du fichier";

// The six defaults of a flow, in the company record and in each customer
// and supplier family: regime for a value of 0 or more, delivery place
// number, nature of the transaction, delivery terms, transport mode and
// regime for a negative value.
constexpr int kDebRegime = 0, kDebPlace = 2, kDebNature = 6, kDebConditions = 8, kDebTransport = 13,
              kDebRegimeNegatif = 17, kDebConditionsSize = 5;
constexpr int kDebSocieteIntroduction = dict::Societe::DefautFamillesFournNouveau.offset;  // 2604
constexpr int kDebSocieteExpedition = dict::Societe::RegimeExpedition.offset;             // 2623
constexpr int kDebFamCli = dict::FamCli::DefautSociete.offset;                             // 133
constexpr int kDebFamFourn = dict::FamilleFourn::RegimeDefautDeclarationMontants.offset;   // 115
constexpr int kDebCompteur = dict::Societe::CompteurDeclarationsValide.offset;
constexpr int kDebCode = dict::Societe::CodeDeclarationQuatre.offset;
constexpr int kDebCodeSize = dict::Societe::CodeDeclarationQuatre.width;

// Line fields of the invoices read by the declaration.
constexpr int kDebLigneDeclaree = dict::Ligne::EffacePieceAutreLigne.offset;  // 425
constexpr int kDebLignePoids = CLigne::kPoidsUniteTotal;                      // 417
constexpr int kDebPieceIntra = dict::Piece::RegimeTaxe.offset;                // 370, 1: intra-EU
constexpr int kDebPiecePays = dict::Piece::Pays.offset;                       // 220

Chaine DebTexte(const uint8_t* record, int offset, int size) {
  return Chaine(reinterpret_cast<const char*>(record + offset), static_cast<int>(strnlen(reinterpret_cast<const char*>(record + offset), size)));
}

uint8_t DebTypePiece(uint8_t flux) {
  return flux == CDEBDoc::kExpedition ? TypePiece::kFacture : TypePiece::kFactureFournisseur;
}

// A code that is set and not in its table; `text` the code as the table
// keys it.
bool DebInconnu(int tableId, const Chaine& text) {
  if (text.IsEmpty()) return false;
  GDataTable table(tableId);
  table.SetReadLinks(false);
  return table.GetEqual(0, text.GetString(), text.GetLength() + 1) < 0;
}

// A numeric code that is set and not in its table, keyed by the number
// (`Code` the key's type: 16-bit natures, 32-bit transport modes).
template <class Code>
bool DebNombreInconnu(int tableId, Code code) {
  if (code == 0) return false;
  GDataTable table(tableId);
  table.SetReadLinks(false);
  return table.GetEqual(0, &code, sizeof code) < 0;
}

// The source line of a declaration line as the invoice line's key gives
// it after the document type: prefix, number, group, position.
std::string DebCleSource(const uint8_t* d) {
  uint8_t key[20];
  std::memcpy(key, d + CDEBDoc::kLignePrefixe, 4);
  std::memcpy(key + 4, d + CDEBDoc::kLigneNumeroSource, 4);
  std::memcpy(key + 8, d + CDEBDoc::kLigneGroupe, 4);
  std::memcpy(key + 12, d + CDEBDoc::kLignePosition, 8);
  return std::string(reinterpret_cast<const char*>(key), sizeof key);
}

// The company's identity record, read; -1 when there is none.
long DebLireInfos(CInfos& infos) { return infos.IsError() != 0 ? -1 : infos.RePos(CInfos::kPosition); }

}  // namespace

struct CDEBDoc::SDefautsDEB {
  int16_t regime = 0;
  int32_t place = 0;
  int16_t nature = 0;
  Chaine conditions;
  int32_t transport = 0;
  int16_t regimeNegatif = 0;
  static SDefautsDEB Lire(const uint8_t* r, int offset) {
    SDefautsDEB d;
    d.regime = RecordGet<int16_t>(r, offset + kDebRegime);
    d.place = RecordGet<int32_t>(r, offset + kDebPlace);
    d.nature = RecordGet<int16_t>(r, offset + kDebNature);
    d.conditions = DebTexte(r, offset + kDebConditions, kDebConditionsSize);
    d.transport = RecordGet<int32_t>(r, offset + kDebTransport);
    d.regimeNegatif = RecordGet<int16_t>(r, offset + kDebRegimeNegatif);
    return d;
  }
};

double CDEBDoc::MasseKilogrammes(double poids, int unite) {
  double kg = poids;
  switch (unite) {
    case kGrammes: kg = poids / 1000; break;
    case kTonnes: kg = poids * 1000; break;
    case kMilligrammes: kg = poids / 1000000; break;
    default: break;
  }
  if (std::fabs(kg) < 0.5) return 0;
  return std::round(kg);
}

CDEBDoc::CDEBDoc() {
  m_entete.SetReadLinks(false);
  m_lignes.SetReadLinks(false);
  if (!g_debOuvert) g_debOuvert = this;
}

CDEBDoc::~CDEBDoc() {
  if (g_debOuvert == this) g_debOuvert = nullptr;
}

CDEBDoc* CDEBDoc::GetOuvert() { return g_debOuvert; }

bool CDEBDoc::OnNewDocument(QWidget* parent, uint8_t flux) {
  EAppServices* app = EAppServices::Get();
  if (app) m_verrou = app->OpenTypeLockFile(0, kStringVerrou);
  if (!m_verrou) {
    Chaine message;
    message.LoadString(kStringVerrouPris);
    EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    return false;
  }
  NouvelleDeclaration(flux);
  return true;
}

void CDEBDoc::LireProchainsNumeros() {
  m_prochain[0] = m_entete.ProchainNumero(kIntroduction);
  m_prochain[1] = m_entete.ProchainNumero(kExpedition);
}

void CDEBDoc::NouvelleDeclaration(uint8_t flux) {
  LireProchainsNumeros();
  m_entete.InitBuffer();
  auto* h = static_cast<uint8_t*>(m_entete.GetBuffer());
  if (!h) return;
  CInfos infos;
  if (DebLireInfos(infos) >= 0)
    RecordPutText(h, kEnteteNom, kEnteteNomSize,
                  reinterpret_cast<const char*>(static_cast<const uint8_t*>(infos.GetBuffer()) + dict::Infos::NomContact.offset));
  SetFlux(flux);
  m_modifie = false;
}

uint8_t CDEBDoc::GetFlux() const { return static_cast<const uint8_t*>(m_entete.GetBuffer())[CEDEB::kFlux]; }
int32_t CDEBDoc::GetNumero() const {
  return RecordGet<int32_t>(static_cast<const uint8_t*>(m_entete.GetBuffer()), CEDEB::kNumero);
}
bool CDEBDoc::IsSeuilAtteint() const { return static_cast<const uint8_t*>(m_entete.GetBuffer())[kEnteteSeuil] != 0; }

void CDEBDoc::SetFlux(uint8_t flux) {
  auto* h = static_cast<uint8_t*>(m_entete.GetBuffer());
  flux = flux == kExpedition ? kExpedition : kIntroduction;
  h[CEDEB::kFlux] = flux;
  RecordPut<int32_t>(h, CEDEB::kNumero, m_prochain[flux]);
  h[kEnteteSeuil] = 0;
  RecordPut<int16_t>(h, CEDEB::kNiveau, flux == kExpedition ? 1 : 3);
  m_lignes.SetRangeDeclaration(h);
}

void CDEBDoc::SetSeuil(bool atteint) {
  auto* h = static_cast<uint8_t*>(m_entete.GetBuffer());
  h[kEnteteSeuil] = atteint ? 1 : 0;
  RecordPut<int16_t>(h, CEDEB::kNiveau, atteint ? 3 : 1);
}

void CDEBDoc::SetPeriode(const EDate& debut, const EDate& fin) {
  auto* h = static_cast<uint8_t*>(m_entete.GetBuffer());
  RecordPut<EDate>(h, CEDEB::kDebutPeriode, debut);
  RecordPut<EDate>(h, CEDEB::kPeriode, fin);
}

void CDEBDoc::SetDateDeclaration(const EDate& date) {
  RecordPut<EDate>(static_cast<uint8_t*>(m_entete.GetBuffer()), CEDEB::kDate, date);
}

void CDEBDoc::SetNom(const Chaine& nom) {
  RecordPutText(static_cast<uint8_t*>(m_entete.GetBuffer()), kEnteteNom, kEnteteNomSize, nom.GetString());
}

void CDEBDoc::SetReference(const Chaine& reference) {
  RecordPutText(static_cast<uint8_t*>(m_entete.GetBuffer()), kEnteteReference, kEnteteReferenceSize,
                reference.GetString());
}

Chaine CDEBDoc::GetTitre() const {
  Chaine title;
  title.LoadString(kStringTitre);
  if (m_modifie) title += " *";
  return title;
}

std::vector<std::vector<uint8_t>> CDEBDoc::LireLignes() {
  std::vector<std::vector<uint8_t>> lines;
  // A table of its own: the grid's stays where it is.
  CLDEB lignes;
  lignes.SetReadLinks(false);
  lignes.SetRangeDeclaration(m_entete.GetBuffer());
  const int size = lignes.GetSizeBuffer();
  for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(lignes.GetBuffer());
    lines.emplace_back(r, r + size);
  }
  return lines;
}

bool CDEBDoc::HasLignes() {
  CLDEB lignes;
  lignes.SetReadLinks(false);
  lignes.SetRangeDeclaration(m_entete.GetBuffer());
  return lignes.GetFirst(0) >= 0;
}

bool CDEBDoc::SupprimerLignes() {
  m_lignes.SetRangeDeclaration(m_entete.GetBuffer());
  m_lignes.GetFirst(0);
  return m_lignes.DeleteLoop() >= 0;
}

long CDEBDoc::RechercherLignes(bool effacer, const Progression& progression) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return -1;
  const auto* h = static_cast<const uint8_t*>(m_entete.GetBuffer());
  const uint8_t flux = h[CEDEB::kFlux];
  const uint8_t type = DebTypePiece(flux);
  const bool expedition = flux == kExpedition;
  const SDefautsDEB societeDefauts =
      SDefautsDEB::Lire(societe, expedition ? kDebSocieteExpedition : kDebSocieteIntroduction);

  if (!m_lignes.StartTransaction()) return -1;
  m_lignes.SetRangeDeclaration(h);
  if (effacer && m_lignes.GetFirst(0) >= 0 && m_lignes.DeleteLoop() < 0) {
    m_lignes.AbortTransaction();
    return -1;
  }
  m_lignes.SetRangeDeclaration(h);
  int32_t numero = 0;
  if (m_lignes.GetLast(0) >= 0)
    numero = RecordGet<int32_t>(static_cast<const uint8_t*>(m_lignes.GetBuffer()), kLigneNumero);
  // The invoice lines the declaration holds already are not taken twice.
  std::set<std::string> deja;
  if (!effacer)
    for (const auto& d : LireLignes()) deja.insert(DebCleSource(d.data()));

  // The company's department, from its town.
  Chaine departement;
  {
    CInfos infos;
    if (DebLireInfos(infos) >= 0) {
      const Chaine postcode = DebTexte(static_cast<const uint8_t*>(infos.GetBuffer()), dict::Infos::CodePoste.offset,
                                       dict::Infos::CodePoste.width);
      if (!postcode.IsEmpty()) {
        GDataTable villes(CVilles::kTableId);
        villes.SetReadLinks(false);
        uint8_t key[2 + dict::Villes::CodePostal.width] = {};
        RecordPut<int16_t>(key, 0, RecordGet<int16_t>(societe, CSociete::kPaysSociete));
        RecordPutText(key, 2, dict::Villes::CodePostal.width, postcode.GetString());
        if (villes.GetEqual(0, key, sizeof key) >= 0)
          departement = DebTexte(static_cast<const uint8_t*>(villes.GetBuffer()), dict::Villes::CodeDepartement.offset,
                                 dict::Villes::CodeDepartement.width);
      }
    }
  }

  CPiece pieces;
  pieces.SetReadLinks(false);
  GDataTable lignes(CLigne::kTableId);
  lignes.SetReadLinks(false);
  GDataTable articles(CArticle::kTableId);
  articles.SetReadLinks(false);
  GDataTable tiers(expedition ? CClient::kTableId : CFourn::kTableId);
  tiers.SetReadLinks(false);
  GDataTable familles(expedition ? CFamCli::kTableId : CFamilleFourn::kTableId);
  familles.SetReadLinks(false);
  GDataTable pays(CPays::kTableId);
  pays.SetReadLinks(false);
  GDataTable conditions(CCondLiv::kTableId);
  conditions.SetReadLinks(false);
  const int tiersTVA = expedition ? CClient::kNumTVAIntra : CFourn::kNumTVAIntra;
  const int tiersTVASize = expedition ? dict::Client::NumTVAIntra.width : dict::Fourn::NumTVAIntra.width;
  const int tiersFamille = expedition ? CClient::kCodeFamille : dict::Fourn::CodeFamille.offset;
  const int familleDefauts = expedition ? kDebFamCli : kDebFamFourn;

  uint8_t bas[1 + sizeof(EDate)] = {type}, haut[1 + sizeof(EDate)] = {type};
  RecordPut<EDate>(bas, 1, RecordGet<EDate>(h, CEDEB::kDebutPeriode));
  RecordPut<EDate>(haut, 1, RecordGet<EDate>(h, CEDEB::kPeriode));
  pieces.SetKeyRange(1, bas, sizeof bas, haut, sizeof haut);

  // A new line's first state, made once.
  m_lignes.InitBuffer();
  std::memcpy(m_lignes.GetBuffer(), h, CEDEB::kPrefixeSize);
  const auto* initial = static_cast<const uint8_t*>(m_lignes.GetBuffer());
  const std::vector<uint8_t> vierge(initial, initial + m_lignes.GetSizeBuffer());
  Chaine articleLu, nomenclature;
  uint8_t drapeauArticle = 0;

  long made = 0;
  bool ok = true;
  for (long pp = pieces.GetFirst(1); ok && pp >= 0; pp = pieces.GetNext()) {
    const auto* e = static_cast<const uint8_t*>(pieces.GetBuffer());
    const EDate date = RecordGet<EDate>(e, CPiece::kDatePiece);
    bool suite = true;
    if (progression) suite = progression(date, pieces.GetTitrePiece(false));
    if (e[kDebPieceIntra] == 1) {
      // What the document gives its lines.
      Chaine codePays;
      if (pays.GetEqual(0, e + kDebPiecePays, 2) >= 0)
        codePays = DebTexte(static_cast<const uint8_t*>(pays.GetBuffer()), CPays::kCodeISO, CPays::kTailleCodeISO);
      Chaine tva = DebTexte(e, CPiece::kNumTVAIntra, dict::Piece::NumTVAIntra.width);
      const int32_t transportPiece = RecordGet<int32_t>(e, CPiece::kModeTransport);
      const double taux = RecordGet<double>(e, CPiece::kTauxDevise);
      const bool convertir = taux > 0 && pieces.IsEnDevise();
      enum { kSansFamille, kFamille, kFamilleInconnue } famille = kSansFamille;
      SDefautsDEB familleDefautsLus;
      const Chaine codeTiers = DebTexte(e, CPiece::kCodeTiers, dict::Piece::CodeTiers.width);
      if (!codeTiers.IsEmpty() && tiers.GetEqual(0, codeTiers.GetString(), codeTiers.GetLength() + 1) >= 0) {
        const auto* t = static_cast<const uint8_t*>(tiers.GetBuffer());
        const Chaine tvaTiers = DebTexte(t, tiersTVA, tiersTVASize);
        tva = tvaTiers;
        const Chaine codeFamille = DebTexte(t, tiersFamille, dict::Client::CodeFamille.width);
        if (!codeFamille.IsEmpty()) {
          if (familles.GetEqual(0, codeFamille.GetString(), codeFamille.GetLength() + 1) >= 0) {
            famille = kFamille;
            familleDefautsLus =
                SDefautsDEB::Lire(static_cast<const uint8_t*>(familles.GetBuffer()), familleDefauts);
          } else {
            famille = kFamilleInconnue;
          }
        }
      }
      lignes.SetKeyRange(0, e, CPiece::kTailleIdentite, nullptr, 0);
      for (long lp = lignes.GetFirst(0); lp >= 0; lp = lignes.GetNext()) {
        const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
        if (l[CLigne::kTypeLigne] != CLigne::kLigneArticle || l[kDebLigneDeclaree] != 0 ||
            RecordGet<double>(l, CLigne::kQuantite) == 0)
          continue;
        if (!deja.empty() && deja.count(std::string(reinterpret_cast<const char*>(l + CLigne::kPrefixe), 20))) continue;
        auto* d = static_cast<uint8_t*>(m_lignes.GetBuffer());
        std::memcpy(d, vierge.data(), vierge.size());
        RecordPut<int32_t>(d, kLigneNumero, ++numero);
        // The article of the line before is most often the line's.
        const Chaine codeArticle = DebTexte(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
        if (!(codeArticle == articleLu)) {
          articleLu = codeArticle;
          nomenclature = Chaine();
          drapeauArticle = 0;
          if (!codeArticle.IsEmpty() && articles.GetEqual(0, codeArticle.GetString(), codeArticle.GetLength() + 1) >= 0) {
            const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
            nomenclature = DebTexte(a, CArticle::kCodeOption2, CArticle::kCodeOption2Size);
            drapeauArticle = a[CArticle::kUnitePoids];
          }
        }
        RecordPutText(d, kLigneNomenclature, dict::LDEB::CCNC8.width, nomenclature.GetString());
        d[kLigneArticle] = drapeauArticle;
        RecordPutText(d, kLignePays, dict::LDEB::CPays.width, codePays.GetString());
        RecordPutText(d, kLigneTVA, dict::LDEB::NumeroTVAUEIntra.width, tva.GetString());
        double valeur = RecordGet<double>(l, CLigne::kMontantHTNet);
        if (convertir) valeur /= taux;
        valeur = std::round(valeur);
        int32_t transport = transportPiece;
        SDefautsDEB pris;
        bool fixes = true;
        if (famille == kFamille) {
          pris = familleDefautsLus;
          pris.regime = valeur < 0 ? familleDefautsLus.regimeNegatif : familleDefautsLus.regime;
          if (transport == 0) transport = pris.transport;
          if (pris.place == 0) pris.place = societeDefauts.place;
          if (pris.regime == 0) pris.regime = valeur < 0 ? societeDefauts.regimeNegatif : societeDefauts.regime;
          if (pris.conditions.IsEmpty()) pris.conditions = societeDefauts.conditions;
          if (transport == 0) transport = societeDefauts.transport;
          if (pris.nature == 0) pris.nature = societeDefauts.nature;
        } else if (famille == kSansFamille) {
          pris = societeDefauts;
          pris.regime = valeur < 0 ? societeDefauts.regimeNegatif : societeDefauts.regime;
          if (transport == 0) transport = societeDefauts.transport;
        } else {
          fixes = false;
        }
        if (fixes) {
          RecordPut<int32_t>(d, kLignePlace, pris.place);
          RecordPut<int16_t>(d, kLigneRegime, pris.regime);
          RecordPutText(d, kLigneConditions, dict::LDEB::CCondLiv.width, pris.conditions.GetString());
          RecordPut<int16_t>(d, kLigneNature, pris.nature);
        }
        RecordPut<int32_t>(d, kLigneTransport, transport);
        if (valeur < 0 && RecordGet<int16_t>(d, kLigneRegime) == 25) valeur = -valeur;
        RecordPut<double>(d, kLigneValeur, valeur);
        double coefficient = 0;
        const Chaine terms = DebTexte(d, kLigneConditions, dict::LDEB::CCondLiv.width);
        if (!terms.IsEmpty() && conditions.GetEqual(0, terms.GetString(), terms.GetLength() + 1) >= 0)
          coefficient = RecordGet<float>(static_cast<const uint8_t*>(conditions.GetBuffer()), dict::CondLiv::CoeffStat.offset);
        RecordPut<double>(d, kLigneValeurStat, valeur * coefficient);
        RecordPut<double>(d, kLigneMasse,
                          MasseKilogrammes(RecordGet<double>(l, kDebLignePoids), l[CLigne::kUnitePoids]));
        std::memcpy(d + kLignePrefixe, l + CLigne::kPrefixe, dict::LDEB::PrefixeFactureSource.width);
        RecordPut<int32_t>(d, kLigneNumeroSource, RecordGet<int32_t>(l, CLigne::kNumPiece));
        RecordPut<int32_t>(d, kLigneGroupe, RecordGet<int32_t>(l, CLigne::kGroupe));
        RecordPut<double>(d, kLignePosition, RecordGet<double>(l, CLigne::kPosition));
        RecordPutText(d, kLigneDepartement, dict::LDEB::DepartementTermineZeroSociete.width, departement.GetString());
        if (m_lignes.Insert() < 0) {
          ok = false;
          break;
        }
        ++made;
      }
    }
    if (!suite) break;
  }
  if (ok) ok = m_lignes.CloseTransaction();
  if (!ok) {
    m_lignes.AbortTransaction();
    return -1;
  }
  m_lignes.SetRangeDeclaration(h);
  return made;
}

bool CDEBDoc::RenumeroterLignes() {
  std::vector<std::vector<uint8_t>> lines = LireLignes();
  if (!m_lignes.StartTransaction()) return false;
  bool ok = SupprimerLignes();
  int32_t numero = 0;
  for (auto& line : lines) {
    if (!ok) break;
    RecordPut<int32_t>(line.data(), kLigneNumero, ++numero);
    std::memcpy(m_lignes.GetBuffer(), line.data(), line.size());
    ok = m_lignes.Insert() >= 0;
  }
  if (ok) ok = m_lignes.CloseTransaction();
  if (!ok) m_lignes.AbortTransaction();
  m_lignes.SetRangeDeclaration(m_entete.GetBuffer());
  return ok;
}

void CDEBDoc::InitialiserLigne(uint8_t* ligne, const uint8_t* precedente) const {
  std::memcpy(ligne, m_entete.GetBuffer(), CEDEB::kPrefixeSize);
  RecordPut<int32_t>(ligne, kLigneNumero, precedente ? RecordGet<int32_t>(precedente, kLigneNumero) + 1 : 1);
}

bool CDEBDoc::IsAvertissement(const uint8_t* ligne) {
  return RecordGet<double>(ligne, kLigneValeur) < 0 && RecordGet<int16_t>(ligne, kLigneRegime) != 25;
}

bool CDEBDoc::ControlerLigne(QWidget* parent, uint8_t flux, uint8_t* ligne) {
  if (!CSociete::CheckRegimeDEB(parent, flux == kExpedition, RecordGet<int16_t>(ligne, kLigneRegime))) return false;
  auto refuse = [parent](unsigned id) {
    Chaine message;
    message.LoadString(id);
    EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                  0);
    return false;
  };
  if (DebNombreInconnu(dict::NatTrans::kTableId, RecordGet<uint16_t>(ligne, kLigneNature))) return refuse(kStringNature);
  if (DebNombreInconnu(CModeTransport::kTableId, RecordGet<uint32_t>(ligne, kLigneTransport)))
    return refuse(kStringTransport);
  if (DebInconnu(dict::CNC8::kTableId, DebTexte(ligne, kLigneNomenclature, dict::LDEB::CCNC8.width)))
    return refuse(kStringNomenclature);
  if (DebInconnu(CCondLiv::kTableId, DebTexte(ligne, kLigneConditions, dict::LDEB::CCondLiv.width)))
    return refuse(kStringConditions);
  const double valeur = RecordGet<double>(ligne, kLigneValeur);
  if (valeur < 0 && RecordGet<int16_t>(ligne, kLigneRegime) == 25) RecordPut<double>(ligne, kLigneValeur, -valeur);
  return true;
}

bool CDEBDoc::PreparerFichier(QWidget* parent, int32_t compteur, intracom::Entete& entete,
                              std::vector<intracom::Ligne>& lignes, uint8_t flux, int32_t numero,
                              const uint8_t* header) {
  (void)parent;
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return false;
  CInfos infos;
  const long infosPos = DebLireInfos(infos);
  Chaine siret, texte236, texte216, siren;
  if (infosPos >= 0) {
    auto* r = static_cast<uint8_t*>(infos.GetBuffer());
    const int tvaOffset = dict::Infos::SirenCleCodePays.offset, tvaSize = dict::Infos::SirenCleCodePays.width;
    const Chaine tva = DebTexte(r, tvaOffset, tvaSize);
    Chaine propre = tva;
    propre.KeepAlphaNum();
    if (propre != tva) {
      // The identity keeps the number as it goes to the customs.
      RecordPutText(r, tvaOffset, tvaSize, propre.GetString());
      if (infos.Update(infosPos) < 0) return false;
    }
    siren = intracom::SirenDeTVA(propre);
    siret = DebTexte(r, dict::Infos::Siret.offset, dict::Infos::Siret.width);
    texte236 = DebTexte(r, dict::Infos::FaxSociete.offset, dict::Infos::FaxSociete.width);
    texte216 = DebTexte(r, dict::Infos::TelSociete.offset, dict::Infos::TelSociete.width);
  }
  entete.code = DebTexte(societe, kDebCode, kDebCodeSize);
  entete.debutPeriode = RecordGet<EDate>(header, CEDEB::kDebutPeriode);
  entete.flux = flux;
  entete.niveau = RecordGet<int16_t>(header, CEDEB::kNiveau);
  entete.dateDeclaration = RecordGet<EDate>(header, CEDEB::kDate);
  entete.siret = siret;
  entete.texte236 = texte236;
  entete.texte216 = texte216;
  entete.nom = DebTexte(header, kEnteteNom, kEnteteNomSize);
  const bool simplifiee = flux == kExpedition && header[kEnteteSeuil] == 0;

  uint8_t prefix[CEDEB::kPrefixeSize];
  prefix[0] = flux;
  RecordPut<int32_t>(prefix, 1, numero);
  CLDEB stored;
  stored.SetReadLinks(false);
  stored.SetRangeDeclaration(prefix);
  GDataTable source(CLigne::kTableId);
  source.SetReadLinks(false);
  lignes.clear();
  for (long p = stored.GetFirst(0); p >= 0; p = stored.GetNext()) {
    const auto* d = static_cast<const uint8_t*>(stored.GetBuffer());
    intracom::Ligne l;
    l.flux = flux;
    l.simplifiee = simplifiee;
    l.compteur = compteur;
    l.numero = RecordGet<int32_t>(d, kLigneNumero);
    l.siren = siren;
    l.departement = DebTexte(d, kLigneDepartement, dict::LDEB::DepartementTermineZeroSociete.width);
    l.modeTransport = RecordGet<int32_t>(d, kLigneTransport);
    l.pays = DebTexte(d, kLignePays, dict::LDEB::CPays.width);
    l.nature = RecordGet<int16_t>(d, kLigneNature);
    l.valeur = RecordGet<double>(d, kLigneValeur);
    l.conditions = DebTexte(d, kLigneConditions, dict::LDEB::CCondLiv.width);
    l.place = RecordGet<int32_t>(d, kLignePlace);
    l.regime = RecordGet<int16_t>(d, kLigneRegime);
    l.nomenclature = DebTexte(d, kLigneNomenclature, dict::LDEB::CCNC8.width);
    l.masse = RecordGet<double>(d, kLigneMasse);
    l.valeurStatistique = RecordGet<double>(d, kLigneValeurStat);
    l.unites = RecordGet<double>(d, kLigneUnites);
    l.paysOrigine = DebTexte(d, kLigneOrigine, dict::LDEB::PaysTermineZeroOrigine.width);
    l.tva = DebTexte(d, kLigneTVA, dict::LDEB::NumeroTVAUEIntra.width);
    l.date = entete.dateDeclaration;
    uint8_t key[CPiece::kTailleIdentite + 12] = {DebTypePiece(flux)};
    std::memcpy(key + 1, d + kLignePrefixe, dict::LDEB::PrefixeFactureSource.width);
    RecordPut<int32_t>(key, 5, RecordGet<int32_t>(d, kLigneNumeroSource));
    RecordPut<int32_t>(key, 9, RecordGet<int32_t>(d, kLigneGroupe));
    RecordPut<double>(key, 13, RecordGet<double>(d, kLignePosition));
    if (source.GetEqual(0, key, sizeof key) >= 0)
      l.date = RecordGet<EDate>(static_cast<const uint8_t*>(source.GetBuffer()), CLigne::kDatePiece);
    lignes.push_back(std::move(l));
  }
  return true;
}

bool CDEBDoc::EcrireFichier(QWidget* parent, const Chaine& chemin, const intracom::Entete& entete,
                            const std::vector<intracom::Ligne>& lignes) {
  // A value too large for its field is named before anything is written.
  std::string probe;
  for (const intracom::Ligne& l : lignes) {
    if (!intracom::LigneDetail(l, probe)) {
      Chaine message;
      message.FormatId(kStringValeurTropGrande, static_cast<int>(l.numero));
      EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconError, 0);
      return false;
    }
  }
  ETextSink sink;
  if (sink.Open(chemin) && intracom::Ecrire(sink, entete, lignes)) {
    ERegValue(ERegKey(kDebCleRegistre), kDebValeurFichier).Set(chemin);
    return true;
  }
  Chaine message;
  message.FormatId(kStringFichierEchec, chemin.GetString(), sink.ErrorText().GetString());
  EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                0);
  return false;
}

bool CDEBDoc::GenererFichierIntracom(QWidget* parent, const Chaine& chemin) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return false;
  intracom::Entete entete;
  std::vector<intracom::Ligne> lignes;
  const auto* h = static_cast<const uint8_t*>(m_entete.GetBuffer());
  if (!PreparerFichier(parent, RecordGet<int32_t>(societe, kDebCompteur), entete, lignes, GetFlux(), GetNumero(), h))
    return false;
  return EcrireFichier(parent, chemin, entete, lignes);
}

bool CDEBDoc::EcrireFichierDeclaration(QWidget* parent, uint8_t flux, int32_t numero, const Chaine& chemin) {
  CEDEB headers;
  headers.SetReadLinks(false);
  uint8_t key[CEDEB::kPrefixeSize] = {flux};
  RecordPut<int32_t>(key, 1, numero);
  if (headers.GetEqual(0, key, sizeof key) < 0) return false;
  const auto* h = static_cast<const uint8_t*>(headers.GetBuffer());
  intracom::Entete entete;
  std::vector<intracom::Ligne> lignes;
  if (!PreparerFichier(parent, RecordGet<int32_t>(h, kEnteteCompteur), entete, lignes, flux, numero, h))
    return false;
  return EcrireFichier(parent, chemin, entete, lignes);
}

bool CDEBDoc::Valider(QWidget* parent, const Chaine* fichier) {
  EAppServices* app = EAppServices::Get();
  EDataTable* societeTable = app ? app->GetSociete() : nullptr;
  if (!societeTable) return false;
  auto fail = [&](bool showRecords) {
    m_entete.AbortTransaction();
    // The company record's buffer goes back to what is stored.
    societeTable->GetEqual(0, &CSociete::kNumero, sizeof CSociete::kNumero);
    auto* header = static_cast<uint8_t*>(m_entete.GetBuffer());
    if (showRecords) {
      Chaine message;
      message.LoadString(kStringEnregistrementEchec);
      EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconError, 0);
    }
    LireProchainsNumeros();
    RecordPut<int32_t>(header, CEDEB::kNumero, m_prochain[header[CEDEB::kFlux] ? 1 : 0]);
    m_lignes.SetRangeDeclaration(header);
    return false;
  };
  if (!m_entete.StartTransaction()) return false;
  LireProchainsNumeros();
  const uint8_t flux = GetFlux();
  const int32_t ancien = GetNumero();
  auto* h = static_cast<uint8_t*>(m_entete.GetBuffer());
  // The lines stay under the number they were gathered with; a number
  // taken meanwhile by another validation moves them.
  if (ancien != m_prochain[flux]) {
    std::vector<std::vector<uint8_t>> lines = LireLignes();
    if (!SupprimerLignes()) return fail(true);
    RecordPut<int32_t>(h, CEDEB::kNumero, m_prochain[flux]);
    for (auto& line : lines) {
      RecordPut<int32_t>(line.data(), 1, m_prochain[flux]);
      std::memcpy(m_lignes.GetBuffer(), line.data(), line.size());
      if (m_lignes.Insert() < 0) return fail(true);
    }
    m_lignes.SetRangeDeclaration(h);
  }
  const int32_t numero = m_prochain[flux];

  // The company record, held until the end of the transaction.
  const long societePos = societeTable->GetEqual(0, &CSociete::kNumero, sizeof CSociete::kNumero);
  if (societePos < 0) return fail(true);
  auto* societe = static_cast<uint8_t*>(societeTable->GetBuffer());
  const int32_t compteur = RecordGet<int32_t>(societe, kDebCompteur);
  RecordPut<int32_t>(h, kEnteteCompteur, compteur);

  // The source invoice lines marked as declared.
  GDataTable source(CLigne::kTableId);
  source.SetReadLinks(false);
  for (const auto& d : LireLignes()) {
    uint8_t key[CPiece::kTailleIdentite + 12] = {DebTypePiece(flux)};
    std::memcpy(key + 1, d.data() + kLignePrefixe, dict::LDEB::PrefixeFactureSource.width);
    RecordPut<int32_t>(key, 5, RecordGet<int32_t>(d.data(), kLigneNumeroSource));
    RecordPut<int32_t>(key, 9, RecordGet<int32_t>(d.data(), kLigneGroupe));
    RecordPut<double>(key, 13, RecordGet<double>(d.data(), kLignePosition));
    const long pos = source.GetEqual(0, key, sizeof key);
    if (pos < 0) continue;
    static_cast<uint8_t*>(source.GetBuffer())[kDebLigneDeclaree] = 1;
    if (source.Update(pos) < 0) return fail(true);
  }
  m_entete.CalcExtensions();
  if (m_entete.Insert() < 0) return fail(true);
  RecordPut<int32_t>(societe, kDebCompteur, compteur + 1);
  if (societeTable->Update(societePos) < 0) return fail(true);

  // The file last: the transaction is committed only once it is in place.
  if (fichier) {
    intracom::Entete entete;
    std::vector<intracom::Ligne> lignes;
    if (!PreparerFichier(parent, compteur, entete, lignes, flux, numero, h)) return fail(true);
    if (!EcrireFichier(parent, *fichier, entete, lignes)) return fail(false);
  }
  if (!m_entete.CloseTransaction()) return fail(true);
  NouvelleDeclaration(flux);
  return true;
}
