#include "framework/nardel/EXMLDoc.h"

#include <pugixml.hpp>

#include <cerrno>

#include "framework/corvash/EInetStream.h"
#include "framework/nardel/EXMLData.h"
#include "framework/nardel/EXMLElement.h"
#include "framework/nardel/Utf8Text.h"

namespace {

constexpr size_t kFlushSize = 1 << 16;
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

}  // namespace

bool EXMLGenElement::IsOpen() const { return m_doc && m_doc->IsOpen(m_depth, m_serial); }

EXMLGenElement EXMLGenElement::Add(const Chaine& name) {
  if (!IsOpen() || !EXMLData::IsValidName(name)) return EXMLGenElement();
  std::string& utf8 = m_doc->m_scratch;
  utf8.clear();
  AppendCp1252Utf8(utf8, name);
  return m_doc->Start(m_depth, utf8);
}

EXMLGenElement EXMLGenElement::operator[](const Chaine& name) {
  if (!IsOpen() || !EXMLData::IsValidName(name)) return EXMLGenElement();
  std::string& utf8 = m_doc->m_scratch;
  utf8.clear();
  AppendCp1252Utf8(utf8, name);
  const size_t child = m_depth + 1;
  if (m_doc->m_count > child && m_doc->m_open[child].name == utf8)
    return EXMLGenElement(m_doc, child, m_doc->m_open[child].serial);
  return m_doc->Start(m_depth, utf8);
}

bool EXMLGenElement::SetAttribute(const Chaine& name, const EVariant& value) {
  if (!IsOpen() || !EXMLData::IsValidName(name)) return false;
  std::string utf8Name, utf8Value;
  AppendCp1252Utf8(utf8Name, name);
  AppendCp1252Utf8(utf8Value, value.AsChaine());
  return m_doc->Attribute(m_depth, utf8Name, utf8Value);
}

bool EXMLGenElement::SetValue(const EVariant& value) {
  if (!IsOpen()) return false;
  std::string& utf8 = m_doc->m_scratch;
  utf8.clear();
  AppendCp1252Utf8(utf8, value.AsChaine());
  return m_doc->Text(m_depth, utf8, false);
}

EXMLDoc::EXMLDoc(const Chaine& rootName, EInetOStream& stream) : m_stream(stream) {
  if (!EXMLData::IsValidName(rootName)) return;
  std::string utf8;
  AppendCp1252Utf8(utf8, rootName);
  Begin(utf8);
}

EXMLDoc::EXMLDoc(EInetOStream& stream, std::string_view rootName) : m_stream(stream) { Begin(rootName); }

void EXMLDoc::Begin(std::string_view rootName) {
  m_buffer.reserve(kFlushSize + 4096);
  Put(kDeclaration);
  Put("<");
  Put(rootName);
  m_open.resize(1);
  m_open[0].name.assign(rootName);
  m_open[0].serial = ++m_serial;
  m_open[0].startOpen = true;
  m_count = 1;
  m_rooted = true;
}

EXMLGenElement EXMLDoc::GetRoot() { return m_rooted && !m_ended ? EXMLGenElement(this, 0, m_open[0].serial) : EXMLGenElement(); }

bool EXMLDoc::SendEndTag() {
  if (!m_ended && m_rooted) {
    while (m_count > 0) CloseTop();
    Put("\n");
    Flush();
  }
  m_ended = true;
  return GetError() == 0;
}

int EXMLDoc::GetError() const {
  if (m_stream.IsFailed()) return m_stream.GetError();
  return m_rooted ? 0 : EINVAL;
}

Chaine EXMLDoc::GetErrorText() const { return m_stream.GetErrorText(); }

bool EXMLDoc::IsOpen(size_t depth, uint64_t serial) const {
  return !m_ended && depth < m_count && m_open[depth].serial == serial;
}

void EXMLDoc::CloseTop() {
  Open& top = m_open[m_count - 1];
  if (top.startOpen) {
    Put("/>");
  } else {
    // Mixed content keeps its text as it is: no indentation in it.
    if (top.children && !top.text) Indent(m_count - 1);
    Put("</");
    Put(top.name);
    Put(">");
  }
  top.serial = 0;
  --m_count;
}

void EXMLDoc::CloseBelow(size_t depth) {
  while (m_count > depth + 1) CloseTop();
}

EXMLGenElement EXMLDoc::Start(size_t depth, std::string_view name, bool mixed) {
  CloseBelow(depth);
  Open& parent = m_open[depth];
  if (parent.text && !mixed) return EXMLGenElement();
  if (parent.startOpen) {
    Put(">");
    parent.startOpen = false;
  }
  parent.children = true;
  if (!parent.text) Indent(depth + 1);
  Put("<");
  Put(name);
  if (m_open.size() <= depth + 1) m_open.resize(depth + 2);
  Open& child = m_open[depth + 1];
  child.name.assign(name);
  child.serial = ++m_serial;
  child.startOpen = true;
  child.children = child.text = false;
  m_count = depth + 2;
  return EXMLGenElement(this, depth + 1, child.serial);
}

bool EXMLDoc::Attribute(size_t depth, std::string_view name, std::string_view value) {
  if (m_count != depth + 1 || !m_open[depth].startOpen) return false;
  Put(" ");
  Put(name);
  Put("=\"");
  AppendXmlEscaped(m_buffer, value, true);
  Put("\"");
  return true;
}

bool EXMLDoc::Text(size_t depth, std::string_view text, bool mixed) {
  Open& element = m_open[depth];
  if (!mixed && (element.text || element.children)) return false;
  if (text.empty()) return true;
  CloseBelow(depth);
  if (element.startOpen) {
    Put(">");
    element.startOpen = false;
  }
  AppendXmlEscaped(m_buffer, text, false);
  element.text = true;
  if (m_buffer.size() >= kFlushSize) Flush();
  return true;
}

void EXMLDoc::Indent(size_t depth) {
  m_buffer += '\n';
  m_buffer.append(2 * depth, ' ');
}

void EXMLDoc::Put(std::string_view bytes) {
  m_buffer.append(bytes);
  if (m_buffer.size() >= kFlushSize) Flush();
}

void EXMLDoc::Flush() {
  if (!m_buffer.empty()) m_stream.Write(m_buffer);
  m_buffer.clear();
}

bool EXMLDoc::WriteTree(const EXMLElement& root, EInetOStream& stream) {
  if (root.IsNull()) return false;
  const pugi::xml_node top(root.m_node);
  EXMLDoc doc(stream, top.name());
  // The tree walked without recursion, each element started at its depth
  // (which ends the elements deeper than it).
  pugi::xml_node node = top;
  size_t depth = 0;
  while (node) {
    if (node.type() == pugi::node_element) {
      if (node != top) doc.Start(depth - 1, node.name(), true);
      for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        doc.Attribute(depth, a.name(), a.value());
    } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      doc.Text(depth - 1, node.value(), true);
    }
    if (node.type() == pugi::node_element && node.first_child()) {
      node = node.first_child();
      ++depth;
      continue;
    }
    while (node != top && !node.next_sibling()) {
      node = node.parent();
      --depth;
    }
    if (node == top) break;
    node = node.next_sibling();
  }
  return doc.SendEndTag();
}
