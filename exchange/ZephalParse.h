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
  element.ForEachChild([&](const EXMLChild& sub) {
    ++count;
    const auto named = kinds.FindNative(sub.name);
    if (named.collection) {
      sub.element.ForEachChild([&](const EXMLChild& record) {
        if (const auto* kind = kinds.FindNative(record.name).kind) adopt(*kind, record.element)->Parse(record.element);
      });
    } else if (named.kind && named.kind->collection.IsEmpty()) {
      adopt(*named.kind, sub.element)->Parse(sub.element);
    }
  });
  return count;
}
