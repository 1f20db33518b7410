#include "register/payment/CashDroAnswer.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <utility>
#include <vector>

namespace cashdro {

namespace {

bool TooDeep(const pugi::xml_node& root) {
  std::vector<std::pair<pugi::xml_node, int>> stack{{root, 1}};
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    if (depth > kMaxAnswerDepth) return true;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
      stack.emplace_back(child, depth + 1);
  }
  return false;
}

}  // namespace

int64_t MaxTaken(int64_t askedCents) {
  const int64_t asked = askedCents < 0 ? -askedCents : askedCents;
  const int64_t ten = asked > INT64_MAX / 10 ? INT64_MAX : asked * 10;
  return ten > 100000 ? ten : 100000;
}

std::optional<int64_t> AmountTaken(std::string_view text, int64_t askedCents) {
  if (text.size() > kMaxAnswerSize) return std::nullopt;
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto)) return std::nullopt;
  if (TooDeep(document)) return std::nullopt;
  const pugi::xml_node root = document.document_element();
  const pugi::xml_node amount = root.child("ImporteCobrado");
  if (!amount) return std::nullopt;
  std::string_view value = amount.text().get();
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t' || value.front() == '\r' || value.front() == '\n'))
    value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r' || value.back() == '\n'))
    value.remove_suffix(1);
  if (value.empty() || value.size() > 15) return std::nullopt;
  int64_t cents = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    cents = cents * 10 + (c - '0');
  }
  if (cents > MaxTaken(askedCents)) return std::nullopt;
  return cents;
}

}  // namespace cashdro
