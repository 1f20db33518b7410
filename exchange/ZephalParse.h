#pragma once
// Building element objects from a tree, the same in both families: for
// each child S of the element's XML element, in document order, when S is
// named after the collection of a kind, one object per child of S that
// names any kind; otherwise one object for S when it names a kind without
// collection; anything else is skipped with everything below it. Each
// object made (by `adopt`) parses its own element in turn. The recursion
// goes no deeper than the tree, which its reader bounded.
//
// A record's field may bear the name of a kind without collection (a
// customer's field "Contact" beside its contact records): an element of
// that name holding neither the attribute "n" nor elements is the field,
// not a record.
#include "exchange/ZephalKinds.h"
#include "exchange/ZephalRecordFields.h"
#include "framework/nardel/EXMLElement.h"

// `adopt(kind, xml)`: the new child object of the kind, set on `xml`;
// `fields`: those of the element's rubric, null without one. Gives the
// number of child elements of `element`.
template <class Element, class Adopt>
int ZephalParse(const EXMLElement& element, const ZephalKinds<Element>& kinds, const ZephalRubricFields* fields,
                Adopt adopt) {
  int count = 0;
  element.ForEachChild([&](const EXMLChild& sub) {
    ++count;
    const auto named = kinds.FindNative(sub.name);
    if (named.collection) {
      sub.element.ForEachChild([&](const EXMLChild& record) {
        if (const auto* kind = kinds.FindNative(record.name).kind) adopt(*kind, record.element)->Parse(record.element);
      });
    } else if (named.kind && named.kind->collection.IsEmpty()) {
      if (fields && fields->Find(sub.name) >= 0 && !sub.element.HasAttribute("n") && sub.element.Size() == 0) return;
      adopt(*named.kind, sub.element)->Parse(sub.element);
    }
  });
  return count;
}
