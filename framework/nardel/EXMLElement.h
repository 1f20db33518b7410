#pragma once
// EXMLElement: one element of an XML document (EXMLReader), lent by the
// document: valid while the document lives and the element is not
// removed. A null element (of a missing child) answers false, empty and
// null to everything, and changes nothing. Names are plain ("Ports COM"
// made valid) or qualified: a prefix, ":", a local name; texts and names
// are Windows-1252 on this side, UTF-8 in the document.
#include <string_view>

#include "base/Chaine.h"
#include "framework/palvik/EVariant.h"

namespace pugi {
struct xml_node_struct;
}

struct EXMLChild;

class EXMLElement {
 public:
  EXMLElement() = default;

  bool IsNull() const { return m_node == nullptr; }
  // The element's name, with its prefix.
  Chaine GetName() const;
  // The element's text, as a text value; the empty text when it has none.
  EVariant GetValue() const;
  // Replaces the element's text by the value's text form (a number in
  // signed decimal, a switch "true" or "false").
  void SetValue(const EVariant& value);

  // Whether the element has at least index + 1 children of that name.
  bool Exist(const Chaine& name, int index = 0) const;
  bool Exist(const Chaine& prefix, const Chaine& name, int index = 0) const;
  // The child of that name at `index` among those of the name (-1: the
  // last one); null when there is none.
  EXMLElement Sub(const Chaine& name, int index = -1) const;
  EXMLElement Sub(const Chaine& prefix, const Chaine& name, int index = -1) const;
  // Appends a child; null when a name is no valid name
  // (EXMLData::IsValidName), nothing then added.
  EXMLElement Add(const Chaine& name);
  EXMLElement Add(const Chaine& prefix, const Chaine& name);
  // The first child of that name, appended when there is none; null for a
  // name that is no valid name.
  EXMLElement GetOrAdd(const Chaine& name);

  // Attributes, by plain name: whether the element has one, its text
  // (the empty text when missing); Set adds it when missing, false (nothing
  // set) for a name that is no valid name.
  bool HasAttribute(const Chaine& name) const;
  EVariant GetAttribute(const Chaine& name) const;
  bool SetAttribute(const Chaine& name, const EVariant& value);
  // A qualified attribute ("xml:space"): a valid prefix and a valid name.
  bool SetAttribute(const Chaine& prefix, const Chaine& name, const EVariant& value);
  void RemoveAttribute(const Chaine& name);
  // Removes every attribute and every child of the element.
  void RemoveAll();

  // The child elements in document order (an index counts from the
  // first: ForEachChild walks them all in one step each).
  int Size() const;
  EXMLElement operator[](int index) const;
  // Calls `visit(child)` for each child element in document order, with
  // its name and, when `texts`, its text as the document holds them
  // (EXMLChild): the walk of readers of many elements, in one call. The
  // visitor may walk the child in turn but changes nothing.
  template <class Visit>
  void ForEachChild(Visit&& visit, bool texts = false) const {
    ForEachChild([](void* v, const EXMLChild& child) { (*static_cast<Visit*>(v))(child); }, &visit, texts);
  }
  void ForEachChild(void (*visit)(void* context, const EXMLChild& child), void* context, bool texts) const;
  // The same walk, ended by the first visit that answers false.
  template <class Visit>
  void ForEachChildWhile(Visit&& visit, bool texts = false) const {
    ForEachChildWhile([](void* v, const EXMLChild& child) { return (*static_cast<Visit*>(v))(child); }, &visit, texts);
  }
  void ForEachChildWhile(bool (*visit)(void* context, const EXMLChild& child), void* context, bool texts) const;

  bool operator==(const EXMLElement& other) const { return m_node == other.m_node; }

 private:
  friend class EXMLReader;
  friend class EXMLDoc;
  explicit EXMLElement(pugi::xml_node_struct* node) : m_node(node) {}

  pugi::xml_node_struct* m_node = nullptr;
};

// A child element met by EXMLElement::ForEachChild.
struct EXMLChild {
  EXMLElement element;
  std::string_view name;  // UTF-8
  const char* text;       // its text (UTF-8), "" unless asked
};
