#include "framework/nardel/EXMLReader.h"

#include <pugixml.hpp>
#include <unicode/utf8.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/AtomicFile.h"
#include "base/HexText.h"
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

// The namespace name given to a prefix that the document uses without
// binding it: the prefix itself under our own URN, every byte that is no
// ASCII letter, digit, "-", "." or "_" percent-encoded.
std::string NamespaceOf(std::string_view prefix) { return "urn:tralon:xml:" + PercentEncoded(prefix, "-._"); }

// The prefix of a qualified name; empty for a plain one, and for "xml"
// and "xmlns", which need no binding.
std::string_view PrefixOf(const char* name) {
  const std::string_view qualified(name);
  const size_t colon = qualified.find(':');
  if (colon == std::string_view::npos) return {};
  const std::string_view prefix = qualified.substr(0, colon);
  return prefix == "xml" || prefix == "xmlns" ? std::string_view() : prefix;
}

bool IsBound(pugi::xml_node node, std::string_view prefix) {
  const std::string declaration = "xmlns:" + std::string(prefix);
  for (; node && node.type() == pugi::node_element; node = node.parent())
    if (node.attribute(declaration.c_str())) return true;
  return false;
}

// Binds on the root every prefix an element or attribute name uses where
// no declaration binds it, so that namespace-aware readers take the file.
void BindPrefixes(pugi::xml_node root) {
  std::vector<std::string> unbound;
  const auto note = [&](pugi::xml_node node, const char* name) {
    const std::string_view prefix = PrefixOf(name);
    if (prefix.empty() || IsBound(node, prefix)) return;
    for (const std::string& known : unbound)
      if (known == prefix) return;
    unbound.emplace_back(prefix);
  };
  for (pugi::xml_node node = root; node;) {
    if (node.type() == pugi::node_element) {
      note(node, node.name());
      for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) note(node, a.name());
    }
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != root && !node.next_sibling()) node = node.parent();
    if (!node || node == root) break;
    node = node.next_sibling();
  }
  for (const std::string& prefix : unbound)
    root.append_attribute(("xmlns:" + prefix).c_str()).set_value(NamespaceOf(prefix).c_str());
}

// Whether the text is UTF-8 through and through.
bool IsUtf8(const std::string& text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

// A file that is no UTF-8 and starts with no byte-order mark of UTF-16 or
// UTF-32 is in Windows-1252, as the files of earlier versions are, whatever
// its declaration says: the text put in UTF-8, and true.
bool TakeWindows1252AsUtf8(std::string& text) {
  const auto starts = [&text](std::string_view mark) { return text.compare(0, mark.size(), mark) == 0; };
  if (starts("\xFF\xFE") || starts("\xFE\xFF") || starts(std::string_view("\0\0\xFE\xFF", 4)) || IsUtf8(text))
    return false;
  text = ToNativePath(Chaine(text.data(), static_cast<int>(text.size())));
  return true;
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
  const bool converted = TakeWindows1252AsUtf8(m_text);
  const pugi::xml_parse_result result = m_document->load_buffer_inplace(
      m_text.data(), m_text.size(), pugi::parse_default, converted ? pugi::encoding_utf8 : pugi::encoding_auto);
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
  BindPrefixes(m_document->document_element());
  StringWriter writer;
  writer.text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  m_document->save(writer, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
  return writer.text;
}

bool EXMLReader::Write(const Chaine& path) const {
  if (Data().IsNull() || path.IsEmpty()) return false;
  const std::string text = GetText();
  return ReplaceFileContent(ToNativePath(path), text.data(), text.size()) == 0;
}

EXMLElement EXMLReader::Data() const { return EXMLElement(m_document->document_element().internal_object()); }
