#include "base/WideString.h"

WideString::WideString(unsigned id, HRESMODULE module, uint16_t language) : WideString() {
  LoadString(id, module, language);
}

bool WideString::LoadString(unsigned id, HRESMODULE module, uint16_t language) {
  const char16_t* text;
  int length;
  if (!FindResourceString(id, module, language, &text, &length)) return false;
  char16_t* buffer = GetBuffer(length);
  for (int i = 0; i < length; ++i) buffer[i] = text[i];
  ReleaseBuffer(length);
  return !IsEmpty();
}

bool WideString::LoadStringOrDefault(unsigned id, HRESMODULE module, uint16_t language) {
  if (LoadString(id, module, language)) return true;
  return language != LANG_NEUTRAL_ID && LoadString(id, module, LANG_DEFAULT_CHOICE);
}

bool WideString::LoadNeutralString(unsigned id, HRESMODULE module) {
  return LoadString(id, module, LANG_NEUTRAL_ID);
}

bool WideString::LoadUIString(unsigned id, HRESMODULE module) {
  return LoadStringOrDefault(id, module, GetResourceUILanguage());
}

bool WideString::LoadUIStringOr(unsigned id, HRESMODULE module, const WideString& fallback) {
  if (LoadString(id, module, GetResourceUILanguage())) return true;
  *this = fallback;
  return false;
}
