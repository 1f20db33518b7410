#include "management/recordviews/CFournView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <string>

#include <cctype>

#include "base/sTime.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CMemos.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/FamilleFourn.h"
#include "dict/Societe.h"
#include "dict/Fourn.h"
#include "dict/ModeRegl.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIBAN.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/EEditMultiLigne.h"
#include "data/TimeHelpers.h"
#include "management/recordviews/RecordViewPages.h"
#include "ui/controls/EEditComboScoped.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/EPropertySheet.h"

namespace {
namespace FournF = dict::Fourn;
constexpr unsigned kNoRightFournView = 5805;
// The civility text, of which the record keeps 20 characters.
constexpr int kCiviliteFourn = FournF::CodeTiers.offset;
constexpr int kTailleCiviliteFourn = 21;
// The order address text, which opens the order block.
constexpr EFieldDesc kAdresseCommande{0, CFourn::kAdrCommande, CFourn::kTailleAdresseTexte, 0};

int MessageFournView(QWidget* parent, unsigned id, int buttons, int icon) {
  Chaine text;
  text.LoadString(id);
  return EAppServices::ShowTaskMessage(parent, text, buttons, Chaine(), icon, 0);
}

Chaine TexteFournView(const uint8_t* record, int offset, int width) {
  return Chaine(reinterpret_cast<const char*>(record + offset), width, true);
}

QComboBox* ComboFournView(QWidget* parent, int id) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QStringLiteral("ctl%1").arg(id));
  return combo;
}

void LabelFournView(QGridLayout* grid, QWidget* parent, int row, int column, const char* text, QWidget* buddy) {
  auto* label = new QLabel(ToQString(text), parent);
  label->setBuddy(buddy);
  grid->addWidget(label, row, column);
  grid->addWidget(buddy, row, column + 1);
}

constexpr int kRibIdsFourn[CBanqueFiche::kNbRib] = {CFournView::IDC_BANQUE, CFournView::IDC_GUICHET,
                                                    CFournView::IDC_COMPTE, CFournView::IDC_CLE};
constexpr const DFieldLayout* kRibFieldsFourn[CBanqueFiche::kNbRib] = {&FournF::CodeBanqueRIBIBAN, &FournF::CodeGuichetRIB,
                                                                       &FournF::NumeroCompteRIB, &FournF::CleCompteRIB};
constexpr const char* kRibLabelsFourn[CBanqueFiche::kNbRib] = {"&Banque :", "&Guichet :", "&Compte :", "&Clef :"};

// An address's group: a post code chosen in its list goes to the view,
// which fills the town and the country.
class GroupeAdresse : public QGroupBox {
 public:
  GroupeAdresse(const QString& titre, QWidget* parent, QWidget* vue) : QGroupBox(titre, parent), m_vue(vue) {}

 protected:
  bool event(QEvent* event) override {
    if (EWindowMessage* message = EWindowMessage::From(event);
        message && message->message == EEditCombo::WM_VALUE_FROM_TABLE)
      return QCoreApplication::sendEvent(m_vue, event);
    return QGroupBox::event(event);
  }

 private:
  QWidget* m_vue;
};
}  // namespace

const CBanqueFiche::Compte CFournView::kCompte = {
    FournF::IBAN.offset, FournF::BIC.offset, FournF::BIC2.offset, FournF::BIC2.width,
    {FournF::CodeBanqueRIBIBAN.offset, FournF::CodeGuichetRIB.offset, FournF::NumeroCompteRIB.offset, FournF::CleCompteRIB.offset}};

