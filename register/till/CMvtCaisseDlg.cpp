#include "register/till/CMvtCaisseDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CMvtCaisse.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/MvtCaisse.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "register/settings/CRegisterSettings.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"

namespace {

namespace MC = dict::MvtCaisse;

constexpr const char* kTitre = "Mouvements de caisse";
constexpr const char* kLibelleCaisse = "Montant des esp\xE8" "ces dans le fond de caisse :";

// The type of a line, chosen by its label among the types offered; the
// record keeps the type's id.
class ETypeMvtCombo : public QComboBox, public EControl {
 public:
  ETypeMvtCombo(int id, QWidget* parent, const std::vector<CMvtCaisseModele::Type>& types)
      : QComboBox(parent), EControl(this) {
    setObjectName(QStringLiteral("ctl%1").arg(id));
    setMaxVisibleItems(EGrid::kListHeight / 18);
    for (const auto& t : types) addItem(ToQString(t.libelle), t.id);
    connect(this, &QComboBox::activated, this, [this](int item) {
      if (IsFilling() || item < 0) return;
      Chaine valeur;
      valeur.Format("%d", itemData(item).toInt());
      OnUserChange(valeur);
    });
  }
  void UpdateFromRecord() override {
    SetFilling(true);
    setCurrentIndex(GetOrigin() ? findData(RecordGet<int32_t>(static_cast<const uint8_t*>(GetOrigin()),
                                                               GetField().offset))
                                : -1);
    SetFilling(false);
  }
};

void Message(QWidget* parent, const Chaine& texte) {
  EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
}

}  // namespace

// --- the grid's rules -----------------------------------------------------------

int EGridMvtCaisseMsg::IsEditCol(uint32_t column) { return column != MC::Horodatage.id; }

void EGridMvtCaisseMsg::OnModifyControl(uint32_t, long) {
  if (!m_grid) return;
  m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
  SetModifyLine(true);
  m_grid->SetModifyLineState(true);
}

int EGridMvtCaisseMsg::OnKeyDown(int key, int, unsigned) { return key == Qt::Key_Insert ? 1 : 0; }

int EGridMvtCaisseMsg::OnInsert() { return 1; }

void EGridMvtCaisseMsg::OnMenu(int, QPoint point) {
  if (!m_dialogue || !m_grid || !m_grid->GetWindow()) return;
  std::unique_ptr<QMenu> menu(m_dialogue->CreerMenu());
  menu->exec(m_grid->GetWindow()->mapToGlobal(point));
}

void EGridMvtCaisseMsg::BeforeInsertLine(const void*, const void*) {
  if (!m_grid) return;
  auto* r = static_cast<uint8_t*>(m_grid->GetBuffer());
  RecordPut<int32_t>(r, CMvtCaisse::kNumMouvement, ++m_numero);
  RecordPut<int32_t>(r, CMvtCaisse::kIdType, m_modele.TypeParDefaut());
  const Chaine code = EAppServices::Get() ? EAppServices::Get()->GetCodeCaisse() : Chaine();
  std::memcpy(r + CMvtCaisse::kCodeCaisse, code.GetString(), std::min(code.GetLength(), CMvtCaisse::kTailleCodeCaisse - 1));
}

int EGridMvtCaisseMsg::BeforeWriteLine() {
  if (!m_grid) return 0;
  auto* r = static_cast<uint8_t*>(m_grid->GetBuffer());
  const auto* avant = static_cast<const uint8_t*>(m_grid->GetOldBuffer());
  // A line the grid opened without asking keeps a number of its own.
  if (RecordGet<int32_t>(r, CMvtCaisse::kNumMouvement) == 0) RecordPut<int32_t>(r, CMvtCaisse::kNumMouvement, ++m_numero);
  const double montant = RecordGet<double>(r, CMvtCaisse::kMontant);
  const CMvtCaisseModele::Resultat resultat = m_modele.EcrireLigne(
      RecordGet<int32_t>(r, CMvtCaisse::kNumMouvement), RecordGet<int32_t>(r, CMvtCaisse::kIdType), montant);
  if (resultat == CMvtCaisseModele::rSortieRefusee) {
    Message(m_dialogue, m_modele.MessageSortie(montant));
    // The line goes back to what it held, the focus on its amount.
    std::memcpy(r + CMvtCaisse::kIdType, avant + CMvtCaisse::kIdType, 4);
    std::memcpy(r + CMvtCaisse::kMontant, avant + CMvtCaisse::kMontant, 8);
    if (RecordGet<int32_t>(r, CMvtCaisse::kIdType) == 0)
      RecordPut<int32_t>(r, CMvtCaisse::kIdType, m_modele.TypeParDefaut());
    m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
    m_grid->SetFocusCol(MC::Montant.id);
  }
  if (m_dialogue) m_dialogue->AfficherCaisse();
  return resultat == CMvtCaisseModele::rAccepte ? 1 : 0;
}

int EGridMvtCaisseMsg::BeforeDeleteLine() {
  if (!m_grid) return 0;
  const auto* r = static_cast<const uint8_t*>(m_grid->GetBuffer());
  const bool supprime = m_modele.SupprimerLigne(RecordGet<int32_t>(r, CMvtCaisse::kNumMouvement));
  if (m_dialogue) m_dialogue->AfficherCaisse();
  return supprime ? 1 : 0;
}

Chaine EGridMvtCaisseMsg::GetTextCell(long line, uint32_t column, const Chaine& text) {
  if (column != MC::IdType.id) return EGridMsg::GetTextCell(line, column, text);
  Chaine id = text;
  id.TrimLeftChar(' ');
  id.TrimRightChar(' ');
  for (const CMvtCaisseModele::Type& type : m_modele.GetTypes())
    if (!id.IsEmpty() && id.ToInt() == type.id) return type.libelle;
  return text;
}

