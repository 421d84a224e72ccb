/*
 * Reads cross-section definitions from chunked files. readCrossSection walks the chunks of one
 * section: it hands material chunks to readCrossSectionMaterial and outline chunks to
 * readCrossSectionVertices, and sets the name, group and spacings as they arrive. A value that
 * coReadFiniteFloats turns down is not passed to its setter, so the section or material keeps what
 * it had. Textures are looked up in the current coaster type's folder, and each distinct one is
 * held once in a file-wide list until coReleaseTrackTextures lets them all go.
 */
#include "Source/TrackGeom/coCrossSectionReader.h"

#include "Engine/App/Ch/chBinReader.h"
#include "Engine/App/Ch/chExceptions.h"
#include "Engine/App/Fs/fsNativePath.h"
#include "Engine/App/Fs/fsResolveRoot.h"
#include "Engine/App/Gf/gfExceptions.h"
#include "Engine/App/Gf/gfFileName.h"
#include "Engine/Core/Env/dbgLog.h"
#include "Engine/Graphics/An/an2StateAnimation.h"
#include "Engine/Graphics/G3d/g3dMaterial.h"
#include "Engine/Graphics/G3d/g3dMaterialAnimation.h"
#include "Source/Scene/coTextureCache.h"
#include "Source/Settings/coPaths.h"
#include "Source/Track/coCoasterDefinition.h"
#include "Source/TrackGeom/coCrossSection.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The chunk ids the readers below switch on; registerCrossSectionTags binds each one to the name a
// text file uses.
constexpr u32 kMaterial = chMakeId('M', 'A', 'T', 'R');
constexpr u32 kTexture = chMakeId('T', 'E', 'X', 'T');
constexpr u32 kTextureSlide = chMakeId('T', 'X', 'S', 'L');
constexpr u32 kAmbient = chMakeId('A', 'M', 'B', 'I');
constexpr u32 kDiffuse = chMakeId('D', 'I', 'F', 'F');
constexpr u32 kSpecular = chMakeId('S', 'P', 'E', 'C');
constexpr u32 kPower = chMakeId('S', 'P', 'O', 'W');
constexpr u32 kCrossSection = chMakeId('C', 'R', 'O', 'S');
constexpr u32 kVertices = chMakeId('V', 'E', 'R', 'T');
constexpr u32 kLOD = chMakeId('C', 'L', 'O', 'D');
constexpr u32 kTextureSpacing = chMakeId('T', 'X', 'S', 'P');
constexpr u32 kSampleSpacing = chMakeId('S', 'M', 'S', 'P');
constexpr u32 kName = chMakeId('N', 'A', 'M', 'E');

// The most vertices an outline may have: the extrusion indexes its vertices in 16 bits.
constexpr i32 kMaxVertices = 65535;

// The textures acquired through coLoadTrackTexture, each held once; coReleaseTrackTextures
// releases them and empties the list.
std::vector<g3dTexture*> g_trackTextures;

// The path a warning shows: where the file would be in the first directory of its root.
std::string WarningPath(const fsLocator& locator) {
    std::vector<fsLocator> candidates;
    fsGetRootCandidates(locator, candidates);
    std::string path;
    // With no candidate, the locator is converted as given.
    fsLocatorToNativePath(candidates.empty() ? locator : candidates.front(), path);
    return path;
}

// The native name is converted to the engine's string type so that coIsPlainFolderName can judge
// it; coTrackTypeFile throws for any name that fails.
bool IsPlainFileName(const std::string& name) {
    envString text;
    fsNativeToString(name.data(), name.size(), text);
    return coIsPlainFolderName(text);
}

// A texture missing on disk or in the pak only warns, and reading goes on with the material's
// other settings; a null texture adds no stage.
void ReadTexture(chReader& reader, g3dMaterial& material) {
    std::string name;
    reader.ReadString(name);
    try {
        if (g3dTexture* texture = coLoadTrackTexture(name))
            material.AddTextureStage(texture, 0);
    } catch (const fsFileDoesntExistX& missing) {
        DBG_WARNING("File not found: %s", WarningPath(missing.GetLocator()).c_str());
    } catch (const gfFileNotInPakX& missing) {
        DBG_WARNING("File not found in pak: %s", WarningPath(missing.GetLocator()).c_str());
    }
}

