#include "framework/barquel/BarquelText.h"

#include "base/Chaine.h"
#include "base/EResources.h"
#include "framework/qt/QtText.h"

QString BarquelText(unsigned id) { return ToQString(Chaine(id, FindResourceModule("barquel"))); }

QString BarquelText(unsigned id, const Chaine& insert) {
  Chaine text;
  text.FormatIdFrom(FindResourceModule("barquel"), id, insert);
  return ToQString(text);
}

QString BarquelResultText(ESaveEngine::Result result, bool restore, const Chaine& folder) {
  if (result == ESaveEngine::resultOk) return BarquelText(restore ? IDS_RESTORE_DONE : IDS_SAVE_DONE);
  unsigned reason = IDS_CANNOT_WRITE;
  switch (result) {
    case ESaveEngine::resultNoDatabase:
      reason = restore ? IDS_NO_DATABASE_ARCHIVE : IDS_NO_DATABASE_FOLDER;
      break;
    case ESaveEngine::resultCannotRead:
      reason = IDS_CANNOT_READ;
      break;
    case ESaveEngine::resultUnsafeEntry:
      reason = IDS_UNSAFE_ENTRY;
      break;
    case ESaveEngine::resultInUse:
      reason = IDS_IN_USE;
      break;
    case ESaveEngine::resultForeignEntry:
      reason = IDS_FOREIGN_ENTRY;
      break;
    case ESaveEngine::resultNoSpace:
      reason = IDS_NO_SPACE;
      break;
    case ESaveEngine::resultNotEmpty:
      return BarquelText(IDS_RESTORE_FAILED) + "\n" + BarquelText(IDS_NOT_EMPTY, folder);
    case ESaveEngine::resultTooManyEntries:
      reason = IDS_TOO_MANY_ENTRIES;
      break;
    case ESaveEngine::resultEntryTooLarge:
      reason = IDS_ENTRY_TOO_LARGE;
      break;
    case ESaveEngine::resultSizeMismatch:
      reason = IDS_SIZE_MISMATCH;
      break;
    default:
      break;
  }
  return BarquelText(restore ? IDS_RESTORE_FAILED : IDS_SAVE_FAILED) + "\n" + BarquelText(reason);
}
