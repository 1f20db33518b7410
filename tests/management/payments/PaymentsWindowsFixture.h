#pragma once
// A dossier with a customer "C1", invoices and their due dates, and
// payments of the customer, for the windows of the payments.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/company/CInfos.h"
#include "business/parties/CBanque.h"
#include "business/parties/CClient.h"
#include "dict/Banque.h"
#include "dict/Infos.h"
#include "dict/Paiement.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace payments_windows {

// Runs `step` on the next modal window once it shows; a window the step
// left open fails the test and is closed.
inline void Ensuite(const std::function<void(QDialog*)>& step) {
  auto attempt = std::make_shared<std::function<void()>>();
  *attempt = [step, attempt] {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      step(modal);
      QPointer<QDialog> still(modal);
      QTimer::singleShot(200, [still] {
        if (still && still->isVisible()) {
          ADD_FAILURE() << "the window " << still->windowTitle().toStdString() << " stayed open";
          still->done(QDialog::Rejected);
        }
      });
      return;
    }
    QTimer::singleShot(10, *attempt);
  };
  QTimer::singleShot(0, *attempt);
}

// A window no step expected fails the test, its texts said, and is closed.
inline void Garder(QTimer& garde) {
  garde.setInterval(500);
  QObject::connect(&garde, &QTimer::timeout, [] {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      QStringList textes;
      for (QLabel* l : modal->findChildren<QLabel*>()) textes << l->text();
      for (QAbstractItemView* v : modal->findChildren<QAbstractItemView*>())
        for (int r = 0; r < v->model()->rowCount(); ++r)
          for (int c = 0; c < v->model()->columnCount(); ++c) textes << v->model()->index(r, c).data().toString();
      ADD_FAILURE() << "unexpected window " << modal->windowTitle().toStdString() << ": "
                    << textes.join(QStringLiteral(" | ")).toStdString();
      modal->done(QDialog::Rejected);
    }
  });
  garde.start();
}

}  // namespace payments_windows

class PaymentsWindowsDossier : public DocumentsDossier {
 public:
  static constexpr const char* kIbanBanque = "FR7630006000011234567890189";
  static void PutIban(uint8_t* r, int offset, const char* text) {
    const EIBAN iban{Chaine(text)};
    std::memcpy(r + offset, static_cast<const void*>(&iban), sizeof iban);
  }
  static void PutBic(uint8_t* r, int offset, const char* text) {
    const EBIC bic{Chaine(text)};
    std::memcpy(r + offset, static_cast<const void*>(&bic), sizeof bic);
  }
  // The remittance bank "BQ1" ("Banque du Port", its IBAN, BIC, emitter
  // number and creditor identifier) and the company's name: true when written.
  static bool BanqueDuPort() {
    CBanque banques;
    banques.InitBuffer();
    auto* b = static_cast<uint8_t*>(banques.GetBuffer());
    RecordPutText(b, dict::Banque::Code.offset, dict::Banque::Code.width, "BQ1");
    RecordPutText(b, dict::Banque::NomBanque.offset, dict::Banque::NomBanque.width, "Banque du Port");
    RecordPutText(b, dict::Banque::ICS.offset, dict::Banque::ICS.width, "FR72ZZZ123456");
    RecordPutText(b, dict::Banque::Chiffres.offset, dict::Banque::Chiffres.width, "123456");
    PutIban(b, dict::Banque::IBAN.offset, kIbanBanque);
    PutBic(b, dict::Banque::BIC.offset, "BNPAFRPPXXX");
    if (banques.Insert() < 0) return false;
    CInfos infos;
    const bool existe = infos.RePos(CInfos::kPosition) >= 0;
    if (!existe) infos.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(infos.GetBuffer()), dict::Infos::NomSociete.offset, dict::Infos::NomSociete.width,
                  "Boutique du Port");
    return (existe ? infos.Update(CInfos::kPosition) : infos.Insert()) >= 0;
  }

  PaymentsWindowsDossier() {
    CClient clients;
    clients.InitBuffer();
    std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCode, "C1");
    m_client = clients.Insert();
  }
  bool IsReady() const { return DocumentsDossier::IsReady() && m_client >= 0; }

  // Invoice F `numero` with one due date of `montant` due on `jour`: the
  // due date's position.
  long Facture(int32_t numero, double montant, const EDate& jour) {
    CPiece pieces;
    NouvellePiece(pieces, TypePiece::kFacture, "F", numero);
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(r + CPiece::kCodeTiers), "C1");
    RecordPut<EDate>(r, CPiece::kDatePiece, jour);
    if (pieces.Insert() < 0) return -1;
    CGEcheance ech;
    ech.InitBuffer();
    auto* e = static_cast<uint8_t*>(ech.GetBuffer());
    e[CGEcheance::kTypePiece] = TypePiece::kFacture;
    e[CGEcheance::kPrefixePiece] = 'F';
    RecordPut<int32_t>(e, CGEcheance::kNumeroPiece, numero);
    RecordPut<int32_t>(e, CGEcheance::kNumEcheance, 1);
    RecordPut<double>(e, CGEcheance::kPosEcheance, 1.0);
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeTiers), "C1");
    RecordPut<EDate>(e, CGEcheance::kDatePiece, jour);
    RecordPut<EDate>(e, CGEcheance::kDateEcheance, jour);
    RecordPut<double>(e, CGEcheance::kMontant, montant);
    RecordPut<double>(e, CGEcheance::kMontantDevise, montant);
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeDeviseEcheance), "EUR");
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeDevisePiece), "EUR");
    return ech.Insert();
  }
  // A cheque of the customer of `montant`, tied to no document.
  long Paiement(double montant) {
    CPaiement paiements;
    paiements.InitBuffer();
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeTiers), "C1");
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeModeRegl), "CHQ");
    RecordPut<double>(p, CPaiement::kMontant, montant);
    RecordPut<double>(p, CPaiement::kMontantDevise, montant);
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeDevise), "EUR");
    std::strcpy(reinterpret_cast<char*>(p + dict::Paiement::CodeDevisePiece.offset), "EUR");
    paiements.InitNumeroPaiement(false);
    return paiements.Insert();
  }
  // The payment at `pos` tied to document `prefixe` `numero`.
  static bool Piece(long pos, const char* prefixe, int32_t numero) {
    CPaiement paiements;
    if (paiements.RePos(pos) < 0) return false;
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kPrefixePiece), prefixe);
    RecordPut<int32_t>(p, CPaiement::kNumeroPiece, numero);
    return paiements.Update(pos) >= 0;
  }
  // The document numbers of the payments of `liste`, in its order.
  static std::vector<int32_t> Pieces(CPaiement& liste) {
    std::vector<int32_t> numeros;
    for (long pos = liste.GetFirst(); pos >= 0; pos = liste.GetNext())
      numeros.push_back(RecordGet<int32_t>(static_cast<const uint8_t*>(liste.GetBuffer()), CPaiement::kNumeroPiece));
    return numeros;
  }
  static double Regle(long echeance) {
    CGEcheance ech;
    if (ech.RePos(echeance) < 0) return -1;
    return RecordGet<double>(static_cast<const uint8_t*>(ech.GetBuffer()), CGEcheance::kMontantRegle);
  }
  static double Affecte(long paiement) {
    CPaiement paiements;
    if (paiements.RePos(paiement) < 0) return -1;
    return RecordGet<double>(static_cast<const uint8_t*>(paiements.GetBuffer()), CPaiement::kMontantAffecte);
  }

 private:
  long m_client = -1;
};
