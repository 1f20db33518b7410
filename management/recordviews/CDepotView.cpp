#include "management/recordviews/CDepotView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CPays.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/Depot.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/COuvrirPiece.h"
#include "management/recordviews/EEditMultiLigne.h"
#include "management/recordviews/RecordViewPages.h"
#include "ui/controls/EEditComboScoped.h"

namespace {
namespace DDepotView = dict::Depot;
constexpr unsigned kNoRightDepotView = 5805;
constexpr unsigned kValide = 6881;
constexpr unsigned kEnCours = 6866;

EEdit* AddEditDepotView(QGridLayout* grid, QWidget* parent, int row, const char* label, int id, const DFieldLayout& field) {
  auto* edit = new EEdit(id, parent);
  edit->Bind(FieldDesc(field));
  auto* caption = new QLabel(ToQString(label), parent);
  caption->setBuddy(edit);
  grid->addWidget(caption, row, 0);
  grid->addWidget(edit, row, 1);
  return edit;
}
}  // namespace

CDepotView::CDepotView(std::function<void()> recalcul, QWidget* parent)
    : CFichiersView(IDD, parent), m_fiche(std::make_unique<CDepotFiche>(std::move(recalcul))) {
  SetKeyText(DDepotView::Code.offset, DDepotView::Code.width);
  auto* grid = new QGridLayout(this);
  m_code = AddEditDepotView(grid, this, 0, "&Code :", IDC_CODE, DDepotView::Code);
  m_code->setMaxLength(DDepotView::Code.width - 1);
  m_principal = new QCheckBox(ToQString("&Principal"), this);
  m_principal->setObjectName(QStringLiteral("ctl%1").arg(IDC_PRINCIPAL));
  grid->addWidget(m_principal, 0, 2);
  AddEditDepotView(grid, this, 1, "&Libellé :", IDC_LIBELLE, DDepotView::Libelle);
  auto* adresse = new EEditMultiLigne(IDC_ADRESSE, this);
  adresse->Bind(FieldDesc(DDepotView::Adresse));
  adresse->setMaximumHeight(60);
  grid->addWidget(new QLabel(ToQString("Adresse :"), this), 2, 0);
  grid->addWidget(adresse, 2, 1, 1, 2);
  m_cp = new EEditComboCP(IDC_CP, this);
  m_cp->Bind(FieldDesc(DDepotView::CP));
  InitComboCP(m_cp);
  grid->addWidget(new QLabel(ToQString("Code Postal  :"), this), 3, 0);
  grid->addWidget(m_cp, 3, 1);
  m_ville = AddEditDepotView(grid, this, 4, "Ville :", IDC_VILLE, DDepotView::Ville);
  m_pays = new QComboBox(this);
  m_pays->setObjectName(QStringLiteral("ctl%1").arg(IDC_PAYS));
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  CPays::RemplirComboPays(m_pays, societe ? RecordGet<int16_t>(societe, CSociete::kPaysSociete) : 0);
  auto* pays = new QLabel(ToQString("P&ays :"), this);
  pays->setBuddy(m_pays);
  grid->addWidget(pays, 4, 2);
  grid->addWidget(m_pays, 4, 3);
  connect(m_pays, &QComboBox::activated, this, [this](int index) {
    const auto id = static_cast<int16_t>(m_pays->itemData(index).toInt());
    if (index < 0 || id == RecordGet<int16_t>(GetBuffer(), DDepotView::NumeroPays.offset)) return;
    SetModified(true);
    if (IsModified())
      RecordPut<int16_t>(GetBuffer(), DDepotView::NumeroPays.offset, id);
    else
      MontrerPays();
  });
  const struct {
    const char* label;
    int id;
    const DFieldLayout* field;
  } contact[] = {{"&Interlocuteur :", IDC_INTERLOCUTEUR, &DDepotView::Interlocuteur},
                 {"Téléphone :", IDC_TELEPHONE, &DDepotView::Telephone},
                 {"Télécopie :", IDC_FAX, &DDepotView::Fax},
                 {"Portable :", IDC_PORTABLE, &DDepotView::Portable},
                 {"E-mail :", IDC_EMAIL, &DDepotView::Email}};
  int row = 5;
  for (const auto& field : contact) AddEditDepotView(grid, this, row++, field.label, field.id, *field.field);
  auto* inventaire = new QGroupBox(ToQString("Dernier inventaire "), this);
  auto* box = new QGridLayout(inventaire);
  m_date = new QPushButton(inventaire);
  m_date->setObjectName(QStringLiteral("ctl%1").arg(IDC_DATE_INVENTAIRE));
  m_piece = new QPushButton(inventaire);
  m_piece->setObjectName(QStringLiteral("ctl%1").arg(IDC_PIECE_INVENTAIRE));
  for (QPushButton* bouton : {m_date, m_piece}) {
    bouton->setFlat(true);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setToolTip(ToQString(Chaine("Visualiser la pièce...")));
    connect(bouton, &QPushButton::clicked, this, [this] { OnVoirInventaire(); });
  }
  m_etat = new QLabel(inventaire);
  m_etat->setObjectName(QStringLiteral("ctl%1").arg(IDC_ETAT));
  box->addWidget(m_date, 0, 0);
  box->addWidget(m_piece, 0, 1);
  box->addWidget(new QLabel(ToQString("Etat : "), inventaire), 1, 0);
  box->addWidget(m_etat, 1, 1);
  grid->addWidget(inventaire, row, 0, 1, 3);
  grid->setRowStretch(row + 1, 1);
  connect(m_principal, &QCheckBox::toggled, this, [this](bool on) {
    if (!on || GetBuffer()[DDepotView::DepotPrincipal.offset]) return;
    SetModified(true);
    if (IsModified()) {
      GetBuffer()[DDepotView::DepotPrincipal.offset] = 1;
      m_principal->setEnabled(false);
    } else {
      const QSignalBlocker blocker(m_principal);
      m_principal->setChecked(false);
    }
  });
}

