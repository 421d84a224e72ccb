/*
 * Runs the game's own loaders against a built installation tree and checks that they find their
 * content without logging a warning: the file-system roots, every shipped sound and music choice,
 * each coaster type's definitions and colour schemes, and the wooden type read from its pak. Two
 * helper types take over texture and model loading, because no graphics device exists here. Each
 * registers itself globally when constructed and unregisters when destroyed, so it must live for
 * as long as loading runs. Each test sets up the pak manager and saved state first and restores
 * them at the end, so later tests start from the same state.
 */
#include "Content/coBuiltTreeTest.h"
#include "Engine/App/Fs/fsResolveRoot.h"
#include "Engine/App/Fs/fsRootTable.h"
#include "Engine/App/Gf/gfFile.h"
#include "Engine/App/Gf/gfTextSet.h"
#include "Engine/Audio/Mu/muMusicManager.h"
#include "Engine/Audio/Sn/snSoundManager.h"
#include "Engine/Audio/Sn/snSoundSystem.h"
#include "Engine/Graphics/G3d/g3dMaterial.h"
#include "Engine/Platform/Sound/plTestSoundDevice.h"
#include "Source/Park/coCoasterPackage.h"
#include "Source/Scene/coModelHolder.h"
#include "Source/Scene/coTextureCache.h"
#include "Source/Settings/coPakManager.h"
#include "Source/Settings/coPaths.h"
#include "Source/Settings/coPrefs.h"
#include "Source/Sound/coMusic.h"
#include "Source/Sound/coRideSounds.h"
#include "Source/Sound/coScreams.h"
#include "Source/Sound/coSoundEffects.h"
#include "Source/Track/coCoasterDefinition.h"
#include "Source/TrackGeom/coCrossSectionReader.h"
#include "Source/TrackGeom/coSupportMakerWood.h"
#include "Source/TrackGeom/coTrackColorizer.h"
#include "Source/TrackGeom/coTrackDefinition.h"
#include "Source/TrackGeom/coTrackDefinitionReader.h"
#include "Source/TrackGeom/coTrackDefinitionSource.h"
#include "Source/TrackGeom/coTrackMeshBuilder.h"
#include "Source/TrackGeom/coTrackShadows.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <tuple>

namespace {

using coInstallationTest = coBuiltTreeTest;

// Textures found (opened through the file system, paks included) but not loaded: no device here.
struct coPresentTextures : coTextureCache {
    // Registers this object as the global texture cache for its lifetime; the destructor clears
    // that registration so no later code reaches a destroyed cache.
    coPresentTextures() { coSetTextureCache(this); }
    ~coPresentTextures() override { coSetTextureCache(nullptr); }
    // Opening the file is the whole check: if the gfFile constructor throws, the exception leaves
    // Acquire before the count goes up, so found counts only textures whose files opened.
    g3dTexture* Acquire(const fsLocator& locator) override {
        gfFile file(locator, gfFileRead);
        ++found;
        // Nothing is loaded, so callers get a null texture for every request.
        return nullptr;
    }
    void Release(g3dTexture*) override {}
    // Compared with the expected number of distinct texture files in WoodenTypeLoadsFromItsPak.
    int found = 0;
};

class coTypeDefinition : public coCoasterDefinition {
  public:
    // Returns the type set by the test, so one object can be switched between coaster types inside
    // a loop without reading a definition file.
    std::string GetCoasterTypeName() const override { return type; }
    std::string type;
};

// Textures are opened, not loaded, and models not read: no device here.
struct NoDeviceFiles : coTextureCache, coModelHolderLoader {
    // Takes over both the texture cache and the model loader, so coaster loading touches no
    // device.
    NoDeviceFiles() {
        coSetTextureCache(this);
        coSetModelHolderLoader(this);
    }
    ~NoDeviceFiles() override {
        coSetTextureCache(nullptr);
        coSetModelHolderLoader(nullptr);
    }
    g3dTexture* Acquire(const fsLocator& locator) override {
        // A file that fails to open is recorded instead of rethrown, so loading carries on and
        // every missing file is reported at the end of the test.
        try {
            gfFile file(locator, gfFileRead);
        } catch (const envExceptionX&) {
            missing.push_back(locator);
        }
        return nullptr;
    }
    // Ignores both locators and the flag and returns an empty holder, so no model file is read.
    std::unique_ptr<coModelHolder> Load(const fsLocator&, const fsLocator&, bool) override {
        return std::make_unique<coModelHolder>();
    }
    std::vector<fsLocator> missing;
};

} // namespace

