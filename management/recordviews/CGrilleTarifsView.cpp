#include "management/recordviews/CGrilleTarifsView.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "dict/GrilleTarifs.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CArtGrilles.h"
#include "management/recordviews/CComboCodeTarif.h"
#include "management/recordviews/CGridCodeMsg.h"
#include "management/recordviews/RecordViewPages.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"

namespace {
namespace GrilleGT = dict::GrilleTarifs;
namespace LigneGT = dict::GTArtFam;
constexpr const char* kLayoutsGrilleTarifs[CGrilleTarifsView::kNbGenres] = {"Grilles/Grille Tarifs/Articles",
                                                                           "Grilles/Grille Tarifs/Familles"};
constexpr int kGridsGrilleTarifs[CGrilleTarifsView::kNbGenres] = {CGrilleTarifsView::IDC_ARTICLES,
                                                                  CGrilleTarifsView::IDC_FAMILLES};
// "Code article incorrect !", "Code famille incorrect !"
constexpr unsigned kInconnusGrilleTarifs[CGrilleTarifsView::kNbGenres] = {5642, 5822};

CGridCodeMsg::Regle RegleGrilleTarifs(CGrilleTarifsView::Genre genre) {
  CGridCodeMsg::Regle regle;
  regle.code = LigneGT::Code;
  if (genre == CGrilleTarifsView::genreArticles) {
    regle.table = dict::Article::kTableId;
    regle.longueurCle = dict::Article::Key0.length;
    regle.codeTable = dict::Article::CodeArt;
  } else {
    regle.table = dict::Famille::kTableId;
    regle.longueurCle = dict::Famille::Code.width;
    regle.codeTable = dict::Famille::Code;
  }
  regle.inconnu = kInconnusGrilleTarifs[genre];
  return regle;
}

// The threshold's decimals: an amount's for a turnover, else a quantity's.
int DecimalesSeuilGrilleTarifs(const uint8_t* ligne) {
  const EAppServices::Decimals& decimals = EAppServices::CurrentDecimals();
  return ligne[LigneGT::BaseSeuil.offset] == CGTArtFam::seuilCA ? decimals.amounts : decimals.quantities;
}
}  // namespace

// The rules of the lines of one kind: which price may be typed, the other
// following it at the line's VAT rate, the basis price rounded; the VAT
// code and the threshold's basis chosen from their lists.
class CGrilleTarifsView::LignesMsg : public CGridCodeMsg {
 public:
  LignesMsg(CGrilleTarifsView& view, Genre genre)
      : CGridCodeMsg(view, kGridsGrilleTarifs[genre], RegleGrilleTarifs(genre)), m_view(view), m_genre(genre) {}

  int IsEditCol(uint32_t column) override {
    const auto* ligne = static_cast<const uint8_t*>(GetGrid()->GetBuffer());
    const bool prix = column == LigneGT::PrixHT.id || column == LigneGT::PrixTTC.id || column == LigneGT::CodeTVA.id;
    if (prix && ligne[LigneGT::PrixArticle.offset]) return 0;
    if (column == LigneGT::PrixHT.id && m_view.ArrondiTTC()) return 0;
    if (column == LigneGT::PrixTTC.id && !m_view.ArrondiTTC()) return 0;
    return 1;
  }

  EControl* GetControl(uint32_t column, QWidget* parent) override {
    if (column == LigneGT::CodeTVA.id || column == LigneGT::BaseSeuil.id) {
      const bool tva = column == LigneGT::CodeTVA.id;
      auto* combo = new CComboCodeTarif(static_cast<int>(column), parent,
                                       tva ? CComboCodeTarif::listeTVA : CComboCodeTarif::listeBaseSeuil);
      combo->Bind(FieldDesc(tva ? LigneGT::CodeTVA : LigneGT::BaseSeuil));
      return combo;
    }
    EControl* control = CGridCodeMsg::GetControl(column, parent);
    if (column == LigneGT::Seuil.id)
      if (auto* edit = dynamic_cast<EEdit*>(control)) {
        EFieldDesc field = edit->GetField();
        field.decimals = DecimalesSeuilGrilleTarifs(static_cast<const uint8_t*>(GetGrid()->GetBuffer()));
        edit->Bind(field);
      }
    return control;
  }

