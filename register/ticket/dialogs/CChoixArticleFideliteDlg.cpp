#include "register/ticket/dialogs/CChoixArticleFideliteDlg.h"

#include <QLabel>
#include <cstring>

#include "business/catalogue/CArtLie.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "dict/ArticleOffertFideli.h"
#include "dict/Fidelite.h"
#include "framework/qt/QtText.h"
#include "register/ticket/CTicket.h"
#include "register/ticket/TicketRecord.h"
#include "register/ticket/dialogs/OutilsDialogues.h"
#include "register/touch/TactileControls.h"

using namespace dialogues_vente;

namespace {

constexpr int kTailleCodeOffert = dict::ArticleOffertFideli::CodeArt.width;
constexpr const char* kCleLayoutOfferts = "Articles Offrables";

}  // namespace

CChoixArticleFideliteDlg::CChoixArticleFideliteDlg(QWidget* parent, CTicket& ticket, const uint8_t* programme,
                                                   int fois)
    : CCaisseDialog(IDD, parent),
      m_ticket(ticket),
      m_programme(programme),
      m_nRecompense(fois),
      m_numero(programme ? RecordGet<int16_t>(programme, dict::Fidelite::CodeFidelite.offset) : 0),
      m_offerts(std::make_unique<CArticleOffertFidelite>()) {
  setWindowTitle(QStringLiteral("Articles offrables"));
  resize(TailleDlu(365, 211));
  auto* label = new QLabel(QStringLiteral("Saisir le code :"), this);
  label->setObjectName(QStringLiteral("ctl25271"));
  label->setGeometry(Dlu(7, 10, 60, 10));
  m_code = new ETactileEdit(IDC_CODE, this);
  m_code->setGeometry(Dlu(70, 7, 90, 16));
  m_code->setMaxLength(kTailleCodeOffert - 1);
  m_designation = new QLabel(this);
  m_designation->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_DESIGNATION)));
  m_designation->setTextFormat(Qt::PlainText);
  m_designation->setGeometry(Dlu(170, 10, 188, 10));
  m_designation->hide();
  m_zone = new QWidget(this);
  m_zone->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_GRILLE)));
  m_zone->setGeometry(Dlu(7, 28, 351, 150));
  m_zone->lower();
  Bouton(this, QStringLiteral("Valider"), 1, Dlu(110, 186, 60, 20));
  Bouton(this, QStringLiteral("Annuler"), 2, Dlu(195, 186, 60, 20));
  connect(m_code, &QLineEdit::textChanged, this, [this] { OnChangeCode(); });
  m_offerts->SetRangeFidelite(m_numero);
}

CChoixArticleFideliteDlg::~CChoixArticleFideliteDlg() = default;

bool CChoixArticleFideliteDlg::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  RestaurerPlacement(m_layout, Chaine(kCleLayoutOfferts), this);
  LireArticles();
  CalculerGrille();
  RemplirGrille();
  m_code->clear();
  m_code->setFocus();
  return false;
}

void CChoixArticleFideliteDlg::LireArticles() {
  m_articles.clear();
  m_offerts->SetRangeFidelite(m_numero);
  for (long p = m_offerts->GetFirst(0); p >= 0 && static_cast<int>(m_articles.size()) < kMaxArticles;
       p = m_offerts->GetNext())
    m_articles.push_back(
        Texte(static_cast<const uint8_t*>(m_offerts->GetBuffer()), dict::ArticleOffertFideli::CodeArt.offset,
              kTailleCodeOffert));
}

void CChoixArticleFideliteDlg::CalculerGrille() {
  m_grille.CalculerGrille(m_zone != nullptr, m_zone ? m_zone->geometry() : QRect());
}

