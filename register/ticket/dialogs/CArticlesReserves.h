#pragma once
// CArticlesReserves ("Liste des articles réservés"): the open reservations
// of a customer as a paged grid of touch buttons (code, quantity when not
// 1, date), without those already taken back into the sale; the one
// touched is returned to the caller, which adds it to the ticket.
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "register/ticket/dialogs/CGrilleTactile.h"
#include "register/touch/CCaisseDialog.h"
#include "ui/layout/GLayoutSettings.h"

class CArticlesReserves : public CCaisseDialog {
  Q_OBJECT

 public:
  enum { IDD = 28154, IDC_GRILLE = 26564, kPremierBouton = 15000, kMsgAucun = 7395 };
  // Reservations listed for one customer at the most.
  static constexpr int kMaxReservations = 10000;

  struct SReservation {
    Chaine code;
    long position;
    double quantite;
    EDate date;
  };

  // The open reservations of customer `client`, less those at the record
  // positions `reprises` (taken back into the sale).
  CArticlesReserves(const Chaine& client, const std::vector<long>& reprises, QWidget* parent = nullptr);

  int GetNbReservations() const { return static_cast<int>(m_reservations.size()); }
  const std::vector<SReservation>& GetReservations() const { return m_reservations; }
  // The chosen reservation's record; empty until a choice.
  const std::vector<uint8_t>& GetReservation() const { return m_reservation; }
  long GetPositionChoisie() const { return m_positionChoisie; }
  const std::vector<CHoverButtonEx*>& GetBoutons() const { return m_boutons; }
  const CGrilleTactile& GetGrille() const { return m_grille; }

  // The caption of a reservation's button.
  static QString Legende(const SReservation& reservation);

  void OnChoixReservation(int id);
  void done(int result) override;

 protected:
  bool OnInitDialog() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void RemplirGrille();

  std::vector<SReservation> m_reservations;
  std::vector<uint8_t> m_reservation;
  long m_positionChoisie = -1;
  QWidget* m_zone = nullptr;
  CGrilleTactile m_grille{150, 60};
  std::vector<CHoverButtonEx*> m_boutons;
  std::vector<int> m_elements;  // the reservation each button shows, -1 none
  GLayoutSettings m_layout;
  bool m_bRemplissage = false;
};
