#include "management/recordviews/CRemisesView.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

#include "base/sTime.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/GrilleTarifs.h"
#include "dict/Remise.h"
#include "dict/RemiseGrille.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "data/TimeHelpers.h"
#include "management/recordviews/CGridCodeMsg.h"
#include "ui/grid/InitGrille.h"
#include "management/recordviews/CTravailLignes.h"
#include "management/recordviews/RecordViewPages.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"
#include "ui/views/EPropertySheet.h"

namespace {
namespace RemiseRM = dict::Remise;
constexpr unsigned kNoRightRemisesView = 5805;
constexpr unsigned kAPartirDe = 4704, kRemise = 7023;
// The sales table: six rows of five doubles.
constexpr int kVentesRemise = RemiseRM::SeuilVente0.offset;
constexpr int kSeuilsAchatRemise = RemiseRM::SeuilAchat5.offset;
constexpr int kTauxAchatRemise = RemiseRM::TauxAchat5.offset;
constexpr int kDoubleRemisesView = 8;
namespace LigneRM = dict::RemiseGrille;
constexpr const char* kLayoutRemisesView = "Grilles/Remises Tarifs2";
// "Code grille incorrect !"
constexpr unsigned kGrilleIncorrecte = 64831;

CGridCodeMsg::Regle RegleRemisesView() {
  CGridCodeMsg::Regle regle;
  regle.code = LigneRM::CodeGrille;
  regle.code.id = CRemisesView::kColGrille;
  regle.table = dict::GrilleTarifs::kTableId;
  regle.longueurCle = dict::GrilleTarifs::CodeGrille.width;
  regle.codeTable = dict::GrilleTarifs::CodeGrille;
  regle.inconnu = kGrilleIncorrecte;
  return regle;
}

Chaine TexteRemisesView(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return text;
}

int DecimalesRemisesView(bool ca) {
  const EAppServices::Decimals& decimals = EAppServices::CurrentDecimals();
  return ca ? decimals.discountBrackets : decimals.quantities;
}

// The basis and kind radios of a page, each pair a group of its own.
QGridLayout* RadiosRemisesView(QWidget* page, QRadioButton* (&radios)[4]) {
  auto* grid = new QGridLayout;
  const struct {
    int id;
    const char* text;
  } kRadios[4] = {{CRemisesView::IDC_QUANTITE, "&Quantité"},
                  {CRemisesView::IDC_CA, "C.&A."},
                  {CRemisesView::IDC_POURCENTAGE, "&Pourcentage"},
                  {CRemisesView::IDC_VALEUR, "&Valeur"}};
  for (int i = 0; i < 4; ++i) {
    radios[i] = new QRadioButton(ToQString(kRadios[i].text), page);
    radios[i]->setObjectName(QStringLiteral("ctl%1").arg(kRadios[i].id));
  }
  for (int pair = 0; pair < 2; ++pair) {
    auto* group = new QButtonGroup(page);
    group->addButton(radios[2 * pair]);
    group->addButton(radios[2 * pair + 1]);
  }
  grid->addWidget(new QLabel(ToQString("Type :"), page), 0, 0);
  grid->addWidget(radios[0], 0, 1);
  grid->addWidget(radios[1], 0, 2);
  grid->addWidget(new QLabel(ToQString("Remise en  :"), page), 1, 0);
  grid->addWidget(radios[2], 1, 1);
  grid->addWidget(radios[3], 1, 2);
  grid->setColumnStretch(3, 1);
  return grid;
}

EEdit* DoubleRemisesView(QWidget* parent, QWidget* owner, int offset) {
  auto* edit = new EEdit(0, parent);
  edit->setObjectName(QStringLiteral("at%1").arg(offset));
  edit->Bind(EFieldDesc{RemiseRM::SeuilVente0.type, offset, kDoubleRemisesView, 2});
  SetOwnerWindow(edit, owner);
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("9999999.99")));
  return edit;
}
}  // namespace