CDepotView::~CDepotView() = default;

void CDepotView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  // A new depot lies in the company's country.
  if (GetPosition() == -1 && !RecordGet<int16_t>(GetBuffer(), DDepotView::NumeroPays.offset))
    if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
      std::memcpy(GetBuffer() + DDepotView::NumeroPays.offset, societe + CSociete::kPaysSociete, DDepotView::NumeroPays.width);
  // The post codes offered are those of the depot's country.
  m_cp->m_country = reinterpret_cast<const int16_t*>(GetBuffer() + DDepotView::NumeroPays.offset);
  UpdateControls();
}

void CDepotView::ClearCopiedFields(uint8_t* record) {
  std::memset(record + DDepotView::Code.offset, 0, DDepotView::Code.width);
  // The main flag and everything about the original's inventories.
  std::memset(record + DDepotView::DepotPrincipal.offset, 0, DDepotView::kSize - DDepotView::DepotPrincipal.offset);
}

void CDepotView::MontrerPays() {
  m_pays->setCurrentIndex(m_pays->findData(RecordGet<int16_t>(GetBuffer(), DDepotView::NumeroPays.offset)));
}

bool CDepotView::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event);
      message && message->message == EEditCombo::WM_VALUE_FROM_TABLE && message->wParam == IDC_CP) {
    SetModified(true);
    if (IsModified() && PrendreCodePostal(message, IDC_CP, GetBuffer(), DDepotView::Ville, DDepotView::NumeroPays)) {
      m_ville->UpdateFromRecord();
      MontrerPays();
    }
    message->result = 0;
    return true;
  }
  return CFichiersView::event(event);
}

