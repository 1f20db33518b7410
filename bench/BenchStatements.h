#pragma once
// The statements the framework runs, counted for the register's
// benchmarks: every SQLite connection of the process counts its own while
// `g_compter` holds, and prints them while `g_afficher` holds; a dossier on
// a server counts those it sends.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "framework/orvasse/EPgDatabase.h"
#include "framework/orvasse/ESchema.h"

namespace bench {

inline bool g_compter = false, g_afficher = false;
inline uint64_t g_instructions = 0;

inline int TracerInstruction(unsigned, void*, void* stmt, void*) {
  if (!g_compter) return 0;
  ++g_instructions;
  if (g_afficher) {
    sqlite3* db = sqlite3_db_handle(static_cast<sqlite3_stmt*>(stmt));
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    const char* name = file && *file ? std::strrchr(file, '/') : nullptr;
    std::fprintf(stderr, "  sqlite %s: %s\n", name ? name + 1 : "(memory)", sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
  }
  return 0;
}
inline int CompterSurConnexion(sqlite3* db, const char**, const struct sqlite3_api_routines*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, TracerInstruction, nullptr);
  return SQLITE_OK;
}
// Every connection opened from now on counts.
inline void CompterInstructions() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(CompterSurConnexion)); }

// Statements of the framework on its server.
inline uint64_t InstructionsServeur() {
  ESchema* schema = ESchema::GetCurrent();
  auto* pg = schema ? dynamic_cast<EPgDatabase*>(schema->GetDatabase()) : nullptr;
  return pg ? pg->StatementsRun() : 0;
}
// Statements of the framework: its SQLite connections' and its server's.
inline uint64_t Instructions() { return g_instructions + InstructionsServeur(); }

}  // namespace bench
