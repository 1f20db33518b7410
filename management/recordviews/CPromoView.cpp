#include "management/recordviews/CPromoView.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "framework/orvasse/ESchema.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CArtGrilles.h"
#include "management/recordviews/CGridCodeMsg.h"
#include "management/recordviews/RecordViewPages.h"
#include "ui/controls/CDateEdit.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"

namespace {
namespace PromoPV = dict::Promo;
namespace ItemPV = dict::PromItem;
constexpr const char* kLayoutsPromoView[CPromoView::kNbGenres] = {
    "Grilles/Promo/Articles", "Grilles/Promo/Familles", "Grilles/Promo/Articles Collectifs"};
// "Code article incorrect !", "Code famille incorrect !", "Code %s
// incorrect !"
constexpr unsigned kInconnusPromoView[CPromoView::kNbGenres] = {5642, 5822, 6690};

// The dictionary's texts of the generic articles: their header and the
// name of one.
Chaine TexteGeneriquesPromoView(bool header) {
  const ESchema* schema = ESchema::GetCurrent();
  const DDicoHandler* dico = schema ? schema->GetDico() : nullptr;
  const DDicoBase* item = dico ? dico->GetItem(dict::ArtMaster::kTableId) : nullptr;
  if (!item) return Chaine(header ? "Articles génériques" : "article générique");
  if (header) return item->GetNativeHeader().IsEmpty() ? item->GetHeader() : item->GetNativeHeader();
  return item->GetNativeDescription().IsEmpty() ? item->GetHeader() : item->GetNativeDescription();
}

CGridCodeMsg::Regle ReglePromoView(CPromoView::Genre genre) {
  CGridCodeMsg::Regle regle;
  regle.code = ItemPV::CodeItem;
  switch (genre) {
    case CPromoView::genreArticles:
      regle.table = dict::Article::kTableId;
      regle.longueurCle = dict::Article::Key0.length;
      regle.codeTable = dict::Article::CodeArt;
      break;
    case CPromoView::genreFamilles:
      regle.table = dict::Famille::kTableId;
      regle.longueurCle = dict::Famille::Code.width;
      regle.codeTable = dict::Famille::Code;
      break;
    default:
      regle.table = dict::ArtMaster::kTableId;
      regle.longueurCle = dict::ArtMaster::CodeArtMaster.width;
      regle.codeTable = dict::ArtMaster::CodeArtMaster;
      Chaine format;
      format.LoadString(kInconnusPromoView[genre]);
      regle.texteInconnu.Format(format.GetString(), TexteGeneriquesPromoView(false).GetString());
      break;
  }
  regle.inconnu = kInconnusPromoView[genre];
  return regle;
}

QDate QDatePromoView(const EDate& date) {
  return date.IsValid() ? QDate(date.GetYear(), date.GetMonth(), date.GetDay()) : QDate();
}
}  // namespace

// The items of one kind: their value column titled for the promotion's
// kind.
class CPromoView::ItemsMsg : public CGridCodeMsg {
 public:
  ItemsMsg(CPromoView& view, Genre genre) : CGridCodeMsg(view, kGrilles[genre], ReglePromoView(genre)), m_view(view) {}

  Chaine GetTitleCol(uint32_t column) override {
    if (column == ItemPV::CodeItem.id) return Chaine("Code");
    if (column != ItemPV::ValeurItem.id) return Chaine();
    Chaine titre("Valeur");
    if (m_view.Pourcentage()) titre += " (%)";
    return titre;
  }

 private:
  CPromoView& m_view;
};