void CDepotView::UpdateControls() {
  CFichiersView::UpdateControls();
  m_code->setReadOnly(GetPosition() != -1);
  const bool principal = GetBuffer()[DDepotView::DepotPrincipal.offset] != 0;
  {
    const QSignalBlocker blocker(m_principal);
    m_principal->setChecked(principal);
  }
  m_principal->setEnabled(!principal);
  MontrerPays();
  ShowInventaire();
}

void CDepotView::ShowInventaire() {
  const uint8_t* record = GetBuffer();
  const EDate date(RecordGet<sDate>(record, DDepotView::DateDernierInventaire.offset));
  m_date->setEnabled(date.IsValid());
  m_piece->setEnabled(date.IsValid());
  if (!date.IsValid()) {
    m_date->setText(QString());
    m_piece->setText(QString());
    m_etat->clear();
    return;
  }
  m_date->setText(ToQString(date.DateToString(EDate::formatFull)));
  const Chaine prefixe(reinterpret_cast<const char*>(record + DDepotView::PrefixeDernierInventaire.offset),
                       DDepotView::PrefixeDernierInventaire.width, true);
  char piece[48];
  std::snprintf(piece, sizeof piece, "%s %ld", prefixe.GetString(),
                static_cast<long>(RecordGet<int32_t>(record, DDepotView::NumeroDernierInventaire.offset)));
  m_piece->setText(ToQString(piece));
  Chaine etat;
  etat.LoadString(record[DDepotView::DernierInventaireValide.offset] ? kValide : kEnCours);
  m_etat->setText(ToQString(etat));
}

void CDepotView::OnVoirInventaire() {
  if (!EWistral::HasRight(kRightDepots)) {
    ShowError(kNoRightDepotView);
    return;
  }
  const uint8_t* record = GetBuffer();
  const Chaine prefixe(reinterpret_cast<const char*>(record + DDepotView::PrefixeDernierInventaire.offset),
                       DDepotView::PrefixeDernierInventaire.width, true);
  const int32_t numero = RecordGet<int32_t>(record, DDepotView::NumeroDernierInventaire.offset);
  if (prefixe.IsEmpty() && numero == 0) return;
  // The inventory document must exist before its window opens.
  uint8_t cle[dict::Piece::NumeroPiece.End()] = {};
  cle[dict::Piece::TypePiece.offset] = TypePiece::kInventaire;
  std::memcpy(cle + dict::Piece::PrefixePiece.offset, prefixe.GetString(),
              std::min<size_t>(prefixe.GetLength(), dict::Piece::PrefixePiece.width));
  RecordPut<int32_t>(cle, dict::Piece::NumeroPiece.offset, numero);
  CPiece pieces;
  if (pieces.GetEqual(0, cle, sizeof cle) < 0) return;
  COuvrirPiece::Ouvrir(TypePiece::kInventaire, prefixe, numero, true);
}

bool CDepotView::CanModify() {
  if (EWistral::HasRight(kRightDepots)) return true;
  ShowError(kNoRightDepotView);
  return false;
}

bool CDepotView::Validate() {
  if (!GetBuffer()[DDepotView::Code.offset]) {
    m_code->setFocus();
    ShowError(kCodeVide);
    return false;
  }
  m_fiche->AvantEcriture(GetBuffer(), GetPosition());
  return true;
}

void CDepotView::AfterSave() {
  auto* depots = dynamic_cast<CDepot*>(GetTable());
  if (!m_fiche->IsPrincipalDemande() || !depots) return;
  const long position = GetPosition() != -1 ? GetPosition() : depots->GetCurrent();
  if (!m_fiche->ApresEcriture(*depots, position, GetBuffer())) ShowError(IDS_UPDATE_FAILED);
  const bool principal = GetBuffer()[DDepotView::DepotPrincipal.offset] != 0;
  const QSignalBlocker blocker(m_principal);
  m_principal->setChecked(principal);
  m_principal->setEnabled(!principal);
}

void CDepotView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }
