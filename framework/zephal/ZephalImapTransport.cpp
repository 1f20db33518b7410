#include "framework/zephal/ZephalImapTransport.h"

#include <curl/curl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <mutex>

#include "base/StringText.h"
#include "framework/zephal/ZephalHeaders.h"

namespace {

// What failed (resources/strings/zephal.*.txt).
enum {
  kReglagesInvalides = 64042,
  kClientIndisponible = 64043,
  kBoiteFermee = 64044,
  kSansReponse = 64045,
  kConnexionPerdue = 64046,
  kRefus = 64047
};

std::once_flag g_curlImap;

CURL* Curl(void* handle) { return static_cast<CURL*>(handle); }

// The transfer stops as soon as the transport is cancelled.
int Progression(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

}  // namespace

ZephalImapTransport::ZephalImapTransport(ZephalImapSettings imap, EMailSettings smtp)
    : m_imap(std::move(imap)), m_smtp(std::move(smtp)) {}

ZephalImapTransport::~ZephalImapTransport() { Disconnect(!m_cancelled); }

bool ZephalImapTransport::Connect() {
  m_error.Empty();
  std::string mailbox;
  if (!EMailSender::IsValidHost(m_imap.server) || m_imap.port <= 0 || m_imap.port > 65535 ||
      !zephal_imap::Quoted(m_imap.mailbox, mailbox) || m_imap.mailbox.empty()) {
    m_error = Texte(kReglagesInvalides);
    return false;
  }
  std::call_once(g_curlImap, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (!curl) {
    m_error = Texte(kClientIndisponible);
    return false;
  }
  const bool implicit = m_imap.port == 993;
  const std::string url = std::string(implicit ? "imaps://" : "imap://") + m_imap.server + ":" +
                          std::to_string(m_imap.port) + "/";
  char erreur[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "imap,imaps");
  // Plain text to this computer's own loopback address only.
  if (!implicit)
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     static_cast<long>(m_imap.server == "127.0.0.1" ? CURLUSESSL_TRY : CURLUSESSL_ALL));
  curl_easy_setopt(curl, CURLOPT_USERNAME, m_imap.user.c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, m_imap.password.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, m_imap.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, m_imap.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, m_imap.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progression);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_cancelled);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, erreur);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  curl_socket_t socket = CURL_SOCKET_BAD;
  if (code == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &socket);
  if (code != CURLE_OK || socket == CURL_SOCKET_BAD) {
    m_error = erreur[0] ? erreur : curl_easy_strerror(code);
    curl_easy_cleanup(curl);
    return false;
  }
  m_curl = curl;
  m_socket = socket;
  m_tag = 0;
  m_reader = std::make_unique<ZephalImapReader>(
      [this](char* buffer, size_t size, size_t& got) { return Receive(buffer, size, got); });
  std::vector<ZephalImapResponse> responses;
  if (Command("SELECT " + mailbox, responses) != ZephalImapReader::kOk) {
    if (m_error.IsEmpty()) m_error = Texte(kBoiteFermee);
    Disconnect(m_curl != nullptr);
    return false;
  }
  m_uidValidity = zephal_imap::UidValidity(responses);
  responses.clear();
  m_uidPlus = Command("CAPABILITY", responses) == ZephalImapReader::kOk &&
              zephal_imap::HasCapability(responses, "UIDPLUS");
  return m_curl != nullptr;
}

void ZephalImapTransport::Disconnect(bool polite) {
  if (!m_curl) return;
  if (polite && !m_cancelled) {
    std::vector<ZephalImapResponse> responses;
    Command("LOGOUT", responses);
  }
  if (!m_curl) return;
  // The library's own goodbye then fails at once rather than wait on a
  // server that may not answer.
  ::shutdown(static_cast<int>(m_socket), SHUT_RDWR);
  curl_easy_cleanup(Curl(m_curl));
  m_curl = nullptr;
  m_socket = -1;
  m_reader.reset();
}

bool ZephalImapTransport::Wait(bool forWriting) {
  for (;;) {
    if (m_cancelled) return false;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      m_error = Texte(kSansReponse);
      return false;
    }
    // Short slices, so that a cancel is seen soon.
    pollfd p{static_cast<int>(m_socket), static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
    const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

bool ZephalImapTransport::Receive(char* buffer, size_t size, size_t& got) {
  for (;;) {
    size_t n = 0;
    const CURLcode code = curl_easy_recv(Curl(m_curl), buffer, size, &n);
    if (code == CURLE_OK) {
      got = n;
      return n > 0;
    }
    if (code != CURLE_AGAIN || !Wait(false)) return false;
  }
}

bool ZephalImapTransport::SendAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    size_t n = 0;
    const CURLcode code = curl_easy_send(Curl(m_curl), bytes.data() + done, bytes.size() - done, &n);
    if (code == CURLE_OK) {
      done += n;
      continue;
    }
    if (code != CURLE_AGAIN || !Wait(true)) return false;
  }
  return true;
}

