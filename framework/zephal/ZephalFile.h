#pragma once
// The files of the exchange: a received message of the mailbox folder, a
// file to attach. Both are read whole, at most a message's size.
#include <string>

#include "base/Chaine.h"

// The bytes of the regular file `path`; false, `bytes` emptied, when it
// cannot be read, is no regular file (nor, with `noLink`, a symbolic link
// to one) or holds more than EMailMessage::kTailleMax bytes.
bool ReadExchangeFile(const Chaine& path, bool noLink, std::string& bytes);
