#include "business/documents/BlocsTiers.h"

#include <cstring>

#include "framework/quenti/EPasswordHash.h"

namespace BlocsTiers {

void CopierBlocContact(void* destination, const void* bloc) {
  auto* out = static_cast<uint8_t*>(destination);
  std::memmove(out, bloc, kTailleBlocContact);
  WipePassword(out + kMotDePasseDansBloc, kTailleMotDePasseWeb);
}

}  // namespace BlocsTiers
