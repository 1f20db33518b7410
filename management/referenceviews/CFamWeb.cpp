#include "management/referenceviews/CFamWeb.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "business/catalogue/CDescArt.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/CArtImage.h"
#include "management/referenceviews/CArtTexteRiche.h"
#include "management/referenceviews/EnregistrementAnnexes.h"
#include "management/referenceviews/ParamsBoutique.h"
#include "management/referenceviews/RecordPageControls.h"

namespace {
namespace F = dict::Famille;

// The web settings of the family record, in the record's order.
const DFieldLayout& kVenteWeb = F::OptionGroupe1;
const DFieldLayout& kTitre = F::TexteWeb1;
const DFieldLayout& kMetaDescription = F::TexteWeb2;
const DFieldLayout& kMetaMotsCles = F::TexteWeb3;

// The stock and availability settings of a family, and of an article,
// which takes them from its family.
struct ChampsWebStock {
  const DFieldLayout& noteEnStock;
  const DFieldLayout& niveauStock;
  const DFieldLayout& delai;
  const DFieldLayout& afficherDelai;
  const DFieldLayout& montrerIndisponible;
  const DFieldLayout& vendreIndisponible;
  const DFieldLayout& cause;
  const DFieldLayout& delaiFournisseur;
};
const ChampsWebStock kChampsFamille{F::OptionGroupe5, F::OptionGroupe6, F::OptionGroupeValeur, F::OptionGroupe4,
                                    F::OptionGroupe2, F::OptionGroupe3, F::OptionGroupe7, F::OptionGroupe8};
namespace A = dict::Article;
const ChampsWebStock kChampsArticle{A::OptionGroupe5, A::OptionGroupe6, A::OptionGroupeValeur, A::OptionGroupe4,
                                    A::OptionGroupe2, A::OptionGroupe3, A::OptionGroupe7, A::OptionGroupe8};
const ChampsWebStock& Champs(bool article) { return article ? kChampsArticle : kChampsFamille; }

constexpr int kTextes[CFamWebDonnees::kNbTextes] = {CDescArt::texteFamille2, CDescArt::texteFamille1};

// The availability delay typed: its leading digits, 0 when there are none.
class CDelaiSpin : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

 protected:
  QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
  int valueFromText(const QString& text) const override {
    const QString chiffres = text.trimmed();
    int value = 0;
    for (const QChar c : chiffres) {
      if (!c.isDigit() || value > maximum()) break;
      value = value * 10 + c.digitValue();
    }
    return std::min(value, maximum());
  }
};
}  // namespace

// --- The family's web texts and picture ------------------------------------------------

CFamWebDonnees::CFamWebDonnees(std::function<Chaine()> code) : m_code(std::move(code)) {}

CFamWebDonnees::~CFamWebDonnees() = default;

Chaine& CFamWebDonnees::GetTexte(Texte texte) {
  if (!m_textesLus) {
    m_textesLus = true;
    const Chaine code = m_code();
    for (int i = 0; i < kNbTextes; ++i) m_textes[i] = LireDescription(kTextes[i], code);
  }
  return m_textes[texte];
}

CImages& CFamWebDonnees::GetImage() {
  if (!m_image) m_image = std::make_unique<CImages>();
  if (!m_imageLue) {
    m_imageLue = true;
    LireImage(*m_image, CImages::imageFamilleWeb, m_code());
  }
  return *m_image;
}

void CFamWebDonnees::Oublier() {
  m_textesLus = false;
  m_imageLue = false;
}

bool CFamWebDonnees::Enregistrer(const Chaine& code) {
  if (!m_charge) return true;
  for (int i = 0; i < kNbTextes; ++i)
    if (!EcrireDescription(kTextes[i], code, GetTexte(static_cast<Texte>(i)))) return false;
  return EcrireImage(GetImage(), CImages::imageFamilleWeb, code);
}

// --- "Web" -----------------------------------------------------------------------------

CFamWeb::CFamWeb(CFichiersView& view, std::function<void()> pagesWeb, QWidget* parent)
    : CFamPage(IDD, view, parent) {
  setWindowTitle(ToQString("Web"));
  auto* layout = new QVBoxLayout(this);
  m_web = new RecordCheck(this, [this] { return Record(); }, kVenteWeb.offset, IDC_WEB, "En vente sur le &Web");
  m_web->OnChange(std::move(pagesWeb));
  layout->addWidget(m_web->Box());
  layout->addStretch(1);
}

void CFamWeb::OnSetActive() { m_web->Show(); }

// --- "Web::Principal" --------------------------------------------------------------------

CFamWebPrincipal::CFamWebPrincipal(CFichiersView& view, CFamWebDonnees& donnees, QWidget* parent)
    : CFamPage(IDD, view, parent), m_donnees(donnees) {
  setWindowTitle(ToQString("Web::Principal"));
  auto* layout = new QGridLayout(this);
  const int ids[CFamWebDonnees::kNbTextes] = {IDC_DESCRIPTION, IDC_ENTETE};
  const char* titres[CFamWebDonnees::kNbTextes] = {"&Description :", "&Entête :"};
  for (int i = 0; i < CFamWebDonnees::kNbTextes; ++i) {
    const auto texte = static_cast<CFamWebDonnees::Texte>(i);
    m_textes[i] = new CArtTexteRiche([this, texte]() -> Chaine& { return m_donnees.GetTexte(texte); }, this);
    SetControlId(m_textes[i], ids[i]);
    auto* label = new QLabel(ToQString(titres[i]), this);
    label->setBuddy(m_textes[i]);
    layout->addWidget(label, 2 * i, 0);
    layout->addWidget(m_textes[i], 2 * i + 1, 0);
  }
  m_image = new CArtImage([this]() -> CImages& { return m_donnees.GetImage(); }, this);
  layout->addWidget(m_image, 0, 1, 4, 1);
}