CFournView::CFournView(QWidget* parent) : CFicheTravailView(IDD, parent) {
  SetKeyText(FournF::Code.offset, FournF::Code.width);
  auto* layout = new QVBoxLayout(this);
  auto* header = new QGridLayout;
  m_code = AddBoundEdit(header, this, this, 0, 0, "&Code :", IDC_CODE, FournF::Code);
  m_civilite = ComboFournView(this, IDC_CIVILITE);
  m_civilite->setEditable(true);
  LabelFournView(header, this, 0, 2, "C&ivilité :", m_civilite);
  m_nom = AddBoundEdit(header, this, this, 1, 0, "&Raison Sociale :", IDC_NOM, FournF::Nom);
  m_famille = new GEditCombo(IDC_FAMILLE, this);
  m_famille->Bind(FieldDesc(FournF::CodeFamille));
  m_famille->Init(dict::FamilleFourn::kTableId, dict::FamilleFourn::Key0.number, dict::FamilleFourn::Key1.number,
                  dict::FamilleFourn::Code.id);
  SetOwnerWindow(m_famille, this);
  LabelFournView(header, this, 1, 2, "&Famille :", m_famille);
  header->setColumnStretch(1, 1);
  header->setColumnStretch(3, 1);
  layout->addLayout(header);
  m_sheet = new EPropertySheet(this);
  layout->addWidget(m_sheet, 1);
  connect(m_civilite, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (m_filling || !GetBuffer()) return;
    SetModified(true);
    if (!IsModified()) {
      ShowChoix();
      return;
    }
    const Chaine civilite = FromQString(text.left(kTailleCiviliteFourn - 1));
    RecordPutText(GetBuffer(), kCiviliteFourn, kTailleCiviliteFourn, civilite.GetString());
  });

  // Addresses: the order block, then the collection block.
  auto* adressePage = new QWidget(m_sheet);
  auto* adresseBox = new QVBoxLayout(adressePage);
  struct Bloc {
    const char* titre;
    EFieldDesc adresse;
    const DFieldLayout& cp;
    const DFieldLayout& ville;
    const DFieldLayout& pays;
    int ids[4];
  };
  const Bloc blocs[2] = {
      {"Adresse de commande", kAdresseCommande, FournF::CPAdresseCde, FournF::VilleAdresseCde, FournF::PaysCommande,
       {IDC_ADRESSE_CDE, IDC_CP_CDE, IDC_VILLE_CDE, IDC_PAYS_CDE}},
      {"Adresse d'enlèvement", FieldDesc(FournF::AdrEnlevement), FournF::CPAdresseEnlevement, FournF::VilleAdresseEnlevement,
       FournF::PaysEnlevement, {IDC_ADRESSE_ENL, IDC_CP_ENL, IDC_VILLE_ENL, IDC_PAYS_ENL}}};
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const auto paysSociete = static_cast<int16_t>(societe ? RecordGet<int16_t>(societe, CSociete::kPaysSociete) : 0);
  for (int i = 0; i < 2; ++i) {
    const Bloc& bloc = blocs[i];
    auto* group = new GroupeAdresse(ToQString(bloc.titre), adressePage, this);
    auto* grid = new QGridLayout(group);
    auto* adresse = new EEditMultiLigne(bloc.ids[0], group);
    adresse->Bind(bloc.adresse);
    SetOwnerWindow(adresse, this);
    auto* label = new QLabel(ToQString(i == 0 ? "A&dresse :" : "Adr&esse :"), group);
    label->setBuddy(adresse);
    grid->addWidget(label, 0, 0, Qt::AlignTop);
    grid->addWidget(adresse, 0, 1, 1, 3);
    // The post code offers those of the address's country; one chosen
    // from the list fills the town and the country (event).
    m_cp[i] = new EEditComboCP(bloc.ids[1], group);
    m_cp[i]->Bind(FieldDesc(bloc.cp));
    InitComboCP(m_cp[i]);
    SetOwnerWindow(m_cp[i], this);
    auto* cp = new QLabel(ToQString("Code postal :"), group);
    cp->setBuddy(m_cp[i]);
    grid->addWidget(cp, 1, 0);
    grid->addWidget(m_cp[i], 1, 1);
    m_ville[i] = AddBoundEdit(grid, group, this, 1, 2, "Ville :", bloc.ids[2], bloc.ville);
    m_pays[i] = ComboFournView(group, bloc.ids[3]);
    CPays::RemplirComboPays(m_pays[i], paysSociete);
    LabelFournView(grid, group, 2, 0, "Pays :", m_pays[i]);
    grid->setColumnStretch(3, 1);
    adresseBox->addWidget(group);
    connect(m_pays[i], &QComboBox::activated, this, [this, i, offset = bloc.pays.offset](int index) {
      SetModified(true);
      if (IsModified())
        RecordPut<int16_t>(GetBuffer(), offset, static_cast<int16_t>(m_pays[i]->itemData(index).toInt()));
      else
        ShowChoix();
    });
  }
  adresseBox->addStretch(1);

  // Bank account and payment mode.
  auto* banquePage = new QWidget(m_sheet);
  auto* banqueGrid = new QGridLayout(banquePage);
  m_iban = new QLineEdit(banquePage);
  m_iban->setObjectName(QStringLiteral("ctl%1").arg(IDC_IBAN));
  m_iban->setMaxLength(4 + EIBAN::kContentWidth - 1);
  LabelFournView(banqueGrid, banquePage, 0, 0, "&IBAN :", m_iban);
  m_bic = AddBoundEdit(banqueGrid, banquePage, this, 1, 0, "B&IC :", IDC_BIC, FournF::BIC2);
  m_ribGroup = new QGroupBox(ToQString("RIB"), banquePage);
  auto* ribGrid = new QGridLayout(m_ribGroup);
  for (int i = 0; i < CBanqueFiche::kNbRib; ++i) {
    m_rib[i] =
        AddBoundEdit(ribGrid, m_ribGroup, this, 0, 2 * i, kRibLabelsFourn[i], kRibIdsFourn[i], *kRibFieldsFourn[i]);
    m_rib[i]->setMaxLength(CBanqueFiche::LargeurRib(static_cast<CBanqueFiche::Rib>(i)));
    connect(m_rib[i], &QLineEdit::editingFinished, this, [this, i] {
      if (!IsModified()) return;
      CBanqueFiche::CompleterRib(GetBuffer(), static_cast<CBanqueFiche::Rib>(i), kCompte);
      m_rib[i]->UpdateFromRecord();
      if (CBanqueFiche::RibVersIban(GetBuffer(), kCompte)) ShowIban();
    });
  }
  banqueGrid->addWidget(m_ribGroup, 2, 0, 1, 2);
  auto* mode = new GEditCombo(IDC_MODE, banquePage);
  mode->Bind(FieldDesc(FournF::CodeModeRegl2));
  mode->Init(dict::ModeRegl::kTableId, dict::ModeRegl::Key0.number, dict::ModeRegl::Key1.number,
             dict::ModeRegl::Code.id);
  SetOwnerWindow(mode, this);
  LabelFournView(banqueGrid, banquePage, 3, 0, "&Mode de règlement :", mode);
  banqueGrid->setRowStretch(4, 1);
  connect(m_iban, &QLineEdit::textEdited, this, [this](const QString& text) {
    SetModified(true);
    if (!IsModified()) {
      ShowIban();
      return;
    }
    EIBAN iban;
    iban.SetText(FromQString(text));
    RecordPut(GetBuffer(), kCompte.iban, iban);
    if (CBanqueFiche::IbanVersRib(GetBuffer(), kCompte)) ShowIban();
    ShowRib();
  });

  // Accounting.
  auto* comptePage = new QWidget(m_sheet);
  auto* compteGrid = new QGridLayout(comptePage);
  m_noCompte = AddBoundEdit(compteGrid, comptePage, this, 0, 0, "N° de &compte :", IDC_NO_COMPTE, FournF::NoCompte);
  compteGrid->setColumnStretch(2, 1);
  compteGrid->setRowStretch(1, 1);

  // Purchases.
  auto* achatPage = new QWidget(m_sheet);
  auto* achatGrid = new QGridLayout(achatPage);
  m_type = ComboFournView(achatPage, IDC_TYPE);
  for (const char* type : {"National", "U.E.", "International"}) m_type->addItem(ToQString(type));
  LabelFournView(achatGrid, achatPage, 0, 0, "&Type d'achat :", m_type);
  m_tva = AddBoundEdit(achatGrid, achatPage, this, 1, 0, "N° de TVA &intracommunautaire :", IDC_TVA, FournF::NumTVAIntra);
  m_autoLiquidation = new QCheckBox(ToQString("&Auto-liquidation"), achatPage);
  m_autoLiquidation->setObjectName(QStringLiteral("ctl%1").arg(IDC_AUTOLIQUIDATION));
  achatGrid->addWidget(m_autoLiquidation, 2, 1);
  m_remise = ComboFournView(achatPage, IDC_REMISE);
  for (const char* base : {"HT", "TTC"}) m_remise->addItem(ToQString(base));
  LabelFournView(achatGrid, achatPage, 3, 0, "Remise calculée sur :", m_remise);
  m_devise = ComboFournView(achatPage, IDC_DEVISE);
  LabelFournView(achatGrid, achatPage, 4, 0, "De&vise :", m_devise);
  AddBoundEdit(achatGrid, achatPage, this, 5, 0, "Nombre d'e&xemplaires :", IDC_EXEMPLAIRES, FournF::NbExemplaires);
  AddBoundEdit(achatGrid, achatPage, this, 6, 0, "&Délai de livraison (jours) :", IDC_DELAI, FournF::DelaiLivraison);
  achatGrid->setColumnStretch(2, 1);
  achatGrid->setRowStretch(7, 1);
  connect(m_type, &QComboBox::activated, this, [this](int index) {
    SetModified(true);
    if (!IsModified()) {
      ShowChoix();
      return;
    }
    uint8_t* r = GetBuffer();
    r[FournF::TypeFourn.offset] = static_cast<uint8_t>(index);
    // A European supplier with a VAT number reverse-charges its VAT.
    if (index == 1 && r[FournF::NumTVAIntra.offset]) r[FournF::AutoLiquidation.offset] = 1;
    ShowChoix();
  });
  connect(m_autoLiquidation, &QCheckBox::toggled, this, [this](bool on) {
    if (m_filling) return;
    SetModified(true);
    if (IsModified())
      GetBuffer()[FournF::AutoLiquidation.offset] = on ? 1 : 0;
    else
      ShowChoix();
  });
  connect(m_remise, &QComboBox::activated, this, [this](int index) {
    SetModified(true);
    if (IsModified())
      GetBuffer()[FournF::RemiseTTC.offset] = static_cast<uint8_t>(index);
    else
      ShowChoix();
  });
  connect(m_devise, &QComboBox::activated, this, [this] {
    SetModified(true);
    CDevises devises;
    char code[FournF::CodeDevise.width] = {};
    if (IsModified() && devises.RePosComboSel(m_devise, code)) {
      std::memcpy(GetBuffer() + FournF::CodeDevise.offset, code, sizeof code);
      devises.CheckDeviseZoneEuro(this);
    } else {
      ShowChoix();
    }
  });

  // Memo.
  auto* infosPage = new QWidget(m_sheet);
  auto* infosBox = new QVBoxLayout(infosPage);
  m_infos = new ERichEditCtrl(infosPage);
  m_infos->setObjectName(QStringLiteral("ctl%1").arg(IDC_INFOS));
  SetOwnerWindow(m_infos, this);
  infosBox->addWidget(m_infos);
  connect(m_infos, &QTextEdit::textChanged, this, [this] {
    SetModified(true);
    if (IsModified())
      m_memoModifie = true;
    else
      ChargerMemo();
  });

  // State and last change.
  auto* diversPage = new QWidget(m_sheet);
  auto* diversGrid = new QGridLayout(diversPage);
  m_etat = ComboFournView(diversPage, IDC_ETAT);
  CFourn::RemplirComboEtat(m_etat, false, CFourn::etatActif);
  LabelFournView(diversGrid, diversPage, 0, 0, "Etat du fournisseur :", m_etat);
  m_dateModif = new QLabel(diversPage);
  m_dateModif->setObjectName(QStringLiteral("ctl%1").arg(IDC_DATE_MODIF));
  diversGrid->addWidget(new QLabel(ToQString("Dernière modification de la fiche :"), diversPage), 1, 0);
  diversGrid->addWidget(m_dateModif, 1, 1);
  diversGrid->setColumnStretch(2, 1);
  diversGrid->setRowStretch(2, 1);
  connect(m_etat, &QComboBox::activated, this, [this](int index) {
    SetModified(true);
    if (IsModified())
      RecordPut<int16_t>(GetBuffer(), FournF::Etat.offset, static_cast<int16_t>(m_etat->itemData(index).toInt() ? 1 : 0));
    else
      ShowChoix();
  });

  m_pages[pageAdresse] = adressePage;
  m_pages[pageBanque] = banquePage;
  m_pages[pageCompte] = comptePage;
  m_pages[pageAchat] = achatPage;
  m_pages[pageInfos] = infosPage;
  m_pages[pageDivers] = diversPage;
  const char* titres[kNbPages] = {"Adresse", "Banque / Mode de règlement", "Compte", "Achat", "Infos.", "Divers"};
  for (int page = 0; page < kNbPages; ++page) m_sheet->addTab(m_pages[page], ToQString(titres[page]));
}

