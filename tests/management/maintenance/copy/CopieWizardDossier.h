#pragma once
// The open dossier of the copy wizard's tests and a second dossier beside
// it as the source, whose company record is the open one's but for what a
// test changes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "business/company/CSociete.h"
#include "framework/qt/CWizPropertySheet.h"
#include "tests/management/app/DossierFixture.h"

namespace copie_test {

class CopieWizardDossier : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    // The source: a dossier of its own, its company record the open one's
    // but for what a test changes.
    const std::string racine = m_root + "/source";
    m_source = dossier_fixture::CreateDossier(racine);
    ASSERT_FALSE(m_source.empty());
    m_sourceData = racine + "/Societe/Fenk.0";
    EDataTable ouverte(CSociete::kTableId, ESchema::GetCurrent());
    ASSERT_GE(ouverte.GetFirst(0), 0);
    const auto* r = static_cast<const uint8_t*>(ouverte.GetBuffer());
    m_societe.assign(r, r + CSociete::kRecordSize);
  }

  void Societe(const std::function<void(uint8_t*)>& changer = {}) {
    DDicoHandler dico;
    ASSERT_TRUE(dico.Load((m_sourceData + "/tralon.dic").c_str()));
    ESchema schema;
    ASSERT_TRUE(schema.Open(&dico, m_sourceData.c_str(), false));
    EDataTable societe(CSociete::kTableId, &schema);
    societe.InitBuffer();
    std::memcpy(societe.GetBuffer(), m_societe.data(), m_societe.size());
    if (changer) changer(static_cast<uint8_t*>(societe.GetBuffer()));
    ASSERT_GE(societe.Insert(), 0);
    schema.Close();
  }

  unsigned Page(CWizPropertySheet& w) { return w.GetActivePage()->GetTemplateId(); }

  std::string m_source, m_sourceData;
  std::vector<uint8_t> m_societe;
};

}  // namespace copie_test
