#pragma once
// The sale's link with the weighing-scale program: the scale link of the
// register (COpenScaleLink) as the ticket asks for it.
#include <memory>

#include "register/payment/COpenScaleLink.h"
#include "register/ticket/ITicketHost.h"

class CLienBalanceCaisse : public ILienBalance {
 public:
  // `balanceSociete`: the company's scale option.
  CLienBalanceCaisse(const CRegisterSettings& settings, bool balanceSociete);
  int Demarrer() override;
  // Weighs at the article's price of list `tarif` (0 to 4) incl. tax.
  double Peser(const CArticle& article, int tarif) override;
  void AfficherArticle(int quantite, double prixUnitaire, const Chaine& designation) override;
  void RazTicket() override;

 private:
  COpenScaleLink m_lien;
};
