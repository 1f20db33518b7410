#include "business/catalogue/CJlEnvoiOxatis.h"
#include "data/GTableClasses.h"

#include <cstring>
#include <vector>

#include "base/sTime.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Famille.h"
#include "dict/JlEnvoiOxatis.h"
#include "framework/orvasse/EDate.h"

namespace {

bool TexteEgal(const uint8_t* a, const uint8_t* b, int size) {
  return std::strncmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b), size) == 0;
}

// (date, time) after (date, time): the date first, then the time.
bool Apres(const EDate& d1, const sTime& t1, const EDate& d2, const sTime& t2) {
  return d1 > d2 || (d1 == d2 && t1 > t2);
}

EDate Aujourdhui() {
  EDate today;
  today.Today();
  return today;
}

sTime MaintenantJlEnvoiOxatis() {
  sTime now;
  now.SetCurrent(1);
  return now;
}

// Article fields and where the journal keeps them.
constexpr int kArtCodeFam = dict::Article::CodeFam.offset, kArtDesignation = dict::Article::Designation.offset,
              kArtCodeSecondaire = dict::Article::CodeSecondaire.offset,
              kArtQteCdeClient = dict::Article::QteCdeClient.offset;
constexpr int kArtPoidsNet = dict::Article::PoidsNet.offset, kArtDimension1 = dict::Article::Dimension1.offset,
              kArtDimension2 = dict::Article::Dimension2.offset, kArtDimension3 = dict::Article::Dimension3.offset;
constexpr int kArtOptionGroupe1 = dict::Article::bWeb.offset,
              kArtOptionGroupe2 = dict::Article::OptionGroupe2.offset,
              kArtOptionGroupe7 = dict::Article::OptionGroupe7.offset,
              kArtOptionGroupe8 = dict::Article::OptionGroupe8.offset;
constexpr int kArtOptionGroupeValeur = dict::Article::OptionGroupeValeur.offset,
              kArtValeurFamille2 = dict::Article::ValeurFamille2.offset,
              kArtNonFacturable = dict::Article::bNonFacturable.offset;
constexpr int kArtTauxTVA0 = dict::Article::TauxTVA0.offset, kArtStockReel = dict::Article::StockReel.offset,
              kArtPxVenteHT = dict::Article::PxVenteHT0.offset, kArtPxVenteTTC = dict::Article::PxVenteTTC0.offset,
              kArtArrondi = dict::Article::Arrondi0.offset;
constexpr int kArtDouble1165 = dict::Article::TauxTVARang.offset, kArtOctet2254 = dict::Article::Octet2254.offset;
struct Copie {
  int journal, article, size;
};
// A field of the journal and where the source record keeps it.
constexpr Copie ChampJlEnvoiOxatis(const DFieldLayout& journal, int source) { return {journal.offset, source, journal.width}; }
// Texts (compared as texts) and raw areas (compared byte for byte).
constexpr Copie kTextesArticle[] = {ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::Texte251, dict::Article::Texte1114.offset),
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::Designation, kArtDesignation),
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::CodeFam, kArtCodeFam),
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::Texte146, dict::Article::CodeFamSecond.offset),
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::Texte155, dict::Article::CodeFamTroisieme.offset),
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::ArtFam, dict::Article::Texte1751.offset),
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::ArtFam2, dict::Article::Texte1852.offset),
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::ArtFam3, dict::Article::Texte2053.offset)};
constexpr Copie kOctetsArticle[] = {ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::PoidsNet, kArtPoidsNet),
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::Dimension3, kArtDimension3),
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::Dimension1, kArtDimension1),
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::Dimension2, kArtDimension2),
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::TauxTVA0, kArtTauxTVA0),
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::OptionGroupe2, kArtOptionGroupe2),
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::OptionGroupe7, kArtOptionGroupe7),
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::ValeurFamille2, kArtValeurFamille2),
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::Octet1663, kArtOctet2254)};
constexpr Copie kEtendus[] = {ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::CodeSecondaire, kArtCodeSecondaire),
                              ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::bNonFacturable, kArtNonFacturable),
                              ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::OptionGroupe1, kArtOptionGroupe1)};
