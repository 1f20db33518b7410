#pragma once
// Building element objects from a tree, the same in both families: for
// each child S of the element's XML element, in document order, when S is
// named after the collection of a kind, one object per child of S that
// names any kind; otherwise one object for S when it names a kind without
// collection; anything else is skipped with everything below it. Each
// object made (by `adopt`) parses its own element in turn. The recursion
// goes no deeper than the tree, which its reader bounded.
#include "exchange/ZephalKinds.h"
#include "framework/nardel/EXMLElement.h"

// `adopt(kind, xml)`: the new child object of the kind, set on `xml`.
// Gives the number of child elements of `element`.
template <class Element, class Adopt>
int ZephalParse(const EXMLElement& element, const ZephalKinds<Element>& kinds, Adopt adopt) {
  int count = 0;
  for (EXMLElement sub = element.GetFirstChild(); !sub.IsNull(); sub = sub.GetNextSibling(), ++count) {
    const auto named = kinds.FindNative(sub.GetNativeName());
    if (named.collection) {
      for (EXMLElement record = sub.GetFirstChild(); !record.IsNull(); record = record.GetNextSibling())
        if (const auto* kind = kinds.FindNative(record.GetNativeName()).kind) adopt(*kind, record)->Parse(record);
    } else if (named.kind && named.kind->collection.IsEmpty()) {
      adopt(*named.kind, sub)->Parse(sub);
    }
  }
  return count;
}
