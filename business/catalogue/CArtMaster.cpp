#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/Libelles.h"
#include "data/GTableClasses.h"

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "base/sTime.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/ImportChamps.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/SupprimerPlage.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/ErBuffer.h"
#include "data/ErField.h"
#include "data/ErFieldComposite.h"
#include "data/Rounding.h"
#include "dict/DescArt.h"
#include "dict/Images.h"
#include "dict/Memos.h"
#include "dict/Societe.h"

using namespace LigneStock;

namespace {

constexpr int kSocieteDesignationDupliquee = dict::Societe::DesignationTakesDuplicationArt.offset;
constexpr int kMemos = dict::Memos::kTableId, kMemoCodeSize = dict::Memos::CodeProprietaire.width, kMemoGenerique = 7;
constexpr int kDescArt = dict::DescArt::kTableId, kDescGenerique = 1;
constexpr int kImages = dict::Images::kTableId, kImageCodeSize = dict::Images::Code.width;
constexpr const char* kRechercheAttaches = "Recherche des articles attachés";
constexpr int kLgCodeGenerique = 7;

void PutText(uint8_t* p, int offset, int size, const Chaine& text) { RecordPutText(p, offset, size, text.GetString()); }
std::vector<char> Cle(const Chaine& code, int size) {
  std::vector<char> key(size, 0);
  RecordPutText(reinterpret_cast<uint8_t*>(key.data()), 0, size, code.GetString());
  return key;
}
double Get(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }
void Add(uint8_t* r, int offset, double delta) { RecordPut(r, offset, Get(r, offset) + delta); }
double Rounded(double value) {
  RoundToDecimals(value, EAppServices::CurrentDecimals().quantities);
  return value;
}
bool Hors(const Chaine& valeur, const uint8_t* sel, int de, int a, int size) {
  return RecordHorsBornes(valeur, sel, de, a, size);
}

// The variants of `code`: the article table restricted to key 8.
void PlageVariantes(CArticle& articles, const std::vector<char>& code) {
  articles.SetKeyRange(CArtMaster::kCleVariantes, code.data(), CArtMaster::kCodeSize, nullptr, 0);
}

}  // namespace

CArtMaster::CArtMaster() : GDataTable(kTableId) {}
CArtMaster::~CArtMaster() = default;

EDate CArtMaster::GetAujourdhui() const {
  EDate today;
  today.Today();
  return today;
}

void CArtMaster::InitBuffer() {
  GDataTable::InitBuffer();
  if (uint8_t* r = Record()) {
    RecordPut<int32_t>(r, kMasqueGammes, -1);
    RecordPut<int32_t>(r, kAffichageArbre, 1);
  }
}

void CArtMaster::NormaliserCode() {
  uint8_t* r = Record();
  if (!r) return;
  Chaine code = Texte(r, kCode, kCodeSize);
  code.MakeUpper();
  while (code.GetLength() < kLgCodeGenerique) code += "0";
  PutText(r, kCode, kCodeSize, code);
}

long CArtMaster::Insert() {
  if (!Record()) return -1;
  RecordPut(Record(), kDateCreation, GetAujourdhui());
  NormaliserCode();
  return GDataTable::Insert();
}

void CArtMaster::CalcPMP() {
  uint8_t* r = Record();
  const double stock = Get(r, kStockReel), valeur = Get(r, kValStock);
  RecordPut(r, kPMP, stock > 0 && valeur > 0 ? valeur / stock : 0.0);
}

void CArtMaster::CalcExtensions() {
  uint8_t* r = Record();
  if (!r) return;
  const double stock = Rounded(Get(r, kQteInventaire) + Get(r, kQteEntrees) - Get(r, kQteSorties));
  RecordPut(r, kStockReel, stock);
  const double valeur = stock != 0 ? Get(r, kValInventaire) + Get(r, kValEntrees) - Get(r, kValSorties) : 0.0;
  RecordPut(r, kValStock, valeur);
  const double virtuel = Rounded(stock + Get(r, kQteCdeFourn) - Get(r, kQteCdeClient));
  RecordPut(r, kStockVirtuel, virtuel);
  RecordPut(r, kValStockVirtuel, virtuel != 0 ? valeur + Get(r, kValCdeFourn) - Get(r, kValCdeClient) : 0.0);
  CalcPMP();
  RecordPut<int32_t>(r, kConstante1, 7);
  RecordPut<int32_t>(r, kConstante1 + 4, 8);
  r[kConstante1 + 8] = 1;
}

