#include "register/ticket/dialogs/CSelectionTarifDlg.h"

#include <QKeyEvent>

#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "register/ticket/ITicketHost.h"
#include "register/ticket/TicketRecord.h"
#include "register/ticket/dialogs/IEcranVente.h"
#include "register/ticket/dialogs/OutilsDialogues.h"

using namespace dialogues_vente;

CSelectionTarifDlg::CSelectionTarifDlg(QWidget* parent) : CCaisseDialog(IDD, parent) {
  setWindowTitle(QStringLiteral("Sélection d'un tarif"));
  resize(TailleDlu(177, 86));
  for (int i = 0; i < kNbTarifs; ++i) {
    const int ligne = i / 3, colonne = i % 3;
    CHoverButtonEx* bouton = Bouton(this, QStringLiteral("Tarif %1").arg(i + 1), kPremierTarif + i,
                                    Dlu(8 + colonne * 56 + ligne * 28, 8 + ligne * 26, 50, 20));
    connect(bouton, &QAbstractButton::clicked, this, [this, i] { OnTarif(kPremierTarif + i); });
  }
  Bouton(this, QStringLiteral("Annuler"), 2, Dlu(63, 61, 50, 20));
}

bool CSelectionTarifDlg::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  // The company's names of its price lists, an empty name an empty caption.
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  for (int i = 0; i < kNbTarifs; ++i) {
    auto* bouton = findChild<CHoverButtonEx*>(QStringLiteral("ctl%1").arg(kPremierTarif + i));
    if (!bouton) continue;
    const Chaine nom = societe ? Texte(societe, CSociete::kNomTarif + i * CSociete::kTailleNomTarif,
                                       CSociete::kTailleNomTarif)
                               : Chaine();
    bouton->setText(Legende(nom));
  }
  return true;
}

void CSelectionTarifDlg::OnTarif(int id) {
  const int index = id - kPremierTarif;
  if (index < 0 || index >= kNbTarifs) return;
  m_tarif = index;
  if (IEcranVente* ecran = IEcranVente::Get()) ecran->GetHote().GetEtat().tarifCourant = static_cast<uint8_t>(index);
  done(Accepted);
}

bool CSelectionTarifDlg::TraiterTouche(QKeyEvent* event) {
  if (!event || event->type() != QEvent::KeyPress || event->text().size() != 1) return false;
  const QChar c = event->text().at(0);
  if (c < QLatin1Char('1') || c > QLatin1Char('5')) return false;
  OnTarif(kPremierTarif + (c.unicode() - '1'));
  return true;
}

void CSelectionTarifDlg::keyPressEvent(QKeyEvent* event) {
  if (TraiterTouche(event)) return;
  CCaisseDialog::keyPressEvent(event);
}
