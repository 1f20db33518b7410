#include "management/referenceviews/CFamCliModeles.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "business/catalogue/RecordBytes.h"
#include "dict/FamCli.h"
#include "framework/qt/QtText.h"
#include "ui/controls/CSmallCombos.h"
#include "ui/views/CFichiersView.h"

namespace {
namespace FC = dict::FamCli;
// The document types of the rows shown.
constexpr int kTypes[4] = {20, 21, 23, 22};
}  // namespace

int CFamCliModeles::Rang(int index) { return (kTypes[index / 2] - kTypes[0]) * 2 + index % 2; }

CFamCliModeles::CFamCliModeles(CFichiersView& view, IModelLibrary* library, const FamilleModeles& familles,
                               QWidget* parent)
    : CFamPage(IDD, view, parent) {
  setWindowTitle(ToQString("Modèles d'impression"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(ToQString("HT"), this), 0, 1);
  grid->addWidget(new QLabel(ToQString("TTC"), this), 0, 2);
  const char* labels[4] = {"Devis :", "Commande :", "Facture :", "BL :"};
  for (int i = 0; i < 8; ++i) {
    m_combos[i] = new CModelesCombo(library, this);
    m_combos[i]->setObjectName(QStringLiteral("ctl%1").arg(kIds[i]));
    if (familles) m_combos[i]->Fill(familles(kTypes[i / 2], i % 2 == 1), true);
    if (i % 2 == 0) grid->addWidget(new QLabel(ToQString(labels[i / 2]), this), 1 + i / 2, 0);
    grid->addWidget(m_combos[i], 1 + i / 2, 1 + i % 2);
    connect(m_combos[i], &QComboBox::activated, this, [this, i] { Choisi(i); });
  }
  m_exemplaires = new QSpinBox(this);
  m_exemplaires->setObjectName(QStringLiteral("ctl%1").arg(IDC_EXEMPLAIRES));
  m_exemplaires->setRange(0, 99);
  auto* label = new QLabel(ToQString("&Nbre d'exemplaires :"), this);
  label->setBuddy(m_exemplaires);
  grid->addWidget(label, 5, 0);
  grid->addWidget(m_exemplaires, 5, 1);
  grid->setRowStretch(6, 1);
  connect(m_exemplaires, &QSpinBox::valueChanged, this, [this](int value) {
    uint8_t* r = Record();
    if (m_filling || !r || RecordGet<int16_t>(r, FC::NbExemplaires.offset) == value) return;
    RecordPut<int16_t>(r, FC::NbExemplaires.offset, static_cast<int16_t>(value));
    m_view.OnControlModified(IDC_EXEMPLAIRES, 0);
  });
}

void CFamCliModeles::OnSetActive() {
  const uint8_t* r = Record();
  if (!r) return;
  m_filling = true;
  for (int i = 0; i < 8; ++i)
    m_combos[i]->SelectByModelId(RecordGet<uint64_t>(r, FC::ModelesImpression.offset + 8 * Rang(i)));
  m_exemplaires->setValue(RecordGet<int16_t>(r, FC::NbExemplaires.offset));
  m_filling = false;
}

void CFamCliModeles::Choisi(int index) {
  uint8_t* r = Record();
  if (m_filling || !r) return;
  const uint64_t id = m_combos[index]->GetSelectedModelId();
  const int offset = FC::ModelesImpression.offset + 8 * Rang(index);
  if (RecordGet<uint64_t>(r, offset) == id) return;
  RecordPut<uint64_t>(r, offset, id);
  m_view.OnControlModified(kIds[index], 0);
}
