#include "framework/mailer/EMailSender.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {

std::once_flag g_curlInit;

struct Upload {
  const std::string* data;
  size_t offset = 0;
};

size_t Lire(char* buffer, size_t size, size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  const size_t room = size * count;
  const size_t left = upload->data->size() - upload->offset;
  const size_t n = std::min(room, left);
  std::memcpy(buffer, upload->data->data() + upload->offset, n);
  upload->offset += n;
  return n;
}

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x80; });
}

std::string Base64(const std::string& in) {
  static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                       static_cast<unsigned char>(in[i + 2]);
    out += table[(v >> 18) & 63];
    out += table[(v >> 12) & 63];
    out += table[(v >> 6) & 63];
    out += table[v & 63];
  }
  if (i < in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += table[(v >> 18) & 63];
    out += table[(v >> 12) & 63];
    out += i + 1 < in.size() ? table[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// One line of text in quoted-printable, in lines of at most 76
// characters joined by soft line breaks.
std::string QuotedPrintable(const std::string& line) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  size_t width = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    const bool last = i + 1 == line.size();
    std::string piece;
    if ((c >= 33 && c <= 126 && c != '=') || (c == ' ' && !last) || (c == '\t' && !last))
      piece = static_cast<char>(c);
    else
      piece = {'=', hex[c >> 4], hex[c & 15]};
    if (width + piece.size() > 75) {
      out += "=\r\n";
      width = 0;
    }
    out += piece;
    width += piece.size();
  }
  return out;
}

// A header value on one line: line breaks would start headers of their own.
std::string UneLigne(const std::string& text) {
  std::string out;
  for (char c : text) out += (c == '\r' || c == '\n') ? ' ' : c;
  return out;
}

std::string Entete(const std::string& text) {
  const std::string ligne = UneLigne(text);
  return IsAscii(ligne) ? ligne : "=?windows-1252?B?" + Base64(ligne) + "?=";
}

// A value of the caller's own, in encoded words of at most 75 characters
// each on lines of their own (a long text would pass the line length the
// protocol allows): readers join adjacent encoded words without the
// folding between them. A short ASCII value that a reader could not take
// for an encoded word stays as it is.
std::string EnteteLongue(const std::string& text) {
  const std::string ligne = UneLigne(text);
  if (IsAscii(ligne) && ligne.size() <= 60 && ligne.find("=?") == std::string::npos) return ligne;
  std::string out;
  for (size_t i = 0; i < ligne.size(); i += 45) {
    if (!out.empty()) out += "\r\n ";
    out += "=?windows-1252?B?" + Base64(ligne.substr(i, 45)) + "?=";
  }
  return out;
}

std::string Crochets(const std::string& address) { return "<" + address + ">"; }

}  // namespace

bool EMailSender::IsValidAddress(const std::string& address) {
  if (address.empty() || address.size() > 254) return false;
  const size_t at = address.find('@');
  if (at == std::string::npos || at == 0 || at + 1 == address.size() || address.find('@', at + 1) != std::string::npos)
    return false;
  return std::none_of(address.begin(), address.end(), [](unsigned char c) {
    return c <= ' ' || c == 0x7f || c == '<' || c == '>' || c == '(' || c == ')' || c == ',' || c == ';' || c == '"' ||
           c == '\\';
  });
}

bool EMailSender::IsValidHost(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  return std::all_of(host.begin(), host.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':' || c == '[' || c == ']';
  });
}

