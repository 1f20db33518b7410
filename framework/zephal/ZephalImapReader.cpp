#include "framework/zephal/ZephalImapReader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr size_t kMorceau = 64 * 1024;

bool EgalSansCasse(const std::string& text, size_t at, const char* word) {
  const size_t n = std::strlen(word);
  if (text.size() < at + n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(text[at + i])) != std::toupper(static_cast<unsigned char>(word[i])))
      return false;
  return true;
}

// The size of the literal that ends `line` ("{n}" or "{n+}"); false when
// the line ends otherwise or the size is no number.
bool TailleLitterale(const std::string& line, size_t& size, size_t& start) {
  if (line.empty() || line.back() != '}') return false;
  const size_t open = line.rfind('{');
  if (open == std::string::npos) return false;
  size_t end = line.size() - 1;
  if (end > open + 1 && line[end - 1] == '+') --end;
  if (end == open + 1 || end - open - 1 > 10) return false;
  size_t n = 0;
  for (size_t i = open + 1; i < end; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) return false;
    n = n * 10 + static_cast<size_t>(line[i] - '0');
  }
  size = n;
  start = open;
  return true;
}

// The words of `text` split at blanks, brackets and parentheses kept apart.
std::vector<std::string> Mots(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '(' || c == ')' || c == '[' || c == ']') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (c != ' ') words.emplace_back(1, c);
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

bool Nombre(const std::string& word, uint32_t& value) {
  if (word.empty() || word.size() > 10) return false;
  uint64_t n = 0;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  if (n > 0xFFFFFFFFu) return false;
  value = static_cast<uint32_t>(n);
  return true;
}

}  // namespace

bool ZephalImapReader::Fill() {
  if (m_position > 0) {
    m_buffer.erase(0, m_position);
    m_position = 0;
  }
  char chunk[kMorceau];
  size_t got = 0;
  if (!m_source(chunk, sizeof chunk, got) || got == 0 || got > sizeof chunk) return false;
  m_total += got;
  if (m_total > kOctetsMax) return false;
  m_buffer.append(chunk, got);
  return true;
}

bool ZephalImapReader::Line(std::string& line) {
  for (;;) {
    const size_t eol = m_buffer.find('\n', m_position);
    if (eol != std::string::npos) {
      size_t end = eol;
      if (end > m_position && m_buffer[end - 1] == '\r') --end;
      if (end - m_position > kLigneMax) return false;
      line.assign(m_buffer, m_position, end - m_position);
      m_position = eol + 1;
      return true;
    }
    if (m_buffer.size() - m_position > kLigneMax || !Fill()) return false;
  }
}

bool ZephalImapReader::Bytes(size_t count, std::string& out) {
  if (count > kLitteralMax) return false;
  while (m_buffer.size() - m_position < count)
    if (!Fill()) return false;
  out.assign(m_buffer, m_position, count);
  m_position += count;
  return true;
}

ZephalImapReader::Status ZephalImapReader::Read(const std::string& tag, std::vector<ZephalImapResponse>& responses) {
  m_total = m_buffer.size() - m_position;
  m_statusText.clear();
  size_t count = 0;
  std::string line;
  while (Line(line)) {
    if (tag.empty()) {
      // The greeting.
      if (EgalSansCasse(line, 0, "* OK") || EgalSansCasse(line, 0, "* PREAUTH")) return kOk;
      return EgalSansCasse(line, 0, "* BYE") ? kNo : kFailed;
    }
    if (line.compare(0, 2, "* ") == 0) {
      if (++count > kReponsesMax) return kFailed;
      ZephalImapResponse response;
      size_t size = 0, start = 0;
      while (TailleLitterale(line, size, start)) {
        response.text.append(line, 0, start).append("{}");
        std::string literal;
        if (!Bytes(size, literal)) return kFailed;
        response.literals.push_back(std::move(literal));
        if (!Line(line)) return kFailed;
      }
      response.text += line;
      responses.push_back(std::move(response));
      continue;
    }
    if (line.compare(0, 1, "+") == 0) return kFailed;
    if (line.size() > tag.size() && line.compare(0, tag.size(), tag) == 0 && line[tag.size()] == ' ') {
      const size_t at = tag.size() + 1;
      const size_t end = line.find(' ', at);
      m_statusText = end == std::string::npos ? std::string() : line.substr(end + 1);
      if (EgalSansCasse(line, at, "OK ") || (line.size() == at + 2 && EgalSansCasse(line, at, "OK"))) return kOk;
      if (EgalSansCasse(line, at, "NO")) return kNo;
      return kBad;
    }
    // Another command's status line: not ours.
  }
  return kFailed;
}

namespace zephal_imap {

bool SearchResult(const std::vector<ZephalImapResponse>& responses, size_t limit, std::vector<uint32_t>& numbers) {
  bool found = false;
  for (const ZephalImapResponse& response : responses) {
    const std::vector<std::string> words = Mots(response.text);
    if (words.size() < 2 || words[0] != "*" || !EgalSansCasse(words[1], 0, "SEARCH") || words[1].size() != 6) continue;
    found = true;
    for (size_t i = 2; i < words.size() && numbers.size() < limit; ++i) {
      uint32_t n = 0;
      if (Nombre(words[i], n) && n > 0) numbers.push_back(n);
    }
  }
  return found;
}

bool FetchedBody(const std::vector<ZephalImapResponse>& responses, uint32_t uid, std::string& body) {
  for (const ZephalImapResponse& response : responses) {
    if (response.literals.empty()) continue;
    const std::vector<std::string> words = Mots(response.text);
    if (words.size() < 4 || words[0] != "*" || !EgalSansCasse(words[2], 0, "FETCH") || words[2].size() != 5) continue;
    for (size_t i = 3; i + 1 < words.size(); ++i) {
      uint32_t n = 0;
      if (words[i].size() == 3 && EgalSansCasse(words[i], 0, "UID") && Nombre(words[i + 1], n) && n == uid) {
        body = response.literals.front();
        return true;
      }
    }
  }
  return false;
}

uint32_t UidValidity(const std::vector<ZephalImapResponse>& responses) {
  for (const ZephalImapResponse& response : responses) {
    const std::vector<std::string> words = Mots(response.text);
    for (size_t i = 0; i + 2 < words.size(); ++i) {
      uint32_t n = 0;
      if (words[i] == "[" && words[i + 1].size() == 11 && EgalSansCasse(words[i + 1], 0, "UIDVALIDITY") &&
          Nombre(words[i + 2], n))
        return n;
    }
  }
  return 0;
}

bool HasCapability(const std::vector<ZephalImapResponse>& responses, const char* capability) {
  for (const ZephalImapResponse& response : responses) {
    const std::vector<std::string> words = Mots(response.text);
    if (words.size() < 2 || words[0] != "*" || words[1].size() != 10 || !EgalSansCasse(words[1], 0, "CAPABILITY"))
      continue;
    for (size_t i = 2; i < words.size(); ++i)
      if (words[i].size() == std::strlen(capability) && EgalSansCasse(words[i], 0, capability)) return true;
  }
  return false;
}

bool Quoted(const std::string& text, std::string& quoted) {
  quoted = "\"";
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u == 0 || u == '\r' || u == '\n' || u > 127) return false;
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return true;
}

}  // namespace zephal_imap
