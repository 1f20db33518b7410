#pragma once
// CTauxTVATPF: the sheet of the VAT and parafiscal-tax rates, a page for
// each, editing the company record and the company accounting record in
// place. OK checks every account in use and writes both records under the
// dossier's exclusive use; Cancel puts both back as they were.
#include <vector>

#include <QDialog>

class CSociete;
class CSocieteCompta;
class CTauxTPF;
class CTauxTVA;

class CTauxTVATPF : public QDialog {
 public:
  static constexpr unsigned kTitre = 5973;
  static constexpr unsigned kDossierOccupe = 6953;
  static constexpr int kCommande = 5593;

  // The two objects of the open dossier, positioned on their records.
  CTauxTVATPF(CSociete* societe, CSocieteCompta* compta, QWidget* parent);

  CTauxTVA* GetPageTVA() const { return m_tva; }
  CTauxTPF* GetPageTPF() const { return m_tpf; }

  void accept() override;
  void reject() override;

 private:
  // Every account in use, each refusal shown; false at the first one.
  bool Valider();
  bool Enregistrer();

  CSociete* m_societe;
  CSocieteCompta* m_compta;
  std::vector<uint8_t> m_copieSociete;
  std::vector<uint8_t> m_copieCompta;
  CTauxTVA* m_tva;
  CTauxTPF* m_tpf;
};
