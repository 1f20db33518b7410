#pragma once
// CMvtCaisseModele: the rules of the cash-movement entry, without its
// window. The lines typed (money put into the drawer or taken out) stay in
// memory, each checked against the cash the drawer holds; OK writes them
// all in one transaction, Cancel writes nothing. User-interface thread.
#include <cstdint>
#include <map>
#include <vector>

#include "base/Chaine.h"
#include "base/ETimeStamp.h"
#include "register/till/STotauxCaisse.h"

class CMvtCaisseModele {
 public:
  static constexpr unsigned kSortieImpossible = 6639, kResultatNegatif = 6673;

  enum Resultat { rAccepte, rMontantNul, rTypeInconnu, rSortieRefusee };
  struct Type {
    int32_t id;
    Chaine libelle;
    uint8_t genre;
  };
  struct Ligne {
    int32_t type = 0;
    double montant = 0;
  };

  // The workstation's register as it stands at `maintenant` (null: now):
  // its float (the last initialisation movement) and its period's cash.
  explicit CMvtCaisseModele(const ETimeStamp& maintenant = ETimeStamp());

  double GetMontantInitial() const { return m_initial; }
  // The running cash total of the period, with the lines typed.
  double GetEspeces() const { return m_totaux.Especes; }
  // What the drawer should hold: the float plus the running total.
  double GetCaisse() const { return m_initial + m_totaux.Especes; }
  // The cash in the drawer with the dossier's decimals and currency symbol.
  Chaine TexteCaisse() const;
  // The types a line may take: money in, then money out.
  const std::vector<Type>& GetTypes() const { return m_types; }
  // The type of a new line: the first money-in type (0 without one).
  int32_t TypeParDefaut() const;
  // The lines typed, in the order of their numbers.
  std::vector<Ligne> GetLignes() const;

  // Writes line number `numero` (a number not used yet: a new line) as
  // (type, montant). A refused line keeps what it held and the cash stays as it
  // was: rMontantNul for 0, rTypeInconnu for a type that does not exist,
  // rSortieRefusee for an exit beyond the cash (MessageSortie tells it).
  Resultat EcrireLigne(long numero, int32_t type, double montant);
  // The message of an exit of `montant` refused.
  Chaine MessageSortie(double montant) const;
  // Removes line `numero` and takes its effect back; false, nothing
  // changed, for a line of another kind or of a type that does not exist.
  bool SupprimerLigne(long numero);
  // OK: false with the message of a negative cash in `message`, nothing
  // written; else the lines are written as movements of this register at
  // this moment, all or none in one transaction. False, with `message`
  // empty, when a write failed.
  bool Valider(Chaine& message);

 private:
  // The kind of type `id`; -1 when it does not exist.
  int Genre(int32_t id) const;
  // The effect of a line of kind `genre` on the running total.
  void Appliquer(int genre, double montant, int sens);

  double m_initial = 0;
  STotauxCaisse m_totaux;
  std::vector<Type> m_types;
  std::map<long, Ligne> m_lignes;
};
