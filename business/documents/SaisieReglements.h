#pragma once
// The payment entry asked of a parties list by the application's menu
// (0 customers, 1 suppliers, 2 the customers' relations page): held while
// that list stays open, ended by a payments window opened from it when
// that window goes. User-interface thread.

namespace saisie_reglements {

inline constexpr int kNbSaisies = 3;

bool& Demandee(int which);
// The payments window of `which` goes.
void Terminer(int which);

}  // namespace saisie_reglements