CFournView::~CFournView() {
  if (m_regles) m_regles->DetachBuffer();
}

bool CFournView::IsCodeAuto() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe && societe[dict::Societe::FournsCodeAuto.offset];
}

void CFournView::ClearCopiedFields(uint8_t* record) { std::memset(record + FournF::Code.offset, 0, FournF::Code.width); }

void CFournView::OnInitialUpdate() {
  CFicheTravailView::OnInitialUpdate();
  if (!GetTable()) return;
  m_filling = true;
  m_civilite->addItem(QString());
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    for (int i = 0; i < CSociete::kNbCivilites; ++i) {
      const Chaine titre = TexteFournView(societe, CSociete::kCivilite + CSociete::kTailleCivilite * i,
                                          CSociete::kTailleCivilite);
      if (!titre.IsEmpty()) m_civilite->addItem(ToQString(titre));
    }
  CDevises::RemplirComboDevises(m_devise, reinterpret_cast<const char*>(GetBuffer() + FournF::CodeDevise.offset), false,
                                true);
  m_filling = false;
  // A new supplier from a list with a search text: the text is its name,
  // its first ten characters the code, unless that code is taken.
  if (GetPosition() == -1 && !GetDocument()->m_bDuplicate) {
    const Chaine recherche = ListSearchText(*this);
    if (!recherche.IsEmpty()) {
      uint8_t* r = GetBuffer();
      RecordPutText(r, FournF::Nom.offset, FournF::Nom.width, recherche.GetString());
      RecordPutText(r, FournF::Code.offset, FournF::Code.width, recherche.Left(FournF::Code.width - 1).GetString());
      if (TiersExiste(true, TexteFournView(r, FournF::Code.offset, FournF::Code.width))) {
        std::memset(r + FournF::Code.offset, 0, FournF::Code.width);
        std::memset(r + FournF::Nom.offset, 0, FournF::Nom.width);
      }
      if (r[FournF::Code.offset] || r[FournF::Nom.offset]) {
        CalcNoCompte();
        EControl::SetOrigin(this, r);
        SetModified(true);
      }
    }
  }
  m_cp[0]->m_country = reinterpret_cast<const int16_t*>(GetBuffer() + FournF::PaysCommande.offset);
  m_cp[1]->m_country = reinterpret_cast<const int16_t*>(GetBuffer() + FournF::PaysEnlevement.offset);
  UpdateControls();
  m_nFirstControlId = IsCodeAuto() ? IDC_NOM : IDC_CODE;
  (GetPosition() == -1 && !IsCodeAuto() ? m_code : m_nom)->setFocus();
}