  Chaine GetTextCell(long, uint32_t column, const Chaine& text) override {
    if (column == LigneGT::CodeTVA.id) return m_tva.Texte(text);
    if (column == LigneGT::BaseSeuil.id) return m_bases.Texte(text);
    return text;
  }

  Chaine GetTitleCol(uint32_t column) override {
    if (column != LigneGT::Remise.id) return Chaine();
    Chaine titre("Remise");
    if (m_view.Pourcentage()) titre += " (%)";
    return titre;
  }

  // A cell's value taken: the prices follow it.
  void AfterWriteCol(uint32_t column) override {
    Modifie();
    CGTArtFamTemp& lignes = m_view.GetTravail(m_genre);
    auto* ligne = static_cast<uint8_t*>(GetGrid()->GetBuffer());
    const bool ttc = m_view.ArrondiTTC();
    if (column == LigneGT::PrixArticle.id) {
      if (ligne[LigneGT::PrixArticle.offset]) {
        RecordPut<double>(ligne, LigneGT::PrixHT.offset, 0);
        RecordPut<double>(ligne, LigneGT::PrixTTC.offset, 0);
        ligne[LigneGT::CodeTVA.offset] = 0;
      }
    } else if (column == LigneGT::Seuil.id) {
      RecordPut<double>(ligne, LigneGT::Seuil.offset,
                        RoundedToDecimals(RecordGet<double>(ligne, LigneGT::Seuil.offset), DecimalesSeuilGrilleTarifs(ligne)));
    } else if (column == LigneGT::PrixHT.id || column == LigneGT::PrixTTC.id || column == LigneGT::CodeTVA.id) {
      // The price of the basis, rounded, gives the other one.
      lignes.ArrondirPrixGrille(ttc);
      if (ttc)
        lignes.CalcPrixHT();
      else
        lignes.CalcPrixTTC();
    }
    GetGrid()->Redraw(0xFFFF, GetGrid()->GetFocusLine());
  }

  int BeforeWriteLine() override {
    if (!CGridCodeMsg::BeforeWriteLine()) return 0;
    // A family line without a price of its own takes the article's.
    auto* ligne = static_cast<uint8_t*>(GetGrid()->GetBuffer());
    if (m_genre == genreFamilles && RecordGet<double>(ligne, LigneGT::PrixHT.offset) == 0) {
      ligne[LigneGT::PrixArticle.offset] = 1;
      RecordPut<double>(ligne, LigneGT::PrixTTC.offset, 0);
      ligne[LigneGT::CodeTVA.offset] = 0;
    }
    return 1;
  }

 private:
  CGrilleTarifsView& m_view;
  Genre m_genre;
  CComboCodeTarif::Textes m_tva{CComboCodeTarif::listeTVA}, m_bases{CComboCodeTarif::listeBaseSeuil};
};

