// The function keys that build and correct the sale: lines, comments,
// designations, returns, price lists, customer, salesperson and the rest.
// The pad reaches them through the frame once its one rights check passed.
// Each handler reads the grid's selection, opens the dialog the operation
// needs and leaves the work to the ticket. User-interface thread.
#pragma once

#include <cstdint>
#include <vector>

class CEcranVenteFrame;
class CGrilleTicket;
class CLigne;
class CLigneRecord;
class CTicket;
class QWidget;

class CTouchesVente {
 public:
  explicit CTouchesVente(CEcranVenteFrame& frame);

  // Runs the key's command; false when the command is none of these keys.
  // In layout-edit mode the keys are taken and do nothing.
  bool Executer(int commande);

  // The salesperson entry: the salesperson chosen (over `parent`, the
  // screen when null) becomes the whole ticket's and the preview pane
  // shows his name. False when the choice was cancelled; true with nothing
  // changed for a code the table no longer has.
  bool SaisirVendeur(QWidget* parent);

 private:
  // Line keys (CTouchesVenteLignes.cpp).
  void SupprimerLignes();
  void AnnulerLigne();
  void Commentaire();
  void Designation();
  void Offrir();
  void SaisirDimensions();
  void NumeroSerie();
  void Reservation();
  void ArticlesReserves();

  // Sale keys (CTouchesVente.cpp).
  void RechercheArticle();
  void RetourArticle();
  void PrixUnitaire();
  void SousTotal();
  void Regroupement();
  void Tarif(uint8_t index);
  void Tarifs();
  void TicketTTC();
  void Client();
  void Vendeur();
  void ChequesCadeau();
  void VendreAbonnement();
  void UtiliserAbonnement();

  // A sale in progress, started when there is none; false when none
  // could start.
  bool VenteEnCours();
  // The grid's rows selected, from the first row to the last.
  std::vector<CLigneRecord*> Selection() const;
  // The line of `ligne`'s row (of key `cle`) in the line buffer; null
  // when it is gone.
  const uint8_t* LireLigne(const CLigneRecord* ligne);
  const uint8_t* LireLigne(const uint8_t* cle);
  // Writes line state `etat` on the lines of `cles`, in one transaction.
  bool EcrireEtat(const std::vector<const uint8_t*>& cles, uint8_t etat);
  // The dimensions of `saisie` on the line of `cle`, the line priced
  // again, in one transaction.
  bool EcrireDimensions(const uint8_t* cle, const std::vector<uint8_t>& saisie);
  // Deletes the lines of `lignes` as one change: all or none.
  bool SupprimerGroupe(const std::vector<CLigneRecord*>& lignes);

  CEcranVenteFrame& m_frame;
  CTicket& m_ticket;
  CGrilleTicket& m_grille;
};
