#pragma once
// EMailSender: hands a plain-text message to an SMTP server. The session
// upgrades to TLS (STARTTLS) when the server offers it, or refuses to go on
// without it when the settings require it. The password is only given to
// the server: it appears in no error text.
#include <string>
#include <vector>

struct EMailSettings {
  std::string server;  // host name or address, without scheme
  int port = 25;
  std::string sender;  // the envelope and "From" address
  std::string user;    // empty: no authentication
  std::string password;
  bool tlsRequired = false;
  long timeoutSeconds = 30;
};

struct EMailOutgoingAttachment {
  std::string name;  // the file name shown; line breaks and quotes are dropped
  std::string type = "application/octet-stream";
  std::string data;
};

// A header field of the caller's own ("X-..."): its name of letters,
// digits and '-', its value a text on one line.
struct EMailHeaderField {
  std::string name;
  std::string value;  // Windows-1252
};

struct EMailOutgoing {
  std::vector<std::string> to;
  std::vector<std::string> blindCopies;  // envelope only, never in the headers
  // Texts in Windows-1252, the system's text encoding.
  std::string subject;
  std::string text;  // line feeds or CR LF
  std::vector<EMailOutgoingAttachment> attachments;  // the message is multipart when any
  std::vector<EMailHeaderField> headers;             // after the subject
};

class EMailSender {
 public:
  explicit EMailSender(EMailSettings settings) : m_settings(std::move(settings)) {}

  // True once the server accepted the message for every recipient; false
  // with GetError() otherwise (bad settings or address, no server, refusal).
  bool Send(const EMailOutgoing& message);
  const std::string& GetError() const { return m_error; }

  // The message as it is sent (headers and body, CR LF line ends); exposed
  // for the tests.
  static std::string Compose(const std::string& sender, const EMailOutgoing& message);
  // True for an address usable on the envelope: one '@', no space, control
  // character or angle bracket.
  static bool IsValidAddress(const std::string& address);
  // True for a server name usable in a mail URL: letters, digits and
  // ".-_:[]" only (a host name, an IPv4 or a bracketed IPv6 address).
  static bool IsValidHost(const std::string& host);
  // True for the name of a header field of the caller's own: "X-" then
  // letters, digits and '-', at most 76 characters.
  static bool IsValidHeaderName(const std::string& name);

 private:
  EMailSettings m_settings;
  std::string m_error;
};
