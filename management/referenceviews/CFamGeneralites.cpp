#include "management/referenceviews/CFamGeneralites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dict/CNC8.h"
#include "dict/Famille.h"
#include "dict/Localisation.h"
#include "dict/Remise.h"
#include "dict/Fourn.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/CFamilleFiche.h"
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
  m_horsStock->OnChange([this] {
    // Time billing is for non-stock articles only.
    if (!Record()[F::HorsStock.offset]) Record()[F::bOptionHorsStock.offset] = 0;
    m_options.front()->Show();
    Activer();
  });
  AddRecordChecks(this, record,
                  {{F::bOptionHorsStock, IDC_TEMPS, "Facturation au &temps"},
                   {F::Option1, IDC_FACTURABLE_ACHATS, "F&acturable (Achats)"},
                   {F::Option2, IDC_IMPRIMABLE_VENTES, "&Imprimable (Ventes)"},
                   {F::Option3, IDC_IMPRIMABLE_ACHATS, "&Imprimable (Achats)"},
                   {F::Option4, IDC_REMISES_PIED, "Non soumis aux remises en pied"},
                   {F::Option5, IDC_ESCOMPTE, "Non soumis à l'escompte"},
                   {F::Option6, IDC_FRAIS_PORT, "Non soumis aux frais de port"},
                   {F::OptionSociete, IDC_NON_METTEUR, "Non metteur sur le marché (Eco-part/mobilier)"}},
                  m_options);
  auto* flags = new QVBoxLayout;
  flags->addWidget(m_horsStock->Box());
  for (RecordCheck* option : m_options) flags->addWidget(option->Box());
  grid->addLayout(flags, 1, 1, 3, 1);

  m_valorisation = new RecordChoice(this, record, F::bValoDernierPxAchat.offset);
  grid->addWidget(Groupe(this, " Valorisation du stock : ",
                         {m_valorisation->Add(IDC_PMP, "&P.M.P.", 0),
                          m_valorisation->Add(IDC_DERNIER_PR, "&Dernier prix de revient", 1)}),
                  2, 0);
  // In scale mode the radio buttons choose the weighing unit of the
  // articles the scale weighs.
  const bool balance = CFamilleFiche::IsModeBalance();
  m_unite = new RecordChoice(this, record, CFamilleFiche::ChampUnitePoids().offset);
  m_pesable = new RecordCheck(this, record, F::OptionFamille2.offset, IDC_PESABLE, "Pesable par la balance");
  m_pesable->OnChange([this] { Activer(); });
  m_pesable->Box()->setVisible(balance);
  grid->addWidget(Groupe(this, balance ? "Unité de pesage : " : "Unité de poids code barre : ",
                         {m_unite->Add(IDC_GRAMME, balance ? "100 grammes" : "Gramme", balance ? 1 : 0),
                          m_unite->Add(IDC_KILOGRAMME, "Kilogramme", balance ? 0 : 1), m_pesable->Box()}),
                  3, 0);
  auto* localisation = new GEditCombo(IDC_LOCALISATION, this);
  localisation->Bind(FieldDesc(F::CodeClassement));
  localisation->Init(dict::Localisation::kTableId, dict::Localisation::Key0.number, -1, dict::Localisation::Code.id);
  grid->addWidget(Groupe(this, "Localisation / Rayon : ", {localisation}), 4, 0);
  auto* nc8 = new GEditCombo(IDC_NC8, this);
  nc8->Bind(FieldDesc(F::CodeOption2));
  nc8->Init(dict::CNC8::kTableId, dict::CNC8::Key0.number, -1, dict::CNC8::CodeNC.id);
  grid->addWidget(Groupe(this, "Nomenclature NC&8 : ", {nc8}), 4, 1);
  m_points = new EEdit(IDC_POINTS, this);
  m_points->Bind(FieldDesc(F::ValeurFamille));
  grid->addWidget(Groupe(this, "N&ombre de points : ", {m_points}), 5, 0);
  auto* remises = new GEditCombo(IDC_GRILLE_REMISE, this);
  remises->Bind(FieldDesc(F::CodeOption1));
  remises->Init(dict::Remise::kTableId, dict::Remise::Key0.number, dict::Remise::Key1.number,
                dict::Remise::CodeRemise.id);
  grid->addWidget(Groupe(this, "Grille de remise : ", {remises}), 5, 1);
  m_totaliser = new RecordCheck(this, record, F::QteTotalFam.offset, IDC_TOTALISER, "&Totaliser les quantités");
  grid->addWidget(Groupe(this, "Impressions : ", {m_totaliser->Box()}), 6, 0);
  // Shown, never changed here.
  m_pda = new RecordCheck(this, record, F::OptionGroupe0.offset, IDC_PDA, "Disponible sur &PDA");
  m_pda->Box()->setEnabled(false);
  grid->addWidget(m_pda->Box(), 6, 1);
  // The labels of the family's articles on documents: one per unit of the
  // line's quantity, or one per piece entered.
  m_etiquettes = new RecordChoice(this, record, F::EtiquettesParNombre.offset);
  grid->addWidget(Groupe(this, "Impression des étiquettes par : ",
                         {m_etiquettes->Add(IDC_ETIQUETTES_QUANTITE, "&Quantité", 0),
                          m_etiquettes->Add(IDC_ETIQUETTES_NOMBRE, "&Nombre", 1)}),
                  7, 0);
  grid->setRowStretch(8, 1);
}

void CFamGeneralites::OnSetActive() {
  m_etat->Show();
  m_horsStock->Show();
  for (RecordCheck* option : m_options) option->Show();
  m_pesable->Show();
  m_totaliser->Show();
  m_pda->Show();
  m_valorisation->Show();
  m_unite->Show();
  m_etiquettes->Show();
  m_points->UpdateFromRecord();
  Activer();
}

void CFamGeneralites::Activer() {
  const uint8_t* r = Record();
  if (!r) return;
  m_options.front()->Box()->setEnabled(r[F::HorsStock.offset] != 0);
  m_points->setEnabled(!r[F::OptionFamille1.offset]);
  const bool choix = !m_pesable->Box()->isVisibleTo(this) || r[F::OptionFamille2.offset];
  for (QRadioButton* bouton : m_unite->Buttons()) bouton->setEnabled(choix);
}
