#pragma once
// CDlgMajArticles: "Modification des articles", asked after a generic
// article was saved with common data changed: a box per change marked,
// ticked; the user may only take copies away (a box whose mark is not set
// stays disabled). OK ends with OK only while a box is ticked, otherwise
// as a cancel. User-interface thread.
#include <array>

#include "management/variants/CPropagationArtMaster.h"
#include "ui/GDialog.h"

class QCheckBox;
class QLabel;

class CDlgMajArticles : public GDialog {
 public:
  enum {
    IDD = 4754, IDC_DESIGNATION = 27578, IDC_LOCALISATION = 25742, IDC_COLLECTION = 27584, IDC_INFOS = 27580,
    IDC_IMAGE = 27283, IDC_VIGNETTE = 27581, IDC_DESCRIPTION = 27583, IDC_IMAGE_WEB = 28144,
    IDC_DESCRIPTION_WEB = 28145, IDC_TITRE = 26212, IDC_CONSIGNE = 26213
  };

  // The marks of `marques` are edited in place; `code` is the generic
  // article's.
  CDlgMajArticles(const Chaine& code, MarquesArtMaster& marques, QWidget* parent = nullptr);

  QCheckBox* GetCase(MarquesArtMaster::Marque marque) const { return m_cases[marque]; }
  QLabel* GetTitre() const { return m_titre; }

 protected:
  void OnOK() override;

 private:
  MarquesArtMaster& m_marques;
  std::array<QCheckBox*, MarquesArtMaster::kNbCases> m_cases{};
  QLabel* m_titre;
};
