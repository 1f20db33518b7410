#include "management/recordviews/CArtDivers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/ArtInventaire.h"
#include "dict/Article.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CArticleFiche.h"
#include "management/recordviews/COuvrirPiece.h"

namespace {
namespace AArtDivers = dict::Article;
namespace I = dict::ArtInventaire;

Chaine TexteArtDivers(const uint8_t* r, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(r + field.offset), field.width, true);
}

// The date and identity fields of the sale, ticket and purchase groups.
struct Champs {
  const DFieldLayout* date;
  const DFieldLayout* prefixe;
  const DFieldLayout* numero;
};
constexpr Champs kChamps[3] = {
    {&AArtDivers::DateDerniereVente, &AArtDivers::PrefixeDerniereVente, &AArtDivers::NumeroDerniereVente},
    {&AArtDivers::DateDernierTicket, &AArtDivers::PrefixeDernierTicket, &AArtDivers::NumeroDernierTicket},
    {&AArtDivers::DateDernierAchat, &AArtDivers::PrefixeDernierAchat, &AArtDivers::NumeroDernierAchat}};

}  // namespace

CArtDivers::CArtDivers(CArticleFiche& fiche, QWidget* parent)
    : GResizablePage(IDD, parent), m_fiche(fiche), m_inventaires(std::make_unique<CArtInventaire>()) {
  setWindowTitle(ToQString("Divers"));
  auto* layout = new QVBoxLayout(this);
  const bool caisse = CArticleFiche::IsCaisse();
  struct Boutons {
    const char* titre;
    int piece, date;
  };
  // The register's ticket group takes the sale group's controls.
  const Boutons groupes[kNbGroupes] = {
      {"Dernière pièce de vente ", IDC_VENTE_PIECE, IDC_VENTE_DATE},
      {caisse ? "Dernier ticket " : "Dernier ticket de caisse ", caisse ? int(IDC_VENTE_PIECE) : int(IDC_TICKET_PIECE),
       caisse ? int(IDC_VENTE_DATE) : int(IDC_TICKET_DATE)},
      {"Dernière pièce d'achat ", IDC_ACHAT_PIECE, IDC_ACHAT_DATE},
      {"Dernier inventaire ", IDC_INVENTAIRE_PIECE, IDC_INVENTAIRE_DATE}};
  for (int g = 0; g < kNbGroupes; ++g) {
    auto* box = new QGroupBox(ToQString(groupes[g].titre), this);
    auto* grid = new QGridLayout(box);
    m_dates[g] = new QPushButton(box);
    m_dates[g]->setObjectName(QStringLiteral("ctl%1").arg(groupes[g].date));
    m_pieces[g] = new QPushButton(box);
    m_pieces[g]->setObjectName(QStringLiteral("ctl%1").arg(groupes[g].piece));
    for (QPushButton* bouton : {m_dates[g], m_pieces[g]}) {
      bouton->setFlat(true);
      bouton->setCursor(Qt::PointingHandCursor);
      bouton->setToolTip(ToQString(Chaine("Visualiser la pièce...")));
      bouton->setEnabled(false);
      connect(bouton, &QPushButton::clicked, this, [this, g] { Ouvrir(static_cast<Groupe>(g)); });
    }
    grid->addWidget(m_pieces[g], 0, 0);
    grid->addWidget(m_dates[g], 0, 1);
    if (g == groupeAchat) {
      m_quantite = new EEdit(IDC_QUANTITE, box);
      m_quantite->Bind(FieldDesc(AArtDivers::DerniereQteAchat));
      m_prixRevient = new EEdit(IDC_PRIX_REVIENT, box);
      m_prixRevient->Bind(FieldDesc(AArtDivers::DernierPxAchat));
      for (EEdit* edit : {m_quantite, m_prixRevient}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
      }
      grid->addWidget(new QLabel(ToQString("Quantité :"), box), 1, 0);
      grid->addWidget(m_quantite, 1, 1);
      grid->addWidget(new QLabel(ToQString("Prix de revient :"), box), 2, 0);
      grid->addWidget(m_prixRevient, 2, 1);
    }
    if (g == groupeInventaire) {
      auto* label = new QLabel(ToQString("Dépôt :"), box);
      label->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEPOT_LABEL));
      m_depots = new QComboBox(box);
      m_depots->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEPOT));
      grid->addWidget(label, 1, 0);
      grid->addWidget(m_depots, 1, 1);
      if (CDepot::IsMultiDepots()) {
        const EAppServices* app = EAppServices::Get();
        const Chaine courant = app ? app->GetCurrentDepot() : Chaine();
        for (int i = 1; i < CDepot::GetNbCache(); ++i) {
          const uint8_t* entry = CDepot::GetCacheEntry(i);
          const Chaine code(reinterpret_cast<const char*>(entry + CDepot::kCacheCode), CDepot::kCodeSize, true);
          m_depots->addItem(
              ToQString(Chaine(reinterpret_cast<const char*>(entry + CDepot::kCacheLibelle), CDepot::kLibelleSize, true)),
              i);
          if (code == courant) m_depots->setCurrentIndex(m_depots->count() - 1);
        }
      } else {
        label->hide();
        m_depots->hide();
      }
      connect(m_depots, &QComboBox::activated, this, [this] { OnSelchangeDepot(); });
    }
    layout->addWidget(box);
    if (caisse && g != groupeTicket) box->hide();
  }
  auto* modification = new QGroupBox(ToQString("Dernière modification de la fiche "), this);
  auto* ligne = new QVBoxLayout(modification);
  m_modification = new QLabel(modification);
  m_modification->setObjectName(QStringLiteral("ctl%1").arg(IDC_MODIFICATION));
  ligne->addWidget(m_modification);
  layout->addWidget(modification);
  layout->addStretch(1);
}