ZephalImapReader::Status ZephalImapTransport::Command(const std::string& command,
                                                     std::vector<ZephalImapResponse>& responses) {
  if (!m_curl || m_cancelled) return ZephalImapReader::kFailed;
  m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_imap.timeoutSeconds);
  const std::string tag = "Z" + std::to_string(++m_tag);
  ZephalImapReader::Status status = ZephalImapReader::kFailed;
  if (SendAll(tag + " " + command + "\r\n")) status = m_reader->Read(tag, responses);
  if (status == ZephalImapReader::kFailed) {
    if (m_error.IsEmpty()) m_error = Texte(kConnexionPerdue);
    Disconnect(false);
  } else if (status != ZephalImapReader::kOk && m_error.IsEmpty()) {
    m_error.FormatId(kRefus, m_reader->GetStatusText().substr(0, 200).c_str());
  }
  return status;
}

bool ZephalImapTransport::Open() {
  if (m_cancelled) return false;
  if (m_curl) {
    std::vector<ZephalImapResponse> responses;
    if (Command("NOOP", responses) == ZephalImapReader::kOk) return true;
    Disconnect(false);
  }
  return Connect();
}

void ZephalImapTransport::Close(bool keep) {
  if (!keep) Disconnect(true);
}

uint32_t ZephalImapTransport::Uid(const Chaine& id) const {
  Chaine validity, uid;
  if (!id.SplitAtChar('.', validity, uid)) return 0;
  const std::string v = validity.GetString(), u = uid.GetString();
  const auto chiffres = [](const std::string& t) {
    return !t.empty() && t.size() <= 10 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!chiffres(v) || !chiffres(u)) return 0;
  if (std::stoull(v) != m_uidValidity) return 0;
  const unsigned long long n = std::stoull(u);
  return n > 0 && n <= 0xFFFFFFFFull ? static_cast<uint32_t>(n) : 0;
}

bool ZephalImapTransport::List(std::vector<Chaine>& ids) {
  ids.clear();
  std::vector<ZephalImapResponse> responses;
  if (Command(std::string("UID SEARCH UNDELETED HEADER ") + zephal_headers::kReference + " \"\"", responses) !=
      ZephalImapReader::kOk)
    return false;
  std::vector<uint32_t> uids;
  zephal_imap::SearchResult(responses, kMaxMessages, uids);
  std::sort(uids.begin(), uids.end());
  for (uint32_t uid : uids) ids.push_back(Chaine((std::to_string(m_uidValidity) + "." + std::to_string(uid)).c_str()));
  return true;
}

bool ZephalImapTransport::Fetch(const Chaine& id, bool headerOnly, std::string& bytes) {
  bytes.clear();
  const uint32_t uid = Uid(id);
  if (!uid || !m_curl) return false;
  std::vector<ZephalImapResponse> responses;
  const std::string command = "UID FETCH " + std::to_string(uid) + (headerOnly ? " (UID BODY.PEEK[HEADER])" : " (UID BODY.PEEK[])");
  return Command(command, responses) == ZephalImapReader::kOk && zephal_imap::FetchedBody(responses, uid, bytes);
}

bool ZephalImapTransport::Delete(const Chaine& id) {
  const uint32_t uid = Uid(id);
  if (!uid || !m_curl) return false;
  std::vector<ZephalImapResponse> responses;
  if (Command("UID STORE " + std::to_string(uid) + " +FLAGS.SILENT (\\Deleted)", responses) != ZephalImapReader::kOk)
    return false;
  // Without UIDPLUS the message stays marked: every later listing leaves
  // it out, and the server expunges it with the others.
  if (m_uidPlus) Command("UID EXPUNGE " + std::to_string(uid), responses);
  return true;
}

bool ZephalImapTransport::Send(const EMailOutgoing& message) {
  m_error.Empty();
  if (m_cancelled) return false;
  EMailSender sender(m_smtp);
  if (sender.Send(message)) return true;
  m_error = sender.GetError().c_str();
  return false;
}