constexpr int kStockEnvoye = dict::JlEnvoiOxatis::EnvoyeStock.offset,
              kCdeEnvoyee = dict::JlEnvoiOxatis::EnvoyeQteCdeClient.offset,
              kDoubleEnvoye = dict::JlEnvoiOxatis::Double302.offset,
              kValeurEnvoyee = dict::JlEnvoiOxatis::OptionGroupeValeur.offset;

// Family and customer fields.
constexpr Copie kTextesFamille[] = {{CJlEnvoiOxatis::kLibelleFamille, dict::Famille::Libelle.offset, 33},
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::ArtFam, dict::Famille::TexteWeb1.offset),
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::ArtFam2, dict::Famille::TexteWeb2.offset),
                                    ChampJlEnvoiOxatis(dict::JlEnvoiOxatis::ArtFam3, dict::Famille::TexteWeb3.offset)};
constexpr int kFamilleCodeSize = dict::Famille::Code.width, kClientCodeSizeJlEnvoiOxatis = dict::Client::Code.width;

// The aspects: kind, stored date and time, code and date and time in the
// source record.
struct AspectDesc {
  uint8_t type;
  int date, heure, code, sourceDate, sourceHeure;
};
constexpr AspectDesc kAspects[CJlEnvoiOxatis::kNbAspects] = {
    {0, 89, 93, 0, 42, 46},    {0, 97, 101, 0, 42, 46},   {6, 97, 101, 0, 42, 46},   {0, 105, 109, 1, 18, 22},
    {0, 113, 117, 1, 18, 22},  {6, 105, 109, 1, 18, 22},  {6, 113, 117, 1, 18, 22},  {1, 392, 396, 293, 474, 478},
    {2, 384, 388, 0, 735, 739}, {3, 376, 380, 0, 360, 364}};

// The stamps a merge compares, and the sent values it takes.
constexpr std::pair<int, int> kHorodatages[] = {{400, 404}, {81, 85},   {89, 93},   {97, 101}, {105, 109},
                                                {113, 117}, {384, 388}, {392, 396}, {376, 380}};
constexpr std::pair<int, int> kZonesEnvoyees[] = {{121, 376}, {408, 1122}, {1127, 1683}};

constexpr int kTempOption1 = -1, kTempOption2 = 0;
constexpr bool kTempOption3 = true;

}  // namespace

CJlEnvoiOxatis::CJlEnvoiOxatis(uint8_t comparaisonEtendue)
    : GDataTable(kTableId), m_comparaisonEtendue(comparaisonEtendue) {}

CJlEnvoiOxatis::CJlEnvoiOxatis(unsigned id, const char* path, int option1, int option2, bool option3,
                               uint8_t comparaisonEtendue)
    : GDataTable(id, path, option1, option2, option3), m_comparaisonEtendue(comparaisonEtendue) {}

long CJlEnvoiOxatis::Trouver(uint8_t type, const char* code) {
  char key[kCleSize] = {};
  key[0] = static_cast<char>(type);
  std::strncpy(key + kCode, code, kCodeSize - 1);
  return GetEqual(0, key, kCleSize);
}

bool CJlEnvoiOxatis::SupprimerType(uint8_t type) {
  SetKeyRange(0, &type, 1, nullptr, 0);
  const bool ok = DeleteLoop() >= 0;
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  return ok;
}

Chaine CJlEnvoiOxatis::GetDepotWeb() {
  if (Trouver(typeDepot, "") < 0) return Chaine();
  return Chaine(reinterpret_cast<const char*>(Record() + kDepotWeb), 5, true);
}

bool CJlEnvoiOxatis::SetDepotWeb(const Chaine& depot) {
  const long pos = Trouver(typeDepot, "");
  if (pos < 0) {
    InitBuffer();
    Record()[kType] = typeDepot;
  }
  std::memset(Record() + kDepotWeb, 0, 5);
  std::strncpy(reinterpret_cast<char*>(Record() + kDepotWeb), depot.GetString(), 4);
  return pos < 0 ? Insert() >= 0 : Update(pos) >= 0;
}

// --- articles ---------------------------------------------------------------

