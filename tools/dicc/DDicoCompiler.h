#pragma once
// DDicoCompiler: compiles the dictionary sources into a dictionary, one
// source (one table, or the data version) at a time. dicc is its command;
// anything else that compiles sources (a fuzz target) calls it the same way.
//
// A source is UTF-8 text describing one table, one statement a line; '#'
// starts a comment; texts are in double quotes ("\"" and "\\" inside).
//
//   table <id> <name>                 dictionary id and name of the table
//   file <name>                       name of the stored table
//   size <bytes>                      record size, once, before the fields
//   header "<text>"                   caption of the table
//   native "<header>" "<description>"
//   flags <n>                         item flags (bit 0 temporary, 1 global macros)
//   country "<codes>"                 ISO codes separated by commas; none: all
//   macros "<names>"                  macros the table belongs to, separated by
//                                     commas; none: every macro
//   var <id> <name> type <t> offset <o> width <w> [decimals <d>]
//       [repeat <n>] [default "<value>"] [caption "<text>"] [flags <n>] [calc]
//       [min <number> max <number>] [category "<id>"]
//   key <number> [unique] [modifiable] [nullable] [autoinc]
//   seg <variable> [desc] [nocase]
//   seg offset <o> length <l> type <t> [desc] [nocase]
//   link <id> <name> var <variable> table <table id> key <number> [caption "<text>"]
//
// One source of the dictionary, holding no table, gives the version of the
// data the dictionary describes (a dossier of older data is reorganised
// through the conversion steps of every later version):
//
//   version <n>
//
// A source holding no table may also give the categories of numeric fields
// and their numbers of decimals (0 to 5; a category without decimals takes
// the dictionary's default precision, 2 unless given):
//
//   precision <d>
//   category "<id>" ["<name shown>"] [decimals <d>]
//
// A number field of a category (category "Prix" ...) is shown with that
// category's decimals, which a dossier may change; its own decimals serve
// only a field without category. The category must be one of these.
//
// A key without "unique" accepts duplicates; "seg" lines belong to the key
// above them. Defaults are written in the canonical text of their type:
// numbers with '.', dates YYYY-MM-DD, times HH:MM:SS[.cc]; a blob field
// takes none. A number field may bound its value: min and max come
// together, with the minimum not above the maximum (the flag 128 marks
// them; flags cannot give it alone). The compiler checks that ids are unique in the whole
// dictionary, that every field and segment lies inside its record, that
// key segments have a type and a length their order can be kept on, that
// no two tables share a name or a file name, that links name existing
// tables and keys, and everything the loader checks (DDicoHandler::Check).
#include <set>
#include <string>
#include <vector>

#include "framework/ketrine/DDicoHandler.h"

class DDicoCompiler {
 public:
  DDicoCompiler();
  ~DDicoCompiler();
  DDicoCompiler(const DDicoCompiler&) = delete;
  DDicoCompiler& operator=(const DDicoCompiler&) = delete;

  // Compiles one source; `name` names it in messages. False on the first
  // fault, GetError then saying where and what; the compiler takes nothing
  // more after a fault.
  bool AddSource(const std::string& name, const std::string& text);
  // Checks what only the whole dictionary shows (links, the dictionary's
  // own checks). False with GetError on a fault.
  bool Finish();
  // "<source>:<line>: <what>" of the last fault; empty when none.
  const std::string& GetError() const { return m_error; }
  // The compiled dictionary, to save once Finish succeeded.
  DDicoHandler& GetHandler() { return m_handler; }

 private:
  struct PendingLink;
  struct PendingCategory;
  void Compile(const std::string& text);

  DDicoHandler m_handler;
  std::set<uint32_t> m_ids;
  std::vector<PendingLink> m_links;
  std::vector<PendingCategory> m_categoryUses;
  bool m_versioned = false;
  bool m_precisionGiven = false;
  std::string m_file;
  int m_line = 0;
  std::string m_error;
};
