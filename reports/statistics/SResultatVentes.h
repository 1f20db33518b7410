#pragma once
// SResultatVentes: the sales result of a period, for one register or all
// of them, summed from the cash-register tickets before the report prints.
#include <cstdint>

#include <vector>

#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

class IProgressDlg;

class SResultatVentes : public SPrintOption {
 public:
  // The figures handed to the report whole, from the period on.
  struct Resultat {
    EDate Debut;
    EDate Fin;
    double VentesTTC = 0;        // tickets incl. tax less their gift-voucher lines
    double VentesHT = 0;         // tickets excl. tax less their gift-voucher lines
    double RemisesHorsPromo = 0;
    double RemisesPromo = 0;
    double BaseFidelite = 0;
    double AutresMontants = 0;   // the three amounts after the ticket's total incl. tax
    uint32_t NbVentes = 0;       // tickets with a quantity sold or returned
    int16_t NbSansQuantite = 0;  // tickets whose quantities are all 0
    double QteHorsFidelite = 0;
    double QteFidelite = 0;
    double QteRetournee = 0;
    double AvoirsEmis = 0;
    double AvoirsUtilises = 0;
    double BonsAchatVendus = 0;
    double BonsAchatUtilises = 0;
    double PanierMoyen = 0;      // sales incl. tax / number of sales
    double QteMoyenne = 0;       // quantity outside loyalty / number of sales
    int32_t Caisse = 0;          // register id; 0 for all registers
  };
  enum class Issue { Imprimer, Rien, Annule };

  Resultat m_resultat;

  // Sums the period's tickets (invoiced ones left out) into the figures,
  // polling `progression` between tickets. Rien: no ticket in the range;
  // Annule: the user stopped the run (figures then not to be printed).
  Issue Calculer(IProgressDlg* progression);
  // The figures laid out as the structure "Résultat des ventes".
  std::vector<uint8_t> Enregistrement() const;
};