namespace {
double Tarif(const uint8_t* article, int i) {
  return RecordGet<double>(article, (article[kArtArrondi + i] ? kArtPxVenteTTC : kArtPxVenteHT) + 8 * i);
}

int16_t ValeurEnvoyee(const uint8_t* article, int16_t defaut) {
  const int16_t v = RecordGet<int16_t>(article, kArtOptionGroupeValeur);
  return v == 0 && article[kArtOptionGroupe8] ? defaut : v;
}

bool Nul(double value, int decimals) {
  RoundToDecimals(value, decimals);
  return value == 0;
}
}  // namespace

bool CJlEnvoiOxatis::ArticleModifie(const uint8_t* article, const Chaine& depot, int16_t defaut) {
  if (Trouver(typeArticle, reinterpret_cast<const char*>(article)) < 0) return true;
  // The stock of one depot is the statistics' to give: it cannot be
  // compared here, so the article is sent.
  if (!depot.IsEmpty()) return true;
  const uint8_t* r = Record();
  const EAppServices::Decimals& decimals = EAppServices::CurrentDecimals();
  for (int i = 0; i < 5; ++i)
    if (!Nul(RecordGet<double>(r, kTarifs + 8 * i) - Tarif(article, i), decimals.unitPrices)) return true;
  if (!Nul(RecordGet<double>(r, kStockEnvoye) - RecordGet<double>(article, kArtStockReel), decimals.quantities) ||
      !Nul(RecordGet<double>(r, kCdeEnvoyee) - RecordGet<double>(article, kArtQteCdeClient), decimals.quantities) ||
      !Nul(RecordGet<double>(r, kDoubleEnvoye) - RecordGet<double>(article, kArtDouble1165), decimals.unitPrices))
    return true;
  if (RecordGet<int16_t>(r, kValeurEnvoyee) != ValeurEnvoyee(article, defaut)) return true;
  for (const Copie& c : kOctetsArticle)
    if (std::memcmp(r + c.journal, article + c.article, c.size) != 0) return true;
  for (const Copie& c : kTextesArticle)
    if (!TexteEgal(r + c.journal, article + c.article, c.size)) return true;
  if (!m_comparaisonEtendue) return false;
  for (const Copie& c : kEtendus)
    if (std::memcmp(r + c.journal, article + c.article, c.size) != 0) return true;
  return false;
}

void CJlEnvoiOxatis::CopierArticle(const uint8_t* article, const Chaine&, int16_t defaut) {
  uint8_t* r = Record();
  for (int i = 0; i < 5; ++i) RecordPut(r, kTarifs + 8 * i, Tarif(article, i));
  RecordPut(r, kStockEnvoye, RecordGet<double>(article, kArtStockReel));
  RecordPut(r, kCdeEnvoyee, RecordGet<double>(article, kArtQteCdeClient));
  RecordPut(r, kDoubleEnvoye, RecordGet<double>(article, kArtDouble1165));
  RecordPut(r, kValeurEnvoyee, ValeurEnvoyee(article, defaut));
  for (const Copie& c : kOctetsArticle) std::memcpy(r + c.journal, article + c.article, c.size);
  for (const Copie& c : kEtendus) std::memcpy(r + c.journal, article + c.article, c.size);
  for (const Copie& c : kTextesArticle) {
    std::memset(r + c.journal, 0, c.size);
    std::strncpy(reinterpret_cast<char*>(r + c.journal), reinterpret_cast<const char*>(article + c.article), c.size - 1);
  }
}

bool CJlEnvoiOxatis::NoteEnvoiArticle(const uint8_t* article, const Chaine& depot, int16_t defaut) {
  const char* code = reinterpret_cast<const char*>(article);
  const long pos = Trouver(typeArticle, code);
  if (pos < 0) {
    InitBuffer();
    Record()[kType] = typeArticle;
    std::strncpy(reinterpret_cast<char*>(Record() + kCode), code, kCodeSize - 1);
  }
  CopierArticle(article, depot, defaut);
  RecordPut(Record(), kDateEnvoi, Aujourdhui());
  RecordPut(Record(), kHeureEnvoi, MaintenantJlEnvoiOxatis());
  return pos < 0 ? Insert() >= 0 : Update(pos) >= 0;
}

