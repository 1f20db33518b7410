#pragma once
// The commands of the stock reports: the report dialog, then the output
// chosen.
class IStockStateStatistics;
class QWidget;

// "&Mouvements..." (20034).
void RunMouvementsStock(QWidget* parent);
// "&Etat de stock..." (20037), its figures from `statistics`.
void RunEtatStock(QWidget* parent, IStockStateStatistics* statistics);
// "&Réapprovisionnement..." (20041).
void RunReappro(QWidget* parent);

// "&Disponibilité..." (20084).
void RunDisponibiliteStock(QWidget* parent);

// The model families of the reports.
inline constexpr char kFamilleReappro[] = "Articles!Réappro";
inline constexpr char kFamilleDispo[] = "Articles!Dispo";
