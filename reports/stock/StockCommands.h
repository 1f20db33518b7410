#pragma once
// The commands of the stock reports: the report dialog, then the output
// chosen.
#include <memory>

class IStockStateStatistics;
class QWidget;

// "&Mouvements..." (20034).
void RunMouvementsStock(QWidget* parent);
// "&Etat de stock..." (20037), its figures from `statistics`.
void RunEtatStock(QWidget* parent, IStockStateStatistics* statistics);
// The same, `statistics` kept with the report until its run is over.
void RunEtatStock(QWidget* parent, std::unique_ptr<IStockStateStatistics> statistics);
// "&Réapprovisionnement..." (20041).
void RunReappro(QWidget* parent);

// "&Disponibilité..." (20084).
void RunDisponibiliteStock(QWidget* parent);

// The model families of the reports.
inline constexpr char kFamilleReappro[] = "Articles!Réappro";
inline constexpr char kFamilleDispo[] = "Articles!Dispo";
