#pragma once
// IStatistiquesArticle: the article statistics table as the article record
// view uses it (the statistics and stock-state pages compute into it).
// The record view owns one; tests give a recording one.
class IStatistiquesArticle {
 public:
  virtual ~IStatistiquesArticle() = default;
  // Clears the statistics record (every figure 0).
  virtual void InitBuffer() = 0;
};
