#include "management/variants/CArtMasterFiche.h"

#include <algorithm>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CDescArt.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CMemos.h"
#include "management/referenceviews/EnregistrementAnnexes.h"

using M = MarquesArtMaster;

CArtMasterFiche::CArtMasterFiche(uint8_t* record) : m_record(record) {}

CArtMasterFiche::~CArtMasterFiche() = default;

void CArtMasterFiche::Progression(const Chaine& code, const Chaine& designation) {
  if (m_progression) m_progression(code, designation);
}

void CArtMasterFiche::SetNouveau(bool nouveau) {
  m_nouveau = nouveau;
  m_textesCharges.fill(false);
  for (auto& texte : m_textes) texte = Chaine();
  for (auto& image : m_images) image.reset();
  for (auto& vue : m_imagesVues) vue.clear();
}

int CArtMasterFiche::NbDepots() { return std::max(1, CDepot::GetNbCache() - 1); }

bool CArtMasterFiche::IsWeb() const { return m_record && m_record[dict::ArtMaster::Web.offset] != 0; }

std::vector<CArtMasterFiche::Page> CArtMasterFiche::Pages() const {
  const bool depots = NbDepots() >= 2;
  std::vector<Page> pages{pageStat};
  if (depots) pages.push_back(pageEtatStock);
  pages.insert(pages.end(), {pageDesc, pageInfos, pageTarifs, pageComplements, pageWeb});
  if (IsWeb()) pages.insert(pages.end(), {pageWebPrincipal, pageWebInfos});
  if (depots) pages.push_back(pageReappro);
  if (m_nouveau || m_demandeQte) pages.push_back(pageQteInitiale);
  return pages;
}

void CArtMasterFiche::Marquer(M::Marque marque) {
  if (!m_nouveau && m_combinaisons) m_marques[marque] = 1;
}

void CArtMasterFiche::ComparerOrdre(const Chaine& ordre) {
  if (!m_nouveau && ordre != m_ordreLu) m_marques[M::designation] = 1;
}

Chaine& CArtMasterFiche::TexteEdite(Texte texte) {
  if (!m_textesCharges[texte]) {
    m_textes[texte] = m_nouveau ? Chaine() : IVueArtMaster::GetTexte(texte);
    m_textesCharges[texte] = true;
  }
  return m_textes[texte];
}

Chaine CArtMasterFiche::GetTexte(Texte texte) const {
  return m_textesCharges[texte] ? m_textes[texte] : IVueArtMaster::GetTexte(texte);
}

int CArtMasterFiche::IndexImage(int kind) {
  for (int i = 0; i < 3; ++i)
    if (kImages[i] == kind) return i;
  return -1;
}

bool CArtMasterFiche::IsImageChargee(int kind) const {
  const int i = IndexImage(kind);
  return i >= 0 && m_images[static_cast<size_t>(i)] != nullptr;
}

CImages& CArtMasterFiche::ImageEditee(int kind) {
  const auto i = static_cast<size_t>(std::max(0, IndexImage(kind)));
  if (!m_images[i]) {
    m_images[i] = std::make_unique<CImages>();
    LireImage(*m_images[i], kImages[i], m_nouveau ? Chaine() : Code());
    m_imagesVues[i] = m_images[i]->GetBytes();
  }
  return *m_images[i];
}

void CArtMasterFiche::GetImage(int type, CImages& images) const {
  const int i = IndexImage(type);
  if (i < 0 || !m_images[static_cast<size_t>(i)]) {
    IVueArtMaster::GetImage(type, images);
    return;
  }
  const std::string octets = m_images[static_cast<size_t>(i)]->GetBytes();
  images.InitBuffer();
  if (!octets.empty()) images.SetBlobValue(CImages::kVarImage, octets.data(), octets.size());
}

void CArtMasterFiche::ImagesModifiees() {
  const M::Marque marques[3] = {M::image, M::vignette, M::imageWeb};
  for (size_t i = 0; i < 3; ++i) {
    if (!m_images[i]) continue;
    std::string octets = m_images[i]->GetBytes();
    if (octets == m_imagesVues[i]) continue;
    m_imagesVues[i] = std::move(octets);
    Marquer(marques[i]);
  }
}

bool CArtMasterFiche::EnregistrerAnnexes() const {
  const Chaine code = Code();
  if (code.IsEmpty()) return false;
  bool ok = true;
  if (m_textesCharges[texteInfos]) ok = CMemos().Ecrire(CMemos::memoArticleGenerique, code.GetString(), m_textes[texteInfos]);
  if (ok && m_textesCharges[texteDescription])
    ok = EcrireDescription(CDescArt::texteGenerique, code, m_textes[texteDescription]);
  if (ok && m_textesCharges[texteWeb]) ok = EcrireDescription(CDescArt::texteGeneriqueWeb, code, m_textes[texteWeb]);
  for (size_t i = 0; i < 3 && ok; ++i)
    if (m_images[i]) ok = EcrireImage(*m_images[i], kImages[i], code);
  return ok;
}