void CChoixArticleFideliteDlg::RemplirGrille() {
  if (m_bRemplissage) return;
  m_bRemplissage = true;
  if (static_cast<int>(m_boutons.size()) != m_grille.GetNbCellules()) {
    for (CHoverButtonEx* bouton : m_boutons) delete bouton;
    m_boutons.clear();
    const SStyleBoutons style = LireStyleBoutons(kCleBoitesDialogue, screen_store::kOrange, 0);
    m_boutons = CreerBoutons(this, m_grille, kPremierBouton, style, [](QWidget* parent) { return new CHoverButtonEx(parent); });
    for (size_t i = 0; i < m_boutons.size(); ++i)
      connect(m_boutons[i], &QAbstractButton::clicked, this,
              [this, i] { OnChoixArticle(kPremierBouton + static_cast<int>(i)); });
  }
  m_grille.RemplirPageAvecCellules(static_cast<int>(m_articles.size()));
  m_codes.assign(m_boutons.size(), Chaine());
  CImages images;
  for (size_t k = 0; k < m_boutons.size(); ++k) {
    CHoverButtonEx* bouton = m_boutons[k];
    const CGrilleTactile::Cellule& cellule = m_grille.GetCellule(static_cast<int>(k));
    bouton->show();
    bouton->SetBitmap(QImage(), false);
    switch (cellule.genre) {
      case CGrilleTactile::kPrecedent:
        bouton->setText(QStringLiteral("<<"));
        bouton->SetToolTipText(QString());
        break;
      case CGrilleTactile::kSuivant:
        bouton->setText(QStringLiteral(">>"));
        bouton->SetToolTipText(QString());
        break;
      case CGrilleTactile::kElement: {
        const Chaine& code = m_articles[static_cast<size_t>(cellule.element)];
        m_codes[k] = code;
        if (images.Find(CImages::imageArticleVignette, code) >= 0) {
          const QImage image = images.GetImage();
          if (!image.isNull()) bouton->SetBitmap(image, false);
        }
        bouton->setText(Legende(code));
        bouton->SetToolTipText(ToQString(code));
        break;
      }
      default:
        bouton->setText(QString());
        bouton->SetToolTipText(QString());
        bouton->hide();
        break;
    }
  }
  m_bRemplissage = false;
}

bool CChoixArticleFideliteDlg::Offert(const Chaine& code, Chaine* designation) {
  if (code.IsEmpty()) return false;
  uint8_t cle[dict::ArticleOffertFideli::kSize] = {};
  RecordPut<int16_t>(cle, CArticleOffertFidelite::kProgramme, m_numero);
  std::strncpy(reinterpret_cast<char*>(cle) + dict::ArticleOffertFideli::CodeArt.offset, code.GetString(),
               kTailleCodeOffert - 1);
  if (m_offerts->GetEqual(0, cle, 2 + kTailleCodeOffert) < 0) return false;
  if (designation) {
    CArticle articles;
    uint8_t cleArticle[CArticle::kCodeArtSize] = {};
    std::strncpy(reinterpret_cast<char*>(cleArticle), code.GetString(), CArticle::kCodeArtSize - 1);
    *designation = articles.GetEqual(0, cleArticle, 0) >= 0
                       ? Texte(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kDesignation,
                               CArticle::kDesignationSize)
                       : Chaine();
  }
  return true;
}

void CChoixArticleFideliteDlg::OnChangeCode() {
  Chaine designation;
  if (Offert(FromQString(m_code->text()), &designation)) {
    m_designation->setText(ToQString(designation));
    m_designation->show();
  } else {
    m_designation->clear();
    m_designation->hide();
  }
}

void CChoixArticleFideliteDlg::AjouterCadeau(const Chaine& code) {
  if (!Offert(code, nullptr)) {
    Message(this, kMsgInexistant, iErreur);
    return;
  }
  // The gift: offered by the programme, neither scanned nor priced.
  if (m_ticket.AjouterArticle(code, m_numero, false, 1, 0, 0, 0)) {
    m_ticket.SetMultipleFidelite(m_nRecompense);
    m_ticket.SetFidelite(m_programme);
  } else {
    m_ticket.RedrawListeTicket(0, nullptr);
  }
  done(Accepted);
}

void CChoixArticleFideliteDlg::OnOK() { AjouterCadeau(FromQString(m_code->text())); }

void CChoixArticleFideliteDlg::OnChoixArticle(int id) {
  const int index = id - kPremierBouton;
  if (index < 0 || index >= static_cast<int>(m_boutons.size())) return;
  const Chaine code = m_codes[static_cast<size_t>(index)];
  if (!code.IsEmpty()) {
    AjouterCadeau(code);
    return;
  }
  const CGrilleTactile::Cellule& cellule = m_grille.GetCellule(index);
  if (cellule.genre == CGrilleTactile::kSuivant) {
    m_grille.PageSuivante();
  } else if (cellule.genre == CGrilleTactile::kPrecedent) {
    m_grille.PagePrecedente();
  } else {
    return;
  }
  RemplirGrille();
}

void CChoixArticleFideliteDlg::resizeEvent(QResizeEvent* event) {
  CCaisseDialog::resizeEvent(event);
  CalculerGrille();
  RemplirGrille();
}

void CChoixArticleFideliteDlg::done(int result) {
  SauverPlacement(m_layout, this);
  CCaisseDialog::done(result);
}
