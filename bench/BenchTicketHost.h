#pragma once
// What the register's benchmarks share: the sales screen without a screen
// (rows kept, prompts answered), and the bar code of the article of a line.
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "register/ticket/CLigneRecord.h"
#include "register/ticket/ITicketHost.h"

namespace bench {

// The sales screen without a screen: rows kept, prompts answered.
class Hote : public ITicketHost {
 public:
  Etat etat;
  CGrilleTicket grille;
  SAfficheurTextes afficheur;
  Etat& GetEtat() override { return etat; }
  void MessageBoxCaisse(unsigned, const Chaine&, Icone) override {}
  void EnvoyerCommande(int) override {}
  CGrilleTicket* GetGrille() override { return &grille; }
  void OnLigneAjoutee(CLigneRecord*) override {}
  void MAJBoutonsFonctions() override {}
  SAfficheurTextes* GetAfficheur() override { return &afficheur; }
  void UpdateCaptions() override {}
  bool HasTouche(int) override { return true; }
  void SetToucheCochee(int, bool) override {}
  double GetValeurPave() override { return 0; }
  int GetNbDecimalesPave() override { return -1; }
  void SetValeurPave(double) override {}
  void EffacerPave() override {}
  bool SaisirPrixUnitaire(const Chaine&, double&) override { return false; }
  bool ChoisirGamme(const Chaine&, bool) override { return false; }
  std::vector<SArticleLie> ChoisirArticlesLies(const Chaine&, const std::vector<SArticleLie>&) override { return {}; }
  bool Demander(unsigned, const Chaine&, Icone, bool) override { return true; }
  bool SaisirMotDePasseVendeur(const Chaine&) override { return true; }
  bool ChoisirArticleFidelite(const uint8_t*, int) override { return false; }
  bool SaisirVendeur() override { return true; }
  void Fermer() override {}
  std::unique_ptr<ILienBalance> CreerLienBalance() override { return nullptr; }
};

inline Chaine CodeBarre(int i) {
  Chaine code;
  code.Format("BC%06d", i);
  return code;
}

}  // namespace bench
