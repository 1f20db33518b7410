#include "management/app/prices/CProgressionTarifs.h"

#include <algorithm>

#include "framework/qt/QtText.h"

CProgressionTarifs::CProgressionTarifs(QWidget* parent, int total)
    : m_dialogue(QString(), QString::fromUtf8("Annuler"), 0, total, parent) {
  m_dialogue.setWindowModality(Qt::WindowModal);
  m_dialogue.setMinimumDuration(500);
}

void CProgressionTarifs::SetTitre(const Chaine& titre) { m_dialogue.setWindowTitle(ToQString(titre)); }

void CProgressionTarifs::Ajouter(const Chaine& ligne) {
  if (++m_faits % 256 != 0) return;
  m_dialogue.setLabelText(ToQString(ligne));
  m_dialogue.setValue(m_dialogue.maximum() > 0 ? std::min(m_faits, m_dialogue.maximum()) : 0);
}

bool CProgressionTarifs::IsArretDemande() { return m_dialogue.wasCanceled(); }
