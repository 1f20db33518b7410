#pragma once
// Batch algorithms: an algorithm object is given a parameter object, then
// executes one change. The caller owns both and keeps the parameter alive
// during Execute.

class IParamAlgoModif {
 public:
  virtual ~IParamAlgoModif() = default;
};

class IAlgoModif {
 public:
  virtual void SetParam(IParamAlgoModif* param) = 0;
  virtual int Execute() = 0;
  virtual ~IAlgoModif() = default;
};
