#pragma once
// Deletion of the records that hang on a code: every record of a table
// whose key begins with the given bytes.

// Deletes the records of table `tableId` whose key `key` begins with the
// `length` bytes at `value`, in one transaction (a savepoint inside the
// caller's). False, nothing deleted, on failure; true when there was
// nothing to delete.
bool SupprimerPlage(int tableId, int key, const void* value, int length);
