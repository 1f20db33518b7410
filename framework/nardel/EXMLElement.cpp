#include "framework/nardel/EXMLElement.h"

#include <pugixml.hpp>

#include <string>

#include "base/NativePath.h"
#include "framework/nardel/EXMLData.h"

namespace {

// The document holds UTF-8, as file names do: the same conversion serves.
std::string ToUtf8(const Chaine& text) { return ToNativePath(text); }
Chaine FromUtf8(const char* text) { return FromNativePath(text); }

std::string Qualified(const Chaine& prefix, const Chaine& name) {
  return prefix.IsEmpty() ? ToUtf8(name) : ToUtf8(prefix) + ":" + ToUtf8(name);
}

bool IsAscii(const Chaine& text) {
  for (int i = 0; i < text.GetLength(); ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

pugi::xml_node Child(pugi::xml_node node, const char* name, int index) {
  pugi::xml_node found;
  int seen = 0;
  for (pugi::xml_node child = node.child(name); child; child = child.next_sibling(name)) {
    if (index >= 0 && seen++ == index) return child;
    found = child;
  }
  return index < 0 ? found : pugi::xml_node();
}

}  // namespace

Chaine EXMLElement::GetName() const { return m_node ? FromUtf8(pugi::xml_node(m_node).name()) : Chaine(); }

EVariant EXMLElement::GetValue() const {
  return m_node ? EVariant(FromUtf8(pugi::xml_node(m_node).child_value())) : EVariant();
}

void EXMLElement::SetValue(const EVariant& value) {
  if (!m_node) return;
  pugi::xml_node node(m_node);
  for (pugi::xml_node child = node.first_child(); child;) {
    const pugi::xml_node next = child.next_sibling();
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) node.remove_child(child);
    child = next;
  }
  const std::string text = ToUtf8(value.AsChaine());
  if (!text.empty()) node.prepend_child(pugi::node_pcdata).set_value(text.c_str());
}

bool EXMLElement::Exist(const Chaine& name, int index) const { return Exist(Chaine(), name, index); }

bool EXMLElement::Exist(const Chaine& prefix, const Chaine& name, int index) const {
  return m_node && index >= 0 && !Sub(prefix, name, index).IsNull();
}

EXMLElement EXMLElement::Sub(const Chaine& name, int index) const { return Sub(Chaine(), name, index); }

EXMLElement EXMLElement::Sub(const Chaine& prefix, const Chaine& name, int index) const {
  if (!m_node) return EXMLElement();
  // A plain name in ASCII is the document's name as it is.
  if (prefix.IsEmpty() && IsAscii(name)) return EXMLElement(Child(pugi::xml_node(m_node), name, index).internal_object());
  return EXMLElement(Child(pugi::xml_node(m_node), Qualified(prefix, name).c_str(), index).internal_object());
}

EXMLElement EXMLElement::Add(const Chaine& name) { return Add(Chaine(), name); }

EXMLElement EXMLElement::Add(const Chaine& prefix, const Chaine& name) {
  if (!m_node || !EXMLData::IsValidName(name) || (!prefix.IsEmpty() && !EXMLData::IsValidName(prefix)))
    return EXMLElement();
  return EXMLElement(pugi::xml_node(m_node).append_child(Qualified(prefix, name).c_str()).internal_object());
}

EXMLElement EXMLElement::GetOrAdd(const Chaine& name) {
  const EXMLElement found = Sub(name, 0);
  return found.IsNull() ? Add(name) : found;
}

bool EXMLElement::HasAttribute(const Chaine& name) const {
  return m_node && pugi::xml_node(m_node).attribute(ToUtf8(name).c_str());
}

EVariant EXMLElement::GetAttribute(const Chaine& name) const {
  if (!m_node) return EVariant();
  const pugi::xml_attribute attribute = pugi::xml_node(m_node).attribute(ToUtf8(name).c_str());
  return attribute ? EVariant(FromUtf8(attribute.value())) : EVariant();
}

bool EXMLElement::SetAttribute(const Chaine& name, const EVariant& value) {
  return SetAttribute(Chaine(), name, value);
}

bool EXMLElement::SetAttribute(const Chaine& prefix, const Chaine& name, const EVariant& value) {
  if (!m_node || !EXMLData::IsValidName(name) || (!prefix.IsEmpty() && !EXMLData::IsValidName(prefix)))
    return false;
  pugi::xml_node node(m_node);
  const std::string key = Qualified(prefix, name);
  pugi::xml_attribute attribute = node.attribute(key.c_str());
  if (!attribute) attribute = node.append_attribute(key.c_str());
  return attribute.set_value(ToUtf8(value.AsChaine()).c_str());
}

void EXMLElement::RemoveAttribute(const Chaine& name) {
  if (m_node) pugi::xml_node(m_node).remove_attribute(ToUtf8(name).c_str());
}

void EXMLElement::RemoveAll() {
  if (!m_node) return;
  pugi::xml_node node(m_node);
  node.remove_attributes();
  node.remove_children();
}

int EXMLElement::Size() const {
  int size = 0;
  if (m_node)
    for (pugi::xml_node child = pugi::xml_node(m_node).first_child(); child; child = child.next_sibling())
      if (child.type() == pugi::node_element) ++size;
  return size;
}

EXMLElement EXMLElement::operator[](int index) const {
  if (!m_node || index < 0) return EXMLElement();
  for (pugi::xml_node child = pugi::xml_node(m_node).first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && index-- == 0) return EXMLElement(child.internal_object());
  return EXMLElement();
}

void EXMLElement::ForEachChild(void (*visit)(void* context, const EXMLChild& child), void* context, bool texts) const {
  if (!m_node) return;
  for (pugi::xml_node child = pugi::xml_node(m_node).first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    visit(context, EXMLChild{EXMLElement(child.internal_object()), child.name(), texts ? child.child_value() : ""});
  }
}

void EXMLElement::ForEachChildWhile(bool (*visit)(void* context, const EXMLChild& child), void* context,
                                    bool texts) const {
  if (!m_node) return;
  for (pugi::xml_node child = pugi::xml_node(m_node).first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (!visit(context, EXMLChild{EXMLElement(child.internal_object()), child.name(), texts ? child.child_value() : ""}))
      return;
  }
}
