#include "base/EResources.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct Registry {
  std::mutex lock;
  std::vector<HRESMODULE> modules;
};

// Constructed on first use: registrations run from static initialisers of
// other modules, in an order the loader chooses.
Registry& TheRegistry() {
  static Registry* registry = new Registry;  // lives to the end of the process
  return *registry;
}

std::atomic<uint16_t> g_uiLanguage{LANG_FRENCH_FRANCE};

std::vector<HRESMODULE> Modules() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.modules;
}

const EStringTable* TableFor(HRESMODULE module, uint16_t language) {
  for (int i = 0; i < module->count; ++i)
    if (module->tables[i].language == language) return &module->tables[i];
  return nullptr;
}

const EStringEntry* EntryIn(const EStringTable* table, unsigned id) {
  if (!table) return nullptr;
  const EStringEntry* end = table->entries + table->count;
  const EStringEntry* e = std::lower_bound(
      table->entries, end, id, [](const EStringEntry& a, unsigned b) { return a.id < b; });
  return (e != end && e->id == id) ? e : nullptr;
}

const EStringEntry* FindIn(HRESMODULE module, unsigned id, uint16_t language) {
  if (language != LANG_DEFAULT_CHOICE) return EntryIn(TableFor(module, language), id);
  if (auto e = EntryIn(TableFor(module, GetResourceUILanguage()), id)) return e;
  if (auto e = EntryIn(TableFor(module, LANG_FRENCH_FRANCE), id)) return e;
  return module->count ? EntryIn(&module->tables[0], id) : nullptr;
}

}  // namespace

EResourceRegistration::EResourceRegistration(HRESMODULE module) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.modules.push_back(module);
}

HRESMODULE FindResourceModule(const char* name) {
  for (HRESMODULE m : Modules())
    if (std::strcmp(m->name, name) == 0) return m;
  return nullptr;
}

HRESMODULE FindStringModule(unsigned id) {
  for (HRESMODULE m : Modules())
    for (int i = 0; i < m->count; ++i)
      if (EntryIn(&m->tables[i], id)) return m;
  return nullptr;
}

bool FindResourceString(unsigned id, HRESMODULE module, uint16_t language,
                        const char16_t** text, int* length) {
  std::vector<HRESMODULE> modules;
  if (module) modules.push_back(module);
  else modules = Modules();
  for (HRESMODULE m : modules) {
    if (const EStringEntry* e = FindIn(m, id, language)) {
      *text = e->text;
      *length = e->length;
      return true;
    }
  }
  return false;
}

int GetResourceLanguages(HRESMODULE module, uint16_t* out, int max) {
  if (!module) {
    std::vector<HRESMODULE> modules = Modules();
    if (modules.empty()) return 0;
    module = modules.front();
  }
  int n = 0;
  for (int i = 0; i < module->count && n < max; ++i) out[n++] = module->tables[i].language;
  return n;
}

uint16_t GetResourceUILanguage() { return g_uiLanguage.load(std::memory_order_relaxed); }
void SetResourceUILanguage(uint16_t language) { g_uiLanguage.store(language, std::memory_order_relaxed); }