CGrilleTarifsView::CGrilleTarifsView(QWidget* parent)
    : CFicheTravailView(IDD, parent),
      m_grilles(*this, CGTArtFam::kTableId, GrilleGT::CodeGrille.width, LigneGT::kSize, [this] { return Code(); }) {
  SetKeyText(GrilleGT::CodeGrille.offset, GrilleGT::CodeGrille.width);
  auto* layout = new QVBoxLayout(this);
  auto* header = new QGridLayout;
  // At most 6 characters: the code keeps its terminating zero.
  EFieldDesc code = FieldDesc(GrilleGT::CodeGrille);
  code.type = 0;
  m_code = AddBoundEdit(header, this, this, 0, 0, "&Code :", IDC_CODE, code);
  AddBoundEdit(header, this, this, 1, 0, "&Libellé :", IDC_LIBELLE, GrilleGT::Libelle);
  header->setColumnStretch(1, 1);
  layout->addLayout(header);

  auto* choix = new QGridLayout;
  const struct {
    int id;
    const char* text;
  } kRadios[4] = {{IDC_HT, "&HT"}, {IDC_TTC, "&TTC"}, {IDC_POURCENTAGE, "&Pourcentage"}, {IDC_VALEUR, "&Valeur"}};
  QRadioButton* radios[4];
  for (int i = 0; i < 4; ++i) {
    radios[i] = new QRadioButton(ToQString(kRadios[i].text), this);
    radios[i]->setObjectName(QStringLiteral("ctl%1").arg(kRadios[i].id));
  }
  for (int pair = 0; pair < 2; ++pair) {
    auto* group = new QButtonGroup(this);
    group->addButton(radios[2 * pair]);
    group->addButton(radios[2 * pair + 1]);
  }
  choix->addWidget(new QLabel(ToQString("Arrondi :"), this), 0, 0);
  choix->addWidget(radios[0], 0, 1);
  choix->addWidget(radios[1], 0, 2);
  choix->addWidget(new QLabel(ToQString("Remise en  :"), this), 0, 3);
  choix->addWidget(radios[2], 0, 4);
  choix->addWidget(radios[3], 0, 5);
  choix->setColumnStretch(6, 1);
  layout->addLayout(choix);
  connect(radios[0], &QRadioButton::clicked, this, [this] { ChoisirArrondi(false); });
  connect(radios[1], &QRadioButton::clicked, this, [this] { ChoisirArrondi(true); });
  connect(radios[2], &QRadioButton::clicked, this, [this] { ChoisirUnite(true); });
  connect(radios[3], &QRadioButton::clicked, this, [this] { ChoisirUnite(false); });

  const char* groupes[kNbGenres] = {"Articles : ", "Famille d'articles : "};
  const int idsGroupes[kNbGenres] = {IDC_GROUPE_ARTICLES, IDC_GROUPE_FAMILLES};
  for (int g = 0; g < kNbGenres; ++g) {
    auto* groupe = new QGroupBox(ToQString(groupes[g]), this);
    groupe->setObjectName(QStringLiteral("ctl%1").arg(idsGroupes[g]));
    auto* box = new QVBoxLayout(groupe);
    auto* window = new GGridWnd(groupe);
    window->setObjectName(QStringLiteral("ctl%1").arg(kGridsGrilleTarifs[g]));
    box->addWidget(window);
    layout->addWidget(groupe, 1);
    auto msg = std::make_unique<LignesMsg>(*this, static_cast<Genre>(g));
    // The main frame has no record menu: the grids carry the commands
    // over all the lines.
    msg->commandes = {{Chaine("Reprendre le tarif article"), [this] { TarifArticle(true); }},
                      {Chaine("Ne pas reprendre le tarif article"), [this] { TarifArticle(false); }}};
    m_grilles.Ajouter(m_travail[g], std::move(msg), window, kLayoutsGrilleTarifs[g],
                      {LigneGT::Code.id, LigneGT::PrixHT.id, LigneGT::CodeTVA.id, LigneGT::PrixTTC.id,
                       LigneGT::BaseSeuil.id, LigneGT::Seuil.id, LigneGT::Remise.id, LigneGT::PrixArticle.id},
                      {LigneGT::PrixArticle.id}, true);
  }
}

CGrilleTarifsView::~CGrilleTarifsView() = default;

Chaine CGrilleTarifsView::Code() {
  const uint8_t* r = GetBuffer();
  return r ? Chaine(reinterpret_cast<const char*>(r) + GrilleGT::CodeGrille.offset, GrilleGT::CodeGrille.width, true)
           : Chaine();
}

bool CGrilleTarifsView::ArrondiTTC() {
  const uint8_t* r = GetBuffer();
  return r && r[GrilleGT::GrilleTTC.offset] == 1;
}

bool CGrilleTarifsView::Pourcentage() {
  const uint8_t* r = GetBuffer();
  return !r || r[GrilleGT::IndicGrille.offset] != 0;
}

QRadioButton* CGrilleTarifsView::GetRadio(int id) const {
  return findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(id));
}

void CGrilleTarifsView::ClearCopiedFields(uint8_t* record) {
  std::memset(record + GrilleGT::CodeGrille.offset, 0, GrilleGT::CodeGrille.width);
}

void CGrilleTarifsView::OnInitialUpdate() {
  CFicheTravailView::OnInitialUpdate();
  if (!GetTable()) return;
  UpdateControls();
  m_nFirstControlId = IDC_CODE;
  m_code->setFocus();
}