TEST_F(coInstallationTest, EveryRootIsFoundWithoutAWarning) {
    // Setting up the fixture must already have logged no warning; the first log line is printed to
    // help diagnose a failure.
    EXPECT_EQ(log.Count("**Warning**"), 0u) << (log.lines.empty() ? "" : log.lines.front());
    // Each root number from 5 through 17 must resolve to exactly one directory.
    for (i32 root = 5; root <= 17; ++root) {
        std::vector<fsLocator> directories;
        fsGetRootDirectories(root, directories);
        EXPECT_EQ(directories.size(), 1u) << root;
    }
    EXPECT_EQ(coPaths::GetBasicString(16), envString("Metric Units: false"));
    EXPECT_EQ(coPaths::GetBasicString(4), envString("Software\\Zandrel Trackwrighting"));

    // Reads the English error text set from the built tree; entry 2 being longer than ten
    // characters shows that real text was read.
    EXPECT_GT(gfTextSet(coBuiltTreeLocator("Errors/Eng/coErrors.tsf"), gfTextSetNumber, true)
                  .GetText(2)
                  .GetLength(),
              10u);
}

TEST_F(coInstallationTest, EveryShippedSoundLoadsThroughTheGameWithoutAWarning) {
    // The test sound device is installed in the platform services before the sound system starts,
    // so every sound loads onto it.
    plTestSoundDevice device;
    plServices services = plGetServices();
    services.sound = &device;
    plInstallServices(services);
    snStartSoundSystem();
    snSoundManager::Init();
    coPrefs::SetDefaults();
    coPakManager::Create();
    coTypeDefinition definition;
    coSetCoasterDefinition(&definition);

    coLoadSoundEffects();
    // The shipped sound effects add 35 sounds to the manager.
    EXPECT_EQ(snSoundManager::GetActiveCount(), 35u);
    // "Steel" from its folder, "Wooden" from its pak.
    for (const char* type : {"Steel", "Wooden"}) {
        definition.type = type;
        // The type's paks are opened before its ride sounds load. The total is the same for both
        // types, so loading the second type's ride sounds must replace the first type's rather
        // than add to them.
        coPakManager::OpenCoasterPaks(type);
        coLoadRideEventSounds();
        EXPECT_EQ(snSoundManager::GetActiveCount(), 35u + coRideSoundCount) << type;
    }
    coLoadScreams();
    EXPECT_EQ(snSoundManager::GetActiveCount(), 35u + coRideSoundCount + coScreamsLoaded);
    // The fanfare is looked up in the Ironvale theme's Sound folder.
    fsLocator fanfare(coRootThemes);
    fanfare.AppendComponent("Ironvale");
    fanfare.AppendComponent("Sound");
    EXPECT_NE(coMakeRideSound(fanfare, "fanfare", false, true), nullptr);
    coMusicStart();
    // Every context with each shipped choice.
    for (int i = 0; i < coMusicContextCount * 4; ++i) {
        coMusicRequestContext(i / 4);
        coMusicSetChoice(i / 4, i % 4);
        coMusicApplyContext(true);
        // Every applied context must leave the music manager with a job.
        EXPECT_NE(muGetMusicManager()->GetJob(), nullptr) << i;
    }
    EXPECT_EQ(log.Count("**Warning**"), 0u) << (log.lines.empty() ? "" : log.lines.front());

    // Everything is freed before the sound manager shuts down, and the sound system is stopped
    // last.
    coReleaseSoundEffects();
    coFreeRideEventSounds();
    coFreeScreams();
    muDestroyMusicManager();
    coSetCoasterDefinition(nullptr);
    coPakManager::Destroy();
    snSoundManager::Shutdown();
    snStopSoundSystem();
}