CRemisesView::CRemisesView(QWidget* parent)
    : CFicheTravailView(IDD, parent),
      m_msg(std::make_unique<CGridCodeMsg>(*this, IDC_GRILLES, RegleRemisesView())),
      m_grilles(std::make_unique<EGrid>()),
      m_lignes(m_travail, CRemiseGrille::kTableId, RemiseRM::CodeRemise.width, LigneRM::kSize) {
  SetKeyText(RemiseRM::CodeRemise.offset, RemiseRM::CodeRemise.width);
  auto* layout = new QVBoxLayout(this);
  auto* header = new QGridLayout;
  m_code = AddBoundEdit(header, this, this, 0, 0, "&Code :", IDC_CODE, RemiseRM::CodeRemise);
  AddBoundEdit(header, this, this, 1, 0, "&Libellé :", IDC_LIBELLE, RemiseRM::Texte5);
  header->setColumnStretch(1, 1);
  layout->addLayout(header);
  m_sheet = new EPropertySheet(this);
  layout->addWidget(m_sheet, 1);

  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  // Sales: the thresholds, then one row per sales tariff.
  auto* ventes = new QWidget(m_sheet);
  auto* ventesBox = new QVBoxLayout(ventes);
  QRadioButton* radiosVente[4];
  ventesBox->addLayout(RadiosRemisesView(ventes, radiosVente));
  auto* paliers = new QGridLayout;
  for (int tier = 0; tier < kNbPaliers; ++tier) {
    m_titresVente[tier] = new QLabel(ventes);
    paliers->addWidget(m_titresVente[tier], 0, tier + 1, Qt::AlignCenter);
  }
  for (int row = 0; row <= kNbTarifs; ++row) {
    Chaine titre = row == 0 ? TexteRemisesView(kAPartirDe) : Chaine();
    if (row > 0 && societe) {
      const int nom = CSociete::kNomTarif + CSociete::kTailleNomTarif * (row - 1);
      titre = Chaine(reinterpret_cast<const char*>(societe) + nom, CSociete::kTailleNomTarif, true);
    }
    if (row > 0 && titre.IsEmpty()) titre.Format("Tarif %d", row);
    paliers->addWidget(new QLabel(ToQString(titre), ventes), row + 1, 0);
    for (int tier = 0; tier < kNbPaliers; ++tier) {
      m_ventes[row][tier] = DoubleRemisesView(ventes, this, kVentesRemise + (row * kNbPaliers + tier) * kDoubleRemisesView);
      paliers->addWidget(m_ventes[row][tier], row + 1, tier + 1);
    }
  }
  ventesBox->addLayout(paliers);
  // The price-grid lines; the register has none.
  m_window = new GGridWnd(ventes);
  m_window->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLES));
  ventesBox->addWidget(m_window, 1);
  m_msg->preparer = [this](uint8_t* row) {
    RecordPutText(row, LigneRM::CodeRemise.offset, LigneRM::CodeRemise.width, Code().GetString());
  };
  // Lines belong to a discount that has its code.
  m_msg->accepter = [this](const uint8_t*) { return !Code().IsEmpty(); };
  m_msg->proprietes = [this] {
    EGridPropSheet sheet(&m_layout, m_grilles.get(), this);
    sheet.exec();
  };
  InitGrille(*m_grilles, m_window, m_msg.get(), m_travail, m_layout, Chaine(kLayoutRemisesView));
  if (m_grilles->GetNbCols() == 0) {
    m_grilles->AddCol(kColGrille, Chaine("Grille"), FieldDesc(LigneRM::CodeGrille), 90);
    TitrerColonnes(true);
  }
  const bool caisse = EAppServices::Get() && EAppServices::Get()->IsFrontOffice();
  m_window->setVisible(!caisse);
  m_grilles->SetModeEdit(!caisse);
  m_grilles->SetModeInsert(!caisse);

  // Purchases: five thresholds and their discounts.
  auto* achats = new QWidget(m_sheet);
  auto* achatsBox = new QVBoxLayout(achats);
  QRadioButton* radiosAchat[4];
  achatsBox->addLayout(RadiosRemisesView(achats, radiosAchat));
  auto* achatsGrid = new QGridLayout;
  achatsGrid->addWidget(new QLabel(ToQString("A partir de..."), achats), 0, 1, 1, kNbPaliers, Qt::AlignCenter);
  m_seuilAchatLabel = new QLabel(achats);
  m_tauxAchatLabel = new QLabel(achats);
  achatsGrid->addWidget(m_seuilAchatLabel, 1, 0);
  achatsGrid->addWidget(m_tauxAchatLabel, 2, 0);
  for (int tier = 0; tier < kNbPaliers; ++tier) {
    m_seuilsAchat[tier] = DoubleRemisesView(achats, this, kSeuilsAchatRemise + tier * kDoubleRemisesView);
    m_tauxAchat[tier] = DoubleRemisesView(achats, this, kTauxAchatRemise + tier * kDoubleRemisesView);
    achatsGrid->addWidget(m_seuilsAchat[tier], 1, tier + 1);
    achatsGrid->addWidget(m_tauxAchat[tier], 2, tier + 1);
  }
  m_seuilAchatLabel->setBuddy(m_seuilsAchat[0]);
  m_tauxAchatLabel->setBuddy(m_tauxAchat[0]);
  achatsBox->addLayout(achatsGrid);
  achatsBox->addStretch(1);

  // Each radio sets its byte of the record.
  const struct {
    QRadioButton* const* radios;
    int base, type;
  } pages[kNbPages] = {{radiosVente, RemiseRM::BaseVente.offset, RemiseRM::TypeRemiseVente.offset},
                       {radiosAchat, RemiseRM::BaseAchat.offset, RemiseRM::TypeRemiseAchat.offset}};
  for (const auto& page : pages)
    for (int i = 0; i < 4; ++i)
      connect(page.radios[i], &QRadioButton::clicked, this, [this, i, offset = i < 2 ? page.base : page.type] {
        if (m_filling) return;
        SetModified(true);
        // Quantity, turnover; percentage, value.
        if (IsModified()) GetBuffer()[offset] = (i == 1 || i == 2) ? 1 : 0;
        ShowChoix();
      });
  m_pages[pageVentes] = ventes;
  m_pages[pageAchats] = achats;
  m_sheet->addTab(ventes, ToQString("Ventes"));
  m_sheet->addTab(achats, ToQString("Achats"));
}

