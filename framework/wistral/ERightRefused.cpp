#include "framework/wistral/ERightRefused.h"

#include "framework/wistral/EWistral.h"

bool CheckRight(int right, Chaine* message) {
  if (right == 0 || EWistral::HasRight(right)) return true;
  if (message) message->LoadString(61205);
  return false;
}