CArtDivers::~CArtDivers() = default;

void CArtDivers::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  OnSetActive();
}

void CArtDivers::OnSetActive() {
  const uint8_t* r = m_fiche.Record();
  OnSelchangeDepot();
  for (int g = groupeVente; g <= groupeAchat; ++g)
    Afficher(static_cast<Groupe>(g), Piece{RecordGet<EDate>(r, kChamps[g].date->offset), TexteArtDivers(r, *kChamps[g].prefixe),
                                           RecordGet<int32_t>(r, kChamps[g].numero->offset)});
  m_quantite->UpdateFromRecord();
  m_prixRevient->UpdateFromRecord();
  const EDate modifiee = RecordGet<EDate>(r, AArtDivers::DateModification.offset);
  m_modification->setText(modifiee.IsValid() ? ToQString(modifiee.DateToString(EDate::formatFull)) : QString());
}

Chaine CArtDivers::Depot() const {
  if (m_depots->currentIndex() < 0) return Chaine();
  const uint8_t* entry = CDepot::GetCacheEntry(m_depots->currentData().toInt());
  return entry ? Chaine(reinterpret_cast<const char*>(entry + CDepot::kCacheCode), CDepot::kCodeSize, true) : Chaine();
}

CArtDivers::Piece CArtDivers::Inventaire() {
  Piece piece;
  const Chaine depot = Depot();
  if (depot.IsEmpty()) return piece;
  const Chaine article = TexteArtDivers(m_fiche.Record(), AArtDivers::CodeArt);
  piece.date = m_inventaires->GetDateInventaire(article, depot, true);
  if (m_inventaires->Find(article, depot, true) >= 0) {
    const auto* r = static_cast<const uint8_t*>(m_inventaires->GetBuffer());
    piece.prefixe = TexteArtDivers(r, I::PrefixeInventaire);
    piece.numero = RecordGet<int32_t>(r, I::NumeroInventaire.offset);
  }
  if (piece.prefixe.IsEmpty() && piece.numero == 0) {
    const uint8_t* entry = CDepot::GetCacheEntry(m_depots->currentData().toInt());
    piece.prefixe = Chaine(reinterpret_cast<const char*>(entry + CDepot::kCachePrefixeDernierInventaire),
                           dict::Depot::PrefixeDernierInventaire.width, true);
    piece.numero = RecordGet<int32_t>(entry, CDepot::kCacheNumeroDernierInventaire);
  }
  return piece;
}

void CArtDivers::OnSelchangeDepot() { Afficher(groupeInventaire, Inventaire()); }

void CArtDivers::Afficher(Groupe groupe, const Piece& piece) {
  m_affichees[groupe] = piece;
  const bool valide = piece.date.IsValid();
  m_dates[groupe]->setEnabled(valide);
  m_pieces[groupe]->setEnabled(valide);
  if (!valide) {
    m_dates[groupe]->setText(QString());
    m_pieces[groupe]->setText(QString());
    return;
  }
  char numero[48];
  std::snprintf(numero, sizeof numero, "%s %ld", piece.prefixe.GetString(), static_cast<long>(piece.numero));
  m_pieces[groupe]->setText(ToQString(numero));
  m_dates[groupe]->setText(ToQString(piece.date.DateToString(EDate::formatFull)));
}

void CArtDivers::Ouvrir(Groupe groupe) {
  const int rights[kNbGroupes] = {kRightVentes, kRightVentes, kRightAchats, kRightStock};
  const Piece& piece = m_affichees[groupe];
  const int right = rights[groupe];
  switch (groupe) {
    case groupeVente:
      COuvrirPiece::OuvrirStockee(this, right, {TypePiece::kFacture}, piece.prefixe, piece.numero, false);
      break;
    case groupeTicket:
      COuvrirPiece::OuvrirStockee(this, right, {TypePiece::kTicketCaisse}, piece.prefixe, piece.numero, false);
      break;
    case groupeAchat:
      COuvrirPiece::OuvrirStockee(this, right, {TypePiece::kFactureFournisseur, TypePiece::kBonReception}, piece.prefixe,
                                  piece.numero, false);
      break;
    case groupeInventaire:
      COuvrirPiece::OuvrirStockee(this, right, {TypePiece::kInventaire}, piece.prefixe, piece.numero, true);
      break;
    default: break;
  }
}
