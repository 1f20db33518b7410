#pragma once
// Copying a dossier's stored tables from one engine to another (SQLite to
// PostgreSQL and back, a PostgreSQL dossier's backup): every table of
// records with its keys, each row at its own position with its stored keys
// and its variable-length values, in one transaction of the target, then
// compared row by row with the source.
#include <string>

#include "framework/orvasse/EDbEngine.h"

struct EDbCopyCount {
  int tables = 0;
  int64_t records = 0;
  int64_t values = 0;
};

// Copies every stored table of `from` into `to`, which must hold none of
// them. False, with `error` saying why and nothing left in `to`, when a
// table exists in `to`, a row cannot be read or written, or the copy
// differs from the source.
bool EDbCopy(EDbDatabase& from, EDbDatabase& to, EDbCopyCount* count, std::string& error);
// Compares every stored table of `a` with `b` row by row: the same tables,
// keys, positions, record bytes, stored keys and values. False with the
// first difference in `error`.
bool EDbCompare(EDbDatabase& a, EDbDatabase& b, std::string& error);

// Copies the dossier of data folder `from` into data folder `to` (see
// ESchema::OpenDatabase: a folder with a connection file is served by
// PostgreSQL, any other one by its SQLite file, made when missing), with
// its dictionary file. Refused, nothing written, while another program
// uses either dossier or when `to` holds a dossier already; a database
// file made here is removed again when the copy fails.
bool EDbCopyFolder(const Chaine& from, const Chaine& to, EDbCopyCount* count, std::string& error);