CPromoView::CPromoView(QWidget* parent)
    : CFicheTravailView(IDD, parent),
      m_grilles(*this, CPromItem::kTableId, PromoPV::CodePromo.width, ItemPV::kSize, [this] { return Code(); }) {
  SetKeyText(PromoPV::CodePromo.offset, PromoPV::CodePromo.width);
  auto* layout = new QVBoxLayout(this);
  auto* header = new QGridLayout;
  // At most 10 characters, in capitals: the code keeps its terminating zero.
  EFieldDesc code = FieldDesc(PromoPV::CodePromo);
  code.type = 0;
  m_code = AddBoundEdit(header, this, this, 0, 0, "Code :", IDC_CODE, code);
  connect(m_code, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (text == text.toUpper()) return;
    const int at = m_code->cursorPosition();
    m_code->setText(text.toUpper());
    m_code->setCursorPosition(at);
    m_code->textEdited(m_code->text());
  });
  m_libelle = AddBoundEdit(header, this, this, 1, 0, "Libellé :", IDC_LIBELLE, PromoPV::Libelle);
  header->setColumnStretch(1, 1);
  layout->addLayout(header);

  auto* haut = new QHBoxLayout;
  auto* periode = new QGroupBox(ToQString("Péri&ode : "), this);
  periode->setObjectName(QStringLiteral("ctl%1").arg(IDC_PERIODE));
  auto* dates = new QGridLayout(periode);
  m_debut = new GDateEdit(IDC_DEBUT, periode);
  m_fin = new GDateEdit(IDC_FIN, periode);
  auto* aPartir = new QLabel(ToQString("&A partir du :"), periode);
  aPartir->setBuddy(m_debut);
  dates->addWidget(aPartir, 0, 0);
  dates->addWidget(m_debut, 0, 1);
  dates->addWidget(new QLabel(ToQString("Jusqu'au :"), periode), 0, 2);
  dates->addWidget(m_fin, 0, 3);
  for (GDateEdit* edit : {m_debut, m_fin}) {
    edit->setCalendarPopup(true);
    const int offset = edit == m_debut ? PromoPV::DateDebut.offset : PromoPV::DateFin.offset;
    connect(edit, &QDateEdit::dateChanged, this, [this, edit, offset] {
      if (m_filling) return;
      SetModified(true);
      if (IsModified()) {
        RecordPut<EDate>(GetBuffer(), offset, edit->GetDate());
        return;
      }
      MontrerChoix();
    });
  }
  haut->addWidget(periode);

  auto* remise = new QHBoxLayout;
  remise->addWidget(new QLabel(ToQString("Remise en  :"), this));
  QRadioButton* radios[2];
  const struct {
    int id;
    const char* text;
  } kRadios[2] = {{IDC_POURCENTAGE, "&Pourcentage"}, {IDC_VALEUR, "&Valeur"}};
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    radios[i] = new QRadioButton(ToQString(kRadios[i].text), this);
    radios[i]->setObjectName(QStringLiteral("ctl%1").arg(kRadios[i].id));
    group->addButton(radios[i]);
    remise->addWidget(radios[i]);
    connect(radios[i], &QRadioButton::clicked, this, [this, i] { ChoisirType(i == 0); });
  }
  m_montant = new EEdit(IDC_MONTANT, this);
  m_montant->Bind(FieldDesc(PromoPV::ValeurPromo));
  SetOwnerWindow(m_montant, this);
  remise->addWidget(m_montant);
  m_symbole = new QLabel(QStringLiteral("%"), this);
  m_symbole->setObjectName(QStringLiteral("ctl%1").arg(IDC_SYMBOLE));
  remise->addWidget(m_symbole);
  remise->addStretch(1);
  haut->addLayout(remise, 1);
  layout->addLayout(haut);

  const bool caisse = EAppServices::Get() && EAppServices::Get()->IsFrontOffice();
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const bool generiques = societe && societe[CSociete::kNbGammes] >= 1;
  auto* grilles = new QHBoxLayout;
  Chaine titreGeneriques;
  titreGeneriques.Format("%s :", TexteGeneriquesPromoView(true).GetString());
  const Chaine groupes[kNbGenres] = {Chaine("Articles : "), Chaine("Famille d'articles : "), titreGeneriques};
  for (int g = 0; g < kNbGenres; ++g) {
    m_groupes[g] = new QGroupBox(ToQString(groupes[g]), this);
    m_groupes[g]->setObjectName(QStringLiteral("ctl%1").arg(kGroupes[g]));
    auto* box = new QVBoxLayout(m_groupes[g]);
    auto* window = new GGridWnd(m_groupes[g]);
    window->setObjectName(QStringLiteral("ctl%1").arg(kGrilles[g]));
    box->addWidget(window);
    grilles->addWidget(m_groupes[g], 1);
    auto msg = std::make_unique<ItemsMsg>(*this, static_cast<Genre>(g));
    // The main frame has no record menu: the grids carry the command over
    // all the items.
    if (!caisse)
      msg->commandes = {{Chaine("Appliquer la remise à l'ensemble des articles et familles"), [this] {
                           if (CanAppliquer()) Appliquer();
                         }}};
    m_grilles.Ajouter(m_travail[g], std::move(msg), window, kLayoutsPromoView[g],
                      {ItemPV::CodeItem.id, ItemPV::ValeurItem.id}, {}, !caisse);
  }
  // Without variants the generic articles have no grid; their items stay
  // the promotion's.
  m_groupes[genreGeneriques]->setVisible(generiques);
  layout->addLayout(grilles, 1);
  if (caisse) {
    for (QWidget* control : std::initializer_list<QWidget*>{m_libelle, m_montant, m_debut, m_fin, radios[0], radios[1]})
      control->setEnabled(false);
  }
}

CPromoView::~CPromoView() = default;

Chaine CPromoView::Code() {
  const uint8_t* r = GetBuffer();
  return r ? Chaine(reinterpret_cast<const char*>(r) + PromoPV::CodePromo.offset, PromoPV::CodePromo.width, true)
           : Chaine();
}

bool CPromoView::Pourcentage() {
  const uint8_t* r = GetBuffer();
  return !r || r[PromoPV::TypePromo.offset] == CPromo::promoPourcentage;
}

