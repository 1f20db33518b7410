// The batch print order files, read apart from the engine that prints them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cctype>
#include <cstring>
#include <pugixml.hpp>

#include "framework/qt/QtText.h"
#include "reports/batch/BatchText.h"
#include "reports/batch/CPrintBatchEngine.h"

namespace {
constexpr const char* kRoot = "tqprintbatch";
}  // namespace

namespace batch {

std::string Lower(const char* text) {
  std::string lower(text ? text : "");
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// An unsigned decimal number of at most 20 digits, nothing else; false
// when the text is none or the value does not fit 64 bits.
bool ParseUnsigned(const char* text, uint64_t& value) {
  value = 0;
  if (!text || !*text) return false;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(*p - '0');
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

// A signed decimal number within [min, max].
bool ParseSigned(const char* text, int64_t min, int64_t max, int64_t& value) {
  if (!text) return false;
  const bool negative = *text == '-';
  uint64_t magnitude = 0;
  if (!ParseUnsigned(negative ? text + 1 : text, magnitude) || magnitude > uint64_t(INT64_MAX)) return false;
  value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  return value >= min && value <= max;
}

}  // namespace batch

using batch::Lower;
using batch::ParseSigned;
using batch::ParseUnsigned;

// --- CPrintBatchFile -------------------------------------------------------

void CPrintBatchFile::Doc::GetBlock(uint8_t block[8]) const {
  std::memcpy(block, prefix, 4);
  const auto value = static_cast<int32_t>(number);
  std::memcpy(block + 4, &value, 4);
}

bool CPrintBatchFile::HasUnprintable() const {
  for (const Doc& doc : m_docs)
    if (!doc.IsValid()) return true;
  return false;
}

CPrintBatchFile::CPrintBatchFile(const Chaine& path) {
  if (!path.IsEmpty()) ReadBatchPrintFile(path);
}

bool CPrintBatchFile::ReadBatchPrintFile(const Chaine& path) {
  m_valid = false;
  const QByteArray native = QFile::encodeName(ToQString(path));
  const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  std::string bytes;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxFileSize;
  if (ok) {
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t read = 0;
    while (read < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + read, bytes.size() - read);
      if (n <= 0) break;
      read += static_cast<size_t>(n);
    }
    ok = read == bytes.size();
  }
  ::close(fd);
  return ok && ReadBatchPrintBytes(bytes.data(), bytes.size(), path);
}

bool CPrintBatchFile::ReadBatchPrintBytes(const char* data, size_t size, const Chaine& path) {
  m_valid = false;
  m_remaining = m_running = 0;
  m_folder = Chaine();
  m_close = false;
  m_failed = false;
  m_docs.clear();
  m_refused.clear();
  if (size > kMaxFileSize) return false;
  pugi::xml_document document;
  // No document type is read and no entity of one expanded.
  const pugi::xml_parse_result parsed =
      document.load_buffer(data, size, pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_auto);
  if (!parsed) return false;
  const pugi::xml_node root = document.document_element();
  if (std::strcmp(root.name(), kRoot) != 0) return false;
  if (const pugi::xml_attribute action = root.attribute("action")) m_close = Lower(action.value()) == "close";
  if (const pugi::xml_attribute folder = root.attribute("folder")) {
    if (std::strlen(folder.value()) > kMaxFolderLength) return false;
    m_folder = Chaine(folder.value());
  }
  for (pugi::xml_node node = root.child("doc"); node; node = node.next_sibling("doc")) {
    if (static_cast<int>(m_docs.size()) >= kMaxDocs) return false;
    Doc doc;
    bool refused = false;
    if (const pugi::xml_attribute a = node.attribute("type")) {
      int64_t type = 0;
      if (ParseSigned(a.value(), 0, 254, type)) doc.type = static_cast<uint8_t>(type);
      else refused = true;
    }
    if (const pugi::xml_attribute a = node.attribute("prefixe")) {
      // Only the first three characters.
      std::strncpy(doc.prefix, a.value(), 3);
      doc.prefix[3] = 0;
    }
    if (const pugi::xml_attribute a = node.attribute("numero")) {
      uint64_t number = 0;
      // A document number is at most 2147483647.
      if (ParseUnsigned(a.value(), number) && number <= uint64_t(INT32_MAX)) doc.number = static_cast<uint32_t>(number);
      else refused = true;
    }
    if (const pugi::xml_attribute a = node.attribute("modele")) {
      if (std::strlen(a.value()) > kMaxModelLength) refused = true;
      else doc.model = Chaine(a.value());
    }
    if (const pugi::xml_attribute a = node.attribute("nbex")) {
      uint64_t copies = 0;
      if (ParseUnsigned(a.value(), copies) && copies >= 1 && copies <= kMaxCopies) doc.copies = static_cast<int32_t>(copies);
      else refused = true;
    }
    if (const pugi::xml_attribute a = node.attribute("printerid")) {
      int64_t printer = 0;
      if (ParseSigned(a.value(), -1, INT32_MAX, printer)) doc.printerId = static_cast<int32_t>(printer);
      else refused = true;
    }
    if (refused) {
      // Kept in the list, never printed.
      m_refused.push_back(static_cast<int>(m_docs.size()));
      doc.type = 255;
    }
    doc.pending = true;
    m_docs.push_back(std::move(doc));
  }
  m_valid = true;
  m_path = path;
  for (const Doc& doc : m_docs)
    if (doc.IsValid()) ++m_remaining;
  m_running = 0;
  return true;
}