TEST_F(coInstallationTest, EveryCoasterTypeLoadsInTheMountainsWithItsColours) {
    coPakManager::Create();
    NoDeviceFiles files;
    // A copy of the global definition store, written back at the end so later tests see it
    // unchanged.
    const coCoasterDefinition saved = coCoasterDefinitionStore();
    // "Steel" loose, "Wooden" with its pak open.
    for (const char* type : {"Steel", "Wooden"}) {
        coTrackColorizer::ClearCurrent(); // as a new coaster starts
        coLoadCoasterDefinitions("Mountain", type, 0);
        // The open pak must belong to this type, there must be 3 schemes with 4 parts in the
        // current one, and only the wooden type may use wood supports.
        EXPECT_EQ(std::tuple(coPakManager::GetOpenCoasterType(), coTrackColorizer::GetSchemeCount(),
                             coTrackColorizer::GetCurrentScheme().size(),
                             coCoasterDefinitionStore().GetWoodSupports()),
                  std::tuple(envString(type), 3, 4u, std::string(type) == "Wooden"))
            << type;
        // Every part the schemes name recolours something of the type (crossbar models are not loaded
        // without a device: their names count).
        const coTrackDefinition& track = *coGetTrackDefinitionSource().GetTrackDefinition();
        for (const auto& [part, record] : coTrackColorizer::GetCurrentScheme()) {
            std::vector<g3dMaterial*> sections, supports;
            coCollectPartMaterials(track, part, sections);
            coGetTrackDefinitionSource().GetSupportMaker()->CollectMaterials(part, supports);
            const auto crossbars =
                std::count_if(track.GetCrossbars().begin(), track.GetCrossbars().end(),
                              [&](const auto& crossbar) { return crossbar->name == part; });
            // A part counts as used if it has section materials, support materials or a crossbar
            // with its name.
            EXPECT_GT(sections.size() + supports.size() + size_t(crossbars), 0u) << type << " " << part;
        }
    }
    // Files that failed to open inside NoDeviceFiles::Acquire are reported here, after both types
    // have loaded.
    for (const fsLocator& locator : files.missing)
        ADD_FAILURE() << envStringToNarrow(locator.GetLastComponent()) << " is missing";
    EXPECT_EQ(log.Count("**Warning**"), 0u) << (log.lines.empty() ? "" : log.lines.front());
    // Schemes, shadow material, track and textures are freed before the store is restored and the
    // pak manager destroyed.
    coTrackColorizer::ClearCurrent();
    coTrackColorizer::ClearSchemes();
    coDestroyShadowMaterial();
    coFreeTrackDefinition();
    coReleaseTrackTextures();
    coCoasterDefinitionStore() = saved;
    coPakManager::Destroy();
}

// "Wooden" is listed by its empty folder and read from its pak: wooden supports of one lattice plane, near
// and far (two-sided near the camera, one-sided in the far group), a track with its textures, near and
// far, and the shadow texture in "Environments".
TEST_F(coInstallationTest, WoodenTypeLoadsFromItsPak) {
    coPrefs::SetDefaults();
    coPakManager::Create();
    const coCoasterDefinition saved = coCoasterDefinitionStore();
    // The type name is set in the store before the paks open, so the names that follow are looked
    // up inside the wooden pak.
    coCoasterDefinitionStore().SetCoasterTypeName("Wooden");
    coPakManager::OpenCoasterPaks(envString("Wooden"));
    {
        // The inner scope destroys the builder and unregisters the texture cache before the
        // warning check and the restore.
        coPresentTextures textures;
        coTrackMeshBuilder builder;
        coCoasterDefinitionStore().Load("Coaster.def");
        EXPECT_TRUE(coCoasterDefinitionStore().GetWoodSupports());
        builder.LoadTrackDefinition("Track.def");
        EXPECT_EQ(std::tuple(builder.GetTrackDefinition().GetCrossSections().size(),
                             builder.GetTrackDefinition().GetCrossbars().size()),
                  std::tuple(6u, 1u));
        builder.LoadSupportDefinition("Support.def");
        // An assertion, so the plane checks are not reached when the support maker is not the wood
        // type.
        ASSERT_NE(dynamic_cast<coSupportMakerWood*>(&builder.GetSupportMaker()), nullptr);
        ASSERT_EQ(builder.GetSupportMaker().GetPlanes().size(), 2u);
        for (int group = 0; group < 2; ++group) {
            const coSupportPlane& plane = *builder.GetSupportMaker().GetPlanes()[static_cast<size_t>(group)];
            // Plane n must be in group n and have a spacing of 4.
            EXPECT_EQ(std::tuple(plane.spacing, plane.group), std::tuple(4.0f, group));
            EXPECT_NE(plane.material, nullptr);
        }
        // Creating the shadow material opens the shadow texture, which is included in the count
        // below.
        builder.CreateShadowMaterial();
        builder.DestroyShadowMaterial();
        builder.FreeDefinitions();
        EXPECT_EQ(textures.found, 9); // six sections, two lattices, the shadow
    }
    EXPECT_EQ(log.Count("**Warning**"), 0u) << (log.lines.empty() ? "" : log.lines.front());
    coCoasterDefinitionStore() = saved;
    coPakManager::Destroy();
}