QRadioButton* CPromoView::GetRadio(int id) const {
  return findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(id));
}

void CPromoView::ClearCopiedFields(uint8_t* record) {
  std::memset(record + PromoPV::CodePromo.offset, 0, PromoPV::CodePromo.width);
}

void CPromoView::OnInitialUpdate() {
  CFicheTravailView::OnInitialUpdate();
  if (!GetTable()) return;
  UpdateControls();
  m_nFirstControlId = IDC_CODE;
  m_code->setFocus();
}

void CPromoView::UpdateControls() {
  CFicheTravailView::UpdateControls();
  if (!GetBuffer()) return;
  const bool caisse = EAppServices::Get() && EAppServices::Get()->IsFrontOffice();
  m_code->setReadOnly(caisse || GetPosition() != -1);
  MontrerChoix();
  if (!IsGarderTravail()) ChargerItems();
}

void CPromoView::ChargerItems() { m_grilles.Charger(Code(), GetPosition() != -1); }

void CPromoView::MontrerChoix() {
  m_filling = true;
  const uint8_t* r = GetBuffer();
  const bool pourcentage = Pourcentage();
  GetRadio(pourcentage ? IDC_POURCENTAGE : IDC_VALEUR)->setChecked(true);
  m_symbole->setVisible(pourcentage);
  // A percentage shows the rates' decimals, an amount the prices'.
  EFieldDesc valeur = FieldDesc(PromoPV::ValeurPromo);
  valeur.decimals = pourcentage ? EAppServices::CurrentDecimals().rates : EAppServices::CurrentDecimals().unitPrices;
  m_montant->Bind(valeur);
  m_montant->UpdateFromRecord();
  m_debut->SetDate(RecordGet<EDate>(r, PromoPV::DateDebut.offset));
  m_fin->SetDate(RecordGet<EDate>(r, PromoPV::DateFin.offset));
  m_grilles.Retitrer();
  m_filling = false;
}

void CPromoView::ChoisirType(bool pourcentage) {
  if (m_filling) return;
  SetModified(true);
  if (IsModified()) {
    GetBuffer()[PromoPV::TypePromo.offset] = pourcentage ? CPromo::promoPourcentage : CPromo::promoValeur;
    RecordPut<double>(GetBuffer(), PromoPV::ValeurPromo.offset, 0);
  }
  MontrerChoix();
}

bool CPromoView::CanModify() {
  if (EAppServices::Get() && EAppServices::Get()->IsFrontOffice()) return false;
  if (EWistral::HasRight(kRightPromos)) return true;
  ShowError(kNoRight);
  return false;
}

intptr_t CPromoView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = CFicheTravailView::OnControlModified(wParam, lParam);
  // The items typed under the former code of a new promotion follow it.
  if (wParam == IDC_CODE && IsModified()) m_grilles.Suivre(Code());
  return result;
}

void CPromoView::OnChosenRecords(const std::vector<int32_t>& positions, EEditCombo* combo) {
  const EDataTable* table = combo ? combo->GetData() : nullptr;
  if (!table || !table->GetRubric() || Code().IsEmpty()) return;
  m_grilles.AjouterChoisis(table->GetRubric()->GetAccelerator(), positions);
}

bool CPromoView::OnFrameCommand(int id) {
  if (id != ID_APPLIQUER) return CFicheTravailView::OnFrameCommand(id);
  if (CanAppliquer()) Appliquer();
  return true;
}

bool CPromoView::CanAppliquer() {
  const bool caisse = EAppServices::Get() && EAppServices::Get()->IsFrontOffice();
  return !caisse && GetBuffer() && RecordGet<double>(GetBuffer(), PromoPV::ValeurPromo.offset) != 0;
}

void CPromoView::Appliquer() {
  // The items change with the promotion: the window is modified.
  SetModified(true);
  if (!IsModified()) return;
  const double valeur = RecordGet<double>(GetBuffer(), PromoPV::ValeurPromo.offset);
  m_grilles.Changer([valeur](uint8_t* item) { RecordPut<double>(item, ItemPV::ValeurItem.offset, valeur); });
}

bool CPromoView::ValiderFiche() {
  // The items being typed are taken before the promotion is checked.
  if (!m_grilles.Valider()) return false;
  const uint8_t* r = GetBuffer();
  if (Code().IsEmpty()) {
    m_code->setFocus();
    ShowError(kCodeVide);
    return false;
  }
  const EDate debut = RecordGet<EDate>(r, PromoPV::DateDebut.offset), fin = RecordGet<EDate>(r, PromoPV::DateFin.offset);
  if (fin < debut) {
    m_fin->setFocus();
    ShowError(kFinAvantDebut);
    return false;
  }
  return true;
}

bool CPromoView::EcrireTravail() {
  return m_grilles.Ecrire(Code(), [](std::vector<uint8_t>& row) { return row[ItemPV::CodeItem.offset] != 0; });
}
