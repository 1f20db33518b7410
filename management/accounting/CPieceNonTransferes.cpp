#include "management/accounting/CPieceNonTransferes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/EResources.h"
#include "base/NumberText.h"
#include "business/accounting/TransfertCommun.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "dict/Devises.h"
#include "framework/qt/QtText.h"

namespace {

using transfert_commun::Champ;
using transfert_commun::LireParCode;

enum : unsigned {
  kTitreFeuille = 5394,  // "Pièces non transférées en comptabilité..."
  kNombre = 6154,        // "%ld enregistrement(s)"
  kVerrouille = 27445,   // "Enregistrement verrouillé par un autre poste"
  kColonnesPieces = 27446,
  kColonnesPaiements = 27447,
};
// The pages' captions, in their order.
constexpr unsigned kTitresPages[CPieceNonTransferes::kNbPages] = {27448, 27449, 27450, 27451, 27452};

Chaine TexteFeuille(unsigned id) { return Chaine(id, FindResourceModule("accounting_dialogs")); }

Chaine NomDevise(const Chaine& code) {
  CDevises devises;
  return LireParCode(devises, dict::Devises::Key0, code) ? Champ(devises, dict::Devises::Libelle) : Chaine();
}

}  // namespace

bool CPieceNonTransferes::TexteLigne(Page page, int32_t position, Chaine& texte) {
  if (page == kVentes || page == kAchats) {
    CPiece pieces;
    pieces.SetReadLinks(false);
    if (!pieces.RePosPiece(position)) return false;
    const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
    texte.Format("%s\t%s\t%s - %s", NomDevise(Champ(r, dict::Piece::CodeDevise)).GetString(),
                 pieces.GetTitrePiece(false).GetString(), Champ(r, dict::Piece::CodeTiers).GetString(),
                 Champ(r, dict::Piece::NomTiers).GetString());
    return true;
  }
  CPaiement paiements;
  paiements.SetReadLinks(false);
  if (paiements.RePos(position) == -1) return false;
  const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
  const Chaine code = Champ(r, dict::Paiement::CodeTiers);
  Chaine nom;
  if (page == kReglFrn) {
    CFourn fourns;
    if (LireParCode(fourns, dict::Fourn::Key0, code)) nom = Champ(fourns, dict::Fourn::Nom);
  } else {
    CClient clients;
    if (LireParCode(clients, dict::Client::Key0, code)) nom = Champ(clients, dict::Client::Nom);
  }
  const int decimales = EAppServices::CurrentDecimals().amounts;
  texte.Format("%s\t%s\t%s\t%s",
               FormatDouble(RecordGet<double>(r, CPaiement::kMontant), decimales, 32, ",", false).GetString(),
               NomDevise(Champ(r, dict::Paiement::CodeDevise)).GetString(), code.GetString(), nom.GetString());
  return true;
}

CPieceNonTransferes::CPieceNonTransferes(const std::vector<int32_t>& ventes, const std::vector<int32_t>& achats,
                                         const std::vector<int32_t>& reglCli, const std::vector<int32_t>& reglFrn,
                                         const std::vector<int32_t>* caisse, const std::vector<int32_t>* verrouilles,
                                         QWidget* parent)
    : GDialog(IDD, parent) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setWindowTitle(ToQString(TexteFeuille(kTitreFeuille)));
  auto* layout = new QVBoxLayout(this);
  m_sheet = new QTabWidget(this);
  m_sheet->setObjectName(QStringLiteral("sheet"));
  layout->addWidget(m_sheet);
  AjouterPage(kVentes, ventes, verrouilles ? &verrouilles[kVentes] : nullptr);
  AjouterPage(kAchats, achats, verrouilles ? &verrouilles[kAchats] : nullptr);
  AjouterPage(kReglCli, reglCli, verrouilles ? &verrouilles[kReglCli] : nullptr);
  AjouterPage(kReglFrn, reglFrn, verrouilles ? &verrouilles[kReglFrn] : nullptr);
  if (caisse) AjouterPage(kReglCaisse, *caisse, verrouilles ? &verrouilles[kReglCaisse] : nullptr);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fermer"));
  connect(buttons, &QDialogButtonBox::rejected, this, &CPieceNonTransferes::reject);
  layout->addWidget(buttons);
  resize(760, 460);
  QApplication::restoreOverrideCursor();
}

void CPieceNonTransferes::AjouterPage(Page page, const std::vector<int32_t>& positions,
                                      const std::vector<int32_t>* verrouilles) {
  if (positions.empty()) return;
  auto* onglet = new QWidget(m_sheet);
  onglet->setObjectName(QStringLiteral("dlg%1").arg(kGabarits[page]));
  auto* layout = new QVBoxLayout(onglet);
  auto* liste = new QTreeWidget(onglet);
  liste->setObjectName(QStringLiteral("ctl%1").arg(IDC_LISTE));
  liste->setRootIsDecorated(false);
  liste->setAlternatingRowColors(true);
  const bool pieces = page == kVentes || page == kAchats;
  QStringList titres = ToQString(TexteFeuille(pieces ? kColonnesPieces : kColonnesPaiements)).split(u'|');
  const bool avecMotif = verrouilles && !verrouilles->empty();
  if (avecMotif) titres << QStringLiteral("Motif");
  liste->setHeaderLabels(titres);
  liste->header()->setStretchLastSection(true);
  for (const int32_t position : positions) {
    Chaine texte;
    if (!TexteLigne(page, position, texte)) continue;  // gone since the run
    QStringList colonnes = ToQString(texte).split(u'\t');
    if (avecMotif && std::find(verrouilles->begin(), verrouilles->end(), position) != verrouilles->end())
      colonnes << ToQString(TexteFeuille(kVerrouille));
    auto* item = new QTreeWidgetItem(liste, colonnes);
    item->setData(0, Qt::UserRole, position);
  }
  for (int c = 0; c < liste->columnCount() - 1; ++c) liste->resizeColumnToContents(c);
  layout->addWidget(liste);
  Chaine nombre;
  nombre.Format(TexteFeuille(kNombre).GetString(), static_cast<long>(positions.size()));
  auto* compte = new QLabel(ToQString(nombre), onglet);
  compte->setObjectName(QStringLiteral("ctl%1").arg(IDC_NOMBRE));
  layout->addWidget(compte);
  m_sheet->addTab(onglet, ToQString(TexteFeuille(kTitresPages[page])));
}
