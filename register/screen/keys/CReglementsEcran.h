#pragma once
// CReglementsEcran: the sales screen as the ticket and the payment dialogs
// see it while a sale is paid. It opens the payment dialog (CReglementsDlg)
// and the one-payment dialog (CReglementDlg) over the screen, with the
// sale's currency, customer and salesperson, the postcode question and the
// customer display; it blocks the readers, shows the total on the preview
// and hands the dialog the ticket's customer and loyalty programme.
// User-interface thread.
#include <vector>

#include "base/Chaine.h"
#include "register/payment/CReglementsModele.h"
#include "register/ticket/ReglementsTicket.h"

class CEcranVenteFrame;
class CPiece;

class CReglementsEcran : public IReglementsTicket, public IReglementsHote {
 public:
  explicit CReglementsEcran(CEcranVenteFrame& frame) : m_frame(frame) {}

  // The payment dialog over `piece` with the rows `lignes`; `repris`: the
  // rows are the recorded payments of a ticket taken back.
  SResultatReglements Ouvrir(CPiece& piece, const std::vector<CReglementRecord>& lignes, bool repris);
  // The payments already recorded for the taken-back ticket `piece`, as
  // rows of the payment dialog.
  static std::vector<CReglementRecord> ReglementsEnregistres(const CPiece& piece);
  // The one-payment dialog, captioned `titre` (0: its own caption).
  SResultatReglement Ouvrir(const SDemandeReglement& demande, unsigned titre);

  // --- IReglementsTicket ------------------------------------------------------
  SResultatReglements OuvrirReglements(CPiece& piece, const std::vector<CReglementRecord>& lignes) override;
  SResultatReglement OuvrirReglement(const SDemandeReglement& demande) override { return Ouvrir(demande, 0); }
  void BloquerLecteurs(bool bloquer) override;
  void ValiderPave() override;

  // --- both --------------------------------------------------------------------
  void AfficherTotal() override;
  void AfficherTotalAfficheur() override;
  void AfficherReglement(const CReglementRecord& ligne, double rendu) override;
  CCashDro* GetCashDro() override;
  double EspecesEnCaisse() override { return IReglementsTicket::EspecesEnCaisse(); }

  // --- IReglementsHote -----------------------------------------------------------
  QWidget* Fenetre() override;
  bool IsTicketRepris() override;
  bool IsModeFormation() override;
  Chaine CodeClient() override;
  int GenreFidelite() override;
  void AbandonnerFidelite() override;
  bool OuvrirTiroirBalance() override;
  bool ChangerClient(const std::vector<uint8_t>& client) override;

  // The names the dialogs show: the customer's, and the salesperson's name
  // and first name.
  Chaine NomClient() const;
  Chaine NomVendeur() const;

 private:
  CEcranVenteFrame& m_frame;
};
