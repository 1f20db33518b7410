#pragma once
// CProgressionTarifs: the progress of a price run over many articles, a
// window with a bar and a stop button. It is drawn every few rows only,
// so that a large catalogue is not slowed down by its progress; a total of
// 0 shows a busy bar. User-interface thread.
#include <QProgressDialog>

#include "business/catalogue/ListeProgression.h"

class CProgressionTarifs : public ListeProgression {
 public:
  CProgressionTarifs(QWidget* parent, int total);
  void SetTitre(const Chaine& titre) override;
  void Ajouter(const Chaine& ligne) override;
  bool IsArretDemande() override;

 private:
  QProgressDialog m_dialogue;
  int m_faits = 0;
};
