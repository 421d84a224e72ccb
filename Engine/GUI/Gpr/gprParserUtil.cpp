/*
 * Holds two owning parser lists and sends each chunk that is loaded, translated or saved to the
 * first widget parser that accepts it. The Top functions open and close the first chunk of a file
 * themselves. The Child functions work inside a chunk the caller has already opened, except that
 * TranslateChild opens the output chunk and leaves closing it to the caller.
 */
#include "Engine/GUI/Gpr/gprParserUtil.h"

#include "Engine/App/Ch/chExceptions.h"
#include "Engine/Core/Env/dbgLog.h"
#include "Engine/GUI/Gpr/gprKeywords.h"
#include "Engine/GUI/Gpr/gprWindowParser.h"
#include "Engine/GUI/Gui/guiWindow.h"

#include <vector>

namespace {

// Searched front to back by FindWidgetParser and SaveChild, in the order the parsers were
// registered.
std::vector<std::unique_ptr<gprWindowParser>> g_widgetParsers;
std::vector<std::unique_ptr<gprParser>> g_auxiliaryParsers;

} // namespace

namespace gprParserUtil {

void RegisterWidgetParser(std::unique_ptr<gprWindowParser> parser) {
    g_widgetParsers.push_back(std::move(parser));
}

void RegisterAuxiliaryParser(std::unique_ptr<gprParser> parser) {
    g_auxiliaryParsers.push_back(std::move(parser));
}

void DeleteAllParsers() {
    g_widgetParsers.clear();
    g_auxiliaryParsers.clear();
}

gprWindowParser* FindWidgetParser(u32 id) {
    for (const auto& parser : g_widgetParsers)
        if (parser->IsType(id))
            return parser.get();
    return nullptr;
}

// The version and size are not used here; the parser reads the body through the reader.
guiWindow* LoadChild(u32 id, u16, u32, chReader& reader) {
    gprWindowParser* parser = FindWidgetParser(id);
    if (!parser)
        return nullptr;
    // The widget's destructor frees whatever it made, children included.
    std::unique_ptr<guiWindow> widget(parser->CreateWidget());
    if (!widget) {
        DBG_WARNING("No widget class for \"%s\" objects; the object is skipped", gprKeywordOfId(id).c_str());
        return nullptr;
    }
    // If Load throws, the unique_ptr deletes the half-built widget before the exception leaves.
    parser->Load(reader, widget.get());
    return widget.release();
}

bool TranslateChild(u32 id, u16 version, u32, chReader& reader, chWriter& writer) {
    gprWindowParser* parser = FindWidgetParser(id);
    if (!parser)
        return false;
    // The output chunk is opened with the reader's id and version, and is left open for the
    // caller's loop to close.
    writer.BeginChunk(id, version, true);
    parser->Translate(reader, writer);
    return true;
}

void SaveChild(u16 version, chWriter& writer, guiWindow* window) {
    for (const auto& parser : g_widgetParsers)
        if (parser->CanHandle(window)) {
            parser->Save(version, writer, window);
            return;
        }
}

void LoadTop(chReader& reader, guiWindow* target) {
    u32 id = 0, size = 0;
    u16 version = 0;
    // A reader with no first chunk is treated as a script cut short.
    if (!reader.BeginChunk(&id, &version, &size))
        throw chInvalidChunkX(reader.GetLocator(), gfDamage::CutShort);
    // A top chunk whose id no widget parser takes is skipped whole by EndChunk, and the target
    // stays unchanged.
    if (gprWindowParser* parser = FindWidgetParser(id))
        parser->Load(reader, target);
    reader.EndChunk();
}

void TranslateTop(chReader& reader, chWriter& writer) {
    u32 id = 0, size = 0;
    u16 version = 0;
    if (!reader.BeginChunk(&id, &version, &size))
        throw chInvalidChunkX(reader.GetLocator(), gfDamage::CutShort);
    // Only a known id opens an output chunk, so an unknown top chunk leaves the writer with
    // nothing written.
    if (gprWindowParser* parser = FindWidgetParser(id)) {
        writer.BeginChunk(id, version, true);
        parser->Translate(reader, writer);
        reader.EndChunk();
        writer.EndChunk();
    } else {
        reader.EndChunk();
    }
}

} // namespace gprParserUtil
