#include "framework/nardel/EXMLReader.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/AtomicFile.h"
#include "base/NativePath.h"
#include "base/RegularFile.h"
#include "framework/nardel/EXMLData.h"

namespace {

// Whether an element names an attribute twice, which XML forbids (pugixml
// takes it): a writer would then change one and leave the other.
bool HasDuplicateAttribute(pugi::xml_node node) {
  std::unordered_set<std::string_view> names;
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (!names.insert(a.name()).second) return true;
  return false;
}

// The tree checked without recursion: 0, EFBIG past the depth, the number
// of elements or the length of an attribute, EBADMSG for an attribute
// given twice.
int CheckTree(pugi::xml_node root, const EXMLReader::Limits& limits) {
  size_t elements = 0;
  int depth = 0;
  pugi::xml_node node = root;
  while (node) {
    if (node.type() == pugi::node_element) {
      if (++elements > limits.elements || depth + 1 > limits.depth) return EFBIG;
      for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (std::strlen(a.value()) > limits.attribute) return EFBIG;
      if (node.first_attribute() && node.first_attribute().next_attribute() && HasDuplicateAttribute(node))
        return EBADMSG;
    }
    if (node.first_child()) {
      node = node.first_child();
      ++depth;
      continue;
    }
    while (node && node != root && !node.next_sibling()) {
      node = node.parent();
      --depth;
    }
    if (!node || node == root) break;
    node = node.next_sibling();
  }
  return 0;
}

struct StringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

}  // namespace

EXMLReader::EXMLReader() : m_document(std::make_unique<pugi::xml_document>()) {}

EXMLReader::~EXMLReader() = default;

bool EXMLReader::Create(const Chaine& rootName) {
  m_document->reset();
  m_text.clear();
  m_readError = 0;
  if (!EXMLData::IsValidName(rootName)) return false;
  return static_cast<bool>(m_document->append_child(ToNativePath(rootName).c_str()));
}

bool EXMLReader::Read(const Chaine& path, const Limits& limits) {
  m_document->reset();
  m_text.clear();
  m_readError = path.IsEmpty() ? ENOENT : ReadRegularFile(ToNativePath(path), limits.size, m_text);
  if (m_readError) return false;
  const pugi::xml_parse_result result =
      m_document->load_buffer_inplace(m_text.data(), m_text.size(), pugi::parse_default, pugi::encoding_auto);
  const pugi::xml_node root = m_document->document_element();
  // pugixml takes several elements at the top; XML has one root.
  int tops = 0;
  for (pugi::xml_node node = m_document->first_child(); node; node = node.next_sibling())
    tops += node.type() == pugi::node_element;
  if (!result || !root || tops != 1) {
    m_readError = EBADMSG;
  } else {
    m_readError = CheckTree(root, limits);
  }
  if (m_readError) {
    m_document->reset();
    m_text.clear();
  }
  return m_readError == 0;
}

std::string EXMLReader::GetText() const {
  StringWriter writer;
  m_document->save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
  return writer.text;
}

bool EXMLReader::Write(const Chaine& path) const {
  if (Data().IsNull() || path.IsEmpty()) return false;
  const std::string text = GetText();
  return ReplaceFileContent(ToNativePath(path), text.data(), text.size()) == 0;
}

EXMLElement EXMLReader::Data() const { return EXMLElement(m_document->document_element().internal_object()); }
