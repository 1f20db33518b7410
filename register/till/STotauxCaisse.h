#pragma once
// STotauxCaisse: what one register took in its till period, by kind of
// payment, with its cash movements, the closing differences a Z booked, the
// credit notes still to remit and the amounts still due on tickets. A till
// period runs from a register's last initialisation movement up to a
// moment; the cash in the drawer is that movement's amount plus Especes.
// User-interface thread.
#include "base/Chaine.h"
#include <cstdint>

#include "base/ETimeStamp.h"

struct sDate;
struct sTime;

class QWidget;

struct STotauxCaisse {
  char NumCaisse[4] = {};
  double EcartEspeces = 0;
  double EcartCheques = 0;
  double EcartCartes = 0;
  double EcartTitresRestaurant = 0;
  double EcartChequesVacances = 0;
  double Especes = 0;
  double Cheques = 0;
  double Cartes = 0;
  double TitresRestaurant = 0;
  double ChequesVacances = 0;
  double Avoirs = 0;
  double Credits = 0;

  // Every field but Credits, for the till period of register `numCaisse`
  // (empty: the workstation's register) that is open at `fin`. Reads only
  // the period's key ranges.
  void Calculer(const ETimeStamp& fin, const Chaine& numCaisse = Chaine());
  // Credits: what is still due on every ticket of the dossier that was not
  // turned into an invoice. Reads every ticket, under a progress window
  // over `parent`.
  void CalculerCredits(QWidget* parent = nullptr);
  // True when the workstation's register holds a ticket, a payment or a
  // movement that no Z has closed; with `ignorerInitialisations`, an
  // initialisation movement alone does not count.
  static bool CaisseEnActivite(bool ignorerInitialisations);

  // The amount of the register's last initialisation movement strictly
  // before `fin` (the null moment: the last of all), 0 without one; and its
  // moment in `moment` when given (null without one).
  static double MontantInitial(const Chaine& numCaisse, const ETimeStamp& fin, ETimeStamp* moment = nullptr);
  // The workstation's register number, or `numCaisse` when not empty, as
  // the 4 bytes the keys hold.
  static void CodeCaisse(const Chaine& numCaisse, char (&code)[4]);
  // The local wall-clock date and time of a moment; zeros for the null
  // one, which the keys sort before every other.
  static void DateHeureLocales(const ETimeStamp& t, sDate& date, sTime& heure);
  // The id of the float ("Initialisation") type, the default types made
  // first when missing; 0 without one.
  static int32_t IdInitialisation();
};
