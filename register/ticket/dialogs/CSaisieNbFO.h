#pragma once
// CSaisieNbFO: the register's touch keypad for one number, a whole number
// 0 to 255 or a decimal; what is typed is held by CSaisieNombre, the
// dialog shows it and forwards the keys and the keyboard to it. It never
// refuses a value: the caller reads GetValeur after OK and checks it.
// Each title keeps its own window placement. The thin dialogs below only
// choose the mode, the title and the initial value. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "register/ticket/dialogs/CSaisieNombre.h"
#include "register/touch/CCaisseDialog.h"
#include "ui/layout/GLayoutSettings.h"

class CXTCaptionCaisse;

class CSaisieNbFO : public CCaisseDialog {
  Q_OBJECT

 public:
  enum : int { IDD = 28046, IDC_AFFICHAGE = 26649, IDC_ZERO = 26610, IDC_EFFACER = 26630, IDC_VIRGULE = 26626 };
  static constexpr const char* kCleDefaut = "Saisie Nombre FO";

  // Whole-number mode, showing `initial` until the first digit.
  CSaisieNbFO(uint8_t initial, QWidget* parent);

  double GetValeur() const { return m_saisie.GetValeur(); }
  const CSaisieNombre& GetSaisie() const { return m_saisie; }
  CXTCaptionCaisse* GetAffichage() const { return m_affichage; }
  CHoverButtonEx* GetTouche(int chiffre) const { return m_chiffres[chiffre]; }
  CHoverButtonEx* GetEffacer() const { return m_effacer; }
  CHoverButtonEx* GetVirgule() const { return m_virgule; }
  // The layout key of the placement: the title, else kCleDefaut.
  Chaine GetCleLayout() const;

  void OnChiffre(int id);
  void OnEffacer();
  void OnVirgule();

 // Saves the placement, then ends the dialog.
  void done(int result) override;

 protected:
  void SetDecimal();
  void SetTitre(const Chaine& titre) { m_strTitre = titre; }

  bool OnInitDialog() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Afficher();
  // The keyboard, wherever the focus is: true when the key was used up.
  bool Clavier(QKeyEvent* event);

  CSaisieNombre m_saisie;
  CXTCaptionCaisse* m_affichage = nullptr;
  CHoverButtonEx* m_chiffres[10] = {};
  CHoverButtonEx* m_effacer = nullptr;
  CHoverButtonEx* m_virgule = nullptr;
  GLayoutSettings m_layout;
  Chaine m_strTitre;
};

// The unit price of an article sold without one.
class CSaisiePxUnitaireDlg : public CSaisieNbFO {
  Q_OBJECT

 public:
  explicit CSaisiePxUnitaireDlg(QWidget* parent);
};

// The deposit paid on a reservation, under the title given.
class CSaisieAcompteDlg : public CSaisieNbFO {
  Q_OBJECT

 public:
  CSaisieAcompteDlg(const Chaine& titre, QWidget* parent);
};

// The number of parts of one product when a bill is split.
class CNbPartageProduitDlg : public CSaisieNbFO {
  Q_OBJECT

 public:
  static constexpr unsigned kPartage = 7370;
  CNbPartageProduitDlg(uint8_t initial, const Chaine& produit, QWidget* parent);
};