void CFournView::UpdateControls() {
  CFicheTravailView::UpdateControls();
  m_code->setReadOnly(GetPosition() != -1 || IsCodeAuto());
  ShowIban();
  ShowRib();
  ShowChoix();
  if (!IsGarderTravail()) ChargerMemo();
}

void CFournView::ShowChoix() {
  const uint8_t* r = GetBuffer();
  if (!r) return;
  m_filling = true;
  m_civilite->setCurrentText(ToQString(TexteFournView(r, kCiviliteFourn, kTailleCiviliteFourn)));
  for (int i = 0; i < 2; ++i) {
    const int offset = i == 0 ? FournF::PaysCommande.offset : FournF::PaysEnlevement.offset;
    m_pays[i]->setCurrentIndex(m_pays[i]->findData(static_cast<int>(RecordGet<int16_t>(r, offset))));
  }
  m_type->setCurrentIndex(std::min<int>(r[FournF::TypeFourn.offset], 2));
  m_remise->setCurrentIndex(r[FournF::RemiseTTC.offset] ? 1 : 0);
  m_autoLiquidation->setChecked(r[FournF::AutoLiquidation.offset] != 0);
  CDevises devises;
  char code[FournF::CodeDevise.width] = {};
  std::memcpy(code, r + FournF::CodeDevise.offset, sizeof code - 1);
  devises.SelectComboDevise(m_devise, code);
  m_etat->setCurrentIndex(m_etat->findData(RecordGet<int16_t>(r, FournF::Etat.offset) ? 1 : 0));
  const EDate modif = RecordGet<EDate>(r, FournF::DateModifDernier.offset);
  m_dateModif->setText(modif.IsValid() ? ToQString(modif.DateToString(EDate::formatFull)) : QString());
  m_filling = false;
}

