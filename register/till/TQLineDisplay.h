#pragma once
// The customer display of the register: each request renders one section of
// the display template ("Peripheriques"/"Modele Afficheur", family
// "Afficheur") over the data of its kind and shows it on the configured
// display. Without a display, or without its template, nothing is shown and
// nothing is said.
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/Chaine.h"
#include "device/SDeviceReportBase.h"

class CDevises;
class CRegisterSettings;
class EDataTable;

// The payment shown on the display: 64 bytes, as the templates' structure
// 17221 lays them out (no padding, doubles unaligned, so always copied).
struct SReglementAfficheur {
  static constexpr unsigned long kId = 17221;
  static constexpr int kTotal = 0;
  static constexpr int kCode = 8;
  static constexpr int kTailleCode = 7;
  static constexpr int kMontant = 15;
  static constexpr int kRendu = 23;
  static constexpr int kLibelle = 31;
  static constexpr int kTailleLibelle = 33;
  static constexpr int kTaille = 64;

  unsigned char bytes[kTaille] = {};

  double GetTotal() const { return Double(kTotal); }
  double GetMontant() const { return Double(kMontant); }
  double GetRendu() const { return Double(kRendu); }
  void SetTotal(double value) { SetDouble(kTotal, value); }
  void SetMontant(double value) { SetDouble(kMontant, value); }
  void SetRendu(double value) { SetDouble(kRendu, value); }
  // Cut to the field, zero-terminated.
  void SetCode(const Chaine& code) { SetText(kCode, kTailleCode, code); }
  void SetLibelle(const Chaine& label) { SetText(kLibelle, kTailleLibelle, label); }
  Chaine GetCode() const { return Text(kCode, kTailleCode); }
  Chaine GetLibelle() const { return Text(kLibelle, kTailleLibelle); }

 private:
  double Double(int offset) const {
    double value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
  }
  void SetDouble(int offset, double value) { std::memcpy(bytes + offset, &value, sizeof value); }
  void SetText(int offset, int size, const Chaine& text);
  Chaine Text(int offset, int size) const;
};
static_assert(sizeof(SReglementAfficheur) == SReglementAfficheur::kTaille);

// What a display request carries: its kind and the data of that kind.
struct SLineDisplayReport : SDeviceReportBase {
  int32_t kind = 0;
  EDataTable* premiere = nullptr;  // the record shown (the line)
  EDataTable* seconde = nullptr;   // its ticket
  CDevises* devises = nullptr;     // the company's currency, for the sections
  SReglementAfficheur* reglement = nullptr;
  // What the data callback made for the rendering.
  std::unique_ptr<CDevises> devisesPropres;
  std::unique_ptr<EDataTable> infos;
  EDataTable* societe = nullptr;
};

class TQLineDisplay {
 public:
  // Over the register's settings, which name the display and its template.
  explicit TQLineDisplay(const CRegisterSettings& settings) : m_settings(settings) {}
  virtual ~TQLineDisplay() = default;

  void AfficherFermeture();
  void AfficherBienvenue();
  // Not remembered: Reafficher brings back what was shown before.
  void AfficherVerrouillage();
  // Shows nothing unless the line is an article, a text or a subtotal
  // line (kinds 1, 4 and 5).
  void AfficherLigne(EDataTable* lignes, EDataTable* ticket);
  void AfficherTotal(EDataTable* ticket);
  void AfficherReglement(SReglementAfficheur& reglement);
  void AfficherRenduMonnaie(SReglementAfficheur& reglement);
  // The change to give back when the payment leaves some, else the
  // payment itself.
  void AfficherReglementOuRendu(SReglementAfficheur& reglement);
  void AfficherPartage(SReglementAfficheur& reglement);
  // The last remembered text again.
  void Reafficher();
  void Effacer();

  // The template section a kind plays; -1 for a kind beyond 8.
  static int SectionOfKind(int kind);

 protected:
  void Afficher(SLineDisplayReport& request, bool remember);

 private:
  const CRegisterSettings& m_settings;
};
