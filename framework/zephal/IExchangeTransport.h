#pragma once
// IExchangeTransport: the carrier of the exchange messages, the mailbox
// they arrive in and the way they leave. The manager (ZephalManager) calls
// it under its own lock, one thread at a time; Cancel alone may come from
// any thread, while another call runs.
#include <string>
#include <vector>

#include "base/Chaine.h"

struct EMailOutgoing;

class IExchangeTransport {
 public:
  virtual ~IExchangeTransport() = default;

  // Makes the mailbox ready for the calls below (a connection, a folder
  // that exists); a mailbox already open is used again. False when it
  // cannot be used.
  virtual bool Open() = 0;
  // Ends the use of the mailbox; `keep`: the connection may stay for the
  // next Open, since messages are still waiting to be taken.
  virtual void Close(bool keep) = 0;
  // The identifiers of the messages of the mailbox that may be exchange
  // messages, oldest first, at most kMaxMessages. False when the mailbox
  // cannot be read.
  virtual bool List(std::vector<Chaine>& ids) = 0;
  // The bytes of message `id` (only its header block with `headerOnly`),
  // leaving the message as it was in the mailbox (not even marked read).
  // False when there is no such message any more or it is too large.
  virtual bool Fetch(const Chaine& id, bool headerOnly, std::string& bytes) = 0;
  // Removes message `id` from the mailbox. False when it could not be.
  virtual bool Delete(const Chaine& id) = 0;
  // Hands `message` to the outgoing mail server. False with
  // GetError() when it did not go out.
  virtual bool Send(const EMailOutgoing& message) = 0;
  // Stops a transfer under way and every later one: they fail at once.
  // Any thread.
  virtual void Cancel() = 0;
  // What failed last, without any password.
  virtual const Chaine& GetError() const = 0;

  static constexpr size_t kMaxMessages = 10000;
};
