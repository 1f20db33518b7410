#pragma once
// The commands of the statistics reports: the right of the command, the
// report dialog, then the output chosen.
#include <functional>

#include "base/Chaine.h"

class QWidget;

// Runs `build` under a print progress dialog captioned `caption`: each
// item it tells (code, name) shows, and the answer is false once the user
// cancelled. `build`'s result.
using RankingProgress = std::function<bool(const Chaine& code, const Chaine& name)>;
bool BuildWithProgress(const Chaine& caption, QWidget* parent, const std::function<bool(const RankingProgress&)>& build);

// "C&lients..." (20035): the monthly customer statistics.
void RunStatClient(QWidget* parent);

// "Synthèse des achats/ventes par collection..." (20418).
void RunStatCollection(QWidget* parent);

inline constexpr int kCommandStatClient = 20035;
inline constexpr int kCommandStatCollection = 20418;
// "&Articles..." (20036): the monthly article statistics (RunStatArticle).
inline constexpr int kCommandStatArticle = 20036;
