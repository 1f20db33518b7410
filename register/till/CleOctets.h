#pragma once
// The bytes of a key of the till's tables, put one segment after the
// other: values as stored, and register numbers as their 4 bytes.
#include <cstdint>
#include <cstring>

class CleOctets {
 public:
  template <class T>
  CleOctets& Ajouter(const T& valeur) {
    static_assert(sizeof(T) <= kTailleMax);
    std::memcpy(m_octets + m_taille, &valeur, sizeof valeur);
    m_taille += static_cast<int>(sizeof valeur);
    return *this;
  }
  CleOctets& Ajouter(const char (&code)[4]) {
    std::memcpy(m_octets + m_taille, code, 4);
    m_taille += 4;
    return *this;
  }
  const uint8_t* Octets() const { return m_octets; }
  int Taille() const { return m_taille; }

 private:
  static constexpr int kTailleMax = 64;
  uint8_t m_octets[kTailleMax] = {};
  int m_taille = 0;
};
