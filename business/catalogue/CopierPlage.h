#pragma once
// Copies of records under a new code: a record with what hangs on it,
// and the records that hang on a code, in the caller's transaction.
#include <cstdint>
#include <functional>

#include "base/Chaine.h"

class GDataTable;

// Copies the records of `table` that the range set by `plage` holds on
// key `key`: their positions are read first, then each record is re-read
// (with its blobs), changed by `changer` (which gives it its new owner)
// and inserted, so the walk never meets the copies. The range is cleared
// at the end. False at the first insert or re-read that fails: the
// caller's transaction is then to be aborted.
bool CopierPlage(GDataTable& table, int key, const std::function<void()>& plage,
                 const std::function<void(uint8_t*)>& changer);
// The same for the records whose key `key` begins with the `length`
// bytes at `value`; the copy's code, a text of `codeSize` bytes, goes at
// `codeOffset`.
bool CopierPlage(GDataTable& table, int key, const void* value, int length, int codeOffset, int codeSize,
                 const Chaine& code);
bool CopierPlage(int tableId, int key, const void* value, int length, int codeOffset, int codeSize,
                 const Chaine& code);
// The records of table `tableId` (built by its class) whose key 0 begins
// with the owner's code, a text of `codeSize` bytes first in the record,
// copied under `code`.
bool CopierPlageCode(int tableId, int codeSize, const Chaine& source, const Chaine& code);

// The memo, picture and text of an owner (kind and code) copied to the
// new code when the source has one; true when it has none.
bool CopierMemo(int32_t kind, const Chaine& source, const Chaine& code);
bool CopierImage(uint8_t kind, const Chaine& source, const Chaine& code);
bool CopierTexte(uint8_t kind, const Chaine& source, const Chaine& code);

// A record of `table` copied under `code` with what hangs on it, in one
// transaction: the record read on key 0 with `source` (its code, a text
// of `codeSize` bytes at `codeOffset`, starts key 0), the new code
// written, `reinit` applied to the buffer (false refuses), the copy
// inserted, then `dependants` (false refuses). The copy's position, the
// table's buffer holding it; -1 with nothing written when the source is
// missing or any step fails.
long DupliquerFiche(GDataTable& table, int codeOffset, int codeSize, const Chaine& source, const Chaine& code,
                    const std::function<bool(uint8_t*)>& reinit, const std::function<bool()>& dependants);

// `text` into the text field of `size` bytes at `offset`, zero-filled.
void EcrireCodePlage(uint8_t* record, int offset, int size, const Chaine& text);