// A rate of r repeats a second: the coordinates run from (0, 0) to (0, -1) in 1/r seconds, looping.
void ReadTextureSlide(chReader& reader, g3dMaterial& material) {
    float rate = 0.0f;
    reader.ReadFloat(&rate);
    // Infinite rates give a period of 0, tiny ones an infinite period: neither slides.
    const float period = rate > 0.0f ? 1.0f / rate : 0.0f;
    // Zero, negative and NaN rates all fail rate > 0, give a period of 0 and land here too.
    if (!(period > 0.0f) || !std::isfinite(period)) {
        DBG_WARNING("%s: TextureSlide %g gives no period; the texture does not slide",
                    gfFileName(reader.GetLocator()).c_str(), rate);
        return;
    }
    // For example, a rate of 4 gives a period of 0.25, so the offset goes from 0 to -1 in a
    // quarter second and starts again.
    auto slide = std::make_unique<an2StateAnimation<maVector2d>>();
    slide->SetStates(maVector2d(0.0f, 0.0f), maVector2d(0.0f, -1.0f));
    slide->SetDuration(period);
    slide->SetLooping(true);
    // Stage 0's texture-coordinate offset moves one whole repeat a period.
    material.AddAnimation(
        std::make_unique<g3dMaterialAnimation>(std::move(slide), g3dMaterialChannel::StageOffset, 0.0f));
}

// Red, green and blue with alpha 1, when all three are finite.
bool ReadColour(chReader& reader, const char* key, g3dARGBColor& colour) {
    float rgb[3] = {};
    if (!coReadFiniteFloats(reader, key, rgb, 3))
        return false;
    colour = g3dARGBColor(rgb[0], rgb[1], rgb[2], 1.0f);
    return true;
}

void ReadVertices(chReader& reader, coCrossSection& section) {
    i32 count = 0;
    reader.ReadInt32(&count);
    // The text reader refuses a value past its chunk; the binary one is asked for the bytes left.
    const auto* binary = dynamic_cast<const chBinReader*>(&reader);
    // Each vertex is two floats, 8 bytes, so 10 vertices need 80 bytes left; the product is taken
    // in u64.
    if (count < 0 || count > kMaxVertices || (binary && u64(count) * 8 > binary->GetChunkBytesLeft()))
        throw chInvalidChunkX();
    // Grown pair by pair, so a count larger than the chunk ends in the reader's exception, not in a
    // large allocation; the outline is replaced only once every pair is read and finite.
    std::vector<maVector2d> points;
    bool finite = true;
    for (i32 i = 0; i < count; ++i) {
        float xy[2] = {};
        // The read comes before the && so that every pair is consumed even after a non-finite one,
        // leaving the reader at the chunk's end.
        finite = coReadFiniteFloats(reader, "Vertices", xy, 2) && finite;
        points.emplace_back(xy[0], xy[1]);
    }
    // A non-finite pair leaves the section's previous outline in place; a count of 0 sets an
    // outline of zero vertices.
    if (finite)
        section.SetVertices(points.data(), count);
}

} // namespace

// The support reader calls this before it adds its own names, so both files share these ids.
void registerCrossSectionTags(chTagMap& tags) {
    tags["Material"] = kMaterial;
    tags["Texture"] = kTexture;
    tags["TextureSlide"] = kTextureSlide;
    tags["Ambient"] = kAmbient;
    tags["Diffuse"] = kDiffuse;
    tags["Specular"] = kSpecular;
    tags["Power"] = kPower;
    tags["CrossSection"] = kCrossSection;
    tags["Vertices"] = kVertices;
    tags["LOD"] = kLOD;
    tags["TextureSpacing"] = kTextureSpacing;
    tags["SampleSpacing"] = kSampleSpacing;
    tags["Name"] = kName;
}

