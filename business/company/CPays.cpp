#include "business/company/CPays.h"
#include "data/GTableClasses.h"

#include <QComboBox>
#include <algorithm>
#include <cstring>
#include <utility>

#include "base/LocaleCollator.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"

namespace {

const struct {
  const char* iso;
  int icon;
} kDrapeaux[] = {{"FR", 4443}, {"FX", 4443}, {"CH", 4444}, {"IT", 4445}, {"SE", 4446}, {"BE", 4447},
                 {"AT", 4448}, {"DE", 4449}, {"DK", 4450}, {"FI", 4451}, {"IE", 4452}, {"LU", 4453},
                 {"NO", 4454}, {"NL", 4455}, {"GB", 4456}, {"MC", 4457}, {"RU", 4458}, {"PL", 4459},
                 {"EE", 4460}, {"ES", 4698}};
constexpr int kDrapeauAutre = 4073;

}  // namespace

CPays::CPays() : GDataTable(kTableId) {}

long CPays::Insert() {
  const long pos = GDataTable::Insert();
  if (pos >= 0) {
    ChargerCache();
    RePos(pos);
  }
  return pos;
}

int16_t CPays::TrouverOuCreer(char* nom, bool* cree) {
  if (cree) *cree = false;
  Chaine texte(nom);
  texte.MakeUpper();
  char cle[kTailleNom] = {};
  texte.CopyToBuffer(cle, kTailleNom - 1);
  std::memcpy(nom, cle, kTailleNom - 1);
  if (GetEqual(1, cle, sizeof cle) >= 0) return RecordGet<int16_t>(static_cast<const uint8_t*>(GetBuffer()), kIDPays);
  // A new country takes the number after the greatest one.
  const int16_t numero = GetLast(0) >= 0 ? RecordGet<int16_t>(static_cast<const uint8_t*>(GetBuffer()), kIDPays) + 1 : 1;
  InitBuffer();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  RecordPut<int16_t>(r, kIDPays, numero);
  std::memcpy(r + kNom, cle, sizeof cle);
  if (Insert() < 0) {
    const uint8_t* societe = EAppServices::CurrentSocieteRecord();
    return societe ? RecordGet<int16_t>(societe, CSociete::kPaysSociete) : 0;
  }
  if (cree) *cree = true;
  return numero;
}

long CPays::Update(long position) {
  const long pos = GDataTable::Update(position);
  if (pos >= 0) {
    ChargerCache();
    RePos(pos);
  }
  return pos;
}

bool CPays::DeleteOne(long position) {
  const bool deleted = GDataTable::DeleteOne(position);
  if (deleted) ChargerCache();
  return deleted;
}

long CPays::ChargerCache(std::vector<SPaysCache>* cache) {
  if (!cache) {
    EAppServices* app = EAppServices::Get();
    if (!app) return -1;
    cache = &app->GetCachePays();
  }
  cache->clear();
  CPays pays;
  for (long pos = pays.GetFirst(1); pos >= 0; pos = pays.GetNext()) {
    if (cache->empty()) cache->push_back(SPaysCache{});
    const char* r = static_cast<const char*>(pays.GetBuffer());
    SPaysCache entry{};
    std::memcpy(&entry.id, r + kIDPays, sizeof entry.id);
    std::memcpy(entry.nom, r + kNom, sizeof entry.nom - 1);
    entry.ue = static_cast<uint8_t>(r[kUE]);
    std::memcpy(entry.codeISO, r + kCodeISO, sizeof entry.codeISO);
    cache->push_back(entry);
  }
  return -1;
}

int CPays::GetIconePays(const char* codeISO) {
  for (const auto& d : kDrapeaux)
    if (std::strncmp(codeISO, d.iso, kTailleCodeISO) == 0) return d.icon;
  return kDrapeauAutre;
}

std::vector<const SPaysCache*> CPays::TrierParNom(const std::vector<SPaysCache>& cache) {
  std::vector<std::pair<Chaine, const SPaysCache*>> named;
  for (const SPaysCache& entry : cache)
    if (entry.nom[0]) named.emplace_back(Chaine(entry.nom, sizeof entry.nom, true), &entry);
  const LocaleCollator collator;
  std::stable_sort(named.begin(), named.end(),
                   [&collator](const auto& a, const auto& b) { return collator(a.first, b.first); });
  std::vector<const SPaysCache*> sorted;
  sorted.reserve(named.size());
  for (const auto& [name, entry] : named) sorted.push_back(entry);
  return sorted;
}

void CPays::RemplirComboPays(QComboBox* combo, int16_t id) {
  EAppServices* app = EAppServices::Get();
  if (!app) return;
  int selected = -1;
  for (const SPaysCache* sorted : TrierParNom(app->GetCachePays())) {
    const SPaysCache& entry = *sorted;
    char iso[kTailleCodeISO + 1] = {};
    std::memcpy(iso, entry.codeISO, kTailleCodeISO);
    combo->addItem(ToQString(Chaine(entry.nom, sizeof entry.nom, true)), static_cast<int>(entry.id));
    combo->setItemData(combo->count() - 1, GetIconePays(iso), kRoleIcone);
    if (entry.id == id) selected = combo->count() - 1;
  }
  combo->setCurrentIndex(selected);
}

TRALON_TABLE_CLASS(CPays);
