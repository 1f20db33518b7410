#pragma once
// CModifFicheClient: after a change of a sales representative's
// departments, the dialog "Appliquer les modifications aux fiches
// clients..." asks for a range of customer-family codes; OK gives the
// representative to every customer of that range whose postal code begins
// with one of the departments, in the department's country, and takes it
// away from the customers of the departments he no longer covers (only
// when it is his). Each customer is locked without waiting and written on
// its own: one held by another station, or whose write fails, is left as
// it was and named at the end; the count said (5082) holds the customers
// really changed. The progress window names each customer examined and
// can stop the run between two customers (what is done stays done).
// User-interface thread.
#include <array>
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "dict/DeptCom.h"
#include "ui/GDialog.h"

class GEditCombo;
class ListeProgression;
class QLabel;

// One department row (representative, department, country), whole.
using DepartementCommercial = std::array<uint8_t, dict::DeptCom::kSize>;

struct MajCommerciaux {
  // The representative's departments as stored before the change, and as
  // edited.
  std::vector<DepartementCommercial> avant, apres;
  // The customer-family range, inclusive, compared byte by byte ("to"
  // empty: only customers without a family code, from empty).
  Chaine familleDu, familleAu;
  // The country of a department that has none.
  int16_t paysSociete = 0;

  struct Resultat {
    int modifies = 0;
    // "code nom" of each customer that could not be changed.
    std::vector<Chaine> refuses;
    bool arrete = false;
  };
  // The update; `progression` (may be null) lists each customer examined
  // and may stop the run.
  Resultat Appliquer(const char* representant, ListeProgression* progression) const;
};

class CModifFicheClient : public GDialog {
 public:
  enum { IDD = 4452, IDC_TITRE_DU = 25989, IDC_TITRE_AU = 25985, IDC_DU = 26058, IDC_AU = 26057,
         IDC_NOM_DU = 26059, IDC_NOM_AU = 26060 };
  // "%d Fiche(s) Client modifiée(s)\n"
  static constexpr unsigned kFichesModifiees = 5082;

  // `avant`: the departments as stored; `apres`: as edited.
  CModifFicheClient(const char* representant, std::vector<DepartementCommercial> avant,
                    std::vector<DepartementCommercial> apres, QWidget* parent);

  GEditCombo* GetDu() const { return m_du; }
  GEditCombo* GetAu() const { return m_au; }
  const MajCommerciaux::Resultat& GetResultat() const { return m_resultat; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool event(QEvent* event) override;

 private:
  void Libelle(GEditCombo* combo);

  char m_representant[dict::DeptCom::CodeRepres.width] = {};
  MajCommerciaux m_maj;
  MajCommerciaux::Resultat m_resultat;
  GEditCombo* m_du = nullptr;
  GEditCombo* m_au = nullptr;
  QLabel* m_nomDu = nullptr;
  QLabel* m_nomAu = nullptr;
};
