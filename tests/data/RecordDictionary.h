#pragma once
// The record tests' dictionary: Article (500) and Famille (600).
#include <gtest/gtest.h>

#include <cstring>

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"

class RecordDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_handler.Load(RECORDS_DICTIONARY));
    m_article = m_handler.GetDico()->FindRubric("Article");
    m_famille = m_handler.GetDico()->FindRubric("Famille");
    ASSERT_NE(m_article, nullptr);
    ASSERT_NE(m_famille, nullptr);
  }
  DVariable* Var(const char* name) const { return m_article->FindVariable(Chaine(name)); }
  template <class T>
  void Put(int offset, T value) {
    std::memcpy(m_record + offset, &value, sizeof value);
  }
  template <class T>
  T Get(int offset) const {
    T value;
    std::memcpy(&value, m_record + offset, sizeof value);
    return value;
  }

  DDicoHandler m_handler;
  DRubricTable* m_article = nullptr;
  DRubricTable* m_famille = nullptr;
  uint8_t m_record[64] = {};
};
