#pragma once
#include "Engine/App/Fs/fsLocator.h"
#include "Engine/App/Gf/gfExceptions.h"
#include "Engine/Core/Env/envExceptionX.h"

// A chunk file whose structure cannot be read: a header or body that runs past its bounds,
// a count larger than the bytes left, or a value past the end of the data. Carries the file when the
// thrower knows it (empty otherwise), so that the report names it, and whether the file ends before what
// it holds is complete (a text file with no chunk at all, or one that ends inside a chunk's body).
class chInvalidChunkX : public envExceptionX {
  public:
    chInvalidChunkX() = default;
    explicit chInvalidChunkX(const fsLocator& locator, gfDamage damage = gfDamage::Malformed)
        : m_locator(locator), m_damage(damage) {}
    u32 GetCode() const override { return 0xE0180001; }
    const fsLocator& GetLocator() const { return m_locator; }
    gfDamage GetDamage() const { return m_damage; }

  private:
    fsLocator m_locator;
    gfDamage m_damage = gfDamage::Malformed;
};
