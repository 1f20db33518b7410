#pragma once
#include <vector>
// An application of the tests that shows nothing: no transaction counted,
// no long operation shown, every message answered OK. Tests derive from it
// to watch or answer what they need.
#include "data/EAppServices.h"

class TestAppServices : public EAppServices {
 public:
  void TransactionStarted() override {}
  void TransactionEnded() override {}
  bool IsInTransaction() const override { return false; }
  void ShowLongOperation(const Chaine&) override {}
  void HideLongOperation() override {}
  bool IsBreakRequested() override { return false; }
  int TaskMessageBox(QWidget*, const Chaine&, int, const Chaine&, int, int) override { return kIdOk; }
  bool IsFrontOffice() const override { return m_frontOffice; }
  void SetFrontOffice(bool on) { m_frontOffice = on; }
  bool IsLienComptaActif() const override { return m_lienCompta; }
  void SetLienComptaActif(bool on) { m_lienCompta = on; }
  // The account numbers checked, and the one refused (empty: none).
  bool CheckCompteGeneral(const Chaine& number, const Chaine&) override {
    m_comptesVerifies.push_back(number);
    return m_compteRefuse.IsEmpty() || !(number == m_compteRefuse);
  }
  bool CheckCompteComplet(const Chaine& number, const Chaine& label) override {
    return CheckCompteGeneral(number, label);
  }
  // The journal codes checked, and the one refused (empty: none).
  bool CheckJournal(const Chaine& code) override {
    m_journauxVerifies.push_back(code);
    return m_journalRefuse.IsEmpty() || !(code == m_journalRefuse);
  }
  // The transfer's checks: the refused account or journal, with a text
  // naming it.
  bool CheckCompteTransfert(const Chaine& number, const Chaine& context, GDataTable*, GDataTable*,
                            Chaine& error) override {
    m_comptesVerifies.push_back(number);
    if (m_compteRefuse.IsEmpty() || !(number == m_compteRefuse)) return true;
    error = Chaine("Compte refusé ") + number + " (" + context + ").";
    return false;
  }
  bool CheckJournalTransfert(const Chaine& code, Chaine& error) override {
    m_journauxVerifies.push_back(code);
    if (m_journalRefuse.IsEmpty() || !(code == m_journalRefuse)) return true;
    error = Chaine("Journal refusé ") + code + ".";
    return false;
  }
  void SetCompteRefuse(const Chaine& number) { m_compteRefuse = number; }
  void SetJournalRefuse(const Chaine& code) { m_journalRefuse = code; }
  std::vector<Chaine>& JournauxVerifies() { return m_journauxVerifies; }
  std::vector<Chaine>& ComptesVerifies() { return m_comptesVerifies; }

 private:
  bool m_frontOffice = false;
  bool m_lienCompta = false;
  Chaine m_compteRefuse, m_journalRefuse;
  std::vector<Chaine> m_comptesVerifies, m_journauxVerifies;
};
