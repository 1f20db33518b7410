#pragma once
// CFamAnalytique: the analytic allocation of a customer or supplier family:
// "&Poste :" / "&Grille :" choose how its members' entries are spread, by
// the post of each of the three axes or by a grid (each grid combo offers
// the grids of its own axis only). Analytic allocation is offered while the
// accounting tables may be used: otherwise the two choices are disabled,
// and so is the third axis' post. The grids are enabled in grid mode, the
// posts in post mode. User-interface thread.
#include <QObject>

#include "framework/ketrine/DLayout.h"
#include "management/referenceviews/RecordPageControls.h"

class EEditGrilles;
class EEditPostes;
class QGroupBox;

// The family's mode byte (0 posts, 1 grids) and its grid and post of each
// axis.
struct CFamAnalytiqueFields {
  const DFieldLayout& mode;
  const DFieldLayout* grilles[3];
  const DFieldLayout* postes[3];
};

class CFamAnalytique : public QObject {
 public:
  enum { IDC_POSTE = 25609, IDC_GRILLE = 25613 };
  static constexpr int kGrilles[3] = {25802, 25804, 25806};
  static constexpr int kPostes[3] = {25800, 25807, 25809};

  // The controls on `page`, bound to the record of `record` (the page's
  // record view's, which exists when the page is made).
  CFamAnalytique(QWidget* page, const RecordSource& record, const CFamAnalytiqueFields& fields);
  QGroupBox* Box() const { return m_box; }
  // Shows the record's mode and codes and enables the controls for them.
  void Show();
  void Enable();

 private:
  RecordSource m_record;
  int m_offsetMode;
  QGroupBox* m_box;
  RecordChoice* m_mode;
  EEditGrilles* m_grilles[3];
  EEditPostes* m_postes[3];
};
