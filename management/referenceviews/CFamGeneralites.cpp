#include "management/referenceviews/CFamGeneralites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/RecordPageControls.h"
#include "ui/controls/GEditCombo.h"

namespace {
namespace F = dict::Famille;

QGroupBox* Groupe(QWidget* page, const char* title, std::initializer_list<QWidget*> controls) {
  auto* box = new QGroupBox(ToQString(title), page);
  auto* layout = new QVBoxLayout(box);
  for (QWidget* control : controls) {
    layout->addWidget(control);
    // The page hears of the changes, not the group.
    SetOwnerWindow(control, page);
  }
  return box;
}
}  // namespace

CFamGeneralites::CFamGeneralites(CFichiersView& view, QWidget* parent) : CFamPage(IDD, view, parent) {
  setWindowTitle(ToQString("Généralités"));
  const RecordSource record = [this] { return Record(); };
  auto* grid = new QGridLayout(this);
  auto* fournisseur = new GEditCombo(IDC_FOURNISSEUR, this);
  fournisseur->Bind(FieldDesc(F::CodeFournisseur));
  fournisseur->Init(dict::Fourn::kTableId, dict::Fourn::Key0.number, dict::Fourn::Key1.number, dict::Fourn::Code.id);
  grid->addWidget(Groupe(this, "Fournisseur : ", {fournisseur}), 0, 0);
  auto* colisage = new EEdit(IDC_COLISAGE, this);
  colisage->Bind(FieldDesc(F::Colisage));
  grid->addWidget(Groupe(this, "&Colisage : ", {colisage}), 0, 1);

  m_etat = new RecordCombo(this, record, F::Statut.offset, F::Statut.width, IDC_ETAT);
  m_etat->Combo()->addItem(ToQString("Actif"), 1);
  m_etat->Combo()->addItem(ToQString("En sommeil"), 2);
  m_etat->Combo()->addItem(ToQString("Non facturable"), 0);
  grid->addWidget(Groupe(this, "Article : ", {m_etat->Combo()}), 1, 0);
  m_horsStock = new RecordCheck(this, record, F::HorsStock.offset, IDC_HORS_STOCK, "&Hors Stock");
  grid->addWidget(m_horsStock->Box(), 1, 1);

  m_valorisation = new RecordChoice(this, record, F::bValoDernierPxAchat.offset);
  grid->addWidget(Groupe(this, " Valorisation du stock : ",
                         {m_valorisation->Add(IDC_PMP, "&P.M.P.", 0),
                          m_valorisation->Add(IDC_DERNIER_PR, "&Dernier prix de revient", 1)}),
                  2, 0);
  m_unite = new RecordChoice(this, record, F::bQteEnGrammes.offset);
  grid->addWidget(Groupe(this, "Unité de poids code barre : ",
                         {m_unite->Add(IDC_GRAMME, "Gramme", 0), m_unite->Add(IDC_KILOGRAMME, "Kilogramme", 1)}),
                  2, 1);
  grid->setRowStretch(3, 1);
}

void CFamGeneralites::OnSetActive() {
  m_etat->Show();
  m_horsStock->Show();
  m_valorisation->Show();
  m_unite->Show();
}