bool EMailSender::IsValidHeaderName(const std::string& name) {
  if (name.size() < 3 || name.size() > 76 || (name[0] != 'X' && name[0] != 'x') || name[1] != '-') return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

std::string EMailSender::Compose(const std::string& sender, const EMailOutgoing& message) {
  char date[64] = {};
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &utc);
  std::string out;
  out += "Date: " + std::string(date) + "\r\n";
  out += "From: " + Crochets(UneLigne(sender)) + "\r\n";
  if (message.to.empty()) {
    out += "To: undisclosed-recipients:;\r\n";
  } else {
    std::string to;
    for (const std::string& a : message.to) to += (to.empty() ? "" : ", ") + Crochets(UneLigne(a));
    out += "To: " + to + "\r\n";
  }
  out += "Subject: " + Entete(message.subject) + "\r\n";
  for (const EMailHeaderField& field : message.headers)
    if (IsValidHeaderName(field.name)) out += field.name + ": " + EnteteLongue(field.value) + "\r\n";
  out += "MIME-Version: 1.0\r\n";
  // A boundary that no base64 line nor the text can hold.
  const std::string boundary = "=_Tralon_" + std::to_string(now) + "_" + std::to_string(message.attachments.size());
  if (!message.attachments.empty()) {
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
  }
  out += "Content-Type: text/plain; charset=windows-1252\r\n";
  // Bare line feeds become CR LF; a line starting with a dot is escaped by
  // the SMTP layer. A line longer than the protocol allows goes in
  // quoted-printable, cut by soft line breaks.
  std::vector<std::string> lines(1);
  for (char c : message.text) {
    if (c == '\r') continue;
    if (c == '\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  const bool longLines =
      std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return line.size() > 998; });
  out += longLines ? "Content-Transfer-Encoding: quoted-printable\r\n\r\n" : "Content-Transfer-Encoding: 8bit\r\n\r\n";
  for (const std::string& line : lines) out += (longLines ? QuotedPrintable(line) : line) + "\r\n";
  for (const EMailOutgoingAttachment& attachment : message.attachments) {
    std::string name;
    for (char c : UneLigne(attachment.name))
      if (c != '"' && c != '\\') name += c;
    out += "--" + boundary + "\r\n";
    out += "Content-Type: " + UneLigne(attachment.type) + "; name=\"" + Entete(name) + "\"\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "Content-Disposition: attachment; filename=\"" + Entete(name) + "\"\r\n\r\n";
    const std::string encoded = Base64(attachment.data);
    for (size_t i = 0; i < encoded.size(); i += 76) out += encoded.substr(i, 76) + "\r\n";
  }
  if (!message.attachments.empty()) out += "--" + boundary + "--\r\n";
  return out;
}

bool EMailSender::Send(const EMailOutgoing& message) {
  m_error.clear();
  if (!IsValidHost(m_settings.server) || m_settings.port <= 0 || m_settings.port > 65535) {
    m_error = "invalid mail server setting";
    return false;
  }
  if (!IsValidAddress(m_settings.sender)) {
    m_error = "invalid sender address";
    return false;
  }
  std::vector<std::string> recipients = message.to;
  recipients.insert(recipients.end(), message.blindCopies.begin(), message.blindCopies.end());
  if (recipients.empty()) {
    m_error = "no recipient";
    return false;
  }
  for (const EMailHeaderField& field : message.headers)
    if (!IsValidHeaderName(field.name)) {
      m_error = "invalid header name: " + UneLigne(field.name);
      return false;
    }
  for (const std::string& a : recipients)
    if (!IsValidAddress(a)) {
      m_error = "invalid recipient address: " + UneLigne(a);
      return false;
    }

  std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (!curl) {
    m_error = "mail client unavailable";
    return false;
  }
  const std::string url = "smtp://" + m_settings.server + ":" + std::to_string(m_settings.port);
  const std::string data = Compose(m_settings.sender, message);
  Upload upload{&data};
  curl_slist* rcpt = nullptr;
  for (const std::string& a : recipients) rcpt = curl_slist_append(rcpt, Crochets(a).c_str());
  const std::string from = Crochets(m_settings.sender);
  char erreur[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
  curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(m_settings.tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, Lire);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(data.size()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, m_settings.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, m_settings.timeoutSeconds * 4);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, erreur);
  if (!m_settings.user.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_settings.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_settings.password.c_str());
  }
  const CURLcode code = curl_easy_perform(curl);
  if (code != CURLE_OK) m_error = erreur[0] ? erreur : curl_easy_strerror(code);
  curl_slist_free_all(rcpt);
  curl_easy_cleanup(curl);
  return code == CURLE_OK;
}