void CFamWebPrincipal::OnSetActive() {
  m_image->Refresh();
  if (!m_donnees.IsCharge())
    for (CArtTexteRiche* texte : m_textes) texte->Charger();
  m_donnees.SetCharge();
}

void CFamWebPrincipal::Charger() {
  m_image->Refresh();
  for (CArtTexteRiche* texte : m_textes) texte->Charger();
}

// --- "Web::Stock / Disponibilité" ----------------------------------------------------------

CFamWebStockDispo::CFamWebStockDispo(CFichiersView& view, QWidget* parent, bool article)
    : CFamPage(article ? IDD_ARTICLE : IDD, view, parent), m_article(article) {
  setWindowTitle(ToQString("Web::Stock / Disponibilité"));
  const ChampsWebStock& champs = Champs(article);
  const RecordSource record = [this] { return Record(); };
  auto* layout = new QGridLayout(this);
  struct Option {
    const DFieldLayout& champ;
    int id;
    const char* texte;
  };
  const Option options[] = {
      {champs.noteEnStock, IDC_EN_STOCK, "Afficher une note quand l'article est en &stock (Exemple: \"En stock\")"},
      {champs.niveauStock, IDC_NIVEAU, "Afficher le &niveau du stock (Exemple : \"4 Produit(s) en stock\")"},
      {champs.delaiFournisseur, IDC_DELAI_FOURNISSEUR,
       "Envoyer le délai de livraison du fournisseur principal si le délai de disponibilité est nul"},
      {champs.afficherDelai, IDC_AFFICHER_DELAI, "&Afficher le délai de disponibilité\n(Exemple: \"Disponible sous 4 jours\")"},
      {champs.montrerIndisponible, IDC_MONTRER, "Mont&rer ce produit même si il est indisponible"},
      {champs.vendreIndisponible, IDC_VENDRE, "Proposer ce produit à la &vente même si il est indisponible"},
  };
  int row = 0;
  for (const Option& option : options) {
    m_options.push_back(new RecordCheck(this, record, option.champ.offset, option.id, option.texte));
    layout->addWidget(m_options.back()->Box(), row++, 0, 1, 2);
    if (option.id == IDC_DELAI_FOURNISSEUR) {
      auto* label = new QLabel(ToQString("Délai de disp&onibilité (jours) :"), this);
      m_delai = new CDelaiSpin(this);
      SetControlId(m_delai, IDC_SPIN);
      m_delai->setRange(0, kDelaiMax);
      label->setBuddy(m_delai);
      layout->addWidget(label, row, 0);
      layout->addWidget(m_delai, row++, 1);
      connect(m_delai, &QSpinBox::valueChanged, this, [this] {
        if (m_delai->signalsBlocked()) return;
        ForwardModified(IDC_DELAI, 0);
      });
    }
  }
  m_cause = new RecordChoice(this, record, champs.cause.offset);
  auto* groupe = new QGroupBox(this);
  auto* causes = new QVBoxLayout(groupe);
  const int ids[4] = {IDC_AUCUNE, IDC_RUPTURE, IDC_FOURNISSEUR, IDC_DISCONTINUE};
  for (int cause = 0; cause < 4; ++cause)
    causes->addWidget(m_cause->Add(ids[cause], LibelleCauseIndisponibilite(cause).GetString(), static_cast<uint8_t>(cause)));
  layout->addWidget(groupe, row++, 0, 1, 2);
  layout->setRowStretch(row, 1);
}

void CFamWebStockDispo::OnSetActive() {
  for (RecordCheck* option : m_options) option->Show();
  const QSignalBlocker blocker(m_delai);
  m_delai->setValue(RecordGet<uint16_t>(Record(), Champs(m_article).delai.offset));
  m_cause->Show();
}

intptr_t CFamWebStockDispo::ForwardModified(intptr_t wParam, intptr_t lParam) {
  if (wParam == IDC_DELAI) {
    const auto delai = static_cast<uint16_t>(m_delai->value());
    const int offset = Champs(m_article).delai.offset;
    if (RecordGet<uint16_t>(Record(), offset) == delai) return 0;
    RecordPut(Record(), offset, delai);
  }
  return CFamPage::ForwardModified(wParam, lParam);
}

// --- "Web::Référencement" ------------------------------------------------------------------

CFamWebReferencement::CFamWebReferencement(CFichiersView& view, QWidget* parent)
    : CFamWebReferencement(IDD, view, parent, false) {
  m_grille->setRowStretch(kNbMetas, 1);
}

CFamWebReferencement::CFamWebReferencement(unsigned templateId, CFichiersView& view, QWidget* parent, bool article)
    : CFamPage(templateId, view, parent), m_grille(new QGridLayout(this)) {
  setWindowTitle(ToQString("Web::Référencement"));
  struct Meta {
    const DFieldLayout& champ;
    int id;
    const char* titre;
  };
  const Meta metas[kNbMetas] = {{article ? A::TexteWeb1 : kTitre, IDC_TITRE, "&Titre de la page (balise TITLE) :"},
                                {article ? A::TexteWeb2 : kMetaDescription, IDC_DESCRIPTION,
                                 "&Description (balise META) :"},
                                {article ? A::TexteWeb3 : kMetaMotsCles, IDC_MOTS_CLES, "&Mots clés (balise META) :"}};
  int row = 0;
  for (const Meta& meta : metas) {
    auto* edit = new EEdit(meta.id, this);
    edit->Bind(FieldDesc(meta.champ));
    auto* label = new QLabel(ToQString(meta.titre), this);
    label->setBuddy(edit);
    m_grille->addWidget(label, row, 0);
    m_grille->addWidget(edit, row++, 1);
  }
}
