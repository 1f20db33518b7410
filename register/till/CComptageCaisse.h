#pragma once
// CComptageCaisse: the cash count ("Comptage de caisse"). The cashier
// counts the coins and notes by denomination, with a large "+" and "-" per
// row or by typing the count, and gets the counted total beside the
// theoretical amount the caller gave. The rules are ModeleComptage's.
// User-interface thread.
#include <array>

#include "base/Chaine.h"
#include "ui/GDialog.h"

class CHoverButtonEx;
class QLabel;
class QLineEdit;

// The counts and the counted total, always rounded to the cent whatever
// the dossier's decimals.
class ModeleComptage {
 public:
  static constexpr int kLignes = 15;
  static constexpr int kPieces = 8;  // the coin rows come first
  static const std::array<double, kLignes> kValeurs;

  explicit ModeleComptage(double theorique = 0) : m_theorique(theorique) {}
  double Theorique() const { return m_theorique; }
  double Total() const { return m_total; }
  int Compte(int ligne) const { return m_comptes.at(ligne); }

  // Counts and total back to 0.
  void Initialiser();
  // "+" (or "-") on the row whose edit shows `texte`: its new count, or -1
  // when nothing changes (a "-" on a count of 0 or an empty one).
  int Bouton(int ligne, bool plus, const Chaine& texte);
  // The row's edit now shows `texte`: the total follows the difference.
  void Saisie(int ligne, const Chaine& texte);

  // A count as typed: digits only, an empty text 0; beyond 9 digits it is
  // cut, so that no total overflows.
  static int Lire(const Chaine& texte);

 private:
  void Ajouter(int ligne, int difference);

  double m_theorique;
  double m_total = 0;
  std::array<int, kLignes> m_comptes{};
};

class CComptageCaisse : public GDialog {
 public:
  enum { IDD = 28151, IDC_TOTAL = 27319, IDC_THEORIQUE = 5529 };
  static const std::array<int, ModeleComptage::kLignes> kEdits, kPlus, kMoins;

  // `theorique` is read once, now.
  explicit CComptageCaisse(const double* theorique, QWidget* parent = nullptr);
  ~CComptageCaisse() override;

  // The counted total, after OK.
  double GetTotalComptage() const { return m_modele.Total(); }
  ModeleComptage& GetModele() { return m_modele; }
  QLineEdit* Edit(int ligne) const { return m_edits.at(ligne); }
  CHoverButtonEx* Plus(int ligne) const { return m_plus.at(ligne); }
  CHoverButtonEx* Moins(int ligne) const { return m_moins.at(ligne); }

 protected:
  bool OnInitDialog() override;

 private:
  void OnBouton(int ligne, bool plus);
  void AfficherTotal();

  ModeleComptage m_modele;
  std::array<QLineEdit*, ModeleComptage::kLignes> m_edits{};
  std::array<CHoverButtonEx*, ModeleComptage::kLignes> m_plus{};
  std::array<CHoverButtonEx*, ModeleComptage::kLignes> m_moins{};
  QLabel* m_total = nullptr;
  QLabel* m_texteTheorique = nullptr;
};
