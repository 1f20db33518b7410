#pragma once
// The dialogs "Appliquer les modifications..." of the article, customer and
// supplier families: the family's code and name, one box per group of
// settings (those the family view found changed come checked), and OK
// carries the checked groups of the family into each of its members. The
// article dialog asks first (6902) when the prices will be recalculated
// and updates the articles when the family view applies it, after the
// family is stored; the customer and supplier dialogs update their members
// on OK. Every update is one transaction with a progress list: a failure
// leaves every member as it was and says so. InstallModifParams makes
// them the dialogs the family views offer. User-interface thread.
#include <QDialog>
#include <cstdint>
#include <map>
#include <vector>

#include "base/Chaine.h"
#include "management/referenceviews/IModifParams.h"

class QCheckBox;
class QLabel;

class CModifParams : public QDialog, public IModifParams {
 public:
  enum { IDC_TEXTE = 25922 };
  // "Attention ! Vous avez modifié une option qui va recalculer les tarifs..."
  static constexpr unsigned kAvertissementRecalcul = 6902;
  // "La mise à jour des fiches a échoué : aucune fiche n'a été modifiée."
  static constexpr unsigned kEchec = 65250;

  // One box: its group, control id and caption.
  struct Case {
    int groupe;
    int id;
    const char* libelle;
  };

  void Cocher(int groupe) override;
  void AvertirRecalcul() override { m_recalcul = true; }
  bool Proposer(QWidget* parent) override;

  bool IsCoche(int groupe) const;
  // Null for a group the dialog does not show.
  QCheckBox* GetCase(int groupe) const;
  QLabel* GetTexte() const { return m_texte; }
  // The groups in the order of their boxes.
  std::vector<int> GetGroupes() const;

 protected:
  // `texte`: the sentence naming the family ("%s - %s": code, name).
  CModifParams(const char* texte, const Chaine& code, const Chaine& nom, const std::vector<Case>& cases);
  void accept() override;
  // What OK does: closes the dialog confirmed or cancelled, or keeps it.
  enum Issue { issueOk, issueAnnule, issueReste };
  virtual Issue Confirmer() = 0;
  // The members updated in one transaction, each shown in `progression`
  // (may be null): their count, -1 with nothing written.
  virtual long MettreAJour(class ListeProgression* progression) = 0;
  virtual Chaine TitreProgression() const = 0;
  virtual unsigned MessageCompte() const = 0;
  bool m_recalcul = false;
  // The groups whose box takes the focus when checked in advance.
  std::vector<int> m_focus;
  // Set once the members were updated.
  long m_modifies = 0;
  // Runs the update with a progress window, tells the count or the failure.
  long MettreAJourAvecProgression();

 private:
  QLabel* m_texte = nullptr;
  std::map<int, QCheckBox*> m_cases;
  std::vector<int> m_ordre;
};

// Installs the three dialogs as those the family record views offer.
void InstallModifParams();
