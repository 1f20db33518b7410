#pragma once
// CReglerTicketAvance: "Règlements multiples", the advanced settlement of
// the payments entry's selected tickets over its controller: the pad of
// the entry amount, the payment-mode buttons by pages of four, the credit
// notes, gift cheques and purchase vouchers chosen in the register's
// chooser, the list of payment lines, and "Valider" (asking first what
// becomes of a surplus). Closing it any other way gives back every
// voucher and credit note its lines reserved. User-interface thread.
#include <array>
#include <memory>
#include <vector>

#include "register/payment/CReglerTicketAvanceModele.h"
#include "ui/GDialog.h"

class CDateEdit;
class QLabel;
class QPushButton;
class QTreeWidget;

class CReglerTicketAvance : public GDialog {
 public:
  enum {
    IDD = 28043,
    IDC_LISTE = 25939,
    IDC_NOM = 26311,
    IDC_TOTAL = 25239,
    IDC_REGLEMENTS = 27380,
    IDC_RESTE = 25909,
    IDC_DATE = 26297,
    IDC_SAISIE = 26649,
    IDC_ZERO = 26610,
    IDC_POINT = 26626,
    IDC_EFF = 26630,
    IDC_RESTE_SAISIE = 26629,
    IDC_MODE1 = 26631,
    IDC_MODES_PRECEDENTS = 26638,
    IDC_MODES_SUIVANTS = 26420,
    IDC_AVOIRS = 27318,
    IDC_CHEQUES_CADEAU = 27320,
    IDC_BONS_ACHAT = 27370,
    IDC_LIGNE_PRECEDENTE = 26621,
    IDC_LIGNE_SUIVANTE = 26628,
    IDC_ANNULER_LIGNE = 26625,
  };
  static constexpr int kModesParPage = 4;
  // The surplus question; by default CReglerTicketExcedent. False:
  // "Annuler", back to the entry.
  using Excedent = std::function<bool(QWidget* parent, CReglerTicketAvanceModele::Excedent& choix)>;

  CReglerTicketAvance(CSaisieReglementsModele& vue, QWidget* parent = nullptr, IReglementsHote* hote = nullptr);
  ~CReglerTicketAvance() override;

  void SetExcedent(Excedent excedent) { m_excedent = std::move(excedent); }
  CReglerTicketAvanceModele& GetModele() { return m_modele; }
  QPushButton* Bouton(int id) const;
  QTreeWidget* GetListe() const { return m_liste; }
  QLabel* GetSaisie() const { return m_saisie; }
  QLabel* GetReste() const { return m_reste; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* objet, QEvent* event) override;

 private:
  // The pad's keys, the list's paging and Delete: true when taken.
  bool Touche(QKeyEvent* event);
  void RemplirModes();
  void Choisir(int id);
  void Actualiser();

  CReglerTicketAvanceModele m_modele;
  CSaisieReglementsModele& m_vue;
  Excedent m_excedent;
  QTreeWidget* m_liste = nullptr;
  QLabel* m_saisie = nullptr;
  QLabel* m_total = nullptr;
  QLabel* m_reglements = nullptr;
  QLabel* m_reste = nullptr;
  CDateEdit* m_date = nullptr;
  std::array<QPushButton*, kModesParPage> m_modes{};
  std::array<Chaine, kModesParPage> m_codes;
  std::vector<Chaine> m_tousModes;
  int m_page = 0;
};
