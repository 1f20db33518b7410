#include "business/catalogue/CJlEnvoiOxatis.h"
#include "data/GTableClasses.h"

#include <cstring>
#include <vector>

#include "base/sTime.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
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

sTime Maintenant() {
  sTime now;
  now.SetCurrent(1);
  return now;
}

// Article fields and where the journal keeps them.
constexpr int kArtCodeFam = 98, kArtDesignation = 17, kArtCodeSecondaire = 152, kArtQteCdeClient = 446;
constexpr int kArtPoidsNet = 879, kArtDimension1 = 1077, kArtDimension2 = 1081, kArtDimension3 = 1085;
constexpr int kArtOptionGroupe1 = 1090, kArtOptionGroupe2 = 1091, kArtOptionGroupe7 = 1750, kArtOptionGroupe8 = 2257;
constexpr int kArtOptionGroupeValeur = 1173, kArtValeurFamille2 = 1213, kArtNonFacturable = 3315;
constexpr int kArtTauxTVA0 = 3316, kArtStockReel = 3080, kArtPxVenteHT = 186, kArtPxVenteTTC = 2692, kArtArrondi = 2687;
constexpr int kArtDouble1165 = 1165, kArtOctet2254 = 2254;
struct Copie {
  int journal, article, size;
};
// Texts (compared as texts) and raw areas (compared byte for byte).
constexpr Copie kTextesArticle[] = {{251, 1114, 51}, {164, kArtDesignation, 81}, {137, kArtCodeFam, 9},
                                     {146, 1096, 9},  {155, 1105, 9},            {1160, 1751, 101},
                                     {1261, 1852, 201}, {1462, 2053, 201}};
constexpr Copie kOctetsArticle[] = {{310, kArtPoidsNet, 4},  {314, kArtDimension3, 4}, {318, kArtDimension1, 4},
                                    {322, kArtDimension2, 4}, {326, kArtTauxTVA0, 8},  {245, kArtOptionGroupe2, 5},
                                    {250, kArtOptionGroupe7, 1}, {1120, kArtValeurFamille2, 2}, {1663, kArtOctet2254, 1}};
constexpr Copie kEtendus[] = {{1666, kArtCodeSecondaire, 17}, {1664, kArtNonFacturable, 1}, {1665, kArtOptionGroupe1, 1}};
constexpr int kStockEnvoye = 121, kCdeEnvoyee = 129, kDoubleEnvoye = 302, kValeurEnvoyee = 374;

// Family and customer fields.
constexpr Copie kTextesFamille[] = {{CJlEnvoiOxatis::kLibelleFamille, 9, 33}, {1160, 746, 101}, {1261, 847, 201},
                                    {1462, 1048, 201}};
constexpr int kFamilleCodeSize = 9, kClientCodeSize = 11;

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
  RecordPut(Record(), kHeureEnvoi, Maintenant());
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
  RecordPut(Record(), kHeureEnvoi, Maintenant());
  return pos < 0 ? Insert() >= 0 : Update(pos) >= 0;
}

bool CJlEnvoiOxatis::ClientModifie(const uint8_t* client) {
  char code[kClientCodeSize + 1] = {};
  std::memcpy(code, client, kClientCodeSize);
  // A customer never sent must be sent.
  if (Trouver(typeClient, code) < 0) return true;
  const uint8_t* copie = Record() + kCopieClient;
  auto texte = [&](int offset) { return TexteEgal(copie + offset, client + offset, kCopieClientSize - offset); };
  if (!texte(11) || !texte(174) || !texte(164) || !texte(63)) return true;
  if (RecordGet<int16_t>(copie, 207) != RecordGet<int16_t>(client, 207)) return true;
  if (!texte(321) || !texte(311) || !texte(210)) return true;
  return !(RecordGet<int16_t>(copie, 354) == RecordGet<int16_t>(client, 354) && client[1757] == Record()[1119]);
}

bool CJlEnvoiOxatis::NoteEnvoiClient(const uint8_t* client) {
  char code[kClientCodeSize + 1] = {};
  std::memcpy(code, client, kClientCodeSize);
  const long pos = Trouver(typeClient, code);
  if (pos < 0) {
    InitBuffer();
    Record()[kType] = typeClient;
    std::strncpy(reinterpret_cast<char*>(Record() + kCode), code, kCodeSize - 1);
  }
  std::memcpy(Record() + kCopieClient, client, kCopieClientSize);
  std::memcpy(Record() + 1116, client + 708, 2);
  Record()[1118] = client[710];
  Record()[1119] = client[1757];
  RecordPut(Record(), kDateClient, Aujourdhui());
  RecordPut(Record(), kHeureClient, Maintenant());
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
  RecordPut(Record(), a.heure, supprime ? sTime() : Maintenant());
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