Chaine CFournView::CodeFourn() { return TexteFournView(GetBuffer(), FournF::Code.offset, FournF::Code.width); }

void CFournView::ChargerMemo() {
  const QSignalBlocker blocker(m_infos);
  m_infos->SetRTF(LireMemoRtf(CMemos::memoFournisseur, CodeFourn(), GetPosition() != -1));
  m_memoModifie = false;
}

bool CFournView::EcrireTravail() {
  return !m_memoModifie || EcrireMemoRtf(CMemos::memoFournisseur, CodeFourn(), *m_infos);
}

void CFournView::ShowIban() {
  const QSignalBlocker blocker(m_iban);
  m_iban->setText(ToQString(RecordGet<EIBAN>(GetBuffer(), kCompte.iban).GetText()));
}

void CFournView::ShowRib() {
  for (EEdit* edit : m_rib) edit->UpdateFromRecord();
  m_ribGroup->setVisible(CBanqueFiche::IsRibVisible(GetBuffer(), kCompte));
}

bool CFournView::LireFamille(std::vector<uint8_t>& famille) {
  famille.clear();
  const Chaine code = TexteFournView(GetBuffer(), FournF::CodeFamille.offset, FournF::CodeFamille.width);
  if (code.IsEmpty()) return false;
  GDataTable familles(static_cast<int>(dict::FamilleFourn::kTableId));
  char key[dict::FamilleFourn::Code.width] = {};
  std::strncpy(key, code.GetString(), sizeof key - 1);
  if (familles.GetEqual(0, key, sizeof key) < 0) return false;
  const auto* f = static_cast<const uint8_t*>(familles.GetBuffer());
  famille.assign(f, f + dict::FamilleFourn::kSize);
  return true;
}

