#include "management/referenceviews/CFamAnalytique.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "data/EAppServices.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "ui/browse/EEditTableCombos.h"

namespace {
bool AnalytiqueDisponible() { return EAppServices::Get() && EAppServices::Get()->IsTablesOptionnelles(); }
}  // namespace

CFamAnalytique::CFamAnalytique(QWidget* page, const RecordSource& record, const CFamAnalytiqueFields& fields)
    : QObject(page), m_record(record), m_offsetMode(fields.mode.offset) {
  m_box = new QGroupBox(page);
  auto* grid = new QGridLayout(m_box);
  m_mode = new RecordChoice(page, record, fields.mode.offset);
  QRadioButton* postes = m_mode->Add(IDC_POSTE, "&Poste :", 0);
  QRadioButton* grilles = m_mode->Add(IDC_GRILLE, "&Grille :", 1);
  m_mode->OnChange([this] { Enable(); });
  postes->setParent(m_box);
  grilles->setParent(m_box);
  grid->addWidget(postes, 0, 1);
  grid->addWidget(grilles, 0, 2);
  uint8_t* buffer = record();
  for (int axe = 0; axe < 3; ++axe) {
    grid->addWidget(new QLabel(ToQString("Axe ") + QString::number(axe + 1), m_box), axe + 1, 0);
    m_postes[axe] = new EEditPostes(kPostes[axe], m_box);
    m_grilles[axe] = new EEditGrilles(kGrilles[axe], m_box);
    m_postes[axe]->SetBuffer(fields.postes[axe]->id, buffer);
    m_grilles[axe]->SetBuffer(fields.grilles[axe]->id, buffer);
    m_grilles[axe]->SetKindFilter(axe + 1);
    for (EEditTableCombo* combo : {static_cast<EEditTableCombo*>(m_postes[axe]),
                                   static_cast<EEditTableCombo*>(m_grilles[axe])})
      SetOwnerWindow(combo, page);
    grid->addWidget(m_postes[axe], axe + 1, 1);
    grid->addWidget(m_grilles[axe], axe + 1, 2);
  }
}

void CFamAnalytique::Show() {
  m_mode->Show();
  for (int axe = 0; axe < 3; ++axe) {
    m_postes[axe]->UpdateFromRecord();
    m_grilles[axe]->UpdateFromRecord();
  }
  Enable();
}

void CFamAnalytique::Enable() {
  const uint8_t* record = m_record();
  const bool disponible = AnalytiqueDisponible();
  const bool parGrille = record && record[m_offsetMode] == 1;
  const bool parPoste = record && record[m_offsetMode] == 0;
  for (QRadioButton* button : m_mode->Buttons()) button->setEnabled(disponible);
  for (int axe = 0; axe < 3; ++axe) {
    m_grilles[axe]->setEnabled(parGrille);
    m_postes[axe]->setEnabled(parPoste && (axe < 2 || disponible));
  }
}
