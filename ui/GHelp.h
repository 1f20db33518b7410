#pragma once
// Context help: windows ask for a help topic by number; the application
// installs what shows it. Without a handler a request does nothing.
#include <functional>

void SetHelpHandler(std::function<void(unsigned topic)> handler);
void RequestHelp(unsigned topic);
// The topic of a dialog or page template: 0x20000 + its number.
constexpr unsigned HelpTopicOfTemplate(unsigned templateId) { return 0x20000 + templateId; }