CFourn& CFournView::Regles() {
  if (!m_regles) {
    m_regles = std::make_unique<CFourn>();
    m_regles->SetInitBufferOnAttach(0);
  }
  m_regles->AttachBuffer(GetBuffer(), GetTable() ? static_cast<int>(GetTable()->GetSizeBuffer()) : FournF::kSize);
  return *m_regles;
}

void CFournView::CalcNoCompte() {
  std::vector<uint8_t> famille;
  Regles().CalcNoCompte(LireFamille(famille) ? famille.data() : nullptr);
  m_noCompte->UpdateFromRecord();
}

intptr_t CFournView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = CFicheTravailView::OnControlModified(wParam, lParam);
  if (!IsModified()) return result;
  uint8_t* r = GetBuffer();
  for (int id : kRibIdsFourn)
    if (wParam == id && CBanqueFiche::RibVersIban(r, kCompte)) ShowIban();
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const bool modeFixe = societe && societe[CSociete::kModeNoCompteFourn] == 1;
  // The account follows the code, and the name of a new supplier, unless
  // typed once for all.
  if (wParam == IDC_CODE && (!r[FournF::NoCompte.offset] || !modeFixe)) CalcNoCompte();
  if (wParam == IDC_NOM && GetPosition() == -1 && !(r[FournF::NoCompte.offset] && !r[FournF::CodeFamille.offset] && modeFixe))
    CalcNoCompte();
  // Clearing the VAT number ends the reverse charge of a European supplier.
  if (wParam == IDC_TVA && r[FournF::TypeFourn.offset] == 1) {
    r[FournF::AutoLiquidation.offset] = r[FournF::NumTVAIntra.offset] ? 1 : 0;
    ShowChoix();
  }
  return result;
}

