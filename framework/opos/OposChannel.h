#pragma once
// The ways our service objects reach their hardware: a TCP socket (a
// network printer, port 9100 unless told), a file that receives whatever is
// sent (the virtual device, for tests and demonstrations), or a port that
// the peripheral library opens (serial line, print queue, device file).
//
// A connection is written in the service object's settings as
// "tcp:<host>[:<port>]", "fichier:<path>" or a port name. Used on the
// thread of the control that owns the channel; every wait is bounded.
#include <memory>
#include <string>

#include "base/Chaine.h"

class IOposChannel {
 public:
  virtual ~IOposChannel() = default;
  // Makes sure the device can be reached, and holds it where the way needs
  // it (a port); false when it cannot be reached.
  virtual bool Connect() = 0;
  // Sends one whole job; false when it did not all leave.
  virtual bool Send(const std::string& bytes) = 0;
  // Gives back what Connect held.
  virtual void Disconnect() = 0;
};

// Milliseconds a socket may take to connect and to take a job.
constexpr int kOposSocketTimeoutMs = 5000;
constexpr int kOposDefaultTcpPort = 9100;

// The channel of a connection text; null for an empty or malformed one, or
// a port name while no port opener is installed.
std::unique_ptr<IOposChannel> OpenOposChannel(const Chaine& connection);

// The opener of port names, which the peripheral library installs (null:
// none).
using OposPortChannelOpener = std::unique_ptr<IOposChannel> (*)(const Chaine& port);
void SetOposPortChannelOpener(OposPortChannelOpener opener);