// --- families and customers ---------------------------------------------------

bool CJlEnvoiOxatis::FamilleModifiee(const uint8_t* famille) {
  char code[kFamilleCodeSize + 1] = {};
  std::memcpy(code, famille, kFamilleCodeSize);
  if (Trouver(typeFamille, code) < 0) return true;
  for (const Copie& c : kTextesFamille)
    if (!TexteEgal(Record() + c.journal, famille + c.article, c.size)) return true;
  return false;
}

bool CJlEnvoiOxatis::NoteEnvoiFamille(const uint8_t* famille) {
  char code[kFamilleCodeSize + 1] = {};
  std::memcpy(code, famille, kFamilleCodeSize);
  const long pos = Trouver(typeFamille, code);
  if (pos < 0) {
    InitBuffer();
    Record()[kType] = typeFamille;
    std::strncpy(reinterpret_cast<char*>(Record() + kCode), code, kCodeSize - 1);
  }
  for (const Copie& c : kTextesFamille) {
    std::memset(Record() + c.journal, 0, c.size);
    std::strncpy(reinterpret_cast<char*>(Record() + c.journal), reinterpret_cast<const char*>(famille + c.article),
                 c.size - 1);
  }
  RecordPut(Record(), kDateEnvoi, Aujourdhui());
  RecordPut(Record(), kHeureEnvoi, MaintenantJlEnvoiOxatis());
  return pos < 0 ? Insert() >= 0 : Update(pos) >= 0;
}

bool CJlEnvoiOxatis::ClientModifie(const uint8_t* client) {
  char code[kClientCodeSizeJlEnvoiOxatis + 1] = {};
  std::memcpy(code, client, kClientCodeSizeJlEnvoiOxatis);
  // A customer never sent must be sent.
  if (Trouver(typeClient, code) < 0) return true;
  const uint8_t* copie = Record() + kCopieClient;
  auto texte = [&](int offset) { return TexteEgal(copie + offset, client + offset, kCopieClientSize - offset); };
  if (!texte(dict::Client::Nom.offset) || !texte(dict::Client::Ville.offset) || !texte(dict::Client::CP.offset) ||
      !texte(dict::Client::AdresseFacturation.offset))
    return true;
  if (RecordGet<int16_t>(copie, dict::Client::PaysFacturation.offset) !=
      RecordGet<int16_t>(client, dict::Client::PaysFacturation.offset))
    return true;
  if (!texte(dict::Client::VilleLivraison.offset) || !texte(dict::Client::CPLivraison.offset) ||
      !texte(dict::Client::AdresseLivraison.offset))
    return true;
  return !(RecordGet<int16_t>(copie, dict::Client::PaysLivraison.offset) ==
               RecordGet<int16_t>(client, dict::Client::PaysLivraison.offset) &&
           client[dict::Client::Client.offset] == Record()[dict::JlEnvoiOxatis::Client3.offset]);
}

bool CJlEnvoiOxatis::NoteEnvoiClient(const uint8_t* client) {
  char code[kClientCodeSizeJlEnvoiOxatis + 1] = {};
  std::memcpy(code, client, kClientCodeSizeJlEnvoiOxatis);
  const long pos = Trouver(typeClient, code);
  if (pos < 0) {
    InitBuffer();
    Record()[kType] = typeClient;
    std::strncpy(reinterpret_cast<char*>(Record() + kCode), code, kCodeSize - 1);
  }
  std::memcpy(Record() + kCopieClient, client, kCopieClientSize);
  // The customer's bytes 708 to 710 lie inside the dictionary's Siret field.
  std::memcpy(Record() + dict::JlEnvoiOxatis::Client.offset, client + 708, dict::JlEnvoiOxatis::Client.width);
  Record()[dict::JlEnvoiOxatis::Client2.offset] = client[710];
  Record()[dict::JlEnvoiOxatis::Client3.offset] = client[dict::Client::Client.offset];
  RecordPut(Record(), kDateClient, Aujourdhui());
  RecordPut(Record(), kHeureClient, MaintenantJlEnvoiOxatis());
  return pos < 0 ? Insert() >= 0 : Update(pos) >= 0;
}