void CArtMaster::RAZStatsStock() {
  if (uint8_t* r = Record()) std::memset(r + kQteEntrees, 0, kQteInventaire + 16 - kQteEntrees);
}

bool CArtMaster::MAJStock(int type, double q, double v, bool ajout, bool horsStock, double t) {
  uint8_t* r = Record();
  const long pos = GetCurrent();
  if (!r || pos < 0 || Lock(pos, true) < 0 || RePos(pos) < 0) return false;
  r = Record();
  const double sens = ajout ? 1 : -1;
  auto paire = [&](int qte, int val) {
    Add(r, qte, sens * q);
    Add(r, val, sens * v);
  };
  switch (type) {
    case typeInventaire: paire(kQteInventaire, kValInventaire); break;
    case typeCdeFourn: paire(kQteCdeFourn, kValCdeFourn); break;
    case typeReception: case typeFactureFourn: case typeEntree: paire(kQteEntrees, kValEntrees); break;
    case typeCdeClient: paire(kQteCdeClient, kValCdeClient); break;
    case typeLivraison: case typeFacture: case typeTicket: case typeSortie:
      if (type == typeTicket) {
        Add(r, kQteVenteCaisse, sens * q);
        Add(r, kValVenteCaisse, sens * t);
      }
      // A variant not managed in stock leaves the generic stock only
      // through invoices and tickets.
      if (!horsStock || type == typeFacture || type == typeTicket) paire(kQteSorties, kValSorties);
      break;
    default: break;
  }
  const bool ok = Update(pos) >= 0;
  Unlock();
  return ok;
}

void CArtMaster::SimulerMvtStock(int type, double q) {
  uint8_t* r = Record();
  if (!r) return;
  if (type == typeInventaire) {
    RecordPut(r, kQteInventaire, q);
  } else if (type == typeEntree) {
    Add(r, kStockReel, q);
    Add(r, kQteEntrees, q);
    Add(r, kStockVirtuel, q);
  } else if (type == typeSortie) {
    Add(r, kStockReel, -q);
    Add(r, kQteSorties, q);
    Add(r, kStockVirtuel, -q);
  }
}

bool CArtMaster::IsInFilter() {
  const uint8_t* r = Record();
  if (!m_selection || !r) return true;
  return !Hors(Texte(r, kCode, kCodeSize), m_selection, kSelCodeDe, kSelCodeA, kCodeSize) &&
         !Hors(Texte(r, kDesignation, kDesignationSize), m_selection, kSelDesignationDe, kSelDesignationA,
               kDesignationSize);
}

bool CArtMaster::OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) {
  const int index = ChampImporte(fields, "CodeArtMaster");
  if (index >= 0) {
    const uint8_t* s = EAppServices::CurrentSocieteRecord();
    int somme = 0;
    const int nb = s ? RecordGet<int16_t>(s, CSociete::kNbGammes) : 1;
    for (int n = 0; n < nb && n < 3; ++n) somme += s ? RecordGet<int16_t>(s, CSociete::kLgGamme + 2 * n) : 0;
    const ErField& field = fields.GetAt(index);
    const int longueur = field.GetBuffer() ? field.GetBuffer()->GetText().GetLength() : 0;
    if (longueur == 0 || longueur > CArticle::kCodeArtSize - somme) return false;
  }
  return GDataTable::OnImporteFieldsInBuffer(fields, aux, existing);
}

bool CArtMaster::IsFamilleHorsStock() {
  const uint8_t* r = Record();
  if (!r || !r[kCodeFam]) return false;
  if (!m_famille) m_famille = std::make_unique<GDataTable>(CFamille::kTableId);
  const std::vector<char> cle = Cle(Texte(r, kCodeFam, kCodeFamSize), kCodeFamSize);
  if (m_famille->GetEqual(0, cle.data(), kCodeFamSize) < 0) return false;
  return static_cast<const uint8_t*>(m_famille->GetBuffer())[CFamille::kHorsStock] != 0;
}

