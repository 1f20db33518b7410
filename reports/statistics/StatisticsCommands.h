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

// "C&lients..." (20035): the monthly customer statistics; the register
// program's form (`registerProgram`) has no post-code range and no
// advanced export.
void RunStatClient(QWidget* parent, bool registerProgram = false);

// "&Fournisseurs..." (20055): the monthly supplier statistics (not in the
// register program).
void RunStatFourn(QWidget* parent);

// "Synthèse des achats/ventes par collection..." (20418).
void RunStatCollection(QWidget* parent);

// The monthly statistics of the article (20115), customer (20116) and
// supplier (20117) families and of the article collections (20419); the
// register program's article-family form (`registerProgram`) offers no
// advanced export.
void RunStatFamille(QWidget* parent, int command, bool registerProgram = false);

// The comparative statistics of the customers (20038) and of the
// suppliers (20787) over four periods.
void RunStatComparative(QWidget* parent, int command);

inline constexpr int kCommandStatClient = 20035;
inline constexpr int kCommandStatCollection = 20418;
// "&Articles..." (20036): the monthly article statistics (RunStatArticle).
inline constexpr int kCommandStatArticle = 20036;
inline constexpr int kCommandStatFourn = 20055;
inline constexpr int kCommandStatFamArt = 20115;
inline constexpr int kCommandStatFamCli = 20116;
inline constexpr int kCommandStatFamFrn = 20117;
inline constexpr int kCommandStatCollArt = 20419;
inline constexpr int kCommandStatComparatives = 20038;
inline constexpr int kCommandStatComparativesFourn = 20787;

// "&Palmarès de rotation" (20139): the stock rotation ranking; the
// computation under a progress dialog that can stop it, then the report,
// or "Il n'y a rien à imprimer" when no article left stock or the user
// stopped.
void RunPalmaresRotation(QWidget* parent);
inline constexpr int kCommandPalmaresRotation = 20139;

// "&Commissions Commerciaux..." (20069): the representatives' commissions.
void RunComRep(QWidget* parent);
inline constexpr int kCommandComRep = 20069;

// "&Statistiques croisées..." of the customers (20081) and of the
// suppliers (20083): the dialog, the computation under a progress dialog
// that can be stopped (then nothing is printed), the report.
void RunStatCroisees(QWidget* parent, int command);
inline constexpr int kCommandStatCroiseesClients = 20081;
inline constexpr int kCommandStatCroiseesFourn = 20083;