// Reads sibling chunks until the enclosing one ends; unknown ids fall to default unread, and a
// repeated id calls its setter again.
void readCrossSection(chReader& reader, coCrossSection& section) {
    u32 id = 0;
    u16 version = 0;
    u32 size = 0;
    while (reader.BeginChunk(&id, &version, &size)) {
        float value = 0.0f;
        switch (id) {
        case kMaterial: {
            auto material = std::make_unique<g3dMaterial>();
            readCrossSectionMaterial(reader, *material);
            section.SetMaterial(std::move(material));
            break;
        }
        // The outline is one level deeper: a CrossSection chunk wraps Vertices chunks.
        case kCrossSection:
            readCrossSectionVertices(reader, section);
            break;
        case kLOD: {
            i32 lod = 0;
            reader.ReadInt32(&lod);
            section.SetLOD(lod);
            break;
        }
        case kTextureSpacing:
            if (coReadFiniteFloats(reader, "TextureSpacing", &value, 1))
                section.SetTextureSpacing(value);
            break;
        case kSampleSpacing:
            if (coReadFiniteFloats(reader, "SampleSpacing", &value, 1))
                section.SetSampleSpacing(value);
            break;
        case kName: {
            std::string name;
            reader.ReadString(name);
            section.SetName(name);
            break;
        }
        default:
            break;
        }
        // Called for every chunk, read or not, so the next BeginChunk starts at a sibling.
        reader.EndChunk();
    }
}

// Support planes use this reader too. Each Texture chunk calls AddTextureStage; colours and power
// reach the material only when they are finite.
void readCrossSectionMaterial(chReader& reader, g3dMaterial& material) {
    u32 id = 0;
    u16 version = 0;
    u32 size = 0;
    while (reader.BeginChunk(&id, &version, &size)) {
        g3dARGBColor colour;
        float power = 0.0f;
        switch (id) {
        case kTexture:
            ReadTexture(reader, material);
            break;
        case kTextureSlide:
            ReadTextureSlide(reader, material);
            break;
        case kAmbient:
            if (ReadColour(reader, "Ambient", colour))
                material.SetAmbient(colour);
            break;
        case kDiffuse:
            if (ReadColour(reader, "Diffuse", colour))
                material.SetDiffuse(colour);
            break;
        case kSpecular:
            if (ReadColour(reader, "Specular", colour))
                material.SetSpecular(colour);
            break;
        case kPower:
            if (coReadFiniteFloats(reader, "Power", &power, 1))
                material.SetSpecularPower(power);
            break;
        default:
            break;
        }
        reader.EndChunk();
    }
}

// Only Vertices chunks are read; when there are several, each finite one calls SetVertices again.
void readCrossSectionVertices(chReader& reader, coCrossSection& section) {
    u32 id = 0;
    u16 version = 0;
    u32 size = 0;
    while (reader.BeginChunk(&id, &version, &size)) {
        if (id == kVertices)
            ReadVertices(reader, section);
        reader.EndChunk();
    }
}

g3dTexture* coLoadTrackTexture(const std::string& name) {
    // For a name that is not a plain file name, coTrackTypeFile throws fsFileDoesntExistX before
    // any texture is acquired.
    g3dTexture* texture = coAcquireTexture(coTrackTypeFile(name));
    // The list holds one reference a texture, however often it is asked for (every colour change asks).
    if (std::find(g_trackTextures.begin(), g_trackTextures.end(), texture) != g_trackTextures.end())
        coReleaseTexture(texture);
    else if (texture)
        g_trackTextures.push_back(texture);
    // A texture already listed is acquired and at once released, so the list's single reference is
    // the only one kept; a null result is neither released nor listed.
    return texture;
}

// Pairs with coLoadTrackTexture: each listed texture gets one release, then the list empties, so a
// later load acquires it afresh.
void coReleaseTrackTextures() {
    for (g3dTexture* texture : g_trackTextures)
        coReleaseTexture(texture);
    g_trackTextures.clear();
}

// The tracks root plus the type name from the current coaster definition; textures and support
// files are looked up here.
fsLocator coTrackTypeFolder() {
    fsLocator folder(coRootTracks);
    fsAppendNativeName(folder, coGetCoasterDefinition().GetCoasterTypeName());
    return folder;
}

// The locator is built first so that the exception carries the path that would have been opened.
fsLocator coTrackTypeFile(const std::string& name) {
    fsLocator file = coTrackTypeFolder();
    fsAppendNativeName(file, name);
    if (!IsPlainFileName(name))
        throw fsFileDoesntExistX(file);
    return file;
}