bool CArtMaster::VerifierSuppression(QWidget* parent, bool report) {
  const uint8_t* r = Record();
  if (!r) return false;
  if (m_progression) m_progression->SetTitre(kRechercheAttaches);
  CArticle articles;
  articles.bSansCalcExtensions = true;
  PlageVariantes(articles, Cle(Texte(r, kCode, kCodeSize), kCodeSize));
  for (long p = articles.GetFirst(kCleVariantes); p >= 0; p = articles.GetNext()) {
    if (m_progression)
      m_progression->Ajouter(Texte(static_cast<const uint8_t*>(articles.GetBuffer()), 0, CArticle::kCodeArtSize));
    if (!articles.VerifierSuppression(parent, report, 0)) return false;
  }
  return true;
}

bool CArtMaster::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || RePos(pos) < 0) return false;
  const Chaine code = Texte(Record(), kCode, kCodeSize);
  const std::vector<char> cle = Cle(code, kCodeSize);
  if (m_progression) m_progression->SetTitre(Libelle(kSuppressionEnCours));
  if (!StartTransaction()) return false;
  bool ok = true;
  {
    CArticle articles;
    articles.bSansCalcExtensions = true;
    PlageVariantes(articles, cle);
    std::vector<long> variantes;
    for (long p = articles.GetFirst(kCleVariantes); p >= 0; p = articles.GetNext()) variantes.push_back(p);
    articles.BeginDelete();
    for (long p : variantes) {
      if (m_progression && articles.RePos(p) >= 0) {
        const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
        m_progression->Ajouter(Texte(a, CArticle::kCodeArt, CArticle::kCodeArtSize) + " " +
                               Texte(a, CArticle::kDesignation, CArticle::kDesignationSize));
      }
      if (!articles.DeleteOne(p)) {
        ok = false;
        break;
      }
    }
    articles.EndDelete();
  }
  if (ok) {
    std::vector<char> memo = Cle(code, kMemoCodeSize);
    const int32_t kind = kMemoGenerique;
    memo.insert(memo.end(), reinterpret_cast<const char*>(&kind), reinterpret_cast<const char*>(&kind) + 4);
    std::vector<char> desc(1, static_cast<char>(kDescGenerique));
    const std::vector<char> c17 = Cle(code, CArticle::kCodeArtSize);
    desc.insert(desc.end(), c17.begin(), c17.end());
    ok = SupprimerPlage(kMemos, 0, memo.data(), static_cast<int>(memo.size())) &&
         SupprimerPlage(kDescArt, 0, desc.data(), static_cast<int>(desc.size()));
    for (char kind : {8, 9}) {
      std::vector<char> image = Cle(code, kImageCodeSize);
      image.push_back(kind);
      ok = ok && SupprimerPlage(kImages, 0, image.data(), static_cast<int>(image.size()));
    }
  }
  ok = ok && RePos(pos) >= 0 && GDataTable::DeleteOne(pos);
  if (!ok || !CloseTransaction()) {
    AbortTransaction();
    RePos(pos);
    return false;
  }
  return true;
}

long CArtMaster::Dupliquer(QWidget* dialog, const Chaine& ancien, const Chaine& nouveau, const uint8_t* source) {
  if (!Record() || nouveau.IsEmpty()) return -1;
  const std::vector<char> cle = Cle(ancien, kCodeSize);
  if (GetEqual(0, cle.data(), kCodeSize) < 0) return -1;
  uint8_t* r = Record();
  const Chaine ancienCode = Texte(r, kCode, kCodeSize);
  PutText(r, kCode, kCodeSize, nouveau);
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  if (s && s[kSocieteDesignationDupliquee] && source)
    std::memcpy(r + kDesignation, source + kDesignation, kDesignationSize);
  RAZStatsStock();
  RecordPut(r, kDateModification, GetAujourdhui());
  sTime now;
  now.SetCurrent(1);
  RecordPut(r, kHeureModification, now);
  if (!StartTransaction()) return -1;
  long pos = Insert();
  const Chaine code = Texte(Record(), kCode, kCodeSize);
  if (pos >= 0) {
    if (m_progression) m_progression->SetTitre(Libelle(kDuplicationEnCours));
    CArticle articles, copie;
    articles.bSansCalcExtensions = true;
    PlageVariantes(articles, Cle(ancienCode, kCodeSize));
    std::vector<Chaine> variantes;
    for (long p = articles.GetFirst(kCleVariantes); p >= 0; p = articles.GetNext())
      variantes.push_back(Texte(static_cast<const uint8_t*>(articles.GetBuffer()), 0, CArticle::kCodeArtSize));
    for (const Chaine& variante : variantes) {
      if (m_progression) m_progression->Ajouter(variante);
      if (copie.Dupliquer(dialog, variante, code, Chaine(), 0, EDate(), false) < 0) {
        pos = -1;
        break;
      }
    }
  }
  if (pos < 0 || !CloseTransaction()) {
    AbortTransaction();
    return -1;
  }
  return RePos(pos) >= 0 ? pos : -1;
}