EControl* EGridMvtCaisseMsg::GetControl(uint32_t column, QWidget* parent) {
  if (column != MC::IdType.id) return EGridMsg::GetControl(column, parent);
  auto* combo = new ETypeMvtCombo(static_cast<int>(column), parent, m_modele.GetTypes());
  combo->Bind(FieldDesc(MC::IdType));
  return combo;
}

// --- the dialog -------------------------------------------------------------------

CMvtCaisseDlg::CMvtCaisseDlg(QWidget* parent)
    : GDialog(IDD, parent),
      m_msg(m_modele),
      m_lignes(std::make_unique<GDataTable>(CMvtCaisse::kTableId, nullptr, -1, 0, false)),
      m_grille(std::make_unique<EGrid>()) {
  setWindowTitle(ToQString(Chaine(kTitre)));
  setSizeGripEnabled(true);
  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(10, 10, 10, 10);
  m_fenetre = new GGridWnd(this);
  m_fenetre->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  principal->addWidget(m_fenetre, 1);
  auto* bas = new QHBoxLayout;
  auto* libelle = new QLabel(ToQString(Chaine(kLibelleCaisse)), this);
  libelle->setObjectName(QStringLiteral("ctl%1").arg(IDC_LIBELLE));
  m_caisse = new QLabel(this);
  m_caisse->setObjectName(QStringLiteral("ctl%1").arg(IDC_CAISSE));
  bas->addWidget(libelle);
  bas->addWidget(m_caisse);
  bas->addStretch(1);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  boutons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
  boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ctl2"));
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  bas->addWidget(boutons);
  principal->addLayout(bas);
  AfficherCaisse();
}

CMvtCaisseDlg::~CMvtCaisseDlg() = default;

bool CMvtCaisseDlg::Ouvrir(const CRegisterSettings& reglages, QWidget* parent) {
  if (reglages.GetModeReglementEspeces().IsEmpty()) {
    EAppServices::ShowTaskMessage(parent, Texte(kModeEspecesManquant), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
    return false;
  }
  CMvtCaisseDlg dialogue(nullptr);
  dialogue.exec();
  return true;
}

void CMvtCaisseDlg::AfficherCaisse() {
  if (m_caisse) m_caisse->setText(ToQString(m_modele.TexteCaisse()));
}

bool CMvtCaisseDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  if (m_lignes->IsError()) return true;
  m_msg.SetDialogue(this);
  m_lignes->SetKeyRange(CMvtCaisse::kCleNumero, nullptr, 0, nullptr, 0);
  m_grille->Init(m_fenetre, &m_msg, m_lignes.get());
  m_layout.Load(Chaine(kTitre), m_grille.get());
  std::vector<GLayoutColumn> gardees;
  std::vector<uint32_t> tri;
  m_layout.AddColumnsToGrid(gardees, m_lignes->GetRubric(), false, nullptr, tri);
  for (const GLayoutColumn& colonne : gardees)
    if (colonne.links.empty()) m_grille->AddCol(colonne.field, Chaine(), colonne.width, colonne.flags);
  if (m_grille->GetNbCols() == 0)
    for (const uint32_t colonne : {MC::IdType.id, MC::Montant.id, MC::Horodatage.id})
      m_grille->AddCol(colonne, Chaine(), 120);
  m_layout.RestoreWindowPlacement(this);
  m_grille->SetModeEdit(true, true);
  m_grille->SetModeInsert(true);
  m_grille->Reset();
  m_grille->OnMoveFocus(EGrid::moveNewLine);
  m_ouvert = true;
  m_fenetre->setFocus();
  return true;
}

QMenu* CMvtCaisseDlg::CreerMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("menu4472"));
  QAction* supprimer = menu->addAction(ToQString(Chaine("&Supprimer")));
  supprimer->setData(static_cast<int>(ID_SUPPRIMER));
  supprimer->setEnabled(m_grille->GetFocusLine() >= 0);
  connect(supprimer, &QAction::triggered, this, [this] { OnCommande(ID_SUPPRIMER); });
  QAction* proprietes = menu->addAction(ToQString(Chaine("&Propri\xE9t\xE9s...")));
  proprietes->setData(static_cast<int>(ID_PROPRIETES));
  connect(proprietes, &QAction::triggered, this, [this] { OnCommande(ID_PROPRIETES); });
  return menu;
}

bool CMvtCaisseDlg::OnCommande(int commande) {
  switch (commande) {
    case ID_SUPPRIMER:
      m_grille->OnDelete();
      return true;
    case ID_PROPRIETES: {
      EGridPropSheet feuille(&m_layout, m_grille.get(), this);
      feuille.exec();
      return true;
    }
    default:
      return false;
  }
}

void CMvtCaisseDlg::OnOK() {
  // The line in edition is written (and checked) first.
  if (m_grille->IsModifyLineState() && !m_grille->SaveCurrent()) return;
  Chaine message;
  if (!m_modele.Valider(message)) {
    Message(this, message.IsEmpty() ? Texte(kEnregistrementImpossible) : message);
    m_grille->SetFocusCol(MC::Montant.id);
    return;
  }
  GDialog::OnOK();
}

void CMvtCaisseDlg::done(int result) {
  if (m_ouvert) {
    m_layout.SaveGrid(ShapeOfGrid(*m_grille), 0);
    m_layout.SaveWindowPlacement(this);
    m_ouvert = false;
  }
  GDialog::done(result);
}
