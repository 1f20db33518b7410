#pragma once
// The texts of the backup library's wizards, by number (string table
// "barquel").
#include <QString>

#include "framework/barquel/ESaveEngine.h"

enum : unsigned {
  IDS_SAVE_TITLE = 64400,
  IDS_SAVE_DOSSIER = 64401,
  IDS_SAVE_ARCHIVE = 64402,
  IDS_BROWSE = 64403,
  IDS_SAVE_DONE = 64404,
  IDS_SAVE_FAILED = 64405,
  IDS_ARCHIVE_FILTER = 64406,
  IDS_RESTORE_TITLE = 64410,
  IDS_RESTORE_ARCHIVE = 64411,
  IDS_RESTORE_FOLDER = 64412,
  IDS_RESTORE_DONE = 64413,
  IDS_RESTORE_FAILED = 64414,
  IDS_RESTORE_REPLACE = 64415,
  IDS_NO_DATABASE_FOLDER = 64420,
  IDS_NO_DATABASE_ARCHIVE = 64421,
  IDS_CANNOT_READ = 64422,
  IDS_CANNOT_WRITE = 64423,
  IDS_UNSAFE_ENTRY = 64424,
  IDS_IN_USE = 64425,
  IDS_FOREIGN_ENTRY = 64426,
  IDS_NO_SPACE = 64427,
  IDS_NOT_EMPTY = 64428,
  IDS_TOO_MANY_ENTRIES = 64429,
  IDS_ENTRY_TOO_LARGE = 64430,
  IDS_SIZE_MISMATCH = 64431,
  IDS_CANNOT_MAKE_FOLDER = 64432,
  IDS_ARCHIVE_NAMED = 64433,
};

// Text `id` of the table "barquel" in the user-interface language; with
// `insert`, the text is a format whose "%s" receives it.
QString BarquelText(unsigned id);
QString BarquelText(unsigned id, const Chaine& insert);

// The result of a run for the user: the end text, and the reason when it
// failed. `restore` tells which run; `folder` is the folder it wrote into.
QString BarquelResultText(ESaveEngine::Result result, bool restore, const Chaine& folder = Chaine());