CRemisesView::~CRemisesView() {
  m_layout.SaveGrid(ShapeOfGrid(*m_grilles), 0);
  m_lignes.Oublier();
}

Chaine CRemisesView::Code() const {
  const uint8_t* r = const_cast<CRemisesView*>(this)->GetBuffer();
  return r ? Chaine(reinterpret_cast<const char*>(r) + RemiseRM::CodeRemise.offset, RemiseRM::CodeRemise.width, true)
           : Chaine();
}

void CRemisesView::ChargerLignes() {
  m_lignes.Charger(Code(), GetPosition() != -1);
  m_grilles->Reset();
}

void CRemisesView::TitrerColonnes(bool pourcentage) {
  // " (%)" once, however often the kind is chosen again.
  if (m_titresPourcentage == static_cast<int>(pourcentage)) return;
  m_titresPourcentage = pourcentage;
  const Chaine remise = TexteRemisesView(kRemise);
  const int decimales = EAppServices::CurrentDecimals().rates;
  for (int tier = 0; tier < kNbPaliers; ++tier) {
    const uint32_t id = kColTaux + static_cast<uint32_t>(tier);
    int largeur = 80;
    for (int place = 0; place < m_grilles->GetNbCols(); ++place) {
      uint32_t field = 0, flags = 0;
      int width = 0;
      if (m_grilles->GetColumnInfo(place, field, width, flags) && field == id) largeur = width;
    }
    Chaine titre;
    titre.Format("%s %d%s", remise.GetString(), tier + 1, pourcentage ? " (%)" : "");
    m_grilles->RemoveCol(id);
    m_grilles->AddCol(id, titre,
                      EFieldDesc{LigneRM::TauxGrille5.type, LigneRM::TauxGrille5.offset + tier * kDoubleRemisesView,
                                 kDoubleRemisesView, decimales},
                      largeur, 0, EGrid::kindNumber);
  }
}

QRadioButton* CRemisesView::GetRadio(Page page, int id) const {
  return m_pages[page]->findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(id));
}

void CRemisesView::ClearCopiedFields(uint8_t* record) {
  std::memset(record + RemiseRM::CodeRemise.offset, 0, RemiseRM::CodeRemise.width);
}

void CRemisesView::OnInitialUpdate() {
  CFicheTravailView::OnInitialUpdate();
  if (!GetTable()) return;
  UpdateControls();
  m_nFirstControlId = IDC_CODE;
  m_code->setFocus();
}

void CRemisesView::UpdateControls() {
  CFicheTravailView::UpdateControls();
  if (!GetBuffer()) return;
  m_code->setReadOnly(GetPosition() != -1);
  if (!IsGarderTravail()) ChargerLignes();
  ShowChoix();
}

