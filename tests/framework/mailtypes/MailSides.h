#pragma once
// Each side of the mail, written in its own file with only its own
// library's header, as the programs' sources are.
#include <string>

namespace mailsides {

// Reads a mail of `count` attachments, copies its list and grows it by one;
// returns the names and sizes of the attachments, "name:size;" each.
std::string ReadReceived(int count);
// Composes a mail of `count` attachments after copying and growing its
// list the same way; returns the composed message.
std::string ComposeOutgoing(int count);

}  // namespace mailsides
