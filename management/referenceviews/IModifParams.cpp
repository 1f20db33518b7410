#include "management/referenceviews/IModifParams.h"

namespace {
IModifParams::Factory& CurrentFactory() {
  static IModifParams::Factory factory;
  return factory;
}
}  // namespace

void IModifParams::SetFactory(Factory factory) { CurrentFactory() = std::move(factory); }

std::unique_ptr<IModifParams> IModifParams::Create(Kind kind, const uint8_t* famille) {
  return CurrentFactory() ? CurrentFactory()(kind, famille) : nullptr;
}
