#pragma once
// The handle a course keeps for a load whose picture may change once it is lost.
class TexturedLoad {
public:
    virtual ~TexturedLoad() = default;
    // Every frame once the load is on the truck.
    virtual void updatePumpkineTexture() = 0;
};
