#pragma once
// A dossier with a customer "C1", invoices and their due dates, and
// payments of the customer, for the windows of the payments.
#include <gtest/gtest.h>

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "dict/Paiement.h"
#include "tests/business/documents/DocumentsDossier.h"

class PaymentsWindowsDossier : public DocumentsDossier {
 public:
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
