#include "framework/vashti/EFieldPath.h"

#include <vector>

#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"

namespace {

bool IsLinkSeparator(char c) { return c == '>' || static_cast<unsigned char>(c) == 0xBB; }

// The link of `rubric` named `name` (case-insensitive), with the dictionary
// locked while its children are walked.
const DLink* FindLink(DDicoBase* rubric, const Chaine& name) {
  if (!rubric) return nullptr;
  DDicoHandler* handler = rubric->GetDicoHandler();
  if (handler) handler->Lock(0);
  const DLink* found = nullptr;
  for (int i = 0; i < rubric->GetChildCount() && !found; ++i) {
    const DDicoBase* child = rubric->GetChild(i);
    if (child->GetKind() == DDicoBase::kindLink && child->GetDDFName().CompareNoCase(name) == 0)
      found = static_cast<const DLink*>(child);
  }
  if (handler) handler->UnLock(0);
  return found;
}

// Where the segment starting at `pos` ends (a link separator, the '.'
// before the field name, or the end).
int PathSegmentEnd(const char* bytes, int pos, int length) {
  while (pos < length && !IsLinkSeparator(bytes[pos]) && bytes[pos] != '.') ++pos;
  return pos;
}

}  // namespace

EFieldPathTarget ResolveFieldPath(EDataTable& table, const Chaine& path, bool ownName) {
  EFieldPathTarget target;
  // The bytes before '[' only.
  const char* bytes = path.GetString();
  int length = 0;
  while (length < path.GetLength() && bytes[length] != '[') ++length;

  int start = 0;
  if (ownName && table.GetRubric()) {
    const Chaine own = table.GetRubric()->GetName();
    if (length > own.GetLength() && IsLinkSeparator(bytes[own.GetLength()]) &&
        Chaine(bytes, own.GetLength()).CompareNoCase(own) == 0)
      start = own.GetLength() + 1;
  }

  std::vector<uint32_t> chain;
  DDicoBase* rubric = table.GetRubric();
  int fieldStart = start;
  for (int pos = start; pos < length;) {
    const int end = PathSegmentEnd(bytes, pos, length);
    if (end == length) break;  // no separator: the rest is the field name
    const DLink* link = FindLink(rubric, Chaine(bytes + pos, end - pos));
    if (!link) break;
    if (chain.empty()) target.firstLink = link;
    chain.push_back(link->GetAccelerator());
    rubric = link->GetLinkedRubric();
    fieldStart = end + 1;
    pos = end + 1;
    if (bytes[end] == '.') break;
  }
  const Chaine name(bytes + fieldStart, length - fieldStart);

  EDataTable* data = &table;
  if (!chain.empty()) {
    data = table.AddLinkAndSubLink(&chain);
    if (!data) return target;
    table.ReadLinks();
  } else {
    target.firstLink = nullptr;
  }
  target.data = data;
  target.field = data->Fields()[name];
  return target;
}
