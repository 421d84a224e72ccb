/*
 * Reads a track definition text file from the current coaster type's folder into one definition
 * object held in this file, through a chunk reader whose tag map is built once.
 * coLoadTrackDefinition replaces that object and fills it: the outer chunk's children are handed
 * out by id, sections going through MakeSection and readCrossSection, and crossbars through
 * readTrackCrossbar. A crossbar's geometry is loaded as soon as its chunk is met, through
 * coLoadTrackModel. After a load, the object can be read with coGetLoadedTrackDefinition, dropped,
 * or handed over with coReleaseTrackDefinition.
 */
#include "Source/TrackGeom/coTrackDefinitionReader.h"

#include "Engine/App/Fs/fsNativePath.h"
#include "Engine/App/Gf/gfFile.h"
#include "Source/Settings/coNamedFile.h"
#include "Source/Track/coCoasterDefinition.h"
#include "Source/TrackGeom/coCrossSectionReader.h"
#include "Source/TrackGeom/coTrackDefinition.h"

namespace {

constexpr u32 kTrack = chMakeId('T', 'R', 'D', 'F');
constexpr u32 kRail = chMakeId('R', 'A', 'I', 'L');
constexpr u32 kChain = chMakeId('C', 'H', 'A', 'I');
constexpr u32 kBrakes = chMakeId('B', 'R', 'A', 'K');
constexpr u32 kBooster = chMakeId('B', 'O', 'O', 'S');
constexpr u32 kRetarder = chMakeId('R', 'T', 'R', 'D');
constexpr u32 kCross = chMakeId('C', 'R', 'S', 'B');
constexpr u32 kTube = chMakeId('T', 'U', 'B', 'E');
constexpr u32 kGeometry = chMakeId('G', 'E', 'O', 'M');
constexpr u32 kSpacing = chMakeId('C', 'S', 'P', 'A');
constexpr u32 kName = chMakeId('N', 'A', 'M', 'E');

// The one definition that the load, get, free and release functions share; this unit owns it until
// it is released.
std::unique_ptr<coTrackDefinition> g_current;

const chTagMap& Tags() {
    // The lambda runs once, on first use, so every later load reuses the same map, and the pointer
    // handed to the reader stays valid.
    static const chTagMap tags = [] {
        chTagMap map;
        registerTrackDefinitionTags(map);
        return map;
    }();
    return tags;
}

// A section of the class that the chunk id names; null for other ids.
std::unique_ptr<coCrossSection> MakeSection(u32 id) {
    switch (id) {
    case kRail:
        return std::make_unique<coTrackRail>();
    case kChain:
        return std::make_unique<coTrackChain>();
    case kBrakes:
        return std::make_unique<coTrackBrakes>();
    case kBooster:
        return std::make_unique<coTrackBooster>();
    case kRetarder:
        return std::make_unique<coTrackRetarder>();
    case kTube:
        return std::make_unique<coTrackTube>();
    default:
        return nullptr;
    }
}

} // namespace

void registerTrackDefinitionTags(chTagMap& tags) {
    registerCrossSectionTags(tags);
    // These are assigned after the cross-section names, so a name that both sets register ends up
    // with the track id here.
    tags["Track"] = kTrack;
    tags["Rail"] = kRail;
    tags["Chain"] = kChain;
    tags["Brakes"] = kBrakes;
    tags["Booster"] = kBooster;
    tags["Retarder"] = kRetarder;
    tags["Cross"] = kCross;
    tags["Tube"] = kTube;
    tags["Geometry"] = kGeometry;
    tags["Spacing"] = kSpacing;
}

void coReadDefinitionChunks(chReader& reader, const std::function<void(u32 id)>& readChild) {
    u32 id = 0;
    u16 version = 0;
    u32 size = 0;
    // The outer chunk is entered without checking its id; when there is none, readChild is never
    // called.
    if (!reader.BeginChunk(&id, &version, &size))
        return;
    // EndChunk follows every child, whether or not readChild knew its id, so unknown chunks take
    // the same path out.
    while (reader.BeginChunk(&id, &version, &size)) {
        readChild(id);
        reader.EndChunk();
    }
    reader.EndChunk();
}

void readTrackDefinition(chReader& reader, coTrackDefinition& definition) {
    coReadDefinitionChunks(reader, [&](u32 id) {
        // Appended once read whole: a failure inside one drops it and keeps those before.
        if (std::unique_ptr<coCrossSection> section = MakeSection(id)) {
            readCrossSection(reader, *section);
            definition.AddCrossSection(std::move(section));
        } else if (id == kCross) {
            auto crossbar = std::make_unique<coTrackCrossbar>();
            readTrackCrossbar(reader, *crossbar);
            definition.AddCrossbar(std::move(crossbar));
        }
    });
}

void readTrackCrossbar(chReader& reader, coTrackCrossbar& crossbar) {
    u32 id = 0;
    u16 version = 0;
    u32 size = 0;
    while (reader.BeginChunk(&id, &version, &size)) {
        std::string text;
        switch (id) {
        case kGeometry:
            reader.ReadString(text);
            // The model is loaded while the chunk is being read, so a second "Geometry" chunk in
            // the same crossbar replaces the first model.
            coLoadCrossbarModel(crossbar, text, reader);
            break;
        case kName:
            reader.ReadString(crossbar.name);
            break;
        case kSpacing:
            coReadFiniteFloats(reader, "Spacing", &crossbar.spacing, 1);
            break;
        // Unknown ids inside a crossbar are left to the EndChunk below.
        default:
            break;
        }
        reader.EndChunk();
    }
}

std::unique_ptr<coModelHolder> coLoadTrackModel(const std::string& name, const chReader& reader) {
    fsLocator named = coTrackTypeFolder();
    fsAppendNativeName(named, name);
    // The definition as the type's folder holds it, on disc or in the type's pak, so that the player is
    // told where to find it: a reader in a pak knows only its place in the pak.
    fsLocator definition = coTrackTypeFolder();
    // With a component-less locator, the definition locator names only the type's folder.
    if (reader.GetLocator().GetComponentCount() > 0)
        definition.AppendComponent(reader.GetLocator().GetLastComponent());
    return coLoadNamedFile(named, definition, [&] {
        std::unique_ptr<coModelHolder> model =
            coLoadModelHolder(coTrackTypeFile(name), coTrackTypeFolder(), false);
        // The part flag is cleared on each model this lambda loads.
        model->SetPartFlag(false);
        return model;
    });
}

void coLoadCrossbarModel(coTrackCrossbar& crossbar, const std::string& name, const chReader& reader) {
    crossbar.model = coLoadTrackModel(name, reader);
}

void coLoadTrackDefinition(const std::string& fileName) {
    // The new definition is installed before the file is opened, so the previous one is freed even
    // when opening throws.
    g_current = std::make_unique<coTrackDefinition>();
    fsLocator locator = coTrackTypeFolder();
    fsAppendNativeName(locator, fileName);
    gfFile file(locator, gfFileRead);
    chTxtReader reader(&file);
    reader.SetTagMap(&Tags());
    readTrackDefinition(reader, *g_current);
    reader.RequireWhole();
}

coTrackDefinition* coGetLoadedTrackDefinition() {
    return g_current.get();
}

void coFreeTrackDefinition() {
    g_current.reset();
}

std::unique_ptr<coTrackDefinition> coReleaseTrackDefinition() {
    // Moving out leaves g_current null, so coGetLoadedTrackDefinition returns null until the next
    // load.
    return std::move(g_current);
}
