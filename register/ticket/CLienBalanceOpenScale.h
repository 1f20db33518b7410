#pragma once
// CLienBalanceOpenScale: the ticket's scale link over the weighing-scale
// program's link (COpenScaleLink). An article is weighed at the ticket's
// price level: the article's sale price (all taxes included) of that
// level, its label, and "EPLCMD020" in place of "EPLCMD019" for an article
// priced per 100 g. User-interface thread.
#include <memory>

#include "register/payment/COpenScaleLink.h"
#include "register/ticket/ITicketHost.h"

class CRegisterSettings;

class CLienBalanceOpenScale : public ILienBalance {
 public:
  // `settings` outlives the link. `balanceSociete`: the company's scale
  // option. `attente` and `programmes`: null for the real ones.
  CLienBalanceOpenScale(const CRegisterSettings& settings, bool balanceSociete, IAttente* attente = nullptr,
                        IProgrammes* programmes = nullptr);

  int Demarrer() override;
  double Peser(const CArticle& article, int tarif) override;
  void AfficherArticle(int quantite, double prixUnitaire, const Chaine& designation) override;
  void RazTicket() override;
  void EnvoyerTotal(int lignes, double montant) override;
  bool OuvrirTiroir() override { return m_lien.OuvrirTiroir(); }
  void FinVente() override { m_lien.Effacer(); }
  bool Tare() override { return m_lien.Tare(); }
  void Arreter(bool quitter) override { m_lien.Arreter(quitter); }

  // The scale link, for the sales screen's keys (total, tare, drawer, stop).
  COpenScaleLink& GetLien() { return m_lien; }

  // What the scale is sent for an article record at price level `tarif`
  // (a level outside 0 to 4 reads as 0).
  static double PrixNiveau(const uint8_t* article, int tarif);
  static bool PrixAuxCentGrammes(const uint8_t* article);

 private:
  COpenScaleLink m_lien;
};
