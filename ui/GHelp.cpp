#include "ui/GHelp.h"

namespace {
std::function<void(unsigned)>& Handler() {
  static std::function<void(unsigned)> handler;
  return handler;
}
}  // namespace

void SetHelpHandler(std::function<void(unsigned topic)> handler) { Handler() = std::move(handler); }

void RequestHelp(unsigned topic) {
  if (Handler()) Handler()(topic);
}
