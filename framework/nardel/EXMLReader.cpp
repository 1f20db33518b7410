#include "framework/nardel/EXMLReader.h"

#include <pugixml.hpp>
#include <unicode/utf8.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/AtomicFile.h"
#include "base/HexText.h"
#include "base/Chaine.h"
#include "base/NativePath.h"
#include "base/RegularFile.h"
#include "framework/corvash/EInetStream.h"
#include "framework/nardel/EXMLData.h"
#include "framework/nardel/EXMLDoc.h"
#include "framework/nardel/Utf8Text.h"

namespace {

// Whether an element names an attribute twice, which XML forbids (pugixml
// takes it): a writer would then change one and leave the other.
bool HasDuplicateAttribute(pugi::xml_node node) {
  std::unordered_set<std::string_view> names;
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (!names.insert(a.name()).second) return true;
  return false;
}

// Checks one node of the tree: 0, EFBIG past the depth (the root at depth
// 1), the number of elements or the length of an attribute or a text,
// EBADMSG for an attribute given twice.
int CheckNode(const pugi::xml_node& node, int depth, size_t& elements, const EXMLReader::Limits& limits) {
  const pugi::xml_node_type type = node.type();
  if (type == pugi::node_element) {
    if (++elements > limits.elements || depth > limits.depth) return EFBIG;
    pugi::xml_attribute first = node.first_attribute();
    for (pugi::xml_attribute a = first; a; a = a.next_attribute())
      if (std::strlen(a.value()) > limits.attribute) return EFBIG;
    if (first && first.next_attribute() && HasDuplicateAttribute(node)) return EBADMSG;
  } else if ((type == pugi::node_pcdata || type == pugi::node_cdata) && std::strlen(node.value()) > limits.text) {
    return EFBIG;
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
  std::string utf8;
  utf8.reserve(text.size() + text.size() / 8);
  AppendCp1252Utf8(utf8, text.data(), text.size());
  text.swap(utf8);
  return true;
}

// The whole tree checked, by pugixml's own walk (without recursion).
int CheckTree(pugi::xml_node root, const EXMLReader::Limits& limits) {
  struct Walker : pugi::xml_tree_walker {
    const EXMLReader::Limits& limits;
    size_t elements = 0;
    int error = 0;
    explicit Walker(const EXMLReader::Limits& l) : limits(l) {}
    // depth() counts from 0 for the root's children.
    bool for_each(pugi::xml_node& node) override {
      error = CheckNode(node, depth() + 2, elements, limits);
      return error == 0;
    }
  } walker(limits);
  if (const int error = CheckNode(root, 1, walker.elements, limits)) return error;
  root.traverse(walker);
  return walker.error;
}

enum class Encoding { kFirstBytes, kUtf8, kLatin1, kCp1252, kUnknown };

// The encoding a document's declaration names, in ASCII at its start (a
// UTF-8 byte order mark says UTF-8 whatever follows); kFirstBytes without
// such a declaration: pugixml tells UTF-16 and UTF-32 by their first
// bytes and takes anything else as UTF-8.
Encoding DeclaredEncoding(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") return Encoding::kUtf8;
  if (text.substr(0, 5) != "<?xml") return Encoding::kFirstBytes;
  const std::string_view declaration = text.substr(0, text.find("?>"));
  const size_t key = declaration.find("encoding");
  if (key == std::string_view::npos) return Encoding::kUtf8;
  size_t i = key + 8;
  while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '=' || declaration[i] == '\t' ||
                                    declaration[i] == '\r' || declaration[i] == '\n'))
    ++i;
  if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return Encoding::kUnknown;
  const size_t end = declaration.find(declaration[i], i + 1);
  if (end == std::string_view::npos) return Encoding::kUnknown;
  std::string name(declaration.substr(i + 1, end - i - 1));
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (name == "utf-8" || name == "utf8" || name == "us-ascii" || name == "ascii") return Encoding::kUtf8;
  if (name == "iso-8859-1" || name == "iso_8859-1" || name == "iso8859-1" || name == "latin1" || name == "latin-1" ||
      name == "l1")
    return Encoding::kLatin1;
  if (name == "windows-1252" || name == "cp1252" || name == "x-cp1252") return Encoding::kCp1252;
  // UTF-16 and UTF-32 declared in bytes of one byte each cannot be.
  return Encoding::kUnknown;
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
  if (!m_readError) m_readError = Parse(limits);
  return m_readError == 0;
}

bool EXMLReader::Read(EInetIStream& stream, const Limits& limits) {
  m_document->reset();
  m_text.clear();
  m_readError = 0;
  // Room for what the stream announces, never past the bound.
  m_text.reserve(std::min(limits.size, stream.GetSizeHint()) + 1);
  char chunk[1 << 16];
  while (const size_t n = stream.Read(chunk, sizeof chunk)) {
    if (n > limits.size - std::min(limits.size, m_text.size())) {
      m_readError = EFBIG;
      break;
    }
    m_text.append(chunk, n);
  }
  if (!m_readError && stream.IsFailed()) m_readError = stream.GetError();
  if (m_readError) {
    m_text.clear();
    return false;
  }
  m_readError = Parse(limits);
  return m_readError == 0;
}

int EXMLReader::Parse(const Limits& limits) {
  pugi::xml_encoding encoding = pugi::encoding_utf8;
  switch (DeclaredEncoding(m_text)) {
    // Files of earlier versions hold Windows-1252 under a declaration
    // that names no encoding.
    case Encoding::kFirstBytes:
      encoding = TakeWindows1252AsUtf8(m_text) ? pugi::encoding_utf8 : pugi::encoding_auto;
      break;
    case Encoding::kUtf8: TakeWindows1252AsUtf8(m_text); break;
    case Encoding::kLatin1: encoding = pugi::encoding_latin1; break;
    case Encoding::kCp1252:
    {
      // pugixml knows no windows-1252: its bytes become UTF-8 first.
      std::string utf8;
      utf8.reserve(m_text.size() + m_text.size() / 8);
      AppendCp1252Utf8(utf8, m_text.data(), m_text.size());
      m_text.swap(utf8);
      break;
    }
    case Encoding::kUnknown: m_text.clear(); return EBADMSG;
  }
  // A text of blanks alone in its element is the element's value; blanks
  // between elements are not kept.
  const pugi::xml_parse_result result = m_document->load_buffer_inplace(
      m_text.data(), m_text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, encoding);
  int error = 0;
  const pugi::xml_node root = m_document->document_element();
  // pugixml takes several elements at the top; XML has one root.
  int tops = 0;
  for (pugi::xml_node node = m_document->first_child(); node; node = node.next_sibling())
    tops += node.type() == pugi::node_element;
  if (!result || !root || tops != 1) {
    error = EBADMSG;
  } else {
    error = CheckTree(root, limits);
  }
  if (error) {
    m_document->reset();
    m_text.clear();
  }
  return error;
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

bool EXMLReader::Write(EInetOStream& stream) const { return EXMLDoc::WriteTree(Data(), stream); }

EXMLElement EXMLReader::Data() const { return EXMLElement(m_document->document_element().internal_object()); }