// --- aspects ------------------------------------------------------------------

bool CJlEnvoiOxatis::TexteArticleATraiter(EDataTable& textes, uint8_t typeTexte, const Chaine& article) {
  char key[1 + 17] = {};
  key[0] = static_cast<char>(typeTexte);
  std::strncpy(key + 1, article.GetString(), 16);
  if (textes.GetEqual(0, key, sizeof key) >= 0) return true;
  if (typeTexte != 0 && typeTexte != 2) return false;
  if (Trouver(typeArticle, article.GetString()) < 0) return false;
  if (!RecordGet<EDate>(Record(), typeTexte == 0 ? 105 : 113).IsValid()) return false;
  if (textes.GetBuffer()) {
    auto* t = static_cast<char*>(textes.GetBuffer());
    std::memset(t + 1, 0, 17);
    std::strncpy(t + 1, article.GetString(), 16);
  }
  return true;
}

bool CJlEnvoiOxatis::IsAEnvoyer(Aspect aspect, const uint8_t* source) {
  if (aspect < 0 || aspect >= kNbAspects) return false;
  const AspectDesc& a = kAspects[aspect];
  if (Trouver(a.type, reinterpret_cast<const char*>(source + a.code)) < 0) return true;
  return Apres(RecordGet<EDate>(source, a.sourceDate), RecordGet<sTime>(source, a.sourceHeure), RecordGet<EDate>(Record(), a.date),
               RecordGet<sTime>(Record(), a.heure));
}

bool CJlEnvoiOxatis::NoteEnvoi(Aspect aspect, const uint8_t* source, bool supprime) {
  if (aspect < 0 || aspect >= kNbAspects) return false;
  const AspectDesc& a = kAspects[aspect];
  const char* code = reinterpret_cast<const char*>(source + a.code);
  const long pos = Trouver(a.type, code);
  supprime = supprime && (aspect == aspectDescriptionArticle || aspect == aspectTexteWebArticle);
  if (supprime && pos < 0) return true;
  if (pos < 0) {
    InitBuffer();
    Record()[kType] = a.type;
    std::strncpy(reinterpret_cast<char*>(Record() + kCode), code, kCodeSize - 1);
  }
  RecordPut(Record(), a.date, supprime ? EDate() : Aujourdhui());
  RecordPut(Record(), a.heure, supprime ? sTime() : MaintenantJlEnvoiOxatis());
  return pos < 0 ? Insert() >= 0 : Update(pos) >= 0;
}

// --- the temporary journal ----------------------------------------------------

CJlEnvoiOxatisTemp::CJlEnvoiOxatisTemp()
    : CJlEnvoiOxatis(kTableId, nullptr, kTempOption1, kTempOption2, kTempOption3, 0) {}

bool CJlEnvoiOxatisTemp::Fusionner() {
  CJlEnvoiOxatis journal(0);
  if (!journal.GetBuffer() || !journal.GetExclusiveCursor(false)) return false;
  bool ok = journal.StartTransaction();
  for (long p = ok ? GetFirst(0) : -1; ok && p >= 0; p = GetNext()) {
    const uint8_t* t = Record();
    const long pos = journal.Trouver(t[kType], reinterpret_cast<const char*>(t + kCode));
    uint8_t* j = journal.Record();
    if (pos < 0) {
      std::memcpy(j, t, GetSizeBuffer());
      ok = journal.Insert() >= 0;
      continue;
    }
    for (const auto& [date, heure] : kHorodatages) {
      if (Apres(RecordGet<EDate>(t, date), RecordGet<sTime>(t, heure), RecordGet<EDate>(j, date), RecordGet<sTime>(j, heure))) {
        std::memcpy(j + date, t + date, 4);
        std::memcpy(j + heure, t + heure, 4);
      }
    }
    for (const auto& [from, to] : kZonesEnvoyees) std::memcpy(j + from, t + from, to - from);
    ok = journal.Update(pos) >= 0;
  }
  if (!ok || !journal.CloseTransaction()) {
    journal.AbortTransaction();
    ok = false;
  }
  journal.GetExclusiveCursor(true);
  return ok;
}

TRALON_TABLE_CLASS(CJlEnvoiOxatis);
