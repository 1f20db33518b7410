#pragma once
// String tables of the program's modules, looked up by number and language.
//
// Each library or program carries its texts as tables compiled by the build
// (tools/strc); a table registers itself when its module is loaded. A module
// handle is the address of its EResourceModule; null stands for "any module".
#include <cstdint>

struct EStringEntry {
  uint16_t id;
  uint16_t length;  // UTF-16 code units
  const char16_t* text;
};

struct EStringTable {
  uint16_t language;  // Windows language id (0x040C French), 0 neutral
  const EStringEntry* entries;  // sorted by id
  int count;
};

struct EResourceModule {
  const char* name;
  const EStringTable* tables;
  int count;
};

using HRESMODULE = const EResourceModule*;

// Registers a module's tables for the life of the process.
struct EResourceRegistration {
  explicit EResourceRegistration(HRESMODULE module);
};

// Language of "the system's own choice" (the 16-bit value -1).
constexpr uint16_t LANG_DEFAULT_CHOICE = 0xFFFF;
constexpr uint16_t LANG_NEUTRAL_ID = 0;
constexpr uint16_t LANG_FRENCH_FRANCE = 0x040C;

// The module registered under this name, or null.
HRESMODULE FindResourceModule(const char* name);

// The first registered module that has string `id` in some language, or null.
HRESMODULE FindStringModule(unsigned id);

// Finds string `id` in `module` (null: every module in registration order)
// for `language`. LANG_DEFAULT_CHOICE takes the user-interface language of
// the resources, then French, then the module's first table. Returns false
// when no table of that language holds the id.
bool FindResourceString(unsigned id, HRESMODULE module, uint16_t language,
                        const char16_t** text, int* length);

// Languages in which a module (null: the first module registered) has string tables,
// in the order of its tables.
int GetResourceLanguages(HRESMODULE module, uint16_t* out, int max);

// Language in which texts are loaded when the caller asks for the
// user-interface language. French (France) until the program sets another.
uint16_t GetResourceUILanguage();
void SetResourceUILanguage(uint16_t language);
