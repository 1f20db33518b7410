#pragma once
// Buffers with storage of their own for the tests, in the French locale.
#include <gtest/gtest.h>

#include <memory>

#include "base/ELoc.h"
#include "base/EResources.h"
#include "data/ErBuffer.h"
#include "data/ErBufferFactory.h"

// A buffer from the factory with its own storage, freed at the end.
class OwnedBuffer {
 public:
  OwnedBuffer(int16_t type, int width = -1, uint8_t flag = 0) : m_buffer(CreateErBuffer(type, width, flag)) {
    m_buffer->Allocate();
  }
  // Takes a buffer that has its storage already (a Combine result).
  explicit OwnedBuffer(ErBuffer* buffer) : m_buffer(buffer) {}
  ~OwnedBuffer() {
    if (m_buffer) m_buffer->Free();
  }
  OwnedBuffer(OwnedBuffer&&) = default;

  ErBuffer* operator->() const { return m_buffer.get(); }
  ErBuffer& operator*() const { return *m_buffer; }
  ErBuffer* get() const { return m_buffer.get(); }
  uint8_t* bytes() const { return static_cast<uint8_t*>(m_buffer->GetDataPtr()); }

 private:
  std::unique_ptr<ErBuffer> m_buffer;
};

// The user-interface language and the formatting locale are French, for
// the test; the formatting locale it found comes back after it, so the
// tests run after it in the same process see what they would alone.
class FrenchBuffers : public ::testing::Test {
 protected:
  void SetUp() override {
    m_format = ELoc::GetFormatLCID();
    ELoc::Instance().SetLanguage(LANG_FRENCH_FRANCE);
    ELoc::SetFormatLCID(LANG_FRENCH_FRANCE);
  }
  void TearDown() override { ELoc::SetFormatLCID(m_format); }

 private:
  uint32_t m_format = 0;
};

inline Chaine TextOf(const ErBuffer& buffer) { return buffer.GetText(); }
inline Chaine FormatOf(const ErBuffer& buffer, int length, int decimals, int options) {
  Chaine text;
  buffer.Format(text, length, decimals, options);
  return text;
}
inline Chaine SampleOf(const ErBuffer& buffer, int length, int decimals = -1, int options = 0) {
  Chaine text;
  buffer.GetSampleText(text, length, decimals, options);
  return text;
}
