#include "framework/zephal/ZephalRecipient.h"

void ZephalRecipient::Set(const Chaine& name, const Chaine& address, const Chaine&, const Chaine&,
                          const Chaine& program, const Chaine& folder) {
  m_name = name;
  m_address = address;
  m_program = program;
  m_folder = folder;
}

std::vector<Chaine> ZephalRecipient::SplitAddresses(const Chaine& text) {
  std::vector<Chaine> addresses;
  const PTableau<Chaine> parts = text.SplitOnAny(";,");
  for (int i = 0; i < parts.GetSize(); ++i) {
    Chaine part = parts[i];
    part.TrimLeftChars(" \t");
    part.TrimRightChars(" \t");
    if (!part.IsEmpty()) addresses.push_back(part);
  }
  return addresses;
}

Chaine ZephalRecipient::GetMailRecipient() const {
  if (m_name.IsEmpty() || m_name == m_address) return m_address;
  return m_name + " <" + m_address + ">";
}
