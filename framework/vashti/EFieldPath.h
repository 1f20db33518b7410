#pragma once
// A field named by a path through the links of a table: segments separated
// by '>' or '\xBB' (Windows-1252 right guillemet) go from link to link, '.'
// ends the path before the field name; text from '[' on is ignored. A
// segment that names no link of the current table makes the rest of the
// text the field name. Used on the thread that owns the table.
#include "base/Chaine.h"
#include "framework/lunaro/EField.h"

class EDataTable;

class DLink;

struct EFieldPathTarget {
  EDataTable* data = nullptr;  // the table whose buffer holds the field
  EField field;                // unbound when no field of that name exists
  const DLink* firstLink = nullptr;  // the first link of the path; null for a field of the table
};

// Resolves `path` on `table`. A path through links adds those links to the
// table and switches its link reading on, so each record read loads the
// linked records. With `ownName`, a first segment equal to the table's own
// rubric name is skipped ("Table>Link.Field").
EFieldPathTarget ResolveFieldPath(EDataTable& table, const Chaine& path, bool ownName = false);