void CRemisesView::ShowChoix() {
  const uint8_t* r = GetBuffer();
  m_filling = true;
  const bool caVente = r[RemiseRM::BaseVente.offset] != 0, pctVente = r[RemiseRM::TypeRemiseVente.offset] != 0;
  const bool caAchat = r[RemiseRM::BaseAchat.offset] != 0, pctAchat = r[RemiseRM::TypeRemiseAchat.offset] != 0;
  GetRadio(pageVentes, caVente ? IDC_CA : IDC_QUANTITE)->setChecked(true);
  GetRadio(pageVentes, pctVente ? IDC_POURCENTAGE : IDC_VALEUR)->setChecked(true);
  GetRadio(pageAchats, caAchat ? IDC_CA : IDC_QUANTITE)->setChecked(true);
  GetRadio(pageAchats, pctAchat ? IDC_POURCENTAGE : IDC_VALEUR)->setChecked(true);
  const Chaine remise = TexteRemisesView(kRemise);
  for (int tier = 0; tier < kNbPaliers; ++tier) {
    Chaine titre;
    titre.Format("%s %d%s", remise.GetString(), tier + 1, pctVente ? " (%)" : "");
    m_titresVente[tier]->setText(ToQString(titre));
  }
  // Thresholds with the decimals of their basis.
  const auto decimales = [](EEdit* edit, int places) {
    EFieldDesc field = edit->GetField();
    field.decimals = places;
    edit->Bind(field);
    edit->UpdateFromRecord();
  };
  for (int tier = 0; tier < kNbPaliers; ++tier) {
    decimales(m_ventes[0][tier], DecimalesRemisesView(caVente));
    for (int row = 1; row <= kNbTarifs; ++row) m_ventes[row][tier]->UpdateFromRecord();
    decimales(m_seuilsAchat[tier], DecimalesRemisesView(caAchat));
    m_tauxAchat[tier]->UpdateFromRecord();
  }
  m_seuilAchatLabel->setText(ToQString(caAchat ? "&C.A. :" : "&Quantité :"));
  m_tauxAchatLabel->setText(ToQString(remise) + (pctAchat ? u" (%) :"_qs : u" :"_qs));
  TitrerColonnes(pctVente);
  m_filling = false;
}

bool CRemisesView::CanModify() {
  if (EWistral::HasRight(kRightRemises)) return true;
  ShowError(kNoRightRemisesView);
  return false;
}

int CRemisesView::SeuilDecroissant(int offset) const {
  const uint8_t* r = const_cast<CRemisesView*>(this)->GetBuffer();
  for (int tier = 1; tier < kNbPaliers; ++tier) {
    const double seuil = RecordGet<double>(r, offset + tier * kDoubleRemisesView);
    if (seuil != 0 && seuil < RecordGet<double>(r, offset + (tier - 1) * kDoubleRemisesView)) return tier;
  }
  return -1;
}

intptr_t CRemisesView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = CFicheTravailView::OnControlModified(wParam, lParam);
  if (wParam != IDC_CODE || !IsModified() || Code() == m_lignes.Code()) return result;
  // The lines typed under the former code of a new discount follow it.
  m_lignes.Suivre(Code());
  m_grilles->Reset();
  return result;
}

void CRemisesView::OnChosenRecords(const std::vector<int32_t>& positions, EEditCombo* combo) {
  const EDataTable* table = combo ? combo->GetData() : nullptr;
  if (!table || !table->GetRubric() || table->GetRubric()->GetAccelerator() != dict::GrilleTarifs::kTableId) return;
  if (Code().IsEmpty() || !m_window->isVisible()) return;
  m_msg->AjouterChoisis(positions);
}

bool CRemisesView::EcrireTravail() {
  const uint8_t pourcentage = GetBuffer()[RemiseRM::TypeRemiseVente.offset] ? 1 : 0;
  return m_lignes.Ecrire(Code(), [pourcentage](std::vector<uint8_t>& row) {
    if (!row[LigneRM::CodeGrille.offset]) return false;
    row[LigneRM::TypeRemiseGrille.offset] = pourcentage;
    return true;
  });
}

bool CRemisesView::ValiderFiche() {
  // The line being typed is written before the discount is checked.
  if (m_grilles->IsCellInEdition() || m_grilles->IsModifyLineState()) m_grilles->SaveCurrent();
  uint8_t* r = GetBuffer();
  if (!r[RemiseRM::CodeRemise.offset]) {
    m_code->setFocus();
    ShowError(kCodeVide);
    return false;
  }
  const struct {
    int offset;
    bool ca;
    Page page;
    EEdit* const* edits;
  } tables[] = {{kVentesRemise, r[RemiseRM::BaseVente.offset] != 0, pageVentes, m_ventes[0]},
                {kSeuilsAchatRemise, r[RemiseRM::BaseAchat.offset] != 0, pageAchats, m_seuilsAchat}};
  for (const auto& table : tables) {
    const int tier = SeuilDecroissant(table.offset);
    if (tier < 0) continue;
    const int places = DecimalesRemisesView(table.ca);
    Chaine text;
    text.Format(TexteRemisesView(kSeuilDecroissant).GetString(), places,
                RecordGet<double>(r, table.offset + tier * kDoubleRemisesView), places,
                RecordGet<double>(r, table.offset + (tier - 1) * kDoubleRemisesView));
    ShowPage(table.page);
    table.edits[tier]->setFocus();
    EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
    return false;
  }
  StampNow(r, RemiseRM::DateModification.offset, RemiseRM::HeureModification.offset);
  return true;
}

void CRemisesView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }

void CRemisesView::ShowPage(Page page) { m_sheet->setCurrentWidget(m_pages[page]); }