bool CFournView::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event); message &&
      message->message == EEditCombo::WM_VALUE_FROM_TABLE &&
      (message->wParam == IDC_CP_CDE || message->wParam == IDC_CP_ENL)) {
    const int i = message->wParam == IDC_CP_CDE ? 0 : 1;
    SetModified(true);
    if (IsModified() && PrendreCodePostal(message, message->wParam, GetBuffer(),
                                          i == 0 ? FournF::VilleAdresseCde : FournF::VilleAdresseEnlevement,
                                          i == 0 ? FournF::PaysCommande : FournF::PaysEnlevement)) {
      m_ville[i]->UpdateFromRecord();
      ShowChoix();
    }
    message->result = 0;
    return true;
  }
  if (EWindowMessage* message = EWindowMessage::From(event);
      message && message->message == WM_VALUE_CHOSEN && message->wParam == IDC_FAMILLE) {
    message->result = 0;
    std::vector<uint8_t> famille;
    if (!LireFamille(famille)) return true;
    if (MessageFournView(this, kAppliquerFamille, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                         EAppServices::kTaskIconInformation) != EAppServices::kIdYes)
      return true;
    SetModified(true);
    if (!IsModified()) return true;
    Regles().AppliquerFamille(famille.data(), true, true, true);
    m_noCompte->UpdateFromRecord();
    ShowChoix();
    return true;
  }
  return CFicheTravailView::event(event);
}

bool CFournView::CanModify() {
  if (EWistral::HasRight(kRightFourn)) return true;
  MessageFournView(this, kNoRightFournView, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
  return false;
}

bool CFournView::ValiderFiche() {
  uint8_t* r = GetBuffer();
  if (CBanqueFiche::RibVersIban(r, kCompte)) ShowIban();
  const EIBAN iban = RecordGet<EIBAN>(r, kCompte.iban);
  if (!iban.IsEmpty() && !iban.IsValid()) {
    ShowPage(pageBanque);
    m_iban->setFocus();
    const bool francais = iban.GetText().Left(2) == Chaine("FR");
    if (MessageFournView(this, francais ? kRibInexact : kIbanInexact,
                         EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                         EAppServices::kTaskIconInformation) == EAppServices::kIdYes)
      return false;
  }
  if (CBanqueFiche::PrendreBic(r, kCompte) == CBanqueFiche::bicRefuse) {
    ShowPage(pageBanque);
    MessageFournView(this, kBicInexact, EAppServices::kTaskButtonOk, EAppServices::kTaskIconInformation);
    m_bic->UpdateFromRecord();
  }
  if (GetPosition() == -1 && IsCodeAuto()) {
    if (!Regles().GenererCode(this)) return false;
    const uint8_t* societe = EAppServices::CurrentSocieteRecord();
    const bool modeFixe = societe && societe[CSociete::kModeNoCompteFourn] == 1;
    if (!(r[FournF::NoCompte.offset] && !r[FournF::CodeFamille.offset] && modeFixe)) CalcNoCompte();
    m_code->UpdateFromRecord();
  }
  // Tabs become spaces, runs of spaces one, none at either end.
  QString code = ToQString(TexteFournView(r, FournF::Code.offset, FournF::Code.width)).replace(u'\t', u' ').simplified();
  RecordPutText(r, FournF::Code.offset, FournF::Code.width, FromQString(code).GetString());
  m_code->UpdateFromRecord();
  if (code.isEmpty()) {
    m_code->setFocus();
    MessageFournView(this, kCodeVide, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
    return false;
  }
  if (EAppServices* app = EAppServices::Get();
      app && !app->CheckCompteComplet(TexteFournView(r, FournF::NoCompte.offset, FournF::NoCompte.width), Chaine())) {
    ShowPage(pageCompte);
    m_noCompte->setFocus();
    return false;
  }
  // An account number holds letters, digits, spaces and points only.
  for (int i = 0; i < FournF::NoCompte.width - 1 && r[FournF::NoCompte.offset + i]; ++i) {
    const char c = static_cast<char>(r[FournF::NoCompte.offset + i]);
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '.') r[FournF::NoCompte.offset + i] = '0';
  }
  m_noCompte->UpdateFromRecord();
  // Purchase documents read the payment mode at either place.
  std::memcpy(r + FournF::CodeModeRegl.offset, r + FournF::CodeModeRegl2.offset, FournF::CodeModeRegl.width);
  r[FournF::CodeModeRegl.offset + FournF::CodeModeRegl.width - 1] = 0;
  StampNow(r, FournF::DateModifDernier.offset, FournF::HeureModifDernier.offset);
  return true;
}

void CFournView::OnUpdateDelete(QAction* action) const { action->setEnabled(false); }

void CFournView::ShowPage(Page page) { m_sheet->setCurrentWidget(m_pages[page]); }
