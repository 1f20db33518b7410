#pragma once
// The commands of the statistics reports: the right of the command, the
// report dialog, then the output chosen.
class QWidget;

// "C&lients..." (20035): the monthly customer statistics.
void RunStatClient(QWidget* parent);

// "Synthèse des achats/ventes par collection..." (20418).
void RunStatCollection(QWidget* parent);

inline constexpr int kCommandStatClient = 20035;
inline constexpr int kCommandStatCollection = 20418;

// "&Commissions Commerciaux..." (20069): the representatives' commissions.
void RunComRep(QWidget* parent);
inline constexpr int kCommandComRep = 20069;
