/*
 * Keeps one process-wide table of fonts keyed by face and size, each entry with a user count. Get
 * and GetByTextId share one lookup that either counts one more user or asks g2dFontUtilPAC for a
 * new font. Release counts down and deletes, while ReleaseAll deletes regardless of counts. Faces
 * asked for by number come from a text set that must be loaded before GetByTextId and is closed at
 * shutdown, after the fonts.
 */
#include "Engine/Graphics/G2d/g2dFont.h"

#include "Engine/App/Gf/gfTextSet.h"
#include "Engine/Core/Env/dbgLog.h"
#include "Engine/Graphics/G2d/g2dExceptions.h"
#include "Engine/Graphics/G2d/private/g2dFontUtilPAC.h"

#include <map>
#include <memory>

namespace {

// Face and size order the table; the text number only tells how the entry was made.
struct FontKey {
    envString face;
    i32 size = 0;
    i32 textId = -1;

    // The text number takes no part in ordering, so GetByTextId finds a font made by Get with the
    // same face and size, and the entry keeps textId -1.
    bool operator<(const FontKey& other) const {
        if (face != other.face)
            return face < other.face;
        return size < other.size;
    }
};

struct FontUse {
    g2dFont font;
    i32 count = 0;
};

std::map<FontKey, FontUse> g_fonts;
std::unique_ptr<gfTextSet> g_fontNames;

g2dFont GetEntry(const envString& face, i32 size, i32 textId) {
    const auto found = g_fonts.find({face, size, textId});
    if (found != g_fonts.end()) {
        ++found->second.count;
        return found->second.font;
    }
    // If CreateFont throws, nothing has been added to the table yet.
    const g2dFont font = g2dFontUtilPAC::CreateFont(face, size);
    g_fonts.emplace(FontKey{face, size, textId}, FontUse{font, 1});
    return font;
}

} // namespace

g2dFont g2dFont::Get(const envString& face, i32 size) {
    return GetEntry(face, size, -1);
}

g2dFont g2dFont::GetByTextId(u32 textId, i32 size) {
    if (!g_fontNames) {
        DBG_WARNING("font %u asked for by number before the font-name table was loaded", textId);
        throw g2dUnknownFontX(envString());
    }
    return GetEntry(g_fontNames->GetText(textId), size, static_cast<i32>(textId));
}

void g2dFont::Release(g2dFont font) {
    for (auto entry = g_fonts.begin(); entry != g_fonts.end(); ++entry) {
        if (entry->second.font != font)
            continue;
        // Post-decrement: after two Gets (count 2), the first Release leaves 1 and the second
        // leaves 0; only the third sees 0 and deletes the font.
        if (entry->second.count-- == 0) {
            g2dFontUtilPAC::DeleteFont(font);
            g_fonts.erase(entry);
        }
        return;
    }
}

void g2dFont::MeasureText(g2dFont font, const envString& text, u32& width, u32& height) {
    if (text.GetLength() == 0) {
        width = height = 0;
        return;
    }
    g2dFontUtilPAC::MeasureText(font, text, width, height);
}

bool g2dFont::GetInfo(g2dFont font, envString& face, i32& size, i32& textId) {
    for (const auto& [key, use] : g_fonts)
        if (use.font == font) {
            face = key.face;
            size = key.size;
            textId = key.textId;
            return true;
        }
    return false;
}

void g2dFont::ReleaseAll() {
    for (const auto& [key, use] : g_fonts)
        g2dFontUtilPAC::DeleteFont(use.font);
    g_fonts.clear();
}

void g2dLoadFontNameTable(const fsLocator& file) {
    // make_unique completes before the assignment, so a table that fails to open leaves the
    // previous one in place.
    g_fontNames = std::make_unique<gfTextSet>(file, gfTextSetNumber, true);
}

void g2dFontStartup() {
    g2dFontUtilPAC::RegisterResetHandler();
}

void g2dFontShutdown() {
    g2dFont::ReleaseAll();
    g_fontNames.reset();
}
