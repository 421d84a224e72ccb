#pragma once
#include "Engine/App/Fs/fsExceptions.h"
#include "Engine/App/Gf/gfExceptions.h"

// A screen's script that cannot be read, or lacks a widget the screen needs, or holds it as another
// kind; carries the script's locator, and whether the script is cut short, which the report says.
class coScreenScriptX : public fsLocatorExceptionX<0xE0740002> {
  public:
    explicit coScreenScriptX(const fsLocator& locator, gfDamage damage = gfDamage::Malformed)
        : fsLocatorExceptionX(locator), m_damage(damage) {}
    gfDamage GetDamage() const { return m_damage; }

  private:
    gfDamage m_damage;
};