void CGrilleTarifsView::UpdateControls() {
  CFicheTravailView::UpdateControls();
  if (!GetBuffer()) return;
  m_code->setReadOnly(GetPosition() != -1);
  MontrerChoix();
  if (!IsGarderTravail()) ChargerLignes();
}

void CGrilleTarifsView::ChargerLignes() { m_grilles.Charger(Code(), GetPosition() != -1); }

void CGrilleTarifsView::MontrerChoix() {
  m_filling = true;
  GetRadio(ArrondiTTC() ? IDC_TTC : IDC_HT)->setChecked(true);
  GetRadio(Pourcentage() ? IDC_POURCENTAGE : IDC_VALEUR)->setChecked(true);
  // The lines' calculations round on the grid's basis.
  for (CGTArtFamTemp& lignes : m_travail)
    if (auto* grille = static_cast<uint8_t*>(lignes.Grille().GetBuffer()))
      grille[GrilleGT::GrilleTTC.offset] = ArrondiTTC() ? 1 : 0;
  m_grilles.Retitrer();
  m_filling = false;
}

void CGrilleTarifsView::ChoisirArrondi(bool ttc) {
  if (m_filling) return;
  SetModified(true);
  if (IsModified()) GetBuffer()[GrilleGT::GrilleTTC.offset] = ttc ? 1 : 0;
  MontrerChoix();
}

void CGrilleTarifsView::ChoisirUnite(bool pourcentage) {
  if (m_filling) return;
  SetModified(true);
  if (IsModified()) GetBuffer()[GrilleGT::IndicGrille.offset] = pourcentage ? 1 : 0;
  MontrerChoix();
}

bool CGrilleTarifsView::CanModify() {
  if (EWistral::HasRight(kRightGrilles)) return true;
  ShowError(kNoRight);
  return false;
}

intptr_t CGrilleTarifsView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = CFicheTravailView::OnControlModified(wParam, lParam);
  // The lines typed under the former code of a new grid follow it.
  if (wParam == IDC_CODE && IsModified()) m_grilles.Suivre(Code());
  return result;
}

void CGrilleTarifsView::OnChosenRecords(const std::vector<int32_t>& positions, EEditCombo* combo) {
  const EDataTable* table = combo ? combo->GetData() : nullptr;
  if (!table || !table->GetRubric() || Code().IsEmpty()) return;
  m_grilles.AjouterChoisis(table->GetRubric()->GetAccelerator(), positions);
}

bool CGrilleTarifsView::OnFrameCommand(int id) {
  if (id != ID_TARIF_ARTICLE && id != ID_SANS_TARIF_ARTICLE) return CFicheTravailView::OnFrameCommand(id);
  TarifArticle(id == ID_TARIF_ARTICLE);
  return true;
}

void CGrilleTarifsView::TarifArticle(bool reprendre) {
  SetModified(true);
  if (!IsModified()) return;
  m_grilles.Changer([reprendre](uint8_t* ligne) {
    ligne[LigneGT::PrixArticle.offset] = reprendre ? 1 : 0;
    if (!reprendre) return;
    RecordPut<double>(ligne, LigneGT::PrixHT.offset, 0);
    RecordPut<double>(ligne, LigneGT::PrixTTC.offset, 0);
    ligne[LigneGT::CodeTVA.offset] = 0;
  });
}

bool CGrilleTarifsView::ValiderFiche() {
  // The lines being typed are taken before the grid is checked.
  if (!m_grilles.Valider()) return false;
  if (Code().IsEmpty()) {
    m_code->setFocus();
    ShowError(kCodeVide);
    return false;
  }
  return true;
}

bool CGrilleTarifsView::EcrireTravail() {
  const uint8_t unite = GetBuffer()[GrilleGT::IndicGrille.offset] ? 1 : 0;
  return m_grilles.Ecrire(Code(), [unite](std::vector<uint8_t>& row) {
    if (!row[LigneGT::Code.offset]) return false;
    row[LigneGT::TypeRemise.offset] = unite;
    return true;
  });
}
