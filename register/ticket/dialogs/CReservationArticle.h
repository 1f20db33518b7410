#pragma once
// CReservationArticle ("Réservation de l'article "): the reservation of the
// selected article line: the proposed deposit (changed on the keypad), an
// observation, the estimated delivery date from the suppliers' lead
// times, or the line dropped from the ticket instead.
#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "register/touch/CCaisseDialog.h"
#include "ui/layout/GLayoutSettings.h"

class QLabel;
class QTextEdit;

class CReservationArticle : public CCaisseDialog {
  Q_OBJECT

 public:
  enum {
    IDD = 28153, IDC_LABEL_DATE = 27040, IDC_DATE = 27041, IDC_LABEL_ACOMPTE = 27042, IDC_ACOMPTE = 26367,
    IDC_OBSERVATION = 4558, IDC_SUPPRIMER = 25676,
    kMsgAcompteSuperieur = 7394,  // "Attention vous ne pouvez pas saisir un acompte supérieur à "
  };
  static constexpr int kTailleObservation = 61;

  CReservationArticle(const Chaine& code, double montant, QWidget* parent = nullptr);

  double GetAcompte() const { return m_dAcompte; }
  Chaine GetObservation() const;
  const EDate& GetDateLivraison() const { return m_DateLivraison; }
  bool IsSupprimerDuTicket() const { return m_bSupprimerDuTicket; }
  // The unit discount that leaves the line costing the deposit.
  double CalcRemiseAcompte(double quantite, double prixUnitaire) const;
  // The deposit's decimals: 0 when rounded to the euro, else the amounts'.
  int DecimalesAcompte() const;

  // The proposed deposit: the company's percentage of `montant`, rounded.
  static double AcomptePropose(double montant);
  // The estimated delivery date of article `code` from `depuis`: the main
  // supplier's positive lead time, else the smallest positive one of its
  // suppliers, moved off day 0 of the week; an empty date without one.
  static EDate DateLivraisonEstimee(const Chaine& code, const EDate& depuis);

  // The deposit typed on the keypad: refused (7394) above the line amount.
  bool ChangerAcompte(double valeur);
  void OnAcompte();
  void OnSupprimerDuTicket();
  void done(int result) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void AfficherAcompte();

  Chaine m_strCodeArticle;
  double m_dMontant;
  double m_dAcompte = 0;
  EDate m_DateLivraison;
  bool m_bSupprimerDuTicket = false;
  QLabel* m_labelDate = nullptr;
  QLabel* m_date = nullptr;
  CHoverButtonEx* m_acompte = nullptr;
  QTextEdit* m_observation = nullptr;
  GLayoutSettings m_layout;
};