void CArtMaster::GenererCodeAuto() {
  uint8_t* r = Record();
  if (!r) return;
  Chaine designation = Texte(r, kDesignation, kDesignationSize);
  designation.MakeUpper();
  Chaine prefixe;
  for (int i = 0; i < 3; ++i) {
    const char c = i < designation.GetLength() ? designation[i] : '0';
    prefixe += std::isalnum(static_cast<unsigned char>(c)) ? Chaine(c, 1) : Chaine("0");
  }
  GDataTable generiques(kTableId);
  long n = 1;
  const std::vector<char> sonde = Cle(prefixe + "999", kCodeSize);
  if (generiques.GetLessEqual(0, sonde.data(), kCodeSize) >= 0) {
    const Chaine code = Texte(static_cast<const uint8_t*>(generiques.GetBuffer()), kCode, kCodeSize);
    bool chiffres = code.GetLength() == kLgCodeGenerique && code.Left(3) == prefixe;
    for (int i = 3; chiffres && i < kLgCodeGenerique; ++i) chiffres = std::isdigit(static_cast<unsigned char>(code[i]));
    if (chiffres) n = std::atol(code.Right(4).GetString()) + 1;
  }
  for (; n <= 9999; ++n) {
    Chaine candidat;
    candidat.Format("%s%04ld", prefixe.GetString(), n);
    const std::vector<char> k = Cle(candidat, kCodeSize);
    if (generiques.GetEqual(0, k.data(), kCodeSize) < 0) {
      PutText(r, kCode, kCodeSize, candidat);
      return;
    }
  }
}

std::vector<Chaine> CArtMaster::ListerValeursGamme(CArticle& articles, const Chaine& generique, int axe,
                                                   std::vector<Chaine> ordre, const Chaine valeurs[3]) {
  std::set<std::string> resultat;
  if (axe < 1 || axe > 3) return {};
  const std::vector<char> cle = Cle(generique, kCodeSize);
  if (ordre.empty()) {
    CArtMaster generiques;
    Chaine texte;
    if (generiques.GetEqual(0, cle.data(), kCodeSize) >= 0)
      texte = Texte(generiques.Record(), kOrdreGammes, kOrdreGammesSize);
    // Split at ";": an empty order gives a single empty entry.
    int debut = 0;
    for (int i = 0; i <= texte.GetLength(); ++i)
      if (i == texte.GetLength() || texte[i] == ';') {
        ordre.push_back(texte.Mid(debut, i - debut));
        debut = i + 1;
      }
  }
  // The axis of each level: 1, 2, 3 without an order, else the first three
  // axes of the order.
  int niveaux[3] = {1, 2, 3};
  if (!(ordre.size() == 1 && ordre[0].IsEmpty()))
    for (int i = 0; i < 3; ++i) niveaux[i] = i < static_cast<int>(ordre.size()) ? std::atoi(ordre[i].GetString()) : 0;
  const bool sans = articles.bSansCalcExtensions;
  articles.bSansCalcExtensions = true;
  PlageVariantes(articles, cle);
  for (long p = articles.GetFirst(kCleVariantes); p >= 0; p = articles.GetNext()) {
    const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
    bool retenu = true;
    for (int i = 0; i < 3 && retenu; ++i) {
      if (!valeurs || valeurs[i].IsEmpty() || niveaux[i] < 1 || niveaux[i] > 3) continue;
      retenu = Texte(a, CArticle::kCodeGamme1 + CArticle::kCodeGammeSize * (niveaux[i] - 1), CArticle::kCodeGammeSize) ==
               valeurs[i];
    }
    if (!retenu) continue;
    const Chaine valeur =
        Texte(a, CArticle::kCodeGamme1 + CArticle::kCodeGammeSize * (axe - 1), CArticle::kCodeGammeSize);
    if (!valeur.IsEmpty()) resultat.insert(valeur.GetString());
  }
  articles.bSansCalcExtensions = sans;
  std::vector<Chaine> liste;
  for (const std::string& v : resultat) liste.emplace_back(v.c_str());
  return liste;
}

TRALON_TABLE_CLASS(CArtMaster);
