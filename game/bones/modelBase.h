#pragma once
// modelBase: the base of the snapshots of a built character, an engine object with an id.
#include "engine/base/Ref.h"

class modelBase : public engine::Ref {
public:
    virtual int getIdObject() const { return IdObject; }
    virtual void setIdObject(int value) { IdObject = value; }

protected:
    modelBase() = default;

    int IdObject = 0;
};
